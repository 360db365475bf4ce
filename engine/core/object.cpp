/*
 * Numbers objects from 1 upward in construction order, using one shared counter.
 */
#include "engine/core/object.hpp"

namespace ink {
namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : instanceId_(nextInstanceId++) {}

}  // namespace ink
