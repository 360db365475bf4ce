#pragma once
// Content files are JSON. This is the one place that brings the JSON library in: it reads a
// file's text with a bound on nesting, and shows a parsed document to field reading as
// FieldValue nodes (engine/core/fields.hpp), so that component headers never see JSON.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/fields.hpp"

namespace ink {

using Json = nlohmann::ordered_json;

// Arrays and objects nested deeper than this are refused before parsing: content never needs
// it, and deeper trees would only cost stack further on.
inline constexpr int kMaxJsonDepth = 64;

// Parses content text; throws ContentError starting with `where` when the text is not valid
// JSON or nests deeper than kMaxJsonDepth.
Json ParseContentJson(std::string_view text, const std::string& where);

// A view of a parsed node for field reading; the node must outlive the view.
FieldValue JsonValue(const Json& node);

}  // namespace ink
