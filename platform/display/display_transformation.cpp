// Map units to device pixels and points to map units.
#include "platform/display/display_transformation.h"

#include <algorithm>
#include <cmath>

#include "platform/display/drawable_limits.h"

namespace platform {

namespace {

// Converts lengths and positions between map units, device pixels and points. The setters check
// and store the scales, frame, centre and metres per unit; nothing derived is cached, so each
// conversion follows the latest values. SetVisibleBounds goes the other way, from an envelope to a
// scale and centre, so the frame and metres per unit must be set before it.
constexpr const char* kSource = "DisplayTransformation";

void Require(bool ok, const char* what) {
  if (!ok) Raise(kErrInvalidCall, kSource, what);
}

}  // namespace

DisplayTransformation::DisplayTransformation() = default;

void DisplayTransformation::SetScale(double scale) {
  // NaN and infinity fail here too; a zero scale would make PixelsPerMapUnit divide by zero.
  Require(std::isfinite(scale) && scale > 0, "The scale must be a positive number");
  scale_ = scale;
}

void DisplayTransformation::SetReferenceScale(double scale) {
  Require(std::isfinite(scale) && scale >= 0, "The reference scale must not be negative");
  referenceScale_ = scale;
}

void DisplayTransformation::SetMetersPerUnit(double m) {
  Require(std::isfinite(m) && m > 0, "The metres per map unit must be a positive number");
  metersPerUnit_ = m;
}

void DisplayTransformation::SetDeviceFrame(int width, int height) {
  Require(width > 0 && height > 0, "The device frame must have a positive width and height");
  deviceWidth_ = width, deviceHeight_ = height;
}

void DisplayTransformation::SetCenter(double x, double y) {
  Require(std::isfinite(x) && std::isfinite(y), "The centre must be a finite point");
  cx_ = x, cy_ = y;
}

Ref<Envelope> DisplayTransformation::VisibleBounds() const {
  double ppu = PixelsPerMapUnit();
  double hw = deviceWidth_ / ppu / 2, hh = deviceHeight_ / ppu / 2;
  return New<Envelope>(cx_ - hw, cy_ - hh, cx_ + hw, cy_ + hh);
}

void DisplayTransformation::SetVisibleBounds(const Envelope& e) {
  Require(!e.IsEmpty(), "The visible bounds must not be empty");
  Require(std::isfinite(e.XMin()) && std::isfinite(e.XMax()) && std::isfinite(e.YMin()) &&
              std::isfinite(e.YMax()),
          "The visible bounds must be finite");
  // Halves first: the width of finite bounds may be beyond a double, their half-width not.
  const double halfWidth = e.XMax() / 2 - e.XMin() / 2, halfHeight = e.YMax() / 2 - e.YMin() / 2;
  double unitsPerPixel = std::max(halfWidth / deviceWidth_, halfHeight / deviceHeight_) * 2;
  // A point or a line has no extent to fit: only centre on it. Bounds wider than the largest
  // scale shows are shown about their centre at that scale, as much of them as can be.
  if (unitsPerPixel > 0) {
    SetScale(std::min(unitsPerPixel * metersPerUnit_ * kDevicePixelsPerInch / kMetersPerInch,
                      DrawableLimits::kMaxMapScale));
  }
  SetCenter(e.XMin() / 2 + e.XMax() / 2, e.YMin() / 2 + e.YMax() / 2);
}

double DisplayTransformation::FromPoints(double points) const {
  // At a symbol scale of 1:1000 with metres as units, 72 points become 25.4 units.
  return points * SymbolScale() * kMetersPerInch / kPointsPerInch / metersPerUnit_;
}

double DisplayTransformation::ToPoints(double mapUnits) const {
  return mapUnits * metersPerUnit_ * kPointsPerInch / kMetersPerInch / SymbolScale();
}

double DisplayTransformation::PixelsPerMapUnit() const {
  return kDevicePixelsPerInch / kMetersPerInch * metersPerUnit_ / scale_;
}

void DisplayTransformation::FromMapPoint(double x, double y, double& px, double& py) const {
  double ppu = PixelsPerMapUnit();
  px = deviceWidth_ / 2.0 + (x - cx_) * ppu;
  // Subtracted because device y grows downwards: at 2 pixels per unit, centred on (0, 0) in 800 x
  // 600, map point (10, 10) lands on (420, 280).
  py = deviceHeight_ / 2.0 - (y - cy_) * ppu;
}

void DisplayTransformation::ToMapPoint(double px, double py, double& x, double& y) const {
  double ppu = PixelsPerMapUnit();
  x = cx_ + (px - deviceWidth_ / 2.0) / ppu;
  y = cy_ - (py - deviceHeight_ / 2.0) / ppu;
}

}  // namespace platform
