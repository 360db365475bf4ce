#pragma once
// The primary pointer: the mouse or the first finger in a window, or a scripted source in tests,
// headless runs and the bot. Sampled once per frame: pressed this frame, released this frame,
// held, and the position in pixels from the top-left corner. The app's life-cycle events (focus
// lost or gained, sent to the background or brought back, the back button) travel the same way,
// so that scripts can replay them and the recorder writes them.

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

namespace ink {

struct PointerEvent {
  enum class Type { Press, Move, Release, FocusLost, FocusGained, Background, Foreground, Back };
  Type type = Type::Move;
  glm::vec2 position{0.0f};  // pointer events only

  bool IsAppEvent() const { return type >= Type::FocusLost; }
};

// Something that produces pointer events for a frame (a script, a window, the bot).
class PointerSource {
 public:
  virtual ~PointerSource() = default;
  // Appends the events of frame `frame` (frames counted from 0, the run's first frame).
  virtual void Poll(long long frame, std::vector<PointerEvent>& out) = 0;
};

// Receives every event sampled, in order (the recorder).
class PointerSink {
 public:
  virtual ~PointerSink() = default;
  virtual void Record(long long frame, const PointerEvent& event) = 0;
};

class Input {
 public:
  void AddSource(std::shared_ptr<PointerSource> source) { sources_.push_back(std::move(source)); }
  void SetSink(std::shared_ptr<PointerSink> sink) { sink_ = std::move(sink); }
  // Queues an event for the next sample (window event pumps, tests).
  void Push(const PointerEvent& event) { queued_.push_back(event); }

  // Takes this frame's events from every source. A press and a release in one frame count as a
  // press only; the release then arrives in the next frame.
  void Sample(long long frame);

  bool PointerDown() const { return pressedThisFrame_; }
  bool PointerUp() const { return releasedThisFrame_; }
  bool PointerHeld() const { return held_; }
  glm::vec2 PointerPosition() const { return position_; }
  // The app events of this frame, in the order they came.
  const std::vector<PointerEvent::Type>& AppEvents() const { return appEvents_; }

 private:
  std::vector<std::shared_ptr<PointerSource>> sources_;
  std::shared_ptr<PointerSink> sink_;
  std::vector<PointerEvent> queued_;
  std::vector<PointerEvent::Type> appEvents_;
  bool pressedThisFrame_ = false;
  bool releasedThisFrame_ = false;
  bool held_ = false;
  bool releaseCarried_ = false;
  glm::vec2 position_{0.0f};
};

}  // namespace ink
