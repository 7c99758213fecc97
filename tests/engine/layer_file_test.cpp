/*
 * Covers the path helpers and the saving of a layer to a file, first through SaveLayerFile alone
 * and then through a whole chart run with saveLyrFile set. An answer for the file prompt has to be
 * pushed before the call that asks for it. The chosen path is written, its folder goes into the
 * dialog's initialDir for the next prompt, and the tests read the file back to see what was
 * stored. During a run the dialog is hidden for this step and has to come back even if the step
 * fails.
 */
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/layer_file.h"
#include "engine/state.h"
#include "platform/carto/map.h"
#include "tests/support/chart_fixture.h"

namespace {

using namespace platform;
using testing_support::ChartRunTest;
using testing_support::ShownReports;

// Both helpers cut at the last separator of either kind; one drops it, the other keeps it. For
// "C:\maps/towns.mxd" that is the slash, giving "C:\maps" and "C:\maps/". The first helper gives
// an empty string both for a file in the root and for a bare name; only the second tells them
// apart, with "/" against "". For a quoted path the first helper closes the quote again and the
// second leaves it open, ready for a file name.
TEST(LayerFilePathTest, FolderOfAPath) {
  struct Case {
    std::string path, folder, withSeparator;
  } cases[] = {
      {"C:\\maps\\towns.mxd", "C:\\maps", "C:\\maps\\"},
      {"C:\\map.mxd", "C:", "C:\\"},  // a drive's root: the drive alone
      {"map.mxd", "", ""},
      {"\\map.mxd", "", "\\"},  // the only separator is the first character
      {"", "", ""},
      {"/home/ann/maps/towns.mxd", "/home/ann/maps", "/home/ann/maps/"},
      {"/towns.mxd", "", "/"},
      {"C:\\maps/towns.mxd", "C:\\maps", "C:\\maps/"},
      {"/home/ann\\old/towns.mxd", "/home/ann\\old", "/home/ann\\old/"},
      {"\"C:\\maps\\towns.mxd\"", "\"C:\\maps\"", "\"C:\\maps\\"},  // a quoted path keeps its quote
      {"'/srv/Карты/towns.mxd' ", "'/srv/Карты'", "'/srv/Карты/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Plotvik::RemoveFileFromPath(c.path), c.folder) << c.path;
    EXPECT_EQ(Plotvik::FolderWithSeparator(c.path), c.withSeparator) << c.path;
  }
}

class LayerFileTest : public ChartRunTest {
 protected:
  LayerFileTest() {
    // The process id and the test's name keep parallel runs apart; the checks for an empty folder
    // depend on no one else writing here.
    folder = std::filesystem::temp_directory_path() /
             ("layer_file_test_" + std::to_string(::getpid()) + "_" +
              testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  // Runs after a failed assertion too, so no files stay behind.
  ~LayerFileTest() override { std::filesystem::remove_all(folder); }

  // Opens the file afresh, so the checks see what was stored and not the layer that was saved. The
  // result is null if the file holds another kind of layer, which is why callers assert it first.
  static Ref<IGeoFeatureLayer> ReadLayer(const std::string& path) {
    LayerFile file;
    file.Open(path);
    return As<IGeoFeatureLayer>(file.Layer());
  }

  std::filesystem::path folder;
};

TEST_F(LayerFileTest, DocumentPathIsTheLastTemplate) {
  EXPECT_EQ(Plotvik::GetDocumentPath(true), "");
  // The last entry is the document, and those before it are templates. With true the file name is
  // cut off; without any entry, as above, or without an application, as below, the result is
  // empty.
  engine.app->Templates = {"C:\\Normal.mxt", "/home/ann/maps/towns.mxd"};
  EXPECT_EQ(Plotvik::GetDocumentPath(false), "/home/ann/maps/towns.mxd");
  EXPECT_EQ(Plotvik::GetDocumentPath(true), "/home/ann/maps");
  Plotvik::m_pApp = nullptr;
  EXPECT_EQ(Plotvik::GetDocumentPath(false), "");
}

TEST_F(LayerFileTest, CloneObjectCopiesDeeply) {
  const auto copy = Cast<FeatureLayer>(Plotvik::CloneObject(layer));
  EXPECT_NE(copy, layer);
  EXPECT_EQ(copy->Name(), "Towns");
  // A separate renderer shows that the copy goes deeper than the layer object itself.
  EXPECT_NE(copy->Renderer(), layer->Renderer());
  EXPECT_EQ(copy->GetFeatureClass()->FeatureCount(), 3);
}

TEST_F(LayerFileTest, CancelledPromptWritesNothing) {
  // Joining an empty name adds the trailing separator, the form in which initialDir is kept.
  dialog().initialDir = (folder / "").string();
  services->Push(ScriptedUserServices::Cancel{});
  Plotvik::SaveLayerFile(layer, "Towns");

  const auto prompts = services->CallsOf("FileDialog");
  ASSERT_EQ(prompts.size(), 1u);
  const auto& request = prompts[0].file;
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.flags, 2306);
  EXPECT_EQ(request.filter, "Layer *.lyr|*.lyr");
  EXPECT_EQ(request.filterIndex, 1);
  EXPECT_EQ(request.fileName, "Towns.lyr");
  EXPECT_EQ(request.initDir, (folder / "").string());
  EXPECT_EQ(request.title, "Save legend as:");
  // Cancelling still updates the folder, because it is taken from whatever path the prompt holds.
  EXPECT_EQ(dialog().initialDir, "");  // the preset name has no folder
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_TRUE(services->CallsOf("MsgBox").empty());
}

TEST_F(LayerFileTest, ChosenPathIsWrittenWithProgressAndBecomesTheFolder) {
  const std::string path = (folder / "towns.lyr").string();
  services->Push(path);
  Plotvik::SaveLayerFile(layer, "Towns");

  // Nothing set initialDir before, so the value comes from the chosen path, separator included.
  EXPECT_EQ(dialog().initialDir, (folder / "").string());
  const auto read = ReadLayer(path);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Name(), "Towns");
  const auto& progressor = engine.app->StatusBar()->ProgressBar();
  EXPECT_EQ(progressor->Message, "Saving Layerfile(s)");
  EXPECT_EQ(progressor->Position, progressor->MaxRange);
}

TEST_F(LayerFileTest, UnwritableFileIsReported) {
  // A folder that does not exist, and a prompt that fails (no answer scripted): the path the
  // prompt holds is named.
  const std::string missing = (folder / "missing" / "towns.lyr").string();
  for (const bool promptFails : {false, true}) {
    SCOPED_TRACE(promptFails);
    // Makes the count of one box apply to this round only.
    services->ClearCalls();
    if (!promptFails) services->Push(missing);
    Plotvik::SaveLayerFile(layer, "Towns");
    const std::string path = promptFails ? "Towns.lyr" : missing;
    const auto boxes = services->CallsOf("MsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    // Searching backwards from position 0 tests for a prefix; the reason that follows the line
    // break is left open.
    EXPECT_EQ(boxes[0].text.rfind("The layer file could not be written: " + path + "\r\n", 0), 0u)
        << boxes[0].text;
    // Neither the missing folder nor a partial file may be created.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
  }
}

TEST_F(LayerFileTest, TheRunWritesTheChartLayerFile) {
  dialog().saveLyrFile = int16_t{1};
  const std::string path = (folder / "charts.lyr").string();
  services->Push(path);
  Run(0, false);

  EXPECT_TRUE(ShownReports(*services).empty());
  EXPECT_EQ(services->CallsOf("FileDialog").at(0).file.fileName, "Towns.lyr");
  // One hide and one show: the dialog makes way for the prompt and then returns.
  EXPECT_EQ(dialog().timesHidden, 1);
  EXPECT_EQ(dialog().timesShown, 1);
  EXPECT_TRUE(dialog().visible);
  EXPECT_EQ(engine.map->LayerCount(), 1);  // the copy does not join the map

  const auto read = ReadLayer(path);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Name(), "Towns");
  EXPECT_EQ(read->GetFeatureClass()->FeatureCount(), 3);
  const auto renderer = As<ChartRenderer>(read->Renderer());
  ASSERT_TRUE(renderer);
  ASSERT_EQ(renderer->FieldCount(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    // The fields keep the order in which they were charted.
    EXPECT_EQ(renderer->Field(i), fields[i]);
    EXPECT_EQ(renderer->FieldAlias(i), "");
  }
  EXPECT_EQ(renderer->Label(), "Label");
  EXPECT_FALSE(renderer->UseOverposter());
  EXPECT_EQ(renderer->Legend().size(), 3u);
  // The last chart's symbol (T3: 1, 2, 3), without its callout, at the chart size.
  const auto symbol = As<BarChartSymbol>(renderer->ChartSymbol());
  ASSERT_TRUE(symbol);
  EXPECT_FALSE(symbol->BackgroundRef());
  EXPECT_EQ(symbol->Size(), 40);
  ASSERT_EQ(symbol->ValueCount(), 3);
  EXPECT_EQ(symbol->Value(2), 3);
  EXPECT_EQ(symbol->SymbolCount(), 3);
  // The fills are compared by colour, since those read from the file are other objects than the
  // ones passed to the run.
  EXPECT_EQ(As<IFillSymbol>(symbol->Symbol(1))->Color()->RGB(),
            As<IFillSymbol>(symbols->Symbol(1))->Color()->RGB());
}

TEST_F(LayerFileTest, WithoutAChartNoLayerFileIsAskedFor) {
  dialog().saveLyrFile = int16_t{1};
  // The false marks the only feature as having no shape, so the run ends without a chart to take a
  // symbol from.
  SetRows({{"T1", 0, 0, {1.0, 2.0, 3.0}, false}});
  Run(0, false);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"No chart was made, so no layer file is saved",
                                                  "Features without a shape, skipped: 1"}));
  EXPECT_TRUE(services->CallsOf("FileDialog").empty());
  // The dialog is hidden only when a prompt is going to follow.
  EXPECT_EQ(dialog().timesHidden, 0);
}

