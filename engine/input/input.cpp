/*
 * Turns one frame's events, queued ones before polled ones, into the pointer state that is read
 * until the next Sample.
 */
#include "engine/input/input.hpp"

namespace ink {

void Input::Sample(long long frame) {
  std::vector<PointerEvent> events;
  // Swapped out first, so an event pushed during polling waits for the next frame.
  events.swap(queued_);
  for (auto& source : sources_) source->Poll(frame, events);
  if (sink_)
    for (const auto& e : events) sink_->Record(frame, e);

  pressedThisFrame_ = false;
  releasedThisFrame_ = false;
  // Finishes a tap that fell into one frame: press and release in frame 5 give PointerDown in 5
  // and PointerUp in 6. It runs before the new events, so a press in frame 6 finds held_ cleared
  // and counts.
  if (releaseCarried_) {
    releaseCarried_ = false;
    releasedThisFrame_ = true;
    held_ = false;
  }
  appEvents_.clear();
  for (const auto& e : events) {
    if (e.IsAppEvent()) {
      appEvents_.push_back(e.type);
      continue;
    }
    position_ = e.position;
    switch (e.type) {
      case PointerEvent::Type::Press:
        if (!held_) {
          pressedThisFrame_ = true;
          held_ = true;
        }
        break;
      case PointerEvent::Type::Release:
        if (!held_) break;
        if (pressedThisFrame_) {
          releaseCarried_ = true;  // counts as a press now, released next frame
        } else {
          releasedThisFrame_ = true;
          held_ = false;
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace ink
