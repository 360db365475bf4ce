// Writes the game's character models: model_generator [FOLDER] (default: content/Models of the
// source tree this program was built from).
#include <cstdio>
#include <string>

#include "tools/model_generator/character_models.hpp"

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : INKFORGE_SOURCE_DIR "/content/Models";
  const std::string error = ink::models::WriteCharacterModels(folder);
  if (!error.empty()) {
    std::fprintf(stderr, "model_generator: %s\n", error.c_str());
    return 1;
  }
  for (const std::string& name : ink::models::CharacterNames())
    std::printf("%s/%s.gltf\n", folder.c_str(), name.c_str());
  return 0;
}
