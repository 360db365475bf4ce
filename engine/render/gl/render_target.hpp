#pragma once
// The off-screen frame every camera draws into: RGBA8 colour plus depth, the size of the screen.
// Screenshots read it back; a window blits it to its back buffer.
#include "engine/render/gl/gl.hpp"

namespace ink::gl {

class RenderTarget {
 public:
  RenderTarget() = default;
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;
  ~RenderTarget();

  // Creates or resizes the buffers; returns false if the driver rejects the framebuffer.
  bool Resize(int width, int height);
  void Bind() const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  GLuint Framebuffer() const { return framebuffer_; }
  // Copies the colour buffer into `rgba` (width * height * 4 bytes, rows bottom-up as GL has them).
  void ReadPixels(unsigned char* rgba) const;

 private:
  void Release();

  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace ink::gl
