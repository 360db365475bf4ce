#pragma once
// Rectangles of the user interface. Screen coordinates are pixels from the top-left corner with
// y pointing down, the same as the pointer; anchors, pivots and anchored positions use the same
// orientation: anchor (0, 0) is the parent's top-left corner, (1, 1) its bottom-right corner.
//
// The object's transform is the placement: its world position is the pixel position of the
// rectangle's pivot (the canvas root carries the canvas scale). The anchored position is the
// pivot's offset, in canvas units, from the anchor reference point (the anchors' corners blended
// by the pivot). Moving the object (SetPosition, move tweens) moves the anchored position with
// it, and SetAnchoredPosition moves the object.

#include <glm/vec2.hpp>

#include "engine/core/game_object.hpp"

namespace ink {

// An axis-aligned rectangle: top-left corner and size.
struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
  // Inclusive of the edges.
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
};

class RectTransform final : public Component {
 public:
  glm::vec2 AnchorMin() const { return anchorMin_; }
  glm::vec2 AnchorMax() const { return anchorMax_; }
  glm::vec2 Pivot() const { return pivot_; }
  glm::vec2 SizeDelta() const { return sizeDelta_; }
  // The pivot's offset from the anchor reference point, in canvas units.
  glm::vec2 AnchoredPosition() const;

  // Each setter re-places this rectangle and every rectangle below it.
  void SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax);
  void SetPivot(glm::vec2 pivot);
  void SetSizeDelta(glm::vec2 sizeDelta);
  void SetAnchoredPosition(glm::vec2 position);

  // Size in canvas units: the anchors' share of the parent rectangle plus sizeDelta.
  glm::vec2 Size() const;
  // The rectangle in its own local units, relative to its pivot.
  Rect LocalRect() const;
  // The rectangle on the screen in pixels (position and scale from the transform; rotation is
  // ignored).
  Rect ScreenRect() const;
  // The pivot's pixel position, i.e. the object's world position (x, y).
  glm::vec2 ScreenPosition() const;
  void SetScreenPosition(glm::vec2 pixels);

  // Places the object from the anchored position, and the rectangles below it.
  void Relayout();
  // Places every rectangle in the subtree of `root` (the canvas after a screen size change).
  static void RelayoutBelow(GameObject& root);

  void VisitFields(FieldVisitor& v) override {
    v("anchorMin", anchorMin_);
    v("anchorMax", anchorMax_);
    v("pivot", pivot_);
    v("anchoredPosition", anchoredPosition_);
    v("sizeDelta", sizeDelta_);
  }
  void Awake() override { Relayout(); }

 private:
  // The parent's rectangle in the parent's local units: the canvas, a parent rectangle, or an
  // empty rectangle at the parent's origin for a plain parent object.
  Rect ParentRect() const;
  glm::vec2 AnchorReference() const;
  void Apply();
  bool IsCanvasRoot() const;

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 anchoredPosition_{0.0f};
  glm::vec2 sizeDelta_{100.0f};

  // What the last placement wrote, to notice moves made through the transform.
  bool applied_ = false;
  const GameObject* appliedParent_ = nullptr;
  glm::vec2 appliedReference_{0.0f};
  glm::vec2 appliedLocal_{0.0f};
};

}  // namespace ink
