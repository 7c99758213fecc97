#pragma once
// A white sheet to draw on and probe: map units are pixels at scale 1 (y upwards, (0, 0) at
// the bottom left), so a point is 4/3 pixel and a position in the test reads as a pixel.

#include <cairo.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/display/canvas.h"
#include "platform/display/symbol_picture.h"

namespace draw_probe {

inline constexpr int32_t kWhite = 0xFFFFFF;

// A box of device pixels, inclusive.
struct PixelBox {
  int x0, y0, x1, y1;
};

class Sheet {
 public:
  Sheet(int width, int height, double referenceScale = 0)
      : t_(platform::PreviewTransformation(width, height)),
        picture_(width, height, kWhite),
        cr_(picture_.Surface()),
        canvas_(cr_.get(), t_) {
    t_.SetReferenceScale(referenceScale);
  }
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  platform::Canvas& Canvas() { return canvas_; }
  const platform::DisplayTransformation& Transformation() const { return t_; }
  const platform::Picture& Picture() const { return picture_; }
  // A display whose transformation is the sheet's, to measure bounds on.
  platform::Ref<platform::ScreenDisplay> Display() const {
    auto display = platform::New<platform::ScreenDisplay>();
    *display->DisplayTransformation() = t_;
    return display;
  }

  // The pixel under a map position.
  int32_t At(double x, double y) const {
    double px, py;
    t_.FromMapPoint(x, y, px, py);
    return picture_.Pixel(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)));
  }
  bool IsBlank(double x, double y) const { return At(x, y) == kWhite; }

  // The pixels that are not white; empty when nothing was drawn.
  std::optional<PixelBox> Ink() const {
    std::optional<PixelBox> box;
    for (int y = 0; y < picture_.Height(); ++y) {
      for (int x = 0; x < picture_.Width(); ++x) {
        if (picture_.Pixel(x, y) == kWhite) continue;
        if (!box) box = PixelBox{x, y, x, y};
        box->x0 = std::min(box->x0, x), box->x1 = std::max(box->x1, x);
        box->y0 = std::min(box->y0, y), box->y1 = std::max(box->y1, y);
      }
    }
    return box;
  }

  // The device rectangle of map bounds, as fractional pixel edges.
  void DeviceEdges(const platform::Envelope& e, double& left, double& top, double& right,
                   double& bottom) const {
    t_.FromMapPoint(e.XMin(), e.YMax(), left, top);
    t_.FromMapPoint(e.XMax(), e.YMin(), right, bottom);
  }

  void SavePng(const std::string& path) const { picture_.SavePng(path); }

 private:
  platform::DisplayTransformation t_;
  platform::Picture picture_;
  platform::CairoContext cr_;
  platform::Canvas canvas_;
};

// Channels of an RGB number.
inline int Red(int32_t rgb) { return rgb & 0xFF; }
inline int Green(int32_t rgb) { return (rgb >> 8) & 0xFF; }
inline int Blue(int32_t rgb) { return (rgb >> 16) & 0xFF; }

// Close to the colour, allowing for antialiasing at edges only where the caller probes one.
inline bool Near(int32_t a, int32_t b, int tolerance = 8) {
  return std::abs(Red(a) - Red(b)) <= tolerance && std::abs(Green(a) - Green(b)) <= tolerance &&
         std::abs(Blue(a) - Blue(b)) <= tolerance;
}

}  // namespace draw_probe
