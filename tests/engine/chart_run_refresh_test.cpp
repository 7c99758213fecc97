#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "engine/placement.h"
#include "platform/carto/map.h"
#include "platform/system/property_set.h"
#include "tests/support/chart_fixture.h"

namespace {

using namespace platform;
using testing_support::ChartMarker;
using testing_support::ChartPoint;
using testing_support::ChartRunTest;
using testing_support::ShownReports;
using testing_support::TownRow;

class ChartRefreshTest : public ChartRunTest {
 protected:
  // The groups themselves, held so that a new group can never take an old one's address.
  std::set<Ref<IElement>> Identities() const {
    std::set<Ref<IElement>> ids;
    for (const auto& g : Groups()) ids.insert(g);
    return ids;
  }
  Point FeaturePoint(const std::string& key) const {
    for (const auto& row : rows) {
      if (row.name == Variant(key)) return Point(row.x, row.y);
    }
    return Point();
  }
  // Where the chart of `key` stands relative to its feature.
  std::array<double, 2> Offset(const std::string& key) const {
    const Point p = ChartPoint(ChartMarker(GroupOf(key)));
    const Point f = FeaturePoint(key);
    return {p.X() - f.X(), p.Y() - f.Y()};
  }
  // The callout of a chart, or empty.
  static Ref<LineCallout> Callout(const Ref<GroupElement>& group) {
    return As<LineCallout>(As<BarChartSymbol>(ChartMarker(group)->SymbolRef())->BackgroundRef());
  }
};

TEST_F(ChartRefreshTest, CodesAroundTheSymbolReplaceEachOldChart) {
  dialog().labelDistance = "5";
  Run(0, false);
  // T1 [10, 20, 30]: a chart 20 wide and 12 high beside a 10-point square marker.
  const Envelope symbolBox(0, 0, 10, 10), chartBox(0, 0, 20, 12);
  for (int16_t code = 0; code <= 13; ++code) {
    SCOPED_TRACE(code);
    const auto before = Identities();
    Run(code, true);
    ASSERT_EQ(Groups().size(), 3u);
    for (const auto& g : Groups()) EXPECT_EQ(before.count(g), 0u);
    const auto expected = Plotvik::GetChartOffset(symbolBox, chartBox, code, 5);
    EXPECT_NEAR(Offset("T1")[0], expected[0], 1e-9);
    EXPECT_NEAR(Offset("T1")[1], expected[1], 1e-9);
  }
  // Right of the symbol: the chart's left edge at the distance from the symbol's box.
  Run(1, true);
  EXPECT_DOUBLE_EQ(Offset("T1")[0], 5 + 5 + 10);
  // Below it: the chart hangs under the box.
  Run(11, true);
  EXPECT_DOUBLE_EQ(Offset("T1")[1], -5 - 12 - 5);
  EXPECT_TRUE(services->Calls().empty());
}

TEST_F(ChartRefreshTest, MinusOneKeepsTheZeroLineOnTheOldAnchor) {
  // Charts to the right of their towns, with leaders long enough to be drawn.
  dialog().labelDistance = "50";
  dialog().showLeader = int16_t{1};
  Run(1, false);
  ASSERT_DOUBLE_EQ(Offset("T1")[0], 65);  // left edge at 55, zero line at 0

  // New values move the zero line inside the chart; a new town has no old chart.
  auto newRows = rows;
  newRows[0].values = {-10.0, 20.0, 50.0};
  newRows.push_back({"T4", 500, 500, {1.0, 1.0, 1.0}});
  SetRows(newRows);
  const auto before = Identities();
  Run(-1, true);

  ASSERT_EQ(Groups().size(), 4u);
  for (const auto& g : Groups()) EXPECT_EQ(before.count(g), 0u);
  EXPECT_NEAR(Offset("T1")[0], 65, 1e-9);
  EXPECT_NEAR(Offset("T1")[1], 0, 1e-9);
  EXPECT_NEAR(Offset("T2")[0], 65, 1e-9);
  EXPECT_NEAR(Offset("T4")[0], 0, 1e-9);  // placed with no offset
  EXPECT_NEAR(Offset("T4")[1], 0, 1e-9);
}

TEST_F(ChartRefreshTest, WithoutAnOldAnchorTheChartIsPlacedByTheOffset) {
  Run(1, false);
  // Damaged stored data: the old chart's anchor cannot be read.
  Cast<IPropertySet>(ChartMarker(GroupOf("T1"))->CustomProperty().AsObject())
      ->SetProperty("#Vmax#", "abc");
  Run(-1, true);
  EXPECT_TRUE(
      testing_support::ShowedOneReport(*services, 4, "GetX0Y0 Grafuna_v9_2 Line : 20", "13"));
  EXPECT_EQ(Offset("T1"), (std::array<double, 2>{0, 0}));
  EXPECT_EQ(Offset("T2")[0], 15);  // still on its old anchor
  EXPECT_EQ(Groups().size(), 3u);
}

TEST_F(ChartRefreshTest, MinusTwoPlacesOverTheOldSubLayerAndLeavesItAlone) {
  dialog().labelDistance = "50";
  dialog().showLeader = int16_t{1};
  Run(1, false);
  const auto old = ChartLayer();
  old->SetName("Old");
  const auto oldElements = old->Elements();
  const auto oldUpdates = old->UpdateCount();
  const auto oldCallout = Callout(As<GroupElement>(oldElements[0]));
  ASSERT_TRUE(oldCallout && oldCallout->AnchorPoint());

  auto newRows = rows;
  newRows[0].values = {-10.0, 20.0, 50.0};
  SetRows(newRows);
  dialog().oldChartLayer = "Old";
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    Run(-2, true);
    ASSERT_TRUE(ChartLayer());
    EXPECT_NE(ChartLayer(), old);
    ASSERT_EQ(Groups().size(), 3u);  // the second pass replaces the first pass's charts
    EXPECT_NEAR(Offset("T1")[0], 65, 1e-9);
    EXPECT_NEAR(Offset("T1")[1], 0, 1e-9);
    EXPECT_NEAR(Offset("T3")[0], 65, 1e-9);
  }
  // The old charts keep everything, their leaders included.
  EXPECT_EQ(old->Elements(), oldElements);
  EXPECT_EQ(old->UpdateCount(), oldUpdates);
  const auto callout = Callout(As<GroupElement>(oldElements[0]));
  ASSERT_TRUE(callout && callout->AnchorPoint());
  EXPECT_EQ(callout->AnchorPoint()->X(), 0);
  EXPECT_TRUE(services->Calls().empty());
}

