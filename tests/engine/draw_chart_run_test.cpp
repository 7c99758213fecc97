// Charts made by the chart run, drawn on the map and probed: each bar in its colour, a label
// above a positive bar and below a negative one, a break mark across a bar beyond the range,
// and a leader reaching the feature.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/chart_run.h"
#include "platform/carto/export.h"
#include "tests/support/fake_chart_dialog.h"

namespace platform {
namespace {

constexpr int32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

Ref<IColor> Color(int32_t rgb) {
  auto c = New<RgbColor>();
  c->SetRGB(rgb);
  return c;
}

Ref<SimpleLineSymbol> Line(double width, int32_t rgb) {
  auto line = New<SimpleLineSymbol>();
  line->SetWidth(width);
  line->SetColor(Color(rgb));
  return line;
}

bool Whitish(int32_t rgb) {
  return (rgb & 0xFF) > 190 && ((rgb >> 8) & 0xFF) > 190 && (rgb >> 16) > 190;
}
bool Dark(int32_t rgb) {
  return (rgb & 0xFF) < 110 && ((rgb >> 8) & 0xFF) < 110 && (rgb >> 16) < 110;
}

class ChartRunDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& t = *engine_.map->Screen()->DisplayTransformation();
    t.SetDeviceFrame(400, 300);
    t.SetCenter(0, 0);
    engine_.map->SetMapScale(10000);  // a pixel is 2.65 metres, a point 4/3 pixel

    Fields fields;
    fields.AddField(Field("FID", FieldType::OID));
    fields.AddField(Field("Shape", FieldType::Geometry));
    fields.AddField(Field("NAME", FieldType::String));
    for (const char* name : {"A", "B", "C"}) fields.AddField(Field(name, FieldType::Double));
    auto fc = New<FeatureClass>("towns", GeomType::Point, std::move(fields));
    auto f = fc->CreateFeature();
    f->SetShape(New<Point>(0, 0));
    f->SetValue(2, "Velovo");
    f->SetValue(3, 10.0);
    f->SetValue(4, 30.0);  // beyond the maximum of 20
    f->SetValue(5, -8.0);
    fc->Store(f);
    layer_ = New<FeatureLayer>();
    layer_->SetName("towns");
    layer_->SetFeatureClass(fc);
    auto renderer = New<SimpleRenderer>();
    auto marker = New<SimpleMarkerSymbol>();
    marker->SetSize(6);
    marker->SetColor(Color(kWhite));
    renderer->SetSymbol(marker);
    layer_->SetRenderer(renderer);
    engine_.map->AddLayer(layer_);

    auto& d = engine_.dialog;
    d.minValue = "0";
    d.maxValue = "20";
    d.chartMarkerSize = "48";  // 64 pixels for a full bar
    d.chartWidth = "10";
    d.chartSpacing = "2";
    d.key = "NAME";
    d.labelDiagramm = int16_t{1};
    d.minLabelValue = "0";
    auto label = New<TextSymbol>();
    label->SetSize(10);
    label->SetColor(Color(0));
    d.labelTextSymbol = label;
    d.zigZagLineSymbol = Line(2, kWhite);
    d.leaderLineSymbol = Line(3, 0);
  }

  // Runs the chart run (in create mode unless refreshing), draws the map and returns the
  // chart's symbol, its anchor and the picture.
  void RunAndDraw(int16_t position, bool refresh = false) {
    auto symbols = New<SymbolArray>();
    for (int32_t rgb : {kRed, kGreen, kBlue}) {
      auto fill = New<SimpleFillSymbol>();
      fill->SetColor(Color(rgb));
      fill->SetOutline(nullptr);
      symbols->AddSymbol(fill);
    }
    Plotvik::PlotviksGraphElement(layer_, position, false, refresh, {"A", "B", "C"}, symbols);
    auto sub = engine_.map->BasicGraphicsLayer()->FindLayer("towns_charts");
    ASSERT_TRUE(sub);
    ASSERT_EQ(sub->ElementCount(), 1);
    auto group = As<GroupElement>(sub->Elements()[0]);
    ASSERT_TRUE(group);
    auto marker = As<MarkerElement>(group->Element(0));
    ASSERT_TRUE(marker);
    chart_ = As<BarChartSymbol>(marker->Symbol());
    ASSERT_TRUE(chart_);
    at_ = *As<Point>(marker->Geometry());
    picture_.emplace(RenderMapView(*engine_.map));
  }

  const DisplayTransformation& T() const { return *engine_.map->Screen()->DisplayTransformation(); }
  int32_t At(double x, double y) const {
    double px, py;
    T().FromMapPoint(x, y, px, py);
    return picture_->Pixel(static_cast<int>(px), static_cast<int>(py));
  }
  // Dark pixels in a box given in map units.
  int DarkIn(double x0, double y0, double x1, double y1) const {
    double l, t, r, b;
    T().FromMapPoint(x0, y1, l, t);
    T().FromMapPoint(x1, y0, r, b);
    int n = 0;
    for (int y = static_cast<int>(t); y < static_cast<int>(b); ++y) {
      for (int x = static_cast<int>(l); x < static_cast<int>(r); ++x)
        n += Dark(picture_->Pixel(x, y));
    }
    return n;
  }
  double Pixel() const { return T().FromPoints(0.75); }  // one pixel in map units

