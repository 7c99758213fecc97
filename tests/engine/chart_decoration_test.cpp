#include <cmath>

#include <gtest/gtest.h>

#include "platform/carto/map.h"
#include "platform/runtime/vb.h"
#include "tests/support/chart_fixture.h"

namespace {

using namespace platform;
using testing_support::BreakMarks;
using testing_support::ChartMarker;
using testing_support::ChartPoint;
using testing_support::ChartRunTest;
using testing_support::TownRow;
using testing_support::ValueLabels;

// At one map unit per point, a chart of three bars 6 wide with gaps of 1 spans x from -10 to
// 10 around its town at the origin: bar faces [-10, -4], [-3, 3] and [4, 10].
class ChartDecorationTest : public ChartRunTest {
 protected:
  static Point LabelPoint(const Ref<TextElement>& label) {
    return dynamic_cast<const Point&>(*label->GeometryRef());
  }
  static std::vector<Point> Vertices(const Ref<LineElement>& mark) {
    const auto& paths = dynamic_cast<const Polyline&>(*mark->GeometryRef()).Paths();
    return paths.size() == 1 ? paths[0] : std::vector<Point>{};
  }
  static Ref<LineCallout> Callout(const Ref<GroupElement>& group) {
    return As<LineCallout>(As<BarChartSymbol>(ChartMarker(group)->SymbolRef())->BackgroundRef());
  }
  const double c45 = std::cos(3.14159265358979 / 4);
};

TEST_F(ChartDecorationTest, ValueLabelsAtTheBarEndsAboveTheThreshold) {
  struct Case {
    bool threeD;
    std::vector<Variant> values;
    std::string threshold;
    // Labelled bars: text, x, y, below the bar.
    struct Label {
      std::string text;
      double x, y;
      bool below;
    };
    std::vector<Label> labels;
  } cases[] = {
      // The threshold compares absolute values, strictly.
      {false, {10.0, -20.0, 30.0}, "-15", {{"-20", 0, -8, true}, {"30.0", 7, 12, false}}},
      {false, {15.0, 15.5, -15.0}, "15", {{"15.5", 0, 6.2, false}}},
      // A zero is never labelled; a Null is labelled by the Null value (0 here: none).
      {false, {0.0, 1.0, Null}, "0", {{"1.0", 0, 0.4, false}}},
      // In 3D a label above its bar sits on the bar's depth; below a bar it does not move.
      {true,
       {10.0, -20.0, 30.0},
       "0",
       {{"10.0", -7 + 4 * c45, 4 + 4 * c45, false},
        {"-20", 0, -8, true},
        {"30.0", 7 + 4 * c45, 12 + 4 * c45, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.threshold);
    SetRows({{"T1", 0, 0, c.values}});
    dialog().labelDiagramm = int16_t{1};
    dialog().check3D = static_cast<int16_t>(c.threeD ? 1 : 0);
    dialog().minLabelValue = c.threshold;
    Run(0, false);
    ASSERT_EQ(Groups().size(), 1u);
    const auto labels = ValueLabels(Groups()[0]);
    ASSERT_EQ(labels.size(), c.labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
      EXPECT_EQ(labels[i]->Text(), c.labels[i].text);
      EXPECT_NEAR(LabelPoint(labels[i]).X(), c.labels[i].x, 1e-9);
      EXPECT_NEAR(LabelPoint(labels[i]).Y(), c.labels[i].y, 1e-9);
      EXPECT_EQ(labels[i]->SymbolRef()->HorizontalAlignment(), HAlign::Center);
      EXPECT_EQ(labels[i]->SymbolRef()->VerticalAlignment(),
                c.labels[i].below ? VAlign::Top : VAlign::Bottom);
      EXPECT_TRUE(labels[i]->ScaleText());
    }
  }
}

TEST_F(ChartDecorationTest, BreakMarksOnBarsBeyondTheExtentWithA3DTail) {
  // Maximum 25 at 40 points: a bar at the maximum is 40 points high.
  dialog().maxValue = "25";
  dialog().nullValue = "30";
  struct Case {
    bool threeD;
    std::vector<Variant> values;
    std::vector<std::vector<Point>> marks;
  };
  // A mark across a bar 6 wide from x, centred on y and `height` high.
  const auto mark = [](double x, double y, double height, double tail) {
    std::vector<Point> v = {
        {x, y},        {x + 0.75, y}, {x + 1.5, y - height / 2}, {x + 4.5, y + height / 2},
        {x + 5.25, y}, {x + 6, y}};
    const double c45 = std::cos(3.14159265358979 / 4);
    if (tail > 0) v.emplace_back(x + 6 + tail * c45, y + tail * c45);
    return v;
  };
  const double h3 = (40 + 4 * c45) / 10;  // the depth adds to the chart's height
  const Case cases[] = {
      // A value at the maximum gets none; beyond it, a tenth of the chart high, at eight
      // tenths of the drawn bar.
      {false, {10.0, -30.0, 30.0}, {mark(-3, -32, 8, 0), mark(4, 32, 8, 0)}},
      {false, {25.0, 1.0, 1.0}, {}},
      // A Null beyond the extent is marked too (its bar, 30, is drawn unclamped).
      {false, {Null, 1.0, 1.0}, {mark(-10, 38.4, 4.8, 0)}},
      // In 3D only the last bar's mark has the tail, as long as the depth.
      {true, {30.0, 1.0, 30.0}, {mark(-10, 32, h3, 0), mark(4, 32, h3, 4)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.marks.size()));
    SetRows({{"T1", 0, 0, c.values}});
    dialog().check3D = static_cast<int16_t>(c.threeD ? 1 : 0);
    Run(0, false);
    ASSERT_EQ(Groups().size(), 1u);
    const auto marks = BreakMarks(Groups()[0]);
    ASSERT_EQ(marks.size(), c.marks.size());
    for (size_t i = 0; i < marks.size(); ++i) {
      const auto vertices = Vertices(marks[i]);
      ASSERT_EQ(vertices.size(), c.marks[i].size());
      for (size_t k = 0; k < vertices.size(); ++k) {
        EXPECT_NEAR(vertices[k].X(), c.marks[i][k].X(), 1e-9) << k;
        EXPECT_NEAR(vertices[k].Y(), c.marks[i][k].Y(), 1e-9) << k;
      }
      EXPECT_EQ(marks[i]->SymbolRef()->Width(), dialog().zigZagLineSymbol->Width());
    }
  }
}

TEST_F(ChartDecorationTest, LeadersOnCreateAndRefresh) {
  auto leader = New<SimpleLineSymbol>();
  leader->SetWidth(3);
  leader->SetColor(MakeRgb(0, 0, 255));
  dialog().leaderLineSymbol = leader;
  dialog().showLeader = int16_t{1};
  dialog().leaderWidth = "2";
  dialog().leaderColor = RGB(255, 0, 0);
  dialog().labelDistance = "50";

  Run(1, false);
  auto callout = Callout(GroupOf("T1"));
  ASSERT_TRUE(callout);
  ASSERT_TRUE(callout->AnchorPoint());
  EXPECT_EQ(callout->AnchorPoint()->X(), 0);
  EXPECT_EQ(callout->AnchorPoint()->Y(), 0);
  // The dialog's leader line, whatever width and colour the boxes hold.
  EXPECT_EQ(callout->LeaderLineRef()->Width(), 3);
  EXPECT_EQ(callout->LeaderLineRef()->Color()->RGB(), RGB(0, 0, 255));
  EXPECT_EQ(callout->Gap(), 3);
  EXPECT_NEAR(callout->LeaderTolerance(), std::hypot(10.5, 30), 1e-9);
  // The leader reaches back to the town.
  Envelope bounds;
  ChartMarker(GroupOf("T1"))->QueryBounds(*engine.doc->ActiveView()->ScreenDisplay(), bounds);
  EXPECT_LT(bounds.XMin(), 1);

  // Refreshing re-anchors the new chart's callout and gives it the dialog's line; gap and
  // tolerance stay those of a new callout.
  leader->SetWidth(4);
  Run(1, true);
  callout = Callout(GroupOf("T1"));
  ASSERT_TRUE(callout && callout->AnchorPoint());
  EXPECT_EQ(callout->AnchorPoint()->X(), 0);
  EXPECT_EQ(callout->LeaderLineRef()->Width(), 4);
  const LineCallout fresh;
  EXPECT_EQ(callout->Gap(), fresh.Gap());
  EXPECT_EQ(callout->LeaderTolerance(), fresh.LeaderTolerance());

  // Without leaders the callout is removed, in both modes.
  dialog().showLeader = int16_t{0};
  for (bool refresh : {true, false}) {
    Run(1, refresh);
    EXPECT_FALSE(Callout(GroupOf("T1")));
  }
}

}  // namespace
