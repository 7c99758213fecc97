// Symbol bounds: bar chart geometry, the leader of its callout, simple markers, text, lines
// and fills, all measured on a transformation where one point is one map unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/display/symbols.h"
#include "platform/display/text_metrics.h"

using namespace platform;

namespace {

constexpr double kEps = 1e-9;
const double kD = 10 * std::cos(std::numbers::pi / 4);  // 3D depth offset of thickness 10

// A length of p points is p map units.
DisplayTransformation PointUnits() {
  DisplayTransformation t;
  t.SetReferenceScale(72 / 0.0254);
  return t;
}

struct Box {
  double xmin, ymin, xmax, ymax;
};

void ExpectBox(const Envelope& e, const Box& b) {
  ASSERT_FALSE(e.IsEmpty());
  EXPECT_NEAR(e.XMin(), b.xmin, kEps);
  EXPECT_NEAR(e.YMin(), b.ymin, kEps);
  EXPECT_NEAR(e.XMax(), b.xmax, kEps);
  EXPECT_NEAR(e.YMax(), b.ymax, kEps);
}

Envelope Bounds(const ISymbol& s, const IGeometry& g) {
  Envelope e;
  s.QueryBoundary(PointUnits(), g, e);
  return e;
}

// Bars 10 wide with a gap of 2; a value of 100 stands 50 high.
Ref<BarChartSymbol> Chart(const std::vector<double>& values, bool display3D = false) {
  auto s = New<BarChartSymbol>();
  s->SetWidth(10);
  s->SetSpacing(2);
  s->SetSize(50);
  s->SetMaxValue(100);
  for (size_t i = 0; i < values.size(); ++i) s->SetValue(static_cast<int32_t>(i), values[i]);
  s->SetDisplay3D(display3D);
  s->SetThickness(10);
  return s;
}

void SetAnchor(BarChartSymbol& s, double x, double y) {
  auto callout = Cast<LineCallout>(s.Background());
  callout->SetAnchorPoint(New<Point>(x, y));
  s.SetBackground(callout);
}

}  // namespace

