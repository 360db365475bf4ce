#include "engine/core/fields.hpp"

#include <cstdio>

#include "engine/math/math.hpp"

namespace ink {

void ReadNumbers(const Json& j, size_t n, float* out, const char* what) {
  if (!j.is_array() || j.size() != n) throw ContentError(std::string("expected ") + what);
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) throw ContentError(std::string("expected numbers in ") + what);
    out[i] = j[i].get<float>();
  }
}

void FieldTraits<glm::quat>::FromJson(glm::quat& f, const Json& j, LoadContext&) {
  if (j.is_array() && j.size() == 4) {
    float v[4];
    ReadNumbers(j, 4, v, "[x, y, z, w]");
    f = glm::normalize(glm::quat(v[3], v[0], v[1], v[2]));
    return;
  }
  glm::vec3 e;
  ReadNumbers(j, 3, &e.x, "Euler angles [x, y, z] in degrees");
  f = EulerToQuat(e);
}

Json FieldTraits<glm::quat>::ToJson(const glm::quat& q) {
  const glm::vec3 e = QuatToEuler(q);
  return Json::array({e.x, e.y, e.z});
}

void FieldTraits<Color>::FromJson(Color& f, const Json& j, LoadContext&) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    const bool ok =
        (s.size() == 7 && std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3) ||
        (s.size() == 9 && std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4);
    if (!ok) throw ContentError("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    f = Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    return;
  }
  if (j.is_array() && j.size() == 3) {
    ReadNumbers(j, 3, &f.r, "[r, g, b]");
    f.a = 1.0f;
    return;
  }
  ReadNumbers(j, 4, &f.r, "a colour [r, g, b, a]");
}

void FieldTraits<LayerMask>::FromJson(LayerMask& f, const Json& j, LoadContext& ctx) {
  auto layerOf = [&ctx](const Json& name) {
    if (!name.is_string()) throw ContentError("expected layer names");
    const int layer = ctx.Layers().NameToLayer(name.get<std::string>());
    if (layer < 0) throw ContentError("unknown layer \"" + name.get<std::string>() + "\"");
    return LayerMask::Of(layer).value;
  };
  if (j.is_number_unsigned() || j.is_number_integer()) {
    f.value = static_cast<uint32_t>(j.get<int64_t>());
  } else if (j.is_string()) {
    f.value = layerOf(j);
  } else if (j.is_array()) {
    f.value = 0;
    for (const auto& n : j) f.value |= layerOf(n);
  } else {
    throw ContentError("expected a layer mask (number, layer name or array of names)");
  }
}

}  // namespace ink
