// The tools tab and the page-layout legend driven from the main dialog as a person would: the
// graphics-layer file dialog in each mode and language, field deletion on a GeoPackage with
// the dialog's lists following it, the mail link, the legend on the exported page, and the
// suffix boxes following their check boxes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "dialog/grafuna_design.h"
#include "dialog/mail_link.h"
#include "layerfiles/frm_multy_fields_delete.h"
#include "layerfiles/frm_open_save_graph_layer.h"
#include "tests/dialog/exported_page.h"
#include "tests/dialog/grafuna_fixture.h"
#include "tests/support/ogr_dataset.h"

namespace dialog_test {
namespace {

using namespace platform;
using LayerFiles::FrmMultyFieldsDelete;
using LayerFiles::frmMultyFieldsDelete;
using LayerFiles::FrmOpenSaveGraphLayer;
using LayerFiles::frmOpenSaveGraphLayer;
namespace fs = std::filesystem;

// Both the caption of the Russian entry in the main dialog and the value the file dialog takes
// over in OpenSaveLanguage, so one constant serves for opening and for checking.
constexpr const char* kRussian = "Русский";
constexpr double kCmPerPoint = 2.54 / 72;

// Gives each test a folder of its own and a fresh pair of tool dialogs. Both dialogs are default
// instances reached through global accessors, so one left alive would carry its mode, language and
// lists into the next test.
class ToolsTabTest : public GrafunaTest {
 protected:
  ToolsTabTest() {
    // The process id and the test's name together keep tests that run at the same time in separate
    // processes out of each other's files.
    folder_ = fs::temp_directory_path() /
              ("grafuna-tools-tab-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by an interrupted run may have this very name; its
    // files must be gone before a test asks whether a save created one.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  // This body runs before the base fixture is destroyed, so the two dialogs are released while the
  // map, the document and the services of the base are still there.
  ~ToolsTabTest() override {
    DefaultForm<FrmOpenSaveGraphLayer>::Release();
    DefaultForm<FrmMultyFieldsDelete>::Release();
    fs::remove_all(folder_);
  }

  std::string File(const std::string& name) const { return (folder_ / name).string(); }
  void ShowTab(int16_t tab) { person::SwitchTab(f().Get<SSTab>("SSTab"), tab); }
  // The charts of the rows' fields on the chosen layer.
  void PressOK() { person::Click(Button("CmdOK")); }
  // Gives the name of the first element of each group, in drawing order. A missing sub-layer gives
  // an empty list, the same as an empty one, so a comparison of two results proves something only
  // once one of them is known to have elements.
  std::vector<std::string> ElementNames(const std::string& subLayer) {
    std::vector<std::string> names;
    const auto found = map->BasicGraphicsLayer()->FindLayer(subLayer);
    if (!found) return names;
    for (const auto& e : found->Elements()) {
      const auto group = Cast<GroupElement>(e);
      names.push_back(Cast<IElementProperties>(group->Element(0))->Name());
    }
    return names;
  }
  // The messages are copied first because ClearCalls drops every recorded call, not only the
  // message boxes. Anything else a test wants from the record, such as a ShellOpen call, has to be
  // read before this.
  std::vector<std::string> TakeMessages() {
    auto shown = Messages();
    services->ClearCalls();
    return shown;
  }

  fs::path folder_;
};

// ---- Graphics-layer files -----------------------------------------------------------------

TEST_F(ToolsTabTest, TheGraphicsLayerButtonsOpenTheFileDialogInTheirModeAndTheDialogsLanguage) {
  Open(kRussian);
  MoveIn({"A", "B"});
  PressOK();
  // Besides checking the run, this makes the later comparison with the loaded sub-layer
  // meaningful, since two missing sub-layers would also compare equal.
  ASSERT_EQ(ElementNames("Towns_charts").size(), 3u);
  EXPECT_FALSE(DefaultForm<FrmOpenSaveGraphLayer>::Exists())
      << "a chart run makes no file dialog to list its sub-layer in";
  services->ClearCalls();

  // Save, in the main dialog's language; modeless, so this call returns while it is open.
  ShowTab(frmGrafuna_ListView::kTabTools);
  person::Click(Button("CmdSaveGraphicsLayerToFile"));
  // The reference is kept for the whole test: saving, loading and the later chart run must all act
  // on this one instance.
  auto& d = frmOpenSaveGraphLayer();
  ASSERT_TRUE(d.Visible());
  EXPECT_FALSE(d.ShownModal());
  EXPECT_TRUE(d.SaveMode());
  EXPECT_EQ(d.WorkMode, 1);
  EXPECT_EQ(d.pMxDoc, doc);
  EXPECT_EQ(d.OpenSaveLanguage, kRussian);
  EXPECT_EQ(d.CmdOK().Caption(), "Сохранить");
  EXPECT_FALSE(d.ChkNewGLayer().Visible());
  ASSERT_EQ(d.LstGLayers().ListCount(), 1);
  EXPECT_EQ(d.LstGLayers().List(0).ToText(), "Towns_charts");
  const std::string path = File("charts.obj");
  person::ClickRow(d.LstGLayers(), 0);
  // Answers are queued before the click that uses them, because the file prompt is answered inside
  // the click's handler.
  services->Push(path);
  person::Click(d.CmdFileName());
  person::Click(d.CmdOK());
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Операция завершилась удачно"});
  ASSERT_TRUE(fs::exists(path));

  // The main dialog stays usable: its language changes, and the load button opens the same
  // dialog for loading, in English now.
  person::Choose(f().Get<ComboBox>("CmbLanguage"), 1);
  ASSERT_EQ(f().Language, "English");
  person::Click(Button("CmdLoadGraphicsLayerFromFile"));
  EXPECT_TRUE(d.Visible());
  EXPECT_FALSE(d.SaveMode());
  EXPECT_EQ(d.WorkMode, 0);
  EXPECT_EQ(d.OpenSaveLanguage, "English");
  EXPECT_EQ(d.CmdOK().Caption(), "Load");
  ASSERT_TRUE(d.ChkNewGLayer().Visible());
  // The box is ticked before the name is typed: the file then goes into a new sub-layer named
  // Loaded and Towns_charts stays as it was for the comparison.
  person::Click(d.ChkNewGLayer());
  person::Type(d.TxtNewGLayerName(), "Loaded");
  services->Push(path);
  person::Click(d.CmdFileName());
  services->Push(msgbox::ResultYes);  // the new sub-layer takes the saved reference scale
  person::Click(d.CmdOK());
  const auto shown = TakeMessages();
  ASSERT_EQ(shown.size(), 2u);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix
  // alone and leaves out the map's own numbers that follow it.
  EXPECT_EQ(shown[0].rfind("Saved data not equal of map parameters ", 0), 0u) << shown[0];
  EXPECT_EQ(shown[1], "OK!");
  EXPECT_EQ(ElementNames("Loaded"), ElementNames("Towns_charts"));

  // A chart run of another layer: the open dialog lists its sub-layer too.
  ShowTab(frmGrafuna_ListView::kTabGeneral);
  person::Choose(CmbLayers(), 1);
  ASSERT_EQ(CmbLayers().Text(), "Wells");
  MoveIn({"W1"});
  PressOK();
  // The list is read without reopening the dialog or changing its mode, so the third name can only
  // come from the chart run updating it.
  std::vector<std::string> listed;
  for (int32_t r = 0; r < d.LstGLayers().ListCount(); ++r)
    listed.push_back(d.LstGLayers().List(r).ToText());
  EXPECT_EQ(listed, (std::vector<std::string>{"Towns_charts", "Loaded", "Wells_charts"}));
  EXPECT_TRUE(Reports().empty());
}

// ---- Field deletion -----------------------------------------------------------------------

TEST_F(ToolsTabTest, FieldDeletionGoesToTheDatasetAndTheListsDropTheFieldsKeepingRowsPaired) {
  const std::string path = File("places.gpkg");
  testing_support::MakeTownsDataset("GPKG", path);
  auto places = New<FeatureLayer>();
  places->SetName("Places");
  places->SetFeatureClass(ReadOgrPointLayer(path).featureClass);
  places->SetRenderer(New<SimpleRenderer>());
  map->AddLayer(places);  // on top: the layer chosen at load

  auto& form = Open(kRussian);
  ASSERT_EQ(CmbLayers().Text(), "Places");
  MoveIn({"A", "C", "D"});
  LstViewLegend().ListItems().Item(3).SetText("Depth");  // a caption of the person's own
  // Taken before the deletion, because D moves from row 3 to row 2 and its colour has to move with
  // it.
  const int32_t colorA = RowColor(1), colorD = RowColor(3);
  std::vector<std::string> available = Available();
  // Erasing the end iterator is undefined, so the test stops here if B is not in the list. What
  // remains after the erase is the expected list, order included.
  ASSERT_NE(std::find(available.begin(), available.end(), "B"), available.end());
  available.erase(std::find(available.begin(), available.end(), "B"));
  // Checked before the deletion as well, so that a mismatch afterwards can be put down to the
  // deletion.
  ASSERT_TRUE(RowsArePaired(*this, form, *places));

  // The design hides the button; shown here to reach its handler.
  Button("CmdMultyFieldsDelete").SetVisible(true);
  ShowTab(frmGrafuna_ListView::kTabTools);
  std::vector<std::string> offered;
  // The click on the button does not return until the modal dialog closes, so its script has to be
  // registered beforehand. The script fills offered by reference, and the list is checked once the
  // click is over.
  ScriptModal("FrmMultyFieldsDelete", [&offered](Form& shown) {
    auto& d = static_cast<FrmMultyFieldsDelete&>(shown);
    for (int32_t r = 0; r < d.LstFields().ListCount(); ++r)
      offered.push_back(d.LstFields().List(r).ToText());
    EXPECT_EQ(d.LblLayerName().Caption(), "Places");
    // Rows of this list count from 0, unlike the legend rows of the main dialog, which count from
    // 1. The third argument of the next click adds C to the selection instead of replacing B.
    person::ClickRow(d.LstFields(), 2);        // B, available in the main dialog
    person::ClickRow(d.LstFields(), 3, true);  // C, charted
    person::Click(d.CmdDel());
  });
  services->Push(msgbox::ResultYes);
  person::Click(Button("CmdMultyFieldsDelete"));

  // Without this a dialog that never opened would leave its script waiting, and the expectations
  // inside it would be skipped unnoticed.
  EXPECT_EQ(PendingModalScripts(), 0u);
  EXPECT_EQ(offered, testing_support::kTownsValueFields);
  // The deletion dialog spoke the main dialog's language.
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Удалить поля B, C из слоя Places?",
                                                      "Из слоя Places удалены поля: B, C"}));
  // The file is opened anew, so the fields are shown to be gone from the dataset itself and not
  // just from the layer in memory.
  EXPECT_EQ(testing_support::ReopenedFields(path), (std::vector<std::string>{"NAME", "A", "D"}));

