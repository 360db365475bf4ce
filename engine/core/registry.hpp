#pragma once
// Component classes by the names content uses for them, and each class's named operations: the
// members that animation clip events and content bindings call by name. One registry per
// engine, so two engines in one process may name their classes differently.
//
//   registry.Add<Thrower>("Thrower")
//       .Operation("OnThrowComplete", &Thrower::OnThrowComplete)  // void ()
//       .Operation("SetPower", &Thrower::SetPower);                // void (float)
//   registry.Invoke(thrower, "SetPower", 2.5f);

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>

#include "engine/core/component.hpp"
#include "engine/core/operation_arg.hpp"

namespace ink {

class Log;

enum class OperationArgKind { None, Float, Int, Bool, String };
const char* OperationArgKindName(OperationArgKind kind);

class ComponentRegistry {
 public:
  struct Operation {
    OperationArgKind arg = OperationArgKind::None;
    std::function<void(Component&, const OperationArg&)> call;
  };

  template <class T>
  class ClassEntry;

  // Warnings (unknown names, wrong arguments) go to `log`; none are written without one.
  explicit ComponentRegistry(Log* log = nullptr) : log_(log) {}

  // Names class T for content; returns its entry so operations can be added.
  template <class T>
  ClassEntry<T> Add(std::string name);

  // nullptr when no class has that name.
  const ComponentType* Find(std::string_view name) const;
  // The content name of a class; its C++ name when it was never registered here.
  const std::string& NameOf(const ComponentType& type) const;

  bool HasOperation(const ComponentType& type, std::string_view operation) const;
  // The operation, nullptr when the class has none of that name.
  const Operation* FindOperation(const ComponentType& type, std::string_view operation) const;
  // Calls a named operation on `component`. An int is taken where a float is wanted (content
  // numbers). False, with one warning naming the class and the operation, when the class has
  // no such operation or the argument does not fit.
  bool Invoke(Component& component, std::string_view operation, OperationArg arg = {}) const;

 private:
  struct Entry {
    std::string name;
    std::map<std::string, Operation, std::less<>> operations;
  };
  void Warn(const std::string& text) const;

  Log* log_;
  std::map<std::string, const ComponentType*, std::less<>> byName_;
  std::map<std::type_index, Entry> entries_;
};

namespace registry_detail {
template <class A>
constexpr OperationArgKind KindOf() {
  using Plain = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<Plain, float>) return OperationArgKind::Float;
  if constexpr (std::is_same_v<Plain, int>) return OperationArgKind::Int;
  if constexpr (std::is_same_v<Plain, bool>) return OperationArgKind::Bool;
  if constexpr (std::is_same_v<Plain, std::string>) return OperationArgKind::String;
  static_assert(std::is_same_v<Plain, float> || std::is_same_v<Plain, int> ||
                    std::is_same_v<Plain, bool> || std::is_same_v<Plain, std::string>,
                "a named operation takes no argument or one float, int, bool or string");
  return OperationArgKind::None;
}
}  // namespace registry_detail

template <class T>
class ComponentRegistry::ClassEntry {
 public:
  // A member taking nothing.
  ClassEntry& Operation(std::string name, void (T::*member)()) {
    ops_[std::move(name)] = {OperationArgKind::None, [member](Component& c, const OperationArg&) {
                               (static_cast<T&>(c).*member)();
                             }};
    return *this;
  }
  // A member taking one plain value (float, int, bool or string, by value or const reference).
  template <class A>
  ClassEntry& Operation(std::string name, void (T::*member)(A)) {
    using Plain = std::remove_cvref_t<A>;
    constexpr OperationArgKind kind = registry_detail::KindOf<A>();
    ops_[std::move(name)] = {kind, [member](Component& c, const OperationArg& arg) {
                               (static_cast<T&>(c).*member)(std::get<Plain>(arg));
                             }};
    return *this;
  }

 private:
  friend class ComponentRegistry;
  explicit ClassEntry(std::map<std::string, ComponentRegistry::Operation, std::less<>>& ops)
      : ops_(ops) {}
  std::map<std::string, ComponentRegistry::Operation, std::less<>>& ops_;
};

template <class T>
ComponentRegistry::ClassEntry<T> ComponentRegistry::Add(std::string name) {
  static_assert(std::is_base_of_v<Component, T>, "only component classes are registered");
  const ComponentType& type = ComponentTypeOf<T>();
  Entry& entry = entries_[type.type];
  if (!entry.name.empty() && entry.name != name) byName_.erase(entry.name);
  entry.name = name;
  byName_[std::move(name)] = &type;
  return ClassEntry<T>(entry.operations);
}

}  // namespace ink
