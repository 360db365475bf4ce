#pragma once
// An RGBA8 picture with rows from the top (screenshots, golden-image checks).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace ink {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, top row first

  bool Empty() const { return width <= 0 || height <= 0; }
  // The pixel at (x, y) from the top-left, channels in 0..1.
  glm::vec4 Pixel(int x, int y) const;
  // Writes a PNG (safe to call from several threads at once); false if the file cannot be
  // written.
  bool WritePng(const std::string& path) const;
};

}  // namespace ink
