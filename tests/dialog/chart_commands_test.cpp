// The buttons that act on charts, end to end from the command's click: OK in both modes with
// every placement, selected features only, its refusals; the inspection of selected charts and
// the removal of their labels, with their message boxes answered by the scripted host.
#include "engine/chart_elements.h"
#include "engine/chart_run.h"
#include "tests/dialog/command_fixture.h"

namespace dialog_test {
namespace {

using namespace platform;
using testing_support::BreakMarks;
using testing_support::ChartMarker;
using testing_support::ValueLabels;

using Points = std::vector<std::pair<double, double>>;

class ChartCommandsTest : public CommandTest {
 public:
  ChartCommandsTest() { map->SetMapScale(testing_support::kPointScale); }

  // The dialog open on Towns with A and B charted and NAME as the key.
  void OpenWithFields() {
    Click();
    ChooseFields();
  }
  void ChooseFields() {
    MoveIn({"A", "B"});
    auto& key = CmbKey();
    for (int32_t r = 0; r < key.ListCount(); ++r)
      if (key.List(r) == "NAME") person::Choose(key, r);
    ASSERT_EQ(key.Text(), "NAME");
  }
  Points Places(const std::string& layer = "Towns") const {
    Points points;
    for (const auto& p : ChartPoints(layer)) points.emplace_back(p.X(), p.Y());
    return points;
  }
  static Points FeaturePlaces() { return {{0, 0}, {10, 0}, {20, 0}}; }
  // The run with a position code of our own over the same dialog.
  void RunWith(int16_t code, bool refresh) {
    Plotvik::PlotviksGraphElement(towns, code, false, refresh, {"A", "B"}, f().pFieldsSymbolArray);
  }
  // Presses a button of the tools tab.
  void PressTool(const char* button) {
    SwitchTab(3);
    person::Click(Button(button));
  }
  std::vector<ScriptedUserServices::Call> Boxes() const { return services->CallsOf("MsgBox"); }
};

TEST_F(ChartCommandsTest, OKCreatesOneChartPerFeatureAndTheDialogStays) {
  OpenWithFields();
  PressOK();
  const auto groups = Groups();
  ASSERT_EQ(groups.size(), 3u);
  const auto marker = ChartMarker(groups[0]);
  EXPECT_EQ(marker->Name(), "T1");
  EXPECT_EQ(Cast<BarChartSymbol>(marker->Symbol())->SymbolCount(), 2);
  const auto stored = testing_support::StoredData(marker);
  ASSERT_EQ(stored.size(), 5u);
  EXPECT_EQ(stored[0], (std::pair<std::string, std::string>{"LayerName", "Towns"}));
  EXPECT_EQ(stored[3].first, "A");
  EXPECT_EQ(stored[4].first, "B");
  EXPECT_TRUE(f().Visible());
  EXPECT_TRUE(Boxes().empty());
  // Creating again replaces the charts.
  PressOK();
  EXPECT_EQ(Groups().size(), 3u);
  EXPECT_TRUE(Boxes().empty());
}

// Each placement item and mode reaches the run as the position code the table names: the
// charts stand where a run with that code puts them.
struct PlacementCase {
  int16_t item;
  bool refresh;
  int16_t code;
};
void PrintTo(const PlacementCase& c, std::ostream* os) {
  *os << (c.refresh ? "refresh" : "create") << " item " << c.item;
}

std::vector<PlacementCase> AroundTheFeature() {
  std::vector<PlacementCase> cases;
  for (const bool refresh : {false, true}) {
    for (int16_t item = 0; item <= 13; ++item)
      if (item != 5) cases.push_back({item, refresh, item});
  }
  return cases;
}

class Placement : public ChartCommandsTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, ReachesTheRunAsItsCode) {
  const auto& c = GetParam();
  OpenWithFields();
  if (c.refresh) {
    PressOK();
    ChooseMode(1);
  }
  ChoosePlacement(c.item);
  PressOK();
  const Points viaDialog = Places();
  ASSERT_EQ(viaDialog.size(), 3u);
  EXPECT_EQ(viaDialog != FeaturePlaces(), c.item != 0);
  RunWith(c.code, c.refresh);
  EXPECT_EQ(Places(), viaDialog);
  EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, Placement, ::testing::ValuesIn(AroundTheFeature()),
                         [](const auto& info) {
                           return std::string(info.param.refresh ? "Refresh" : "Create") +
                                  std::to_string(info.param.item);
                         });

TEST_F(ChartCommandsTest, TheOldPlacesReachTheRunAsMinusOneAndMinusTwo) {
  OpenWithFields();
  ChoosePlacement(8);  // west of each town
  PressOK();
  const Points west = Places();
  ASSERT_NE(west, FeaturePlaces());

  // -1: refreshing keeps each chart where it stands, whatever the option would place anew.
  ChooseMode(1);
  ChoosePlacement(5);
  PressOK();
  EXPECT_EQ(Places(), west);
  RunWith(-1, true);
  EXPECT_EQ(Places(), west);

  // -2: the charts go over those of the old chart layer chosen for them.
  ChartLayer()->SetName("Old_charts");
  SwitchTab(0);
  person::Click(Button("CmdRefreshLayers"));
  ChooseFields();  // a refreshed layer list starts the chosen layer afresh
  ChoosePlacement(14);
  ASSERT_EQ(f().Get<ComboBox>("CmbOldChartLayer").Text(), "Old_charts");
  PressOK();
  EXPECT_EQ(Places(), west);
  EXPECT_EQ(Places("Old"), west) << "the old chart layer stays";
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ChartCommandsTest, InCreateModeTheOldPlacesGiveNoOffset) {
  // Items 5 and 14 cannot be clicked when creating; a parameter file can still choose them.
  for (const int16_t item : {5, 14}) {
    SCOPED_TRACE(item);
    OpenWithFields();
    f().Get<OptionButton>("OpChartPosition", item).SetValue(true);
    PressOK();
    EXPECT_EQ(Places(), FeaturePlaces());
    EXPECT_TRUE(Boxes().empty());
    DefaultForm<FrmGrafuna>::Release();
  }
}

TEST_F(ChartCommandsTest, SelectedFeaturesOnlyChartsTheSelection) {
  OpenWithFields();
  towns->SelectFeatures({2});
  EXPECT_EQ(OpAllObjects(1).Caption(), "selected (1)");
  person::Click(OpAllObjects(1));
  PressOK();
  const auto groups = Groups();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(ChartMarker(groups[0])->Name(), "T2");

  // A selection that went away charts every feature, without a word.
  towns->ClearSelection();
  PressOK();
  EXPECT_EQ(Groups().size(), 3u);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ChartCommandsTest, OKWithoutChartFieldsSaysSo) {
  Click();
  PressOK();
  EXPECT_EQ(Messages(), std::vector<std::string>{"No selected fields for chart"});
  EXPECT_EQ(ChartLayer(), nullptr);
}

// A map without point layers: the dialog opens empty, with no error box, and every command
// that needs a layer (OK, the maximum's and the minimum's computing) says that none is chosen.
TEST_F(ChartCommandsTest, AMapWithoutPointLayersOpensTheEmptyDialog) {
  auto lines = New<MxDocument>();
  lines->FocusMap()->AddLayer(rivers);
  app->SetDocument(lines);
  auto& form = Click();
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(CmbLayers().ListCount(), 0);
  EXPECT_TRUE(Boxes().empty());
  const std::string max = Box("TxtMaxValue").Text(), min = Box("TxtMinValue").Text();
  person::Click(Button("CmdCalcMax"));
  person::Click(Button("CmdCalcMin"));
  EXPECT_EQ(Box("TxtMaxValue").Text(), max);
  EXPECT_EQ(Box("TxtMinValue").Text(), min);
  PressOK();
  EXPECT_EQ(Messages(), std::vector<std::string>(3, "No layer is chosen for the charts"));
  EXPECT_TRUE(Reports().empty());
}

// OK after another document was opened charts the new map's layer, never one of the old map.
TEST_F(ChartCommandsTest, AClickAfterTheFocusMapChangedChartsTheNewMap) {
  OpenWithFields();
  person::Click(Button("CmdCancel"));
  auto other = New<MxDocument>();
  other->FocusMap()->SetMapScale(testing_support::kPointScale);
  other->FocusMap()->AddLayer(wells);
  app->SetDocument(other);
  Click();
  EXPECT_EQ(CmbLayers().Text(), "Wells");
  MoveIn({"W1"});
  PressOK();
  EXPECT_NE(other->FocusMap()->BasicGraphicsLayer()->FindLayer("Wells_charts"), nullptr);
  EXPECT_EQ(map->BasicGraphicsLayer()->Count(), 0);
  EXPECT_TRUE(Reports().empty());
}

// ---- Inspection ---------------------------------------------------------------------------

TEST_F(ChartCommandsTest, InspectionShowsTheDataOfOneSelectedChart) {
  OpenWithFields();
  PressOK();
  map->SelectElement(Groups()[0]);
  services->ClearCalls();
  PressTool("CmdIdentityGraphics");
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "info# 1 Key= T1");
  EXPECT_EQ(boxes[0].style, msgbox::OKOnly);
  EXPECT_EQ(boxes[0].text.rfind("LayerName = Towns\r\n#Vmax# = ", 0), 0u) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("\r\nA = 1\r\nB = 2\r\n"), std::string::npos) << boxes[0].text;
  EXPECT_TRUE(f().Visible());
}