TEST(BarChartGeometry, BoundsFollowValuesAndDepth) {
  struct Case {
    const char* name;
    std::vector<double> values;
    bool display3D;
    double maxValue;
    Point at;
    Box bounds;
  };
  const Case cases[] = {
      {"positive", {100, 50}, false, 100, Point(0, 0), {-11, 0, 11, 50}},
      {"negative", {-100, -50}, false, 100, Point(0, 0), {-11, -50, 11, 0}},
      {"mixed", {100, -50}, false, 100, Point(0, 0), {-11, -25, 11, 50}},
      {"off the origin", {100, -50, 20}, false, 100, Point(10, 20), {-7, -5, 27, 70}},
      {"3D positive", {100, 50}, true, 100, Point(0, 0), {-11, 0, 11 + kD, 50 + kD}},
      // The depth of a downward bar stands on the zero line and still counts.
      {"3D negative", {-100}, true, 100, Point(0, 0), {-5, -50, 5 + kD, kD}},
      {"3D mixed", {-100, 20}, true, 100, Point(0, 0), {-11, -50, 11 + kD, 10 + kD}},
      {"no maximum", {10, -20}, false, 0, Point(0, 0), {-11, 0, 11, 0}},
      {"zero values", {0, 0, 0}, false, 100, Point(0, 0), {-17, 0, 17, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = Chart(c.values, c.display3D);
    s->SetMaxValue(c.maxValue);
    BarChartGeometry g = s->Geometry(PointUnits(), c.at);
    ExpectBox(g.bounds, c.bounds);
    ExpectBox(*s->MarkerBounds(PointUnits(), c.at), c.bounds);
    // Without an anchor the callout adds nothing.
    ExpectBox(Bounds(*s, c.at), c.bounds);
    ASSERT_EQ(g.bars.size(), c.values.size());
    EXPECT_DOUBLE_EQ(g.zeroY, c.at.Y());
    EXPECT_NEAR((g.faceXMin + g.faceXMax) / 2, c.at.X(), kEps);
    EXPECT_EQ(g.depthX != 0, c.display3D);
    for (const auto& bar : g.bars) EXPECT_EQ(bar.top.IsEmpty(), !c.display3D);
  }
}

TEST(BarChartGeometry, BarsAndDepthFaces) {
  auto s = Chart({100, -50}, true);
  BarChartGeometry g = s->Geometry(PointUnits(), Point(0, 0));
  ASSERT_EQ(g.bars.size(), 2u);
  ExpectBox(g.bars[0].face, {-11, 0, -1, 50});
  ExpectBox(g.bars[1].face, {1, -25, 11, 0});
  EXPECT_FALSE(g.bars[0].negative);
  EXPECT_TRUE(g.bars[1].negative);
  ExpectBox(g.faces, {-11, -25, 11, 50});
  // The top face of the downward bar lies along the zero line, its side along its right edge.
  ExpectBox(*g.bars[1].top.GetEnvelope(), {1, 0, 11 + kD, kD});
  ExpectBox(*g.bars[1].side.GetEnvelope(), {11, -25, 11 + kD, kD});
  ExpectBox(*g.bars[0].top.GetEnvelope(), {-11, 50, -1 + kD, 50 + kD});
  EXPECT_NEAR(g.depthX, kD, kEps);
  EXPECT_NEAR(g.depthY, kD, kEps);
}

TEST(BarChartGeometry, NoValueNoExtent) {
  auto s = Chart({});
  BarChartGeometry g = s->Geometry(PointUnits(), Point(3, 4));
  EXPECT_TRUE(g.bars.empty());
  EXPECT_TRUE(g.bounds.IsEmpty());
  EXPECT_TRUE(Bounds(*s, Point(3, 4)).IsEmpty());
  SetAnchor(*s, 100, 100);  // a leader needs a chart to lead to
  EXPECT_TRUE(Bounds(*s, Point(3, 4)).IsEmpty());
}

TEST(BarChartGeometry, LeaderAddsExtentOnceAnchored) {
  auto s = Chart({100, 50});
  ExpectBox(Bounds(*s, Point(0, 0)), {-11, 0, 11, 50});
  SetAnchor(*s, 100, -40);
  // The leader runs to the box's nearest corner (11, 0); half its width of 1 on each side.
  ExpectBox(Bounds(*s, Point(0, 0)), {-11, -40.5, 100.5, 50});
  // The chart's own extent stays without the leader.
  ExpectBox(*s->MarkerBounds(PointUnits(), Point(0, 0)), {-11, 0, 11, 50});
}

TEST(LineCalloutLeader, DrawnOnlyBeyondToleranceAndOutsideTheBox) {
  struct Case {
    const char* name;
    bool anchored;
    Point anchor;
    double tolerance, gap;
    bool drawn;
    Point to;
  };
  const Envelope box(-5, 0, 5, 10);
  const Case cases[] = {
      {"no anchor", false, Point(), 0, 0, false, Point()},
      {"below", true, Point(0, -100), 0, 0, true, Point(0, 0)},
      {"gap short of the box", true, Point(0, -100), 0, 3, true, Point(0, -3)},
      {"diagonal to a corner", true, Point(8, 14), 0, 0, true, Point(5, 10)},
      {"within tolerance", true, Point(0, -30), 40, 0, false, Point()},
      {"at the tolerance", true, Point(0, -30), 30, 0, false, Point()},
      {"beyond tolerance", true, Point(0, -30), 20, 0, true, Point(0, 0)},
      {"inside the box", true, Point(2, 5), 0, 0, false, Point()},
      {"gap longer than the leader", true, Point(0, -2), 0, 3, false, Point()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LineCallout callout;
    if (c.anchored) callout.SetAnchorPoint(New<Point>(c.anchor));
    callout.SetLeaderTolerance(c.tolerance);
    callout.SetGap(c.gap);
    LeaderGeometry g = callout.Leader(PointUnits(), Point(0, 0), box);
    EXPECT_EQ(g.drawn, c.drawn);
    Envelope grown;
    callout.QueryBoundary(PointUnits(), Point(0, 0), box, grown);
    EXPECT_EQ(grown.IsEmpty(), !c.drawn);
    if (!c.drawn) continue;
    EXPECT_DOUBLE_EQ(g.from.X(), c.anchor.X());
    EXPECT_DOUBLE_EQ(g.from.Y(), c.anchor.Y());
    EXPECT_NEAR(g.to.X(), c.to.X(), kEps);
    EXPECT_NEAR(g.to.Y(), c.to.Y(), kEps);
  }
}

TEST(LineCalloutLeader, NewCalloutDefaults) {
  LineCallout c;
  EXPECT_FALSE(c.AnchorPoint());
  EXPECT_EQ(c.Gap(), 0);
  EXPECT_EQ(c.LeaderTolerance(), 0);
  auto leader = As<SimpleLineSymbol>(c.LeaderLine());
  ASSERT_TRUE(leader);
  EXPECT_EQ(leader->Width(), 1);
  EXPECT_EQ(leader->Color()->RGB(), 0);
  // A new bar chart symbol carries one.
  auto background = As<LineCallout>(BarChartSymbol().Background());
  ASSERT_TRUE(background);
  EXPECT_FALSE(background->AnchorPoint());
  // Setting an empty point unsets the anchor.
  c.SetAnchorPoint(New<Point>(1, 2));
  c.SetAnchorPoint(New<Point>());
  EXPECT_FALSE(c.AnchorPoint());
}

TEST(SimpleMarkerBounds, BoxOfSizeAndOutline) {
  struct Case {
    const char* name;
    bool outline;
    double outlineSize;
    Box box;
  };
  const Case cases[] = {
      {"plain", false, 4, {0, 0, 10, 10}},
      {"outlined", true, 2, {-1, -1, 11, 11}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimpleMarkerSymbol s;
    s.SetSize(10);
    s.Outline = c.outline;
    s.OutlineSize = c.outlineSize;
    ExpectBox(*s.MarkerBounds(PointUnits(), Point(5, 5)), c.box);
    ExpectBox(Bounds(s, Point(5, 5)), c.box);
  }
  // On an area the marker sits at the centre of its envelope; then its background counts.
  SimpleMarkerSymbol s;
  s.SetSize(4);
  auto callout = New<LineCallout>();
  callout->SetAnchorPoint(New<Point>(20, 5));
  s.SetBackground(callout);
  ExpectBox(Bounds(s, Envelope(0, 0, 10, 10)), {3, 3, 20.5, 7});
}

TEST(LineAndFillBounds, GrowByHalfTheLineWidth) {
  Polygon area(Envelope(0, 0, 10, 10));
  Polyline line;
  line.AddSegment(Line(Point(0, 0), Point(10, 5)));

  SimpleLineSymbol thin;
  thin.SetWidth(2);
  ExpectBox(Bounds(thin, line), {-1, -1, 11, 6});
  ExpectBox(Bounds(thin, Line(Point(0, 0), Point(10, 5))), {-1, -1, 11, 6});
  ExpectBox(Bounds(thin, area), {-1, -1, 11, 11});
  EXPECT_TRUE(Bounds(thin, Polyline()).IsEmpty());

  SimpleFillSymbol fill;
  auto outline = New<SimpleLineSymbol>();
  outline->SetWidth(4);
  fill.SetOutline(outline);
  ExpectBox(Bounds(fill, area), {-2, -2, 12, 12});
  fill.SetOutline(nullptr);
  ExpectBox(Bounds(fill, area), {0, 0, 10, 10});

  LineFillSymbol hatch;
  hatch.SetOutline(outline);
  ExpectBox(Bounds(hatch, Envelope(0, 0, 10, 10)), {-2, -2, 12, 12});

  MultiLayerFillSymbol layers;
  EXPECT_TRUE(Bounds(layers, area).IsEmpty());
  auto wide = New<SimpleFillSymbol>();
  outline->SetWidth(8);
  wide->SetOutline(outline);
  layers.AddLayer(New<SimpleFillSymbol>());  // default outline of width 1
  layers.AddLayer(wide);
  ExpectBox(Bounds(layers, area), {-4, -4, 14, 14});
}

// ---- Text ---------------------------------------------------------------------------------

TEST(TextBounds, FollowAlignment) {
  // One line, and two lines (by either break, the widest first or last): the block is one
  // line's height plus the distance between baselines, as wide as its widest line, and the
  // vertical alignment places the block as a whole.
  TextSymbol s;
  s.SetSize(12);
  const TextMetrics m = MeasureText(*s.Font(), 12, "Chart 42");
  ASSERT_GT(m.width, 0);
  ASSERT_GT(m.ascent, 0);
  ASSERT_GT(m.descent, 0);
  ASSERT_GT(m.lineHeight, 0);
  const double narrow = MeasureText(*s.Font(), 12, "42").width;
  const double x = 100, y = 50;
  for (const char* text : {"Chart 42", "Chart 42\r\n42", "Chart 42\n42", "42\r\nChart 42"}) {
    s.SetText(text);
    const TextMetrics t = MeasureText(*s.Font(), 12, text);
    const double below = m.lineHeight * static_cast<double>(t.lines.size() - 1);
    const double height = m.ascent + m.descent + below;
    EXPECT_DOUBLE_EQ(t.width, m.width) << "the widest line, and no glyph for a break";
    if (t.lines.size() == 2) {
      EXPECT_DOUBLE_EQ(std::min(t.lineWidths[0], t.lineWidths[1]), narrow);
    }
    struct Case {
      HAlign h;
      VAlign v;
      double xmin, ymin;
    };
    const Case cases[] = {
        {HAlign::Left, VAlign::Bottom, x, y},
        {HAlign::Center, VAlign::Bottom, x - m.width / 2, y},
        {HAlign::Right, VAlign::Bottom, x - m.width, y},
        {HAlign::Full, VAlign::Bottom, x, y},
        {HAlign::Left, VAlign::Top, x, y - height},
        {HAlign::Left, VAlign::Center, x, y - height / 2},
        {HAlign::Center, VAlign::Center, x - m.width / 2, y - height / 2},
        {HAlign::Left, VAlign::Baseline, x, y - below - m.descent},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(text) + " " +
                   std::to_string(static_cast<int>(c.h) * 10 + static_cast<int>(c.v)));
      s.SetHorizontalAlignment(c.h);
      s.SetVerticalAlignment(c.v);
      Box box{c.xmin, c.ymin, c.xmin + m.width, c.ymin + height};
      ExpectBox(*s.TextBounds(PointUnits(), Point(x, y)), box);
      ExpectBox(Bounds(s, Point(x, y)), box);
    }
  }
}

TEST(TextLines, BreakAtEveryLineFeedWithOrWithoutItsCarriageReturn) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {""}},
      {"min 0.5", {"min 0.5"}},
      {"min 0.5\r\n    max 8", {"min 0.5", "    max 8"}},
      {"a\nb\r\nc", {"a", "b", "c"}},
      {"a\r\n", {"a", ""}},
      {"\n\n", {"", "", ""}},
      {"a\rb", {"a\rb"}},  // a lone carriage return breaks nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextLines(c.text), c.lines);
  }
}

