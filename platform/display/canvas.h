#pragma once
// A drawing target: a cairo context with the display transformation that maps map units to
// its device pixels, and the path and colour helpers every symbol draws with.

#include <cairo.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/color.h"
#include "platform/display/display_transformation.h"
#include "platform/display/draw_device_path.h"
#include "platform/runtime/error.h"

namespace platform {

class Canvas {
 public:
  Canvas(cairo_t* cr, const DisplayTransformation& transformation)
      : cr_(cr), transformation_(transformation) {}
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  cairo_t* Cairo() const { return cr_; }
  // Draws on from here with another context (of the same size and transformation).
  void SetCairo(cairo_t* cr);

  // The drawing loops call BetweenItems after each item they draw (a feature, an element), so
  // that a long drawing can be split into parts (the SVG export) or watched (progress).
  void SetBetweenItems(std::function<void(Canvas&)> between) { between_ = std::move(between); }
  void BetweenItems() {
    if (between_) between_(*this);
  }
  const DisplayTransformation& Transformation() const { return transformation_; }

  // Device pixels of a map position, and of a length in points. A position that has no place
  // on the device (a coordinate that is no finite number) raises 5: nothing is drawn with it.
  // A finite position too far out for a double of pixels lies out of every view: it is placed
  // far out, but finite, where culling and clipping leave it.
  void ToDevice(double x, double y, double& px, double& py) const {
    transformation_.FromMapPoint(x, y, px, py);
    if (!std::isfinite(px) || !std::isfinite(py)) FarOut(x, y, px, py);
  }
  double PointsToPixels(double points) const { return transformation_.PointsToPixels(points); }

  // The device frame: the extents of the context's clip in device pixels, what culling and path
  // clipping measure against. The canvas takes the clip its context has when it first draws as
  // fixed and asks cairo once; within a ClipScope, where the clip narrows, it asks each time.
  DeviceBox Frame() const {
    if (clipScopes_ > 0) return DeviceFrame(cr_);
    if (!frameKnown_) frame_ = DeviceFrame(cr_), frameKnown_ = true;
    return frame_;
  }

  // Path building in map units (appended to cairo's current path).
  void MoveTo(double x, double y) const;
  void LineTo(double x, double y) const;
  void AddPath(const std::vector<Point>& points, bool closed) const;
  void AddEnvelope(const Envelope& e) const;
  // The outline of an area: the rings of a polygon or the rectangle of an envelope. False
  // (nothing added) for other geometries.
  bool AddArea(const IGeometry& g) const;
  // The lines of a geometry: polyline paths, a segment, polygon rings and envelope edges
  // (closed). False (nothing added) for points and multipoints.
  bool AddLines(const IGeometry& g) const;

  // Makes the colour cairo's source. False, with nothing changed, for no colour or a fully
  // transparent one (the host's "no colour"): the caller then draws nothing with it.
  bool SetSource(const IColor* color) const;

  // Draws one part of a picture (an element, a feature): an error it raises, or leaves cairo
  // failing with, is noted with the part's name and the rest of the picture still draws, on a
  // fresh context over the same target when cairo's has failed. `name` is asked only then.
  template <class Draw, class Name>
  void DrawPart(const Draw& draw, const Name& name) {
    try {
      draw();
    } catch (const Error& e) {
      NoteFailure(name(), e.Description());
    }
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) NoteCairoFailure(name());
  }
  // What could not be drawn, one text per part: "<name>: <reason>".
  const std::vector<std::string>& Failures() const { return failures_; }

 private:
  friend class ClipScope;
  [[noreturn]] static void NotFinite();
  static void FarOut(double x, double y, double& px, double& py);
  void NoteFailure(const std::string& name, const std::string& reason);
  void NoteCairoFailure(const std::string& name);
  cairo_t* cr_;
  cairo_t* own_ = nullptr;  // the context made after the caller's failed
  cairo_surface_t* target_ = cairo_surface_reference(cairo_get_target(cr_));
  const DisplayTransformation& transformation_;
  std::vector<std::string> failures_;
  mutable std::vector<DevicePoint> scratch_;
  mutable DeviceBox frame_;
  mutable bool frameKnown_ = false;
  mutable int clipScopes_ = 0;
  std::function<void(Canvas&)> between_;
};

// A cairo context drawing on a surface, destroyed with its scope.
class CairoContext {
 public:
  explicit CairoContext(cairo_surface_t* surface) : cr_(cairo_create(surface)) {}
  ~CairoContext() { cairo_destroy(cr_); }
  CairoContext(const CairoContext&) = delete;
  CairoContext& operator=(const CairoContext&) = delete;
  cairo_t* get() const { return cr_; }

 private:
  cairo_t* cr_;
};

// Keeps cairo's state (source, line settings, clip, transformation) for a scope.
class CairoSave {
 public:
  explicit CairoSave(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
  ~CairoSave() { cairo_restore(cr_); }
  CairoSave(const CairoSave&) = delete;
  CairoSave& operator=(const CairoSave&) = delete;

 private:
  cairo_t* cr_;
};

// Keeps cairo's state for a scope in which the canvas's clip narrows (to an area filled with a
// pattern, say): within it the canvas's frame is the narrowed clip's, and after it the clip,
// and the frame, are as they were.
class ClipScope {
 public:
  explicit ClipScope(const Canvas& canvas) : canvas_(canvas), save_(canvas.Cairo()) {
    ++canvas_.clipScopes_;
  }
  ~ClipScope() { --canvas_.clipScopes_; }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  const Canvas& canvas_;
  CairoSave save_;
};

// The point a marker or text symbol is drawn at on a geometry: the point itself, or the centre
// of the geometry's envelope. False for an empty geometry.
bool SymbolPosition(const IGeometry& g, Point& at);

}  // namespace platform
