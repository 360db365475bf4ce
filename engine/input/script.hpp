#pragma once
// Pointer scripts: JSON lines such as {"frame":12,"event":"press","x":270,"y":700} with the
// events press, move and release, frames counted from the run's first frame, and the app events
// focus-lost, focus-gained, background, foreground and back, which take no position:
// {"frame":300,"event":"focus-lost"}.

#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/input.hpp"

namespace ink {

class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Replays a script. Throws InputScriptError naming the file and line when it is malformed.
class ScriptedPointer final : public PointerSource {
 public:
  static std::shared_ptr<ScriptedPointer> FromFile(const std::string& path);
  static std::shared_ptr<ScriptedPointer> FromText(const std::string& text,
                                                   const std::string& name = "script");
  // Adds one event by hand (tests, the bot).
  void Add(long long frame, PointerEvent::Type type, glm::vec2 position);
  void Poll(long long frame, std::vector<PointerEvent>& out) override;
  long long LastFrame() const { return events_.empty() ? -1 : events_.rbegin()->first; }

 private:
  std::multimap<long long, PointerEvent> events_;
};

// Writes every sampled event as one JSON line.
class PointerRecorder final : public PointerSink {
 public:
  explicit PointerRecorder(const std::string& path);
  bool IsOpen() const { return out_.is_open(); }
  void Record(long long frame, const PointerEvent& event) override;

 private:
  std::ofstream out_;
};

}  // namespace ink
