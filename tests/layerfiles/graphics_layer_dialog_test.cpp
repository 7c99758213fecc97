// The graphics-layer file dialog driven as a person would, in both modes: a chart sub-layer
// saved and loaded into another map, opening it again in the other mode while it is open,
// new names already in use, cancelled file dialogs, its messages, and its pictures.

#include "layerfiles/frm_open_save_graph_layer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/layerfiles/dialog_fixture.h"
#include "tests/support/chart_fixture.h"
#include "tests/support/file_bytes.h"

namespace layerfiles_test {
namespace {

using namespace platform;
using LayerFiles::FrmOpenSaveGraphLayer;
using LayerFiles::frmOpenSaveGraphLayer;
using testing_support::ShownReports;

namespace fs = std::filesystem;

// The sub-layer that the fixture's chart run leaves in engine.doc, with three elements. The tests
// count from that: 3 means nothing was loaded into it, 6 means one load on top.
constexpr const char* kChartLayer = "Towns_charts";
constexpr int16_t kSave = 1;
constexpr int16_t kLoad = 0;

// Every test starts with charts in engine.doc, an empty second document and a folder of its own.
// The helpers act on the dialog as a person would and read back what it showed through the
// scripted services.
class GraphicsLayerDialogTest : public testing_support::ChartRunTest {
 protected:
  GraphicsLayerDialogTest() {
    // The process id and the test's name keep runs in parallel from sharing files. The name of a
    // parameterised test contains a slash, so its folder is nested and needs create_directories to
    // make the levels above it.
    folder_ = fs::temp_directory_path() /
              ("grafuna-graphics-layer-dialog-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    Run(0, false);
    // Gives the second map a scale unlike that of the chart map, so that a load has a difference
    // to ask about and a restored scale can be told from the old one.
    other->FocusMap()->SetMapScale(12345);
  }
  ~GraphicsLayerDialogTest() override {
    // The destructor's body runs before the members and the base fixture are destroyed, so the
    // dialog goes while the documents and services it works with still exist.
    DefaultForm<FrmOpenSaveGraphLayer>::Release();
    fs::remove_all(folder_);
  }

  std::string File(const std::string& name) const { return (folder_ / name).string(); }

  // The person picks a path in the file dialog ("...").
  void ChooseFile(const std::string& path) {
    // The answer has to be queued before the click, because the file dialog opens and takes it
    // while the click is being handled.
    services->Push(path);
    person::Click(d().CmdFileName());
  }
  void ChooseLayer(const std::string& name) {
    const auto rows = Rows(d().LstGLayers());
    const auto row = std::find(rows.begin(), rows.end(), name);
    // A fatal failure in a helper returns from the helper only; the test that called it goes on
    // without a selection.
    ASSERT_NE(row, rows.end()) << name;
    person::ClickRow(d().LstGLayers(), static_cast<int32_t>(row - rows.begin()));
  }
  void PressOK() { person::Click(d().CmdOK()); }
  std::vector<std::string> TakeMessages() {
    auto shown = ShownMessages(*services);
    // Clears all recorded calls, those of the file dialog included, so the next check sees just
    // what came after. A test that needs the file dialog's prompt has to read it before calling
    // this.
    services->ClearCalls();
    return shown;
  }
  size_t ElementCount(const Ref<MxDocument>& doc, const std::string& layer) {
    // A layer that does not exist counts as 0, the same as one without elements.
    const auto found = doc->FocusMap()->BasicGraphicsLayer()->FindLayer(layer);
    return found ? static_cast<size_t>(found->ElementCount()) : 0;
  }
  // The file saved from the chart sub-layer through the dialog.
  std::string SavedThroughTheDialog() {
    const std::string path = File("charts.obj");
    d().Open(engine.doc, kSave, kEnglish);
    ChooseLayer(kChartLayer);
    ChooseFile(path);
    PressOK();
    // The folder is new, so there is no file to replace and the success message is the only one.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{": OK!"});
    return path;
  }

  // Fetched at each use and not kept, so no test holds a reference to an instance that has been
  // unloaded.
  static FrmOpenSaveGraphLayer& d() { return frmOpenSaveGraphLayer(); }
  ScopedModalScripts scripts;
  const Ref<MxDocument> other = New<MxDocument>();
  fs::path folder_;
};

TEST_F(GraphicsLayerDialogTest, SavesAChartLayerAndLoadsItIntoAnotherMap) {
  const std::string path = File("charts.obj");
  d().Open(engine.doc, kSave, kEnglish);
  EXPECT_EQ(d().CmdOK().Caption(), "Save");
  EXPECT_FALSE(d().ChkNewGLayer().Visible());
  EXPECT_EQ(Rows(d().LstGLayers()), std::vector<std::string>{kChartLayer});

  ChooseLayer(kChartLayer);
  ChooseFile(path);
  const auto prompt = services->CallsOf("FileDialog").at(0).file;
  EXPECT_TRUE(prompt.save);
  // The name of the chosen layer is offered as the file name, which is why the layer is picked
  // first.
  EXPECT_EQ(prompt.fileName, kChartLayer);
  EXPECT_EQ(prompt.filter, "Saved annotation *.obj|*.obj");
  EXPECT_EQ(d().TxtFileName().Text(), path);
  services->ClearCalls();
  PressOK();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{": OK!"});
  ASSERT_TRUE(fs::exists(path));

