#pragma once
// Names of an enumeration's values, given where it is declared, in value order from 0:
//   enum class Shape { Sphere, Cone };
//   INK_ENUM_NAMES(Shape, "Sphere", "Cone")          (namespace scope)
//   INK_NESTED_ENUM_NAMES(Shape, "Sphere", "Cone")   (inside the class that declares it)
// Content then writes the value by name; FieldEnumNames(Shape{}) finds the table by argument-
// dependent lookup.

#include <span>
#include <string_view>

#define INK_ENUM_NAMES(E, ...)                                  \
  inline std::span<const std::string_view> FieldEnumNames(E) {  \
    static constexpr std::string_view kNames[] = {__VA_ARGS__}; \
    return kNames;                                              \
  }
#define INK_NESTED_ENUM_NAMES(E, ...) friend INK_ENUM_NAMES(E, __VA_ARGS__)
