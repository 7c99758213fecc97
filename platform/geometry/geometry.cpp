// Geometries: envelopes, segments, polylines, polygons, multipoints and spatial references,
// with their stream persistence.
#include "platform/geometry/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

// ---- Stream helpers -----------------------------------------------------------------------

namespace {

// The smallest a stored coordinate can take: one double's payload.
constexpr size_t kMinDoubleBytes = 8;
// A point: its empty flag and two coordinates.
constexpr size_t kMinPointBytes = 1 + 2 * kMinDoubleBytes;

// The stream form is a 32-bit count, then that many points; ReadPoints must stay its mirror.
void WritePoints(ObjectOutStream& out, const std::vector<Point>& points) {
  out.WriteUInt32(static_cast<uint32_t>(points.size()));
  for (const auto& p : points) WritePointFields(out, p);
}

std::vector<Point> ReadPoints(ObjectInStream& in) {
  // The least size an entry can take goes with the count, here 17 bytes for a flag and two
  // doubles. A change to WritePointFields has to be matched in kMinPointBytes.
  uint32_t n = in.ReadCount(kMinPointBytes);
  std::vector<Point> points;
  points.reserve(n);
  for (uint32_t i = 0; i < n; ++i) points.push_back(ReadPointFields(in));
  return points;
}

// Polyline paths and polygon rings share this nested form, so a change here alters the stored form
// of both.
void WritePointLists(ObjectOutStream& out, const std::vector<std::vector<Point>>& lists) {
  out.WriteUInt32(static_cast<uint32_t>(lists.size()));
  for (const auto& l : lists) WritePoints(out, l);
}

std::vector<std::vector<Point>> ReadPointLists(ObjectInStream& in) {
  // An empty inner list still takes the four bytes of its own count, which is the least an entry
  // can be.
  uint32_t n = in.ReadCount(4);
  std::vector<std::vector<Point>> lists;
  lists.reserve(n);
  for (uint32_t i = 0; i < n; ++i) lists.push_back(ReadPoints(in));
  return lists;
}

// Envelope of a set of points (empty points are skipped).
Ref<Envelope> EnvelopeOf(const std::vector<Point>& points, Envelope e = {}) {
  // The envelope passed in is the starting extent and is grown point by point; with the default it
  // stays empty unless a point with coordinates is met.
  for (const auto& p : points) {
    if (!p.IsEmpty()) e.UnionPoint(p.X(), p.Y());
  }
  return New<Envelope>(e);
}

void MovePoints(std::vector<Point>& points, double dx, double dy) {
  for (auto& p : points) {
    // Point::Move itself shifts without looking at the empty flag, so the check here keeps the
    // zero coordinates of empty points.
    if (!p.IsEmpty()) p.Move(dx, dy);
  }
}

// hypot avoids the overflow that squaring large differences would bring.
double Distance(const Point& a, const Point& b) { return std::hypot(b.X() - a.X(), b.Y() - a.Y()); }

// Twice the signed area of a ring (positive counter-clockwise) and its first moments.
struct RingMoments {
  double area2 = 0, mx = 0, my = 0;
};

RingMoments Moments(const Polygon::Ring& ring) {
  RingMoments m;
  size_t n = ring.size();
  for (size_t i = 0; i < n; ++i) {
    const Point& a = ring[i];
    // The modulo joins the last vertex back to the first, since rings are closed implicitly.
    const Point& b = ring[(i + 1) % n];
    double cross = a.X() * b.Y() - b.X() * a.Y();
    // For the square (0,0), (2,0), (2,2), (0,2) the cross products are 0, 4, 4, 0, so area2 is 8,
    // twice the area, and mx is 4*4 + 2*4 = 24.
    m.area2 += cross;
    m.mx += (a.X() + b.X()) * cross;
    m.my += (a.Y() + b.Y()) * cross;
  }
  return m;
}

// Where the rings cross the horizontal line at y (each edge counted half-open, so that a
// vertex on the line is met once).
std::vector<double> Crossings(const std::vector<Polygon::Ring>& rings, double y) {
  std::vector<double> xs;
  for (const auto& ring : rings) {
    size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
      const Point& a = ring[i];
      const Point& b = ring[(i + 1) % n];
      // A horizontal edge meets neither half of the test, so the division below never has a zero
      // divisor. For the triangle (0,0), (4,0), (0,4) at y = 2 the crossings are 2 and 0, sorted
      // to 0 and 2.
      if ((a.Y() <= y && y < b.Y()) || (b.Y() <= y && y < a.Y())) {
        xs.push_back(a.X() + (y - a.Y()) / (b.Y() - a.Y()) * (b.X() - a.X()));
      }
    }
  }
  std::sort(xs.begin(), xs.end());
  return xs;
}

