/*
 * Turns the primary pointer's press and release into handler calls and button clicks. AfterUpdate
 * brings the layouts up to date, then Press and Release each ray cast through RaycastAll and walk
 * up from the topmost hit with FindUp. The two steps share pressed_, which remembers the button
 * between them, possibly across many frames.
 */
#include "engine/canvas/canvas_system.hpp"

#include <algorithm>

#include "engine/canvas/button.hpp"
#include "engine/canvas/canvas.hpp"
#include "engine/canvas/canvas_group.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/core/engine.hpp"

namespace ink {

namespace {

bool HoldsRootCanvas(const GameObject& o) {
  const Canvas* canvas = o.GetComponent<Canvas>();
  return canvas && canvas->IsRoot();
}

// Walks from `from` up to its canvas root (inclusive) and returns the first object for which
// `has` is true, like an event bubbling up to its handler.
template <class Pred>
GameObject* FindUp(GameObject* from, Pred&& has) {
  for (GameObject* o = from; o; o = o->Parent()) {
    if (has(*o)) return o;
    // Tested after `has`, so a handler on the root canvas object itself is still found. A nested
    // canvas does not stop the walk.
    if (HoldsRootCanvas(*o)) break;
  }
  return nullptr;
}

Button* EnabledButton(const GameObject& o) {
  for (const auto& c : o.Components())
    if (auto* b = dynamic_cast<Button*>(c.get()); b && b->Enabled()) return b;
  return nullptr;
}

std::vector<PointerDownHandler*> EnabledPointerDownHandlers(const GameObject& o) {
  std::vector<PointerDownHandler*> out;
  for (const auto& c : o.Components())
    if (auto* h = dynamic_cast<PointerDownHandler*>(c.get()); h && c->Enabled()) out.push_back(h);
  return out;
}

}  // namespace

void CanvasSystem::Register(Canvas* canvas) {
  for (const auto& known : canvases_)
    if (known == canvas) return;
  canvases_.emplace_back(canvas);
}

std::vector<Canvas*> CanvasSystem::RootCanvases() {
  // Empty references must go first, because the loop below dereferences each entry unchecked.
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  std::vector<Canvas*> out;
  for (const auto& c : canvases_)
    if (c->IsActiveAndEnabled() && c->IsRoot()) out.push_back(c.Get());
  // Stability keeps registration order among equals: A, B, C with orders 1, 0, 1 come out as B, A,
  // C.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return out;
}

std::vector<Graphic*> CanvasSystem::RaycastAll(glm::vec2 pixels) {
  std::vector<Graphic*> hits;
  const auto canvases = RootCanvases();
  // Topmost first: walk the drawing order backwards.
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    (*canvas)->EnsureLayout();
    const auto graphics = (*canvas)->Graphics();
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      Graphic& graphic = **g;
      if (!graphic.raycastTarget || !graphic.ScreenRect().Contains(pixels)) continue;
      // Comes last because it has to look at the ancestors, while the tests above need only the
      // graphic itself.
      if (!GroupsAllowRaycasts(graphic.GetGameObject())) continue;
      hits.push_back(&graphic);
    }
  }
  return hits;
}

bool CanvasSystem::IsPointerOverUI(glm::vec2 pixels) {
  return !RaycastAll(pixels).empty();
}

void CanvasSystem::AfterUpdate(float) {
  for (Canvas* canvas : RootCanvases()) canvas->EnsureLayout();
  const Input& input = scene_.GetEngine().GetInput();
  // Press goes before Release so that a tap which starts and ends within one frame still clicks.
  if (input.PointerDown()) Press(input.PointerPosition());
  if (input.PointerUp()) Release(input.PointerPosition());
}

void CanvasSystem::Press(glm::vec2 position) {
  // Forgets any earlier press, so pressing on empty space leaves nothing for Release to click.
  pressed_.Reset();
  const auto hits = RaycastAll(position);
  if (hits.empty()) return;
  GameObject* top = &hits.front()->GetGameObject();
  // The button and the pointer-down handlers are searched for separately, so one press may reach
  // two different objects.
  if (GameObject* button = FindUp(top, [](const GameObject& o) { return EnabledButton(o); }))
    pressed_.Reset(EnabledButton(*button));
  GameObject* handlerObject =
      FindUp(top, [](const GameObject& o) { return !EnabledPointerDownHandlers(o).empty(); });
  if (!handlerObject) return;
  // Collected first: a handler may change the hierarchy it was found in.
  for (PointerDownHandler* handler : EnabledPointerDownHandlers(*handlerObject))
    handler->OnPointerDown(position);
}

void CanvasSystem::Release(glm::vec2 position) {
  Button* pressed = pressed_.Get();
  // Cleared before any return and before the click runs, so one press gives at most one click.
  pressed_.Reset();
  if (!pressed) return;
  const auto hits = RaycastAll(position);
  if (hits.empty()) return;
  GameObject* button =
      FindUp(&hits.front()->GetGameObject(), [](const GameObject& o) { return EnabledButton(o); });
  // Pressing on one button and releasing on another clicks neither. Interactability is asked here,
  // at release, so a button switched off while held does not fire.
  if (!button || EnabledButton(*button) != pressed || !pressed->IsInteractable()) return;
  pressed->onClick.Invoke();
}

}  // namespace ink
