#pragma once
// What an open Graphics holds. Members are declared so that the window (and its GL context) is
// destroyed last, after every GL object.
#include <memory>

#include "engine/render/detail/font.hpp"
#include "engine/render/detail/frame.hpp"
#include "engine/render/detail/scene_gather.hpp"
#include "engine/render/gl/render_target.hpp"
#include "engine/render/gl/renderer.hpp"
#include "engine/render/gl/sprite_cache.hpp"
#include "engine/render/window/window.hpp"

namespace ink::render {

struct GraphicsDevice {
  std::unique_ptr<Window> window;
  gl::Renderer renderer;
  gl::RenderTarget target;
  gl::RenderTarget picture;  // saved pictures, at their own size
  gl::SpriteCache sprites;
  Font font;
  uint32_t fontTexture = 0;
  FrameDescription frame;
  SceneGatherer gatherer;
};

}  // namespace ink::render