// Even-odd rule over all rings: holes are outside.
bool Inside(const std::vector<Polygon::Ring>& rings, double x, double y) {
  auto xs = Crossings(rings, y);
  // An odd number of crossings strictly to the left means inside. With crossings 0, 1, 3, 4, x = 2
  // has two on its left and lies in a hole, while x = 3.5 has three and is inside.
  return std::count_if(xs.begin(), xs.end(), [x](double c) { return c < x; }) % 2 == 1;
}

}  // namespace

void WritePointFields(ObjectOutStream& out, const Point& p) {
  out.WriteBool(p.IsEmpty());
  out.WriteDouble(p.X());
  out.WriteDouble(p.Y());
}

Point ReadPointFields(ObjectInStream& in) {
  bool empty = in.ReadBool();
  // The coordinates are read and checked even for an empty point, because they are always written;
  // leaving them would put the stream out of step for what follows.
  double x = ReadFinite(in, "coordinate");
  double y = ReadFinite(in, "coordinate");
  if (empty) return Point();
  return Point(x, y);
}

double ReadFinite(ObjectInStream& in, const char* what) {
  double v = in.ReadDouble();
  if (!std::isfinite(v)) in.Fail(std::string(what) + " is not a finite number");
  return v;
}

// ---- Point --------------------------------------------------------------------------------

Ref<Envelope> Point::GetEnvelope() const {
  if (empty_) return New<Envelope>();
  return New<Envelope>(x_, y_, x_, y_);
}

void Point::Save(ObjectOutStream& out) const { WritePointFields(out, *this); }

void Point::Load(ObjectInStream& in) { *this = ReadPointFields(in); }

// ---- Envelope -----------------------------------------------------------------------------

void Envelope::PutCoords(double xmin, double ymin, double xmax, double ymax) {
  // Each pair is sorted on its own, so any two opposite corners will do: x values 5 and 2 give 2
  // to 5. Equal corners give an envelope of no size that is still not empty.
  xmin_ = std::min(xmin, xmax), xmax_ = std::max(xmin, xmax);
  ymin_ = std::min(ymin, ymax), ymax_ = std::max(ymin, ymax);
  empty_ = false;
}

void Envelope::Union(const Envelope& other) {
  // An empty envelope holds zeros, which would otherwise drag the result out to the origin.
  if (other.empty_) return;
  if (empty_) {
    *this = other;
    return;
  }
  xmin_ = std::min(xmin_, other.xmin_), ymin_ = std::min(ymin_, other.ymin_);
  xmax_ = std::max(xmax_, other.xmax_), ymax_ = std::max(ymax_, other.ymax_);
}

void Envelope::UnionPoint(double x, double y) { Union(Envelope(x, y, x, y)); }

bool Envelope::Contains(double x, double y) const {
  // The edges count as inside; the flag is tested first because an empty envelope's zeros would
  // otherwise contain the origin.
  return !empty_ && x >= xmin_ && x <= xmax_ && y >= ymin_ && y <= ymax_;
}

namespace {

// A finite coordinate moved stays finite: past the largest double it stops there.
double MovedWithin(double coordinate, double by) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  const double moved = coordinate + by;
  // Only a coordinate that was finite is clamped; an infinite or NaN one passes through as the sum
  // gives it.
  return std::isfinite(coordinate) ? std::clamp(moved, -kLargest, kLargest) : moved;
}

}  // namespace

void Envelope::Expand(double dx, double dy) {
  if (empty_) return;
  // A negative amount shrinks; past the centre the envelope collapses to it. Halves first:
  // the sum of two large coordinates may be beyond a double, their halves' not.
  double cx = xmin_ / 2 + xmax_ / 2, cy = ymin_ / 2 + ymax_ / 2;
  // Shrinking 0 to 4 by 3 on each side moves the minimum to 3 and the maximum to 1; both are then
  // held at the centre, 2, so the minimum never passes the maximum.
  xmin_ = std::min(MovedWithin(xmin_, -dx), cx), xmax_ = std::max(MovedWithin(xmax_, dx), cx);
  ymin_ = std::min(MovedWithin(ymin_, -dy), cy), ymax_ = std::max(MovedWithin(ymax_, dy), cy);
}

