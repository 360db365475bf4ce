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
  // Writes a PNG; false if the file cannot be written.
  bool WritePng(const std::string& path) const;
  // From now on PNGs are written about twice as fast, a few percent larger (one row filter for
  // all rows instead of the best of five). For runs that save many pictures; process-wide, so
  // call it before any writing starts.
  static void UseFastPngEncoding();
};

}  // namespace ink