  EXPECT_EQ(Available(), available);
  EXPECT_EQ(Charted(), (std::vector<std::string>{"A", "D"}));
  // Depth was typed on row 3, D's row; with C gone D is row 2, and the caption must have come
  // along instead of staying at its old position.
  EXPECT_EQ(LstViewLegend().ListItems().Item(2).Text(), "Depth");
  EXPECT_EQ(RowColor(1), colorA);
  EXPECT_EQ(RowColor(2), colorD);
  EXPECT_TRUE(RowsArePaired(*this, form, *places)) << "with the fields' positions now";
  for (int32_t r = 0; r < CmbKey().ListCount(); ++r) {
    EXPECT_NE(CmbKey().List(r), "B");
    EXPECT_NE(CmbKey().List(r), "C");
  }
  EXPECT_TRUE(Reports().empty());

  // The charts are made from what is left.
  PressOK();
  EXPECT_EQ(ElementNames("Places_charts").size(), 2u);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ToolsTabTest, FieldDeletionWithoutAChosenLayerIsReportedAndOpensNothing) {
  Open();
  // A text that matches no layer leaves the combo box without a chosen item, which is the index of
  // -1 asserted next.
  person::Type(CmbLayers(), "Nowhere");
  ASSERT_EQ(CmbLayers().ListIndex(), -1);
  Button("CmdMultyFieldsDelete").SetVisible(true);
  ShowTab(frmGrafuna_ListView::kTabTools);
  person::Click(Button("CmdMultyFieldsDelete"));
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].location.rfind("CmdMultyFieldsDelete_Click ", 0), 0u) << reports[0].location;
  // A form that exists but was never loaded passes too. Exists is asked first, so the accessor is
  // not called when there is no instance.
  EXPECT_FALSE(DefaultForm<FrmMultyFieldsDelete>::Exists() && frmMultyFieldsDelete().Loaded());
}

