#pragma once
// Places a text inside a screen rectangle: explicit line breaks, optional word wrap, alignment.
#include <cstdint>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace ink::render {

class Font;
class QuadBatch;

enum class TextAlign { kLeft, kCenter, kRight };
enum class TextVerticalAlign { kTop, kMiddle, kBottom };

struct TextBlock {
  std::string_view text;    // UTF-8
  glm::vec2 rectMin{0, 0};  // pixels, top-left origin
  glm::vec2 rectMax{0, 0};
  float fontSize = 14;
  glm::vec4 color{0, 0, 0, 1};
  TextAlign align = TextAlign::kLeft;
  TextVerticalAlign verticalAlign = TextVerticalAlign::kTop;
  bool wrap = false;  // break lines at spaces to fit the rectangle's width
  float lineSpacing = 1;
};

// Appends the glyph quads of `block`; returns the size of the laid-out text in pixels.
glm::vec2 LayoutText(const Font& font, const TextBlock& block, uint32_t atlasTexture,
                     QuadBatch& out);
// The size the text would take, without drawing it.
glm::vec2 MeasureText(const Font& font, const TextBlock& block);

}  // namespace ink::render
