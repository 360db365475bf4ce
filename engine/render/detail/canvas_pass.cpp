/*
 * Turns the visible canvas graphics into quads in one batch, which keeps them in the order they
 * are added. For a scene with a canvas system, the layout of each root canvas is brought up to
 * date, then its graphics are taken in order and handed on by type to the text or image path. Both
 * paths work from the graphic's screen rectangle and the canvas scale, and use the effective alpha
 * in place of the colour's own. Other graphic types add nothing.
 */
#include "engine/render/detail/canvas_pass.hpp"

#include <algorithm>
#include <vector>

#include "engine/canvas/canvas.hpp"
#include "engine/canvas/canvas_system.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/detail/font.hpp"
#include "engine/render/detail/quad_batch.hpp"
#include "engine/render/detail/text_layout.hpp"

namespace ink::render {
namespace {

void DrawText(const Text& text, float scale, float alpha, const Font& font, uint32_t fontTexture,
              QuadBatch& out) {
  if (text.text.empty()) return;
  const Rect rect = text.ScreenRect();
  TextBlock block;
  block.text = text.text;
  block.rectMin = rect.min;
  block.rectMax = rect.Max();
  block.fontSize = text.fontSize * scale;
  block.color = {text.color.r, text.color.g, text.color.b, alpha};
  // Alignment counts row by row, three columns to a row: 5 gives column 2, row 1.
  const int a = static_cast<int>(text.alignment);
  block.align = static_cast<TextAlign>(a % 3);
  block.verticalAlign = static_cast<TextVerticalAlign>(a / 3);
  block.wrap = true;
  LayoutText(font, block, fontTexture, out);
}

void DrawImage(const UIImage& image, float scale, float alpha, const SpriteLookup& sprites,
               QuadBatch& out) {
  Rect rect = image.ScreenRect();
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (fill <= 0 || rect.size.x <= 0 || rect.size.y <= 0) return;
  // A partial fill keeps the left part. The sprite's uv is cut at the same fraction, so a fill of
  // 0.25 shows the picture's left quarter instead of squeezing the whole into it.
  rect.size.x *= fill;
  const uint32_t color = PackColor({image.color.r, image.color.g, image.color.b, alpha});
  // Handle 0 falls through to the plain shapes, so an image whose picture has none still shows as
  // a coloured rectangle.
  const uint32_t texture = image.sprite.empty() || !sprites ? 0 : sprites(image.sprite);
  if (texture != 0) {
    out.AddRect(rect.min, rect.Max(), color, QuadShape::kSprite, texture, {0, 0}, {fill, 1});
  } else if (image.cornerRadius > 0) {
    out.AddRect(rect.min, rect.Max(), color, QuadShape::kRoundedRect, 0, {0, 0}, {1, 1},
                image.cornerRadius * scale);
  } else {
    out.AddRect(rect.min, rect.Max(), color, QuadShape::kSolid);
  }
}

void AppendScene(Scene& scene, const Font& font, uint32_t fontTexture, const SpriteLookup& sprites,
                 QuadBatch& out) {
  CanvasSystem* system = scene.FindSystem<CanvasSystem>();
  if (system == nullptr) return;
  for (Canvas* canvas : system->RootCanvases()) {
    canvas->EnsureLayout();
    const float scale = canvas->ScaleFactor();
    for (const Graphic* graphic : canvas->Graphics()) {
      const float alpha = graphic->EffectiveAlpha();
      if (alpha <= 0.0f) continue;
      if (const auto* text = dynamic_cast<const Text*>(graphic))
        DrawText(*text, scale, alpha, font, fontTexture, out);
      else if (const auto* image = dynamic_cast<const UIImage*>(graphic))
        DrawImage(*image, scale, alpha, sprites, out);
    }
  }
}

}  // namespace

void AppendCanvases(Engine& engine, const Font& font, uint32_t fontTexture,
                    const SpriteLookup& sprites, QuadBatch& out) {
  AppendScene(engine.ActiveScene(), font, fontTexture, sprites, out);
  // Added second, so the persistent scene's canvases cover the active scene's.
  AppendScene(engine.PersistentScene(), font, fontTexture, sprites, out);
}

}  // namespace ink::render
