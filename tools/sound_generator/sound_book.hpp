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
};

const std::vector<SoundRecipe>& SoundBook();
// Writes <folder>/<name>.wav for every sound; an empty string, or what went wrong.
std::string WriteSounds(const std::string& folder);

}  // namespace ink::sounds