// ---- Mail link ----------------------------------------------------------------------------

TEST_F(ToolsTabTest, TheMailButtonStartsTheOpenerWithTheLinkOfTheTypedText) {
  Open();
  ShowTab(frmGrafuna_ListView::kTabTools);
  // The blank, the ampersand, the hash and the question mark each have a meaning of their own in a
  // link or a command line. The expected link comes from MailToLink itself, so the test covers how
  // it is handed over, not how it is encoded.
  const std::string body = "Bars & labels #2?";
  person::Type(Box("TxtMailBody"), body);
  const std::string link =
      frmGrafuna_ListView::MailToLink(frmGrafuna_ListView::SupportAddress(), "Grafuna", body);
  struct Case {
    bool opens;
    std::vector<std::string> messages;
  };
  for (const Case& c : {Case{true, {}}, Case{false, {"Auto method failed."}}}) {
    SCOPED_TRACE(c.opens);
    // The queued value is the opener's result: true must stay silent, false must bring the one
    // message of the case.
    services->Push(c.opens);
    person::Click(Button("CmdMailTo"));
    // Read before TakeMessages clears the record; that clearing is also why the second round again
    // finds exactly one call.
    const auto opened = services->CallsOf("ShellOpen");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].text, link);
    ASSERT_FALSE(opened[0].arguments.empty());
    EXPECT_EQ(opened[0].arguments.back(), link) << "the link is one argument of its own";
    EXPECT_EQ(TakeMessages(), c.messages);
  }
}

