// The map drawn at every scale from 1:1 to 1:10^8 with a reference scale: charts with 3D bars,
// axes, a leader, value labels and a break mark grow with the zoom far past what cairo and the
// font engine take at face value, and every picture still shows each chart that meets the view.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/carto/export.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr double kReferenceScale = 12500;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBars[] = {0x2730D7, 0xB47545, 0x63BD66};  // one colour per bar
constexpr double kValues[] = {30, 60, -20};
constexpr int32_t kLabel = 0x800000;
constexpr int32_t kBreakMark = 0x0000FF;
constexpr double kLabelPoints = 8;

Ref<RgbColor> Colour(int32_t rgb) {
  auto c = New<RgbColor>();
  c->SetRGB(rgb);
  return c;
}

int32_t Shade(int32_t rgb, double factor) {
  const auto part = [&](int shift) {
    return static_cast<int32_t>(std::lround(((rgb >> shift) & 0xFF) * factor));
  };
  return part(0) | part(8) << 8 | part(16) << 16;
}

struct Chart {
  Ref<GroupElement> group;
  Ref<BarChartSymbol> symbol;
  Point at;
  Ref<TextElement> label;  // over the tallest bar
  Point markAt;            // the middle of the break mark's first stroke
};

// A chart as the command draws one: the bar chart marker with its leader from the feature,
// a value label over each bar, a break mark across the tallest.
Chart MakeChart(const DisplayTransformation& t, Point at, Point feature) {
  Chart chart;
  chart.at = at;
  chart.symbol = New<BarChartSymbol>();
  auto& s = *chart.symbol;
  s.SetSize(36);
  s.SetWidth(10);
  s.SetSpacing(6);
  s.SetDisplay3D(true);
  s.SetThickness(6);
  s.SetShowAxes(true);
  s.SetMaxValue(60);
  for (int i = 0; i < 3; ++i) {
    auto fill = New<SimpleFillSymbol>();
    fill->SetColor(Colour(kBars[i]));
    s.AddSymbol(fill);
    s.SetValue(i, kValues[i]);
  }
  auto callout = New<LineCallout>();
  callout->SetAnchorPoint(New<Point>(feature));
  callout->SetLeaderLine(New<SimpleLineSymbol>());
  s.SetBackground(callout);
  chart.group = New<GroupElement>();
  auto marker = New<MarkerElement>();
  marker->SetGeometry(New<Point>(at));
  marker->SetSymbol(chart.symbol);
  chart.group->AddElement(marker);
  const BarChartGeometry g = s.Geometry(t, at);
  for (size_t i = 0; i < g.bars.size(); ++i) {
    const Envelope& face = g.bars[i].face;
    auto text = New<TextSymbol>();
    text->SetSize(kLabelPoints);
    text->SetColor(Colour(kLabel));
    text->SetHorizontalAlignment(HAlign::Center);
    text->SetVerticalAlignment(g.bars[i].negative ? VAlign::Top : VAlign::Bottom);
    auto label = New<TextElement>(text);
    label->SetText(std::to_string(static_cast<int>(kValues[i])));
    label->SetScaleText(true);
    label->SetGeometry(New<Point>((face.XMin() + face.XMax()) / 2,
                                  g.bars[i].negative ? face.YMin() : face.YMax()));
    chart.group->AddElement(label);
    if (i == 1) chart.label = label;
  }
  // A zig-zag across the tallest bar at eight tenths of its height.
  const Envelope& tall = g.bars[1].face;
  const double y = tall.YMin() + tall.Height() * 0.8, h = tall.Height() / 20;
  const double w = tall.Width() * 1.2, x0 = (tall.XMin() + tall.XMax()) / 2 - w / 2;
  chart.markAt = Point(x0 + w / 6, y + h / 2);
  Polyline zigzag;
  zigzag.AddPath(
      {Point(x0, y), Point(x0 + w / 3, y + h), Point(x0 + 2 * w / 3, y - h), Point(x0 + w, y)});
  auto line = New<SimpleLineSymbol>();
  line->SetColor(Colour(kBreakMark));
  line->SetWidth(2);
  auto mark = New<LineElement>(line);
  mark->SetGeometry(New<Polyline>(zigzag));
  chart.group->AddElement(mark);
  return chart;
}

// A box of device pixels, inclusive.
struct Box {
  int x0, y0, x1, y1;
  int Width() const { return x1 - x0 + 1; }
  int Height() const { return y1 - y0 + 1; }
};

