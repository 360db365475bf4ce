#include "engine/core/layers.hpp"

namespace ink {
namespace {

std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (Names()[i] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string none;
  return layer >= 0 && layer < kCount ? Names()[layer] : none;
}

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) Names()[layer] = std::move(name);
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (auto n : names) mask.value |= LayerMask::Of(NameToLayer(n)).value;
  return mask;
}

void Layers::ResetToDefaults() {
  for (int i = 0; i < kCount; ++i) Names()[i].clear();
  Names()[0] = "Default";
  Names()[1] = "TransparentFX";
  Names()[2] = "Ignore Raycast";
  Names()[4] = "Water";
  Names()[5] = "UI";
}

}  // namespace ink