  // Saving again asks first; No writes nothing.
  const auto bytes = testing_support::FileBytes(path);
  services->Push(msgbox::ResultNo);
  PressOK();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Save: File " + path + " exist, replace?"});
  EXPECT_EQ(testing_support::FileBytes(path), bytes);

  // The same dialog, opened for loading into another document's map.
  d().Open(other, kLoad, kEnglish);
  EXPECT_EQ(d().CmdOK().Caption(), "Load");
  EXPECT_TRUE(d().ChkNewGLayer().Visible());
  EXPECT_TRUE(Rows(d().LstGLayers()).empty());
  person::Click(d().ChkNewGLayer());
  EXPECT_FALSE(d().LstGLayers().Enabled());
  person::Type(d().TxtNewGLayerName(), "Loaded");
  ChooseFile(path);
  // Index 0 is the load prompt, because TakeMessages has already dropped the save prompt from the
  // record.
  EXPECT_FALSE(services->CallsOf("FileDialog").at(0).file.save);
  services->ClearCalls();
  services->Push(msgbox::ResultYes);  // restore the saved map parameters
  PressOK();

  const auto shown = TakeMessages();
  ASSERT_EQ(shown.size(), 2u);
  // Only the first line of the question is compared; what follows the line break is left
  // unchecked.
  EXPECT_EQ(shown[0].substr(0, shown[0].find("\r\n")),
            "graphics load: Saved data not equal of map parameters ");
  EXPECT_EQ(shown[1], ": OK!");
  EXPECT_EQ(ElementCount(other, "Loaded"), 3u);
  // The Yes answer puts the saved scale in place of the 12345 set by the fixture.
  EXPECT_EQ(other->FocusMap()->MapScale(), engine.map->MapScale());
  // The list follows the load.
  EXPECT_EQ(Rows(d().LstGLayers()), std::vector<std::string>{"Loaded"});
  EXPECT_TRUE(ShownReports(*services).empty());
}

TEST_F(GraphicsLayerDialogTest, OpeningAgainInTheOtherModeLaysItOutForThatMode) {
  const std::string path = File("switched.obj");
  d().Open(engine.doc, kLoad, kEnglish);
  ChooseLayer(kChartLayer);
  ChooseFile(path);  // a file that does not exist yet
  // Ticks the new-layer choice, which disables the list, so that the next opening has something to
  // reset.
  person::Click(d().ChkNewGLayer());

  // Opened to save, in Russian, while it is open.
  d().Open(engine.doc, kSave, kRussian);
  EXPECT_EQ(d().Caption(), "Графические слои (сохранение-загрузка)");
  EXPECT_EQ(d().CmdOK().Caption(), "Сохранить");
  EXPECT_EQ(d().CmdCancel().Caption(), "Отмена");
  EXPECT_EQ(d().LblFileName().Caption(), "Файл");
  EXPECT_FALSE(d().ChkNewGLayer().Visible());
  EXPECT_FALSE(d().TxtNewGLayerName().Visible());
  EXPECT_TRUE(d().LstGLayers().Enabled()) << "the new-layer choice does not carry over";
  EXPECT_EQ(d().LstGLayers().ListIndex(), -1);
  // The selection was cleared by opening again but the file name was not, so picking the layer is
  // enough before OK.
  ChooseLayer(kChartLayer);
  services->ClearCalls();
  PressOK();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{": Операция завершилась удачно"});
  ASSERT_TRUE(fs::exists(path)) << "the Save button saves";

  // A member changed behind the dialog's back does not turn its Save button into a load.
  d().WorkMode = kLoad;
  const auto bytes = testing_support::FileBytes(path);
  services->Push(msgbox::ResultNo);
  PressOK();
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{"Сохранение: Файл " + path + " существует, Переписать?"});