// A map of 400 x 300 pixels with the reference scale: a chart at the origin and four around
// it, each a little east and north of its feature.
class DrawAtEveryScale : public ::testing::Test {
 protected:
  DrawAtEveryScale() {
    auto& t = Transformation();
    t.SetDeviceFrame(400, 300);
    map->SetReferenceScale(kReferenceScale);
    map->SetMapScale(kReferenceScale);
    auto sub = map->BasicGraphicsLayer()->AddLayer("points_charts", nullptr);
    for (const Point& at :
         {Point(0, 0), Point(-400, -300), Point(400, -300), Point(-400, 300), Point(400, 300)}) {
      charts.push_back(MakeChart(t, at, Point(at.X() - 150, at.Y() - 120)));
      sub->AddElement(charts.back().group, 0);
    }
    dir = fs::temp_directory_path() /
          ("draw_at_every_scale_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir);
  }
  ~DrawAtEveryScale() override { fs::remove_all(dir); }
  DisplayTransformation& Transformation() { return *map->Screen()->DisplayTransformation(); }
  void Show(double scale, const Point& centre) {
    map->SetMapScale(scale);
    Transformation().SetCenter(centre.X(), centre.Y());
  }
  // The pixels of map bounds that lie in the frame; none when the bounds miss it.
  std::optional<Box> InFrame(const Envelope& e) {
    auto& t = Transformation();
    double left, top, right, bottom;
    t.FromMapPoint(e.XMin(), e.YMax(), left, top);
    t.FromMapPoint(e.XMax(), e.YMin(), right, bottom);
    Box b{static_cast<int>(std::max(0.0, std::floor(left))),
          static_cast<int>(std::max(0.0, std::floor(top))),
          static_cast<int>(std::min(t.DeviceWidth() - 1.0, std::floor(right))),
          static_cast<int>(std::min(t.DeviceHeight() - 1.0, std::floor(bottom)))};
    if (b.x0 > b.x1 || b.y0 > b.y1) return std::nullopt;
    return b;
  }
  Envelope Bounds(const IElement& e) {
    Envelope bounds;
    e.QueryBounds(*map->ScreenDisplay(), bounds);
    return bounds;
  }
  int32_t At(const Picture& p, const Point& at) {
    double px, py;
    Transformation().FromMapPoint(at.X(), at.Y(), px, py);
    return p.Pixel(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)));
  }
  // The centre pixel of what lies in the frame of an area within its outline of 1 point, when
  // the area is wide enough there to hold a whole pixel away from its edges (antialiasing).
  std::optional<std::pair<int, int>> Inside(Envelope e) {
    const double outline = Transformation().FromPoints(0.5);
    e.Expand(-outline, -outline);
    if (e.IsEmpty()) return std::nullopt;
    auto b = InFrame(e);
    if (!b || b->Width() < 5 || b->Height() < 5) return std::nullopt;
    return std::make_pair((b->x0 + b->x1) / 2, (b->y0 + b->y1) / 2);
  }
  // The view drawn, written as PNG and SVG (each raises when an element fails).
  Picture Draw() {
    ExportMapView(*map, (dir / "map.svg").string());
    ExportMapView(*map, (dir / "map.png").string());
    return RenderMapView(*map);
  }

  Ref<Map> map = New<Map>();
  std::vector<Chart> charts;
  fs::path dir;
};

bool HasInk(const Picture& p, const Box& b) {
  for (int y = b.y0; y <= b.y1; ++y)
    for (int x = b.x0; x <= b.x1; ++x)
      if (p.Pixel(x, y) != kWhite) return true;
  return false;
}

constexpr double kScales[] = {1, 10, 100, 1000, 3125, kReferenceScale, 1e5, 1e6, 1e7, 1e8};

