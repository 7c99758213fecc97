// Symbols drawn through the display transformation, probed at the pixels where a fault would
// show: inside and outside each bar, below the zero line, on the depth faces and the axes,
// along the leader, on marker, line and fill patterns.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/text_metrics.h"
#include "tests/display/draw_probe.h"

namespace platform {
namespace {

using draw_probe::Blue;
using draw_probe::Green;
using draw_probe::kWhite;
using draw_probe::Near;
using draw_probe::Red;
using draw_probe::Sheet;

// Draws charts, markers, lines, fills and text onto white sheets and reads the result back. Most
// tests configure a symbol, draw it at a map position and pass a list of positions to
// ExpectProbes, which looks them up through the sheet's own transformation. The alignment and line
// break tests measure the box of non-white pixels instead, because the exact glyph shapes depend
// on the font. Map positions have y upwards, but ink boxes and Picture pixels have y downwards: on
// a sheet 200 high, map y 145 is pixel row 55. A sheet keeps everything drawn on it, so cases that
// must not mix need a sheet each.
constexpr int32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kBlack = 0;

// Takes the same packed number that Sheet::At returns, so one constant serves both to set a colour
// and to expect it.
Ref<IColor> Color(int32_t rgb) {
  auto c = New<RgbColor>();
  c->SetRGB(rgb);
  return c;
}

// Without an outline nothing but the fill colours the pixels at the edge. With true the new symbol
// keeps the outline it has, and the caller may replace it.
Ref<SimpleFillSymbol> Fill(int32_t rgb, bool outline = false) {
  auto fill = New<SimpleFillSymbol>();
  fill->SetColor(Color(rgb));
  if (!outline) fill->SetOutline(nullptr);
  return fill;
}

Ref<SimpleLineSymbol> Line(double width, int32_t rgb = kBlack) {
  auto line = New<SimpleLineSymbol>();
  line->SetWidth(width);
  line->SetColor(Color(rgb));
  return line;
}

// Three bars 10, -5 and 20 of a maximum of 20 at (100, 100): a size of 60 points is 80 pixels,
// a bar of 12 points 16 pixels, a gap of 3 points 4 pixels. The face is 56 pixels wide, from
// x = 72 to 128: bar 0 spans 72-88 and rises to 140, bar 1 spans 92-108 and falls to 80, bar 2
// spans 112-128 and rises to 180.
Ref<BarChartSymbol> ThreeBars() {
  auto chart = New<BarChartSymbol>();
  // The order of adding gives the index that SetValue uses: red is bar 0, green bar 1 and blue bar
  // 2.
  for (int32_t rgb : {kRed, kGreen, kBlue}) chart->AddSymbol(Fill(rgb));
  // A bar's length is its value's share of this maximum times the size: 10 / 20 of 80 pixels is
  // 40, and -5 / 20 gives 20 pixels downwards.
  chart->SetMaxValue(20);
  chart->SetValue(0, 10);
  chart->SetValue(1, -5);
  chart->SetValue(2, 20);
  chart->SetSize(60);
  chart->SetWidth(12);
  chart->SetSpacing(3);
  return chart;
}

// A position in map units with the colour its pixel must have. A half, as in 100.5, aims at the
// middle of a pixel instead of its edge.
struct Probe {
  double x, y;
  std::optional<int32_t> color;  // empty: not white, and not any bar's front colour
  const char* what;
};

// Goes on after a failed probe, so one run reports them all. Near allows 8 per channel, so a pixel
// half covered by a red edge on white, about 0x8080FF, matches neither colour: probes have to
// stand clear of antialiased edges.
void ExpectProbes(const Sheet& sheet, const std::vector<Probe>& probes) {
  for (const Probe& p : probes) {
    int32_t got = sheet.At(p.x, p.y);
    if (p.color) {
      EXPECT_TRUE(Near(got, *p.color)) << p.what << ": got " << std::hex << got;
    } else {
      EXPECT_NE(got, kWhite) << p.what;
      EXPECT_FALSE(Near(got, kRed) || Near(got, kGreen) || Near(got, kBlue))
          << p.what << ": got " << std::hex << got;
    }
  }
}

TEST(DrawBarChart, DrawsEachBarInItsFillAndNegativeBarsBelowTheZeroLine) {
  Sheet sheet(200, 200);
  ThreeBars()->Draw(sheet.Canvas(), Point(100, 100));
  // A whole y reads the pixel row just below it. So y 81 covers 80 to 81, the last row of bar 1,
  // and a bar one pixel too short would leave it white.
  ExpectProbes(sheet, {
                          {80, 120, kRed, "inside bar 0"},
                          {80, 139, kRed, "top of bar 0"},
                          {100, 90, kGreen, "inside the negative bar 1, below the zero line"},
                          {100, 81, kGreen, "bottom of bar 1"},
                          {120, 170, kBlue, "inside bar 2"},
                          {100, 110, kWhite, "above the negative bar"},
                          {80, 95, kWhite, "below the positive bar 0"},
                          {80, 145, kWhite, "above bar 0"},
                          {90, 120, kWhite, "in the gap between bars 0 and 1"},
                          {60, 120, kWhite, "left of the chart"},
                          {140, 120, kWhite, "right of the chart"},
                          {120, 190, kWhite, "above the full bar"},
                      });
}

TEST(DrawBarChart, DrawsDepthFacesInADarkerShadeIn3D) {
  auto chart = ThreeBars();
  chart->SetDisplay3D(true);
  chart->SetThickness(12);  // 16 pixels deep, 11.3 to the right and up
  Sheet sheet(200, 200);
  chart->Draw(sheet.Canvas(), Point(100, 100));
  // Both probes lie well inside a face slanting at 45 degrees. Four pixels right of bar 2's edge
  // at 128 the side face runs from y 104 to 184; five above bar 0's top at 140 the top face runs
  // from x 77 to 93.
  int32_t side = sheet.At(132, 160);  // right of bar 2's front face, inside its depth
  int32_t top = sheet.At(84, 145);    // above bar 0's front face, inside its depth
  EXPECT_NE(side, kWhite);
  // No exact shade is demanded. The range from 40 to 250 rules out black and the front's full 255,
  // and the small sum of the other two channels keeps the hue that of the bar.
  EXPECT_GT(Blue(side), 40);
  EXPECT_LT(Blue(side), 250) << "the side face is darker than the front";
  EXPECT_LT(Red(side) + Green(side), 30);
  EXPECT_NE(top, kWhite);
  EXPECT_GT(Red(top), 40);
  EXPECT_LT(Red(top), 250);
  EXPECT_LT(Green(top) + Blue(top), 30);
  // The depth of bar 2 ends at 128 + 11.3 = 139.3, so x 145 must be blank.
  ExpectProbes(sheet, {
                          {120, 170, kBlue, "bar 2's front face"},
                          {80, 120, kRed, "bar 0's front face"},
                          {145, 120, kWhite, "right of the depth"},
                      });
}

TEST(DrawBarChart, DrawsTheAxesOnlyWhenSwitchedOn) {
  for (bool axes : {false, true}) {
    SCOPED_TRACE(axes);
    auto chart = ThreeBars();
    chart->SetShowAxes(axes);
    // Set in both rounds, so the switch alone decides whether axes appear. Two points are 2.67
    // pixels, 1.33 to either side of the axis, which fully covers the pixels read at (90, 100) and
    // (72, 90).
    chart->SetAxesSymbol(Line(2));
    Sheet sheet(200, 200);
    chart->Draw(sheet.Canvas(), Point(100, 100));
    // Without axes the expected value has to be kWhite; an empty optional would demand a pixel
    // that is not white.
    std::optional<int32_t> expected = axes ? std::optional<int32_t>(kBlack) : kWhite;
    ExpectProbes(sheet, {
                            {90, 100, expected, "zero line in the gap"},
                            {72, 90, expected, "value axis below the zero line"},
                            {100, 90, kGreen, "the negative bar over the axes"},
                        });
  }
}

TEST(DrawBarChart, DrawsTheLeaderFromTheChartToItsAnchor) {
  struct Case {
    double tolerance;
    bool drawn;
  };
  // A tolerance of 0 lets the leader be drawn. 1000 is far more than the roughly 191 units between
  // the anchor and the chart's point, and suppresses it.
  for (Case c : {Case{0, true}, Case{1000, false}}) {
    SCOPED_TRACE(c.tolerance);
    auto chart = ThreeBars();
    auto callout = Cast<LineCallout>(chart->Background());
    callout->SetAnchorPoint(New<Point>(20, 30));
    callout->SetLeaderLine(Line(2));
    callout->SetLeaderTolerance(c.tolerance);
    // Setting the changed callout again makes the test hold whether Background() hands out the
    // chart's own object or a copy.
    chart->SetBackground(callout);
    Sheet sheet(260, 260);
    Point at(160, 160);
    chart->Draw(sheet.Canvas(), at);
    // Works out the leader from the same transformation, point and bounds as the drawing, so the
    // halfway probe below follows the real end point and not a fixed one.
    LeaderGeometry leader = callout->Leader(sheet.Transformation(), at,
                                            *chart->MarkerBounds(sheet.Transformation(), at));
    ASSERT_EQ(leader.drawn, c.drawn);
    // At the anchor itself, and halfway along, the leader's black.
    if (c.drawn) {
      EXPECT_NEAR(leader.from.X(), 20, 1e-9);
      EXPECT_NEAR(leader.from.Y(), 30, 1e-9);
      double mx = (leader.from.X() + leader.to.X()) / 2;
      double my = (leader.from.Y() + leader.to.Y()) / 2;
      ExpectProbes(sheet, {{mx, my, kBlack, "halfway"}});
    }
    std::optional<int32_t> line = c.drawn ? std::optional<int32_t>(kBlack) : kWhite;
    // With the chart at (160, 160) its face starts at x 132 and bar 1 falls to y 140. The position
    // (76, 85) is the exact middle between the anchor (20, 30) and that lower left corner (132,
    // 140).
    ExpectProbes(sheet, {
                            {20.5, 30.5, line, "the anchor"},
                            {76, 85, line, "on the way"},
                            {20, 60, kWhite, "beside the leader"},
                            {140, 180, kRed, "bar 0 over the leader"},
                        });
  }
}

TEST(DrawMarkers, DrawsEachStyleInItsBoxWithItsOutline) {
  // 24 points are 32 pixels: the box spans 84-116 around (100, 100).
  struct Case {
    MarkerStyle style;
    std::vector<Probe> probes;
  };
  // The position (86, 86) is 19.8 pixels from the centre, outside a circle of radius 16 but inside
  // the square. Likewise (90, 90) must be white for the cross and red for the X, so swapping two
  // styles fails.
  std::vector<Case> cases = {
      {MarkerStyle::Circle, {{100, 100, kRed, "centre"}, {86, 86, kWhite, "box corner"}}},
      {MarkerStyle::Square, {{100, 100, kRed, "centre"}, {86, 86, kRed, "box corner"}}},
      {MarkerStyle::Diamond, {{100, 112, kRed, "upper tip"}, {86, 86, kWhite, "box corner"}}},
      {MarkerStyle::Cross,
       {{100, 100, kRed, "centre"},
        {86, 100.5, kRed, "left arm"},
        {90, 90, kWhite, "between the arms"}}},
      {MarkerStyle::X,
       {{100, 100, kRed, "centre"},
        {90, 90, kRed, "diagonal"},
        {100, 90, kWhite, "between the arms"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    SimpleMarkerSymbol marker;
    marker.Style = c.style;
    marker.SetSize(24);
    marker.SetColor(Color(kRed));
    // A fresh sheet for each style, since red left by an earlier marker would spoil the white
    // probes.
    Sheet sheet(200, 200);
    marker.Draw(sheet.Canvas(), Point(100, 100));
    ExpectProbes(sheet, c.probes);
    ExpectProbes(sheet,
                 {{100, 120, kWhite, "above the box"}, {120, 100, kWhite, "right of the box"}});
  }
  SimpleMarkerSymbol square;
  square.Style = MarkerStyle::Square;
  square.SetSize(24);
  square.SetColor(Color(kRed));
  square.Outline = true;
  square.OutlineSize = 3;  // 4 pixels across the box's edge
  square.SetOutlineColor(Color(kBlue));
  Sheet sheet(200, 200);
  square.Draw(sheet.Canvas(), Point(100, 100));
  // The box's top edge is at y 116 and the outline covers 114 to 118. Reading 116.5 hits the row
  // just outside the box, which an outline drawn wholly inside would leave white.
  ExpectProbes(sheet, {{100, 100, kRed, "centre"}, {100, 116.5, kBlue, "outline on the top edge"}});
}

TEST(DrawLines, DrawsWidthColourCapsAndDashes) {
  Sheet sheet(200, 100);
  Polyline path;
  path.AddPath({Point(20, 80), Point(180, 80)});
  // The cap is not set here, and the probe at x 17 expects a round one: half of 8 pixels carries
  // it from x 20 back to 16, so x 12 is clear.
  Line(6, kRed)->Draw(sheet.Canvas(), path);  // 8 pixels wide
  CartographicLineSymbol dashed;
  dashed.SetWidth(6);
  dashed.SetColor(Color(kBlue));
  dashed.Cap = LineCap::Butt;
  // Two intervals of mark, then two of gap. From x 20 the first dash reaches 36, the gap 52 and
  // the second dash 68, so the probes at 28, 44 and 60 each stand in the middle of their piece.
  dashed.Template = {{2, 2}};
  dashed.Interval = 6;  // marks and gaps of 12 points: 16 pixels
  Polyline lower;
  lower.AddPath({Point(20, 40), Point(180, 40)});
  dashed.Draw(sheet.Canvas(), lower);
  auto hidden = Line(6, kGreen);
  // Width and colour stay set, so a blank line can only come from the style.
  hidden->Style = LineStyle::Null;
  Polyline bottom;
  bottom.AddPath({Point(20, 10), Point(180, 10)});
  hidden->Draw(sheet.Canvas(), bottom);
  ExpectProbes(sheet, {
                          {100, 80, kRed, "on the line"},
                          {100, 83, kRed, "within half its width"},
                          {100, 86, kWhite, "beyond half its width"},
                          {17, 80, kRed, "round cap beyond the start"},
                          {12, 80, kWhite, "beyond the cap"},
                          {28, 40, kBlue, "first dash"},
                          {44, 40, kWhite, "first gap"},
                          {60, 40, kBlue, "second dash"},
                          {18, 40, kWhite, "butt cap ends at the start"},
                          {100, 10, kWhite, "a line of the Null style"},
                      });
}

TEST(DrawFills, DrawsEachFillKindInsideItsArea) {
  Envelope area(40, 40, 160, 160);
  auto hatch = Fill(kRed, true);
  hatch->Style = FillStyle::Horizontal;
  // Three points are 4 pixels; centred on the area's edge at x 40 they cover 38 to 42, which takes
  // in the probe at 40.5.
  hatch->SetOutline(Line(3, kBlue));
  auto hollow = Fill(kRed, true);
  hollow->Style = FillStyle::Null;
  hollow->SetOutline(Line(3, kBlue));
  auto lines = New<LineFillSymbol>();
  // The fill's own colour equals the sheet's, so green can only come from the line symbol.
  lines->SetColor(Color(kWhite));
  lines->SetOutline(nullptr);
  lines->SetLineSymbol(Line(3, kGreen));
  lines->Angle = 0;
  lines->Separation = 15;  // 20 pixels apart
  auto layered = New<MultiLayerFillSymbol>();
  // The first layer added lies at the bottom: solid green, with the red hatch over it.
  layered->AddLayer(Fill(kGreen));
  auto top = Fill(kRed);
  top->Style = FillStyle::Vertical;
  layered->AddLayer(top);

  struct Case {
    const char* what;
    Ref<IFillSymbol> fill;
    std::function<void(const Sheet&)> check;
  };
  // Counts matching pixels in one column over the 118 rows from y 41 to 158. The tolerance of 60
  // also accepts pixels that a thin line covers by about three quarters or more. Some checks in
  // the table capture this by reference, so it must outlive the table.
  auto countColoured = [](const Sheet& sheet, int32_t rgb, int x) {
    int n = 0;
    for (int y = 41; y < 159; ++y) n += Near(sheet.At(x + 0.5, y + 0.5), rgb, 60) ? 1 : 0;
    return n;
  };
  std::vector<Case> cases = {
      {"solid", Fill(kRed),
       [](const Sheet& s) {
         ExpectProbes(s, {{100, 100, kRed, "inside"}});
       }},
      {"hollow", hollow,
       [](const Sheet& s) {
         ExpectProbes(s, {{100, 100, kWhite, "inside"}, {40.5, 100, kBlue, "outline"}});
       }},
      {"hatched", hatch,
       [&](const Sheet& s) {
         // A solid fill would count all 118 rows, so fewer than 60 proves gaps, while more than 10
         // proves that there are lines, without tying the test to where they fall.
         int red = countColoured(s, kRed, 100);
         EXPECT_GT(red, 10) << "hatch lines";
         EXPECT_LT(red, 60) << "room between the hatch lines";
         ExpectProbes(s, {{40.5, 100, kBlue, "outline"}, {30, 100, kWhite, "outside"}});
       }},
      {"line fill", lines,
       [&](const Sheet& s) {
         int green = countColoured(s, kGreen, 100);
         // Six lines of 4 pixels would give 24. Half of that is enough, as a line that straddles
         // pixel rows loses its partly covered ones.
         EXPECT_GE(green, 12) << "six lines of four pixels";
         EXPECT_LT(green, 60);
         ExpectProbes(s, {{100, 30, kWhite, "below the area"}});
       }},
      {"multi-layer", layered,
       [&](const Sheet& s) {
         int red = 0;
         // Counts along a row, because a vertical hatch fills or misses a column as a whole.
         for (int x = 41; x < 159; ++x) red += Near(s.At(x + 0.5, 100.5), kRed, 60) ? 1 : 0;
         EXPECT_GT(red, 10) << "the top layer's hatch";
         // For the same reason column 43 must lie in a gap: if the hatch's spacing or start
         // changes so that a line covers it, no green is left to count.
         EXPECT_GT(countColoured(s, kGreen, 43), 0) << "the bottom layer between the hatches";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sheet sheet(200, 200);
    c.fill->Draw(sheet.Canvas(), area);
    c.check(sheet);
    ExpectProbes(sheet, {{20, 20, kWhite, "outside the area"}, {180, 180, kWhite, "outside"}});
  }
}

TEST(DrawFills, TilesAPictureAndFallsBackToTheColourWithoutOne) {
  Picture tile(4, 4, kGreen);
  PictureFillSymbol picture;
  picture.PictureData = tile.ToPng();
  // Red is set from the start, so green in the first area shows that the tile takes precedence
  // while there is one.
  picture.SetColor(Color(kRed));
  picture.SetOutline(nullptr);
  Sheet sheet(100, 100);
  picture.Draw(sheet.Canvas(), Envelope(10, 10, 50, 90));
  // Only the picture data goes; the same symbol, with its colour, then draws the second area.
  picture.PictureData.clear();
  picture.Draw(sheet.Canvas(), Envelope(60, 10, 90, 90));
  ExpectProbes(sheet, {{30, 50, kGreen, "the tile"},
                       {75, 50, kRed, "no tile: the colour"},
                       {55, 50, kWhite, "between the areas"}});
}

TEST(DrawFills, MarkerFillRepeatsItsMarkerInsideTheArea) {
  auto dot = New<SimpleMarkerSymbol>();
  dot->Style = MarkerStyle::Square;
  dot->SetSize(3);  // 4 pixels
  dot->SetColor(Color(kBlue));
  MarkerFillSymbol fill;
  fill.SetColor(Color(kWhite));
  fill.SetOutline(nullptr);
  fill.SetMarkerSymbol(dot);
  // 15 points are 20 pixels. A 4-pixel marker at 100 covers 98 to 102, so 110, halfway to the
  // next, stays white.
  fill.SeparationX = fill.SeparationY = 15;  // every 20 pixels
  Sheet sheet(200, 200);
  fill.Draw(sheet.Canvas(), Envelope(50, 50, 150, 150));
  // The grid stands on multiples of 20 map units.
  ExpectProbes(sheet, {{100.5, 100.5, kBlue, "a grid point"},
                       {120.5, 60.5, kBlue, "another grid point"},
                       {110, 110, kWhite, "between grid points"},
                       {40.5, 100.5, kWhite, "a grid point outside the area"}});
}

TEST(DrawText, PlacesTheTextByItsAlignmentsInItsColourAndSize) {
  // "HH" of 30 points (40 pixels) at (150, 100): where its ink lies around the point tells the
  // alignments apart.
  struct Case {
    HAlign h;
    VAlign v;
    const char* what;
    // Gets the ink box and the point in device pixels, where y0 is the top row and y1 the lowest.
    // The margins of a few pixels leave room for the blank space that fonts put beside a glyph.
    std::function<void(const draw_probe::PixelBox&, double x, double y)> check;
  };
  // Device pixels of the point: x 150, y 100 (the sheet is 200 high).
  std::vector<Case> cases = {
      {HAlign::Left, VAlign::Baseline, "left, on the baseline",
       [](const draw_probe::PixelBox& ink, double x, double y) {
         EXPECT_GE(ink.x0, x - 1);
         EXPECT_LE(ink.x0, x + 6);
         EXPECT_LE(ink.y1, y + 1) << "capitals stand on the baseline";
         EXPECT_GE(ink.y1, y - 2);
       }},
      {HAlign::Right, VAlign::Top, "right, hanging from the top",
       [](const draw_probe::PixelBox& ink, double x, double y) {
         EXPECT_LE(ink.x1, x + 1);
         EXPECT_GE(ink.x1, x - 6);
         EXPECT_GE(ink.y0, y - 1);
       }},
      {HAlign::Center, VAlign::Bottom, "centred, standing on the point",
       [](const draw_probe::PixelBox& ink, double x, double y) {
         // x1 is the last inked pixel, so its right edge is x1 + 1: ink from 130 to 169 has its
         // middle at (130 + 169 + 1) / 2 = 150.
         EXPECT_NEAR((ink.x0 + ink.x1 + 1) / 2.0, x, 3);
         // Text placed by its baseline would end at about row 99 and fail here, which tells Bottom
         // from Baseline.
         EXPECT_LE(ink.y1, y - 2) << "above the font's descent";
       }},
      {HAlign::Center, VAlign::Center, "centred both ways",
       [](const draw_probe::PixelBox& ink, double x, double y) {
         EXPECT_NEAR((ink.x0 + ink.x1 + 1) / 2.0, x, 3);
         EXPECT_LT(ink.y0, y);
         EXPECT_GT(ink.y1, y);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextSymbol text;
    text.SetSize(30);
    text.SetColor(Color(kRed));
    text.SetHorizontalAlignment(c.h);
    text.SetVerticalAlignment(c.v);
    text.SetText("HH");
    Sheet sheet(300, 200);
    text.Draw(sheet.Canvas(), Point(150, 100));
    auto ink = sheet.Ink();
    // Stops this test when nothing was drawn, as the lines below dereference the box.
    ASSERT_TRUE(ink);
    EXPECT_GT(ink->y1 - ink->y0, 18) << "the height of capitals of 40 pixels";
    EXPECT_LT(ink->y1 - ink->y0, 34);
    c.check(*ink, 150, 100);
    // The stems of the H are the text's colour.
    int red = 0;
    for (int x = ink->x0; x <= ink->x1; ++x) {
      // Four rows above the middle, to miss the crossbar and count the four stems only. The
      // comparison is exact, so only fully covered pixels count, and 8 means two for each stem.
      red += sheet.Picture().Pixel(x, (ink->y0 + ink->y1) / 2 - 4) == kRed;
    }
    EXPECT_GE(red, 8);
  }
}

TEST(DrawText, DrawsEachLineOfATextWithLineBreaksUnderTheOther) {
  // "HH" over "H", 30 points (40 pixels): the first line draws exactly as "HH" alone (no glyph
  // for the break), the second one line lower, each aligned on its own.
  const auto inkOf = [](const std::string& text, HAlign h, double& lineStep) {
    TextSymbol symbol;
    symbol.SetSize(30);
    symbol.SetColor(Color(kRed));
    symbol.SetHorizontalAlignment(h);
    symbol.SetVerticalAlignment(VAlign::Top);
    symbol.SetText(text);
    auto sheet = std::make_unique<Sheet>(300, 200);
    // Map y 190 is device row 10, and with Top alignment the text hangs from there, which leaves
    // room below for two lines.
    symbol.Draw(sheet->Canvas(), Point(150, 190));
    lineStep = sheet->Canvas().PointsToPixels(MeasureText(*symbol.Font(), 30, "H").lineHeight);
    return sheet;
  };
  // The ink of the rows from y0 to y1.
  const auto band = [](const Sheet& sheet, int y0, int y1) {
    std::optional<draw_probe::PixelBox> box;
    for (int y = y0; y <= y1; ++y)
      for (int x = 0; x < sheet.Picture().Width(); ++x) {
        if (sheet.Picture().Pixel(x, y) == kWhite) continue;
        if (!box) box = draw_probe::PixelBox{x, y, x, y};
        box->x0 = std::min(box->x0, x), box->x1 = std::max(box->x1, x);
        box->y0 = std::min(box->y0, y), box->y1 = std::max(box->y1, y);
      }
    return box;
  };
  for (const char* lineBreak : {"\r\n", "\n"}) {
    for (HAlign h : {HAlign::Left, HAlign::Center, HAlign::Right}) {
      SCOPED_TRACE(std::string(lineBreak == std::string("\n") ? "LF " : "CR LF ") +
                   std::to_string(static_cast<int>(h)));
      double step = 0;
      const auto single = inkOf("HH", h, step);
      const auto upper = single->Ink();
      ASSERT_TRUE(upper);
      const auto lines = inkOf(std::string("HH") + lineBreak + "H", h, step);
      const int shift = static_cast<int>(std::lround(step));
      // The bands below can only tell the lines apart if one step down is more than the height of
      // the ink.
      ASSERT_GT(shift, upper->y1 - upper->y0) << "lines apart";
      // The bands join without a row left out. If "HH" inks rows 20 to 48 and the shift is 46, the
      // first line is sought in 19 to 49, blank rows in 50 to 64, the second line in 65 to 95, and
      // nothing from 96 on.
      const auto first = band(*lines, upper->y0 - 1, upper->y1 + 1);
      ASSERT_TRUE(first);
      // Exact, since a glyph drawn for a leftover carriage return would widen the line, or shift
      // it when it is centred or right-aligned.
      EXPECT_EQ(first->x0, upper->x0);
      EXPECT_EQ(first->x1, upper->x1);
      EXPECT_FALSE(band(*lines, upper->y1 + 2, upper->y0 + shift - 2)) << "blank between lines";
      const auto second = band(*lines, upper->y0 + shift - 1, upper->y1 + shift + 1);
      ASSERT_TRUE(second) << "the second line is drawn";
      EXPECT_NEAR(second->y0, upper->y0 + step, 1.5);
      const int width = second->x1 - second->x0, full = upper->x1 - upper->x0;
      EXPECT_LT(width, full * 2 / 3) << "one H";
      switch (h) {
        case HAlign::Left:
          EXPECT_NEAR(second->x0, upper->x0, 1);
          break;
        case HAlign::Right:
          EXPECT_NEAR(second->x1, upper->x1, 1);
          break;
        default:
          // The sums are twice the middles, so 3 allows the centres to differ by 1.5 pixels.
          EXPECT_NEAR(second->x0 + second->x1, upper->x0 + upper->x1, 3);
          break;
      }
      EXPECT_FALSE(band(*lines, upper->y1 + shift + 2, 199)) << "nothing below";
    }
  }
}

TEST(DrawText, TurnedLinesTurnTogetherInsideTheirBounds) {
  // Two lines turned a quarter: they stand side by side, the second to the right of the
  // first, and their ink lies inside the bounds the symbol gives.
  TextSymbol text;
  text.SetSize(30);
  text.SetColor(Color(kRed));
  text.SetHorizontalAlignment(HAlign::Center);
  text.SetVerticalAlignment(VAlign::Center);
  text.SetAngle(90);
  text.SetText("HH\nHH");
  Sheet sheet(300, 300);
  text.Draw(sheet.Canvas(), Point(150, 150));
  const auto ink = sheet.Ink();
  ASSERT_TRUE(ink);
  double left, top, right, bottom;
  sheet.DeviceEdges(*text.TextBounds(sheet.Transformation(), Point(150, 150)), left, top, right,
                    bottom);
  // The bounds are fractional edges, while ink marks whole pixels, hence one pixel of leeway on
  // each side.
  EXPECT_GE(ink->x0, left - 1);
  EXPECT_LE(ink->x1, right + 1);
  EXPECT_GE(ink->y0, top - 1);
  EXPECT_LE(ink->y1, bottom + 1);
  const double step = sheet.Canvas().PointsToPixels(MeasureText(*text.Font(), 30, "H").lineHeight);
  // Across the sheet the ink spans one line step plus the height of a capital, which is less than
  // a second step.
  EXPECT_GT(ink->x1 - ink->x0, step) << "two lines across";
  EXPECT_LT(ink->x1 - ink->x0, 2 * step);
  // A blank column between the lines, about the middle.
  int blank = 0;
  // The stems of a turned H run sideways and ink every column of their line, so columns without
  // ink can only lie between the two lines.
  for (int x = ink->x0; x <= ink->x1; ++x) {
    bool any = false;
    for (int y = ink->y0; y <= ink->y1 && !any; ++y) any = sheet.Picture().Pixel(x, y) != kWhite;
    blank += !any;
  }
  EXPECT_GT(blank, 2);
}

TEST(DrawFills, PatternsFarFromTheOriginEnd) {
  // At 1e18 a pattern's spacing of some map units is below the coordinates' precision: a
  // running sum would stand still there.
  Envelope far(1e18, 1e18, 1e18 + 100, 1e18 + 100);
  // Doubles near 1e18 are 128 apart: the corner given as 1e18 + 100 becomes 1e18 + 128, and adding
  // 20 to 1e18 gives 1e18 again.
  MarkerFillSymbol markers;
  markers.SetOutline(nullptr);
  LineFillSymbol lines;
  lines.SetOutline(nullptr);
  lines.Angle = 0;
  Sheet sheet(200, 200);
  // Returning at all is the main check here, for a loop that adds its step until it passes the far
  // edge would never end.
  markers.Draw(sheet.Canvas(), far);
  lines.Draw(sheet.Canvas(), far);
  EXPECT_FALSE(sheet.Ink()) << "nothing of it is in view";
}

TEST(DrawText, IllFormedTextIsDrawnAndLaterDrawingStillShows) {
  TextSymbol text;
  text.SetSize(30);
  text.SetColor(Color(kRed));
  // The byte 0xFF does not occur in well-formed UTF-8. A cairo context that is given such a string
  // goes into an error state and ignores later drawing, so the blue fill below shows that the
  // context still works.
  text.SetText(
      "H"
      "\xFF");
  Sheet sheet(200, 200);
  text.Draw(sheet.Canvas(), Point(100, 150));
  EXPECT_TRUE(sheet.Ink()) << "the text is drawn";
  // What is drawn after it on the same picture shows too.
  Fill(kBlue)->Draw(sheet.Canvas(), Envelope(20, 20, 60, 60));
  EXPECT_EQ(sheet.At(40, 40), kBlue);
}

}  // namespace
}  // namespace platform
