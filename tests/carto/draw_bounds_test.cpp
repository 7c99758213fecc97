// Element bounds and drawing agree: for every element kind, the bounds enclose every pixel
// drawn, and (but for text, whose box is the font's and not its ink) the drawing reaches the
// bounds on every side. Antialiasing may spill over by up to a pixel and a half.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/carto/elements.h"
#include "tests/display/draw_probe.h"

namespace platform {
namespace {

constexpr double kMargin = 1.5;  // pixels of antialiasing

Ref<IColor> Rgb(int r, int g, int b) { return MakeRgb(r, g, b); }

Ref<SimpleLineSymbol> Line(double width, LineStyle style = LineStyle::Solid) {
  auto line = New<SimpleLineSymbol>();
  line->SetWidth(width);
  line->SetColor(Rgb(0, 0, 0));
  line->Style = style;
  return line;
}

Ref<SimpleFillSymbol> Fill(int r, int g, int b, double outline) {
  auto fill = New<SimpleFillSymbol>();
  fill->SetColor(Rgb(r, g, b));
  // A width of zero or less gives the fill no outline at all.
  fill->SetOutline(outline > 0 ? Ref<ILineSymbol>(Line(outline)) : nullptr);
  return fill;
}

Ref<IElement> Marker(const Ref<IMarkerSymbol>& symbol, double x, double y) {
  auto e = New<MarkerElement>();
  e->SetGeometry(New<Point>(x, y));
  e->SetSymbol(symbol);
  return e;
}

Ref<SimpleMarkerSymbol> Simple(MarkerStyle style, double size, double outline) {
  auto m = New<SimpleMarkerSymbol>();
  m->Style = style;
  m->SetSize(size);
  m->SetColor(Rgb(200, 30, 30));
  m->Outline = outline > 0;
  m->OutlineSize = outline;
  return m;
}

// By default the bars lie on both sides of zero, from -4 to 20. The reference scale test computes
// its expected height from these values, so the two must change together.
struct ChartOptions {
  std::vector<double> values = {12, -4, 20};
  bool display3D = false;
  bool axes = false;
  double outline = 0;
  Ref<Point> anchor;  // the leader's anchor; none: no leader
};

ChartOptions Values(std::vector<double> values) {
  ChartOptions o;
  o.values = std::move(values);
  return o;
}

// Gives each value its own fill symbol at the same index. Size 48 belongs to the maximum of 20, so
// one unit is 2.4 points and the default values, spanning 24 units, make 57.6 points.
Ref<BarChartSymbol> Chart(const ChartOptions& o) {
  auto chart = New<BarChartSymbol>();
  int k = 0;
  for (double v : o.values) {
    // Colours stay within 0 to 255 for up to five values: k = 4 gives (240, 100, 0), but k = 5
    // would give a red of 300.
    chart->AddSymbol(Fill(60 * k, 100, 200 - 50 * k, o.outline));
    chart->SetValue(k++, v);
  }
  chart->SetMaxValue(20);
  chart->SetSize(48);
  chart->SetWidth(9);
  chart->SetSpacing(2);
  chart->SetDisplay3D(o.display3D);
  chart->SetThickness(8);
  chart->SetShowAxes(o.axes);
  auto callout = Cast<LineCallout>(chart->Background());
  callout->SetLeaderLine(Line(1));
  if (o.anchor) callout->SetAnchorPoint(o.anchor);
  chart->SetBackground(callout);
  return chart;
}

Ref<IElement> TextAt(const std::string& text, HAlign h, VAlign v, double size, double x, double y) {
  auto symbol = New<TextSymbol>();
  symbol->SetSize(size);
  symbol->SetColor(Rgb(0, 0, 0));
  symbol->SetHorizontalAlignment(h);
  symbol->SetVerticalAlignment(v);
  auto e = New<TextElement>();
  e->SetGeometry(New<Point>(x, y));
  e->SetSymbol(symbol);
  e->SetText(text);
  return e;
}

Ref<IElement> LineAlong(const Ref<ILineSymbol>& symbol, std::vector<Point> points) {
  auto line = New<Polyline>();
  line->AddPath(std::move(points));
  auto e = New<LineElement>();
  e->SetGeometry(line);
  e->SetSymbol(symbol);
  return e;
}

Ref<IElement> Area(const Ref<IFillSymbol>& symbol, const Ref<IGeometry>& shape) {
  auto e = New<PolygonElement>();
  e->SetGeometry(shape);
  e->SetSymbol(symbol);
  return e;
}

Ref<Polygon> Triangle() {
  auto p = New<Polygon>();
  p->AddRing({Point(60, 60), Point(240, 90), Point(130, 230)});
  return p;
}

// Holds a function rather than an element, so that the element is built inside the test's loop,
// after the trace naming the case is set. Clearing tight drops the checks that ink reaches the
// bounds; those that it stays inside still run.
struct Case {
  std::string what;
  std::function<Ref<IElement>()> make;
  bool tight = true;  // the drawing reaches the bounds
};

std::vector<Case> Cases() {
  // These symbols need settings the helpers do not take. The lambdas below capture them by value,
  // which keeps them alive after this function returns; a capture by reference would dangle.
  auto cartographic = New<CartographicLineSymbol>();
  cartographic->SetWidth(6);
  cartographic->SetColor(Rgb(0, 0, 200));
  // A square cap runs half the width past each end and a mitred join extends the outer corner, so
  // the bounds must cover more than the path's points.
  cartographic->Cap = LineCap::Square;
  cartographic->Join = LineJoin::Mitre;
  auto hatch = Fill(0, 120, 0, 2);
  hatch->Style = FillStyle::DiagonalCross;
  auto hollow = Fill(0, 0, 0, 5);
  hollow->Style = FillStyle::Null;
  return {
      {"circle marker with outline",
       [] { return Marker(Simple(MarkerStyle::Circle, 30, 3), 150, 150); }},
      {"square marker", [] { return Marker(Simple(MarkerStyle::Square, 30, 0), 150, 150); }},
      {"diamond marker", [] { return Marker(Simple(MarkerStyle::Diamond, 30, 2), 150, 150); }},
      {"cross marker", [] { return Marker(Simple(MarkerStyle::Cross, 30, 2), 150, 150); }},
      {"x marker", [] { return Marker(Simple(MarkerStyle::X, 30, 2), 150, 150); }},
      {"bar chart", [] { return Marker(Chart({}), 150, 150); }},
      {"bar chart of positive values",
       [] {
         // All bars lie on one side of zero, so bounds that also reserved room on the other side
         // would fail the tight checks.
         return Marker(Chart(Values({3, 20, 9})), 150, 120);
       }},
      {"bar chart of negative values",
       [] {
         return Marker(Chart(Values({-3, -20, -9})), 150, 200);
       }},
      {"bar chart in 3D with outlines",
       [] {
         ChartOptions o;
         o.display3D = true;
         o.outline = 1;
         return Marker(Chart(o), 150, 150);
       }},
      {"bar chart with axes",
       [] {
         ChartOptions o;
         o.axes = true;
         return Marker(Chart(o), 150, 150);
       }},
      {"bar chart with its leader",
       [] {
         ChartOptions o;
         // The anchor lies 160 to the left of the chart's point and 170 away in y, so bounds that
         // covered the bars alone would not enclose the leader.
         o.anchor = New<Point>(40, 30);
         return Marker(Chart(o), 200, 200);
       }},
      {"centred text",
       [] { return TextAt("Velovo 12", HAlign::Center, VAlign::Baseline, 18, 150, 150); }, false},
      {"left text, top", [] { return TextAt("Kor 4.5", HAlign::Left, VAlign::Top, 14, 80, 200); },
       false},
      {"right text, bottom",
       [] { return TextAt("Zar (3)", HAlign::Right, VAlign::Bottom, 24, 250, 60); }, false},
      {"centred text, centre",
       [] { return TextAt("Mir", HAlign::Center, VAlign::Center, 30, 150, 150); }, false},
      {"simple line",
       [] {
         return LineAlong(Line(4), {Point(40, 40), Point(150, 250), Point(260, 70)});
       }},
      {"dashed line",
       [] {
         // This case is tight too, so the dash pattern has to leave ink within 1.5 pixels of both
         // ends of the line.
         return LineAlong(Line(3, LineStyle::Dash), {Point(40, 150), Point(260, 150)});
       }},
      {"cartographic line",
       [=] {
         return LineAlong(cartographic, {Point(50, 50), Point(250, 50), Point(250, 240)});
       }},
      {"solid polygon", [] { return Area(Fill(240, 160, 0, 4), Triangle()); }},
      {"hatched polygon", [=] { return Area(hatch, Triangle()); }},
      {"hollow rectangle", [=] { return Area(hollow, New<Envelope>(70, 90, 230, 210)); }},
      {"group",
       [] {
         // No single member spans the group, so its bounds have to be the union of all three.
         auto group = New<GroupElement>();
         group->AddElement(Marker(Simple(MarkerStyle::Square, 20, 0), 70, 70));
         group->AddElement(LineAlong(Line(2), {Point(100, 200), Point(250, 240)}));
         group->AddElement(Marker(Chart({}), 200, 120));
         return group;
       }},
  };
}

// Draws each case on a fresh sheet, so that no earlier ink counts, and compares the inked pixels
// with the bounds in device pixels. A failed ASSERT ends the whole test and skips the later cases,
// while a failed EXPECT lets the other sides and cases report.
TEST(DrawElementBounds, BoundsEncloseWhatEachElementDraws) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    draw_probe::Sheet sheet(300, 300);
    Ref<IElement> element = c.make();
    element->Draw(sheet.Canvas());
    Envelope bounds;
    element->QueryBounds(*sheet.Display(), bounds);
    ASSERT_FALSE(bounds.IsEmpty());
    auto ink = sheet.Ink();
    ASSERT_TRUE(ink) << "nothing drawn";
    double left, top, right, bottom;
    sheet.DeviceEdges(bounds, left, top, right, bottom);
    // Pixel x covers [x, x + 1).
    EXPECT_GE(ink->x0, left - kMargin);
    // x1 is the last inked pixel, so ink on pixels 10 to 19 has its right edge at 20.
    EXPECT_LE(ink->x1 + 1, right + kMargin);
    EXPECT_GE(ink->y0, top - kMargin);
    EXPECT_LE(ink->y1 + 1, bottom + kMargin);
    if (c.tight) {
      // With the checks above, these hold each edge of the ink within 1.5 pixels of the bounds, so
      // oversized bounds fail as well.
      EXPECT_LE(ink->x0, left + kMargin);
      EXPECT_GE(ink->x1 + 1, right - kMargin);
      EXPECT_LE(ink->y0, top + kMargin);
      EXPECT_GE(ink->y1 + 1, bottom - kMargin);
    }
  }
}