TEST_F(ChartCommandsTest, InspectingSeveralChartsAsksToGoOn) {
  constexpr int32_t kRetry = 4, kRetryCancel = 5;
  struct Case {
    const char* name;
    std::vector<int32_t> answers;
    std::vector<std::string> titles;
  };
  for (const auto& c : {Case{"to the end",
                             {kRetry, kRetry},
                             {"info# 1 Key= T1", "info# 2 Key= T2", "info# 3 Key= T3"}},
                        Case{"cancelled at once", {msgbox::ResultCancel}, {"info# 1 Key= T1"}}}) {
    SCOPED_TRACE(c.name);
    OpenWithFields();
    PressOK();
    for (const auto& group : Groups()) map->SelectElement(group);
    for (const int32_t answer : c.answers) services->Push(answer);
    services->ClearCalls();
    PressTool("CmdIdentityGraphics");
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), c.titles.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_EQ(boxes[i].title, c.titles[i]);
      const bool last = i + 1 == 3;
      EXPECT_EQ(boxes[i].style, last ? msgbox::OKOnly : kRetryCancel);
    }
    EXPECT_EQ(services->PendingAnswers(), 0u);
    EXPECT_TRUE(f().Visible());
    map->UnselectAllElements();
    DefaultForm<FrmGrafuna>::Release();
  }
}

