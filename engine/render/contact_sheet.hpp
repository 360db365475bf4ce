#pragma once
// A contact sheet: small copies of a run's pictures in a grid, each with a caption under it
// (its game time), so a whole run can be looked at in one image.

#include <string>
#include <vector>

#include "engine/render/image.hpp"

namespace ink {

struct ContactSheetOptions {
  int columns = 12;
  int thumbnailWidth = 108;   // the height follows the pictures' shape
  float captionSize = 16.0f;  // caption text height in pixels
  std::string fontPath;       // empty: the default font; a font that cannot be read: no captions
};

class ContactSheet {
 public:
  explicit ContactSheet(ContactSheetOptions options = {});
  // Keeps `picture`, shrunk to the thumbnail width when wider, with its caption.
  void Add(Image picture, const std::string& caption);
  size_t Count() const { return thumbnails_.size(); }
  // The grid, row by row in the order added; captions drawn in white on a dark strip.
  Image Compose() const;

  // A copy of `picture` scaled to `width` pixels wide (box filter over the source pixels).
  static Image Shrink(const Image& picture, int width);

 private:
  ContactSheetOptions options_;
  std::vector<Image> thumbnails_;
  std::vector<std::string> captions_;
  std::vector<unsigned char> fontData_;
};

}  // namespace ink
