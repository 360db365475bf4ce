// Writes the game's sounds: sound_generator [FOLDER] (default: content/Sounds of the source tree
// this program was built from).
#include <cstdio>
#include <string>

#include "tools/sound_generator/sound_book.hpp"

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : INKFORGE_SOURCE_DIR "/content/Sounds";
  const std::string error = ink::sounds::WriteSounds(folder);
  if (!error.empty()) {
    std::fprintf(stderr, "sound_generator: %s\n", error.c_str());
    return 1;
  }
  for (const auto& recipe : ink::sounds::SoundBook())
    std::printf("%s/%s.wav\n", folder.c_str(), recipe.name.c_str());
  return 0;
}
