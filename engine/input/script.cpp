#include "engine/input/script.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

namespace ink {
namespace {

PointerEvent::Type ParseType(const std::string& name, bool& ok) {
  ok = true;
  if (name == "press") return PointerEvent::Type::Press;
  if (name == "move") return PointerEvent::Type::Move;
  if (name == "release") return PointerEvent::Type::Release;
  ok = false;
  return PointerEvent::Type::Move;
}

const char* TypeName(PointerEvent::Type t) {
  switch (t) {
    case PointerEvent::Type::Press:
      return "press";
    case PointerEvent::Type::Move:
      return "move";
    case PointerEvent::Type::Release:
      return "release";
  }
  return "move";
}

}  // namespace

std::shared_ptr<ScriptedPointer> ScriptedPointer::FromFile(const std::string& path) {
  // A folder opens as a stream that reads nothing: without this the run would go on silently
  // with no events.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    throw InputScriptError("input script " + path + ": is a folder, not a file");
  std::ifstream in(path);
  if (!in) throw InputScriptError("input script " + path + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  return FromText(text.str(), path);
}

std::shared_ptr<ScriptedPointer> ScriptedPointer::FromText(const std::string& text,
                                                           const std::string& name) {
  auto script = std::make_shared<ScriptedPointer>();
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(lines, line)) {
    ++lineNo;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    const std::string where = "input script " + name + " line " + std::to_string(lineNo) + ": ";
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw InputScriptError(where + "not a JSON object");
    if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<long long>() < 0)
      throw InputScriptError(where + "\"frame\" must be a whole number >= 0");
    if (!j.contains("event") || !j["event"].is_string())
      throw InputScriptError(where + "\"event\" must be press, move or release");
    bool ok = false;
    const auto type = ParseType(j["event"].get<std::string>(), ok);
    if (!ok) throw InputScriptError(where + "\"event\" must be press, move or release");
    if (!j.contains("x") || !j.contains("y") || !j["x"].is_number() || !j["y"].is_number())
      throw InputScriptError(where + "\"x\" and \"y\" must be numbers");
    script->Add(j["frame"].get<long long>(), type, {j["x"].get<float>(), j["y"].get<float>()});
  }
  return script;
}

void ScriptedPointer::Add(long long frame, PointerEvent::Type type, glm::vec2 position) {
  events_.emplace(frame, PointerEvent{type, position});
}

void ScriptedPointer::Poll(long long frame, std::vector<PointerEvent>& out) {
  auto [begin, end] = events_.equal_range(frame);
  for (auto it = begin; it != end; ++it) out.push_back(it->second);
}

PointerRecorder::PointerRecorder(const std::string& path) : out_(path) {}

void PointerRecorder::Record(long long frame, const PointerEvent& event) {
  nlohmann::ordered_json j;
  j["frame"] = frame;
  j["event"] = TypeName(event.type);
  j["x"] = event.position.x;
  j["y"] = event.position.y;
  out_ << j.dump() << '\n';
  out_.flush();
}

}  // namespace ink
