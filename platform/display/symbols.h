#pragma once
// Symbols: line, fill, marker and text symbols, the bar chart marker symbol, and the line
// callout that a marker symbol carries as its background. Every symbol measures and draws
// itself through a display transformation; one function per symbol computes its geometry and
// both the bounds and the drawing use it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

#include "platform/display/color.h"
#include "platform/display/display_transformation.h"
#include "platform/geometry/geometry.h"

namespace platform {

class Canvas;  // display/canvas.h: a cairo drawing target with its transformation

class ISymbol : public virtual IClone, public virtual IPersistStream {
 public:
  // Grows `bounds` (map units) by what the symbol covers when drawn on `geometry`.
  virtual void QueryBoundary(const DisplayTransformation& t, const IGeometry& geometry,
                             Envelope& bounds) const = 0;
  virtual void Draw(Canvas& canvas, const IGeometry& geometry) const = 0;
};

// ---- Lines --------------------------------------------------------------------------------

class ILineSymbol : public virtual ISymbol {
 public:
  virtual double Width() const = 0;  // points
  virtual void SetWidth(double points) = 0;
  virtual Ref<IColor> Color() const = 0;  // a copy
  virtual void SetColor(const Ref<IColor>& c) = 0;
};

enum class LineStyle : int32_t {
  Solid = 0,
  Dash = 1,
  Dot = 2,
  DashDot = 3,
  DashDotDot = 4,
  Null = 5,
  InsideFrame = 6
};
enum class LineCap : int32_t { Butt = 0, Round = 1, Square = 2 };
enum class LineJoin : int32_t { Mitre = 0, Round = 1, Bevel = 2 };

// Shared state of the line symbols.
class LineSymbolBase : public virtual ILineSymbol {
 public:
  double Width() const override { return width_; }
  void SetWidth(double points) override { width_ = points; }
  Ref<IColor> Color() const override { return CloneOf<IColor>(color_.get()); }
  void SetColor(const Ref<IColor>& c) override { color_ = CloneOf<IColor>(c); }
  const Ref<IColor>& ColorRef() const { return color_.get(); }
  void QueryBoundary(const DisplayTransformation& t, const IGeometry& geometry,
                     Envelope& bounds) const override;

 protected:
  void SaveBase(ObjectOutStream& out) const;
  void LoadBase(ObjectInStream& in);
  double width_ = 1.0;
  Owned<IColor> color_{MakeRgb(0, 0, 0)};
};

class SimpleLineSymbol final : public Cloneable<SimpleLineSymbol, LineSymbolBase> {
 public:
  LineStyle Style = LineStyle::Solid;
  void Draw(Canvas& canvas, const IGeometry& geometry) const override;
  std::string_view ClassTag() const override { return "SimpleLineSymbol"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;
};

class CartographicLineSymbol final : public Cloneable<CartographicLineSymbol, LineSymbolBase> {
 public:
  LineCap Cap = LineCap::Butt;
  LineJoin Join = LineJoin::Mitre;
  double MiterLimit = 4.0;
  // Dash template: pairs of (mark, gap) lengths, each in units of Interval points.
  std::vector<std::pair<double, double>> Template;
  double Interval = 1.0;
  void Draw(Canvas& canvas, const IGeometry& geometry) const override;
  std::string_view ClassTag() const override { return "CartographicLineSymbol"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;
};

// ---- Fills --------------------------------------------------------------------------------

class IFillSymbol : public virtual ISymbol {
 public:
  virtual Ref<IColor> Color() const = 0;  // a copy
  virtual void SetColor(const Ref<IColor>& c) = 0;
  virtual Ref<ILineSymbol> Outline() const = 0;  // a copy; empty = no outline
  virtual void SetOutline(const Ref<ILineSymbol>& l) = 0;
};

class FillSymbolBase : public virtual IFillSymbol {
 public:
  Ref<IColor> Color() const override { return CloneOf<IColor>(color_.get()); }
  void SetColor(const Ref<IColor>& c) override { color_ = CloneOf<IColor>(c); }
  Ref<ILineSymbol> Outline() const override { return CloneOf<ILineSymbol>(outline_.get()); }
  void SetOutline(const Ref<ILineSymbol>& l) override { outline_ = CloneOf<ILineSymbol>(l); }
  const Ref<IColor>& ColorRef() const { return color_.get(); }
  const Ref<ILineSymbol>& OutlineRef() const { return outline_.get(); }
  // The area covered, grown by half the outline's width.
  void QueryBoundary(const DisplayTransformation& t, const IGeometry& geometry,
                     Envelope& bounds) const override;

