// Envelopes, polylines built segment by segment, polygon areas and label points, and the
// stream round trip of every geometry.
#include "platform/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "tests/geometry/forged_object.h"

using namespace platform;

namespace {

// An absolute tolerance, fit for the small coordinates and areas used here.
constexpr double kEps = 1e-9;

// Emptiness is checked first, as an empty envelope has no meaningful bounds. The ASSERT leaves
// only this helper, so the calling test goes on.
void ExpectBox(const Envelope& e, double xmin, double ymin, double xmax, double ymax) {
  ASSERT_FALSE(e.IsEmpty());
  EXPECT_NEAR(e.XMin(), xmin, kEps);
  EXPECT_NEAR(e.YMin(), ymin, kEps);
  EXPECT_NEAR(e.XMax(), xmax, kEps);
  EXPECT_NEAR(e.YMax(), ymax, kEps);
}

// Clockwise when y points up, and open: the side from the last corner to the first is implied.
Polygon::Ring Rect(double x0, double y0, double x1, double y1) {
  return {Point(x0, y0), Point(x0, y1), Point(x1, y1), Point(x1, y0)};
}

// Takes the ring by value and gives the same corners in the opposite direction, to show that
// direction does not change the result.
Polygon::Ring Reversed(Polygon::Ring r) { return {r.rbegin(), r.rend()}; }

}  // namespace

// The corners come in the wrong order on both axes. Sorted, x runs from 2 to 10 and y from -4 to
// 8, so the area is 8 × 12 = 96.
TEST(GeometryEnvelope, PutCoordsNormalises) {
  Envelope e(10, 8, 2, -4);
  ExpectBox(e, 2, -4, 10, 8);
  EXPECT_DOUBLE_EQ(e.Width(), 8);
  EXPECT_DOUBLE_EQ(e.Height(), 12);
  EXPECT_DOUBLE_EQ(e.Area(), 96);
}

// An empty envelope adds nothing to a union and takes on whatever is joined to it. A single point
// makes an envelope of zero size, which does not count as empty.
TEST(GeometryEnvelope, UnionAndUnionPointHandleEmpty) {
  Envelope e;
  e.Union(Envelope());
  EXPECT_TRUE(e.IsEmpty());
  e.UnionPoint(3, 4);
  ExpectBox(e, 3, 4, 3, 4);
  e.Union(Envelope());
  ExpectBox(e, 3, 4, 3, 4);
  e.Union(Envelope(-1, 5, 2, 9));
  ExpectBox(e, -1, 4, 3, 9);
  Envelope f;
  f.Union(e);
  ExpectBox(f, -1, 4, 3, 9);
}

// The second step shrinks each axis on its own: 20 per side is more than half the width of 12, so
// x collapses to the centre 5, while y only goes from -2..6 to -1..5. A point on the edge counts
// as contained.
TEST(GeometryEnvelope, ExpandMoveContains) {
  Envelope e(0, 0, 10, 4);
  e.Expand(1, 2);
  ExpectBox(e, -1, -2, 11, 6);
  e.Expand(-20, -1);  // shrinking past the centre collapses to it
  ExpectBox(e, 5, -1, 5, 5);
  e.Move(1, 1);
  ExpectBox(e, 6, 0, 6, 6);
  EXPECT_TRUE(e.Contains(6, 0));
  EXPECT_FALSE(e.Contains(6.1, 0));

  // An empty envelope has no position, so a margin or a move must not turn it into a real box.
  Envelope empty;
  empty.Expand(1, 1);
  empty.Move(1, 1);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_FALSE(empty.Contains(0, 0));
  EXPECT_TRUE(empty.LabelPoint()->IsEmpty());
}

// A margin about a dataset's extreme coordinates: the whole views give a margin of a share of
// the extent's width, which is beyond a double when the extent spans most of the doubles. The
// envelope stops at the largest double rather than becoming infinite (no view can show that).
TEST(GeometryEnvelope, ExpandStopsAtTheLargestDouble) {
  // About 1.8e308, so 1e308 + 1e308 already overflows to infinity.
  constexpr double kMax = std::numeric_limits<double>::max();
  const double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    Envelope e;
    double by;
    double xmin, xmax;
  };
  // In the last two cases the sum of both sides, 2.5e308, is beyond a double, so the centre
  // 1.25e308 must be found without forming it. Doubles of this size lie about 2e292 apart, so a
  // margin of 1 changes nothing, and the expected 1e308 - 1 equals 1e308.
  const Case cases[] = {
      {"a margin of an infinite width", Envelope(-1e308, 0, 1e308, 1), kInf, -kMax, kMax},
      {"a margin past the largest double", Envelope(-1e308, 0, 1e308, 1), 1e308, -kMax, kMax},
      {"both sides near the largest double", Envelope(1e308, 0, 1.5e308, 1), 1, 1e308 - 1,
       1.5e308 + 1},
      {"shrinking both near the largest double", Envelope(1e308, 0, 1.5e308, 1), -1e308, 1.25e308,
       1.25e308},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Envelope e = c.e;
    e.Expand(c.by, 0);
    // Compared exactly: a tolerance would mean nothing at this size.
    EXPECT_EQ(e.XMin(), c.xmin);
    EXPECT_EQ(e.XMax(), c.xmax);
    EXPECT_TRUE(std::isfinite(e.XMin()) && std::isfinite(e.XMax()));
  }
}

