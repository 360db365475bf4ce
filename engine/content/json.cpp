/*
 * Turns JSON text into a tree and lets field reading walk it without knowing the format. Text
 * first passes a linear scan for nesting depth, then the parser; a failure in either leaves as a
 * ContentError that starts with the caller's prefix. JsonValue pairs a node's address with one
 * stateless document object, whose methods cast that address back to a Json node and answer from
 * it.
 */
#include "engine/content/json.hpp"

#include <algorithm>
#include <limits>

namespace ink {
namespace {

const Json& NodeOf(const void* node) {
  return *static_cast<const Json*>(node);
}

class JsonDocument final : public FieldDocument {
 public:
  Kind KindOf(const void* node) const override {
    switch (NodeOf(node).type()) {
      case Json::value_t::null:
        return Kind::Null;
      case Json::value_t::boolean:
        return Kind::Bool;
      case Json::value_t::number_integer:
      case Json::value_t::number_unsigned:
        return Kind::Integer;
      case Json::value_t::number_float:
        return Kind::Number;
      case Json::value_t::string:
        return Kind::String;
      case Json::value_t::array:
        return Kind::Array;
      case Json::value_t::object:
        return Kind::Object;
      default:
        return Kind::Null;  // binary values and the parser's discarded marker
    }
  }
  bool BoolOf(const void* node) const override { return NodeOf(node).get<bool>(); }
  int64_t IntegerOf(const void* node) const override {
    const Json& j = NodeOf(node);
    // The parser stores non-negative integers as unsigned, so values above the int64 range can
    // arrive here. They are clamped, not wrapped to negative: 9223372036854775808 becomes
    // 9223372036854775807.
    if (j.is_number_unsigned()) {
      const uint64_t u = j.get<uint64_t>();
      return static_cast<int64_t>(
          std::min<uint64_t>(u, static_cast<uint64_t>(std::numeric_limits<int64_t>::max())));
    }
    return j.get<int64_t>();
  }
  double NumberOf(const void* node) const override { return NodeOf(node).get<double>(); }
  std::string StringOf(const void* node) const override { return NodeOf(node).get<std::string>(); }
  size_t SizeOf(const void* node) const override {
    const Json& j = NodeOf(node);
    return j.is_array() || j.is_object() ? j.size() : 0;
  }
  const void* ElementOf(const void* node, size_t index) const override {
    return &NodeOf(node).at(index);
  }
  const void* MemberOf(const void* node, std::string_view key) const override {
    const Json& j = NodeOf(node);
    // On a node that is not an object find() gives end(), so a wrong kind of node reads as a
    // missing member.
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
  }
  void ForEachMember(const void* node,
                     const std::function<void(std::string_view, const void*)>& fn) const override {
    const Json& j = NodeOf(node);
    for (auto it = j.begin(); it != j.end(); ++it) fn(it.key(), &*it);
  }
  std::string TextOf(const void* node) const override {
    constexpr size_t kMaxShown = 40;
    // The replace handler substitutes invalid UTF-8, where the default one would throw while an
    // error message is being built.
    std::string text = NodeOf(node).dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > kMaxShown) text = text.substr(0, kMaxShown) + "...";
    return text;
  }
};

const JsonDocument kJsonDocument;

// Finds the first place where arrays and objects nest deeper than the bound, skipping strings.
size_t TooDeepAt(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // The escaped character is skipped, so an escaped quote does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The 64th open level passes; the 65th returns its offset. Stray closers can take depth
      // below zero, but the parser stops at the first of them.
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

}  // namespace

Json ParseContentJson(std::string_view text, const std::string& where) {
  if (const size_t at = TooDeepAt(text); at != std::string_view::npos)
    throw ContentError(where + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
                       " levels at byte " + std::to_string(at));
  // parse_error derives from exception, so it has to be caught first to keep its byte position.
  try {
    return Json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(where + ": not valid JSON at byte " + std::to_string(e.byte));
  } catch (const nlohmann::json::exception& e) {
    // Numbers beyond a double (1e400) are refused by the parser itself.
    throw ContentError(where + ": not valid content JSON (" + e.what() + ")");
  }
}

FieldValue JsonValue(const Json& node) {
  return FieldValue(kJsonDocument, &node);
}

}  // namespace ink
