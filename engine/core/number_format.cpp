/*
 * Formats numbers by two kinds of pattern: zeros alone ask for a rounded whole number padded to
 * that many digits, while other patterns are text in which each "{0}" is replaced by the plain
 * value.
 */
#include "engine/core/number_format.hpp"

#include <fmt/format.h>

#include <cmath>

namespace ink {
namespace {

bool IsZeroPattern(std::string_view pattern) {
  return !pattern.empty() && pattern.find_first_not_of('0') == std::string_view::npos;
}

std::string PlainText(double value) {
  // Whole values are printed in full, since seven digits would turn 12345678 into 1.234568e+07.
  if (std::isfinite(value) && std::floor(value) == value && std::abs(value) < 1e15)
    return fmt::format("{}", static_cast<long long>(value));
  return fmt::format("{:.7g}", value);
}

}  // namespace

std::string FormatText(std::string_view pattern, std::string_view value) {
  std::string out;
  size_t pos = 0;
  for (;;) {
    const size_t at = pattern.find("{0}", pos);
    out.append(
        pattern.substr(pos, at == std::string_view::npos ? std::string_view::npos : at - pos));
    if (at == std::string_view::npos) break;
    out.append(value);
    // Continues after the placeholder in the pattern, so a "{0}" inside the value is not replaced
    // again.
    pos = at + 3;
  }
  return out;
}

std::string FormatNumber(double value, std::string_view pattern) {
  if (IsZeroPattern(pattern)) {
    // Halves away from zero; values beyond what a long long holds are clamped, not undefined.
    const double rounded = std::round(value);
    // NaN and infinities become 0.
    const long long whole = !std::isfinite(rounded) ? 0
                            : rounded >= 9.2e18     ? 9200000000000000000LL
                            : rounded <= -9.2e18    ? -9200000000000000000LL
                                                    : static_cast<long long>(rounded);
    const int width = static_cast<int>(pattern.size());
    // The sign is kept out of the width: -5 with "000" gives "-005", not "-05".
    if (whole < 0) return fmt::format("-{:0{}}", -whole, width);
    return fmt::format("{:0{}}", whole, width);
  }
  return FormatText(pattern, PlainText(value));
}

std::string FormatNumber(int value, std::string_view pattern) {
  return FormatNumber(static_cast<double>(value), pattern);
}

}  // namespace ink
