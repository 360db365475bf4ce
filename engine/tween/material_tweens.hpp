#pragma once
// Colour and opacity tweens of materials (needs engine_render). A property name picks the
// colour; an empty one means the main colour ("_BaseColor" when the material has it, else
// "_Color").
//
// On a renderer, the tween changes the renderer's own material (MeshRenderer::material()) and
// the renderer is the target. On a material, the material is the target (KillTweensOf(ptr) on
// the runner) and the tween ends when nothing else holds the material.

#include <memory>
#include <string>

#include "engine/math/color.hpp"
#include "engine/tween/tween.hpp"

namespace ink {

class Engine;
class Material;
class MeshRenderer;

Tween DOColor(MeshRenderer& renderer, const Color& to, float duration, std::string property = {});
Tween DOFade(MeshRenderer& renderer, float alpha, float duration, std::string property = {});
Tween DOColor(Engine& engine, const std::shared_ptr<Material>& material, const Color& to,
              float duration, std::string property = {});
Tween DOFade(Engine& engine, const std::shared_ptr<Material>& material, float alpha, float duration,
             std::string property = {});

}  // namespace ink