  // Opened to load again: the Load button loads.
  d().Open(engine.doc, kLoad, kEnglish);
  EXPECT_EQ(d().Caption(), "Annotation layers (load-save)");
  EXPECT_EQ(d().CmdOK().Caption(), "Load");
  EXPECT_EQ(d().ChkNewGLayer().Caption(), "new layer");
  EXPECT_TRUE(d().ChkNewGLayer().Visible());
  ChooseLayer(kChartLayer);
  d().WorkMode = kSave;
  PressOK();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{": OK!"});
  // Loading into an existing layer adds to it: the three charts already there and three from the
  // file make 6.
  EXPECT_EQ(ElementCount(engine.doc, kChartLayer), 6u);
  // The file is unchanged, so with WorkMode set to save the Load button still did not write.
  EXPECT_EQ(testing_support::FileBytes(path), bytes);
}

TEST_F(GraphicsLayerDialogTest, ANewNameInUseIsRefusedOnceAlsoAtOK) {
  const std::string path = SavedThroughTheDialog();
  d().Open(engine.doc, kLoad, kEnglish);
  ChooseFile(path);
  person::Click(d().ChkNewGLayer());
  const std::string inUse = "new layer: Layer exist, change name or select from list";

  // Leaving the box for OK: told once, by OK's refusal; nothing is loaded.
  person::Type(d().TxtNewGLayerName(), kChartLayer);
  PressOK();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{inUse});
  EXPECT_EQ(d().ActiveControl(), &d().CmdOK());
  EXPECT_EQ(ElementCount(engine.doc, kChartLayer), 3u);

  // A new name loads into a new layer; OK again finds the name in use now.
  person::Type(d().TxtNewGLayerName(), "Fresh");
  services->Push(msgbox::ResultNo);  // the new layer's reference scale differs: keep it
  PressOK();
  EXPECT_EQ(TakeMessages().back(), ": OK!");
  EXPECT_EQ(ElementCount(engine.doc, "Fresh"), 3u);
  EXPECT_EQ(Rows(d().LstGLayers()), (std::vector<std::string>{kChartLayer, "Fresh"}));
  PressOK();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{inUse});
  EXPECT_EQ(ElementCount(engine.doc, "Fresh"), 3u);

  // Names match exactly: another letter case is a new name.
  person::Type(d().TxtNewGLayerName(), "fresh");
  services->Push(msgbox::ResultNo);
  PressOK();
  EXPECT_EQ(TakeMessages().back(), ": OK!");
  EXPECT_EQ(ElementCount(engine.doc, "fresh"), 3u);
}

TEST_F(GraphicsLayerDialogTest, ANameInUseIsToldOnceAndLetsThePersonGoElsewhere) {
  const std::string path = SavedThroughTheDialog();
  d().Open(engine.doc, kLoad, kEnglish);
  // Opened to load: the list is the choice until the check box is ticked.
  EXPECT_FALSE(d().ChkNewGLayer().Ticked());
  EXPECT_TRUE(d().LstGLayers().Enabled());
  EXPECT_FALSE(d().TxtNewGLayerName().Enabled());
  person::Click(d().ChkNewGLayer());
  EXPECT_TRUE(d().TxtNewGLayerName().Enabled());
  person::Type(d().TxtNewGLayerName(), kChartLayer);
  services->ClearCalls();

  // Unticking "new layer": one warning, and the tick goes.
  person::Click(d().ChkNewGLayer());
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{"new layer: Layer exist, change name or select from list"});
  EXPECT_FALSE(d().ChkNewGLayer().Ticked());
  EXPECT_TRUE(d().LstGLayers().Enabled());
  // Then the list, "..." and OK work as ever, with no word about the name.
  ChooseLayer(kChartLayer);
  EXPECT_EQ(d().LstGLayers().Text(), kChartLayer);
  ChooseFile(path);
  EXPECT_EQ(d().TxtFileName().Text(), path);
  services->ClearCalls();
  PressOK();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{": OK!"});
  EXPECT_EQ(ElementCount(engine.doc, kChartLayer), 6u);

  // Cancel from a box holding a name in use: one warning, and the dialog closes.
  person::Click(d().ChkNewGLayer());
  person::Type(d().TxtNewGLayerName(), kChartLayer);
  services->ClearCalls();
  person::Click(d().CmdCancel());
  EXPECT_EQ(TakeMessages().size(), 1u);
  EXPECT_FALSE(d().Loaded());
}

