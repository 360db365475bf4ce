#include "engine/render/window/window.hpp"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/log.hpp"
#include "engine/render/gl/gl.hpp"

namespace ink::render {
namespace {

// Why no window can be opened here, or empty when a display looks reachable. Checked before SDL
// is asked, because SDL would quietly fall back to its invisible off-screen driver (and print
// errors from the drivers it tried on the way).
std::string MissingDisplayReason() {
#if defined(__linux__) && !defined(__ANDROID__)
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr)
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
#endif
  return {};
}

bool IsInvisibleDriver(const char* driver) {
  return driver != nullptr &&
         (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

struct Window::State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool headless = false;
  int drawableWidth = 0;
  int drawableHeight = 0;
  // The finger that drives the pointer; -1 while none is down.
  SDL_FingerID primaryFinger = -1;
  bool fingerDown = false;
  Uint64 lastPace = 0;  // performance counter when the previous frame's wait ended

  ~State() {
    if (context != nullptr) SDL_GL_DeleteContext(context);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void RefreshDrawableSize() { SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight); }

  // Window coordinates (points) to drawable pixels.
  glm::vec2 ToPixels(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const float sx = w > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(h) : 1.0f;
    return {x * sx, y * sy};
  }
};

Window::Window(std::unique_ptr<State> state) : state_(std::move(state)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  // Headless runs must not look for a display: SDL would try wayland and X first and complain.
  if (options.headless) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  } else if (error = MissingDisplayReason(); !error.empty()) {
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->headless = options.headless;
  if (!options.headless && std::getenv("SDL_VIDEODRIVER") == nullptr &&
      IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
    error = "no display: SDL found no video driver that shows a window";
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // scenes draw into their own frame buffer
  Uint32 flags = SDL_WINDOW_OPENGL;
  flags |= options.headless ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (state->window == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  state->context = SDL_GL_CreateContext(state->window);
  if (state->context == nullptr) {
    error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(state->window, state->context);
  // Failing to set the swap interval (as under Xvfb) only means no vsync.
  if (!options.headless) SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  state->RefreshDrawableSize();
  if (options.headless || state->drawableWidth <= 0 || state->drawableHeight <= 0) {
    // The off-screen driver draws nothing itself: the frame size is what was asked for.
    state->drawableWidth = options.width;
    state->drawableHeight = options.height;
  }
  return std::unique_ptr<Window>(new Window(std::move(state)));
}

bool Window::IsHeadless() const {
  return state_->headless;
}
int Window::DrawableWidth() const {
  return state_->drawableWidth;
}
int Window::DrawableHeight() const {
  return state_->drawableHeight;
}

WindowEvents Window::PumpEvents(const std::function<void(const PointerEvent&)>& pointer) {
  WindowEvents result;
  SDL_Event event;
  State& s = *state_;
  auto send = [&](PointerEvent::Type type, glm::vec2 position) {
    if (pointer) pointer(PointerEvent{type, position});
  };
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        result.quit = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) result.quit = true;
        if (!s.headless) {
          // Minimised counts as losing focus; restored windows get their focus back anyway.
          if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
              event.window.event == SDL_WINDOWEVENT_MINIMIZED)
            send(PointerEvent::Type::FocusLost, {});
          if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            send(PointerEvent::Type::FocusGained, {});
        }
        if (!s.headless && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                            event.window.event == SDL_WINDOWEVENT_RESIZED)) {
          const int w = s.drawableWidth, h = s.drawableHeight;
          s.RefreshDrawableSize();
          result.resized = result.resized || w != s.drawableWidth || h != s.drawableHeight;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches also arrive as fingers; SDL marks the mouse copies of them.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
          break;
        send(event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Press
                                               : PointerEvent::Type::Release,
             s.ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        send(PointerEvent::Type::Move,
             s.ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Fingers that SDL makes from the mouse duplicate the mouse events above.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        const glm::vec2 position{event.tfinger.x * static_cast<float>(s.drawableWidth),
                                 event.tfinger.y * static_cast<float>(s.drawableHeight)};
        if (event.type == SDL_FINGERDOWN) {
          if (s.fingerDown) break;  // only the first finger drives the pointer
          s.fingerDown = true;
          s.primaryFinger = event.tfinger.fingerId;
          send(PointerEvent::Type::Press, position);
        } else if (s.fingerDown && event.tfinger.fingerId == s.primaryFinger) {
          if (event.type == SDL_FINGERUP) {
            s.fingerDown = false;
            send(PointerEvent::Type::Release, position);
          } else {
            send(PointerEvent::Type::Move, position);
          }
        }
        break;
      }
      case SDL_APP_WILLENTERBACKGROUND:
        send(PointerEvent::Type::Background, {});
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        send(PointerEvent::Type::Foreground, {});
        break;
      case SDL_KEYDOWN:
        // Escape on a desktop, the back button on Android (SDL reports it as AC_BACK).
        if (event.key.repeat == 0 && (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                                      event.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
          send(PointerEvent::Type::Back, {});
        break;
      default:
        break;
    }
  }
  return result;
}

void Window::Present(unsigned framebuffer, int width, int height) {
  if (state_->headless) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const int dw = state_->drawableWidth, dh = state_->drawableHeight;
  glBlitFramebuffer(0, 0, width, height, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  SDL_GL_SwapWindow(state_->window);
}

void Window::Pace(int framesPerSecond) {
  if (state_->headless || framesPerSecond <= 0) return;
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 period = frequency / static_cast<Uint64>(framesPerSecond);
  const Uint64 now = SDL_GetPerformanceCounter();
  Uint64& last = state_->lastPace;
  if (last != 0 && now - last < period)
    SDL_Delay(static_cast<Uint32>((period - (now - last)) * 1000 / frequency));
  // A frame that ran long starts the next period now instead of rushing to catch up.
  const Uint64 after = SDL_GetPerformanceCounter();
  last = (last != 0 && after - last < 2 * period) ? last + period : after;
}

bool DisplayAvailable() {
  if (!MissingDisplayReason().empty()) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const bool any = SDL_GetNumVideoDisplays() > 0 && !IsInvisibleDriver(SDL_GetCurrentVideoDriver());
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return any;
}

std::string NoDisplayMessage(const std::string& reason) {
  return "no window could be opened (" + reason +
         "); run with --headless to play without a display";
}

}  // namespace ink::render
