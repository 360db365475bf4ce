/*
 * Ties the window, renderer, render targets, font and sprites into one device and runs the frame
 * through it. RenderNow gathers the scene, draws it into the main target and presents that. A
 * separate picture goes through three steps in order: RequestPicture notes the size,
 * RenderPictureNow draws it, TakePicture reads it back once. The number of the last drawn frame
 * lets pictures and screenshots reuse a finished frame.
 */
#include "engine/render/graphics.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/detail/graphics_device.hpp"
#include "engine/render/render_system.hpp"

namespace ink {

Graphics::Graphics(Engine& engine)
    : System({{Phase::Render, system_rank::kGraphicsDevice}}), engine_(engine) {}
Graphics::~Graphics() = default;

bool Graphics::Open(const GraphicsOptions& options, std::string* error) {
  // The old device goes first, so a failed Open leaves none open.
  Close();
  std::string reason;
  auto device = std::make_unique<render::GraphicsDevice>();
  device->window = render::Window::Open({.title = options.title,
                                         .width = options.width,
                                         .height = options.height,
                                         .headless = options.headless,
                                         .vsync = options.vsync},
                                        reason);
  // A reset window marks failure for the steps after it, so they are skipped and the single check
  // below reports the first reason.
  if (device->window && !device->renderer.Init(reason)) device->window.reset();
  const int width = device->window ? device->window->DrawableWidth() : 0;
  const int height = device->window ? device->window->DrawableHeight() : 0;
  if (device->window && !device->target.Resize(width, height)) {
    reason = "the frame buffer of " + std::to_string(width) + " x " + std::to_string(height) +
             " pixels was refused";
    device->window.reset();
  }
  if (!device->window) {
    if (error != nullptr) *error = reason;
    return false;
  }
  device->font.Load(options.fontPath);
  device->fontTexture = device->renderer.UploadFont(device->font);
  device->sprites.SetRoot(options.contentRoot);
  engine_.SetScreenSize(width, height);
  // The device becomes visible to the other methods only once it is complete. The -1 below means
  // that nothing has been drawn with it yet.
  device_ = std::move(device);
  quit_ = false;
  drawnFrame_ = -1;
  return true;
}

void Graphics::Close() {
  device_.reset();
  drawnFrame_ = -1;
}

bool Graphics::IsHeadless() const {
  return device_ && device_->window->IsHeadless();
}

bool Graphics::PumpEvents() {
  if (!device_) return !quit_;
  device_->window->Pace(engine_.Time().targetFrameRate);
  Input& input = engine_.GetInput();
  const render::WindowEvents events =
      device_->window->PumpEvents([&](const PointerEvent& e) { input.Push(e); });
  if (events.resized) {
    const int w = device_->window->DrawableWidth(), h = device_->window->DrawableHeight();
    // A zero-sized drawable keeps the old target, and the engine learns the new size only when the
    // target really has it.
    if (w > 0 && h > 0 && device_->target.Resize(w, h)) engine_.SetScreenSize(w, h);
  }
  // Stays set until the next successful Open, so later calls keep returning false, even after
  // Close.
  if (events.quit) quit_ = true;
  return !quit_;
}

// The scene as the screen sees it, drawn into `into` (scaled to fit when it is another size).
void Graphics::DrawScene(gl::RenderTarget& into) {
  render::GraphicsDevice& d = *device_;
  // Gathering uses the main target's size even when drawing into a picture, so the layout matches
  // the screen. Needs an open device.
  d.gatherer.Build(
      engine_, d.target.Width(), d.target.Height(), d.font, d.fontTexture,
      [&d](const std::string& path) { return d.sprites.Find(path); }, d.frame);
  d.renderer.Draw(d.frame, into);
  const gl::RenderStats& s = d.renderer.Stats();
  stats_ = {s.drawCalls, s.meshUploads, s.materialChanges};
}

void Graphics::RenderNow() {
  if (!device_) return;
  render::GraphicsDevice& d = *device_;
  DrawScene(d.target);
  d.window->Present(d.target.Framebuffer(), d.target.Width(), d.target.Height());
  drawnFrame_ = engine_.Time().frameCount;
}

namespace {

// Reads `target` into `image`, keeping the image's storage when it is large enough: fresh
// megabytes on every read cost more in page faults than the read itself.
void ReadTopRowFirst(const gl::RenderTarget& target, Image& image) {
  image.width = target.Width();
  image.height = target.Height();
  const size_t row = static_cast<size_t>(image.width) * 4;
  image.rgba.resize(row * static_cast<size_t>(image.height));
  target.ReadPixels(image.rgba.data());
  // GL's first row is the bottom one; pictures start at the top.
  uint8_t* const pixels = image.rgba.data();
  // Swaps rows from both ends inwards: with 5 rows, 0 and 4, then 1 and 3, while row 2 stays. No
  // second buffer is needed.
  for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(pixels + static_cast<size_t>(top) * row,
                     pixels + static_cast<size_t>(top + 1) * row,
                     pixels + static_cast<size_t>(bottom) * row);
}

}  // namespace

Image Graphics::ReadFrame() const {
  Image image;
  if (device_) ReadTopRowFirst(device_->target, image);
  return image;
}

void Graphics::RequestPicture(int width, int height) {
  pictureWidth_ = std::max(width, 0);
  pictureHeight_ = std::max(height, 0);
  // Either side at zero or below cancels the request: 320 x -1 becomes 320 x 0, then 0 x 0. A
  // picture drawn but not yet taken is dropped as well.
  if (pictureWidth_ == 0 || pictureHeight_ == 0) pictureWidth_ = pictureHeight_ = 0;
  pictureDrawn_ = false;
}

void Graphics::RenderPictureNow() {
  if (!device_ || !PictureRequested()) return;
  render::GraphicsDevice& d = *device_;
  const int width = pictureWidth_, height = pictureHeight_;
  // Cleared before the resize, so a refused size is logged once instead of being tried again on
  // the next call.
  pictureWidth_ = pictureHeight_ = 0;
  if (!d.picture.Resize(width, height)) {
    engine_.GetLog().Error("a picture of {} x {} pixels was refused", width, height);
    return;
  }
  // When this frame is already in the main target, copying it saves gathering and drawing the
  // scene twice. Otherwise the scene is drawn straight into the picture, and the main target and
  // the drawn-frame number stay as they were.
  if (drawnFrame_ == engine_.Time().frameCount) {
    d.target.BlitTo(d.picture);
  } else {
    DrawScene(d.picture);
  }
  // Starts the driver on the commands now, so the read in TakePicture waits less.
  gl::Renderer::Submit();
  pictureDrawn_ = true;
}

bool Graphics::TakePicture(Image& picture) {
  if (!device_ || !pictureDrawn_) return false;
  // Each drawn picture is handed out once; a second call returns false and leaves the caller's
  // image untouched.
  pictureDrawn_ = false;
  ReadTopRowFirst(device_->picture, picture);
  return true;
}

bool Graphics::SaveScreenshot(const std::string& path) {
  if (!device_) {
    engine_.GetLog().Error("cannot save screenshot {}: no graphics device is open", path);
    return false;
  }
  // Draws, and presents, only if this frame has not been drawn yet; otherwise the finished target
  // is read as it is.
  if (drawnFrame_ != engine_.Time().frameCount) RenderNow();
  if (!ReadFrame().WritePng(path)) {
    engine_.GetLog().Error("cannot write screenshot {}", path);
    return false;
  }
  return true;
}

const render::Font* Graphics::TextFont() const {
  return device_ ? &device_->font : nullptr;
}

void Graphics::Run(Phase, float) {
  if (device_ && (rendering_ || PictureRequested()))
    engine_.ActiveScene().GetSystem<RenderSystem>();
}

std::string NoWindowMessage(const std::string& reason) {
  return render::NoDisplayMessage(reason);
}

bool DisplayAvailable() {
  return render::DisplayAvailable();
}

}  // namespace ink
