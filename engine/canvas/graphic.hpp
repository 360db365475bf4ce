#pragma once
// Drawn elements of a canvas: texts and images. Each one covers its object's rectangle, has a
// colour (its opacity is the colour's alpha, times the canvas groups above it) and is hit by
// pointer ray casts unless `raycastTarget` is false.

#include <string>

#include "engine/canvas/rect_transform.hpp"
#include "engine/core/component.hpp"
#include "engine/core/enum_names.hpp"
#include "engine/math/color.hpp"

namespace ink {

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform* Rectangle() const { return GetComponent<RectTransform>(); }
  // The object's rectangle in pixels; an empty rectangle at its position without one.
  Rect ScreenRect() const;
  // color.a times the opacity of every canvas group from this object up.
  float EffectiveAlpha() const;
};

enum class TextAlignment {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};
INK_ENUM_NAMES(TextAlignment, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
               "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 32.0f;  // canvas units
  TextAlignment alignment = TextAlignment::MiddleCenter;

  void VisitFields(FieldVisitor& v) override {
    v("text", text);
    v("fontSize", fontSize, Range::Positive(1000));
    v("color", color);
    v("alignment", alignment);
    v("raycastTarget", raycastTarget);
  }
};

// A picture or a plain (optionally rounded) rectangle. Content names it "Image".
class UIImage : public Graphic {
 public:
  std::string sprite;         // content path of the picture; empty: a plain rectangle
  float cornerRadius = 0.0f;  // canvas units
  float fillAmount = 1.0f;    // share drawn from the left edge, 0..1

  void VisitFields(FieldVisitor& v) override {
    v("color", color);
    v("sprite", sprite);
    v("cornerRadius", cornerRadius, Range{0, 1e4});
    v("fillAmount", fillAmount, Range{0, 1});
    v("raycastTarget", raycastTarget);
  }
};

}  // namespace ink