TEST(GeometryEnvelope, LabelPointIsTheCentre) {
  auto p = Envelope(2, 4, 6, 10).LabelPoint();
  EXPECT_DOUBLE_EQ(p->X(), 4);
  EXPECT_DOUBLE_EQ(p->Y(), 7);
}

// A segment that starts where the last path ends extends that path; any other starts a new one.
// Gaps add no length, so the "gap" case measures 1 + 1 = 2, and "back to chain" gives two paths
// with three segments.
TEST(GeometryPolyline, AddSegmentContinuesOrStartsPaths) {
  struct Case {
    const char* name;
    std::vector<std::pair<Point, Point>> segments;
    size_t paths;
    int32_t segmentCount;
    double length;
  };
  const Case cases[] = {
      {"none", {}, 0, 0, 0},
      {"one", {{Point(0, 0), Point(3, 4)}}, 1, 1, 5},
      {"chain", {{Point(0, 0), Point(1, 0)}, {Point(1, 0), Point(1, 2)}}, 1, 2, 3},
      {"gap", {{Point(0, 0), Point(1, 0)}, {Point(2, 0), Point(3, 0)}}, 2, 2, 2},
      {"back to chain",
       {{Point(0, 0), Point(1, 0)}, {Point(5, 5), Point(6, 5)}, {Point(6, 5), Point(6, 6)}},
       2,
       3,
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Polyline pl;
    for (const auto& [a, b] : c.segments) pl.AddSegment(Line(a, b));
    EXPECT_EQ(pl.Paths().size(), c.paths);
    EXPECT_EQ(pl.SegmentCount(), c.segmentCount);
    EXPECT_DOUBLE_EQ(pl.Length(), c.length);
    EXPECT_EQ(pl.IsEmpty(), c.paths == 0);
  }
}

TEST(GeometryPolyline, EnvelopeMoveAndEmptySegment) {
  Polyline pl;
  pl.AddSegment(Line(Point(1, 5), Point(-2, 3)));
  // A path of one point has no segment but still widens the envelope, here to x = 4 and y = 0.
  pl.AddPath({Point(4, 0)});
  ExpectBox(*pl.GetEnvelope(), -2, 0, 4, 5);
  pl.Move(1, -1);
  ExpectBox(*pl.GetEnvelope(), -1, -1, 5, 4);
  try {
    // The line's start is an empty point, so there is no place to join or begin a path, and the
    // call must be refused.
    pl.AddSegment(Line(Point(), Point(1, 1)));
    FAIL() << "a segment without end points was added";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), kErrInvalidCall);
  }
}

