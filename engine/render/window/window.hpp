#pragma once
// The SDL window and its GL ES 3.0 context, or the same context on SDL's off-screen driver when
// headless (no display needed). SDL types stay in window.cpp.
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/input/input.hpp"

namespace ink::render {

struct WindowOptions {
  std::string title = "Inkforge";
  int width = 540;  // portrait phone proportions by default
  int height = 960;
  bool headless = false;
  bool vsync = true;
};

// What one pass of the event pump found.
struct WindowEvents {
  bool quit = false;     // the window was closed (or the app asked to quit)
  bool resized = false;  // DrawableWidth/Height changed
};

class Window {
 public:
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window (or the off-screen surface) and makes its context current; nullptr with a
  // one-line reason in `error` when that is not possible.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);

  bool IsHeadless() const;
  // Size of the drawing surface in pixels (larger than the window size on high-DPI screens).
  int DrawableWidth() const;
  int DrawableHeight() const;

  // Handles pending SDL events: the mouse and the first finger become pointer events (in drawable
  // pixels from the top-left) handed to `pointer`; touch-made mouse events and mouse-made touch
  // events are ignored so one gesture counts once.
  WindowEvents PumpEvents(const std::function<void(const PointerEvent&)>& pointer);
  // Copies the frame buffer `framebuffer` (GL name) to the window and shows it.
  void Present(unsigned framebuffer, int width, int height);
  // Waits until 1 / framesPerSecond has passed since the previous call returned (a window whose
  // swap does not wait for the display, as under Xvfb, would otherwise run flat out).
  void Pace(int framesPerSecond);

 private:
  struct State;
  explicit Window(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// True when SDL can open a window here (a display is reachable).
bool DisplayAvailable();
// The line printed when no window can be opened and the run was not headless.
std::string NoDisplayMessage(const std::string& reason);

}  // namespace ink::render
