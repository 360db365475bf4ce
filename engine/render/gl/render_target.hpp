#pragma once
// An off-screen frame: RGBA8 colour plus depth, optionally multisampled. Every camera draws into
// the screen-sized one; screenshots read it back; a window blits it to its back buffer; saved
// pictures of a run have one of their own size.
#include "engine/render/gl/gl.hpp"

namespace ink::gl {

class RenderTarget {
 public:
  RenderTarget() = default;
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;
  ~RenderTarget();

  // Creates or resizes the buffers, with `samples` samples per pixel (0: one, not multisampled);
  // returns false if the driver rejects the framebuffer.
  bool Resize(int width, int height, int samples = 0);
  void Bind() const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Samples() const { return samples_; }
  GLuint Framebuffer() const { return framebuffer_; }
  // Copies the colour buffer into `rgba` (width * height * 4 bytes, rows bottom-up as GL has them).
  // Not for a multisampled target: resolve it into a plain one first.
  void ReadPixels(unsigned char* rgba) const;
  // Copies the colour buffer into `destination`, scaled to its size with linear filtering (an
  // exact half averages each 2 x 2 block), or resolving the samples when the sizes match.
  void BlitTo(const RenderTarget& destination) const;

 private:
  void Release();

  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
};

}  // namespace ink::gl
