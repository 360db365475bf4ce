/*
 * Owns a framebuffer with a colour and a combined depth-stencil renderbuffer, and draws into,
 * reads or copies it. Resize has to succeed before the other operations are useful; it rebuilds
 * all three objects whenever the size or sample count changes. The operations leave their
 * framebuffer bindings in place, so callers must bind again what they need next.
 */
#include "engine/render/gl/render_target.hpp"

namespace ink::gl {

RenderTarget::~RenderTarget() {
  Release();
}

void RenderTarget::Release() {
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (color_ != 0) glDeleteRenderbuffers(1, &color_);
  if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
  // Zeroed names and sizes make a second Release harmless and force the next Resize to build anew.
  framebuffer_ = color_ = depth_ = 0;
  width_ = height_ = samples_ = 0;
}

bool RenderTarget::Resize(int width, int height, int samples) {
  // An unchanged request returns without touching GL, so the framebuffer is not bound on this
  // path.
  if (width == width_ && height == height_ && samples == samples_ && framebuffer_ != 0) return true;
  Release();
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!complete) {
    // The size is still zero here, so the next call with the same arguments tries again.
    Release();
    return false;
  }
  width_ = width;
  height_ = height;
  samples_ = samples;
  return true;
}

void RenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // The viewport is context state and does not follow the framebuffer, so it is set on each bind.
  glViewport(0, 0, width_, height_);
}

void RenderTarget::ReadPixels(unsigned char* rgba) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  // Rows are packed without padding, as the caller's buffer expects.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void RenderTarget::BlitTo(const RenderTarget& destination) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination.framebuffer_);
  // Equal sizes copy pixel for pixel; GL also demands equal sizes when it resolves a multisampled
  // source.
  const bool sameSize = width_ == destination.width_ && height_ == destination.height_;
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, destination.width_, destination.height_,
                    GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
}

}  // namespace ink::gl
