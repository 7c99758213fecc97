#pragma once
// Paths in device pixels that hold at any size. Cairo keeps coordinates in fixed point: a point
// some eight million pixels away wraps around, and a slanted stroke already goes missing once
// its outline reaches some 65,000 pixels out. A path whose points all lie near the device frame
// goes to cairo as it is; one that reaches farther is clipped to the frame grown by a wide
// margin first, which keeps what shows in the frame (strokes included, being narrower than the
// margin) and nothing else.

#include <cairo.h>

#include <vector>

namespace platform {

struct DevicePoint {
  double x = 0, y = 0;
};

// How far beyond the device frame a drawn point may lie, and the widest stroke: clipped edges
// lie on the margin, so a stroke (with its mitres) along them stays out of the frame.
inline constexpr double kDeviceMarginPixels = 32768.0;  // 2^15
inline constexpr double kMaxStrokePixels = 16384.0;     // 2^14

// The device frame of the context's target (its clip extents), grown by `margin`.
struct DeviceBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Contains(const DevicePoint& p) const {
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
  }
  bool Meets(double left, double top, double right, double bottom) const {
    return right >= x0 && left <= x1 && bottom >= y0 && top <= y1;
  }
  DeviceBox Grown(double margin) const {
    return {x0 - margin, y0 - margin, x1 + margin, y1 + margin};
  }
};
DeviceBox DeviceFrame(cairo_t* cr);

// Appends a polyline (or, closed, a ring) to cairo's current path, clipped to the device frame
// (DeviceFrame(cr), which the caller may keep while the clip stays) grown by
// kDeviceMarginPixels when it reaches beyond it.
void AddDevicePath(cairo_t* cr, const std::vector<DevicePoint>& points, bool closed,
                   const DeviceBox& frame);

// Appends a path held as cairo path data in device pixels (lines and Bézier curves, as glyph
// outlines are): subpaths near the frame as they are, the others with their curves flattened
// to a quarter pixel where they meet the frame, then clipped.
void AddDevicePathData(cairo_t* cr, const cairo_path_t& path);

}  // namespace platform
