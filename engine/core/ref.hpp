#pragma once
// Weak references between scene objects and components: after the target is destroyed the
// reference reads as none. "If it still exists" in game logic is exactly `if (ref)`.

#include <memory>
#include <type_traits>

#include "engine/core/object.hpp"

namespace ink {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  Ref(const std::shared_ptr<T>& target) { Reset(target.get()); }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) { Reset(other.Get()); }

  // The target, or nullptr once it has been destroyed.
  T* Get() const { return alive_.expired() ? nullptr : raw_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  void Reset(T* target = nullptr) {
    raw_ = target;
    if (target) {
      alive_ = static_cast<const Object*>(target)->weak_from_this();
    } else {
      alive_.reset();
    }
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  std::weak_ptr<const Object> alive_;
  T* raw_ = nullptr;
};

}  // namespace ink