void Envelope::Move(double dx, double dy) {
  if (empty_) return;
  xmin_ += dx, xmax_ += dx, ymin_ += dy, ymax_ += dy;
}

Ref<Point> Envelope::LabelPoint() const { return Centroid(); }

Ref<Point> Envelope::Centroid() const {
  if (empty_) return New<Point>();
  return New<Point>((xmin_ + xmax_) / 2, (ymin_ + ymax_) / 2);
}

void Envelope::Save(ObjectOutStream& out) const {
  out.WriteBool(empty_);
  out.WriteDouble(xmin_);
  out.WriteDouble(ymin_);
  out.WriteDouble(xmax_);
  out.WriteDouble(ymax_);
}

void Envelope::Load(ObjectInStream& in) {
  bool empty = in.ReadBool();
  double c[4];
  for (double& v : c) v = ReadFinite(in, "envelope coordinate");
  if (empty) {
    SetEmpty();
    return;
  }
  // This has to come before PutCoords, which would quietly swap a reversed pair instead of
  // rejecting the stream.
  if (c[0] > c[2] || c[1] > c[3]) in.Fail("envelope minimum exceeds its maximum");
  PutCoords(c[0], c[1], c[2], c[3]);
}

// ---- Line ---------------------------------------------------------------------------------

double Line::Length() const { return IsEmpty() ? 0 : Distance(from_, to_); }

Ref<Envelope> Line::GetEnvelope() const {
  if (IsEmpty()) return New<Envelope>();
  // The constructor sorts the coordinates, so a segment running left or down still gives a proper
  // envelope.
  return New<Envelope>(from_.X(), from_.Y(), to_.X(), to_.Y());
}

void Line::Save(ObjectOutStream& out) const {
  WritePointFields(out, from_);
  WritePointFields(out, to_);
}

void Line::Load(ObjectInStream& in) {
  from_ = ReadPointFields(in);
  to_ = ReadPointFields(in);
}

// ---- Polyline -----------------------------------------------------------------------------

void Polyline::AddSegment(const Line& segment) {
  if (segment.IsEmpty()) Raise(kErrInvalidCall, "Polyline", "The segment has no end points");
  const Point& from = segment.From();
  const Point& to = segment.To();
  if (!paths_.empty()) {
    Path& last = paths_.back();
    // The ends must match exactly, with no tolerance. (0,0)-(1,0) followed by (1,0)-(1,1) makes
    // one path of three points; a segment starting at (5,5) after that opens a second path.
    if (!last.empty() && last.back().X() == from.X() && last.back().Y() == from.Y()) {
      last.push_back(to);
      return;
    }
  }
  paths_.push_back({from, to});
}

void Polyline::AddPath(Path path) { paths_.push_back(std::move(path)); }

int32_t Polyline::SegmentCount() const {
  int32_t n = 0;
  // A path of four points has three segments. The size is unsigned, so without the test an empty
  // path would wrap round on subtracting one.
  for (const auto& p : paths_) n += p.size() > 1 ? static_cast<int32_t>(p.size() - 1) : 0;
  return n;
}

double Polyline::Length() const {
  double length = 0;
  for (const auto& p : paths_) {
    // Distances are taken only within a path; the gap between one path and the next adds nothing.
    for (size_t i = 1; i < p.size(); ++i) length += Distance(p[i - 1], p[i]);
  }
  return length;
}

Ref<Envelope> Polyline::GetEnvelope() const {
  Envelope e;
  for (const auto& p : paths_) e.Union(*EnvelopeOf(p));
  return New<Envelope>(e);
}

void Polyline::Move(double dx, double dy) {
  for (auto& p : paths_) MovePoints(p, dx, dy);
}

void Polyline::Save(ObjectOutStream& out) const { WritePointLists(out, paths_); }

void Polyline::Load(ObjectInStream& in) { paths_ = ReadPointLists(in); }

// ---- Polygon ------------------------------------------------------------------------------

Polygon::Polygon(const Envelope& e) {
  if (e.IsEmpty()) return;
  // The corners run clockwise from the lower left, and the first is not repeated because rings
  // close themselves.
  rings_.push_back({Point(e.XMin(), e.YMin()), Point(e.XMin(), e.YMax()), Point(e.XMax(), e.YMax()),
                    Point(e.XMax(), e.YMin())});
}

void Polygon::AddRing(Ring ring) { rings_.push_back(std::move(ring)); }

