#pragma once
// The 32 physics/render layers, their names, and 32-bit layer masks.

#include <array>
#include <cstdint>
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

// Layer name table. Layers 0 "Default" and 5 "UI" always exist; content names the rest
// ("Weapon", enemy and coin layers...).
class Layers {
 public:
  static constexpr int kCount = 32;
  static int NameToLayer(std::string_view name);  // -1 when unknown
  static const std::string& LayerToName(int layer);
  static void SetName(int layer, std::string name);
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  static void ResetToDefaults();
};

}  // namespace ink