  testing_support::ScopedEngine engine_;
  ScopedScriptedServices services_;
  Ref<FeatureLayer> layer_;
  Ref<BarChartSymbol> chart_;
  Point at_;
  std::optional<Picture> picture_;
};

TEST_F(ChartRunDrawing, LabelsStandOnTheirBarsAndTheBreakMarkCrossesItsBar) {
  RunAndDraw(0);
  BarChartGeometry g = chart_->Geometry(T(), at_);
  ASSERT_EQ(g.bars.size(), 3u);
  const Envelope &a = g.bars[0].face, &b = g.bars[1].face, &c = g.bars[2].face;
  auto cx = [](const Envelope& e) { return (e.XMin() + e.XMax()) / 2; };
  double px = Pixel();
  EXPECT_EQ(At(cx(a), a.YMax() - 3 * px), kRed);
  EXPECT_EQ(At(cx(b), b.YMax() - 3 * px), kGreen) << "the clamped bar at full height";
  EXPECT_EQ(At(cx(c), c.YMin() + 3 * px), kBlue) << "the negative bar below the zero line";

  // Labels: dark text right above each positive bar and right below the negative one, within
  // the bar's own column.
  const double band = 16 * px;
  EXPECT_GT(DarkIn(a.XMin(), a.YMax(), a.XMax(), a.YMax() + band), 5) << "label above bar A";
  EXPECT_GT(DarkIn(b.XMin(), b.YMax(), b.XMax(), b.YMax() + band), 5) << "label above bar B";
  EXPECT_GT(DarkIn(c.XMin(), c.YMin() - band, c.XMax(), c.YMin()), 5) << "label below bar C";
  EXPECT_EQ(DarkIn(a.XMin(), a.YMin(), a.XMax(), a.YMax()), 0) << "no text over bar A";
  EXPECT_EQ(DarkIn(c.XMin(), c.YMax(), c.XMax(), c.YMax() + band), 0) << "nothing above bar C";

  // The break mark of bar B crosses it at eight tenths of the maximum: white across the
  // middle of the bar there, the bar's colour above and below it.
  double mark = g.zeroY + 0.8 * (b.YMax() - g.zeroY);
  EXPECT_TRUE(Whitish(At(cx(b), mark))) << std::hex << At(cx(b), mark);
  EXPECT_EQ(At(cx(b), mark + 8 * px), kGreen);
  EXPECT_EQ(At(cx(b), mark - 8 * px), kGreen);
  // Bar A is within the range: no mark at that height.
  EXPECT_EQ(At(cx(a), g.zeroY + 0.8 * (a.YMax() - g.zeroY)), kRed);
}

TEST_F(ChartRunDrawing, NonFiniteValuesAreDrawnAtTheNullValue) {
  const auto featureClass = layer_->GetFeatureClass();
  const auto feature = featureClass->GetFeature(1);
  ASSERT_TRUE(feature);
  feature->SetValue(3, std::nan(""));
  feature->SetValue(4, std::numeric_limits<double>::infinity());
  feature->SetValue(5, -std::numeric_limits<double>::infinity());
  featureClass->Store(feature);
  engine_.dialog.nullValue = "10";  // half the maximum: 32 pixels up
  const std::pair<int16_t, bool> runs[] = {{0, false}, {-1, true}, {-1, true}};
  for (const auto& [position, refresh] : runs) {
    SCOPED_TRACE(refresh);
    RunAndDraw(position, refresh);
    EXPECT_TRUE(services_->Calls().empty());
    EXPECT_NEAR(at_.X(), 0, 1e-9);
    EXPECT_NEAR(at_.Y(), 0, 1e-9);
    const BarChartGeometry g = chart_->Geometry(T(), at_);
    ASSERT_EQ(g.bars.size(), 3u);
    const double px = Pixel();
    const int32_t colours[] = {kRed, kGreen, kBlue};
    for (size_t i = 0; i < 3; ++i) {
      const Envelope& face = g.bars[i].face;
      EXPECT_FALSE(g.bars[i].negative);
      EXPECT_NEAR(face.Height(), 32 * px, 1e-6);
      EXPECT_EQ(At((face.XMin() + face.XMax()) / 2, face.YMin() + 3 * px), colours[i]);
      EXPECT_EQ(At((face.XMin() + face.XMax()) / 2, face.YMax() - 3 * px), colours[i]);
    }
  }
}

TEST_F(ChartRunDrawing, TheLeaderReachesTheFeature) {
  engine_.dialog.showLeader = int16_t{1};
  engine_.dialog.labelDiagramm = int16_t{0};
  engine_.dialog.labelDistance = "250";  // metres, right of the feature's symbol
  RunAndDraw(1);
  auto callout = As<LineCallout>(chart_->Background());
  ASSERT_TRUE(callout);
  LeaderGeometry leader = callout->Leader(T(), at_, *chart_->MarkerBounds(T(), at_));
  ASSERT_TRUE(leader.drawn);
  EXPECT_NEAR(leader.from.X(), 0, 1e-6);
  EXPECT_NEAR(leader.from.Y(), 0, 1e-6);
  EXPECT_TRUE(Dark(At(0, 0))) << "the leader over the feature's marker";
  double mx = (leader.from.X() + leader.to.X()) / 2, my = (leader.from.Y() + leader.to.Y()) / 2;
  EXPECT_TRUE(Dark(At(mx, my))) << "halfway to the chart";
  EXPECT_EQ(At(0, 20 * Pixel()), kWhite) << "above the feature";
}

}  // namespace
}  // namespace platform
