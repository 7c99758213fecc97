#pragma once
// Geometries in map units: points, envelopes, line segments, polylines and polygons, and the
// spatial reference that says what a map unit is.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/system/persist.h"

namespace platform {

// The host's esriGeometryType numbers.
enum class GeomType : int32_t {
  Null = 0,
  Point = 1,
  Multipoint = 2,
  Polyline = 3,
  Polygon = 4,
  Envelope = 5,
  Line = 13,
};

class Envelope;
class Point;

class IGeometry : public virtual IClone, public virtual IPersistStream {
 public:
  virtual GeomType GeometryType() const = 0;
  virtual bool IsEmpty() const = 0;
  // The geometry's envelope, a new object (empty for an empty geometry).
  virtual Ref<platform::Envelope> GetEnvelope() const = 0;
};

// 2D moves, as the host's ITransform2D.
class ITransform2D : public virtual Object {
 public:
  virtual void Move(double dx, double dy) = 0;
};

// Area geometries (polygons and envelopes), as the host's IArea.
class IArea : public virtual Object {
 public:
  virtual double Area() const = 0;
  // A point inside the area, where a label of it would go.
  virtual Ref<Point> LabelPoint() const = 0;
  virtual Ref<Point> Centroid() const = 0;
};

class Point final : public Cloneable<Point, IGeometry, ITransform2D> {
 public:
  Point() = default;  // empty
  Point(double x, double y) : x_(x), y_(y), empty_(false) {}
  double X() const { return x_; }
  double Y() const { return y_; }
  void SetX(double x) { x_ = x, empty_ = false; }
  void SetY(double y) { y_ = y, empty_ = false; }
  void PutCoords(double x, double y) { x_ = x, y_ = y, empty_ = false; }
  void SetEmpty() { empty_ = true, x_ = y_ = 0; }

  GeomType GeometryType() const override { return GeomType::Point; }
  bool IsEmpty() const override { return empty_; }
  Ref<platform::Envelope> GetEnvelope() const override;
  void Move(double dx, double dy) override { x_ += dx, y_ += dy; }
  std::string_view ClassTag() const override { return "Point"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 private:
  double x_ = 0, y_ = 0;
  bool empty_ = true;
};

class Envelope final : public Cloneable<Envelope, IGeometry, ITransform2D, IArea> {
 public:
  Envelope() = default;  // empty
  Envelope(double xmin, double ymin, double xmax, double ymax) {
    PutCoords(xmin, ymin, xmax, ymax);
  }
  // Normalises so that min <= max.
  void PutCoords(double xmin, double ymin, double xmax, double ymax);
  double XMin() const { return xmin_; }
  double YMin() const { return ymin_; }
  double XMax() const { return xmax_; }
  double YMax() const { return ymax_; }
  double Width() const { return empty_ ? 0 : xmax_ - xmin_; }
  double Height() const { return empty_ ? 0 : ymax_ - ymin_; }
  Ref<Point> LowerLeft() const { return New<Point>(xmin_, ymin_); }
  Ref<Point> UpperRight() const { return New<Point>(xmax_, ymax_); }
  // Grows to enclose the other envelope (an empty one changes nothing).
  void Union(const platform::Envelope& other);
  void UnionPoint(double x, double y);
  bool Contains(double x, double y) const;
  void Expand(double dx, double dy);  // by dx and dy on each side
  void SetEmpty() { empty_ = true, xmin_ = ymin_ = xmax_ = ymax_ = 0; }

  GeomType GeometryType() const override { return GeomType::Envelope; }
  bool IsEmpty() const override { return empty_; }
  Ref<platform::Envelope> GetEnvelope() const override { return New<platform::Envelope>(*this); }
  void Move(double dx, double dy) override;
  double Area() const override { return Width() * Height(); }
  Ref<Point> LabelPoint() const override;  // the centre
  Ref<Point> Centroid() const override;
  std::string_view ClassTag() const override { return "Envelope"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 private:
  double xmin_ = 0, ymin_ = 0, xmax_ = 0, ymax_ = 0;
  bool empty_ = true;
};

// A straight segment, as the host's Line (ICurve.FromPoint and ToPoint).
class Line final : public Cloneable<Line, IGeometry, ITransform2D> {
 public:
  Line() = default;
  Line(const Point& from, const Point& to) : from_(from), to_(to) {}
  Ref<Point> FromPoint() const { return New<Point>(from_); }
  Ref<Point> ToPoint() const { return New<Point>(to_); }
  void SetFromPoint(const Point& p) { from_ = p; }
  void SetToPoint(const Point& p) { to_ = p; }
  const Point& From() const { return from_; }
  const Point& To() const { return to_; }
  double Length() const;

