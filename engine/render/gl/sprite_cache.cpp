/*
 * Loads pictures on first request and afterwards answers from a map keyed by the path as asked
 * for, so the disk is tried once per key, failures included.
 */
#include "engine/render/gl/sprite_cache.hpp"

#include <filesystem>

#include <stb_image.h>

#include "engine/core/log.hpp"

namespace ink::gl {

uint32_t SpriteCache::Find(const std::string& path) {
  auto it = textures_.find(path);
  if (it != textures_.end()) return it->second ? it->second->Id() : 0;
  std::unique_ptr<Texture> texture;
  for (const std::string& candidate : {path, path + ".png"}) {
    const std::filesystem::path file = std::filesystem::path(root_) / candidate;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) continue;
    texture = std::make_unique<Texture>();
    texture->Create(width, height, Texture::Format::kRgba, pixels, true);
    stbi_image_free(pixels);
    break;
  }
  if (!texture)
    log::Warning("picture {} cannot be read; its image is drawn as a plain rectangle", path);
  // Taken before the move below empties the pointer. A null entry is stored on failure, which
  // keeps later calls at 0 without another warning.
  const uint32_t id = texture ? texture->Id() : 0;
  textures_.emplace(path, std::move(texture));
  return id;
}

}  // namespace ink::gl