TEST_F(GraphicsLayerDialogTest, ACancelledFileDialogLeavesTheFileNameAsItWas) {
  d().Open(engine.doc, kSave, kEnglish);
  ChooseLayer(kChartLayer);
  services->Push(ScriptedUserServices::Cancel{});
  person::Click(d().CmdFileName());
  EXPECT_EQ(d().TxtFileName().Text(), "");

  const std::string path = File("chosen.obj");
  ChooseFile(path);
  services->Push(ScriptedUserServices::Cancel{});
  person::Click(d().CmdFileName());
  EXPECT_EQ(d().TxtFileName().Text(), path);
  EXPECT_TRUE(ShownMessages(*services).empty());
}

TEST_F(GraphicsLayerDialogTest, ValidationMessagesStopBeforeAnyFileWork) {
  struct Case {
    int16_t mode;
    const char* language;
    // Brings the open dialog to the state in which OK is pressed.
    std::function<void()> act;
    std::string message;
  };
  const std::string missing = File("missing.obj");
  const auto missingFile = [&](int32_t answer) {
    // Captures the answer by value, because the outer call has returned by the time the case runs;
    // the path may be a reference, as it lives until the end of the test.
    return [this, &missing, answer] {
      ChooseLayer(kChartLayer);
      ChooseFile(missing);
      services->Push(answer);
    };
  };
  const std::vector<Case> cases = {
      {kSave, kEnglish, [] {}, ": Layer for save not selected"},
      {kSave, kEnglish, [this] { ChooseLayer(kChartLayer); }, ": No file Name"},
      {kLoad, kEnglish, [] {}, ": No layer for load"},
      {kLoad, kEnglish, [] { person::Click(d().ChkNewGLayer()); }, ": No new layer name"},
      {kLoad, kEnglish, missingFile(msgbox::ResultCancel), "Load: File " + missing + " not exist"},
      {kLoad, kRussian, missingFile(msgbox::ResultOK),
       "Загрузка: Файл " + missing + " не существует"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    d().Open(engine.doc, c.mode, c.language);
    c.act();
    services->ClearCalls();
    PressOK();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{c.message});
    EXPECT_EQ(ElementCount(engine.doc, kChartLayer), 3u);
    EXPECT_FALSE(fs::exists(missing));
    // Unloads the dialog, so the next case does not inherit a file name or a ticked box, which
    // could hide the message it expects.
    person::Click(d().CmdCancel());
    EXPECT_FALSE(d().Loaded());
  }
  // No answer is left over, so each one queued for the missing file was taken by a message box
  // that did appear.
  EXPECT_EQ(services->PendingAnswers(), 0u);
}

// A path that names nothing is said not to exist; one that is there but cannot be read is
// reported with what is wrong with it, in the system's words.
TEST_F(GraphicsLayerDialogTest, AnUnreadablePathSaysWhatIsWrong) {
  fs::create_symlink("loop-b.obj", File("loop-a.obj"));
  fs::create_symlink("loop-a.obj", File("loop-b.obj"));
  fs::create_symlink("gone.obj", File("dangling.obj"));
  struct Case {
    std::string path;
    std::string reason;  // in the one report; empty: no report, the file does not exist
  };
  const Case cases[] = {
      {File("gone.obj"), ""},
      {File("no-folder/gone.obj"), ""},
      {File("dangling.obj"), ""},
      {File("loop-a.obj"), "': Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    d().Open(engine.doc, kLoad, kEnglish);
    ChooseLayer(kChartLayer);
    ChooseFile(c.path);
    services->ClearCalls();
    if (c.reason.empty()) services->Push(msgbox::ResultOK);  // the missing file's OK or Cancel
    PressOK();
    const auto reports = ShownReports(*services);
    if (c.reason.empty()) {
      EXPECT_TRUE(reports.empty());
      EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Load: File " + c.path + " not exist"});
    } else {
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_NE(reports[0].description.find(c.path + c.reason), std::string::npos)
          << reports[0].description;
      EXPECT_EQ(TakeMessages().back(),
                "graphics load: File " + c.path + " have no required parameters!");
    }
    EXPECT_EQ(ElementCount(engine.doc, kChartLayer), 3u);
    person::Click(d().CmdCancel());
  }
}

TEST_F(GraphicsLayerDialogTest, OKFollowsOnlyASaveOrLoadThatWorked) {
  const std::string garbage = File("garbage.obj");
  testing_support::WriteBytes(garbage, {'n', 'o', 't', ' ', 'a', ' ', 'f', 'i', 'l', 'e'});
  d().Open(engine.doc, kLoad, kEnglish);
  ChooseLayer(kChartLayer);
  ChooseFile(garbage);
  services->ClearCalls();
  PressOK();
  auto shown = TakeMessages();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "graphics load: File " + garbage + " have no required parameters!");
  // A success message is ruled out anywhere in the sequence, not just at its end.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), ": OK!"), 0);
  EXPECT_EQ(ElementCount(engine.doc, kChartLayer), 3u);

  d().Open(engine.doc, kSave, kEnglish);
  ChooseLayer(kChartLayer);
  // The folder in this path does not exist, so the file cannot be created and the save fails while
  // writing.
  ChooseFile(File("no-such-folder/charts.obj"));
  services->ClearCalls();
  PressOK();
  EXPECT_EQ(ShownReports(*services).size(), 1u) << "the failed write is reported";
  shown = TakeMessages();
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), ": OK!"), 0);
}

