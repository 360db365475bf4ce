#pragma once
// Pictures for canvas images, loaded once per content path from the content folder (PNG or any
// format stb_image reads; ".png" is tried when the path has no extension).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/render/gl/texture.hpp"

namespace ink::gl {

class SpriteCache {
 public:
  void SetRoot(std::string root) { root_ = std::move(root); }
  // The texture of a picture, 0 when it cannot be read (logged once per path).
  uint32_t Find(const std::string& path);

 private:
  std::string root_;
  std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures_;
};

}  // namespace ink::gl