TEST_F(ChartRefreshTest, MinusTwoWithoutTheOldSubLayerChangesNothing) {
  dialog().oldChartLayer = "Missing";
  Run(-2, true);
  const auto boxes = services->CallsOf("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Annotation layer not exist Missing");
  EXPECT_EQ(boxes[0].title, "Refresh charts");
  EXPECT_FALSE(ChartLayer());
}

TEST_F(ChartRefreshTest, EachOldChartIsReplacedOnceByKey) {
  SetRows({{"T1", 0, 0, {1.0, 1.0, 1.0}},
           {"T1", 100, 0, {2.0, 2.0, 2.0}},
           {"T3", 0, 100, {3.0, 3.0, 3.0}}});
  Run(0, false);
  const auto oldT3 = GroupOf("T3");

  // Three towns of one key: two take the old charts of that key, the third is new; T3 is not
  // in the run and keeps its chart.
  SetRows({{"T1", 0, 0, {4.0, 4.0, 4.0}},
           {"T1", 100, 0, {5.0, 5.0, 5.0}},
           {"T1", 200, 0, {6.0, 6.0, 6.0}}});
  Run(0, true);
  const auto groups = Groups();
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[0], oldT3);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(ChartMarker(groups[i])->Name(), "T1");
    EXPECT_EQ(testing_support::StoredData(ChartMarker(groups[i]))[3].second, std::to_string(i + 3));
  }
}

TEST_F(ChartRefreshTest, FeaturesOfASharedKeyAreChartedAnewAndCountedOnce) {
  // Two towns named T1, far apart, and T3; every chart right of its town.
  dialog().labelDistance = "50";
  SetRows({{"T1", 0, 0, {1.0, 1.0, 1.0}},
           {"T1", 1000, 0, {2.0, 2.0, 2.0}},
           {"T3", 0, 1000, {3.0, 3.0, 3.0}}});
  Run(1, false);
  services->ClearCalls();
  // The chart drawn from the values of town i (1, 2 or 3).
  const auto chartOf = [this](int town) {
    for (const auto& g : Groups())
      if (testing_support::StoredData(ChartMarker(g))[3].second == std::to_string(town))
        return ChartPoint(ChartMarker(g));
    ADD_FAILURE() << "no chart of town " << town;
    return Point();
  };
  ASSERT_DOUBLE_EQ(chartOf(2).X(), 1000 + 65);
  // The same towns, met in another order.
  SetRows({rows[1], rows[0], rows[2]});

  // On the old places: the unique key keeps its own; a T1 chart's old place may be the other
  // T1's, so both are placed anew, by the code (-1: on their towns), and counted once.
  for (const char* language : {"English", "Русский"}) {
    SCOPED_TRACE(language);
    dialog().language = language;
    Plotvik::SetMessageTexts();
    services->ClearCalls();
    Run(-1, true);
    ASSERT_EQ(Groups().size(), 3u);
    EXPECT_NEAR(chartOf(1).X(), 0, 1e-9);
    EXPECT_NEAR(chartOf(1).Y(), 0, 1e-9);
    EXPECT_NEAR(chartOf(2).X(), 1000, 1e-9);
    EXPECT_NEAR(chartOf(2).Y(), 0, 1e-9);
    EXPECT_NEAR(chartOf(3).X(), 65, 1e-9);
    EXPECT_NEAR(chartOf(3).Y(), 1000, 1e-9);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{
                  std::string(language) == "English"
                      ? "Features whose key value is not unique, charted anew: 2"
                      : "Объектов с неуникальным значением ключа, диаграммы размещены заново: 2"});
  }
  EXPECT_TRUE(ShownReports(*services).empty());
}