 protected:
  void SaveBase(ObjectOutStream& out) const;
  void LoadBase(ObjectInStream& in);
  Owned<IColor> color_{MakeRgb(130, 130, 130)};
  Owned<ILineSymbol> outline_{New<SimpleLineSymbol>()};
};

enum class FillStyle : int32_t {
  Solid = 0,
  Null = 1,
  Horizontal = 2,
  Vertical = 3,
  ForwardDiagonal = 4,
  BackwardDiagonal = 5,
  Cross = 6,
  DiagonalCross = 7,
};

class ISimpleFillSymbol : public virtual IFillSymbol {};
class IMultiLayerFillSymbol : public virtual IFillSymbol {};
class IMarkerFillSymbol : public virtual IFillSymbol {};
class IPictureFillSymbol : public virtual IFillSymbol {};
class ILineFillSymbol : public virtual IFillSymbol {};

class SimpleFillSymbol final
    : public Cloneable<SimpleFillSymbol, FillSymbolBase, ISimpleFillSymbol> {
 public:
  FillStyle Style = FillStyle::Solid;
  void Draw(Canvas& canvas, const IGeometry& geometry) const override;
  std::string_view ClassTag() const override { return "SimpleFillSymbol"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;
};

// Layers drawn bottom (last) to top (first), as the host's multi-layer symbols.
class MultiLayerFillSymbol final
    : public Cloneable<MultiLayerFillSymbol, FillSymbolBase, IMultiLayerFillSymbol> {
 public:
  int32_t LayerCount() const { return static_cast<int32_t>(layers_.size()); }
  Ref<IFillSymbol> Layer(int32_t i) const;       // the layer itself; raises 9 out of range
  void AddLayer(const Ref<IFillSymbol>& layer);  // on top
  void ClearLayers() { layers_.clear(); }
  void QueryBoundary(const DisplayTransformation& t, const IGeometry& geometry,
                     Envelope& bounds) const override;
  void Draw(Canvas& canvas, const IGeometry& geometry) const override;
  std::string_view ClassTag() const override { return "MultiLayerFillSymbol"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 private:
  std::vector<Owned<IFillSymbol>> layers_;
};

class IMarkerSymbol;

class MarkerFillSymbol final
    : public Cloneable<MarkerFillSymbol, FillSymbolBase, IMarkerFillSymbol> {
 public:
  MarkerFillSymbol();
  Ref<IMarkerSymbol> MarkerSymbol() const;  // a copy
  void SetMarkerSymbol(const Ref<IMarkerSymbol>& m);
  double SeparationX = 8, SeparationY = 8;  // points between marker centres
  void Draw(Canvas& canvas, const IGeometry& geometry) const override;
  std::string_view ClassTag() const override { return "MarkerFillSymbol"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 private:
  Owned<IMarkerSymbol> marker_;
};

class PictureFillSymbol final
    : public Cloneable<PictureFillSymbol, FillSymbolBase, IPictureFillSymbol> {
 public:
  std::vector<uint8_t> PictureData;  // PNG bytes of the tile; empty = none
  double XScale = 1, YScale = 1;
  void Draw(Canvas& canvas, const IGeometry& geometry) const override;
  std::string_view ClassTag() const override { return "PictureFillSymbol"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

  // The picture decoded, as a new reference the caller destroys; null when there is none, it
  // does not decode or it holds more than DrawableLimits::kMaxPicturePixels. A picture is
  // decoded once and shared by the symbol's copies, not at every draw of every bar; a symbol
  // whose PictureData changed decodes its own again.
  cairo_surface_t* DecodedPicture() const;

 private:
  struct Decoded;
  mutable std::shared_ptr<Decoded> decoded_;
};

class LineFillSymbol final : public Cloneable<LineFillSymbol, FillSymbolBase, ILineFillSymbol> {
 public:
  LineFillSymbol();
  Ref<ILineSymbol> LineSymbol() const { return CloneOf<ILineSymbol>(line_.get()); }
  void SetLineSymbol(const Ref<ILineSymbol>& l) { line_ = CloneOf<ILineSymbol>(l); }
  double Angle = 45;      // degrees
  double Separation = 4;  // points
  double Offset = 0;      // points
  void Draw(Canvas& canvas, const IGeometry& geometry) const override;
  std::string_view ClassTag() const override { return "LineFillSymbol"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 private:
  Owned<ILineSymbol> line_;
};

// ---- Marker backgrounds -------------------------------------------------------------------

class IMarkerBackground : public virtual IClone, public virtual IPersistStream {
 public:
  // Grows `bounds` by what the background adds around a marker drawn at `position` whose own
  // extent is `markerBounds`.
  virtual void QueryBoundary(const DisplayTransformation& t, const Point& position,
                             const Envelope& markerBounds, Envelope& bounds) const = 0;
  virtual void Draw(Canvas& canvas, const Point& position, const Envelope& markerBounds) const = 0;
};

class ICallout : public virtual IMarkerBackground {
 public:
  virtual Ref<Point> AnchorPoint() const = 0;  // a copy; empty when unset
  virtual void SetAnchorPoint(const Ref<Point>& p) = 0;
  virtual double LeaderTolerance() const = 0;  // points
  virtual void SetLeaderTolerance(double points) = 0;
};

class ILineCallout : public virtual ICallout {
 public:
  virtual Ref<ILineSymbol> LeaderLine() const = 0;  // a copy
  virtual void SetLeaderLine(const Ref<ILineSymbol>& l) = 0;
  virtual double Gap() const = 0;  // points between the marker's box and the leader's end
  virtual void SetGap(double points) = 0;
};

// The leader of a line callout: from the anchor point to the nearest point of the marker's
// box, stopping Gap points short of it. Drawn (and counted in the bounds) only when the anchor
// is set and lies farther than LeaderTolerance from the marker's position.
struct LeaderGeometry {
  bool drawn = false;
  Point from;  // at the anchor
  Point to;    // near the marker's box
};

class LineCallout final : public Cloneable<LineCallout, ILineCallout> {
 public:
  LineCallout();
  Ref<Point> AnchorPoint() const override;
  void SetAnchorPoint(const Ref<Point>& p) override;
  double LeaderTolerance() const override { return tolerance_; }
  void SetLeaderTolerance(double points) override { tolerance_ = points; }
  Ref<ILineSymbol> LeaderLine() const override { return CloneOf<ILineSymbol>(leader_.get()); }
  void SetLeaderLine(const Ref<ILineSymbol>& l) override { leader_ = CloneOf<ILineSymbol>(l); }
  const Ref<ILineSymbol>& LeaderLineRef() const { return leader_.get(); }
  double Gap() const override { return gap_; }
  void SetGap(double points) override { gap_ = points; }

  LeaderGeometry Leader(const DisplayTransformation& t, const Point& position,
                        const Envelope& markerBounds) const;
  void QueryBoundary(const DisplayTransformation& t, const Point& position,
                     const Envelope& markerBounds, Envelope& bounds) const override;
  void Draw(Canvas& canvas, const Point& position, const Envelope& markerBounds) const override;
  std::string_view ClassTag() const override { return "LineCallout"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 private:
  Point anchor_;  // empty when unset
  double tolerance_ = 0;
  double gap_ = 0;
  Owned<ILineSymbol> leader_;
};

class IMarkerBackgroundSupport : public virtual Object {
 public:
  virtual Ref<IMarkerBackground> Background() const = 0;            // a copy; empty = none
  virtual void SetBackground(const Ref<IMarkerBackground>& b) = 0;  // empty removes it
};

// ---- Markers ------------------------------------------------------------------------------

class IMarkerSymbol : public virtual ISymbol {
 public:
  virtual double Size() const = 0;  // points
  virtual void SetSize(double points) = 0;
  virtual Ref<IColor> Color() const = 0;
  virtual void SetColor(const Ref<IColor>& c) = 0;
  virtual double Angle() const = 0;  // degrees
  virtual void SetAngle(double degrees) = 0;
  // The marker's own extent drawn at the point, without any background.
  virtual Ref<Envelope> MarkerBounds(const DisplayTransformation& t, const Point& at) const = 0;
};

class MarkerSymbolBase : public virtual IMarkerSymbol {
 public:
  double Size() const override { return size_; }
  void SetSize(double points) override { size_ = points; }
  Ref<IColor> Color() const override { return CloneOf<IColor>(color_.get()); }
  void SetColor(const Ref<IColor>& c) override { color_ = CloneOf<IColor>(c); }
  const Ref<IColor>& ColorRef() const { return color_.get(); }
  double Angle() const override { return angle_; }
  void SetAngle(double degrees) override { angle_ = degrees; }
  // MarkerBounds of a geometry's point (or of its envelope's centre), then the background.
  void QueryBoundary(const DisplayTransformation& t, const IGeometry& geometry,
                     Envelope& bounds) const override;

 protected:
  void SaveBase(ObjectOutStream& out) const;
  void LoadBase(ObjectInStream& in);
  // The background of symbols that support one (empty otherwise).
  virtual const IMarkerBackground* BackgroundPtr() const { return nullptr; }
  double size_ = 8;
  double angle_ = 0;
  Owned<IColor> color_{MakeRgb(0, 0, 0)};
};

enum class MarkerStyle : int32_t { Circle = 0, Square = 1, Cross = 2, X = 3, Diamond = 4 };

class ISimpleMarkerSymbol : public virtual IMarkerSymbol {};

// An S x S box centred on its point (the outline adds half its size on each side).
class SimpleMarkerSymbol final : public Cloneable<SimpleMarkerSymbol, MarkerSymbolBase,
                                                  ISimpleMarkerSymbol, IMarkerBackgroundSupport> {
 public:
  MarkerStyle Style = MarkerStyle::Circle;
  bool Outline = false;
  double OutlineSize = 1;
  Ref<IColor> OutlineColor() const { return CloneOf<IColor>(outlineColor_.get()); }
  void SetOutlineColor(const Ref<IColor>& c) { outlineColor_ = CloneOf<IColor>(c); }
  Ref<IMarkerBackground> Background() const override;
  void SetBackground(const Ref<IMarkerBackground>& b) override;

  Ref<Envelope> MarkerBounds(const DisplayTransformation& t, const Point& at) const override;
  void Draw(Canvas& canvas, const IGeometry& geometry) const override;
  std::string_view ClassTag() const override { return "SimpleMarkerSymbol"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 protected:
  const IMarkerBackground* BackgroundPtr() const override { return background_.get().get(); }

 private:
  Owned<IColor> outlineColor_{MakeRgb(0, 0, 0)};
  Owned<IMarkerBackground> background_;
};

// ---- Bar chart marker ---------------------------------------------------------------------

class ISymbolArray : public virtual Object {
 public:
  virtual int32_t SymbolCount() const = 0;
  virtual Ref<ISymbol> Symbol(int32_t index) const = 0;    // the held symbol; raises 9
  virtual void AddSymbol(const Ref<ISymbol>& symbol) = 0;  // keeps the reference
  virtual void ClearSymbols() = 0;
  virtual void DeleteSymbol(int32_t index) = 0;
  virtual void InsertSymbol(int32_t index, const Ref<ISymbol>& symbol) = 0;
  virtual void SetSymbol(int32_t index, const Ref<ISymbol>& symbol) = 0;
};

// A plain list of symbols by reference (the dialog's symbol per chart field).
class SymbolArray final : public ISymbolArray {
 public:
  int32_t SymbolCount() const override { return static_cast<int32_t>(symbols_.size()); }
  Ref<ISymbol> Symbol(int32_t index) const override;
  void AddSymbol(const Ref<ISymbol>& symbol) override { symbols_.push_back(symbol); }
  void ClearSymbols() override { symbols_.clear(); }
  void DeleteSymbol(int32_t index) override;
  void InsertSymbol(int32_t index, const Ref<ISymbol>& symbol) override;
  void SetSymbol(int32_t index, const Ref<ISymbol>& symbol) override;

 private:
  std::vector<Ref<ISymbol>> symbols_;
};

class IChartSymbol : public virtual Object {
 public:
  virtual double MaxValue() const = 0;
  virtual void SetMaxValue(double v) = 0;
  virtual int32_t ValueCount() const = 0;
  virtual double Value(int32_t index) const = 0;       // raises 9 out of range
  virtual void SetValue(int32_t index, double v) = 0;  // grows the value list as needed
};

class IBarChartSymbol : public virtual Object {
 public:
  virtual bool ShowAxes() const = 0;
  virtual void SetShowAxes(bool b) = 0;
  virtual double Spacing() const = 0;  // points
  virtual void SetSpacing(double points) = 0;
  virtual bool VerticalBars() const = 0;
  virtual void SetVerticalBars(bool b) = 0;
  virtual double Width() const = 0;  // points
  virtual void SetWidth(double points) = 0;
};

class I3DChartSymbol : public virtual Object {
 public:
  virtual bool Display3D() const = 0;
  virtual void SetDisplay3D(bool b) = 0;
  virtual double Thickness() const = 0;  // points
  virtual void SetThickness(double points) = 0;
};

// Geometry of a bar chart drawn at a point, in map units. Bounds, placement, labels and
// drawing all use this one computation.
struct BarChartGeometry {
  struct Bar {
    Envelope face;      // the front rectangle
    Polygon top, side;  // 3D depth faces (empty when not 3D)
    bool negative = false;
  };
  std::vector<Bar> bars;  // one per value, in value order
  double zeroY = 0;       // the zero line, through the anchor point
  double faceXMin = 0, faceXMax = 0;
  double depthX = 0, depthY = 0;  // 3D offsets (0 when not 3D)
  Envelope faces;                 // union of the front faces
  Envelope bounds;                // faces and depth
};

// n bars of width W with gap G: the face is n W + (n - 1) G wide and centred on the anchor;
// bar i is |v_i| / MaxValue x Size high, upwards for v_i >= 0 and downwards otherwise, from the
// zero line through the anchor. 3D adds Thickness x cos 45 to the right and Thickness x sin 45
// upwards. Bar i takes fill symbol i (of the symbol array); bars without one are drawn with a
// grey fill.
class BarChartSymbol final
    : public Cloneable<BarChartSymbol, MarkerSymbolBase, ISymbolArray, IChartSymbol,
                       IBarChartSymbol, I3DChartSymbol, IMarkerBackgroundSupport> {
 public:
  // A new bar chart symbol carries a line callout as its background, with no anchor point.
  BarChartSymbol();

  // ISymbolArray: the fill symbols, by reference.
  int32_t SymbolCount() const override { return static_cast<int32_t>(symbols_.size()); }
  Ref<ISymbol> Symbol(int32_t index) const override;
  void AddSymbol(const Ref<ISymbol>& symbol) override;
  void ClearSymbols() override { symbols_.clear(); }
  void DeleteSymbol(int32_t index) override;
  void InsertSymbol(int32_t index, const Ref<ISymbol>& symbol) override;
  void SetSymbol(int32_t index, const Ref<ISymbol>& symbol) override;

  double MaxValue() const override { return maxValue_; }
  void SetMaxValue(double v) override { maxValue_ = v; }
  int32_t ValueCount() const override { return static_cast<int32_t>(values_.size()); }
  double Value(int32_t index) const override;
  void SetValue(int32_t index, double v) override;

  bool ShowAxes() const override { return showAxes_; }
  void SetShowAxes(bool b) override { showAxes_ = b; }
  double Spacing() const override { return spacing_; }
  void SetSpacing(double points) override { spacing_ = points; }
  bool VerticalBars() const override { return verticalBars_; }
  void SetVerticalBars(bool b) override { verticalBars_ = b; }
  double Width() const override { return width_; }
  void SetWidth(double points) override { width_ = points; }

  bool Display3D() const override { return display3D_; }
  void SetDisplay3D(bool b) override { display3D_ = b; }
  double Thickness() const override { return thickness_; }
  void SetThickness(double points) override { thickness_ = points; }

  Ref<IMarkerBackground> Background() const override;
  void SetBackground(const Ref<IMarkerBackground>& b) override;
  const Ref<IMarkerBackground>& BackgroundRef() const { return background_.get(); }

  Ref<ILineSymbol> AxesSymbol() const { return CloneOf<ILineSymbol>(axes_.get()); }
  void SetAxesSymbol(const Ref<ILineSymbol>& l) { axes_ = CloneOf<ILineSymbol>(l); }

  BarChartGeometry Geometry(const DisplayTransformation& t, const Point& at) const;
  Ref<Envelope> MarkerBounds(const DisplayTransformation& t, const Point& at) const override;
  void Draw(Canvas& canvas, const IGeometry& geometry) const override;
  std::string_view ClassTag() const override { return "BarChartSymbol"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 protected:
  const IMarkerBackground* BackgroundPtr() const override { return background_.get().get(); }

 private:
  std::vector<Owned<ISymbol>> symbols_;
  std::vector<double> values_;
  double maxValue_ = 0;
  bool showAxes_ = false;
  double spacing_ = 0;
  bool verticalBars_ = true;
  double width_ = 6;
  bool display3D_ = false;
  double thickness_ = 0;
  Owned<IMarkerBackground> background_;
  Owned<ILineSymbol> axes_;
};

// ---- Text ---------------------------------------------------------------------------------

enum class HAlign : int32_t { Left = 0, Center = 1, Right = 2, Full = 3 };
enum class VAlign : int32_t { Top = 0, Center = 1, Baseline = 2, Bottom = 3 };

class ITextSymbol : public virtual ISymbol {
 public:
  virtual Ref<StdFont> Font() const = 0;  // a copy
  virtual void SetFont(const Ref<StdFont>& f) = 0;
  virtual double Size() const = 0;  // points
  virtual void SetSize(double points) = 0;
  virtual Ref<IColor> Color() const = 0;
  virtual void SetColor(const Ref<IColor>& c) = 0;
  virtual HAlign HorizontalAlignment() const = 0;
  virtual void SetHorizontalAlignment(HAlign a) = 0;
  virtual VAlign VerticalAlignment() const = 0;
  virtual void SetVerticalAlignment(VAlign a) = 0;
  virtual double Angle() const = 0;
  virtual void SetAngle(double degrees) = 0;
  // The text drawn and measured (a text element sets it on its own copy).
  virtual const std::string& Text() const = 0;
  virtual void SetText(std::string text) = 0;
};

class TextSymbol final : public Cloneable<TextSymbol, ITextSymbol> {
 public:
  TextSymbol();
  Ref<StdFont> Font() const override { return CloneOf<StdFont>(font_.get()); }
  void SetFont(const Ref<StdFont>& f) override;  // also takes the font's size
  double Size() const override { return size_; }
  void SetSize(double points) override { size_ = points; }
  Ref<IColor> Color() const override { return CloneOf<IColor>(color_.get()); }
  void SetColor(const Ref<IColor>& c) override { color_ = CloneOf<IColor>(c); }
  const Ref<IColor>& ColorRef() const { return color_.get(); }
  const Ref<StdFont>& FontRef() const { return font_.get(); }
  HAlign HorizontalAlignment() const override { return halign_; }
  void SetHorizontalAlignment(HAlign a) override { halign_ = a; }
  VAlign VerticalAlignment() const override { return valign_; }
  void SetVerticalAlignment(VAlign a) override { valign_ = a; }
  double Angle() const override { return angle_; }
  void SetAngle(double degrees) override { angle_ = degrees; }
  const std::string& Text() const override { return text_; }
  void SetText(std::string text) override { text_ = std::move(text); }

  // The box of the text drawn at a point, with the alignments, measured with the font it is
  // drawn with.
  Ref<Envelope> TextBounds(const DisplayTransformation& t, const Point& at) const;
  void QueryBoundary(const DisplayTransformation& t, const IGeometry& geometry,
                     Envelope& bounds) const override;
  void Draw(Canvas& canvas, const IGeometry& geometry) const override;
  std::string_view ClassTag() const override { return "TextSymbol"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 private:
  Owned<StdFont> font_;
  double size_ = 8;
  Owned<IColor> color_{MakeRgb(0, 0, 0)};
  HAlign halign_ = HAlign::Center;
  VAlign valign_ = VAlign::Baseline;
  double angle_ = 0;
  std::string text_;
};

}  // namespace platform
