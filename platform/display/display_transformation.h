#pragma once
// Map units to device pixels and points to map units. The device has 96 dots per inch.
//
// A length of p points is p x S x 0.0254 / 72 metres, S being the reference scale when it is
// set (non-zero) and the current scale otherwise, divided by the metres per map unit of the
// spatial reference. FromPoints is that one function; element bounds, symbol bounds and drawing
// all go through it.

#include "platform/geometry/geometry.h"

namespace platform {

inline constexpr double kDevicePixelsPerInch = 96.0;
inline constexpr double kMetersPerInch = 0.0254;
inline constexpr double kPointsPerInch = 72.0;

class DisplayTransformation final : public virtual Object {
 public:
  DisplayTransformation();

  // Map scale 1:Scale (must be > 0) and the reference scale (0 = none).
  double Scale() const { return scale_; }
  void SetScale(double scale);  // keeps the centre of the visible bounds
  double ReferenceScale() const { return referenceScale_; }
  void SetReferenceScale(double scale);  // raises 5 when negative
  // The scale that symbol sizes in points are taken at: the reference scale, or the current
  // scale when there is none.
  double SymbolScale() const { return referenceScale_ > 0 ? referenceScale_ : scale_; }

  double MetersPerUnit() const { return metersPerUnit_; }
  void SetMetersPerUnit(double m);  // from the map's spatial reference; raises 5 when <= 0

  // Device frame in pixels (width and height > 0).
  int DeviceWidth() const { return deviceWidth_; }
  int DeviceHeight() const { return deviceHeight_; }
  void SetDeviceFrame(int width, int height);

  // Centre of the view in map units; the visible bounds follow from it, the device frame and
  // the scale.
  void SetCenter(double x, double y);
  Ref<Envelope> VisibleBounds() const;
  // Shows the envelope whole: centres on it and picks the scale that fits it in the frame.
  void SetVisibleBounds(const Envelope& e);

  // Lengths.
  double FromPoints(double points) const;  // points -> map units
  double ToPoints(double mapUnits) const;  // map units -> points
  double PixelsPerMapUnit() const;
  // Points -> device pixels at the current scale (a symbol of p points drawn on the device).
  double PointsToPixels(double points) const { return FromPoints(points) * PixelsPerMapUnit(); }

  // Positions: map units <-> device pixels (device y grows downwards).
  void FromMapPoint(double x, double y, double& px, double& py) const;
  void ToMapPoint(double px, double py, double& x, double& y) const;

 private:
  double scale_ = 1.0;
  double referenceScale_ = 0.0;
  double metersPerUnit_ = 1.0;
  int deviceWidth_ = 800;
  int deviceHeight_ = 600;
  double cx_ = 0.0, cy_ = 0.0;
};

// A display: what bounds are measured on and what is drawn to.
class IDisplay : public virtual Object {
 public:
  virtual Ref<platform::DisplayTransformation> DisplayTransformation() const = 0;
};

class ScreenDisplay final : public IDisplay {
 public:
  ScreenDisplay() : transformation_(New<platform::DisplayTransformation>()) {}
  Ref<platform::DisplayTransformation> DisplayTransformation() const override {
    return transformation_;
  }

 private:
  Ref<platform::DisplayTransformation> transformation_;
};

}  // namespace platform
