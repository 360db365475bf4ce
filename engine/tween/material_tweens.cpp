/*
 * Builds colour tweens whose getter and setter go through a material, reached either by way of a
 * renderer or directly. The public functions differ only in the target and in the alphaOnly flag,
 * and end in RendererColor or MaterialColor. The first leaves the target setup to MakeTargeted;
 * the second fills in the core itself, because its target is a shared material. In both, the core
 * reads the start colour through Read and writes each step through Write.
 */
#include "engine/tween/material_tweens.hpp"

#include "engine/core/engine.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/tween/detail/targeted.hpp"

namespace ink {

using tween_detail::MakeTargeted;
using tween_detail::Start;
using tween_detail::ValueCore;

namespace {

Color Read(const Material& m, const std::string& property) {
  return property.empty() ? m.MainColor() : m.GetColor(property);
}

void Write(Material& m, const std::string& property, const Color& c) {
  if (property.empty()) {
    m.SetMainColor(c);
  } else {
    m.SetColor(property, c);
  }
}

Tween RendererColor(MeshRenderer& renderer, const Color& to, float duration, bool alphaOnly,
                    std::string property) {
  MeshRenderer* r = &renderer;
  // material() is asked again on each read and write, so the tween holds no material pointer that
  // could go stale. This lambda copies the name because the setter below moves it away.
  auto get = [r, property] { return Read(*r->material(), property); };
  auto set = [r, property = std::move(property), alphaOnly](const Color& c) {
    Material& m = *r->material();
    // A fade rereads the present colour and replaces only its alpha, so a colour tween or other
    // code can change red, green and blue meanwhile.
    if (alphaOnly) {
      Color current = Read(m, property);
      current.a = c.a;
      Write(m, property, current);
    } else {
      Write(m, property, c);
    }
  };
  return Start(renderer, MakeTargeted<Color>(renderer, get, set, to, duration));
}

Tween MaterialColor(Engine& engine, const std::shared_ptr<Material>& material, const Color& to,
                    float duration, bool alphaOnly, std::string property) {
  // Without a material nothing is played, and the empty handle returned ignores every call.
  if (!material) return {};
  auto core = std::make_shared<ValueCore<Color>>();
  // The lambdas take the raw pointer on purpose: a captured shared_ptr would keep the material
  // alive, and targetAlive could then never expire.
  Material* m = material.get();
  core->get = [m, property] { return Read(*m, property); };
  core->set = [m, property = std::move(property), alphaOnly](const Color& c) {
    if (alphaOnly) {
      Color current = Read(*m, property);
      current.a = c.a;
      Write(*m, property, current);
    } else {
      Write(*m, property, c);
    }
  };
  core->given = to;
  core->duration = duration > 0 ? duration : 0;
  core->hasTarget = true;
  core->targetKey = m;
  core->targetAlive = std::weak_ptr<const void>(material);
  return tween_detail::Runner::Play(engine.GetSystem<TweenSystem>(), std::move(core));
}

}  // namespace

Tween DOColor(MeshRenderer& renderer, const Color& to, float duration, std::string property) {
  return RendererColor(renderer, to, duration, false, std::move(property));
}

Tween DOFade(MeshRenderer& renderer, float alpha, float duration, std::string property) {
  // Black adds nothing to red, green and blue, so a relative fade offsets the alpha alone.
  return RendererColor(renderer, Color(0, 0, 0, alpha), duration, true, std::move(property));
}

Tween DOColor(Engine& engine, const std::shared_ptr<Material>& material, const Color& to,
              float duration, std::string property) {
  return MaterialColor(engine, material, to, duration, false, std::move(property));
}

Tween DOFade(Engine& engine, const std::shared_ptr<Material>& material, float alpha, float duration,
             std::string property) {
  return MaterialColor(engine, material, Color(0, 0, 0, alpha), duration, true,
                       std::move(property));
}

}  // namespace ink
