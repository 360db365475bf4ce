/*
 * Converts between anchored layout values and the object's transform. Apply writes the local
 * position and records what it wrote; AnchoredPosition compares the transform with that record to
 * detect moves made from outside. Setters first save the current anchored position, then change
 * their value, clear applied_ and place again, so that such moves survive.
 */
#include "engine/canvas/rect_transform.hpp"

#include <glm/common.hpp>

#include "engine/canvas/canvas.hpp"

namespace ink {

namespace {
glm::vec2 XY(const glm::vec3& v) {
  return {v.x, v.y};
}
}  // namespace

bool RectTransform::IsCanvasRoot() const {
  const Canvas* canvas = GetComponent<Canvas>();
  return canvas && canvas->IsRoot();
}

Rect RectTransform::ParentRect() const {
  const GameObject* parent = GetGameObject().Parent();
  // Without a parent the rectangle is empty, so the anchors add nothing and the size is sizeDelta
  // alone.
  if (!parent) return {};
  if (const auto* canvas = parent->GetComponent<Canvas>(); canvas && canvas->IsRoot())
    return {{0.0f, 0.0f}, canvas->Size()};
  if (const auto* rect = parent->GetComponent<RectTransform>()) return rect->LocalRect();
  return {};
}

glm::vec2 RectTransform::AnchorReference() const {
  const Rect parent = ParentRect();
  const glm::vec2 lo = parent.min + anchorMin_ * parent.size;
  const glm::vec2 hi = parent.min + anchorMax_ * parent.size;
  // In an 800x600 parent canvas, anchors (0, 0) and (1, 1) with pivot (0.5, 0.5) give (400, 300).
  return lo + (hi - lo) * pivot_;
}

glm::vec2 RectTransform::Size() const {
  if (IsCanvasRoot()) return GetComponent<Canvas>()->Size();
  // A parent 800 wide with anchors 0.25 and 0.75 and a sizeDelta of -20 gives 400 - 20 = 380.
  return ParentRect().size * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::LocalRect() const {
  const glm::vec2 size = Size();
  // The canvas root sits at the screen's top-left corner whatever its pivot says.
  if (IsCanvasRoot()) return {{0.0f, 0.0f}, size};
  return {-pivot_ * size, size};
}

Rect RectTransform::ScreenRect() const {
  const GameObject& go = GetGameObject();
  const glm::vec2 origin = XY(go.Position());
  const glm::vec2 scale = XY(go.LossyScale());
  const Rect local = LocalRect();
  const glm::vec2 a = origin + local.min * scale;
  const glm::vec2 b = origin + local.Max() * scale;
  // A negative scale swaps the corners: local -50..50 at origin 200 with scale -2 gives a = 300
  // and b = 100, hence min 100 and size 200.
  return {glm::min(a, b), glm::abs(b - a)};
}

glm::vec2 RectTransform::ScreenPosition() const {
  return XY(GetGameObject().Position());
}

void RectTransform::SetScreenPosition(glm::vec2 pixels) {
  GameObject& go = GetGameObject();
  go.SetPosition({pixels.x, pixels.y, go.Position().z});
}

glm::vec2 RectTransform::AnchoredPosition() const {
  // Until a placement has happened, the stored value is the authority and the transform is not
  // consulted.
  if (!applied_) return anchoredPosition_;
  const GameObject& go = GetGameObject();
  const glm::vec2 local = XY(go.LocalPosition());
  // Re-parented since the last placement: measure against the new parent.
  if (go.Parent() != appliedParent_) return local - AnchorReference();
  // Unmoved: the exact value given, free of rounding through the reference point.
  if (local == appliedLocal_) return anchoredPosition_;
  // Uses the reference of the last placement, so a parent resized since then does not distort the
  // offset: reference 400 and a local x of 430 give 30.
  return local - appliedReference_;
}

void RectTransform::Apply() {
  if (IsCanvasRoot()) {
    applied_ = false;  // the canvas places its own root
    return;
  }
  // Read before the fields below are overwritten, since it depends on the previous record.
  const glm::vec2 position = AnchoredPosition();
  const glm::vec2 reference = AnchorReference();
  GameObject& go = GetGameObject();
  go.SetLocalPosition({reference.x + position.x, reference.y + position.y, go.LocalPosition().z});
  anchoredPosition_ = position;
  appliedReference_ = reference;
  // Read back from the object, because AnchoredPosition compares it for exact equality.
  appliedLocal_ = XY(go.LocalPosition());
  appliedParent_ = go.Parent();
  applied_ = true;
}

void RectTransform::Relayout() {
  RelayoutBelow(GetGameObject());
}

void RectTransform::RelayoutBelow(GameObject& root) {
  // The order of placement does not matter: sizes and references derive from anchors, pivots and
  // size deltas up the hierarchy, not from positions.
  for (RectTransform* rect : root.GetComponentsInChildren<RectTransform>(true)) rect->Apply();
}

void RectTransform::SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax) {
  // Must precede clearing applied_, or a move made through the transform would be lost.
  anchoredPosition_ = AnchoredPosition();
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  applied_ = false;
  Relayout();
}

void RectTransform::SetPivot(glm::vec2 pivot) {
  anchoredPosition_ = AnchoredPosition();
  pivot_ = pivot;
  applied_ = false;
  Relayout();
}

void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
  anchoredPosition_ = AnchoredPosition();
  sizeDelta_ = sizeDelta;
  applied_ = false;
  Relayout();
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
  anchoredPosition_ = position;
  applied_ = false;
  Apply();  // rectangles below depend on this one's size, not on its position
}

}  // namespace ink
