#pragma once
// The number patterns the game's texts use:
//   "0000"  pads with zeros to at least that many digits, rounding a float to a whole number
//           (halves away from zero): 7.5 -> "0008", 12345 -> "12345";
//   "{0}"   places the value in a text: "LEVEL {0}", "+{0}", "{0}m", "COMBO\n X{0}".
// A value in "{0}" is written as a whole number when it is one, else with up to 7 significant
// digits ("2.5").

#include <string>
#include <string_view>

namespace ink {

std::string FormatNumber(double value, std::string_view pattern);
std::string FormatNumber(int value, std::string_view pattern);
std::string FormatText(std::string_view pattern, std::string_view value);

}  // namespace ink