TEST_F(ChartRefreshTest, ChartsWithoutAKeyAreDrawnAnewOnEachRefresh) {
  SetRows({{Null, 0, 0, {1.0, 1.0, 1.0}}, {"T2", 100, 0, {2.0, 2.0, 2.0}}});
  Run(0, false);
  ASSERT_EQ(Groups().size(), 2u);
  // Another element of the sub-layer without a name is no chart and stays.
  const auto note = New<TextElement>();
  ChartLayer()->AddElement(note, 0);

  for (const int16_t code : {0, -1, 1}) {
    SCOPED_TRACE(code);
    const auto before = Identities();
    Run(code, true);
    const auto groups = Groups();
    ASSERT_EQ(groups.size(), 2u);  // as many as the create made
    for (const auto& g : groups) EXPECT_EQ(before.count(g), 0u);
    EXPECT_EQ(ChartMarker(groups[0])->Name(), "");
    EXPECT_EQ(ChartMarker(groups[1])->Name(), "T2");
    EXPECT_TRUE(ChartLayer()->Contains(note.get()));
  }
  EXPECT_TRUE(ShownReports(*services).empty());
}

TEST_F(ChartRefreshTest, AKeyFieldTheLayerLacksStopsTheRunBeforeAnythingChanges) {
  Run(0, false);
  const auto charts = ChartLayer();
  const auto elements = charts->Elements();
  dialog().key = "NOPE";
  for (const bool refresh : {true, true, false}) {
    services->ClearCalls();
    Run(refresh ? -1 : 0, refresh);
    const auto boxes = services->CallsOf("MsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The layer has no key field NOPE");
    EXPECT_EQ(ChartLayer(), charts);
    EXPECT_EQ(charts->Elements(), elements);
  }
}

TEST_F(ChartRefreshTest, MinusOneKeepsTheZeroLineWhereItWasDrawn) {
  // The zero line runs through the chart's point: created with code 0, it is the feature's.
  struct Case {
    std::string why;
    std::function<void()> set;
    std::vector<std::vector<Variant>> values;  // T1's values: at the create, then each refresh
  } cases[] = {
      {"3D",
       [&] { dialog().check3D = int16_t{1}; },
       {{10.0, 20.0, 30.0}, {-10.0, 20.0, 50.0}, {-40.0, 5.0, 5.0}, {1.0, 2.0, 3.0}}},
      {"clamped minimum",
       [&] {
         dialog().minValue = "0.5";
         dialog().maxValue = "1";
       },
       {{-0.1, 0.2, 0.3}, {-0.1, 0.2, 0.9}, {-0.3, 0.1, 0.2}, {0.1, 0.1, 0.1}}},
      {"clamped minimum in 3D with leaders",
       [&] {
         dialog().minValue = "0.5";
         dialog().maxValue = "1";
         dialog().check3D = int16_t{1};
         dialog().showLeader = int16_t{1};
       },
       {{-0.1, 0.2, 0.3}, {-0.6, 0.2, 0.9}, {0.0, 0.1, -0.2}}},
  };
  const auto defaults = dialog();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    dialog() = defaults;
    c.set();
    for (size_t pass = 0; pass < c.values.size(); ++pass) {
      SCOPED_TRACE(pass);
      auto newRows = rows;
      newRows[0].values = c.values[pass];
      SetRows(newRows);
      Run(pass == 0 ? 0 : -1, pass != 0);
      ASSERT_EQ(Groups().size(), 3u);
      EXPECT_NEAR(Offset("T1")[0], 0, 1e-9);
      EXPECT_NEAR(Offset("T1")[1], 0, 1e-9);
      EXPECT_NEAR(Offset("T2")[1], 0, 1e-9);
    }
  }
  EXPECT_TRUE(ShownReports(*services).empty());
}

TEST_F(ChartRefreshTest, RefreshWithoutASubLayerMakesOne) {
  Run(0, true);
  ASSERT_TRUE(ChartLayer());
  EXPECT_EQ(Groups().size(), 3u);
  EXPECT_EQ(engine.map->ActiveGraphicsLayer(), Ref<IGraphicsLayer>(ChartLayer()));
}

}  // namespace
