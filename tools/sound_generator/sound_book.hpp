#pragma once
// Every sound of the game, by the name content plays it by, and the program's one job: writing
// them as WAV files.

#include <string>
#include <vector>

#include "tools/sound_generator/synth.hpp"

namespace ink::sounds {

struct SoundRecipe {
  std::string name;
  Samples (*make)();
  // Played as a seamless loop: its end runs on into its start instead of fading out.
  bool seamless = false;
};

const std::vector<SoundRecipe>& SoundBook();
// Writes <folder>/<name>.wav for every sound; an empty string, or what went wrong.
std::string WriteSounds(const std::string& folder);

}  // namespace ink::sounds