// ---- Page-layout legend -------------------------------------------------------------------

// The element of the group with that name.
Ref<IElement> Member(const GroupElement& group, const std::string& name) {
  // The first element with the name wins, and null comes back when there is none, which is what
  // the assertion on the min/max text catches.
  for (const auto& e : group.Members())
    if (Cast<IElementProperties>(e)->Name() == name) return e;
  return nullptr;
}

TEST_F(ToolsTabTest, TheLegendButtonDrawsTheLegendOnTheLayoutWithTheTwoLineMinMaxText) {
  Open();
  MoveIn({"A", "B", "C"});
  LstViewLegend().ListItems().Item(2).SetText("Beta");
  ShowTab(frmGrafuna_ListView::kTabLegend);
  person::Click(f().Get<CheckBox>("ChkAddLegendMin"));  // the maximum is ticked by design
  person::Type(Box("txtLegendSuffixMin"), "min.");
  person::Type(Box("txtLegendSuffixMax"), "max.");
  person::Click(Button("CmdCreateLegend"));
  ASSERT_TRUE(Reports().empty());
  ASSERT_EQ(doc->ActiveView(), Ref<IActiveView>(doc->PageLayout())) << "the layout is shown";

  const auto& layout = doc->PageLayout();
  ASSERT_EQ(layout->ElementCount(), 2) << "the map's frame and the legend";
  const auto group = Cast<GroupElement>(layout->Elements().back());
  // The three charted fields take the numbers 1 to 3 in the element names, so the min/max text
  // that follows them has number 4.
  const auto text = Cast<TextElement>(Member(*group, "Diagr_Legend_4_diagrammatext"));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Text(),
            "- min. " + Box("TxtMinValue").Text() + "\r\n  max. " + Box("TxtMaxValue").Text());
  EXPECT_EQ(Cast<TextElement>(Member(*group, "Diagr_Legend_2_legendtext"))->Text(), "- Beta");

  // The picture stays in the temporary folder for a person to look at.
  const std::string picture = (fs::temp_directory_path() / "grafuna_tools_tab_legend.png").string();
  testing_support::ExportedPage page(*layout, picture);
  ASSERT_TRUE(page.Read());
  const double pt = kCmPerPoint;
  for (int32_t k = 1; k <= 3; ++k) {
    SCOPED_TRACE("row " + std::to_string(k));
    // Corners 0 and 2 of the ring lie opposite each other, so their midpoint is the middle of the
    // box, clear of its outline. The second probe, just outside corner 0, must find bare paper.
    const auto box =
        Cast<Polygon>(Member(*group, "Diagr_Legend_" + std::to_string(k) + "_rect")->Geometry());
    const auto& ring = box->Rings().at(0);
    EXPECT_EQ(page.At((ring[0].X() + ring[2].X()) / 2, (ring[0].Y() + ring[2].Y()) / 2),
              RowColor(k));
    EXPECT_EQ(page.At(ring[0].X() - 1 * pt, ring[0].Y() - 7 * pt), draw_probe::kWhite);
  }

  // The min/max text, centred on the sample chart's height: two lines of ink, one above its
  // point and one below, with the blank between them where one line would stand.
  const auto at = Cast<Point>(text->Geometry());
  // The probes below are bands relative to this anchor. Page y grows upwards, so the minimum line
  // lies at y + 4 to y + 8 points and the maximum line at y - 7 to y - 4.
  const double x = at->X(), y = at->Y();
  EXPECT_GT(page.Ink(x, y + 4 * pt, x + 50 * pt, y + 8 * pt), 30) << "the minimum line";
  EXPECT_GT(page.Ink(x, y - 7 * pt, x + 50 * pt, y - 4 * pt), 30) << "the maximum line";
  EXPECT_EQ(page.Ink(x, y - 1 * pt, x + 60 * pt, y + 1.2 * pt), 0) << "between the lines";
  EXPECT_EQ(page.Ink(x, y + 12 * pt, x + 60 * pt, y + 20 * pt), 0) << "above the text";
  EXPECT_EQ(page.Ink(x, y - 20 * pt, x + 60 * pt, y - 12 * pt), 0) << "below the text";
  // The maximum's word starts after the blanks that stand under the prefix.
  const auto firstInk = [&](double y0, double y1) {
    // Moves a strip a quarter of a point wide to the right until it meets ink, so the result is
    // exact to 0.25 points. A band without ink gives the right end of the search, x + 30 points.
    for (double left = x - 1 * pt; left < x + 30 * pt; left += 0.25 * pt)
      if (page.Ink(left, y0, left + 0.25 * pt, y1) > 0) return left;
    return x + 30 * pt;
  };
  // With the minimum's dash starting at x, the maximum's first letter has to start beyond x + 3
  // points, about 0.106 cm further right.
  EXPECT_GT(firstInk(y - 7 * pt, y - 4 * pt), firstInk(y + 4 * pt, y + 8 * pt) + 3 * pt);
}