// The label point is the centroid if that lies inside the polygon. Otherwise it is the middle of
// the widest inner span at half the height of the envelope, and of equal spans the left one wins.
TEST(GeometryPolygon, AreaCentroidAndLabelPoint) {
  struct Case {
    const char* name;
    // The first ring is the outline and a ring within it is a hole, whichever way either of them
    // runs.
    std::vector<Polygon::Ring> rings;
    double area;
    double labelX, labelY;
  };
  // The donut has 100 - 16 = 84; at y = 5 its spans are 0..3 and 7..10, so the label goes to 1.5.
  // The U has 100 - 4 × 7 = 72 and the same two spans. In "two spans" they are 0..2 and 6..10, so
  // the wider one puts the label at 8.
  const Case cases[] = {
      {"square", {Rect(0, 0, 10, 10)}, 100, 5, 5},
      {"square counter-clockwise", {Reversed(Rect(0, 0, 10, 10))}, 100, 5, 5},
      {"triangle", {{Point(0, 0), Point(10, 0), Point(0, 10)}}, 50, 10.0 / 3, 10.0 / 3},
      // The centroid falls in the hole: the widest inner span through the centre instead.
      {"donut", {Rect(0, 0, 10, 10), Rect(3, 3, 7, 7)}, 84, 1.5, 5},
      {"donut with reversed hole", {Rect(0, 0, 10, 10), Reversed(Rect(3, 3, 7, 7))}, 84, 1.5, 5},
      // The centroid falls in the notch of the U.
      {"U",
       {{Point(0, 0), Point(0, 10), Point(3, 10), Point(3, 3), Point(7, 3), Point(7, 10),
         Point(10, 10), Point(10, 0)}},
       72,
       1.5,
       5},
      // The centroid lies outside the L, beside its corner.
      {"L",
       {{Point(0, 0), Point(0, 10), Point(2, 10), Point(2, 2), Point(10, 2), Point(10, 0)}},
       36,
       1,
       5},
      // Wider span on the right: the label goes there.
      {"two spans",
       {{Point(0, 0), Point(0, 10), Point(2, 10), Point(2, 3), Point(6, 3), Point(6, 10),
         Point(10, 10), Point(10, 0)}},
       72,
       8,
       5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Polygon pg;
    for (const auto& r : c.rings) pg.AddRing(r);
    EXPECT_NEAR(pg.Area(), c.area, kEps);
    auto p = pg.LabelPoint();
    EXPECT_NEAR(p->X(), c.labelX, kEps);
    EXPECT_NEAR(p->Y(), c.labelY, kEps);
  }
}

// The hole weighs negatively: (100 × 5 - 50 × 2.5) / 50 = 7.5, the middle of the right half that
// remains.
TEST(GeometryPolygon, CentroidCountsHolesAgainstTheArea) {
  Polygon pg;
  pg.AddRing(Rect(0, 0, 10, 10));
  pg.AddRing(Rect(0, 0, 5, 10));  // the left half is a hole
  auto c = pg.Centroid();
  EXPECT_NEAR(c->X(), 7.5, kEps);
  EXPECT_NEAR(c->Y(), 5, kEps);
}

// Without rings the area is 0 and the derived shapes are empty, not errors. An empty envelope
// gives an empty polygon and not a ring of zero size.
TEST(GeometryPolygon, EmptyAndFromEnvelope) {
  Polygon empty;
  EXPECT_TRUE(empty.LabelPoint()->IsEmpty());
  EXPECT_TRUE(empty.GetEnvelope()->IsEmpty());
  EXPECT_DOUBLE_EQ(empty.Area(), 0);
  EXPECT_TRUE(Polygon(Envelope()).IsEmpty());

  Polygon box(Envelope(1, 2, 5, 4));
  EXPECT_DOUBLE_EQ(box.Area(), 8);
  ExpectBox(*box.GetEnvelope(), 1, 2, 5, 4);
  box.Move(-1, -2);
  ExpectBox(*box.GetEnvelope(), 0, 0, 4, 2);
}

// The line runs from right to left, so its envelope has to sort the x values.
TEST(GeometryShapes, EnvelopesOfPointsLinesMultipoints) {
  EXPECT_TRUE(Point().GetEnvelope()->IsEmpty());
  ExpectBox(*Point(2, 3).GetEnvelope(), 2, 3, 2, 3);
  EXPECT_TRUE(Line().GetEnvelope()->IsEmpty());
  ExpectBox(*Line(Point(4, 1), Point(0, 3)).GetEnvelope(), 0, 1, 4, 3);
  Multipoint mp;
  EXPECT_TRUE(mp.GetEnvelope()->IsEmpty());
  mp.AddPoint(Point(1, 1));
  mp.AddPoint(Point(-1, 4));
  mp.Move(1, 0);
  ExpectBox(*mp.GetEnvelope(), 0, 1, 2, 4);
}

// ---- Persistence --------------------------------------------------------------------------

namespace {

// Writes a copy through the common base class, so the stream alone must bring back the real type.
// The check for the end catches a Load that reads less than Save wrote.
template <class T>
Ref<T> RoundTrip(const T& original) {
  ObjectOutStream out;
  out.WriteObject(std::static_pointer_cast<Object>(New<T>(original)));
  ObjectInStream in(out.Bytes());
  auto back = in.ReadObjectAs<T>(false);
  EXPECT_TRUE(in.AtEnd());
  return back;
}

// Exact on purpose: a stored double should come back with the same value, without rounding. A NaN
// coordinate would count as different from itself.
bool SamePoints(const std::vector<Point>& a, const std::vector<Point>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].IsEmpty() != b[i].IsEmpty() || a[i].X() != b[i].X() || a[i].Y() != b[i].Y()) {
      return false;
    }
  }
  return true;
}

