/*
 * Works out what the canvas groups around an object do to it. ForEachGroupUp visits the enabled
 * groups on the object itself and on each of its parents, and the three functions fold their
 * values into one.
 */
#include "engine/canvas/canvas_group.hpp"

#include "engine/core/game_object.hpp"

namespace ink {

namespace {
template <class Fn>
void ForEachGroupUp(const GameObject& object, Fn&& fn) {
  for (const GameObject* o = &object; o; o = o->Parent())
    for (const auto& c : o->Components())
      if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->Enabled()) fn(*g);
}
}  // namespace

// Nested groups multiply: 0.5 inside 0.5 gives 0.25, and no group at all gives 1.
float GroupAlpha(const GameObject& object) {
  float alpha = 1.0f;
  ForEachGroupUp(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
  return alpha;
}

bool GroupsAllowInteraction(const GameObject& object) {
  bool allowed = true;
  ForEachGroupUp(object, [&](const CanvasGroup& g) { allowed = allowed && g.interactable; });
  return allowed;
}

bool GroupsAllowRaycasts(const GameObject& object) {
  bool allowed = true;
  ForEachGroupUp(object, [&](const CanvasGroup& g) { allowed = allowed && g.blocksRaycasts; });
  return allowed;
}

}  // namespace ink
