#include "engine/render/image.hpp"

#include <png.h>

namespace ink {

glm::vec4 Image::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return glm::vec4(0.0f);
  const size_t i =
      (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return glm::vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

bool Image::WritePng(const std::string& path) const {
  if (Empty() || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return false;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = PNG_FORMAT_RGBA;
  // No row filter and a light deflate: on the game's flat-shaded frames this is several times
  // faster than the default and the files come out no larger.
  png.flags = PNG_IMAGE_FLAG_FAST;
  const bool written =
      png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), width * 4, nullptr) != 0;
  png_image_free(&png);
  return written;
}

}  // namespace ink
