#pragma once
// Colours: four floats in 0..1, as the game's content writes them.

#include <glm/vec4.hpp>

namespace ink {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f)
      : r(red), g(green), b(blue), a(alpha) {}
  explicit constexpr Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

  constexpr glm::vec4 ToVec4() const { return {r, g, b, a}; }
  friend constexpr bool operator==(const Color&, const Color&) = default;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
};

// Linear blend of every channel, t clamped to 0..1.
Color Lerp(const Color& a, const Color& b, float t);

}  // namespace ink
