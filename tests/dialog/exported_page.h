#pragma once
// A page layout exported to PNG and read back from the file, probed at page positions.

#include <cairo.h>

#include <cstdint>
#include <string>

#include "platform/carto/export.h"
#include "tests/display/draw_probe.h"

namespace testing_support {

// The exported page read back from its PNG file, probed at page positions in centimetres.
class ExportedPage {
 public:
  ExportedPage(const platform::PageLayout& layout, const std::string& path)
      : t_(PageTransformation(layout)) {
    ExportPageLayout(layout, path);
    surface_ = cairo_image_surface_create_from_png(path.c_str());
    cairo_surface_flush(surface_);
  }
  ~ExportedPage() { cairo_surface_destroy(surface_); }
  ExportedPage(const ExportedPage&) = delete;
  ExportedPage& operator=(const ExportedPage&) = delete;

  bool Read() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  // The RGB number (red in the low byte) of the pixel under the page position.
  int32_t At(double xCm, double yCm) const {
    double px, py;
    t_.FromMapPoint(xCm, yCm, px, py);
    return Pixel(static_cast<int>(px), static_cast<int>(py));
  }
  // Pixels darker than mid grey in the page box (centimetres).
  int Ink(double x0, double y0, double x1, double y1) const {
    double left, top, right, bottom;
    t_.FromMapPoint(x0, y1, left, top);
    t_.FromMapPoint(x1, y0, right, bottom);
    int ink = 0;
    for (int y = static_cast<int>(top); y <= static_cast<int>(bottom); ++y)
      for (int x = static_cast<int>(left); x <= static_cast<int>(right); ++x)
        if (draw_probe::Red(Pixel(x, y)) < 128) ++ink;
    return ink;
  }

 private:
  int32_t Pixel(int x, int y) const {
    const auto* row = cairo_image_surface_get_data(surface_) +
                      static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
    const uint32_t argb = reinterpret_cast<const uint32_t*>(row)[x];
    return static_cast<int32_t>(((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16));
  }
  platform::DisplayTransformation t_;
  cairo_surface_t* surface_ = nullptr;
};

}  // namespace testing_support
