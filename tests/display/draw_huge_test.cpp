// Symbols far larger than the sheet, or reaching far beyond it, still draw what falls on it:
// cairo's fixed point would wrap such coordinates around and lose the shape.
#include <gtest/gtest.h>

#include <functional>

#include "platform/display/symbols.h"
#include "tests/display/draw_probe.h"

namespace platform {
namespace {

using draw_probe::kWhite;
using draw_probe::Sheet;

constexpr int32_t kRed = 0x0000FF;

Ref<RgbColor> Red() {
  auto c = New<RgbColor>();
  c->SetRGB(kRed);
  return c;
}

Ref<SimpleMarkerSymbol> Marker(MarkerStyle style, double points) {
  auto m = New<SimpleMarkerSymbol>();
  m->Style = style;
  m->SetSize(points);
  m->SetColor(Red());
  return m;
}

Ref<SimpleFillSymbol> Fill() {
  auto f = New<SimpleFillSymbol>();
  f->SetColor(Red());
  f->SetOutline(nullptr);
  return f;
}

Ref<SimpleLineSymbol> Line(double points) {
  auto l = New<SimpleLineSymbol>();
  l->SetColor(Red());
  l->SetWidth(points);
  return l;
}

Polyline Through(std::vector<Point> points) {
  Polyline p;
  p.AddPath(std::move(points));
  return p;
}

// A sheet of 200 x 150 pixels (a point is 4/3 pixel): what each symbol draws on it, and where it
// must be red and white.
TEST(DrawHuge, ShapesFarBeyondTheSheetDrawWhatFallsOnIt) {
  constexpr double kFar = 1e9;  // pixels: far past cairo's fixed-point range
  const struct {
    const char* what;
    std::function<void(Canvas&)> draw;
    Point red, white;
  } cases[] = {
      {"a circle marker whose edge crosses the sheet",
       [](Canvas& c) { Marker(MarkerStyle::Circle, 1.5e7)->Draw(c, Point(100 - 1e7, 75)); },
       Point(90, 75), Point(110, 75)},
      {"a square marker round the sheet",
       [](Canvas& c) { Marker(MarkerStyle::Square, 1e12)->Draw(c, Point(100, 75)); }, Point(5, 5),
       Point(-1, -1)},
      {"a diamond marker whose corner is on the sheet",
       [](Canvas& c) { Marker(MarkerStyle::Diamond, 3e7)->Draw(c, Point(100 - 2e7, 75)); },
       Point(95, 75), Point(105, 75)},
      {"a polygon reaching far out",
       [&](Canvas& c) { Fill()->Draw(c, Polygon(Envelope(-kFar, -kFar, 100, kFar))); },
       Point(95, 20), Point(105, 20)},
      {"a line from far away to far away",
       [&](Canvas& c) {
         Line(3)->Draw(c, Through({Point(100 - kFar, 75 - kFar), Point(100 + kFar, 75 + kFar)}));
       },
       Point(100, 75), Point(100, 100)},
      {"a line a million points wide beside the sheet",
       [&](Canvas& c) {
         Line(1e6)->Draw(c, Through({Point(-kFar, -100), Point(kFar, -100)}));
       },
       Point(100, 75), Point(-1, -1)},
  };
  for (const auto& c : cases) {
    Sheet sheet(200, 150);
    c.draw(sheet.Canvas());
    ASSERT_EQ(cairo_status(sheet.Canvas().Cairo()), CAIRO_STATUS_SUCCESS) << c.what;
    EXPECT_EQ(sheet.At(c.red.X(), c.red.Y()), kRed) << c.what;
    if (c.white.X() >= 0) {
      EXPECT_EQ(sheet.At(c.white.X(), c.white.Y()), kWhite) << c.what;
    }
  }
}

}  // namespace
}  // namespace platform