// Bounds at a reference scale: symbols keep their size in points at the reference scale, and
// drawing follows the same lengths.
TEST(DrawElementBounds, BoundsAndDrawingFollowTheReferenceScale) {
  // At 0.5 the full size is 32 pixels and the height 38.4; at 2.0 they are 128 and 153.6, which
  // still fits the 300-pixel sheet.
  for (double referenceScale : {0.5, 2.0}) {
    SCOPED_TRACE(referenceScale);
    draw_probe::Sheet sheet(300, 300, referenceScale);
    auto element = Marker(Chart({}), 150, 150);
    element->Draw(sheet.Canvas());
    Envelope bounds;
    element->QueryBounds(*sheet.Display(), bounds);
    auto ink = sheet.Ink();
    ASSERT_TRUE(ink);
    // 48 points are 64 pixels at scale 1, times the reference scale over the scale.
    double full = 64 * referenceScale;
    EXPECT_NEAR(bounds.Height(), full * 24 / 20, 1e-6);  // from -4 to 20 of a maximum of 20
    // Either end of the ink may be off by the margin, hence 3 pixels in all, while the computed
    // bounds must match almost exactly.
    EXPECT_NEAR(ink->y1 + 1 - ink->y0, bounds.Height(), 2 * kMargin);
  }
}

}  // namespace
}  // namespace platform