TEST_F(ChartCommandsTest, InspectingAnElementWithoutDataSaysSo) {
  Click();
  auto text = New<TextElement>();
  text->SetGeometry(New<Point>(5, 5));
  map->BasicGraphicsLayer()->AddElement(text, 0);
  map->SelectElement(text);
  PressTool("CmdIdentityGraphics");
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "no attached data");
  EXPECT_EQ(boxes[0].title, "info# 1");
}

// ---- Label removal ------------------------------------------------------------------------

class LabelRemovalTest : public ChartCommandsTest {
 public:
  LabelRemovalTest() : view(New<RecordingView>(map)) { doc->SetActiveView(view); }
  void CreateCharts() {
    OpenWithFields();
    TypeAndLeave("TxtMaxValue", "3");  // T2 and T3 reach beyond it: break marks
    PressOK();
    ASSERT_EQ(Groups().size(), 3u);
    for (const auto& group : Groups()) ASSERT_FALSE(ValueLabels(group).empty());
  }
  Envelope BoundsOf(const Ref<GroupElement>& group) const {
    Envelope bounds;
    group->QueryBounds(*map->ScreenDisplay(), bounds);
    return bounds;
  }
  Ref<RecordingView> view;
};

TEST_F(LabelRemovalTest, TakesTheLabelsOutOfTheSelectedChartGroups) {
  CreateCharts();
  const auto groups = Groups();
  map->SelectElement(groups[0]);
  map->SelectElement(groups[2]);
  const Envelope covered = BoundsOf(groups[2]);
  const size_t marks = BreakMarks(groups[2]).size();
  ASSERT_GT(marks, 0u);
  const int64_t subLayerUpdates = ChartLayer()->UpdateCount();
  const int64_t basicUpdates = map->BasicGraphicsLayer()->UpdateCount();
  services->Push(msgbox::ResultYes);
  services->ClearCalls();
  view->redraws.clear();
  PressTool("CmdRemoveLabels");

  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Do you want to remove chart labels?");
  EXPECT_EQ(boxes[0].title, "remove labels");
  EXPECT_EQ(boxes[0].style, msgbox::YesNo);
  for (const size_t i : {0u, 2u}) {
    EXPECT_TRUE(ValueLabels(groups[i]).empty()) << i;
    EXPECT_NE(ChartMarker(groups[i]), nullptr) << i;
  }
  EXPECT_EQ(BreakMarks(groups[2]).size(), marks);
  EXPECT_FALSE(ValueLabels(groups[1]).empty()) << "not selected";
  // The sub-layer holding the groups hears of the change, and the area the labels covered is
  // drawn again.
  EXPECT_EQ(ChartLayer()->UpdateCount(), subLayerUpdates + 2);
  EXPECT_EQ(map->BasicGraphicsLayer()->UpdateCount(), basicUpdates);
  std::vector<Envelope> drawn;
  for (const auto& redraw : view->redraws)
    if (redraw.phase == 8) drawn.push_back(redraw.area);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_DOUBLE_EQ(drawn[1].XMin(), covered.XMin());
  EXPECT_DOUBLE_EQ(drawn[1].YMin(), covered.YMin());
  EXPECT_DOUBLE_EQ(drawn[1].XMax(), covered.XMax());
  EXPECT_DOUBLE_EQ(drawn[1].YMax(), covered.YMax());
  EXPECT_LT(BoundsOf(groups[2]).Width() * BoundsOf(groups[2]).Height(),
            covered.Width() * covered.Height())
      << "the labels reached beyond the chart";
  EXPECT_TRUE(f().Visible());
  EXPECT_TRUE(Reports().empty());
}

