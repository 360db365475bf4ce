/*
 * Breaks a string into lines and places a glyph quad for each character of a line inside a
 * rectangle, or only measures the result. Both public functions share one path: the text is
 * decoded to code points, cut into index ranges with known widths, then aligned and emitted.
 * Measuring passes no batch and leaves before emission, so it returns the same size that drawing
 * would.
 */
#include "engine/render/detail/text_layout.hpp"

#include <algorithm>
#include <vector>

#include "engine/render/detail/font.hpp"
#include "engine/render/detail/quad_batch.hpp"

namespace ink::render {
namespace {

// Decodes UTF-8; a broken sequence yields '?' and moves on by one byte.
std::vector<uint32_t> Decode(std::string_view text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    int length = byte < 0x80         ? 1
                 : (byte >> 5) == 6  ? 2
                 : (byte >> 4) == 14 ? 3
                 : (byte >> 3) == 30 ? 4
                                     : 0;
    if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
      out.push_back('?');
      ++i;
      continue;
    }
    // The shift leaves just the payload bits of the lead byte: for C3 A9 the mask is 0x1F, giving
    // 3, and then 3 << 6 | 0x29 is 0xE9.
    uint32_t cp = length == 1 ? byte : byte & (0x7F >> length);
    for (int k = 1; k < length; ++k)
      cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(length);
  }
  return out;
}

// The end is exclusive, and the newline or space a line was broken at belongs to neither
// neighbour.
struct Line {
  size_t begin, end;  // range in the decoded text
  float width;
};

// Returns at least one line: empty text gives one empty line, and a trailing newline adds another,
// so both still take up height.
std::vector<Line> BreakLines(const Font& font, const std::vector<uint32_t>& chars,
                             const TextBlock& block) {
  std::vector<Line> lines;
  const float maxWidth = block.rectMax.x - block.rectMin.x;
  size_t begin = 0;
  float width = 0;
  size_t lastSpace = SIZE_MAX;
  float widthAtSpace = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] == '\n') {
      lines.push_back({begin, i, width});
      begin = i + 1;
      width = 0;
      lastSpace = SIZE_MAX;
      continue;
    }
    const float advance = font.Advance(chars[i], block.fontSize);
    // Breaks at the last space seen on this line; a word with no space before it runs past the
    // edge. With advances of 10 and a width of 35, "ab cd" breaks when c would reach 40, giving
    // "ab" and "cd".
    if (block.wrap && width + advance > maxWidth && lastSpace != SIZE_MAX) {
      lines.push_back({begin, lastSpace, widthAtSpace});
      begin = lastSpace + 1;
      width = 0;
      // The characters after the space were already counted on the old line, so their width is
      // summed again for the new one.
      for (size_t k = begin; k < i; ++k) width += font.Advance(chars[k], block.fontSize);
      lastSpace = SIZE_MAX;
    }
    if (chars[i] == ' ') {
      lastSpace = i;
      // Taken before the space is added, so the space at a break does not shift centred or
      // right-aligned text.
      widthAtSpace = width;
    }
    width += advance;
  }
  lines.push_back({begin, chars.size(), width});
  return lines;
}

glm::vec2 Layout(const Font& font, const TextBlock& block, uint32_t atlasTexture, QuadBatch* out) {
  const std::vector<uint32_t> chars = Decode(block.text);
  const std::vector<Line> lines = BreakLines(font, chars, block);
  const float lineHeight = font.LineHeight(block.fontSize) * block.lineSpacing;
  const float totalHeight = lineHeight * static_cast<float>(lines.size());
  float widest = 0;
  for (const Line& line : lines) widest = std::max(widest, line.width);
  // Measuring stops here, before alignment and colour matter.
  if (out == nullptr) return {widest, totalHeight};

  const glm::vec2 size = block.rectMax - block.rectMin;
  float top = block.rectMin.y;
  // Text taller than the rectangle gives a negative offset here and spills out equally above and
  // below.
  if (block.verticalAlign == TextVerticalAlign::kMiddle) top += (size.y - totalHeight) * 0.5f;
  if (block.verticalAlign == TextVerticalAlign::kBottom) top += size.y - totalHeight;
  const uint32_t color = PackColor(block.color);
  const float ascent = font.Ascent(block.fontSize);
  for (size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    float x = block.rectMin.x;
    if (block.align == TextAlign::kCenter) x += (size.x - line.width) * 0.5f;
    if (block.align == TextAlign::kRight) x += size.x - line.width;
    const float baseline = top + lineHeight * static_cast<float>(l) + ascent;
    for (size_t i = line.begin; i < line.end; ++i) {
      font.EmitGlyph(chars[i], {x, baseline}, block.fontSize, color, atlasTexture, *out);
      x += font.Advance(chars[i], block.fontSize);
    }
  }
  return {widest, totalHeight};
}

}  // namespace

glm::vec2 LayoutText(const Font& font, const TextBlock& block, uint32_t atlasTexture,
                     QuadBatch& out) {
  return Layout(font, block, atlasTexture, &out);
}

glm::vec2 MeasureText(const Font& font, const TextBlock& block) {
  return Layout(font, block, 0, nullptr);
}

}  // namespace ink::render