TEST_F(DrawAtEveryScale, EveryChartThatMeetsTheViewIsDrawn) {
  const Chart& centre = charts.front();
  for (double scale : kScales) {
    SCOPED_TRACE("1:" + std::to_string(scale));
    Show(scale, centre.at);
    Picture p = Draw();
    if (scale == 1) p.SavePng("draw_at_1_1.png");
    if (scale == kReferenceScale) p.SavePng("draw_at_reference_scale.png");
    if (scale == 1000) p.SavePng("draw_at_1_1000.png");
    int met = 0;
    for (const Chart& chart : charts) {
      const auto box = InFrame(Bounds(*chart.group));
      if (!box) continue;
      ++met;
      EXPECT_TRUE(HasInk(p, *box)) << "the chart at " << chart.at.X() << ", " << chart.at.Y();
    }
    EXPECT_GE(met, 1);
    // The centre chart's parts where they show: each bar's face in its colour, the tallest
    // bar's depth in its shade, the break mark and the leader.
    const BarChartGeometry g = centre.symbol->Geometry(Transformation(), centre.at);
    for (size_t i = 0; i < g.bars.size(); ++i) {
      if (auto at = Inside(g.bars[i].face)) {
        EXPECT_EQ(p.Pixel(at->first, at->second), kBars[i]) << "bar " << i;
      }
    }
    const Envelope side = *g.bars.back().side.GetEnvelope();
    if (auto at = Inside(side); at && side.Width() > 0) {
      double cx, cy;
      Transformation().FromMapPoint((side.XMin() + side.XMax()) / 2,
                                    (side.YMin() + side.YMax()) / 2, cx, cy);
      if (cx > 2 && cy > 2 && cx < 397 && cy < 297) {
        EXPECT_EQ(p.Pixel(static_cast<int>(cx), static_cast<int>(cy)), Shade(kBars[2], 0.6));
      }
    }
    // The break mark in its colour where its stroke is wide enough to hold a whole pixel.
    if (Transformation().PointsToPixels(2) >= 4 &&
        InFrame(
            Envelope(centre.markAt.X(), centre.markAt.Y(), centre.markAt.X(), centre.markAt.Y()))) {
      EXPECT_EQ(At(p, centre.markAt), kBreakMark) << "the break mark";
    }
    auto callout = As<LineCallout>(centre.symbol->Background());
    const LeaderGeometry leader = callout->Leader(
        Transformation(), centre.at, *centre.symbol->MarkerBounds(Transformation(), centre.at));
    ASSERT_TRUE(leader.drawn);
    const Point middle((leader.from.X() + leader.to.X()) / 2,
                       (leader.from.Y() + leader.to.Y()) / 2);
    if (InFrame(Envelope(middle.X(), middle.Y(), middle.X(), middle.Y()))) {
      double x, y;
      Transformation().FromMapPoint(middle.X(), middle.Y(), x, y);
      Box near{static_cast<int>(x) - 1, static_cast<int>(y) - 1, static_cast<int>(x) + 1,
               static_cast<int>(y) + 1};
      near.x0 = std::max(near.x0, 0), near.y0 = std::max(near.y0, 0);
      near.x1 = std::min(near.x1, 399), near.y1 = std::min(near.y1, 299);
      EXPECT_TRUE(HasInk(p, near)) << "the leader";
    }
  }
}

// A label as large as the zoom makes it, far past what the font engine takes, shows where its
// glyphs are: a point inside a glyph's stroke, found where the label is of a common size, is in
// the label's colour at every larger zoom; at every smaller one the label leaves ink in its box.
TEST_F(DrawAtEveryScale, ALabelIsDrawnAtEveryScale) {
  const Chart& centre = charts.front();
  const Envelope box = Bounds(*centre.label);
  const Point middle((box.XMin() + box.XMax()) / 2, (box.YMin() + box.YMax()) / 2);
  constexpr double kFound = 3125;  // the label some 40 pixels high
  Show(kFound, middle);
  const Picture found = Draw();
  std::optional<Point> inside;
  for (int y = 1; y < 299 && !inside; ++y) {
    for (int x = 1; x < 399 && !inside; ++x) {
      bool all = true;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) all = all && found.Pixel(x + dx, y + dy) == kLabel;
      if (!all) continue;
      double mx, my;
      Transformation().ToMapPoint(x + 0.5, y + 0.5, mx, my);
      inside = Point(mx, my);
    }
  }
  ASSERT_TRUE(inside) << "no glyph stroke three pixels wide at 1:" << kFound;
  for (double scale : kScales) {
    SCOPED_TRACE("1:" + std::to_string(scale));
    if (scale <= kFound) {
      Show(scale, *inside);
      const Picture p = Draw();
      if (scale == 1) p.SavePng("label_at_1_1.png");
      EXPECT_EQ(p.Pixel(200, 150), kLabel);
    } else {
      Show(scale, middle);
      const Picture p = Draw();
      ASSERT_TRUE(InFrame(box));
      EXPECT_TRUE(HasInk(p, *InFrame(box)));
    }
  }
}

}  // namespace
}  // namespace platform
