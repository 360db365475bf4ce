#include "engine/geometry/spline_fields.hpp"

namespace ink {

namespace {

template <class T>
void ReadKey(const Json& j, const char* key, T& field, LoadContext& ctx) {
  const auto it = j.find(key);
  if (it == j.end()) return;
  try {
    FieldTraits<T>::FromJson(field, *it, ctx);
  } catch (const ContentError& e) {
    throw ContentError(std::string(key) + ": " + e.what());
  }
}

}  // namespace

void FieldTraits<SplinePoint>::FromJson(SplinePoint& f, const Json& j, LoadContext& ctx) {
  if (!j.is_object()) throw ContentError("expected a spline point {\"position\": [x, y, z], ...}");
  f = SplinePoint{};
  ReadKey(j, "type", f.type, ctx);
  ReadKey(j, "position", f.position, ctx);
  ReadKey(j, "color", f.color, ctx);
  ReadKey(j, "normal", f.normal, ctx);
  ReadKey(j, "size", f.size, ctx);
  ReadKey(j, "tangentIn", f.tangentIn, ctx);
  ReadKey(j, "tangentOut", f.tangentOut, ctx);
}

Json FieldTraits<SplinePoint>::ToJson(const SplinePoint& p) {
  return Json{{"type", static_cast<int>(p.type)},
              {"position", FieldTraits<glm::vec3>::ToJson(p.position)},
              {"color", FieldTraits<Color>::ToJson(p.color)},
              {"normal", FieldTraits<glm::vec3>::ToJson(p.normal)},
              {"size", p.size},
              {"tangentIn", FieldTraits<glm::vec3>::ToJson(p.tangentIn)},
              {"tangentOut", FieldTraits<glm::vec3>::ToJson(p.tangentOut)}};
}

}  // namespace ink
