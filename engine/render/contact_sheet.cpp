/*
 * Builds one picture out of many: Add shrinks a picture that is too wide and stores it beside its
 * caption, and Compose lays the stored ones out in equal cells. The thumbnail and caption lists
 * grow together, so index n means the same entry in both. Cells take the size of the largest
 * thumbnail, so the layout waits for Compose, when the sizes are known. The font bytes are read
 * once, in the constructor; when they are missing, captions are skipped and the grid keeps its
 * shape.
 */
#include "engine/render/contact_sheet.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/log.hpp"
#include "engine/render/detail/font.hpp"

namespace ink {

namespace {

constexpr int kGap = 4;  // pixels between cells
constexpr uint8_t kBackground = 24;

// Blends the text towards white, glyph by glyph, into the sheet's pixels. The bitmap offsets are
// relative to the baseline, so the font's ascent is added to `top` first. An empty or unusable
// font leaves the sheet as it was.
void DrawCaption(Image& sheet, const std::vector<unsigned char>& fontData, float size, int left,
                 int top, int width, const std::string& text) {
  stbtt_fontinfo font{};
  if (fontData.empty() || !stbtt_InitFont(&font, fontData.data(), 0)) return;
  const float scale = stbtt_ScaleForPixelHeight(&font, size);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
  const int baseline = top + static_cast<int>(std::lround(static_cast<float>(ascent) * scale));
  float pen = static_cast<float>(left) + 3.0f;
  for (const char c : text) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, c, &advance, &bearing);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* glyph = stbtt_GetCodepointBitmap(&font, 0, scale, c, &w, &h, &xoff, &yoff);
    for (int gy = 0; gy < h; ++gy)
      for (int gx = 0; gx < w; ++gx) {
        const int x = static_cast<int>(pen) + xoff + gx;
        const int y = baseline + yoff + gy;
        // Text too long for its cell is cut at the cell's sides, so it cannot run into the
        // neighbour's caption; the row test keeps the index inside the pixel buffer.
        if (x < left || x >= left + width || y < 0 || y >= sheet.height) continue;
        const uint8_t coverage = glyph[gy * w + gx];
        uint8_t* px = &sheet.rgba[(static_cast<size_t>(y) * sheet.width + x) * 4];
        // Full coverage gives 255, none leaves the pixel: background 24 at coverage 128 becomes 24
        // + 231 * 128 / 255 = 139. Alpha is not touched.
        for (int ch = 0; ch < 3; ++ch)
          px[ch] = static_cast<uint8_t>(px[ch] + (255 - px[ch]) * coverage / 255);
      }
    stbtt_FreeBitmap(glyph, nullptr);
    pen += static_cast<float>(advance) * scale;
  }
}

}  // namespace

ContactSheet::ContactSheet(ContactSheetOptions options) : options_(std::move(options)) {
  const std::string path =
      options_.fontPath.empty() ? std::string(render::kDefaultFontPath) : options_.fontPath;
  std::ifstream in(path, std::ios::binary);
  if (in)
    fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  else
    log::Warning("contact sheet: font {} cannot be read; the pictures get no captions", path);
}

Image ContactSheet::Shrink(const Image& picture, int width) {
  Image out;
  if (picture.Empty() || width <= 0) return out;
  out.width = std::min(width, picture.width);
  // A 540 x 960 picture at width 108 becomes 192 high; a very flat one still gets one row.
  out.height = std::max(1, picture.height * out.width / picture.width);
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y) {
    const int y0 = y * picture.height / out.height;
    // A block ends where the next one starts, so they meet without gap or overlap: 960 rows into
    // 192 gives 0 to 5, 5 to 10 and so on, the end excluded.
    const int y1 = std::max(y0 + 1, (y + 1) * picture.height / out.height);
    for (int x = 0; x < out.width; ++x) {
      const int x0 = x * picture.width / out.width;
      const int x1 = std::max(x0 + 1, (x + 1) * picture.width / out.width);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 4; ++c)
            sum[c] += picture.rgba[(static_cast<size_t>(sy) * picture.width + sx) * 4 + c];
      const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      for (int c = 0; c < 4; ++c)
        out.rgba[(static_cast<size_t>(y) * out.width + x) * 4 + c] =
            static_cast<uint8_t>(sum[c] / count);
    }
  }
  return out;
}

void ContactSheet::Add(Image picture, const std::string& caption) {
  if (picture.width > options_.thumbnailWidth) picture = Shrink(picture, options_.thumbnailWidth);
  thumbnails_.push_back(std::move(picture));
  captions_.push_back(caption);
}

Image ContactSheet::Compose() const {
  Image sheet;
  if (thumbnails_.empty()) return sheet;
  int cellW = 0, cellH = 0;
  for (const Image& t : thumbnails_) {
    cellW = std::max(cellW, t.width);
    cellH = std::max(cellH, t.height);
  }
  const int captionH = static_cast<int>(std::ceil(options_.captionSize)) + 4;
  const int columns = std::max(1, std::min<int>(options_.columns, thumbnails_.size()));
  // Rounds up: 25 pictures in 12 columns need (25 + 11) / 12 = 3 rows.
  const int rows = static_cast<int>((thumbnails_.size() + columns - 1) / columns);
  sheet.width = kGap + columns * (cellW + kGap);
  sheet.height = kGap + rows * (cellH + captionH + kGap);
  sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, kBackground);
  // The fill also put 24 in the alpha bytes; they are made opaque here.
  for (size_t i = 3; i < sheet.rgba.size(); i += 4) sheet.rgba[i] = 255;
  for (size_t n = 0; n < thumbnails_.size(); ++n) {
    const Image& t = thumbnails_[n];
    const int left = kGap + static_cast<int>(n % columns) * (cellW + kGap);
    const int top = kGap + static_cast<int>(n / columns) * (cellH + captionH + kGap);
    for (int y = 0; y < t.height; ++y)
      std::copy_n(&t.rgba[static_cast<size_t>(y) * t.width * 4], t.width * 4,
                  &sheet.rgba[(static_cast<size_t>(top + y) * sheet.width + left) * 4]);
    DrawCaption(sheet, fontData_, options_.captionSize, left, top + cellH + 2, cellW, captions_[n]);
  }
  return sheet;
}

}  // namespace ink
