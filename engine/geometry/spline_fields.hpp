#pragma once
// Control points as scene fields. Content writes each point as an object whose keys are all
// optional: {"type": 0, "position": [x, y, z], "color": [r, g, b, a], "normal": [x, y, z],
// "size": 1, "tangentIn": [x, y, z], "tangentOut": [x, y, z]}.
#include "engine/core/fields.hpp"
#include "engine/geometry/spline.hpp"

namespace ink {

template <>
struct FieldTraits<SplinePoint> : PlainFieldTraits<SplinePoint> {
  static void Read(SplinePoint& f, const FieldValue& j, LoadContext& ctx);
};

}  // namespace ink
