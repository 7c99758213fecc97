// Symbols: their properties, the one geometry computation of each kind that bounds and drawing
// share, and their stream persistence. Drawing itself is in draw.cpp.
#include "platform/display/symbols.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>

#include "platform/display/canvas.h"
#include "platform/display/drawable_limits.h"
#include "platform/display/text_metrics.h"

namespace platform {

namespace {

// A chart of more bars than this is a caller's fault (a runaway index), not a chart.
constexpr int32_t kMaxChartValues = 65536;

// Valid indices run from 0 to count - 1. The insertion methods pass size + 1 as the count, so that
// an index equal to the size is accepted and appends: with 3 symbols, 3 is a valid place to insert
// but not to read.
void CheckIndex(int32_t index, size_t count, const char* source) {
  if (index < 0 || static_cast<size_t>(index) >= count) {
    Raise(kErrSubscript, source, "Subscript out of range");
  }
}

// An enum stored as its number, checked against the enum's range on reading.
template <class E>
void WriteEnum(ObjectOutStream& out, E e) {
  out.WriteInt32(static_cast<int32_t>(e));
}

// Relies on the enumerators being numbered from 0 without gaps, with last the highest of them. An
// enumerator added after it must replace it in the Load that names it, or streams written with the
// new value are refused on reading.
template <class E>
E ReadEnum(ObjectInStream& in, E last, const char* what) {
  int32_t v = in.ReadInt32();
  if (v < 0 || v > static_cast<int32_t>(last)) in.Fail(std::string(what) + " out of range");
  return static_cast<E>(v);
}

// Envelope of a geometry grown by half a line width in points on each side: what a line of
// that width drawn along the geometry covers. Nothing for an empty geometry.
void UnionGrown(const DisplayTransformation& t, const IGeometry& geometry, double widthPoints,
                Envelope& bounds) {
  if (geometry.IsEmpty()) return;
  Ref<Envelope> e = geometry.GetEnvelope();
  // The absolute value keeps a negative result from shrinking the envelope. On a preview, where a
  // point is 4/3 pixel, a width of 3 points is 4 units, so half is 2 and an envelope from 0 to 10
  // becomes -2 to 12.
  double half = std::abs(t.FromPoints(widthPoints)) / 2;
  e->Expand(half, half);
  bounds.Union(*e);
}

}  // namespace

// ---- Lines --------------------------------------------------------------------------------

void LineSymbolBase::QueryBoundary(const DisplayTransformation& t, const IGeometry& geometry,
                                   Envelope& bounds) const {
  UnionGrown(t, geometry, width_, bounds);
}

// SaveBase and LoadBase must name the same fields in the same order, and each derived Save and
// Load calls them before its own fields. A field moved or added on one side only makes everything
// read after it wrong.
void LineSymbolBase::SaveBase(ObjectOutStream& out) const {
  out.WriteDouble(width_);
  out.WriteObject(color_.get());
}

void LineSymbolBase::LoadBase(ObjectInStream& in) {
  width_ = ReadLineWidth(in, "line width");
  color_ = in.ReadObjectAs<IColor>();
}

void SimpleLineSymbol::Save(ObjectOutStream& out) const {
  SaveBase(out);
  WriteEnum(out, Style);
}

void SimpleLineSymbol::Load(ObjectInStream& in) {
  LoadBase(in);
  Style = ReadEnum(in, LineStyle::InsideFrame, "line style");
}

void CartographicLineSymbol::Save(ObjectOutStream& out) const {
  SaveBase(out);
  WriteEnum(out, Cap);
  WriteEnum(out, Join);
  out.WriteDouble(MiterLimit);
  out.WriteUInt32(static_cast<uint32_t>(Template.size()));
  for (const auto& [mark, gap] : Template) {
    out.WriteDouble(mark);
    out.WriteDouble(gap);
  }
  out.WriteDouble(Interval);
}

void CartographicLineSymbol::Load(ObjectInStream& in) {
  LoadBase(in);
  Cap = ReadEnum(in, LineCap::Square, "line cap");
  Join = ReadEnum(in, LineJoin::Bevel, "line join");
  // Unlike the dash lengths and gaps below, the mitre limit has no range to keep to; it only has
  // to be finite.
  MiterLimit = ReadFinite(in, "mitre limit");
  // 16 is the size of one entry, two doubles of 8 bytes, and must follow if an entry gains a
  // field.
  uint32_t n = in.ReadCount(16);
  // Load may run on a symbol that already has dashes; without the clear, the stream's dashes would
  // be added after the old ones.
  Template.clear();
  Template.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    double mark = ReadSize(in, "dash length");
    double gap = ReadSize(in, "dash gap");
    Template.emplace_back(mark, gap);
  }
  Interval = ReadSize(in, "dash interval");
}

