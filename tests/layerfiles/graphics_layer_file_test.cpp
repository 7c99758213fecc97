// Graphics-layer files: a chart sub-layer saved and loaded into another map, the restore
// prompt, files that are incomplete or hostile, and saves that fail.

#include "layerfiles/graphics_layer_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "engine/property_files.h"
#include "platform/carto/export.h"
#include "tests/support/chart_fixture.h"
#include "tests/support/file_bytes.h"

namespace {

using namespace platform;
using namespace GraphicsLayerFiles;
using testing_support::ShownReports;

namespace fs = std::filesystem;

// Title of the load boxes in the English message table. Tests join it with ": " and a text to
// rebuild what LoadMessages returns.
constexpr const char* kLoadTitle = "graphics load";
constexpr const char* kChartLayer = "Towns_charts";

using testing_support::FileBytes;
using testing_support::Persisted;
using testing_support::WriteBytes;

// Every element of a container, each as its persisted bytes: equal bytes are equal elements,
// stored data included.
std::vector<std::vector<uint8_t>> ElementBytes(const IGraphicsContainer& container) {
  std::vector<std::vector<uint8_t>> bytes;
  for (const auto& element : container.Elements()) bytes.push_back(Persisted(element));
  return bytes;
}

Ref<SpatialReference> Reference(const std::string& name, double metersPerUnit = 1) {
  return New<SpatialReference>(name, "", metersPerUnit);
}

// The view every picture is drawn in: the three towns with their charts.
void FrameView(Map& map) {
  // Both maps need the same frame and centre, because SamePicture treats a difference in size as a
  // different picture and allows no shift.
  auto& t = *map.Screen()->DisplayTransformation();
  t.SetDeviceFrame(720, 720);
  t.SetCenter(500, 500);
}

// Compares pixel by pixel with no tolerance. Sizes are compared first, so Pixel is only asked for
// positions that lie in both pictures.
bool SamePicture(const Picture& a, const Picture& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

// Sets up two documents: engine.doc, where the chart run makes the sub-layer to be saved, and
// `other`, whose map is the usual target of a load. Files go to a folder of the test's own, which
// is emptied before the test and removed after it.
class GraphicsLayerFileTest : public testing_support::ChartRunTest {
 protected:
  GraphicsLayerFileTest() {
    // Process id and test name together keep test processes that run at the same time out of each
    // other's files.
    folder_ = fs::temp_directory_path() /
              ("grafuna-graphics-layer-files-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier process with the same id would spoil the tests that count files,
    // so it is cleared before it is made.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The source map gets a named reference and a scale of its own, so that a load into `other`
    // finds parameters that differ and has something to ask about.
    engine.map->SetSpatialReference(Reference("WGS 84 / UTM zone 37N"));
    engine.map->SetMapScale(2 * testing_support::kPointScale);
    FrameView(*engine.map);
    // Labels and a break mark in every chart group (T2's 40 lies beyond the range).
    dialog().labelDiagramm = int16_t{1};
    dialog().maxValue = "35";
    // The target map shows the same layer as the source map. Without it the two pictures could not
    // be equal after a load, even with every chart in place.
    other->FocusMap()->AddLayer(layer);
    FrameView(*other->FocusMap());
  }
  ~GraphicsLayerFileTest() override { fs::remove_all(folder_); }

  std::string File(const std::string& name) const { return (folder_ / name).string(); }

  // The chart sub-layer made by the chart run, saved to a file.
  std::string SavedCharts() {
    // The charts have to exist before the save, so a test calls this helper before it looks at
    // ChartLayer or Groups.
    Run(0, false);
    const std::string path = File("charts.obj");
    EXPECT_TRUE(SaveGraphics(engine.doc, kChartLayer, path));
    // Forgets the calls recorded during the run and the save, so that later checks on messages see
    // the load alone.
    services->ClearCalls();
    return path;
  }

  // A file holding the set, written as the property-set files are.
  std::string Written(const Ref<IPropertySet>& set, const std::string& name = "made.obj") {
    const std::string path = File(name);
    // Files made under the default name replace each other within a test. A test that needs two at
    // once passes a name, as is done for "shared.obj".
    Plotvik::SavePropertySetToFile(set, path);
    return path;
  }

  // The set a complete file holds: one polygon element, and the parameters of `map`.
  static Ref<PropertySet> CompleteSet(const Map& map) {
    // The parameters are taken from the map itself, so loading the unchanged set into that map
    // gives no cause for a prompt. A test then changes one key and can put any message down to
    // that change.
    auto group = New<GroupElement>();
    auto area = New<PolygonElement>();
    area->SetGeometry(New<Polygon>(Envelope(0, 0, 50, 50)));
    group->AddElement(area);
    auto set = New<PropertySet>();
    set->SetProperty("Graphics", group);
    set->SetProperty("Scale", map.MapScale());
    const auto spatialReference = map.SpatialReference();
    // A map may have no reference, but the key must still hold a SpatialReference object: a
    // missing key or an object of another kind stops the load with "No data about
    // SpatialReference".
    set->SetProperty("SpatialReference",
                     spatialReference ? spatialReference : New<SpatialReference>());
    set->SetProperty("ReferenceScale", map.ReferenceScale());
    // Zero is also the reference scale a newly made sub-layer has, so this key does not count as a
    // difference unless a test changes it.
    set->SetProperty("GraphicsLayerReferenceScale", 0.0);
    return set;
  }

  // The message boxes of the load, as "title: text" (error reports excluded).
  std::vector<std::string> LoadMessages() const {
    std::vector<std::string> shown;
    // Error reports pass through the same MsgBox call and are told apart by their title alone.
    // Tests check them through ShownReports instead.
    for (const auto& call : services->CallsOf("MsgBox"))
      if (call.title != "Unexpected Program Error") shown.push_back(call.title + ": " + call.text);
    return shown;
  }

  const MessageTable english = MessageTextsOf("English");
  const Ref<MxDocument> other = New<MxDocument>();
  fs::path folder_;
};

TEST_F(GraphicsLayerFileTest, ChartLayerRoundTripsIntoAnotherMap) {
  const std::string path = SavedCharts();
  const auto source = ChartLayer();
  // One group for each of the three towns. Index 1 is T2, whose value 40 exceeds the maximum of
  // 35, so its group must carry a break mark; this makes sure the round trip covers one.
  ASSERT_EQ(Groups().size(), 3u);
  ASSERT_FALSE(testing_support::BreakMarks(Groups()[1]).empty());
  const Picture before = RenderMapView(*engine.map);

  Map& target = *other->FocusMap();
  // Scale and reference are set to values unlike the saved ones. The map's reference scale and
  // that of the new sub-layer differ without help, so the prompt lists all four parameters.
  target.SetMapScale(12345);
  target.SetSpatialReference(Reference("Pulkovo 1942 / Gauss-Kruger zone 7"));
  const Picture empty = RenderMapView(target);
  // Guards the final comparison: if the charts did not show, the pictures would be equal before
  // the load and the check at the end would prove nothing.
  ASSERT_FALSE(SamePicture(before, empty)) << "the charts must show in the picture";

  // The answer is queued before the load, because the prompt is answered while LoadGraphics runs.
  services->Push(msgbox::ResultYes);
  EXPECT_TRUE(LoadGraphics(other, kChartLayer, path, english));

  EXPECT_EQ(
      LoadMessages(),
      std::vector<std::string>{"graphics load: Saved data not equal of map parameters \r\n"
                               "SpatialReference\r\nMap scale\r\nMap ReferenceScale\r\n"
                               "Annotation layer ReferenceScale\r\n\r\nRestore saved parameters?"});
  const auto loaded = target.BasicGraphicsLayer()->FindLayer(kChartLayer);
  ASSERT_TRUE(loaded);
  // Compared in order, so the load must keep the sequence of the elements as well as their
  // content.
  EXPECT_EQ(ElementBytes(*loaded), ElementBytes(*source));
  const auto groups = testing_support::ChartGroups(*loaded);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(testing_support::StoredData(testing_support::ChartMarker(groups[1])),
            testing_support::StoredData(testing_support::ChartMarker(Groups()[1])));
  EXPECT_EQ(target.MapScale(), engine.map->MapScale());
  EXPECT_EQ(target.ReferenceScale(), engine.map->ReferenceScale());
  EXPECT_EQ(target.SpatialReference()->Name(), "WGS 84 / UTM zone 37N");
  EXPECT_EQ(loaded->ReferenceScale(), source->ReferenceScale());
  // Tied to no layer and not made active; the view was refreshed.
  EXPECT_FALSE(loaded->AssociatedLayer());
  EXPECT_NE(target.ActiveGraphicsLayer().get(), static_cast<IGraphicsLayer*>(loaded.get()));
  // The target map is new and nothing refreshed it before, so 1 means the load refreshes once, not
  // once for each parameter or element.
  EXPECT_EQ(target.RefreshCount(), 1);
  EXPECT_TRUE(SamePicture(RenderMapView(target), before));
  EXPECT_TRUE(ShownReports(*services).empty());
}

TEST_F(GraphicsLayerFileTest, LoadingAtThePresentParametersAppendsWithoutAPrompt) {
  const std::string path = SavedCharts();
  const auto chartLayer = ChartLayer();
  const auto first = ElementBytes(*chartLayer);

  EXPECT_TRUE(LoadGraphics(engine.doc, kChartLayer, path, english));
  EXPECT_TRUE(LoadGraphics(engine.doc, kChartLayer, path, english));

  // No call of any kind was recorded: with equal parameters the load neither asks nor reports.
  EXPECT_TRUE(services->Calls().empty());
  auto expected = first;
  // The file was written before the first load and holds only the original n elements. Two loads
  // therefore give n + n + n elements, the originals first, and do not double what is already
  // there.
  for (int copy = 0; copy < 2; ++copy) expected.insert(expected.end(), first.begin(), first.end());
  EXPECT_EQ(ElementBytes(*chartLayer), expected);
}

TEST_F(GraphicsLayerFileTest, AnsweringNoKeepsTheParametersAndStillLoads) {
  const std::string path = SavedCharts();
  Map& target = *other->FocusMap();
  // With both scales made equal, only the reference name and the sub-layer's reference scale are
  // left to differ, and the prompt must name just those two.
  target.SetMapScale(engine.map->MapScale());
  target.SetReferenceScale(engine.map->ReferenceScale());
  target.SetSpatialReference(Reference("wgs 84 / utm zone 37n"));  // differs in case only
  services->Push(msgbox::ResultNo);

  EXPECT_TRUE(LoadGraphics(other, "new", path, english));

  EXPECT_EQ(LoadMessages(),
            std::vector<std::string>{"graphics load: Saved data not equal of map parameters \r\n"
                                     "SpatialReference\r\nAnnotation layer ReferenceScale\r\n\r\n"
                                     "Restore saved parameters?"});
  EXPECT_EQ(target.SpatialReference()->Name(), "wgs 84 / utm zone 37n");
  const auto loaded = target.BasicGraphicsLayer()->FindLayer("new");
  ASSERT_TRUE(loaded);
  // After No the new sub-layer keeps its own zero and does not take the saved reference scale.
  EXPECT_EQ(loaded->ReferenceScale(), 0);
  EXPECT_EQ(ElementBytes(*loaded), ElementBytes(*ChartLayer()));
  EXPECT_EQ(target.RefreshCount(), 1);
}

TEST_F(GraphicsLayerFileTest, AnEmptySubLayerSavesAnEmptyGroup) {
  engine.map->BasicGraphicsLayer()->AddLayer("empty", nullptr);
  const std::string path = File("empty.obj");
  ASSERT_TRUE(SaveGraphics(engine.doc, "empty", path));

  // The parameters are compared even when the group is empty, so this load prompts too, and Yes
  // restores the map scale although no element arrives.
  services->Push(msgbox::ResultYes);
  EXPECT_TRUE(LoadGraphics(other, "empty", path, english));

  const auto loaded = other->FocusMap()->BasicGraphicsLayer()->FindLayer("empty");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->ElementCount(), 0);
  EXPECT_EQ(other->FocusMap()->MapScale(), engine.map->MapScale());
}

// A map without a spatial reference saves the unknown one, so that its file loads again; a
// map without one reads as the unknown one, and a map with a known one keeps it.
TEST_F(GraphicsLayerFileTest, AMapWithoutASpatialReferenceSavesTheUnknownOne) {
  // This map was never given a spatial reference; the fixture sets one on engine.map only.
  Map& source = *other->FocusMap();
  source.BasicGraphicsLayer()->AddLayer("notes", nullptr);
  const std::string path = File("notes.obj");
  ASSERT_TRUE(SaveGraphics(other, "notes", path));

  auto third = New<MxDocument>();
  // The scale is made equal so that the reference is the only possible difference. No call may
  // follow, which shows that a missing reference and the saved unknown one count as equal.
  third->FocusMap()->SetMapScale(source.MapScale());
  EXPECT_TRUE(LoadGraphics(third, "notes", path, english));
  EXPECT_TRUE(services->Calls().empty());

  // Into a map with a known reference: the other parameters are offered, the reference not.
  ASSERT_NE(engine.map->MapScale(), source.MapScale());
  services->Push(msgbox::ResultYes);
  EXPECT_TRUE(LoadGraphics(engine.doc, "notes", path, english));
  const auto prompts = LoadMessages();
  ASSERT_EQ(prompts.size(), 1u);
  // The line breaks around the name make sure that it stands in the list as an entry of its own.
  EXPECT_NE(prompts[0].find("\r\nMap scale\r\n"), std::string::npos) << prompts[0];
  EXPECT_EQ(prompts[0].find("SpatialReference"), std::string::npos) << prompts[0];
  ASSERT_TRUE(engine.map->SpatialReference());
  EXPECT_EQ(engine.map->SpatialReference()->Name(), "WGS 84 / UTM zone 37N");
  EXPECT_EQ(engine.map->MapScale(), source.MapScale());
}

TEST_F(GraphicsLayerFileTest, ARestorationThatFailsIsPassedOver) {
  auto set = CompleteSet(*other->FocusMap());
  set->SetProperty("Scale", 0.0);  // a number, but no scale a map can take
  // A second parameter that can be restored shows that the failed one does not hold back the rest:
  // the reference scale becomes 5000 and the element still loads.
  set->SetProperty("ReferenceScale", 5000.0);
  services->Push(msgbox::ResultYes);

  EXPECT_TRUE(LoadGraphics(other, "areas", Written(set), english));

  EXPECT_EQ(other->FocusMap()->ReferenceScale(), 5000);
  EXPECT_GT(other->FocusMap()->MapScale(), 0);
  EXPECT_EQ(other->FocusMap()->BasicGraphicsLayer()->FindLayer("areas")->ElementCount(), 1);
}

// What the map looks like before a load, to show that a stopped load left it so.
struct MapState {
  double scale, referenceScale;
  std::string spatialReference;
  int32_t subLayers;
  // Counted so that a load which changes no parameter but still redraws the view is noticed as
  // well.
  int64_t refreshes;
  // Compares every field, so a single changed value makes the states unequal.
  bool operator==(const MapState&) const = default;
};

MapState StateOf(const Map& map) {
  // "(none)" keeps a map without a reference apart from one whose reference has an empty name. The
  // sub-layer count reveals a target sub-layer that a stopped load made and left behind.
  return {map.MapScale(), map.ReferenceScale(),
          map.SpatialReference() ? map.SpatialReference()->Name() : "(none)",
          map.BasicGraphicsLayer()->Count(), map.RefreshCount()};
}

TEST_F(GraphicsLayerFileTest, AnIncompleteFileStopsBeforeTheMapChanges) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, Variant>> changes;  // Empty removes the key
    std::string message;
  };
  // An Empty variant serves as the mark for "take this key out"; the loop below turns it into
  // RemoveProperty.
  const Variant removed;
  // The case without graphics and scale fixes the order of the checks: graphics come first and
  // only the first gap is named. The other cases show that values are not converted: the text
  // "25000" and the Boolean true are no numbers here, nor do NaN and infinity pass.
  const Case cases[] = {
      {"no graphics", {{"Graphics", removed}}, "No data in the file"},
      {"graphics of a foreign kind",
       {{"Graphics", New<SimpleFillSymbol>()}},
       "No data in the file"},
      {"no graphics and no scale",
       {{"Graphics", removed}, {"Scale", removed}},
       "No data in the file"},
      {"no spatial reference", {{"SpatialReference", removed}}, "No data about SpatialReference"},
      {"spatial reference of a foreign kind",
       {{"SpatialReference", New<FeatureClass>()}},
       "No data about SpatialReference"},
      {"no scale", {{"Scale", removed}}, "No data about Map scale"},
      {"scale as text", {{"Scale", std::string("25000")}}, "No data about Map scale"},
      {"scale not a number",
       {{"Scale", std::numeric_limits<double>::quiet_NaN()}},
       "No data about Map scale"},
      {"reference scale as a Boolean",
       {{"ReferenceScale", true}},
       "No data about Map ReferenceScale"},
      {"layer reference scale infinite",
       {{"GraphicsLayerReferenceScale", std::numeric_limits<double>::infinity()}},
       "No data about Annotation layer ReferenceScale"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    services->ClearCalls();
    // Built anew for each case, so that the changes of one case do not carry over into the next.
    auto set = CompleteSet(*other->FocusMap());
    for (const auto& [key, value] : c.changes) {
      if (value.IsEmpty())
        set->RemoveProperty(key);
      else
        set->SetProperty(key, value);
    }
    const MapState before = StateOf(*other->FocusMap());

    EXPECT_FALSE(LoadGraphics(other, "target", Written(set), english));

    EXPECT_EQ(LoadMessages(), std::vector<std::string>{std::string(kLoadTitle) + ": " + c.message});
    EXPECT_EQ(services->CallsOf("MsgBox").at(0).style, msgbox::Exclamation | msgbox::OKOnly);
    // An incomplete file can be read well enough, so it gives the message alone, without the error
    // report that an unreadable file brings.
    EXPECT_TRUE(ShownReports(*services).empty());
    EXPECT_EQ(StateOf(*other->FocusMap()), before);
  }
}

// Byte surgery on a saved file.
std::vector<uint8_t> Replaced(std::vector<uint8_t> bytes, const std::string& from,
                              const std::string& to) {
  // Only the first occurrence is changed. If the text is absent, the test fails here and the bytes
  // come back as they were.
  const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
  EXPECT_NE(at, bytes.end()) << from;
  // Overwrites in place and moves nothing, so `to` must not be longer than `from`. "MarkerElement"
  // and "MarkerElemenX" both have 13 characters, which leaves every later position in the file as
  // it was.
  if (at != bytes.end()) std::copy(to.begin(), to.end(), at);
  return bytes;
}

// The bytes with the unsigned count that follows the first object of the class set to the
// largest number: the class tag, the object's number and length, then `skip` bytes of fields.
std::vector<uint8_t> HugeCountAfter(std::vector<uint8_t> bytes, const std::string& classTag,
                                    size_t skip) {
  const auto at = std::search(bytes.begin(), bytes.end(), classTag.begin(), classTag.end());
  // For "PropertySet" with skip 0 the count lies 11 + 8 = 19 bytes after the start of the tag; for
  // "GroupElement" with skip 7 it lies 12 + 8 + 7 = 27 bytes after it.
  const size_t count = static_cast<size_t>(at - bytes.begin()) + classTag.size() + 8 + skip;
  // Makes sure the offset landed on a count. If the layout of the stream changes, this fails
  // instead of damaging some other field unnoticed; at() throws if the position lies past the end,
  // as it does when the class tag is not found.
  EXPECT_EQ(bytes.at(count), 19) << "an unsigned number's tag";
  // The four bytes behind the tag become 0xFF, which is 4294967295 in either byte order.
  std::fill_n(bytes.begin() + static_cast<ptrdiff_t>(count) + 1, 4, uint8_t{0xFF});
  return bytes;
}

TEST_F(GraphicsLayerFileTest, AHostileFileGivesTheUnreadableFileStopAndNothingElse) {
  const std::string saved = SavedCharts();
  const std::vector<uint8_t> good = FileBytes(saved);
  // Gives the first `size` bytes of the good file; `size` must not exceed its length.
  const auto cut = [&](size_t size) {
    return std::vector<uint8_t>(good.begin(), good.begin() + size);
  };

  // A sound object in itself, but a group stands where the file must have a property set.
  auto group = New<GroupElement>();
  group->AddElement(New<PolygonElement>());
  auto shared = New<GroupElement>();  // one element twice: no sub-layer can take it
  auto element = New<PolygonElement>();
  shared->AddElement(element);
  shared->AddElement(element);
  auto sharedSet = CompleteSet(*other->FocusMap());
  sharedSet->SetProperty("Graphics", shared);
  const std::vector<uint8_t> sharedBytes = FileBytes(Written(sharedSet, "shared.obj"));

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool reported;  // the reader reports what it could not read
  };
  const Case cases[] = {
      {"empty file", {}, true},
      {"not a stream", {'l', 'a', 'y', 'e', 'r', 's', '\n'}, true},
      {"cut in the header", cut(5), true},
      {"cut in the first object", cut(40), true},
      {"cut halfway", cut(good.size() / 2), true},
      {"last byte missing", cut(good.size() - 1), true},
      {"unknown class", Replaced(good, "MarkerElement", "MarkerElemenX"), true},
      {"an element where the set belongs", Persisted(group), true},
      {"huge property count", HugeCountAfter(good, "PropertySet", 0), true},
      // A group's fields: no geometry (1 byte), an empty name (5), an empty custom property (1).
      {"huge member count", HugeCountAfter(good, "GroupElement", 7), true},
      {"one element twice", sharedBytes, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    services->ClearCalls();
    const std::string path = File("hostile.obj");
    WriteBytes(path, c.bytes);
    const MapState before = StateOf(*other->FocusMap());

    EXPECT_FALSE(LoadGraphics(other, "target", path, english));

    EXPECT_EQ(LoadMessages(), std::vector<std::string>{std::string(kLoadTitle) + ": File " + path +
                                                       " have no required parameters!"});
    const auto reports = ShownReports(*services);
    // The file with one element twice reads without error and is turned down only later, so it
    // shows the same stop message but no report.
    ASSERT_EQ(reports.size(), c.reported ? 1u : 0u);
    if (c.reported) {
      EXPECT_EQ(reports[0].location, "LoadPropertySetFromFile Line : 3");
      EXPECT_EQ(reports[0].number, "321");
    }
    // The target sub-layer must not remain either, not even empty, since the state includes the
    // number of sub-layers.
    EXPECT_EQ(StateOf(*other->FocusMap()), before);
  }
}

// Stored map parameters that no map can draw at are named and left as they are; the others
// are offered as ever, and the elements load.
TEST_F(GraphicsLayerFileTest, ParametersNoMapCanDrawAtAreNotRestored) {
  struct Case {
    const char* key;
    double stored;
    const char* refused;  // the description named; null: restored
  };
  const Case cases[] = {
      {"Scale", 25000, nullptr},
      {"Scale", 1e-300, "Map scale"},
      {"Scale", 1e30, "Map scale"},
      {"ReferenceScale", 50000, nullptr},
      {"ReferenceScale", 1e15, "Map ReferenceScale"},
      {"ReferenceScale", 1e308, "Map ReferenceScale"},
      {"GraphicsLayerReferenceScale", 1e60, "Annotation layer ReferenceScale"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    services->ClearCalls();
    const auto map = New<MxDocument>();
    auto& target = *map->FocusMap();
    // Set before CompleteSet copies the parameters, so that the stored value of the case is the
    // only difference; 25000 against 10000 is then enough for a prompt.
    target.SetMapScale(10000);
    auto set = CompleteSet(target);
    set->SetProperty(c.key, c.stored);
    const MapState before = StateOf(target);
    // A refused value is not offered, and the others equal the map's, so no question comes and no
    // answer is queued. A restored value needs the Yes.
    if (!c.refused) services->Push(msgbox::ResultYes);

    EXPECT_TRUE(LoadGraphics(map, "areas", Written(set), english));

    // Reads back the one parameter that the case changed: from the map for the two map scales,
    // from the loaded sub-layer for the third.
    const double restored = std::string(c.key) == "Scale" ? target.MapScale()
                            : std::string(c.key) == "ReferenceScale"
                                ? target.ReferenceScale()
                                : target.BasicGraphicsLayer()->FindLayer("areas")->ReferenceScale();
    const auto shown = LoadMessages();
    // One box in either case: the notice about the refused value, or the prompt to restore.
    ASSERT_EQ(shown.size(), 1u);
    if (c.refused) {
      EXPECT_EQ(shown[0],
                std::string(kLoadTitle) +
                    ": Saved data beyond what a map can draw, not restored: " + c.refused);
      EXPECT_NE(restored, c.stored);
      EXPECT_EQ(target.MapScale(), before.scale);
      EXPECT_EQ(target.ReferenceScale(), before.referenceScale);
    } else {
      EXPECT_EQ(restored, c.stored);
    }
    EXPECT_EQ(target.BasicGraphicsLayer()->FindLayer("areas")->ElementCount(), 1);
  }
}

// Elements whose symbols no map can draw: the file is refused whole, as unreadable.
TEST_F(GraphicsLayerFileTest, ElementsNoMapCanDrawAreRefused) {
  struct Case {
    const char* name;
    std::function<void(TextSymbol&)> change;
  };
  const Case cases[] = {
      {"text of a million points", [](TextSymbol& t) { t.SetSize(1e6); }},
      {"text of 1e308 points", [](TextSymbol& t) { t.SetSize(1e308); }},
      {"font of 1e308 points",
       [](TextSymbol& t) {
         auto font = t.Font();
         font->Size = 1e308;
         // The symbol's own size is put back after the font is set, so that the font's size is the
         // only one out of range and this case differs from the one before it.
         const double size = t.Size();
         t.SetFont(font);
         t.SetSize(size);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    services->ClearCalls();
    // Apart from the changed size the element is complete, with a text and a point, so nothing
    // else can be the reason for the refusal.
    auto symbol = New<TextSymbol>();
    c.change(*symbol);
    auto text = New<TextElement>(symbol);
    text->SetText("Towns");
    text->SetGeometry(New<Point>(10, 10));
    auto group = New<GroupElement>();
    group->AddElement(text);
    auto set = CompleteSet(*other->FocusMap());
    set->SetProperty("Graphics", group);
    const std::string path = Written(set);
    const MapState before = StateOf(*other->FocusMap());

    EXPECT_FALSE(LoadGraphics(other, "target", path, english));

    EXPECT_EQ(LoadMessages(), std::vector<std::string>{std::string(kLoadTitle) + ": File " + path +
                                                       " have no required parameters!"});
    const auto reports = ShownReports(*services);
    // Unlike a map parameter out of range, which is skipped while the rest loads, such an element
    // makes the reader report an error and the whole load stop.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, "321");
    EXPECT_NE(reports[0].description.find("beyond what a map can draw"), std::string::npos)
        << reports[0].description;
    EXPECT_EQ(StateOf(*other->FocusMap()), before);
  }
}

TEST_F(GraphicsLayerFileTest, AMissingFileIsReportedAndStops) {
  const std::string path = File("none.obj");
  EXPECT_FALSE(LoadGraphics(other, "target", path, english));
  const auto reports = ShownReports(*services);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].number, "53");
  // The error report is followed by the same stop message that an unreadable file gives.
  EXPECT_EQ(LoadMessages(), std::vector<std::string>{std::string(kLoadTitle) + ": File " + path +
                                                     " have no required parameters!"});
  EXPECT_EQ(other->FocusMap()->BasicGraphicsLayer()->Count(), 0);
}

TEST_F(GraphicsLayerFileTest, ALoadStopsWhenTheSubLayerCannotBeMade) {
  // The file is complete, so the null document is the only thing that can stop this load.
  const std::string path = Written(CompleteSet(*other->FocusMap()));
  EXPECT_FALSE(LoadGraphics(nullptr, "target", path, english));
  const auto messages = services->CallsOf("MsgBox");
  ASSERT_EQ(messages.size(), 1u);
  // The text joins the error's own description with a second line that names the sub-layer asked
  // for.
  EXPECT_EQ(messages[0].text, ErrorDescription(kErrObjectNotSet) + "\r\nnot exist target");
  EXPECT_EQ(messages[0].style, msgbox::Exclamation | msgbox::OKOnly);
  EXPECT_EQ(messages[0].title, "");
}

TEST_F(GraphicsLayerFileTest, RussianLoadMessages) {
  const MessageTable russian = MessageTextsOf("Русский");
  auto set = CompleteSet(*other->FocusMap());
  // With one key gone, the load stops with a single message, whose title and text must both come
  // from the table passed in.
  set->RemoveProperty("ReferenceScale");
  EXPECT_FALSE(LoadGraphics(other, "target", Written(set), russian));
  EXPECT_EQ(LoadMessages(), std::vector<std::string>{
                                "Загрузка графики: В файле нет данных о ReferenceScale карты"});
}

TEST_F(GraphicsLayerFileTest, SaveReplacesTheFileWhole) {
  const std::string path = SavedCharts();
  auto notes = other->FocusMap()->BasicGraphicsLayer()->AddLayer("notes", nullptr);
  auto text = New<TextElement>();
  text->SetText("note");
  text->SetGeometry(New<Point>(1, 2));
  notes->AddElement(text, 0);

  // Saves to the path that already holds the charts. The single element found afterwards shows
  // that the old content was replaced, not added to.
  EXPECT_TRUE(SaveGraphics(other, "notes", path));

  const auto file = CheckGraphicsLayerFile(LoadPropertySetFromFile(path));
  ASSERT_EQ(file.state, GraphicsLayerFileCheck::State::Complete);
  ASSERT_EQ(file.content.graphics->ElementCount(), 1);
  EXPECT_EQ(Persisted(file.content.graphics->Element(0)), Persisted(text));
  EXPECT_EQ(notes->ElementCount(), 1) << "the elements stay in the sub-layer";
}

TEST_F(GraphicsLayerFileTest, AFailedSaveLeavesTheOldFileWhole) {
  const std::string path = SavedCharts();
  const std::vector<uint8_t> old = FileBytes(path);
  // An element whose custom property cannot be saved in a stream.
  auto unsaveable = New<TextElement>();
  unsaveable->SetCustomProperty(Variant(New<StatusBar>()));
  // Added after the good file was written, so the next save of this sub-layer fails while that
  // file is already there to be protected.
  ChartLayer()->AddElement(unsaveable, 0);

  struct Case {
    const char* name;
    std::string layer;
    std::string location;
  };
  // "Towns_Charts" differs from the real name in one capital only, which shows that sub-layer
  // names are matched with regard to case. The second case gets further and fails in the writing
  // itself.
  const Case cases[] = {
      {"no sub-layer of that name", "Towns_Charts", "SaveGraphics frmOpenSaveGraphLayerLine : 1"},
      {"an element that cannot be saved", kChartLayer, "WriteGraphics2File Line : 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    services->ClearCalls();
    EXPECT_FALSE(SaveGraphics(engine.doc, c.layer, path));
    EXPECT_TRUE(testing_support::ShowedOneReport(*services, 1, c.location));
    EXPECT_EQ(FileBytes(path), old);
    // The one entry is charts.obj. Anything a failed save had left beside it would raise the
    // count.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
        << "no temporary file is left";
  }
}

}  // namespace
