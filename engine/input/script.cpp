/*
 * Reads pointer scripts line by line into events keyed by frame, replays them through Poll, and
 * writes sampled events as lines of the same form. Parsing stops at the first bad line with an
 * error naming it, so a script loads whole or not at all. Parser and recorder share kTypeNames,
 * which keeps the names accepted and the names written the same.
 */
#include "engine/input/script.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <utility>

namespace ink {
namespace {

using Type = PointerEvent::Type;

// A new event type needs a row here, and its name in kEventNames for the error message; without a
// row TypeName records it as "move".
constexpr std::pair<Type, const char*> kTypeNames[] = {
    {Type::Press, "press"},
    {Type::Move, "move"},
    {Type::Release, "release"},
    {Type::FocusLost, "focus-lost"},
    {Type::FocusGained, "focus-gained"},
    {Type::Background, "background"},
    {Type::Foreground, "foreground"},
    {Type::Back, "back"},
};

constexpr const char* kEventNames =
    "press, move, release, focus-lost, focus-gained, background, foreground or back";

std::optional<Type> ParseType(const std::string& name) {
  for (const auto& [type, text] : kTypeNames)
    if (name == text) return type;
  return std::nullopt;
}

const char* TypeName(Type t) {
  for (const auto& [type, text] : kTypeNames)
    if (t == type) return text;
  return "move";
}

}  // namespace

std::shared_ptr<ScriptedPointer> ScriptedPointer::FromFile(const std::string& path) {
  // A folder opens as a stream that reads nothing: without this the run would go on silently
  // with no events.
  std::error_code ec;
  // With an error code passed, a failed check does not throw; a missing path gives false and is
  // reported by the open below.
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
    // Blank lines are skipped but still counted, so reported numbers match the file; the \r covers
    // Windows line ends.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    const std::string where = "input script " + name + " line " + std::to_string(lineNo) + ": ";
    // The false turns parse exceptions off: bad JSON comes back as a discarded value, and the
    // error can name the line.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw InputScriptError(where + "not a JSON object");
    // 12 passes, while 12.0, "12" and -1 are refused.
    if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<long long>() < 0)
      throw InputScriptError(where + "\"frame\" must be a whole number >= 0");
    const std::optional<Type> type = j.contains("event") && j["event"].is_string()
                                         ? ParseType(j["event"].get<std::string>())
                                         : std::nullopt;
    if (!type) throw InputScriptError(where + "\"event\" must be " + kEventNames);
    const long long frame = j["frame"].get<long long>();
    if (PointerEvent{*type}.IsAppEvent()) {  // no position
      script->Add(frame, *type, {});
      continue;
    }
    if (!j.contains("x") || !j.contains("y") || !j["x"].is_number() || !j["y"].is_number())
      throw InputScriptError(where + "\"x\" and \"y\" must be numbers");
    script->Add(frame, *type, {j["x"].get<float>(), j["y"].get<float>()});
  }
  return script;
}

void ScriptedPointer::Add(long long frame, PointerEvent::Type type, glm::vec2 position) {
  // A multimap keeps equal keys in the order they were added, so a press and a release in frame 12
  // replay in script order, while lines for different frames may stand in any order.
  events_.emplace(frame, PointerEvent{type, position});
}

void ScriptedPointer::Poll(long long frame, std::vector<PointerEvent>& out) {
  auto [begin, end] = events_.equal_range(frame);
  for (auto it = begin; it != end; ++it) out.push_back(it->second);
}

PointerRecorder::PointerRecorder(const std::string& path) : out_(path) {}

void PointerRecorder::Record(long long frame, const PointerEvent& event) {
  // ordered_json keeps the keys in the order they are set; plain json would sort them.
  nlohmann::ordered_json j;
  j["frame"] = frame;
  j["event"] = TypeName(event.type);
  if (!event.IsAppEvent()) {
    j["x"] = event.position.x;
    j["y"] = event.position.y;
  }
  out_ << j.dump() << '\n';
  // Flushed per event, so lines already recorded are not left in the stream's buffer if the run
  // ends abruptly.
  out_.flush();
}

}  // namespace ink