TEST_F(GraphicsLayerDialogTest, TheListFollowsNewSubLayersAndKeepsTheChoice) {
  d().Open(engine.doc, kSave, kEnglish);
  ChooseLayer(kChartLayer);
  // Adds the layer to the map directly, past the dialog, so the list has to be refreshed to show
  // it.
  engine.map->BasicGraphicsLayer()->AddLayer("Another_charts", layer);
  d().RefreshGraphicsLayers();
  EXPECT_EQ(Rows(d().LstGLayers()), (std::vector<std::string>{kChartLayer, "Another_charts"}));
  EXPECT_EQ(d().LstGLayers().Text(), kChartLayer);

  person::Click(d().CmdCancel());
  EXPECT_FALSE(d().pMxDoc) << "an unloaded dialog lets go of the document";
  // A refresh after unloading must do nothing; above all it must not load the dialog again.
  d().RefreshGraphicsLayers();
  EXPECT_FALSE(d().Loaded());
}

// ---- Pictures -----------------------------------------------------------------------------

struct PictureCase {
  int16_t mode;
  std::string language;
};

class GraphicsLayerDialogPicture : public GraphicsLayerDialogTest,
                                   public ::testing::WithParamInterface<PictureCase> {};

TEST_P(GraphicsLayerDialogPicture, ShowsItsModesControlsAtTheirPlaces) {
  const auto& [mode, language] = GetParam();
  const bool russian = language == kRussian;
  d().Open(engine.doc, mode, language);
  ChooseLayer(kChartLayer);
  // The file need not exist, since OK is never pressed; the path is there to be drawn.
  ChooseFile(File("charts.obj"));

  const Picture p = DrawForm(d());
  // The saved file is for a person to look at; the checks below read the picture in memory.
  p.SavePng(
      PicturePath("FrmOpenSaveGraphLayer", mode == kSave ? "save" : "load", russian ? "ru" : "en"));
  EXPECT_EQ(p.Width(), Px(6408));
  EXPECT_EQ(p.Height(), Px(5184));
  ExpectControlsAtDesignPlaces(p, d());
  EXPECT_EQ(d().TxtNewGLayerName().Shown(), mode == kLoad);
  EXPECT_EQ(d().ChkNewGLayer().Shown(), mode == kLoad);
  // The chosen sub-layer is highlighted; the file name shows greyed, as it cannot be typed.
  EXPECT_GT(Count(p, PlaceOf(d().LstGLayers()), 0x6A240A), 300);
  const Place file = PlaceOf(d().TxtFileName());
  // Leaves out three pixels on each side, because the sunken border has a black line that would
  // spoil the count of black pixels. Inside it, text that is neither white nor black is the greyed
  // path.
  const Place path{file.x + 3, file.y + 3, file.w - 6, file.h - 6};
  EXPECT_GT(Count(p, path, kWhite, false), 100);
  EXPECT_EQ(Count(p, path, kBlack), 0);
  // The captions of the mode and the language, as the picture was drawn with them.
  EXPECT_EQ(d().CmdOK().Caption(),
            mode == kSave ? (russian ? "Сохранить" : "Save") : (russian ? "Загрузить" : "Load"));
  EXPECT_EQ(d().LblLayers().Caption(), russian ? "Слой графики (аннотации)" : "Annotation layer");
}

INSTANTIATE_TEST_SUITE_P(ModesAndLanguages, GraphicsLayerDialogPicture,
                         ::testing::Values(PictureCase{kSave, kEnglish},
                                           PictureCase{kSave, kRussian},
                                           PictureCase{kLoad, kEnglish},
                                           PictureCase{kLoad, kRussian}),
                         [](const auto& info) {
                           // Builds names such as save_en from the mode and a short language code,
                           // since a test name should keep to ASCII letters, digits and
                           // underscores and the Russian language name would not.
                           return std::string(info.param.mode == kSave ? "save" : "load") + "_" +
                                  (info.param.language == kRussian ? "ru" : "en");
                         });

}  // namespace
}  // namespace layerfiles_test
