#pragma once
// The 32 physics/render layers, an engine's table of their names, and 32-bit layer masks.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ink {

struct LayerMask {
  uint32_t value = 0;

  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (value >> layer) & 1u;
  }
  static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
  static constexpr LayerMask All() { return {0xffffffffu}; }
  friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

// Layer names of one engine (engine.Layers()). Layers 0 "Default" and 5 "UI" always exist;
// content's settings name the rest ("Weapon", enemy and coin layers...).
class LayerTable {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kUI = 5;

  LayerTable();
  int NameToLayer(std::string_view name) const;  // -1 when unknown
  const std::string& LayerToName(int layer) const;
  void SetName(int layer, std::string name);
  LayerMask GetMask(std::initializer_list<std::string_view> names) const;

 private:
  std::array<std::string, kCount> names_;
};

}  // namespace ink
