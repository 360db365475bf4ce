#pragma once
// Content JSON in the layout people read and diff: two spaces of indent, keys in their own
// order, and any list or object with nothing nested in it (a position, a colour, a short
// component) kept on one line when that line fits the width.

#include <nlohmann/json.hpp>
#include <string>

namespace inkforge_tools {

inline constexpr int kContentLineWidth = 100;

// The text of `value` in that layout, ending with a newline.
std::string CompactJson(const nlohmann::ordered_json& value, int width = kContentLineWidth);

}  // namespace inkforge_tools
