/*
 * Maps layer numbers to names and names to masks; numbers outside the table read as an empty name
 * and are ignored on writing.
 */
#include "engine/core/layers.hpp"

namespace ink {

LayerTable::LayerTable() {
  names_[kDefault] = "Default";
  names_[kUI] = "UI";
}

int LayerTable::NameToLayer(std::string_view name) const {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names_[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
  static const std::string none;
  return layer >= 0 && layer < kCount ? names_[static_cast<size_t>(layer)] : none;
}

void LayerTable::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) names_[static_cast<size_t>(layer)] = std::move(name);
}

LayerMask LayerTable::GetMask(std::initializer_list<std::string_view> names) const {
  LayerMask mask;
  // An unknown name gives -1, which adds no bit.
  for (auto n : names) mask.value |= LayerMask::Of(NameToLayer(n)).value;
  return mask;
}

}  // namespace ink