// ---- Fills --------------------------------------------------------------------------------

void FillSymbolBase::QueryBoundary(const DisplayTransformation& t, const IGeometry& geometry,
                                   Envelope& bounds) const {
  // Only the outline's width counts, not its own QueryBoundary. Without an outline the width is 0
  // and the bounds grow by exactly the geometry's envelope.
  UnionGrown(t, geometry, outline_ ? outline_->Width() : 0, bounds);
}

void FillSymbolBase::SaveBase(ObjectOutStream& out) const {
  out.WriteObject(color_.get());
  out.WriteObject(outline_.get());
}

void FillSymbolBase::LoadBase(ObjectInStream& in) {
  color_ = in.ReadObjectAs<IColor>();
  outline_ = in.ReadObjectAs<ILineSymbol>();
}

void SimpleFillSymbol::Save(ObjectOutStream& out) const {
  SaveBase(out);
  WriteEnum(out, Style);
}

void SimpleFillSymbol::Load(ObjectInStream& in) {
  LoadBase(in);
  Style = ReadEnum(in, FillStyle::DiagonalCross, "fill style");
}

Ref<IFillSymbol> MultiLayerFillSymbol::Layer(int32_t i) const {
  CheckIndex(i, layers_.size(), "MultiLayerFillSymbol");
  return layers_[static_cast<size_t>(i)].get();
}

// A new layer goes to the front, so index 0 is always the one added last: after adding A and then
// B, Layer(0) is B and Layer(1) is A. A null layer is refused because QueryBoundary calls each
// layer without a test.
void MultiLayerFillSymbol::AddLayer(const Ref<IFillSymbol>& layer) {
  if (!layer) RaiseObjectNotSet();
  layers_.insert(layers_.begin(), Owned<IFillSymbol>(layer));
}

void MultiLayerFillSymbol::QueryBoundary(const DisplayTransformation& t, const IGeometry& geometry,
                                         Envelope& bounds) const {
  // The bounds are those of the layers together. This symbol's own outline, though saved and
  // loaded, adds nothing here, and with no layers the bounds stay as they were.
  for (const auto& layer : layers_) layer->QueryBoundary(t, geometry, bounds);
}

void MultiLayerFillSymbol::Save(ObjectOutStream& out) const {
  SaveBase(out);
  out.WriteUInt32(static_cast<uint32_t>(layers_.size()));
  for (const auto& layer : layers_) out.WriteObject(layer.get());
}

void MultiLayerFillSymbol::Load(ObjectInStream& in) {
  LoadBase(in);
  uint32_t n = in.ReadCount();
  layers_.clear();
  layers_.reserve(n);
  // Appends rather than calling AddLayer, which would put each layer in front of the one before
  // and reverse the saved order.
  for (uint32_t i = 0; i < n; ++i) layers_.emplace_back(in.ReadObjectAs<IFillSymbol>(false));
}

MarkerFillSymbol::MarkerFillSymbol() : marker_(New<SimpleMarkerSymbol>()) {}

// Getter and setter both work on clones, so a change to the marker handed out, or to the one
// passed in, does not reach the fill. To change the marker, get it, alter it and set it again.
Ref<IMarkerSymbol> MarkerFillSymbol::MarkerSymbol() const {
  return CloneOf<IMarkerSymbol>(marker_.get());
}

