// Pictures and symbol previews.
#include "platform/display/symbol_picture.h"

#include "platform/display/canvas.h"
#include "platform/display/png.h"
#include "platform/system/persist.h"

#include <utility>

namespace platform {

// The closure must point to a std::vector<uint8_t>, since the cast is unchecked. Each call adds
// its bytes after those already there, so one vector gathers a whole stream over many calls.
cairo_status_t AppendToBytes(void* bytes, const unsigned char* data, unsigned int length) {
  auto* v = static_cast<std::vector<uint8_t>*>(bytes);
  v->insert(v->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// The size is checked before anything is made. Cairo reports failure through a surface in an error
// state, not a null pointer, hence the status test; that surface is released here because the
// destructor does not run for an object whose constructor raises.
Picture::Picture(int width, int height, int32_t backgroundRgb) : width_(width), height_(height) {
  if (width < 1 || height < 1) Raise(kErrInvalidCall, "Picture", "Picture size must be positive");
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    Raise(kErrInvalidCall, "Picture", "Cannot make a picture of that size");
  }
  CairoContext cr(surface_);
  // Red is the low byte of the number, so 0x0000FF paints pure red. Setting the source without an
  // alpha makes every pixel opaque.
  cairo_set_source_rgb(cr.get(), (backgroundRgb & 0xFF) / 255.0,
                       ((backgroundRgb >> 8) & 0xFF) / 255.0,
                       ((backgroundRgb >> 16) & 0xFF) / 255.0);
  cairo_paint(cr.get());
}

Picture::~Picture() {
  if (surface_) cairo_surface_destroy(surface_);
}

// The source is left without a surface, so its destructor releases nothing and a pixel read from
// it raises.
Picture::Picture(Picture&& o) noexcept
    : surface_(std::exchange(o.surface_, nullptr)), width_(o.width_), height_(o.height_) {}

Picture& Picture::operator=(Picture&& o) noexcept {
  if (this != &o) {
    // The surface held so far is released before the other is taken over; the test for
    // self-assignment keeps that from destroying the one to be kept.
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = std::exchange(o.surface_, nullptr);
    width_ = o.width_, height_ = o.height_;
  }
  return *this;
}

uint32_t Picture::Raw(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) {
    Raise(kErrSubscript, "Picture", "Pixel outside the picture");
  }
  // Drawing may still be pending in cairo; the flush brings it into the memory read below.
  cairo_surface_flush(surface_);
  const unsigned char* row =
      cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
  return reinterpret_cast<const uint32_t*>(row)[x];
}

// Undoes the premultiplication with rounding and swaps the channel order, as the surface has red
// in bits 16 to 23. For 0x80800000 the alpha is 128 and red gives (128 * 255 + 64) / 128 = 255, so
// the result is 255, pure red. Full transparency returns 0 first, which avoids a division by zero.
int32_t Picture::Pixel(int x, int y) const {
  uint32_t p = Raw(x, y);
  uint32_t a = p >> 24;
  if (a == 0) return 0;
  // Premultiplied in the surface.
  auto channel = [&](int shift) {
    return static_cast<int32_t>((((p >> shift) & 0xFF) * 255 + a / 2) / a);
  };
  return channel(16) + 256 * channel(8) + 65536 * channel(0);
}

uint8_t Picture::Alpha(int x, int y) const { return static_cast<uint8_t>(Raw(x, y) >> 24); }

std::vector<uint8_t> Picture::ToPng() const { return EncodePng(surface_); }

// The PNG is complete in memory before the file is touched, so a failed encoding leaves an
// existing file as it was.
void Picture::SavePng(const std::string& path) const { WriteFileAtomically(path, ToPng()); }

DisplayTransformation PreviewTransformation(int width, int height) {
  DisplayTransformation t;
  t.SetDeviceFrame(width, height);
  // One map unit per pixel at scale 1: a unit is the length of a pixel at 96 dots per inch.
  t.SetMetersPerUnit(kMetersPerInch / kDevicePixelsPerInch);
  t.SetScale(1);
  // Centring on half the size puts the map origin at the lower left corner: a 40 x 20 preview is
  // centred on (20, 10).
  t.SetCenter(width / 2.0, height / 2.0);
  return t;
}

// The tests run in order and the first match decides; a symbol that is no marker, line or text
// falls through to the envelope.
Ref<IGeometry> PreviewGeometry(const ISymbol& symbol, const Envelope& envelope) {
  if (dynamic_cast<const IMarkerSymbol*>(&symbol)) {
    return envelope.Centroid();
  }
  if (dynamic_cast<const ILineSymbol*>(&symbol)) {
    auto line = New<Polyline>();
    line->AddPath(
        {Point(envelope.XMin(), envelope.YMin()), Point(envelope.XMax(), envelope.YMax())});
    return line;
  }
  if (dynamic_cast<const ITextSymbol*>(&symbol)) {
    double y = envelope.YMin() + envelope.Height() / 2;
    auto line = New<Polyline>();
    line->AddPath({Point(envelope.XMin(), y), Point(envelope.XMax(), y)});
    return line;
  }
  return New<Envelope>(envelope);
}

Picture DrawSymbolPicture(const ISymbol& symbol, int width, int height, int32_t backgroundRgb,
                          int gap) {
  Picture picture(width, height, backgroundRgb);
  DisplayTransformation t = PreviewTransformation(width, height);
  // With a gap of 2, a 40 x 20 picture gives the envelope (2, 2) to (38, 18).
  Envelope envelope(gap, gap, width - gap, height - gap);
  auto geometry = PreviewGeometry(symbol, envelope);
  CairoContext cr(picture.Surface());
  Canvas canvas(cr.get(), t);
  symbol.Draw(canvas, *geometry);
  return picture;
}

}  // namespace platform
