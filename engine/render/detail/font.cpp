/*
 * Measures characters and turns them into quads, through either of two faces behind the same
 * methods. Load packs the glyphs of a TrueType file into an atlas at one size; after a success
 * `packed_` is set, and metrics and quads are scaled from that size. While `packed_` is null,
 * stb_easy_font supplies segment shapes and widths instead. Callers step the pen themselves by
 * Advance, since EmitGlyph returns no new position. The atlas texture handle comes from the caller
 * and has to match the loaded atlas.
 */
#include "engine/render/detail/font.hpp"

#include <cmath>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "engine/core/log.hpp"
#include "engine/render/detail/quad_batch.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

namespace ink::render {
namespace {

// Glyphs are packed at this em size and scaled for other sizes; large enough for headings.
constexpr float kPackedEmSize = 48.0f;
constexpr int kAtlasSize = 1024;
// Latin-1: ASCII and the accented letters.
constexpr int kRangeStarts[] = {32, 160};
// The first range ends at 126 and the second at 255; the sum of the counts is the size of
// Packed::chars.
constexpr int kRangeCounts[] = {95, 96};

// The built-in face draws on a grid where a line is 12 units and capitals are 7 units tall.
constexpr float kBuiltinUnitsPerEm = 10.0f;
constexpr float kBuiltinAscentUnits = 8.0f;
constexpr float kBuiltinLineUnits = 12.0f;

}  // namespace

// `info` keeps a pointer into `fileData`, so the bytes must stay in place as long as it is used;
// moving the unique_ptr leaves both where they are.
struct Font::Packed {
  std::vector<unsigned char> fileData;
  stbtt_fontinfo info{};
  stbtt_packedchar chars[95 + 96]{};
  float ascent = 0;      // at kPackedEmSize
  float lineHeight = 0;  // at kPackedEmSize

  // Index into chars, or -1 for a character the atlas does not hold.
  static int IndexOf(uint32_t codepoint) {
    // 'A' (65) gives 33; e acute (233) skips the 95 of the first range and gives 95 + 73 = 168.
    int base = 0;
    for (int r = 0; r < 2; ++r) {
      if (codepoint >= static_cast<uint32_t>(kRangeStarts[r]) &&
          codepoint < static_cast<uint32_t>(kRangeStarts[r] + kRangeCounts[r]))
        return base + static_cast<int>(codepoint) - kRangeStarts[r];
      base += kRangeCounts[r];
    }
    return -1;
  }
};

Font::Font() = default;
Font::~Font() = default;

bool Font::Load(const std::string& path) {
  // The old face goes first, so a failed load leaves the built-in one in use.
  packed_.reset();
  atlas_.clear();
  atlasSize_ = 0;
  std::ifstream file(path, std::ios::binary);
  auto packed = std::make_unique<Packed>();
  if (file) packed->fileData.assign(std::istreambuf_iterator<char>(file), {});
  const unsigned char* data = packed->fileData.data();
  if (packed->fileData.empty() || !stbtt_InitFont(&packed->info, data, 0)) {
    log::Warning("font {} cannot be read; texts use the built-in font", path);
    return false;
  }
  std::vector<unsigned char> atlas(static_cast<size_t>(kAtlasSize) * kAtlasSize);
  stbtt_pack_context context;
  stbtt_PackBegin(&context, atlas.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr);
  stbtt_PackSetOversampling(&context, 2, 2);
  stbtt_pack_range ranges[2];
  int offset = 0;
  for (int r = 0; r < 2; ++r) {
    ranges[r] = {};
    // STBTT_POINT_SIZE makes the size mean the em square, not ascent to descent; the metrics below
    // use the matching em scale.
    ranges[r].font_size = STBTT_POINT_SIZE(kPackedEmSize);
    ranges[r].first_unicode_codepoint_in_range = kRangeStarts[r];
    ranges[r].num_chars = kRangeCounts[r];
    ranges[r].chardata_for_range = packed->chars + offset;
    offset += kRangeCounts[r];
  }
  const int ok = stbtt_PackFontRanges(&context, data, 0, ranges, 2);
  stbtt_PackEnd(&context);
  if (!ok) {
    log::Warning("font {} does not fit its glyph atlas; texts use the built-in font", path);
    return false;
  }
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&packed->info, &ascent, &descent, &lineGap);
  const float scale = stbtt_ScaleForMappingEmToPixels(&packed->info, kPackedEmSize);
  packed->ascent = static_cast<float>(ascent) * scale;
  // Descent is negative for a font that reaches below the baseline, so subtracting it adds to the
  // height.
  packed->lineHeight = static_cast<float>(ascent - descent + lineGap) * scale;
  // Members are filled only once packing has succeeded, so atlas and metrics belong together.
  packed_ = std::move(packed);
  atlas_ = std::move(atlas);
  atlasSize_ = kAtlasSize;
  return true;
}

