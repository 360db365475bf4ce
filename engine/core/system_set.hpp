#pragma once
// The systems of an engine or a scene: one of each type, made on first use with T(owner),
// run in creation order and destroyed in reverse order.

#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/system.hpp"

namespace ink {

template <class Owner>
class SystemSet {
 public:
  SystemSet() = default;
  SystemSet(const SystemSet&) = delete;
  SystemSet& operator=(const SystemSet&) = delete;
  ~SystemSet() { Clear(); }

  template <class T>
  T& Get(Owner& owner) {
    auto it = index_.find(typeid(T));
    if (it != index_.end()) return static_cast<T&>(*systems_[it->second]);
    systems_.push_back(std::make_unique<T>(owner));
    index_.emplace(typeid(T), systems_.size() - 1);
    return static_cast<T&>(*systems_.back());
  }
  template <class T>
  T* Find() const {
    auto it = index_.find(typeid(T));
    return it == index_.end() ? nullptr : static_cast<T*>(systems_[it->second].get());
  }
  template <class Fn>
  void ForEach(Fn&& fn) {
    // A hook may create another system: index, don't iterate.
    for (size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i]);
  }
  void Clear() {
    while (!systems_.empty()) systems_.pop_back();
    index_.clear();
  }

 private:
  std::vector<std::unique_ptr<System>> systems_;
  std::map<std::type_index, size_t> index_;
};

}  // namespace ink