Ref<Envelope> Polygon::GetEnvelope() const {
  Envelope e;
  for (const auto& r : rings_) e.Union(*EnvelopeOf(r));
  return New<Envelope>(e);
}

void Polygon::Move(double dx, double dy) {
  for (auto& r : rings_) MovePoints(r, dx, dy);
}

double Polygon::Area() const {
  // The outer ring less its holes, whatever way each ring runs.
  double area = 0;
  for (size_t i = 0; i < rings_.size(); ++i) {
    double a = std::abs(Moments(rings_[i]).area2) / 2;
    area += i == 0 ? a : -a;
  }
  // Holes larger together than the outer ring give zero, not a negative area. A 4 by 4 outer ring
  // with a 1 by 1 hole gives 16 - 1 = 15.
  return std::max(area, 0.0);
}

Ref<Point> Polygon::Centroid() const {
  if (rings_.empty()) return New<Point>();
  double area2 = 0, mx = 0, my = 0;
  for (size_t i = 0; i < rings_.size(); ++i) {
    RingMoments m = Moments(rings_[i]);
    // Holes count against the outer ring, whatever their orientation.
    double sign = ((m.area2 >= 0) == (i == 0)) ? 1 : -1;
    // The sign makes the outer ring's area2 count as positive and each hole's as negative; the
    // moments take the same sign, so they stay matched to their area.
    area2 += sign * m.area2, mx += sign * m.mx, my += sign * m.my;
  }
  if (std::abs(area2) <= 0) return GetEnvelope()->Centroid();  // no area: a line or a point
  // The moment sums are six times the area times the centroid, and area2 is already twice the
  // area, hence the 3. The 2 by 2 square at the origin gives 24 / (3 * 8) = 1.
  return New<Point>(mx / (3 * area2), my / (3 * area2));
}

Ref<Point> Polygon::LabelPoint() const {
  Ref<Point> c = Centroid();
  // A centroid can fall in a hole or in the bay of a concave shape, and only then is the search
  // below needed.
  if (c->IsEmpty() || Inside(rings_, c->X(), c->Y())) return c;
  Ref<Envelope> e = GetEnvelope();
  double y = (e->YMin() + e->YMax()) / 2;
  auto xs = Crossings(rings_, y);
  double best = -1, x = c->X();
  // The sorted crossings pair up as entry and exit, so stepping by two skips the gaps between
  // spans. Crossings 0, 1, 3, 5 give spans of width 1 and 2, and the label goes to x = 4.
  for (size_t i = 0; i + 1 < xs.size(); i += 2) {
    if (xs[i + 1] - xs[i] > best) best = xs[i + 1] - xs[i], x = (xs[i] + xs[i + 1]) / 2;
  }
  if (best < 0) return c;  // no inner span (a flat polygon): the centroid is the best guess
  return New<Point>(x, y);
}

void Polygon::Save(ObjectOutStream& out) const { WritePointLists(out, rings_); }

void Polygon::Load(ObjectInStream& in) { rings_ = ReadPointLists(in); }

// ---- Multipoint ---------------------------------------------------------------------------

Ref<Envelope> Multipoint::GetEnvelope() const { return EnvelopeOf(points_); }

void Multipoint::Move(double dx, double dy) { MovePoints(points_, dx, dy); }

void Multipoint::Save(ObjectOutStream& out) const { WritePoints(out, points_); }

void Multipoint::Load(ObjectInStream& in) { points_ = ReadPoints(in); }

// ---- SpatialReference ---------------------------------------------------------------------

void SpatialReference::Save(ObjectOutStream& out) const {
  out.WriteString(name_);
  out.WriteString(wkt_);
  out.WriteDouble(metersPerUnit_);
}

void SpatialReference::Load(ObjectInStream& in) {
  name_ = in.ReadString();
  wkt_ = in.ReadString();
  metersPerUnit_ = ReadFinite(in, "metres per unit");
  // ReadFinite lets zero and negative numbers through, so the sign is checked separately.
  if (metersPerUnit_ <= 0) in.Fail("metres per unit must be positive");
}

// Every concrete class with Save and Load in this file has its entry in this list.
PLATFORM_REGISTER_CLASS(Point);
PLATFORM_REGISTER_CLASS(Envelope);
PLATFORM_REGISTER_CLASS(Line);
PLATFORM_REGISTER_CLASS(Polyline);
PLATFORM_REGISTER_CLASS(Polygon);
PLATFORM_REGISTER_CLASS(Multipoint);
PLATFORM_REGISTER_CLASS(SpatialReference);

}  // namespace platform
