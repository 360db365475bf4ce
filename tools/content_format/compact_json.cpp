/*
 * Lays JSON out by recursion: a value goes on one line if it is flat and fits, otherwise its list
 * or object is opened and each item is tried again two spaces deeper. Everything is appended to
 * one string.
 */
#include "tools/content_format/compact_json.hpp"

namespace inkforge_tools {

namespace {

using Json = nlohmann::ordered_json;

// An empty list or object inside does not count as nesting: {"a": [], "b": 1} is flat, {"a": [1]}
// is not.
bool IsFlat(const Json& value) {
  if (!value.is_structured()) return true;
  for (const Json& item : value)
    if (item.is_structured() && !item.empty()) return false;
  return true;
}

// One line for a flat list or object: [1, 2, 3], {"type": "Light", "intensity": 1}.
std::string OneLine(const Json& value) {
  if (!value.is_structured()) return value.dump();
  if (value.empty()) return value.is_array() ? "[]" : "{}";
  std::string out = value.is_array() ? "[" : "{";
  bool first = true;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (!first) out += ", ";
    first = false;
    if (value.is_object()) out += Json(it.key()).dump() + ": ";
    out += OneLine(*it);
  }
  return out + (value.is_array() ? "]" : "}");
}

void Write(const Json& value, int indent, int column, int width, std::string& out) {
  if (IsFlat(value)) {
    const std::string line = OneLine(value);
    // The extra 1 leaves room for a following comma: at column 9, 90 bytes just fit a width of
    // 100. A scalar cannot be split, so it is written even when too wide.
    if (column + static_cast<int>(line.size()) + 1 <= width || !value.is_structured()) {
      out += line;
      return;
    }
  }
  const std::string inner(static_cast<size_t>(indent + 2), ' ');
  out += value.is_array() ? "[\n" : "{\n";
  bool first = true;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (!first) out += ",\n";
    first = false;
    out += inner;
    // The key uses up width too, so the item's fit is measured from the column after it.
    int at = indent + 2;
    if (value.is_object()) {
      const std::string key = Json(it.key()).dump() + ": ";
      out += key;
      at += static_cast<int>(key.size());
    }
    Write(*it, indent + 2, at, width, out);
  }
  out += "\n" + std::string(static_cast<size_t>(indent), ' ') + (value.is_array() ? "]" : "}");
}

}  // namespace

std::string CompactJson(const Json& value, int width) {
  std::string out;
  Write(value, 0, 0, width, out);
  return out + "\n";
}

}  // namespace inkforge_tools
