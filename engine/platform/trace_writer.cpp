#include "engine/platform/trace_writer.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace ink {
namespace {

std::string OwnerName(const Object* owner) {
  if (const auto* c = dynamic_cast<const Component*>(owner)) return c->GetGameObject().Name();
  if (const auto* o = dynamic_cast<const GameObject*>(owner)) return o->Name();
  return "";
}

// Frames are numbered as in pointer scripts: 0 is the run's first frame. Lines written while the
// first scene loads, before any frame has run, belong to frame 0 as well.
long long FrameNumber(Engine& engine) {
  return std::max(engine.Time().frameCount - 1, 0LL);
}

// A trace line's start: the frame and the game time it belongs to.
nlohmann::ordered_json Stamped(Engine& engine) {
  nlohmann::ordered_json j;
  j["frame"] = FrameNumber(engine);
  j["time"] = engine.Time().time;
  return j;
}

}  // namespace

TraceWriter::TraceWriter(Engine& engine, const std::string& path) : engine_(engine), out_(path) {
  if (!out_) return;
  engine_.SetEventTrace([this](const std::string& name, const Object* owner) {
    nlohmann::ordered_json j = Stamped(engine_);
    j["event"] = name;
    j["object"] = OwnerName(owner);
    out_ << j.dump() << '\n';
  });
  // The engine's own lines, and those of code with no engine at hand (save file, fonts...).
  auto writeLine = [this](LogLevel level, std::string_view text) {
    nlohmann::ordered_json j = Stamped(engine_);
    j["log"] = log::LevelName(level);
    j["text"] = std::string(text);
    out_ << j.dump() << '\n';
  };
  logListener_ = engine_.GetLog().AddListener(writeLine);
  processLogListener_ = log::AddListener(writeLine);
}

void TraceWriter::Record(const std::string& kind, const std::string& name) {
  if (!out_.is_open()) return;
  nlohmann::ordered_json j = Stamped(engine_);
  j[kind] = name;
  out_ << j.dump() << '\n';
}

void TraceWriter::RecordPulse(int milliseconds, float strength) {
  if (!out_.is_open()) return;
  nlohmann::ordered_json j = Stamped(engine_);
  j["vibration"] = milliseconds;
  j["strength"] = strength;
  out_ << j.dump() << '\n';
}

TraceWriter::~TraceWriter() {
  if (!out_.is_open()) return;
  engine_.SetEventTrace({});
  engine_.GetLog().RemoveListener(logListener_);
  log::RemoveListener(processLogListener_);
}

}  // namespace ink
