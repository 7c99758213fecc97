#pragma once
// Pictures: cairo image surfaces of a given size in pixels, with pixel reads and PNG bytes, and
// symbols drawn into a small picture on a background colour (the dialog's symbol previews:
// 40 x 20 pixels on RGB(192, 192, 192)).

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/symbols.h"

namespace platform {

// The previews' grey, RGB(192, 192, 192) as an RGB number.
inline constexpr int32_t kPreviewBackground = 0xC0C0C0;

// An image of Width x Height pixels (32-bit ARGB), owning its surface.
class Picture {
 public:
  // Filled with the RGB colour (red in the low byte), opaque; raises 5 for a size < 1.
  Picture(int width, int height, int32_t backgroundRgb);
  ~Picture();
  Picture(Picture&& o) noexcept;
  Picture& operator=(Picture&& o) noexcept;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  cairo_surface_t* Surface() const { return surface_; }

  // The colour of a pixel as an RGB number (red in the low byte), and its opacity (0-255);
  // (0, 0) is the top left. Raise 9 outside the picture.
  int32_t Pixel(int x, int y) const;
  uint8_t Alpha(int x, int y) const;

  std::vector<uint8_t> ToPng() const;
  // Writes the PNG atomically (a temporary file, then a rename); raises 75 on failure.
  void SavePng(const std::string& path) const;

 private:
  uint32_t Raw(int x, int y) const;
  cairo_surface_t* surface_ = nullptr;
  int width_ = 0, height_ = 0;
};

// A cairo write function that appends to a std::vector<uint8_t> (the closure): PNG and SVG
// streams into memory.
cairo_status_t AppendToBytes(void* bytes, const unsigned char* data, unsigned int length);

// The drawing space of a preview: one map unit per pixel, y upwards, (0, 0) to (width, height),
// at 96 dots per inch, so that a point is 4/3 pixel.
DisplayTransformation PreviewTransformation(int width, int height);

// The geometry a symbol is drawn on in a preview envelope: a marker at its centre, a line from
// its lower-left to its upper-right corner, a text on the horizontal line through its middle,
// any other symbol (fills) on the envelope itself.
Ref<IGeometry> PreviewGeometry(const ISymbol& symbol, const Envelope& envelope);

// The symbol drawn on its preview geometry in a picture of width x height pixels filled with
// the background colour, the preview envelope inset by gap pixels on every side.
Picture DrawSymbolPicture(const ISymbol& symbol, int width, int height,
                          int32_t backgroundRgb = kPreviewBackground, int gap = 0);

}  // namespace platform
