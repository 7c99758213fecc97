// Drawing of the symbols with cairo, through the display transformation. Every symbol draws
// from the same geometry functions its bounds come from (MarkerBounds, BarChartSymbol::Geometry,
// LineCallout::Leader, TextSymbol::TextBounds), so that bounds enclose what is drawn.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "platform/display/canvas.h"
#include "platform/display/symbols.h"
#include "platform/display/text_metrics.h"
#include "platform/runtime/vb.h"

namespace platform {

// ---- Canvas helpers -----------------------------------------------------------------------

Canvas::~Canvas() {
  if (own_) cairo_destroy(own_);
  cairo_surface_destroy(target_);
}

void Canvas::SetCairo(cairo_t* cr) {
  // A context made after a failure draws on the old target: it goes with it.
  if (own_) cairo_destroy(own_);
  own_ = nullptr;
  cairo_surface_destroy(target_);
  cr_ = cr;
  target_ = cairo_surface_reference(cairo_get_target(cr_));
  frameKnown_ = false;
}

void Canvas::FarOut(double x, double y, double& px, double& py) {
  if (!std::isfinite(x) || !std::isfinite(y) || std::isnan(px) || std::isnan(py)) NotFinite();
  constexpr double kFarOut = 1e300;  // pixels: beyond every frame, and room to clip against
  px = std::clamp(px, -kFarOut, kFarOut);
  py = std::clamp(py, -kFarOut, kFarOut);
}

void Canvas::NotFinite() {
  Raise(kErrInvalidCall, "Canvas", "a coordinate is not a finite number");
}

void Canvas::NoteFailure(const std::string& name, const std::string& reason) {
  failures_.push_back(name + ": " + reason);
}

void Canvas::NoteCairoFailure(const std::string& name) {
  NoteFailure(name, cairo_status_to_string(cairo_status(cr_)));
  // A failed context draws nothing more; the target itself is whole.
  if (own_) cairo_destroy(own_);
  own_ = cr_ = cairo_create(target_);
  frameKnown_ = false;  // the fresh context has no clip
}

void Canvas::MoveTo(double x, double y) const {
  double px, py;
  ToDevice(x, y, px, py);
  cairo_move_to(cr_, px, py);
}

void Canvas::LineTo(double x, double y) const {
  double px, py;
  ToDevice(x, y, px, py);
  cairo_line_to(cr_, px, py);
}

void Canvas::AddPath(const std::vector<Point>& points, bool closed) const {
  if (points.empty()) return;
  scratch_.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i)
    ToDevice(points[i].X(), points[i].Y(), scratch_[i].x, scratch_[i].y);
  AddDevicePath(cr_, scratch_, closed, Frame());
}

void Canvas::AddEnvelope(const Envelope& e) const {
  if (e.IsEmpty()) return;
  // The corners straight into device points: a bar's face is one of these.
  scratch_.resize(4);
  ToDevice(e.XMin(), e.YMin(), scratch_[0].x, scratch_[0].y);
  ToDevice(e.XMax(), e.YMin(), scratch_[1].x, scratch_[1].y);
  ToDevice(e.XMax(), e.YMax(), scratch_[2].x, scratch_[2].y);
  ToDevice(e.XMin(), e.YMax(), scratch_[3].x, scratch_[3].y);
  AddDevicePath(cr_, scratch_, true, Frame());
}

bool Canvas::AddArea(const IGeometry& g) const {
  // The kind is asked first: a dynamic cast that fails costs as much as a bar's path.
  const GeomType kind = g.GeometryType();
  if (kind == GeomType::Polygon) {
    if (auto* polygon = AsPointer<const Polygon>(&g)) {
      for (const auto& ring : polygon->Rings()) AddPath(ring, true);
      return !polygon->IsEmpty();
    }
  }
  if (kind != GeomType::Envelope) return false;
  if (auto* envelope = AsPointer<const Envelope>(&g)) {
    AddEnvelope(*envelope);
    return !envelope->IsEmpty();
  }
  return false;
}

