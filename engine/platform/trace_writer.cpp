#include "engine/platform/trace_writer.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace ink {
namespace {

std::string OwnerName(const Object* owner) {
  if (const auto* c = dynamic_cast<const Component*>(owner)) return c->gameObject().Name();
  if (const auto* o = dynamic_cast<const GameObject*>(owner)) return o->Name();
  return "";
}

}  // namespace

TraceWriter::TraceWriter(Engine& engine, const std::string& path) : engine_(engine), out_(path) {
  if (!out_) return;
  event_trace::SetHook([this](const std::string& name, const Object* owner) {
    nlohmann::ordered_json j;
    j["frame"] = engine_.Time().frameCount;
    j["time"] = engine_.Time().time;
    j["event"] = name;
    j["object"] = OwnerName(owner);
    out_ << j.dump() << '\n';
  });
  logListener_ = log::AddListener([this](LogLevel level, std::string_view text) {
    nlohmann::ordered_json j;
    j["frame"] = engine_.Time().frameCount;
    j["time"] = engine_.Time().time;
    j["log"] = log::LevelName(level);
    j["text"] = std::string(text);
    out_ << j.dump() << '\n';
  });
}

TraceWriter::~TraceWriter() {
  if (!out_.is_open()) return;
  event_trace::SetHook({});
  log::RemoveListener(logListener_);
}

}  // namespace ink
