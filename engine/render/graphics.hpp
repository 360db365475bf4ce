#pragma once
// The drawing device of a run: the window (or the off-screen surface of a headless run), its
// GL ES context, the frame buffer every camera draws into, the font atlas and the GPU copies of
// meshes. An engine-level system: it lives across scene loads. The app opens it; a run that
// never opens it draws nothing and needs no GL at all.
//
//   auto& graphics = engine.GetSystem<Graphics>();
//   std::string error;
//   if (!graphics.Open({.headless = true}, &error)) { /* print NoWindowMessage(error) */ }
//   while (graphics.PumpEvents()) engine.Frame();
//   graphics.SaveScreenshot("out/frame.png");
#include <memory>
#include <string>

#include "engine/core/system.hpp"
#include "engine/render/detail/font.hpp"
#include "engine/render/image.hpp"

namespace ink {

class Engine;
namespace gl {
class RenderTarget;
}
namespace render {
struct GraphicsDevice;
}

struct GraphicsOptions {
  bool headless = false;  // SDL's off-screen driver: no display, same pixels
  int width = 540;        // window size (portrait by default) or headless frame size
  int height = 960;
  std::string title = "Inkforge";
  std::string fontPath = render::kDefaultFontPath;
  std::string contentRoot{};  // where canvas pictures (sprite paths) are looked up
  bool vsync = true;
};

struct FrameStats {
  int drawCalls = 0;
  int meshUploads = 0;
  int materialChanges = 0;
};

class Graphics final : public System {
 public:
  explicit Graphics(Engine& engine);
  ~Graphics() override;

  // Opens the window or off-screen surface and sets the engine's screen size to its pixels.
  // False, with the reason in `error`, when no window or GL ES 3.0 context can be had.
  bool Open(const GraphicsOptions& options, std::string* error = nullptr);
  void Close();
  bool IsOpen() const { return device_ != nullptr; }
  bool IsHeadless() const;

  // Handles window events: pointer events go to the engine's input, resizes to its screen
  // size. In a window it first waits for the frame rate the game asked for (targetFrameRate).
  // False once the window has been closed (the run should end).
  bool PumpEvents();
  bool QuitRequested() const { return quit_; }

  // Whether the render step draws (a headless run can switch drawing on only for the frames it
  // saves). On by default.
  void SetRendering(bool enabled) { rendering_ = enabled; }
  bool Rendering() const { return rendering_; }

  // Draws the active scene (and kept objects) now into the frame buffer, and shows it in the
  // window. The render step of each frame calls this.
  void RenderNow();
  // The last drawn frame, read back from the frame buffer (top row first).
  Image ReadFrame() const;

  // Saved pictures of a run, at a size of their own. A headless run that saves pictures draws
  // nothing else, so it draws each one straight at its size rather than large and then shrunk.
  // The render step of the next engine frame draws a picture of `width` x `height` pixels, the
  // screen's view scaled to fit, whether or not rendering is on.
  void RequestPicture(int width, int height);
  bool PictureRequested() const { return pictureWidth_ > 0; }
  // Draws the requested picture of the current frame now: scaled down from the frame buffer when
  // the render step drew that in this frame (in a window), straight at its size otherwise.
  void RenderPictureNow();
  // Reads the picture drawn since the last request into `picture`, reusing its storage (top row
  // first). False, leaving it as it was, when none was drawn. The drawing goes on in the
  // driver's threads after the frame: taken a few frames later, it costs no waiting. A picture
  // not taken before the next request is lost.
  bool TakePicture(Image& picture);
  // Writes the current frame as a PNG: the one the render step drew, or, when this engine frame
  // was not drawn (drawing switched off), one drawn now. On failure logs one error line naming
  // the path and returns false (the app then exits with a non-zero status).
  bool SaveScreenshot(const std::string& path);
  const FrameStats& LastFrameStats() const { return stats_; }
  // The font texts are drawn with (its built-in fallback when the file was missing).
  const render::Font* TextFont() const;

  // Render phase, before the scene's renderer: makes sure the active scene has its RenderSystem.
  void Run(Phase phase, float dt) override;

 private:
  void DrawScene(gl::RenderTarget& into);

  Engine& engine_;
  std::unique_ptr<render::GraphicsDevice> device_;
  bool rendering_ = true;
  bool quit_ = false;
  long long drawnFrame_ = -1;  // the engine frame count when the frame buffer was last drawn
  int pictureWidth_ = 0, pictureHeight_ = 0;  // of the requested picture; 0 when none is
  bool pictureDrawn_ = false;                 // and not yet taken
  FrameStats stats_;
};

// The one line printed when no window can be opened and --headless was not given.
std::string NoWindowMessage(const std::string& reason);
// True when a window can be shown here (the app picks the headless demo otherwise).
bool DisplayAvailable();

}  // namespace ink
