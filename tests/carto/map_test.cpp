/*
 * Exercises the map and the document that holds it. The map tests stack layers, set scales and
 * units through the map and look for them in its display transformation, and join the bounds of
 * features and graphics into one extent. The document test follows which view is active as the
 * focus map and the page layout change places. Layers are compared by identity, so two with the
 * same name remain different.
 */
#include "platform/carto/map.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/geodatabase/test_helpers.h"

namespace platform {
namespace {

using testing_helpers::ErrorOf;

// Puts one point at a coordinate pair, all of them bearing the layer's name. An empty list gives a
// layer with a feature class but no features, enough where only the stacking order counts.
Ref<FeatureLayer> MakePointLayer(const std::string& name,
                                 const std::vector<std::pair<double, double>>& at) {
  std::vector<testing_helpers::City> cities;
  for (auto [x, y] : at) cities.push_back({x, y, name, 1.0});
  auto layer = New<FeatureLayer>();
  layer->SetName(name);
  layer->SetFeatureClass(testing_helpers::MakeCities(cities));
  return layer;
}

std::vector<std::string> LayerNames(const Map& map) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < map.LayerCount(); ++i) out.push_back(map.Layer(i)->Name());
  return out;
}

TEST(Map, NewLayersGoOnTopAndDeletingAStrangerChangesNothing) {
  Map map;
  auto a = MakePointLayer("A", {});
  auto b = MakePointLayer("B", {});
  map.AddLayer(a);
  map.AddLayer(b);
  // Index 0 is the top of the stack, so B, added last, comes first.
  EXPECT_EQ(LayerNames(map), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(ErrorOf([&] { map.Layer(2); }), kErrSubscript);
  EXPECT_EQ(ErrorOf([&] { map.AddLayer(nullptr); }), kErrObjectNotSet);

  map.DeleteLayer(MakePointLayer("A", {}));  // same name, another layer
  map.DeleteLayer(nullptr);
  EXPECT_EQ(LayerNames(map), (std::vector<std::string>{"B", "A"}));
  map.DeleteLayer(b);
  EXPECT_EQ(LayerNames(map), (std::vector<std::string>{"A"}));
}

TEST(Map, ScalesAndUnitsLiveInTheDisplayTransformation) {
  Map map;
  EXPECT_EQ(map.Name(), "Layers");
  EXPECT_EQ(map.ActiveGraphicsLayer().get(),
            static_cast<IGraphicsLayer*>(map.BasicGraphicsLayer().get()));
  map.SetMapScale(25000);
  map.SetReferenceScale(10000);
  // This transformation is fetched once and read again after the spatial reference is set, so the
  // test also shows that the map changes this object and does not replace it.
  auto t = map.ScreenDisplay()->DisplayTransformation();
  EXPECT_EQ(t->Scale(), 25000);
  EXPECT_EQ(map.MapScale(), 25000);
  EXPECT_EQ(t->ReferenceScale(), 10000);
  EXPECT_EQ(ErrorOf([&] { map.SetMapScale(0); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([&] { map.SetReferenceScale(-1); }), kErrInvalidCall);
  // Zero is accepted for the reference scale, though the map scale refuses it.
  map.SetReferenceScale(0);
  EXPECT_EQ(map.ReferenceScale(), 0);

  EXPECT_FALSE(map.SpatialReference());
  map.SetSpatialReference(New<SpatialReference>("Foot", "", 0.3048));
  EXPECT_EQ(t->MetersPerUnit(), 0.3048);
  EXPECT_EQ(map.SpatialReference()->Name(), "Foot");
  EXPECT_NE(map.SpatialReference().get(), map.SpatialReference().get());  // copies
  EXPECT_EQ(ErrorOf([&] { map.SetActiveGraphicsLayer(nullptr); }), kErrObjectNotSet);
}

TEST(Map, FullExtentCoversVisibleFeaturesAndGraphics) {
  Map map;
  EXPECT_TRUE(map.FullExtent()->IsEmpty());
  map.AddLayer(MakePointLayer("A", {{0, 0}, {10, 4}}));
  auto hidden = MakePointLayer("H", {{1000, 1000}});
  hidden->SetVisible(false);
  map.AddLayer(hidden);
  auto sub = map.BasicGraphicsLayer()->AddLayer("A_charts", nullptr);
  auto polygon = New<PolygonElement>();
  auto fill = New<SimpleFillSymbol>();
  // With the outline gone, no line width can widen the polygon's bounds, and the expected numbers
  // are those of the envelope itself.
  fill->SetOutline(nullptr);
  polygon->SetSymbol(fill);
  polygon->SetGeometry(New<Envelope>(-5, 2, 3, 20));
  sub->AddElement(polygon, 0);

  // The points span x 0 to 10 and y 0 to 4, the polygon x -5 to 3 and y 2 to 20. Together that is
  // -5, 0, 10, 20; the hidden layer would have pushed the maxima to 1000.
  auto e = map.FullExtent();
  EXPECT_DOUBLE_EQ(e->XMin(), -5);
  EXPECT_DOUBLE_EQ(e->YMin(), 0);
  EXPECT_DOUBLE_EQ(e->XMax(), 10);
  EXPECT_DOUBLE_EQ(e->YMax(), 20);
}

TEST(MxDocument, StartsWithOneFocusMapShownInTheDataView) {
  MxDocument doc;
  ASSERT_TRUE(doc.FocusMap());
  EXPECT_EQ(doc.FocusMap()->Name(), "Layers");
  ASSERT_EQ(doc.Maps().size(), 1u);
  EXPECT_EQ(doc.Maps()[0], doc.FocusMap());
  EXPECT_TRUE(doc.PageLayout());
  EXPECT_EQ(doc.ActiveView().get(), static_cast<IActiveView*>(doc.FocusMap().get()));

  auto other = New<Map>();
  doc.SetFocusMap(other);  // the data view follows the focus map
  EXPECT_EQ(doc.Maps().size(), 2u);
  EXPECT_EQ(doc.ActiveView().get(), static_cast<IActiveView*>(other.get()));
  doc.SetActiveView(doc.PageLayout());
  doc.SetFocusMap(doc.Maps()[0]);  // the layout stays shown
  EXPECT_EQ(doc.ActiveView().get(), static_cast<IActiveView*>(doc.PageLayout().get()));
  EXPECT_EQ(ErrorOf([&] { doc.SetActiveView(nullptr); }), kErrObjectNotSet);
}

}  // namespace
}  // namespace platform
