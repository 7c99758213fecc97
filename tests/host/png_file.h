/*
 * Loads a PNG into a cairo image surface when constructed and reads its size and single pixels
 * from there; ask Ok before the rest, since a failed load still yields a surface object, one in an
 * error state.
 */
#pragma once
// A picture read back from the PNG file a session or a job wrote.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace host_test {

class PngFile {
 public:
  explicit PngFile(const std::filesystem::path& path)
      : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
  ~PngFile() { cairo_surface_destroy(surface_); }
  PngFile(const PngFile&) = delete;
  PngFile& operator=(const PngFile&) = delete;
  bool Ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(surface_); }
  int Height() const { return cairo_image_surface_get_height(surface_); }
  // The pixel as 0xRRGGBB.
  uint32_t Pixel(int x, int y) const {
    cairo_surface_flush(surface_);
    const auto* row = cairo_image_surface_get_data(surface_) +
                      static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
    // The mask drops the top byte, so a stored 0xFFD73027 compares equal to 0xD73027.
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  }

 private:
  cairo_surface_t* surface_;
};

inline constexpr uint32_t kWhite = 0xFFFFFF;

}  // namespace host_test
