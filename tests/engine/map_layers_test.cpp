/*
 * Checks how the feature layers of a map are gathered, and how graphics sub-layers are listed,
 * created, found and deleted. A test fills the fixture's map, calls the engine functions and then
 * compares names and their order. Failures do not reach the test as exceptions: the functions
 * return an empty list, false or null, and the report is read from the scripted user services. The
 * functions work on shared state, the stored map and the document, which some tests set to null or
 * point at a second map.
 */
#include "engine/map_layers.h"

#include <gtest/gtest.h>

#include "engine/error_handling.h"
#include "platform/runtime/vb.h"
#include "tests/support/fake_chart_dialog.h"

namespace {

using namespace platform;
using testing_support::ShowedOneReport;
using testing_support::ShownReports;

class MapLayersTest : public testing_support::EngineTest {
 protected:
  // A feature layer of the shape type; GeomType::Null gives one without a feature class.
  static Ref<FeatureLayer> Layer(const std::string& name, GeomType type) {
    auto layer = New<FeatureLayer>();
    layer->SetName(name);
    if (type != GeomType::Null) layer->SetFeatureClass(New<FeatureClass>(name, type, Fields()));
    return layer;
  }
  static Ref<GroupLayer> Group(const std::string& name, const std::vector<Ref<ILayer>>& layers) {
    auto group = New<GroupLayer>();
    group->SetName(name);
    for (const auto& layer : layers) group->Add(layer);
    return group;
  }
  // Puts the layers into the map so that they stand in the given order from index 0.
  void SetMapLayers(const std::vector<Ref<ILayer>>& layers) {
    // Added from last to first, because a layer added later ends up above the ones already there.
    // Adding A, B, C in plain order would give C, B, A.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) engine.map->AddLayer(*it);
  }
  // Keeps the order of the layers, so a comparison of names also checks the order of the walk.
  static std::vector<std::string> Names(const std::vector<Ref<IFeatureLayer>>& layers) {
    std::vector<std::string> names;
    for (const auto& layer : layers) names.push_back(layer->Name());
    return names;
  }
  // Goes through GetGraphicsLayers and so lists the sub-layers of the focus map, which need not be
  // the map the fixture stores.
  static std::vector<std::string> SubLayerNames() {
    std::vector<std::string> names;
    for (const auto& layer : Plotvik::GetGraphicsLayers()) names.push_back(layer->Name());
    return names;
  }
};

// A group's content takes the group's own place in the order, so P2 from the inner group comes
// before L1, its later sibling. The true flag keeps point layers only, and multipoint M1 does not
// count as one.
TEST_F(MapLayersTest, FeatureLayersDepthFirstThroughGroups) {
  SetMapLayers(
      {Group("outer", {Layer("P1", GeomType::Point), Group("inner", {Layer("P2", GeomType::Point)}),
                       Layer("L1", GeomType::Polyline)}),
       Layer("P3", GeomType::Point), Layer("M1", GeomType::Multipoint),
       Layer("A1", GeomType::Polygon), Layer("P4", GeomType::Point)});

  EXPECT_EQ(Names(Plotvik::GetMapLayers(true)), (std::vector<std::string>{"P1", "P2", "P3", "P4"}));
  EXPECT_EQ(Names(Plotvik::GetMapLayers(false)),
            (std::vector<std::string>{"P1", "P2", "L1", "P3", "M1", "A1", "P4"}));
  EXPECT_TRUE(ShownReports(*services).empty());
}

// The layer without a feature class fails when its shape type is needed. The walk goes on with P2
// in the same group and P3 after it, so one bad layer costs one report and not the rest. 91 is
// VB's "object variable not set".
TEST_F(MapLayersTest, UnreadableLayerIsReportedAndSkipped) {
  SetMapLayers({Layer("P1", GeomType::Point),
                Group("g", {Layer("broken", GeomType::Null), Layer("P2", GeomType::Point)}),
                Layer("P3", GeomType::Point)});

  EXPECT_EQ(Names(Plotvik::GetMapLayers(true)), (std::vector<std::string>{"P1", "P2", "P3"}));
  EXPECT_TRUE(ShowedOneReport(*services, 4, "GetMapLayers Grafuna_v9_2 Line : 40", "91"));
}

// An empty result has two meanings here: a map without layers gives it silently, while a missing
// map gives it along with a report.
TEST_F(MapLayersTest, NoLayersAndNoMap) {
  EXPECT_TRUE(Plotvik::GetMapLayers(true).empty());
  EXPECT_TRUE(ShownReports(*services).empty());

  Plotvik::pMap = nullptr;
  EXPECT_TRUE(Plotvik::GetMapLayers(true).empty());
  EXPECT_TRUE(ShowedOneReport(*services, 4, "GetMapLayers Grafuna_v9_2 Line : 10"));
}

// Names are compared with letter case, and several sub-layers may share one name. Deleting takes
// the first match, so of two "Charts" the later one stays. A name that is not found is a plain
// false and no error, hence no report at the end.
TEST_F(MapLayersTest, SubLayerNamesMatchExactly) {
  auto basic = engine.map->BasicGraphicsLayer();
  for (const char* name : {"Charts", "charts", "Other", "Charts"}) basic->AddLayer(name, nullptr);
  EXPECT_EQ(SubLayerNames(), (std::vector<std::string>{"Charts", "charts", "Other", "Charts"}));

  EXPECT_TRUE(Plotvik::GraphicLayerExists("Charts"));
  EXPECT_TRUE(Plotvik::GraphicLayerExists("charts"));
  EXPECT_FALSE(Plotvik::GraphicLayerExists("CHARTS"));

  EXPECT_FALSE(Plotvik::DeleteGraphicLayer("CHARTS"));
  EXPECT_TRUE(Plotvik::DeleteGraphicLayer("charts"));
  EXPECT_EQ(SubLayerNames(), (std::vector<std::string>{"Charts", "Other", "Charts"}));
  EXPECT_TRUE(Plotvik::DeleteGraphicLayer("Charts"));
  EXPECT_EQ(SubLayerNames(), (std::vector<std::string>{"Other", "Charts"}));
  EXPECT_FALSE(Plotvik::DeleteGraphicLayer("charts"));
  EXPECT_TRUE(ShownReports(*services).empty());
}

// New graphics must not go to a sub-layer that is gone: the basic graphics layer takes over.
// A sub-layer of the same name that stays keeps its place as the active one.
TEST_F(MapLayersTest, DeletingTheActiveSubLayerMakesTheBasicLayerActive) {
  const auto basic = Ref<IGraphicsLayer>(engine.map->BasicGraphicsLayer());
  // Two sub-layers of one name, with the second active. Deleting the first must not touch the
  // active layer, so the name alone cannot decide whether the active one was deleted.
  auto first = Plotvik::CreateGraphicsLayer("Charts", nullptr, false);
  auto second = Plotvik::CreateGraphicsLayer("Charts", nullptr, true);
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(Plotvik::DeleteGraphicLayer("Charts"));  // the first of that name
  EXPECT_EQ(engine.map->ActiveGraphicsLayer(), Ref<IGraphicsLayer>(second));
  EXPECT_TRUE(Plotvik::DeleteGraphicLayer("Charts"));
  EXPECT_EQ(engine.map->ActiveGraphicsLayer(), basic);
  // A sub-layer made active afterwards is active again.
  auto third = Plotvik::CreateGraphicsLayer("Charts", nullptr, true);
  // After the fallback to the basic layer, creation with the active flag has to work as before.
  EXPECT_EQ(engine.map->ActiveGraphicsLayer(), Ref<IGraphicsLayer>(third));
  EXPECT_TRUE(ShownReports(*services).empty());
}

// Listing and the existence check follow the document's focus map at the time of the call, while
// creation uses the stored map. After the focus moves, a sub-layer just created is therefore not
// among those listed.
TEST_F(MapLayersTest, SubLayersAreListedOnTheFocusMapOfTheMoment) {
  engine.map->BasicGraphicsLayer()->AddLayer("on the stored map", nullptr);
  auto other = New<Map>();
  other->BasicGraphicsLayer()->AddLayer("on the focus map", nullptr);
  engine.doc->AddMap(other);
  engine.doc->SetFocusMap(other);

  EXPECT_EQ(SubLayerNames(), std::vector<std::string>{"on the focus map"});
  EXPECT_FALSE(Plotvik::GraphicLayerExists("on the stored map"));
  // Creation goes to the stored map.
  Plotvik::CreateGraphicsLayer("new", nullptr, false);
  EXPECT_TRUE(engine.map->BasicGraphicsLayer()->FindLayer("new"));
  EXPECT_FALSE(other->BasicGraphicsLayer()->FindLayer("new"));
}

TEST_F(MapLayersTest, DeleteWithoutDocumentIsReportedAtLineZero) {
  Plotvik::pMxDoc = nullptr;
  EXPECT_FALSE(Plotvik::DeleteGraphicLayer("x"));
  // The location ends after the module name with no "Line" part, since the failure comes before
  // the first numbered step.
  EXPECT_TRUE(ShowedOneReport(*services, 4, "DeleteGraphicLayer Grafuna_v9_2 "));
}

TEST_F(MapLayersTest, CreatedSubLayersTakeTheMapScale) {
  auto points = Layer("P", GeomType::Point);
  engine.map->SetMapScale(25000);

  auto first = Plotvik::CreateGraphicsLayer("Charts", points, true);
  ASSERT_TRUE(first);
  EXPECT_DOUBLE_EQ(first->ReferenceScale(), 25000);  // no reference scale: the current one
  EXPECT_EQ(first->AssociatedLayer(), points);
  EXPECT_EQ(engine.map->ActiveGraphicsLayer(), first);

  // A reference scale, once set, wins over the current map scale: the second sub-layer gets 10000
  // though the map stands at 25000.
  engine.map->SetReferenceScale(10000);
  auto second = Plotvik::CreateGraphicsLayer("charts", points, false);
  ASSERT_TRUE(second);
  EXPECT_DOUBLE_EQ(second->ReferenceScale(), 10000);
  // Created with the active flag false, so the first sub-layer stays the active one.
  EXPECT_EQ(engine.map->ActiveGraphicsLayer(), first);

  // Names differing in letter case are two sub-layers.
  EXPECT_EQ(SubLayerNames(), (std::vector<std::string>{"Charts", "charts"}));
  EXPECT_EQ(engine.map->BasicGraphicsLayer()->FindLayer("charts"), second);
  EXPECT_TRUE(services->Calls().empty());
}

TEST_F(MapLayersTest, CreateFailureShowsTheMessageInTheDialogLanguage) {
  Plotvik::pMap = nullptr;
  // Taken once before the loop, as this part of the message is the same in both dialog languages.
  const std::string description = ErrorDescription(kErrObjectNotSet);
  for (const auto& [language, message] : {std::pair{"English", "Annotation layer not created "},
                                          std::pair{"Русский", "Не создан графический слой "}}) {
    engine.dialog.language = language;
    // The texts are filled from the dialog's language, so this has to follow the change of
    // language and come before the failing call.
    Plotvik::SetMessageTexts();
    services->ClearCalls();
    EXPECT_FALSE(Plotvik::CreateGraphicsLayer("pts_charts", nullptr, true));
    const auto boxes = services->CallsOf("MsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    // The box joins three parts: the error's description, a line break, and the message with the
    // sub-layer's name. The space at the end of the message keeps the name apart from it.
    EXPECT_EQ(boxes[0].text, description + "\r\n" + message + "pts_charts");
    EXPECT_EQ(boxes[0].style, msgbox::Exclamation | msgbox::OKOnly);
    EXPECT_EQ(boxes[0].title, "");
  }
}

}  // namespace