// Order and grouping count: the same points split into other paths are not the same geometry.
bool SameLists(const std::vector<std::vector<Point>>& a, const std::vector<std::vector<Point>>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!SamePoints(a[i], b[i])) return false;
  }
  return true;
}

bool SameEnvelope(const Envelope& a, const Envelope& b) {
  return a.IsEmpty() == b.IsEmpty() && a.XMin() == b.XMin() && a.YMin() == b.YMin() &&
         a.XMax() == b.XMax() && a.YMax() == b.YMax();
}

}  // namespace

TEST(GeometryPersist, RoundTripKeepsEveryField) {
  // 0.1 has no exact binary form and 1e-300 would become 0 as a float, so both reveal a loss of
  // precision. The second path has a single point and must not be dropped.
  Polyline pl;
  pl.AddPath({Point(0.1, 0.2), Point(1e-300, -7)});
  pl.AddPath({Point(5, 5)});
  Polygon pg;
  pg.AddRing(Rect(0, 0, 10, 10));
  pg.AddRing(Rect(3, 3, 7, 7));
  Multipoint mp;
  mp.AddPoint(Point(1, 2));
  mp.AddPoint(Point(-3, 4.5));

  // The checks are stored and run later, so that the loop can put the geometry's name into each
  // failure message. They use the shapes above by reference.
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"Point", [] { EXPECT_TRUE(SamePoints({*RoundTrip(Point(1.5, -2))}, {Point(1.5, -2)})); }},
      {"empty Point", [] { EXPECT_TRUE(RoundTrip(Point())->IsEmpty()); }},
      {"Envelope",
       [] { EXPECT_TRUE(SameEnvelope(*RoundTrip(Envelope(-1, 2, 3, 4)), Envelope(-1, 2, 3, 4))); }},
      {"empty Envelope", [] { EXPECT_TRUE(RoundTrip(Envelope())->IsEmpty()); }},
      {"Line",
       [] {
         auto l = RoundTrip(Line(Point(1, 2), Point(3, 4)));
         EXPECT_TRUE(SamePoints({l->From(), l->To()}, {Point(1, 2), Point(3, 4)}));
       }},
      {"Polyline", [&] { EXPECT_TRUE(SameLists(RoundTrip(pl)->Paths(), pl.Paths())); }},
      {"Polygon", [&] { EXPECT_TRUE(SameLists(RoundTrip(pg)->Rings(), pg.Rings())); }},
      {"Multipoint", [&] { EXPECT_TRUE(SamePoints(RoundTrip(mp)->Points(), mp.Points())); }},
      {"SpatialReference",
       [] {
         // The WKT holds quotes, which must come through the stream unchanged.
         auto sr = RoundTrip(SpatialReference("Foot_US", "PROJCS[\"x\"]", 0.3048006096));
         EXPECT_EQ(sr->Name(), "Foot_US");
         EXPECT_EQ(sr->Wkt(), "PROJCS[\"x\"]");
         EXPECT_EQ(sr->MetersPerUnit(), 0.3048006096);
       }},
  };
  for (const auto& [name, check] : cases) {
    SCOPED_TRACE(name);
    check();
  }
}

// Each case writes fields as the real class would, up to one impossible value: a coordinate that
// is no number, bounds in the wrong order, or a unit of zero metres. The list cases announce a
// billion paths, or one ring of four million points, with nothing behind the count, so Load must
// refuse them as a bad format.
TEST(GeometryPersist, LoadRejectsNonsense) {
  const double nan = std::nan("");
  forged::ExpectAllRejected({
      {"Point",
       [&](ObjectOutStream& o) { o.WriteBool(false), o.WriteDouble(nan), o.WriteDouble(0); }},
      {"Envelope",
       [](ObjectOutStream& o) {  // minimum above maximum
         // False marks the envelope as not empty, so the four bounds count: x would run from 5
         // down to 1.
         o.WriteBool(false);
         for (double v : {5.0, 0.0, 1.0, 1.0}) o.WriteDouble(v);
       }},
      {"Polyline", [](ObjectOutStream& o) { o.WriteUInt32(1'000'000'000); }},
      {"Polygon",
       [](ObjectOutStream& o) {
         o.WriteUInt32(1);
         o.WriteUInt32(4'000'000);
       }},
      {"SpatialReference",
       [](ObjectOutStream& o) { o.WriteString("x"), o.WriteString(""), o.WriteDouble(0); }},
  });
}
