#pragma once
// Text faces for the canvas: a TrueType font packed into a coverage atlas with stb_truetype, or,
// when the font file cannot be read, a small built-in segment font so that texts still show.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace ink::render {

class QuadBatch;

// Where the default font lives on Debian (package fonts-dejavu-core).
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Reads and packs a TrueType file. On failure logs one warning naming the path and keeps
  // using the built-in face; returns whether the file was loaded.
  bool Load(const std::string& path);
  // True when a TrueType face is loaded (false: the built-in face is in use).
  bool HasAtlas() const;
  // Coverage atlas (one byte per texel, AtlasSize() squared); empty for the built-in face.
  const std::vector<unsigned char>& Atlas() const { return atlas_; }
  int AtlasSize() const { return atlasSize_; }

  // Vertical metrics for a font size in pixels (the em size).
  float Ascent(float fontSize) const;
  float LineHeight(float fontSize) const;
  // Horizontal advance of one character at a font size.
  float Advance(uint32_t codepoint, float fontSize) const;
  // Adds the quads of one character with its baseline origin at `pen` (pixels, y down).
  void EmitGlyph(uint32_t codepoint, glm::vec2 pen, float fontSize, uint32_t color,
                 uint32_t atlasTexture, QuadBatch& out) const;

 private:
  struct Packed;
  std::unique_ptr<Packed> packed_;
  std::vector<unsigned char> atlas_;
  int atlasSize_ = 0;
};

}  // namespace ink::render
