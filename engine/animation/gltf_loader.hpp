#pragma once
// glTF 2.0 models (.gltf with .bin or embedded buffers, and .glb) → ModelData. Every index and
// range in the file is checked before use; a bad file fails with one line naming it and the item.
// Clips keep LINEAR and STEP keys; CUBICSPLINE curves are resampled into linear keys.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/animation/model.hpp"

namespace ink {

struct ModelLoadResult {
  std::optional<ModelData> model{};
  std::string error{};                  // set when loading failed
  std::vector<std::string> warnings{};  // parts that were skipped (e.g. morph target weights)
};

// Reads a .gltf or .glb file; buffers named by relative path are read beside it.
ModelLoadResult LoadModel(const std::filesystem::path& file);
// Reads a model from memory (.glb bytes or .gltf text); only embedded buffers are allowed.
// `name` stands for the model in messages.
ModelLoadResult LoadModelFromMemory(std::span<const uint8_t> bytes, const std::string& name);

}  // namespace ink