  GeomType GeometryType() const override { return GeomType::Line; }
  bool IsEmpty() const override { return from_.IsEmpty() || to_.IsEmpty(); }
  Ref<platform::Envelope> GetEnvelope() const override;
  void Move(double dx, double dy) override { from_.Move(dx, dy), to_.Move(dx, dy); }
  std::string_view ClassTag() const override { return "Line"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 private:
  Point from_, to_;
};

// A polyline of one or more paths; segments appended with AddSegment continue the last path
// when they start where it ends, and start a new path otherwise.
class Polyline final : public Cloneable<Polyline, IGeometry, ITransform2D> {
 public:
  using Path = std::vector<Point>;
  void AddSegment(const Line& segment);  // the host's ISegmentCollection.AddSegment
  void AddPath(Path path);
  int32_t SegmentCount() const;
  const std::vector<Path>& Paths() const { return paths_; }
  double Length() const;

  GeomType GeometryType() const override { return GeomType::Polyline; }
  bool IsEmpty() const override { return paths_.empty(); }
  Ref<platform::Envelope> GetEnvelope() const override;
  void Move(double dx, double dy) override;
  std::string_view ClassTag() const override { return "Polyline"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 private:
  std::vector<Path> paths_;
};

// A polygon of one or more rings (each closed implicitly; the first is the outer ring).
class Polygon final : public Cloneable<Polygon, IGeometry, ITransform2D, IArea> {
 public:
  using Ring = std::vector<Point>;
  Polygon() = default;
  explicit Polygon(const platform::Envelope& e);  // the rectangle of the envelope
  void AddRing(Ring ring);
  const std::vector<Ring>& Rings() const { return rings_; }

  GeomType GeometryType() const override { return GeomType::Polygon; }
  bool IsEmpty() const override { return rings_.empty(); }
  Ref<platform::Envelope> GetEnvelope() const override;
  void Move(double dx, double dy) override;
  double Area() const override;
  // A point inside the polygon: the centroid when it is inside, else the middle of the widest
  // inner span of the horizontal line through the envelope's centre.
  Ref<Point> LabelPoint() const override;
  Ref<Point> Centroid() const override;
  std::string_view ClassTag() const override { return "Polygon"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 private:
  std::vector<Ring> rings_;
};

// Several points in one shape (a layer of multipoints is not a point layer).
class Multipoint final : public Cloneable<Multipoint, IGeometry, ITransform2D> {
 public:
  void AddPoint(const Point& p) { points_.push_back(p); }
  const std::vector<Point>& Points() const { return points_; }
  GeomType GeometryType() const override { return GeomType::Multipoint; }
  bool IsEmpty() const override { return points_.empty(); }
  Ref<platform::Envelope> GetEnvelope() const override;
  void Move(double dx, double dy) override;
  std::string_view ClassTag() const override { return "Multipoint"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 private:
  std::vector<Point> points_;
};

// What a map unit is: a name, its definition text (WKT, may be empty) and metres per unit.
class SpatialReference final : public Cloneable<SpatialReference, IClone, IPersistStream> {
 public:
  SpatialReference() = default;
  SpatialReference(std::string name, std::string wkt, double metersPerUnit)
      : name_(std::move(name)), wkt_(std::move(wkt)), metersPerUnit_(metersPerUnit) {}
  const std::string& Name() const { return name_; }
  const std::string& Wkt() const { return wkt_; }
  double MetersPerUnit() const { return metersPerUnit_; }
  std::string_view ClassTag() const override { return "SpatialReference"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 private:
  std::string name_;
  std::string wkt_;
  double metersPerUnit_ = 1.0;
};

// Stream helpers shared by the geometry and symbol classes. A point is written as its empty
// flag and coordinates; a number read back must be finite, else the stream is rejected.
void WritePointFields(ObjectOutStream& out, const Point& p);
Point ReadPointFields(ObjectInStream& in);
double ReadFinite(ObjectInStream& in, const char* what);

}  // namespace platform