TEST_F(ToolsTabTest, EachSuffixBoxIsEnabledExactlyWhenItsCheckBoxIsTickedFromTheStart) {
  Open();
  auto& chkMin = f().Get<CheckBox>("ChkAddLegendMin");
  auto& chkMax = f().Get<CheckBox>("ChkAddLegendMax");
  auto& suffixMin = Box("txtLegendSuffixMin");
  auto& suffixMax = Box("txtLegendSuffixMax");
  ShowTab(frmGrafuna_ListView::kTabLegend);
  // The steps build on each other in one dialog, so each expected pair is the state after all the
  // steps so far: clearing the maximum leaves the minimum enabled from the step before.
  struct Step {
    const char* what;
    std::function<void()> act;
    bool minEnabled, maxEnabled;
  };
  const std::vector<Step> steps = {
      {"at the start", [] {}, false, true},
      {"minimum ticked", [&] { person::Click(chkMin); }, true, true},
      {"maximum cleared", [&] { person::Click(chkMax); }, true, false},
      {"minimum cleared by code, as a parameter file does", [&] { chkMin.SetValue(false); }, false,
       false},
      {"maximum ticked by code", [&] { chkMax.SetValue(true); }, false, true},
      {"maximum Null", [&] { chkMax.SetValue(Variant(Null)); }, false, false},
  };
  // The first step does nothing, which checks the state set up at load before a click has run a
  // handler. The steps that set values from code show that the boxes follow without a person's
  // click.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(suffixMin.Enabled(), step.minEnabled);
    EXPECT_EQ(suffixMax.Enabled(), step.maxEnabled);
    // Compared with the check box itself as well as with the table; in the last step this also
    // requires that Null counts as not ticked.
    EXPECT_EQ(suffixMin.Enabled(), chkMin.Ticked());
    EXPECT_EQ(suffixMax.Enabled(), chkMax.Ticked());
  }
}

}  // namespace
}  // namespace dialog_test
