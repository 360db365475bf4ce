#pragma once
// The argument of a named operation: none, or one plain value.

#include <string>
#include <variant>

namespace ink {

using OperationArg = std::variant<std::monostate, float, int, bool, std::string>;

}  // namespace ink
