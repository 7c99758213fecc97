/*
 * Checks how the sub-layer that holds a layer's charts is found or made, and which features a
 * chart run walks over. The tests call the engine functions directly and compare the returned
 * handles with the map's basic graphics layer, its active layer and the message boxes recorded by
 * the fake services.
 */
#include <gtest/gtest.h>

#include "engine/chart_layer.h"
#include "engine/state.h"
#include "platform/carto/map.h"
#include "tests/support/chart_fixture.h"

namespace {

using namespace platform;
using testing_support::ChartRunTest;

class ChartLayerTest : public ChartRunTest {
 protected:
  // Clears both handles first, so what a test sees in them afterwards comes from this call and not
  // from an earlier one.
  bool Provide(bool refresh, int16_t code = 0, const std::string& old = "") {
    chart = nullptr;
    oldChart = nullptr;
    return Plotvik::KartovGraphicsLayer(chart, oldChart, layer, refresh, "_charts", code, old);
  }
  std::vector<int32_t> Oids(const Ref<IFeatureCursor>& cursor) {
    std::vector<int32_t> oids;
    while (auto f = cursor->NextFeature()) oids.push_back(f->OID());
    return oids;
  }
  Ref<CompositeGraphicsLayer> basic() const { return engine.map->BasicGraphicsLayer(); }
  Ref<GraphicsSubLayer> chart, oldChart;
};

TEST_F(ChartLayerTest, CreateReplacesTheSubLayerAndRefreshReusesIt) {
  const auto existing = basic()->AddLayer("Towns_charts", layer);
  existing->AddElement(New<MarkerElement>(), 0);

  ASSERT_TRUE(Provide(false));
  EXPECT_NE(chart, existing);
  EXPECT_EQ(chart->ElementCount(), 0);
  EXPECT_EQ(basic()->Count(), 1);
  EXPECT_EQ(chart->AssociatedLayer(), Ref<ILayer>(layer));
  EXPECT_EQ(engine.map->ActiveGraphicsLayer(), Ref<IGraphicsLayer>(chart));

  const auto created = chart;
  // Moving the active layer away makes the later check meaningful: a refresh must activate the
  // reused sub-layer again.
  engine.map->SetActiveGraphicsLayer(basic());
  ASSERT_TRUE(Provide(true));
  EXPECT_EQ(chart, created);
  EXPECT_EQ(engine.map->ActiveGraphicsLayer(), Ref<IGraphicsLayer>(chart));
  EXPECT_FALSE(oldChart);
  EXPECT_TRUE(services->Calls().empty());
}

// The old sub-layer is looked up before the new one is made, so a wrong name leaves no empty
// "Towns_charts" behind. An empty name counts as missing too, and the message then ends in a
// space.
TEST_F(ChartLayerTest, MinusTwoNeedsTheOldSubLayerBeforeAnythingIsMade) {
  basic()->AddLayer("Old", layer);
  for (const std::string name : {"", "old"}) {  // names match exactly
    SCOPED_TRACE(name);
    services->ClearCalls();
    EXPECT_FALSE(Provide(true, -2, name));
    const auto boxes = services->CallsOf("MsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Annotation layer not exist " + name);
    EXPECT_EQ(boxes[0].title, "Refresh charts");
    EXPECT_EQ(boxes[0].style, msgbox::OKOnly | msgbox::Exclamation);
    EXPECT_FALSE(basic()->FindLayer("Towns_charts"));
  }
  ASSERT_TRUE(Provide(true, -2, "Old"));
  EXPECT_EQ(oldChart, basic()->FindLayer("Old"));
  EXPECT_EQ(chart, basic()->FindLayer("Towns_charts"));
}

TEST_F(ChartLayerTest, CursorOverAllOrTheSelectedFeatures) {
  EXPECT_EQ(Oids(Plotvik::KartovCursor(layer, false)), (std::vector<int32_t>{1, 2, 3}));

  EXPECT_FALSE(Plotvik::KartovCursor(layer, true));
  const auto boxes = services->CallsOf("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "No selected objects");
  EXPECT_EQ(boxes[0].title, "");

  // With OID 2 selected the cursor yields that feature alone; without a selection the call above
  // gave no cursor.
  layer->SelectFeatures({2});
  EXPECT_EQ(Oids(Plotvik::KartovCursor(layer, true)), (std::vector<int32_t>{2}));
}

TEST_F(ChartLayerTest, FailuresAreReported) {
  EXPECT_FALSE(Plotvik::KartovCursor(nullptr, false));
  EXPECT_TRUE(
      testing_support::ShowedOneReport(*services, 4, "KartovCursor Grafuna_v9_2 Line : 1", "91"));
  // Drops the first report, since the next check expects exactly one.
  services->ClearCalls();
  Plotvik::pMxDoc = nullptr;
  EXPECT_FALSE(Provide(false));
  EXPECT_TRUE(testing_support::ShowedOneReport(*services, 4,
                                               "KartovGraphicsLayer Grafuna_v9_2 Line : 1", "91"));
}

}  // namespace
