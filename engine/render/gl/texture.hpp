#pragma once
// A 2-D texture: the glyph atlas (one coverage channel) or a sprite (RGBA8).
#include "engine/render/gl/gl.hpp"

namespace ink::gl {

class Texture {
 public:
  enum class Format { kCoverage, kRgba };

  Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  ~Texture();

  void Create(int width, int height, Format format, const unsigned char* pixels, bool smooth);
  bool IsValid() const { return id_ != 0; }
  GLuint Id() const { return id_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  GLuint id_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace ink::gl
