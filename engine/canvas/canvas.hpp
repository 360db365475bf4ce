#pragma once
// The root of a user interface: a screen-space overlay drawn over the scene. Content is laid out
// for a 540 x 960 portrait reference screen and scaled to the real one: `matchWidthOrHeight` 0
// scales by the width ratio, 1 by the height ratio, values between blend the two ratios
// logarithmically. The canvas object sits at the screen's top-left corner with the scale as its
// local scale, so every element's world position is its position in pixels.

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/component.hpp"

namespace ink {

class Graphic;

class Canvas final : public Component {
 public:
  glm::vec2 referenceResolution{540.0f, 960.0f};
  float matchWidthOrHeight = 0.0f;
  // Canvases draw in increasing order (ties in the order they were created).
  int sortingOrder = 0;

  // True unless another canvas lies above it (a nested canvas is an ordinary element).
  bool IsRoot() const;
  // Pixels per canvas unit for a screen of that size.
  float ScaleFactorFor(glm::vec2 screenPixels) const;
  float ScaleFactor() const;
  // The screen in canvas units.
  glm::vec2 Size() const;
  glm::vec2 ScreenPixels() const;

  // Re-places the root and every rectangle when the screen size changed since the last layout.
  void EnsureLayout();
  void Relayout();

  // The active, enabled graphics below this canvas in drawing order (parents before children,
  // earlier siblings first: later ones draw on top).
  std::vector<Graphic*> Graphics() const;

  void VisitFields(FieldVisitor& v) override {
    v("referenceResolution", referenceResolution, Range::Positive(1e5));
    v("matchWidthOrHeight", matchWidthOrHeight, Range{0, 1});
    v("sortingOrder", sortingOrder);
  }
  void Awake() override;

 private:
  glm::vec2 laidOutFor_{-1.0f};
  float laidOutScale_ = 0.0f;
};

}  // namespace ink
