#pragma once
// The game's characters (Player, Enemy, BigEnemy) as glTF files: body meshes from primitive
// parts, skinned to the shared skeleton, with their clips.

#include <filesystem>
#include <string>
#include <vector>

namespace ink::models {

// The file stems written: Player, Enemy, BigEnemy.
std::vector<std::string> CharacterNames();

// Writes <folder>/<Name>.gltf and <Name>.bin for every character. Returns an empty string, or
// one line saying what could not be written.
std::string WriteCharacterModels(const std::filesystem::path& folder);

}  // namespace ink::models