bool Canvas::AddLines(const IGeometry& g) const {
  const GeomType kind = g.GeometryType();
  if (auto* polyline = kind == GeomType::Polyline ? AsPointer<const Polyline>(&g) : nullptr) {
    for (const auto& path : polyline->Paths()) AddPath(path, false);
    return !polyline->IsEmpty();
  }
  if (auto* line = kind == GeomType::Line ? AsPointer<const Line>(&g) : nullptr) {
    if (line->IsEmpty()) return false;
    AddPath({line->From(), line->To()}, false);
    return true;
  }
  return AddArea(g);
}

bool Canvas::SetSource(const IColor* color) const {
  if (!color || color->Transparency() == 0) return false;
  int32_t rgb = color->RGB();
  cairo_set_source_rgba(cr_, (rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                        ((rgb >> 16) & 0xFF) / 255.0, color->Transparency() / 255.0);
  return true;
}

bool SymbolPosition(const IGeometry& g, Point& at) {
  if (g.IsEmpty()) return false;
  if (auto* p = g.GeometryType() == GeomType::Point ? AsPointer<const Point>(&g) : nullptr) {
    at = *p;
    return true;
  }
  auto e = g.GetEnvelope();
  at = Point((e->XMin() + e->XMax()) / 2, (e->YMin() + e->YMax()) / 2);
  return true;
}

namespace {

// The thinnest line drawn: a line of width 0 (or thinner than a pixel) still shows.
constexpr double kMinLinePixels = 1.0;
// Hatch lines of simple fills, in device pixels (hatches are a screen pattern).
constexpr double kHatchSpacingPixels = 6.0;
// A pattern fill with more cells than this is drawn as its outline only.
constexpr int kMaxPatternCells = 200000;

// Lines of any width draw: one wider than kMaxStrokePixels covers any view it meets as that
// width does.
double LinePixels(const Canvas& canvas, double points) {
  const double pixels = canvas.PointsToPixels(points);
  if (!(pixels >= kMinLinePixels)) return kMinLinePixels;
  return std::min(pixels, kMaxStrokePixels);
}

// A dash length cairo takes: finite, and no longer than any drawn path can be.
double DashPixels(double pixels) {
  if (!(pixels > 0)) return 0;
  return std::min(pixels, 2 * kDeviceMarginPixels);
}

// Strokes the lines of a geometry with the line's width, colour, caps, joins and dashes.
void StrokeLines(const Canvas& canvas, const IGeometry& geometry, const IColor* color,
                 double widthPoints, cairo_line_cap_t cap, cairo_line_join_t join,
                 double miterLimit, const std::vector<double>& dashesPixels) {
  cairo_t* cr = canvas.Cairo();
  CairoSave save(cr);
  if (!canvas.SetSource(color)) return;
  cairo_new_path(cr);
  if (!canvas.AddLines(geometry)) return;
  cairo_set_line_width(cr, LinePixels(canvas, widthPoints));
  cairo_set_line_cap(cr, cap);
  cairo_set_line_join(cr, join);
  cairo_set_miter_limit(cr, std::max(1.0, miterLimit));
  double total = 0;
  for (double d : dashesPixels) total += d;
  if (total > 0) cairo_set_dash(cr, dashesPixels.data(), static_cast<int>(dashesPixels.size()), 0);
  cairo_stroke(cr);
}

cairo_line_cap_t CairoCap(LineCap c) {
  switch (c) {
    case LineCap::Round:
      return CAIRO_LINE_CAP_ROUND;
    case LineCap::Square:
      return CAIRO_LINE_CAP_SQUARE;
    default:
      return CAIRO_LINE_CAP_BUTT;
  }
}

cairo_line_join_t CairoJoin(LineJoin j) {
  switch (j) {
    case LineJoin::Round:
      return CAIRO_LINE_JOIN_ROUND;
    case LineJoin::Bevel:
      return CAIRO_LINE_JOIN_BEVEL;
    default:
      return CAIRO_LINE_JOIN_MITER;
  }
}

// Sets the clip to an area; false when the geometry is not one. The caller holds a ClipScope.
bool ClipToArea(const Canvas& canvas, const IGeometry& geometry) {
  cairo_t* cr = canvas.Cairo();
  cairo_new_path(cr);
  if (!canvas.AddArea(geometry)) return false;
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr);
  return true;
}

void FillArea(const Canvas& canvas, const IGeometry& geometry, const IColor* color) {
  cairo_t* cr = canvas.Cairo();
  CairoSave save(cr);
  if (!canvas.SetSource(color)) return;
  cairo_new_path(cr);
  if (!canvas.AddArea(geometry)) return;
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
}

void DrawOutline(Canvas& canvas, const IGeometry& geometry, const Ref<ILineSymbol>& outline) {
  if (outline) outline->Draw(canvas, geometry);
}

// Parallel lines across a box, as segments: direction (dx, dy), `spacing` apart, one of
// them passing at `offset` from the origin along the normal. Empty when there would be more
// lines than a pattern may have.
std::vector<std::pair<Point, Point>> ParallelLines(double x0, double y0, double x1, double y1,
                                                   double dx, double dy, double spacing,
                                                   double offset) {
  std::vector<std::pair<Point, Point>> lines;
  double len = std::hypot(dx, dy);
  if (!(spacing > 0) || !(len > 0)) return lines;
  dx /= len, dy /= len;
  double nx = -dy, ny = dx;  // the normal
  double nmin = 1e300, nmax = -1e300, tmin = 1e300, tmax = -1e300;
  const double xs[] = {x0, x1, x1, x0}, ys[] = {y0, y0, y1, y1};
  for (int i = 0; i < 4; ++i) {
    double n = xs[i] * nx + ys[i] * ny, t = xs[i] * dx + ys[i] * dy;
    nmin = std::min(nmin, n), nmax = std::max(nmax, n);
    tmin = std::min(tmin, t), tmax = std::max(tmax, t);
  }
  if ((nmax - nmin) / spacing > kMaxPatternCells) return lines;
  // Counted, not summed: far from the origin a spacing below the coordinates' precision would
  // never move a running sum on.
  const double first = std::floor((nmin - offset) / spacing) * spacing + offset;
  const double count = std::floor((nmax - first) / spacing);
  for (int k = 0; k <= count && k <= kMaxPatternCells + 1; ++k) {
    const double n = first + k * spacing;
    lines.emplace_back(Point(n * nx + tmin * dx, n * ny + tmin * dy),
                       Point(n * nx + tmax * dx, n * ny + tmax * dy));
  }
  return lines;
}

// Hatch lines of one pixel across the clip, in device space, on half pixels so that level and
// upright lines fill whole pixel rows.
void HatchClip(cairo_t* cr, double dx, double dy, double spacing) {
  double x1, y1, x2, y2;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  for (const auto& [from, to] : ParallelLines(x1, y1, x2, y2, dx, dy, spacing, 0.5)) {
    cairo_move_to(cr, from.X(), from.Y());
    cairo_line_to(cr, to.X(), to.Y());
  }
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

// A darker shade of a fill symbol, for the depth faces of 3D bars.
Ref<IFillSymbol> Shaded(const IFillSymbol& fill, double factor) {
  auto copy = Cast<IFillSymbol>(fill.Clone());
  auto color = fill.Color();
  if (color) {
    int32_t rgb = color->RGB();
    auto shade = [&](int shift) {
      return static_cast<int>(std::lround(((rgb >> shift) & 0xFF) * factor));
    };
    auto dark = MakeRgb(shade(0), shade(8), shade(16));
    dark->SetTransparency(color->Transparency());
    copy->SetColor(dark);
  }
  return copy;
}

}  // namespace

// ---- Lines --------------------------------------------------------------------------------

void SimpleLineSymbol::Draw(Canvas& canvas, const IGeometry& geometry) const {
  if (Style == LineStyle::Null) return;
  // Dashes with square caps: each mark grows by the line's width (a dot is a square of it)
  // and the line ends half its width beyond its ends, as its bounds say. Dashes of 4 widths,
  // dots of 1, gaps of 2.
  double w = LinePixels(canvas, width_);
  std::vector<double> dashes;
  switch (Style) {
    case LineStyle::Dash:
      dashes = {3 * w, 3 * w};
      break;
    case LineStyle::Dot:
      dashes = {0, 2 * w};
      break;
    case LineStyle::DashDot:
      dashes = {3 * w, 3 * w, 0, 3 * w};
      break;
    case LineStyle::DashDotDot:
      dashes = {3 * w, 3 * w, 0, 3 * w, 0, 3 * w};
      break;
    default:
      break;
  }
  auto cap = dashes.empty() ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_SQUARE;
  if (Style == LineStyle::InsideFrame) {
    // The line lies inside the area's frame: stroke twice as wide and keep the inner half.
    ClipScope scope(canvas);
    if (ClipToArea(canvas, geometry)) {
      StrokeLines(canvas, geometry, color_.get().get(), width_ * 2, CAIRO_LINE_CAP_BUTT,
                  CAIRO_LINE_JOIN_MITER, 10, {});
      return;
    }
  }
  StrokeLines(canvas, geometry, color_.get().get(), width_, cap, CAIRO_LINE_JOIN_ROUND, 10, dashes);
}

void CartographicLineSymbol::Draw(Canvas& canvas, const IGeometry& geometry) const {
  std::vector<double> dashes;
  double unit = canvas.PointsToPixels(Interval);
  for (const auto& [mark, gap] : Template) {
    dashes.push_back(DashPixels(mark * unit));
    dashes.push_back(DashPixels(gap * unit));
  }
  StrokeLines(canvas, geometry, color_.get().get(), width_, CairoCap(Cap), CairoJoin(Join),
              MiterLimit, dashes);
}

// ---- Fills --------------------------------------------------------------------------------

void SimpleFillSymbol::Draw(Canvas& canvas, const IGeometry& geometry) const {
  cairo_t* cr = canvas.Cairo();
  // The common case of a map full of bars: a solid area with a solid outline fills and strokes
  // one path, as the two steps below would draw it.
  const auto* line = AsPointer<const SimpleLineSymbol>(outline_.get().get());
  if (Style == FillStyle::Solid && line && line->Style == LineStyle::Solid) {
    CairoSave save(cr);
    cairo_new_path(cr);
    if (!canvas.AddArea(geometry)) {
      line->Draw(canvas, geometry);
      return;
    }
    if (canvas.SetSource(color_.get().get())) {
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_fill_preserve(cr);
    }
    if (!canvas.SetSource(line->ColorRef().get())) return;
    cairo_set_line_width(cr, LinePixels(canvas, line->Width()));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_miter_limit(cr, 10);
    cairo_stroke(cr);
    return;
  }
  switch (Style) {
    case FillStyle::Solid:
      FillArea(canvas, geometry, color_.get().get());
      break;
    case FillStyle::Null:
      break;
    default: {
      ClipScope scope(canvas);
      if (!canvas.SetSource(color_.get().get()) || !ClipToArea(canvas, geometry)) break;
      bool horizontal = Style == FillStyle::Horizontal || Style == FillStyle::Cross;
      bool vertical = Style == FillStyle::Vertical || Style == FillStyle::Cross;
      // Device y grows downwards: a forward diagonal (/) rises to the right.
      bool forward = Style == FillStyle::ForwardDiagonal || Style == FillStyle::DiagonalCross;
      bool backward = Style == FillStyle::BackwardDiagonal || Style == FillStyle::DiagonalCross;
      if (horizontal) HatchClip(cr, 1, 0, kHatchSpacingPixels);
      if (vertical) HatchClip(cr, 0, 1, kHatchSpacingPixels);
      if (forward) HatchClip(cr, 1, -1, kHatchSpacingPixels);
      if (backward) HatchClip(cr, 1, 1, kHatchSpacingPixels);
      break;
    }
  }
  DrawOutline(canvas, geometry, outline_.get());
}

void MultiLayerFillSymbol::Draw(Canvas& canvas, const IGeometry& geometry) const {
  for (auto i = layers_.size(); i-- > 0;) layers_[i]->Draw(canvas, geometry);
}

void MarkerFillSymbol::Draw(Canvas& canvas, const IGeometry& geometry) const {
  {
    ClipScope scope(canvas);
    FillArea(canvas, geometry, color_.get().get());
    const auto& t = canvas.Transformation();
    double sx = t.FromPoints(SeparationX), sy = t.FromPoints(SeparationY);
    if (marker_ && sx > 0 && sy > 0 && ClipToArea(canvas, geometry)) {
      auto e = geometry.GetEnvelope();
      double x0 = std::floor(e->XMin() / sx) * sx, y0 = std::floor(e->YMin() / sy) * sy;
      double cells = (e->Width() / sx + 2) * (e->Height() / sy + 2);
      if (cells <= kMaxPatternCells) {
        // A grid anchored on the map's origin, so that neighbouring areas line up; counted,
        // not summed, so that a separation below the coordinates' precision still ends.
        const double columns = std::floor((e->XMax() - x0) / sx) + 1;
        const double rows = std::floor((e->YMax() - y0) / sy) + 1;
        if ((columns + 1) * (rows + 1) <= kMaxPatternCells) {
          for (int j = 0; j <= rows; ++j) {
            for (int i = 0; i <= columns; ++i)
              marker_->Draw(canvas, Point(x0 + i * sx, y0 + j * sy));
          }
        }
      }
    }
  }
  DrawOutline(canvas, geometry, outline_.get());
}

void PictureFillSymbol::Draw(Canvas& canvas, const IGeometry& geometry) const {
  cairo_t* cr = canvas.Cairo();
  cairo_surface_t* tile = DecodedPicture();
  if (!tile) {
    // No picture (or one that does not decode): the area in the symbol's colour.
    FillArea(canvas, geometry, color_.get().get());
  } else {
    CairoSave save(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t m;
    double xs = XScale > 0 ? XScale : 1, ys = YScale > 0 ? YScale : 1;
    cairo_matrix_init_scale(&m, 1 / xs, 1 / ys);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(cr, pattern);
    cairo_new_path(cr);
    if (canvas.AddArea(geometry)) {
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_fill(cr);
    }
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(tile);
  }
  DrawOutline(canvas, geometry, outline_.get());
}

void LineFillSymbol::Draw(Canvas& canvas, const IGeometry& geometry) const {
  {
    ClipScope scope(canvas);
    FillArea(canvas, geometry, color_.get().get());
    const auto& t = canvas.Transformation();
    double sep = t.FromPoints(Separation), off = t.FromPoints(Offset);
    if (line_ && sep > 0 && ClipToArea(canvas, geometry)) {
      auto e = geometry.GetEnvelope();
      double a = Angle * std::numbers::pi / 180;
      Polyline lines;
      for (const auto& [from, to] : ParallelLines(e->XMin(), e->YMin(), e->XMax(), e->YMax(),
                                                  std::cos(a), std::sin(a), sep, off)) {
        lines.AddPath({from, to});
      }
      if (!lines.IsEmpty()) line_->Draw(canvas, lines);
    }
  }
  DrawOutline(canvas, geometry, outline_.get());
}

// ---- Leader callout -----------------------------------------------------------------------

void LineCallout::Draw(Canvas& canvas, const Point& position, const Envelope& markerBounds) const {
  if (!leader_) return;
  LeaderGeometry leader = Leader(canvas.Transformation(), position, markerBounds);
  if (!leader.drawn) return;
  Polyline line;
  line.AddPath({leader.from, leader.to});
  leader_->Draw(canvas, line);
}

// ---- Markers ------------------------------------------------------------------------------

namespace {

// A marker larger than this is drawn from its outline's device points, clipped as any path is,
// rather than in cairo's turned frame, where its coordinates could leave the fixed-point range.
constexpr double kLargeMarkerPixels = 16384;

// A marker's shapes, given in pixels about its centre before turning: in cairo's turned frame,
// or turned here into device points.
class MarkerPath {
 public:
  MarkerPath(const Canvas& canvas, double cx, double cy, double radians, bool large)
      : canvas_(canvas),
        cr_(canvas.Cairo()),
        cx_(cx),
        cy_(cy),
        cos_(std::cos(radians)),
        sin_(std::sin(radians)),
        large_(large) {
    if (!large_) {
      cairo_translate(cr_, cx, cy);
      // An upright marker needs no turn (and no sine).
      if (radians != 0) cairo_rotate(cr_, radians);
    } else {
      cairo_identity_matrix(cr_);
    }
  }
  void Add(std::vector<DevicePoint> points, bool closed) const {
    if (large_) {
      for (auto& p : points) p = {cx_ + p.x * cos_ - p.y * sin_, cy_ + p.x * sin_ + p.y * cos_};
    }
    AddDevicePath(cr_, points, closed, canvas_.Frame());
  }
  void Circle(double r) const {
    if (!large_) {
      cairo_arc(cr_, 0, 0, r, 0, 2 * std::numbers::pi);
      return;
    }
    // Chords within a quarter pixel of the circle.
    const double step = std::acos(std::max(-1.0, 1 - 0.25 / r));
    const int n =
        static_cast<int>(std::clamp(std::ceil(2 * std::numbers::pi / step), 64.0, 65536.0));
    std::vector<DevicePoint> ring(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      const double a = 2 * std::numbers::pi * i / n;
      ring[static_cast<size_t>(i)] = {r * std::cos(a), r * std::sin(a)};
    }
    Add(std::move(ring), true);
  }

 private:
  const Canvas& canvas_;
  cairo_t* cr_;
  double cx_, cy_, cos_, sin_;
  bool large_;
};

}  // namespace

void SimpleMarkerSymbol::Draw(Canvas& canvas, const IGeometry& geometry) const {
  Point at;
  if (!SymbolPosition(geometry, at)) return;
  const auto& t = canvas.Transformation();
  if (const IMarkerBackground* background = BackgroundPtr()) {
    background->Draw(canvas, at, *MarkerBounds(t, at));
  }
  cairo_t* cr = canvas.Cairo();
  double cx, cy;
  canvas.ToDevice(at.X(), at.Y(), cx, cy);
  double s = canvas.PointsToPixels(size_), h = s / 2;
  double o = Outline ? std::min(canvas.PointsToPixels(OutlineSize), kMaxStrokePixels) : 0;
  if (!std::isfinite(s) || !std::isfinite(o)) return;
  // A marker out of the view costs nothing more (its box turned any way, with its outline).
  const double reach = h * std::sqrt(2.0) + o + kMinLinePixels;
  if (!canvas.Frame().Meets(cx - reach, cy - reach, cx + reach, cy + reach)) return;
  CairoSave save(cr);
  // Counter-clockwise on the map.
  const MarkerPath path(canvas, cx, cy, -angle_ * std::numbers::pi / 180, s > kLargeMarkerPixels);
  const IColor* fill = color_.get().get();
  const IColor* edge = outlineColor_.get().get();
  cairo_new_path(cr);
  if (Style == MarkerStyle::Cross || Style == MarkerStyle::X) {
    // Strokes inside the S x S box: the outline is a wider stroke under the line.
    double w = std::clamp(s / 6, kMinLinePixels, kMaxStrokePixels);
    double inset = Style == MarkerStyle::X ? (w + o) / (2 * std::sqrt(2.0)) : 0;
    double a = h - inset;
    if (Style == MarkerStyle::Cross) {
      path.Add({{-a, 0}, {a, 0}}, false);
      path.Add({{0, -a}, {0, a}}, false);
    } else {
      path.Add({{-a, -a}, {a, a}}, false);
      path.Add({{-a, a}, {a, -a}}, false);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    if (o > 0 && canvas.SetSource(edge)) {
      cairo_set_line_width(cr, w + o);
      cairo_stroke_preserve(cr);
    }
    if (canvas.SetSource(fill)) {
      cairo_set_line_width(cr, w);
      cairo_stroke(cr);
    }
    cairo_new_path(cr);
    return;
  }
  switch (Style) {
    case MarkerStyle::Square:
      path.Add({{-h, -h}, {h, -h}, {h, h}, {-h, h}}, true);
      break;
    case MarkerStyle::Diamond:
      path.Add({{0, -h}, {h, 0}, {0, h}, {-h, 0}}, true);
      break;
    default:
      path.Circle(h);
      break;
  }
  if (canvas.SetSource(fill)) cairo_fill_preserve(cr);
  if (o > 0 && canvas.SetSource(edge)) {
    cairo_set_line_width(cr, o);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke_preserve(cr);
  }
  cairo_new_path(cr);
}

// ---- Bar chart ----------------------------------------------------------------------------

void BarChartSymbol::Draw(Canvas& canvas, const IGeometry& geometry) const {
  Point at;
  if (!SymbolPosition(geometry, at)) return;
  const auto& t = canvas.Transformation();
  BarChartGeometry g = Geometry(t, at);
  // The leader goes under the chart.
  if (const IMarkerBackground* background = BackgroundPtr()) {
    background->Draw(canvas, at, *MarkerBounds(t, at));
  }
  if (showAxes_ && !g.bars.empty()) {
    // Axes under the bars, so that no axis ever hides a bar: the zero line across the chart
    // and the value axis along its left edge.
    static const Ref<ILineSymbol> kDefaultAxes = New<SimpleLineSymbol>();
    const Ref<ILineSymbol>& axes = axes_ ? axes_.get() : kDefaultAxes;
    double low = g.zeroY, high = g.zeroY;
    for (const auto& bar : g.bars) {
      low = std::min(low, bar.face.YMin());
      high = std::max(high, bar.face.YMax());
    }
    Polyline lines;
    lines.AddPath({Point(g.faceXMin, g.zeroY), Point(g.faceXMax + g.depthX, g.zeroY)});
    lines.AddPath({Point(g.faceXMin, low), Point(g.faceXMin, high)});
    axes->Draw(canvas, lines);
  }
  static const Ref<IFillSymbol> kNoSymbolFill = New<SimpleFillSymbol>();
  for (size_t i = 0; i < g.bars.size(); ++i) {
    const auto& bar = g.bars[i];
    const IFillSymbol* fill = nullptr;
    if (i < symbols_.size()) fill = AsPointer<const IFillSymbol>(symbols_[i].get().get());
    if (!fill) fill = kNoSymbolFill.get();
    // Depth faces first, then the front face over them; the next bar's front covers this
    // bar's side, as seen from the front.
    if (!bar.side.IsEmpty()) Shaded(*fill, 0.6)->Draw(canvas, bar.side);
    if (!bar.top.IsEmpty()) Shaded(*fill, 0.8)->Draw(canvas, bar.top);
    fill->Draw(canvas, bar.face);
  }
}

// ---- Text ---------------------------------------------------------------------------------

namespace {

// Whether text laid out from (ox, oy) and turned by `radians` about it may show in the frame:
// its box grown by a font size (glyphs may reach beyond their advances), turned.
bool TextMeetsFrame(const Canvas& canvas, const TextLayout& layout, double ox, double oy,
                    double radians, double pixels) {
  double left, top, right, bottom;
  canvas.ToDevice(layout.box.XMin(), layout.box.YMax(), left, top);
  canvas.ToDevice(layout.box.XMax(), layout.box.YMin(), right, bottom);
  left -= pixels, top -= pixels, right += pixels, bottom += pixels;
  const double c = std::cos(radians), s = std::sin(radians);
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (double x : {left, right}) {
    for (double y : {top, bottom}) {
      const double dx = x - ox, dy = y - oy;
      const double tx = ox + dx * c - dy * s, ty = oy + dx * s + dy * c;
      x0 = std::min(x0, tx), x1 = std::max(x1, tx);
      y0 = std::min(y0, ty), y1 = std::max(y1, ty);
    }
  }
  return canvas.Frame().Meets(x0, y0, x1, y1);
}

// A line of text too large for the font engine: its outline at a size the engine takes,
// scaled up, placed at `(lx, ly)` of the turned frame about (ox, oy), and filled.
void FillTextOutline(cairo_t* cr, const StdFont& font, const std::string& text, double pixels,
                     double ox, double oy, double lx, double ly, double radians) {
  std::unique_ptr<cairo_path_t, decltype(&cairo_path_destroy)> path(TextOutline(font, text),
                                                                    cairo_path_destroy);
  if (path->status != CAIRO_STATUS_SUCCESS) return;
  const double k = pixels / kMaxGlyphPixels, c = std::cos(radians), s = std::sin(radians);
  for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
    for (int j = 1; j < path->data[i].header.length; ++j) {
      auto& p = path->data[i + j].point;
      const double x = lx + k * p.x, y = ly + k * p.y;
      p.x = ox + x * c - y * s, p.y = oy + x * s + y * c;
    }
  }
  CairoSave save(cr);
  cairo_identity_matrix(cr);
  cairo_new_path(cr);
  AddDevicePathData(cr, *path);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
}

}  // namespace

void TextSymbol::Draw(Canvas& canvas, const IGeometry& geometry) const {
  Point at;
  if (text_.empty() || !SymbolPosition(geometry, at)) return;
  const auto& t = canvas.Transformation();
  const double pixels = canvas.PointsToPixels(size_);
  if (!(pixels > 0)) return;
  if (!std::isfinite(pixels)) Raise(kErrInvalidCall, "TextSymbol", "the text is too large to draw");
  TextLayout layout = LayoutText(*this, t, at);
  cairo_t* cr = canvas.Cairo();
  double ox, oy;
  canvas.ToDevice(layout.originX, layout.originY, ox, oy);
  const double radians = -angle_ * std::numbers::pi / 180;
  // What lies out of the view never reaches the font engine.
  if (!TextMeetsFrame(canvas, layout, ox, oy, radians, pixels)) return;
  CairoSave save(cr);
  if (!canvas.SetSource(color_.get().get())) return;
  const bool outlines = pixels > kMaxGlyphPixels;
  if (!outlines) {
    SelectTextFont(cr, *font_.get(), pixels);
    cairo_translate(cr, ox, oy);
    cairo_rotate(cr, radians);
  }
  // Every line from its own baseline start, as far from the first's as the layout puts it,
  // turned with the text.
  for (const auto& line : layout.lines) {
    if (line.text.empty()) continue;
    double lx, ly;
    canvas.ToDevice(line.originX, line.originY, lx, ly);
    if (outlines) {
      FillTextOutline(cr, *font_.get(), line.text, pixels, ox, oy, lx - ox, ly - oy, radians);
      continue;
    }
    cairo_move_to(cr, lx - ox, ly - oy);
    cairo_show_text(cr, ToValidUtf8(line.text).c_str());
  }
  cairo_new_path(cr);
}

}  // namespace platform