void MarkerFillSymbol::SetMarkerSymbol(const Ref<IMarkerSymbol>& m) {
  marker_ = CloneOf<IMarkerSymbol>(m);
}

void MarkerFillSymbol::Save(ObjectOutStream& out) const {
  SaveBase(out);
  out.WriteObject(marker_.get());
  out.WriteDouble(SeparationX);
  out.WriteDouble(SeparationY);
}

void MarkerFillSymbol::Load(ObjectInStream& in) {
  LoadBase(in);
  marker_ = in.ReadObjectAs<IMarkerSymbol>();
  SeparationX = ReadSize(in, "marker separation");
  SeparationY = ReadSize(in, "marker separation");
}

void PictureFillSymbol::Save(ObjectOutStream& out) const {
  SaveBase(out);
  out.WriteBytes(PictureData);
  out.WriteDouble(XScale);
  out.WriteDouble(YScale);
}

namespace {

// The pixels a PNG declares in its header, read without decoding it; none for bytes that are
// no PNG (they do not decode either).
std::optional<uint64_t> PngPixels(const std::vector<uint8_t>& png) {
  // The eight bytes that open every PNG. The header chunk's length follows at byte 8, its type at
  // 12, the width at 16 and the height at 20, so 24 bytes are needed before any of them is read.
  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The signature, then the header chunk: its length, "IHDR", the width and the height.
  if (png.size() < 24 || std::memcmp(png.data(), kSignature, 8) != 0 ||
      std::memcmp(png.data() + 12, "IHDR", 4) != 0)
    return std::nullopt;
  // PNG stores its numbers with the high byte first: the bytes 0, 0, 16, 0 give 16 << 8 = 4096.
  // Each byte is widened to 64 bits before its shift, so a set top bit stays a plain value.
  const auto big = [&](size_t at) {
    return uint64_t{png[at]} << 24 | uint64_t{png[at + 1]} << 16 | uint64_t{png[at + 2]} << 8 |
           uint64_t{png[at + 3]};
  };
  // Both factors are below 2^32, so the product fits in 64 bits and cannot wrap round to a small
  // number that would pass the limit.
  return big(16) * big(20);
}

// A picture of 4096 x 4096 is exactly 2^24 pixels and passes; 4097 x 4096 does not. Bytes without
// a PNG header count as not too large and are left to fail in decoding.
bool PictureTooLarge(const std::vector<uint8_t>& png) {
  const auto pixels = PngPixels(png);
  return pixels && *pixels > DrawableLimits::kMaxPicturePixels;
}

struct PngReader {
  const std::vector<uint8_t>* bytes;
  size_t pos = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<PngReader*>(closure);
  // A request for more bytes than are left fails as a whole, and pos stays where it was, so
  // truncated data ends the decoding with an error instead of a read past the end.
  if (r->pos + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, r->bytes->data() + r->pos, length);
  r->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// The decoded picture, and the bytes it was decoded from. Symbols are drawn on one thread.
struct PictureFillSymbol::Decoded {
  std::vector<uint8_t> source;
  cairo_surface_t* surface = nullptr;
  ~Decoded() {
    if (surface) cairo_surface_destroy(surface);
  }
};

// Gives the caller a reference of its own, to be released with cairo_surface_destroy, or null when
// there is no picture, it is too large or it does not decode. That reference keeps the surface
// alive even if the symbol's picture is replaced meanwhile.
cairo_surface_t* PictureFillSymbol::DecodedPicture() const {
  // The size is checked here as well as in Load, because PictureData can also be filled without
  // going through a stream.
  if (PictureData.empty() || PictureTooLarge(PictureData)) return nullptr;
  std::shared_ptr<Decoded> decoded = decoded_;
  // Comparing the bytes themselves finds any change to PictureData, so nobody who assigns it has
  // to reset the cache. The price is a comparison of the whole picture on each call.
  if (!decoded || decoded->source != PictureData) {
    // Copies that share the old picture keep it.
    decoded = std::make_shared<Decoded>();
    decoded->source = PictureData;
    // The reader points into the object's own copy of the bytes, which must stay unchanged until
    // the decoding below is done.
    PngReader reader{&decoded->source};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
      decoded->surface = surface;
    } else {
      // On failure cairo returns a surface in an error state rather than null, and that one must
      // be destroyed too.
      cairo_surface_destroy(surface);
    }
    // Stored even when decoding failed, so that bad bytes are tried once and not again at each
    // drawing.
    decoded_ = decoded;
  }
  return decoded->surface ? cairo_surface_reference(decoded->surface) : nullptr;
}

void PictureFillSymbol::Load(ObjectInStream& in) {
  LoadBase(in);
  PictureData = in.ReadBytes();
  if (PictureTooLarge(PictureData)) {
    // PngPixels surely has a value here, as PictureTooLarge is true only when the header could be
    // read.
    in.Fail("picture of " + std::to_string(*PngPixels(PictureData)) + " pixels, more than " +
            std::to_string(DrawableLimits::kMaxPicturePixels));
  }
  XScale = ReadPictureScale(in, "picture scale");
  YScale = ReadPictureScale(in, "picture scale");
  // The cache would notice the new bytes by itself; the reset lets go of the former picture now
  // instead of at the next drawing.
  decoded_.reset();
}

LineFillSymbol::LineFillSymbol() : line_(New<SimpleLineSymbol>()) {}

void LineFillSymbol::Save(ObjectOutStream& out) const {
  SaveBase(out);
  out.WriteObject(line_.get());
  out.WriteDouble(Angle);
  out.WriteDouble(Separation);
  out.WriteDouble(Offset);
}

void LineFillSymbol::Load(ObjectInStream& in) {
  LoadBase(in);
  line_ = in.ReadObjectAs<ILineSymbol>();
  Angle = ReadFinite(in, "line fill angle");
  Separation = ReadSize(in, "line fill separation");
  // The offset may be negative, down to minus the largest size, while the separation may not.
  Offset = ReadOffset(in, "line fill offset");
}

// ---- Line callout -------------------------------------------------------------------------

LineCallout::LineCallout() : leader_(New<SimpleLineSymbol>()) {}

// An anchor that was never set, or was set to null or an empty point, comes back as null.
// Otherwise the caller gets a new point, and moving it does not move the anchor.
Ref<Point> LineCallout::AnchorPoint() const {
  if (anchor_.IsEmpty()) return nullptr;
  return New<Point>(anchor_);
}

void LineCallout::SetAnchorPoint(const Ref<Point>& p) {
  if (!p || p->IsEmpty()) {
    anchor_.SetEmpty();
  } else {
    anchor_ = *p;
  }
}

// Finds where the leader runs, or leaves drawn unset when there is none: no anchor, an empty
// marker box, an anchor within the tolerance of the position, or one inside the box. The tolerance
// is measured from the marker's position, not from the edge of its box.
LeaderGeometry LineCallout::Leader(const DisplayTransformation& t, const Point& position,
                                   const Envelope& markerBounds) const {
  LeaderGeometry g;
  if (anchor_.IsEmpty() || markerBounds.IsEmpty()) return g;
  double ax = anchor_.X(), ay = anchor_.Y();
  if (std::hypot(ax - position.X(), ay - position.Y()) <= t.FromPoints(tolerance_)) return g;
  if (markerBounds.Contains(ax, ay)) return g;
  // The nearest point of the box, then Gap short of it along the leader.
  double nx = std::clamp(ax, markerBounds.XMin(), markerBounds.XMax());
  double ny = std::clamp(ay, markerBounds.YMin(), markerBounds.YMax());
  double length = std::hypot(nx - ax, ny - ay);
  double gap = t.FromPoints(gap_);
  if (length <= gap) return g;  // the gap takes the whole leader
  // With the anchor at (0, 0), a box from x = 10 to 20 and y = -5 to 5, and a gap of 2, the
  // nearest point is (10, 0), length is 10 and k is 0.8, so the leader ends at (8, 0). A negative
  // gap makes k greater than 1 and carries the end past the edge of the box.
  double k = (length - gap) / length;
  g.drawn = true;
  g.from = anchor_;
  g.to = Point(ax + (nx - ax) * k, ay + (ny - ay) * k);
  return g;
}

void LineCallout::QueryBoundary(const DisplayTransformation& t, const Point& position,
                                const Envelope& markerBounds, Envelope& bounds) const {
  if (!leader_) return;  // nothing is drawn without a leader line
  LeaderGeometry g = Leader(t, position, markerBounds);
  if (!g.drawn) return;
  UnionGrown(t, Line(g.from, g.to), leader_->Width(), bounds);
}

void LineCallout::Save(ObjectOutStream& out) const {
  WritePointFields(out, anchor_);
  out.WriteDouble(tolerance_);
  out.WriteDouble(gap_);
  out.WriteObject(leader_.get());
}

void LineCallout::Load(ObjectInStream& in) {
  anchor_ = ReadPointFields(in);
  tolerance_ = ReadSize(in, "leader tolerance");
  // Read as an offset because the gap may be negative, unlike the tolerance before it.
  gap_ = ReadOffset(in, "leader gap");
  leader_ = in.ReadObjectAs<ILineSymbol>();
}

// ---- Markers ------------------------------------------------------------------------------

void MarkerSymbolBase::QueryBoundary(const DisplayTransformation& t, const IGeometry& geometry,
                                     Envelope& bounds) const {
  Point at;
  if (!SymbolPosition(geometry, at)) return;
  Ref<Envelope> own = MarkerBounds(t, at);
  bounds.Union(*own);
  // The background is given the marker's own box, not the accumulated bounds: those may already
  // cover other things, and the leader would then stop at the wrong edge.
  if (const IMarkerBackground* background = BackgroundPtr()) {
    background->QueryBoundary(t, at, *own, bounds);
  }
}

void MarkerSymbolBase::SaveBase(ObjectOutStream& out) const {
  out.WriteDouble(size_);
  out.WriteDouble(angle_);
  out.WriteObject(color_.get());
}

void MarkerSymbolBase::LoadBase(ObjectInStream& in) {
  size_ = ReadSize(in, "marker size");
  angle_ = ReadFinite(in, "marker angle");
  color_ = in.ReadObjectAs<IColor>();
}

Ref<IMarkerBackground> SimpleMarkerSymbol::Background() const {
  return CloneOf<IMarkerBackground>(background_.get());
}

void SimpleMarkerSymbol::SetBackground(const Ref<IMarkerBackground>& b) {
  background_ = CloneOf<IMarkerBackground>(b);
}

Ref<Envelope> SimpleMarkerSymbol::MarkerBounds(const DisplayTransformation& t,
                                               const Point& at) const {
  // The outline is centred on the marker's edge, so half of it lies outside. A size of 10 units
  // with an outline of 2 gives half = 5 + 1 = 6, a box 12 units wide.
  double half = std::abs(t.FromPoints(size_)) / 2;
  if (Outline) half += std::abs(t.FromPoints(OutlineSize)) / 2;
  return New<Envelope>(at.X() - half, at.Y() - half, at.X() + half, at.Y() + half);
}

void SimpleMarkerSymbol::Save(ObjectOutStream& out) const {
  SaveBase(out);
  WriteEnum(out, Style);
  out.WriteBool(Outline);
  out.WriteDouble(OutlineSize);
  out.WriteObject(outlineColor_.get());
  out.WriteObject(background_.get());
}

void SimpleMarkerSymbol::Load(ObjectInStream& in) {
  LoadBase(in);
  Style = ReadEnum(in, MarkerStyle::Diamond, "marker style");
  Outline = in.ReadBool();
  OutlineSize = ReadLineWidth(in, "marker outline size");
  outlineColor_ = in.ReadObjectAs<IColor>();
  background_ = in.ReadObjectAs<IMarkerBackground>();
}

// ---- Symbol arrays ------------------------------------------------------------------------

Ref<ISymbol> SymbolArray::Symbol(int32_t index) const {
  CheckIndex(index, symbols_.size(), "SymbolArray");
  return symbols_[static_cast<size_t>(index)];
}

// Later symbols move down by one, so several deletions by index should go from the highest to the
// lowest.
void SymbolArray::DeleteSymbol(int32_t index) {
  CheckIndex(index, symbols_.size(), "SymbolArray");
  symbols_.erase(symbols_.begin() + index);
}

void SymbolArray::InsertSymbol(int32_t index, const Ref<ISymbol>& symbol) {
  CheckIndex(index, symbols_.size() + 1, "SymbolArray");
  symbols_.insert(symbols_.begin() + index, symbol);
}

void SymbolArray::SetSymbol(int32_t index, const Ref<ISymbol>& symbol) {
  CheckIndex(index, symbols_.size(), "SymbolArray");
  symbols_[static_cast<size_t>(index)] = symbol;
}

// ---- Bar chart ----------------------------------------------------------------------------

BarChartSymbol::BarChartSymbol()
    : background_(New<LineCallout>()), axes_(New<SimpleLineSymbol>()) {}

Ref<ISymbol> BarChartSymbol::Symbol(int32_t index) const {
  CheckIndex(index, symbols_.size(), "BarChartSymbol");
  return symbols_[static_cast<size_t>(index)].get();
}

void BarChartSymbol::AddSymbol(const Ref<ISymbol>& symbol) { symbols_.emplace_back(symbol); }

void BarChartSymbol::DeleteSymbol(int32_t index) {
  CheckIndex(index, symbols_.size(), "BarChartSymbol");
  symbols_.erase(symbols_.begin() + index);
}

void BarChartSymbol::InsertSymbol(int32_t index, const Ref<ISymbol>& symbol) {
  CheckIndex(index, symbols_.size() + 1, "BarChartSymbol");
  symbols_.insert(symbols_.begin() + index, Owned<ISymbol>(symbol));
}

void BarChartSymbol::SetSymbol(int32_t index, const Ref<ISymbol>& symbol) {
  CheckIndex(index, symbols_.size(), "BarChartSymbol");
  symbols_[static_cast<size_t>(index)] = Owned<ISymbol>(symbol);
}

double BarChartSymbol::Value(int32_t index) const {
  CheckIndex(index, values_.size(), "BarChartSymbol");
  return values_[static_cast<size_t>(index)];
}

// Setting a value beyond the end fills the places between with zeros: index 4 on an empty chart
// makes five values, the first four 0, and each takes up a bar's width. The index is checked
// before the resize, so a runaway one allocates nothing.
void BarChartSymbol::SetValue(int32_t index, double v) {
  CheckIndex(index, kMaxChartValues, "BarChartSymbol");
  if (static_cast<size_t>(index) >= values_.size()) values_.resize(index + 1, 0.0);
  values_[static_cast<size_t>(index)] = v;
}

Ref<IMarkerBackground> BarChartSymbol::Background() const {
  return CloneOf<IMarkerBackground>(background_.get());
}

void BarChartSymbol::SetBackground(const Ref<IMarkerBackground>& b) {
  background_ = CloneOf<IMarkerBackground>(b);
}

// Lays the chart out around the point: centred on it across, with the zero line at its height, so
// that negative bars hang below it. Nothing is cached, so a changed property takes effect at the
// next call.
BarChartGeometry BarChartSymbol::Geometry(const DisplayTransformation& t, const Point& at) const {
  BarChartGeometry g;
  g.zeroY = at.Y();
  g.faceXMin = g.faceXMax = at.X();
  size_t n = values_.size();
  // This must come before the width is computed, as n is unsigned and n - 1 would wrap to a huge
  // number at 0.
  if (n == 0) return g;  // no value, no chart

  double w = t.FromPoints(width_), gap = t.FromPoints(spacing_), size = t.FromPoints(size_);
  // Three bars of width 10 with gaps of 2 make 34; centred on x = 100, the face runs from 83 to
  // 117 and the bars start at 83, 95 and 107.
  double faceWidth = static_cast<double>(n) * w + static_cast<double>(n - 1) * gap;
  g.faceXMin = at.X() - faceWidth / 2;
  g.faceXMax = g.faceXMin + faceWidth;
  if (display3D_ && thickness_ != 0) {
    double depth = t.FromPoints(thickness_);
    // The depth runs at 45 degrees, up and to the right for a positive thickness: a thickness of
    // 10 units gives about 7.07 each way.
    g.depthX = depth * std::cos(std::numbers::pi / 4);
    g.depthY = depth * std::sin(std::numbers::pi / 4);
  }
  bool depth = g.depthX != 0 || g.depthY != 0;

  // Each bar is built where it stays: a bar holds three geometries, not cheap to move.
  g.bars.resize(n);
  for (size_t i = 0; i < n; ++i) {
    double v = values_[i];
    // A bar of no known height (no maximum, or a value that is not a number) stands flat on
    // the zero line rather than dividing by zero.
    double h = maxValue_ > 0 ? std::abs(v) / maxValue_ * size : 0;
    if (!std::isfinite(h)) h = 0;
    BarChartGeometry::Bar& bar = g.bars[i];
    bar.negative = v < 0;
    double x0 = g.faceXMin + static_cast<double>(i) * (w + gap), x1 = x0 + w;
    bar.face.PutCoords(x0, bar.negative ? g.zeroY - h : g.zeroY, x1,
                       bar.negative ? g.zeroY : g.zeroY + h);
    // faces takes in the fronts alone, bounds the depth faces as well. MarkerBounds uses bounds,
    // so a 3D chart's leader stops at the edge of the box around its depth.
    g.faces.Union(bar.face);
    g.bounds.Union(bar.face);
    if (depth) {
      // The depth faces stand at the top of the face (for a downward bar: the zero line) and
      // along its right side.
      double yb = bar.face.YMin(), yt = bar.face.YMax(), dx = g.depthX, dy = g.depthY;
      bar.top.AddRing(
          {Point(x0, yt), Point(x0 + dx, yt + dy), Point(x1 + dx, yt + dy), Point(x1, yt)});
      bar.side.AddRing(
          {Point(x1, yb), Point(x1, yt), Point(x1 + dx, yt + dy), Point(x1 + dx, yb + dy)});
      g.bounds.Union(*bar.top.GetEnvelope());
      g.bounds.Union(*bar.side.GetEnvelope());
    }
  }
  return g;
}

Ref<Envelope> BarChartSymbol::MarkerBounds(const DisplayTransformation& t, const Point& at) const {
  return New<Envelope>(Geometry(t, at).bounds);
}

void BarChartSymbol::Save(ObjectOutStream& out) const {
  SaveBase(out);
  out.WriteUInt32(static_cast<uint32_t>(symbols_.size()));
  for (const auto& s : symbols_) out.WriteObject(s.get());
  out.WriteUInt32(static_cast<uint32_t>(values_.size()));
  for (double v : values_) out.WriteDouble(v);
  out.WriteDouble(maxValue_);
  out.WriteBool(showAxes_);
  out.WriteDouble(spacing_);
  out.WriteBool(verticalBars_);
  out.WriteDouble(width_);
  out.WriteBool(display3D_);
  out.WriteDouble(thickness_);
  out.WriteObject(background_.get());
  out.WriteObject(axes_.get());
}

void BarChartSymbol::Load(ObjectInStream& in) {
  LoadBase(in);
  uint32_t n = in.ReadCount();
  symbols_.clear();
  symbols_.reserve(n);
  for (uint32_t i = 0; i < n; ++i) symbols_.emplace_back(in.ReadObjectAs<ISymbol>());
  n = in.ReadCount(8);
  // The same limit as in SetValue, whose highest index is one less, so a chart filled through
  // SetValue can be read back. It is tested before the reserve.
  if (n > static_cast<uint32_t>(kMaxChartValues)) in.Fail("too many chart values");
  values_.clear();
  values_.reserve(n);
  // A value may be any double, as SetValue takes it; the geometry copes with non-finite ones.
  for (uint32_t i = 0; i < n; ++i) values_.push_back(in.ReadDouble());
  // Zero and negative maxima are accepted; Geometry then draws every bar flat on the zero line.
  maxValue_ = ReadFinite(in, "chart maximum");
  showAxes_ = in.ReadBool();
  spacing_ = ReadSize(in, "bar spacing");
  verticalBars_ = in.ReadBool();
  width_ = ReadSize(in, "bar width");
  display3D_ = in.ReadBool();
  thickness_ = ReadSize(in, "bar thickness");
  background_ = in.ReadObjectAs<IMarkerBackground>();
  axes_ = in.ReadObjectAs<ILineSymbol>();
}

// ---- Text ---------------------------------------------------------------------------------

TextSymbol::TextSymbol() : font_(New<StdFont>()) { size_ = font_->Size; }

void TextSymbol::SetFont(const Ref<StdFont>& f) {
  // Taken before the font is replaced, so a missing font raises while both fields still hold their
  // old values.
  size_ = f->Size;  // raises 91 for no font
  font_ = CloneOf<StdFont>(f);
}

Ref<Envelope> TextSymbol::TextBounds(const DisplayTransformation& t, const Point& at) const {
  TextLayout l = LayoutText(*this, t, at);
  // Without rotation the layout's box is returned as it is, with no rounding from sines and
  // cosines.
  if (angle_ == 0) return New<Envelope>(l.box);
  // The text turns about the start of its baseline, as it is drawn.
  double a = angle_ * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
  auto bounds = New<Envelope>();
  // The extent of a turned box is set by its four corners, so turning those is enough. At 90
  // degrees, a corner 10 right of and 2 above the origin goes to 2 left and 10 above.
  for (double x : {l.box.XMin(), l.box.XMax()}) {
    for (double y : {l.box.YMin(), l.box.YMax()}) {
      double rx = x - l.originX, ry = y - l.originY;
      bounds->UnionPoint(l.originX + rx * c - ry * s, l.originY + rx * s + ry * c);
    }
  }
  return bounds;
}

void TextSymbol::QueryBoundary(const DisplayTransformation& t, const IGeometry& geometry,
                               Envelope& bounds) const {
  Point at;
  if (!SymbolPosition(geometry, at)) return;
  bounds.Union(*TextBounds(t, at));
}

void TextSymbol::Save(ObjectOutStream& out) const {
  out.WriteObject(font_.get());
  out.WriteDouble(size_);
  out.WriteObject(color_.get());
  WriteEnum(out, halign_);
  WriteEnum(out, valign_);
  out.WriteDouble(angle_);
  out.WriteString(text_);
}

void TextSymbol::Load(ObjectInStream& in) {
  font_ = in.ReadObjectAs<StdFont>(false);
  // Size and font are stored separately and set directly here; SetFont would replace the stored
  // size with the font's.
  size_ = ReadSize(in, "text size");
  color_ = in.ReadObjectAs<IColor>();
  halign_ = ReadEnum(in, HAlign::Full, "horizontal alignment");
  valign_ = ReadEnum(in, VAlign::Bottom, "vertical alignment");
  angle_ = ReadFinite(in, "text angle");
  text_ = in.ReadString();
}

// Each class above that has both Save and Load has its line here. The bases, which have only
// SaveBase and LoadBase, are not listed.
PLATFORM_REGISTER_CLASS(SimpleLineSymbol);
PLATFORM_REGISTER_CLASS(CartographicLineSymbol);
PLATFORM_REGISTER_CLASS(SimpleFillSymbol);
PLATFORM_REGISTER_CLASS(MultiLayerFillSymbol);
PLATFORM_REGISTER_CLASS(MarkerFillSymbol);
PLATFORM_REGISTER_CLASS(PictureFillSymbol);
PLATFORM_REGISTER_CLASS(LineFillSymbol);
PLATFORM_REGISTER_CLASS(LineCallout);
PLATFORM_REGISTER_CLASS(SimpleMarkerSymbol);
PLATFORM_REGISTER_CLASS(BarChartSymbol);
PLATFORM_REGISTER_CLASS(TextSymbol);

}  // namespace platform