TEST(TextBounds, GrowWithSizeAndFollowTheFont) {
  TextSymbol s;
  s.SetText("Values");
  s.SetHorizontalAlignment(HAlign::Left);
  s.SetSize(10);
  auto small = s.TextBounds(PointUnits(), Point(0, 0));
  s.SetSize(20);
  auto large = s.TextBounds(PointUnits(), Point(0, 0));
  EXPECT_NEAR(large->Width(), 2 * small->Width(), 1e-6 * small->Width());
  EXPECT_NEAR(large->Height(), 2 * small->Height(), 1e-6 * small->Height());

  // Measured at the symbol's size, whatever the font object says; bold is wider.
  auto font = s.Font();
  font->Bold = true;
  font->Size = 99;
  s.SetFont(font);
  s.SetSize(20);
  EXPECT_GT(s.TextBounds(PointUnits(), Point(0, 0))->Width(), large->Width());

  // An empty text still has the font's height.
  s.SetText("");
  auto empty = s.TextBounds(PointUnits(), Point(0, 0));
  EXPECT_EQ(empty->Width(), 0);
  EXPECT_GT(empty->Height(), 0);
}

TEST(TextBounds, TurnWithTheAngleAboutTheBaselineStart) {
  TextSymbol s;
  s.SetText("Up");
  s.SetHorizontalAlignment(HAlign::Left);
  s.SetVerticalAlignment(VAlign::Baseline);
  TextMetrics m = MeasureText(*s.Font(), s.Size(), "Up");
  s.SetAngle(90);
  // Turned a quarter counter-clockwise about (0, 0): the text runs up the y axis.
  ExpectBox(*s.TextBounds(PointUnits(), Point(0, 0)), {-m.ascent, 0, m.descent, m.width});
  // A second line goes below the first before the turn: to its right after it.
  s.SetText("Up\r\nUp");
  ExpectBox(*s.TextBounds(PointUnits(), Point(0, 0)),
            {-m.ascent, 0, m.lineHeight + m.descent, m.width});
}

TEST(TextBounds, IllFormedTextIsMeasuredAndLeavesLaterTextsWhole) {
  // cairo refuses ill-formed UTF-8 and then fails every later call on its context: a label of
  // a field in another encoding, or a damaged font name, must not spoil later measurements.
  StdFont font;
  const TextMetrics before = MeasureText(font, 12, "Chart");
  ASSERT_GT(before.width, 0);
  EXPECT_GT(MeasureText(font, 12,
                        "Chart"
                        "\xFF")
                .width,
            before.width);
  StdFont badName;
  badName.Name = "Ari\xC3";
  EXPECT_GT(MeasureText(badName, 12, "Chart").width, 0);
  const TextMetrics after = MeasureText(font, 12, "Chart");
  EXPECT_EQ(after.width, before.width);
  EXPECT_EQ(after.ascent, before.ascent);
  EXPECT_EQ(after.descent, before.descent);
}
