/*
 * Reads a control point from a content object key by key, leaving each absent key at the
 * SplinePoint default.
 */
#include "engine/geometry/spline_fields.hpp"

namespace ink {

namespace {

template <class T>
void ReadKey(const FieldValue& v, const char* key, T& field, LoadContext& ctx) {
  const auto member = v.Find(key);
  if (!member) return;
  try {
    FieldTraits<T>::Read(field, *member, ctx);
  } catch (const ContentError& e) {
    // Puts the key in front of the message, so an error in a point's position starts with
    // "position: ".
    throw ContentError(std::string(key) + ": " + e.what());
  }
}

}  // namespace

void FieldTraits<SplinePoint>::Read(SplinePoint& f, const FieldValue& j, LoadContext& ctx) {
  if (!j.IsObject()) throw ContentError("expected a spline point {\"position\": [x, y, z], ...}");
  // Resets first, so no former value survives under an absent key.
  f = SplinePoint{};
  ReadKey(j, "type", f.type, ctx);
  ReadKey(j, "position", f.position, ctx);
  ReadKey(j, "color", f.color, ctx);
  ReadKey(j, "normal", f.normal, ctx);
  ReadKey(j, "size", f.size, ctx);
  ReadKey(j, "tangentIn", f.tangentIn, ctx);
  ReadKey(j, "tangentOut", f.tangentOut, ctx);
}

}  // namespace ink
