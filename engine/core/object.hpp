#pragma once
// Base of everything that lives in a scene and can be referenced weakly.

#include <cstdint>
#include <memory>

namespace ink {
namespace detail {
class Lifecycle;
}

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object();
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // A number unique for the whole run, in creation order (a stable sort key).
  uint64_t InstanceId() const { return instanceId_; }
  // Destroy() was called; the object still exists until its destruction runs.
  bool IsDestroying() const { return destroying_; }

 private:
  friend class detail::Lifecycle;
  uint64_t instanceId_;
  bool destroying_ = false;
};

}  // namespace ink
