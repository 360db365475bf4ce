#pragma once
// Component classes by the names content uses for them.

#include <map>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/component.hpp"

namespace ink {

class ComponentRegistry {
 public:
  template <class T>
  void Add(std::string name) {
    ComponentType& type = ComponentTypeOf<T>();
    type.name = name;
    byName_[std::move(name)] = &type;
  }
  // nullptr when no class has that name.
  const ComponentType* Find(std::string_view name) const;

 private:
  std::map<std::string, const ComponentType*, std::less<>> byName_;
};

}  // namespace ink