TEST_F(LayerFileTest, AFailedLayerFileStepShowsTheDialogAgain) {
  // A layer whose data cannot be copied: a value that does not persist.
  Fields schema = layer->GetFeatureClass()->GetFields();
  // Added to the existing fields, so the charted ones are still found and the run gets as far as
  // the layer file.
  schema.AddField(Field("SEEN", FieldType::Date));
  auto featureClass = New<FeatureClass>("Towns", GeomType::Point, schema);
  auto feature = featureClass->CreateFeature();
  feature->SetShape(New<Point>(0, 0));
  // The value sits in a field that is not charted, so it does no harm until the layer is copied.
  feature->SetValue(featureClass->FindField("SEEN"), Variant(New<Object>()));
  featureClass->Store(feature);
  layer->SetFeatureClass(featureClass);
  dialog().saveLyrFile = int16_t{1};

  Run(0, false);
  EXPECT_TRUE(testing_support::ShowedOneReport(*services, 4,
                                               "PlotviksGraphElement Grafuna_v9_2 Line : 402"));
  // The count shows that the failure came after the dialog was hidden, so being visible now means
  // it was shown again and not that it never went away.
  EXPECT_EQ(dialog().timesHidden, 1);
  EXPECT_TRUE(dialog().visible);
  EXPECT_EQ(Groups().size(), 1u);  // the chart itself stays
}

}  // namespace