TEST_F(LabelRemovalTest, AnswerNoOrNothingSelectedChangesNothing) {
  CreateCharts();
  services->ClearCalls();
  PressTool("CmdRemoveLabels");
  EXPECT_TRUE(Boxes().empty()) << "no question without a selection";
  EXPECT_TRUE(f().Visible());

  map->SelectElement(Groups()[0]);
  services->Push(msgbox::ResultNo);
  PressTool("CmdRemoveLabels");
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_FALSE(ValueLabels(Groups()[0]).empty());
  EXPECT_TRUE(f().Visible());
}

TEST_F(LabelRemovalTest, OnlyGroupsWhoseDataBeginsWithTheLayerNameAreChartGroups) {
  Click();
  const auto group = [](const std::vector<std::string>& names) {
    auto g = New<GroupElement>();
    auto marker = New<MarkerElement>();
    marker->SetGeometry(New<Point>(0, 0));
    if (!names.empty())
      Plotvik::SetElementProperties(marker, names, std::vector<Variant>(names.size(), Variant(1)));
    g->AddElement(marker);
    auto label = New<TextElement>();
    label->SetGeometry(New<Point>(1, 1));
    label->SetText("1");
    g->AddElement(label);
    return g;
  };
  const auto anyCase = group({"layerNAME", "#Vmax#"});
  const auto noData = group({});
  const auto otherData = group({"Name", "LayerName"});
  auto subLayer = map->BasicGraphicsLayer()->AddLayer("Notes", nullptr);
  for (const auto& g : {anyCase, noData, otherData}) {
    subLayer->AddElement(g, 0);
    map->SelectElement(g);
  }
  services->Push(msgbox::ResultYes);
  PressTool("CmdRemoveLabels");
  EXPECT_TRUE(ValueLabels(anyCase).empty());
  EXPECT_EQ(ValueLabels(noData).size(), 1u);
  EXPECT_EQ(ValueLabels(otherData).size(), 1u);
  EXPECT_EQ(subLayer->UpdateCount(), 1);
}

// A failure ends the walk with one report at its step; the dialog comes back and what was
// done stays done.
TEST_F(LabelRemovalTest, FailuresAreReportedAndTheDialogComesBack) {
  struct Case {
    const char* button;
    const char* location;
    int32_t answer;  // -1: none
  };
  for (const auto& c : {Case{"CmdIdentityGraphics", "CmdIdentityGraphics_Click Line : 3", -1},
                        Case{"CmdRemoveLabels", "CmdRemoveLabels_Click Line : 3", 6}}) {
    SCOPED_TRACE(c.button);
    CreateCharts();
    map->SelectElement(Groups()[0]);
    if (c.answer >= 0) services->Push(c.answer);
    services->ClearCalls();
    view->failing = true;
    PressTool(c.button);
    view->failing = false;
    EXPECT_TRUE(testing_support::ShowedOneReport(*services, 1, c.location, "5"));
    EXPECT_TRUE(f().Visible());
    EXPECT_FALSE(ValueLabels(Groups()[0]).empty());
    map->UnselectAllElements();
    DefaultForm<FrmGrafuna>::Release();
  }
}

}  // namespace
}  // namespace dialog_test