bool Font::HasAtlas() const {
  return packed_ != nullptr;
}

float Font::Ascent(float fontSize) const {
  if (packed_) return packed_->ascent * fontSize / kPackedEmSize;
  return kBuiltinAscentUnits * fontSize / kBuiltinUnitsPerEm;
}

float Font::LineHeight(float fontSize) const {
  if (packed_) return packed_->lineHeight * fontSize / kPackedEmSize;
  return kBuiltinLineUnits * fontSize / kBuiltinUnitsPerEm;
}

float Font::Advance(uint32_t codepoint, float fontSize) const {
  if (packed_) {
    int index = Packed::IndexOf(codepoint);
    // '?' lies in the first range, so the index is valid from here on.
    if (index < 0) index = Packed::IndexOf('?');
    return packed_->chars[index].xadvance * fontSize / kPackedEmSize;
  }
  char text[2] = {codepoint >= 32 && codepoint < 127 ? static_cast<char>(codepoint) : '?', 0};
  return static_cast<float>(stb_easy_font_width(text)) * fontSize / kBuiltinUnitsPerEm;
}

void Font::EmitGlyph(uint32_t codepoint, glm::vec2 pen, float fontSize, uint32_t color,
                     uint32_t atlasTexture, QuadBatch& out) const {
  if (codepoint == ' ') return;
  if (packed_) {
    int index = Packed::IndexOf(codepoint);
    if (index < 0) index = Packed::IndexOf('?');
    const float scale = fontSize / kPackedEmSize;
    float x = 0, y = 0;
    stbtt_aligned_quad q;
    // x and y start at 0 and are dropped afterwards: the quad is relative to the pen and is scaled
    // before the pen is added. The last argument, 0, keeps fractional positions.
    stbtt_GetPackedQuad(packed_->chars, atlasSize_, atlasSize_, index, &x, &y, &q, 0);
    if (q.x1 <= q.x0) return;
    out.AddRect(pen + glm::vec2(q.x0, q.y0) * scale, pen + glm::vec2(q.x1, q.y1) * scale, color,
                QuadShape::kGlyph, atlasTexture, {q.s0, q.t0}, {q.s1, q.t1});
    return;
  }
  // The segment font gives solid quads whose top sits at the ascent line.
  char text[2] = {codepoint >= 32 && codepoint < 127 ? static_cast<char>(codepoint) : '?', 0};
  // stb_easy_font writes 16-byte vertices, four to a quad, and this layout has to match them.
  struct EasyVertex {
    float x, y, z;
    unsigned char color[4];
  };
  EasyVertex vertices[4 * 64];
  const int quads = stb_easy_font_print(0, 0, text, nullptr, vertices, sizeof(vertices));
  const float scale = fontSize / kBuiltinUnitsPerEm;
  const glm::vec2 origin = pen - glm::vec2(0, Ascent(fontSize));
  for (int i = 0; i < quads; ++i) {
    const EasyVertex* v = vertices + 4 * i;
    out.AddRect(origin + glm::vec2(v[0].x, v[0].y) * scale,
                origin + glm::vec2(v[2].x, v[2].y) * scale, color, QuadShape::kSolid);
  }
}

}  // namespace ink::render
