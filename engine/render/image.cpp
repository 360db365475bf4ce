#include "engine/render/image.hpp"

#include <stb_image_write.h>

namespace ink {

glm::vec4 Image::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return glm::vec4(0.0f);
  const size_t i =
      (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return glm::vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

bool Image::WritePng(const std::string& path) const {
  if (Empty()) return false;
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

void Image::UseFastPngEncoding() {
  stbi_write_force_png_filter = 4;  // Paeth: the smallest of the single filters on game frames
}

}  // namespace ink
