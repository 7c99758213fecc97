// The dialog's load: separators, the engine's references, the symbol list, the layer lists,
// the default symbols with their pictures, the initial folder and the language list; and what
// the engine reads of the dialog through its interface.
#include "dialog/default_symbols.h"
#include "engine/chart_run.h"
#include "engine/state.h"
#include "platform/runtime/vb.h"
#include "tests/dialog/grafuna_fixture.h"

namespace dialog_test {
namespace {

using namespace platform;

// Runs the load once under each decimal separator, as the design's texts mix "0,5" and "0.5" and
// must give the same numbers under both.
class Separators : public GrafunaTest, public ::testing::WithParamInterface<char> {};

TEST_P(Separators, AreTheLocalesAndGoToTheEngine) {
  // Has to be set before Open(), because the load reads the separator and passes it on to the
  // engine; the object must live to the end of the test.
  ScopedDecimalSeparator separator(GetParam());
  auto& form = Open();
  const std::string dec(1, GetParam());
  const std::string other = dec == "." ? "," : ".";
  EXPECT_EQ(form.sDecSeparator, dec);
  EXPECT_EQ(form.sNotDecSeparator, other);
  EXPECT_EQ(Plotvik::sDecSeparator, dec);
  EXPECT_EQ(Plotvik::sNotDecSeparator, other);
  // The design's "0,5" is half a point under either separator.
  EXPECT_DOUBLE_EQ(basMakeSymbols::OutlineWidth, 0.5);
  // The number read from the text must also reach the outline symbol made from it, not only the
  // variable.
  EXPECT_DOUBLE_EQ(Cast<ILineSymbol>(form.pDiagrOutLineSymbol)->Width(), 0.5);
  EXPECT_TRUE(Reports().empty());
}

// A point or a comma is not allowed in a gtest name, so each gets a word.
INSTANTIATE_TEST_SUITE_P(Locale, Separators, ::testing::Values('.', ','),
                         [](const auto& info) { return info.param == '.' ? "point" : "comma"; });

TEST_F(GrafunaTest, LoadingHandsTheEngineTheDocumentAndTheDialog) {
  auto& form = Open();
  EXPECT_EQ(Plotvik::pMap, map);
  EXPECT_EQ(Plotvik::pMxDoc, doc);
  EXPECT_EQ(Plotvik::m_pApp, app);
  // The engine keeps a pointer to the dialog's own interface, not a copy of its values, so it sees
  // later changes to the controls.
  EXPECT_EQ(Plotvik::frmGrafuna, &form.ChartSettings());
  ASSERT_NE(As<BarChartSymbol>(form.pFieldsSymbolArray), nullptr);
  // The list starts as a bar chart symbol without bars; it gains one symbol for each field moved
  // into the chart rows.
  EXPECT_EQ(form.pFieldsSymbolArray->SymbolCount(), 0);
  EXPECT_EQ(form.LayerColl.size(), 2u);
  EXPECT_EQ(form.Get<SSTab>("SSTab").Tab(), 0);
}

// The defaults exist as soon as the dialog is loaded, without a visit to any symbol button, since
// a chart run may follow at once.
TEST_F(GrafunaTest, LoadingMakesTheDefaultSymbolsAndTheirPictures) {
  auto& form = Open();
  const auto label = Cast<ITextSymbol>(form.pLabelTextSymbol);
  EXPECT_EQ(label->Font()->Name, "Arial Narrow");
  EXPECT_DOUBLE_EQ(label->Size(), 6);
  EXPECT_EQ(label->Text(), "2.8");
  EXPECT_EQ(label->Color()->RGB(), 0);
  EXPECT_EQ(label->VerticalAlignment(), VAlign::Center);
  EXPECT_EQ(label->HorizontalAlignment(), HAlign::Left);

  // The three lines differ in width and colour only; cap, template and interval are the same for
  // each and are checked in the loop.
  struct LineCase {
    const char* name;
    Ref<ISymbol> symbol;
    double width;
    int32_t rgb;
  };
  for (const auto& c : {LineCase{"break mark", form.pZigZagLineSymbol, 1, 0xFFFFFF},
                        LineCase{"outline", form.pDiagrOutLineSymbol, 0.5, 0},
                        LineCase{"leader", form.pLeaderLineSymbol, 0.5, 0}}) {
    SCOPED_TRACE(c.name);
    const auto line = Cast<CartographicLineSymbol>(c.symbol);
    EXPECT_DOUBLE_EQ(line->Width(), c.width);
    EXPECT_EQ(line->Color()->RGB(), c.rgb);
    EXPECT_EQ(line->Cap, LineCap::Butt);
    EXPECT_EQ(line->Template, (std::vector<std::pair<double, double>>{{0.0, 0.0}}));
    EXPECT_DOUBLE_EQ(line->Interval, 1);
  }
  const auto legend = Cast<ITextSymbol>(form.pLegendTextSymbol);
  EXPECT_EQ(legend->Font()->Name, "Arial");
  EXPECT_DOUBLE_EQ(legend->Size(), 10);
  EXPECT_EQ(legend->Text(), "field");
  for (const char* button : {"CmdLabelTextSymbol", "CmdZigZagLine", "CmdDiagrOutLine",
                             "CmdLeaderLine", "CmdLegendTextSymbol"}) {
    const auto& picture = Button(button).Picture();
    // Stops before the picture is used, as a button without one would be read through a null
    // reference.
    ASSERT_NE(picture, nullptr) << button;
    EXPECT_EQ(picture->Width(), 40);
    EXPECT_EQ(picture->Height(), 20);
  }
}

// The dialog and the engine each have a table of messages, and the load must switch both; one
// entry of each is checked.
TEST_F(GrafunaTest, LoadingInRussianNamesTheLegendSampleInRussian) {
  auto& form = Open("Русский");
  EXPECT_EQ(Cast<ITextSymbol>(form.pLegendTextSymbol)->Text(), "поле");
  EXPECT_EQ(form.Get<ComboBox>("CmbLanguage").Text(), "Русский");
  EXPECT_EQ(form.MessageTexts()[33], "выбранные");
  EXPECT_EQ(Plotvik::MessageTexts[19], "Нет выбранных объектов");
}

TEST_F(GrafunaTest, LoadingSetsTheFoldersAndTheLanguage) {
  // Set before Open(), which reads the list. The folder comes from the second entry:
  // "/maps/work/towns.mxd" gives "/maps/work", not the "/maps" of the first.
  app->Templates = {"/maps/Normal.mxt", "/maps/work/towns.mxd"};
  auto& form = Open();
  EXPECT_EQ(form.initDir, "/maps/work");
  EXPECT_EQ(form.Get<ComboBox>("CmbLanguage").Text(), "English");
  EXPECT_EQ(form.MessageTexts()[17], "Symbol is nothing");
  EXPECT_EQ(Plotvik::MessageTexts[19], "No selected objects");
}

// The message tables read any other language as English; so does the language list.
TEST_F(GrafunaTest, ALanguageOfNoRowSelectsEnglish) {
  auto& form = Open("Deutsch");
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(form.Get<ComboBox>("CmbLanguage").Text(), "English");
  // The member itself is rewritten, so code that reads Language later gets "English" and not the
  // unknown name.
  EXPECT_EQ(form.Language, "English");
  EXPECT_EQ(form.MessageTexts()[33], "selected");
  EXPECT_EQ(Plotvik::MessageTexts[19], "No selected objects");
  EXPECT_EQ(form.Caption(), "Create charts v 4.0");
  EXPECT_EQ(Box("txtLegendSuffixMin").Text(), "min.");
  EXPECT_EQ(Cast<ITextSymbol>(form.pLegendTextSymbol)->Text(), "field");
  EXPECT_TRUE(form.Visible());
}

// Callers set the map and the language first and show the dialog afterwards. If setting a member
// loaded it, the load would run before all its inputs were there.
TEST_F(GrafunaTest, SettingMembersDoesNotLoadTheDialog) {
  auto& form = f();
  form.pMap = map;
  form.Language = "English";
  EXPECT_FALSE(form.Loaded());
  form.Show();
  EXPECT_TRUE(form.Loaded());
}

TEST_F(GrafunaTest, TheEngineReadsTheControls) {
  auto& form = Open();
  // Values come back as the controls' raw text, so "0,5" keeps its comma here; turning it into a
  // number is left to the reader.
  const Plotvik::IChartDialog& settings = form.ChartSettings();
  EXPECT_EQ(settings.Language(), "English");
  EXPECT_EQ(settings.TxtMinValue(), "0.5");
  EXPECT_EQ(settings.TxtMaxValue(), "8");
  EXPECT_EQ(settings.TxtNullValue(), "0");
  EXPECT_EQ(settings.TxtSignNumber(), "3");
  EXPECT_EQ(settings.txtChartSpacing(), "0");
  EXPECT_EQ(settings.TxtChartWidth(), "10");
  EXPECT_EQ(settings.TxtChartMarkerSize(), "45");
  EXPECT_EQ(settings.Txt3DThickness(), "5");
  EXPECT_EQ(settings.CmbKey(), "OBJECTID");
  EXPECT_EQ(settings.TxtLabelDistance(), "0");
  EXPECT_EQ(settings.TxtLeaderWidth(), "0,5");
  EXPECT_EQ(settings.TxtMinLabelValue(), "0,1");
  EXPECT_EQ(settings.CmbOldChartLayer(), "");
  EXPECT_FALSE(Plotvik::IsTicked(settings.Chk3D()));
  EXPECT_TRUE(Plotvik::IsTicked(settings.ChkShowLeader()));
  EXPECT_TRUE(Plotvik::IsTicked(settings.ChkLabelDiagramm()));
  EXPECT_FALSE(Plotvik::IsTicked(settings.ChkSaveLyrFile()));
  EXPECT_EQ(settings.CmdLeaderColor(), 0);
  EXPECT_EQ(settings.pLeaderLineSymbol(), form.pLeaderLineSymbol);
  EXPECT_EQ(settings.pLabelTextSymbol(), form.pLabelTextSymbol);
  EXPECT_EQ(settings.pZigZagLineSymbol(), form.pZigZagLineSymbol);

  person::Type(Box("TxtMaxValue"), "8");
  person::SwitchTab(form.Get<SSTab>("SSTab"), 1);
  // The same reference as above is read again after the click, which shows that the interface
  // looks at the control each time and stores nothing.
  person::Click(form.Get<CheckBox>("Chk3D"));
  EXPECT_EQ(settings.TxtMaxValue(), "8");
  EXPECT_TRUE(Plotvik::IsTicked(settings.Chk3D()));

  // The setters need the non-const interface; through it the engine changes the initial folder and
  // hides or shows the dialog.
  auto& writable = form.ChartSettings();
  writable.set_initDir("/tmp/charts");
  EXPECT_EQ(form.initDir, "/tmp/charts");
  // Compares addresses: the engine must get the control's own dialog, so that what it sets there
  // is what the dialog uses.
  EXPECT_EQ(&writable.CommonDialog1(), &form.Get<CommonDialogControl>("CommonDialog1").Dialog());
  writable.SetVisible(false);
  EXPECT_FALSE(form.Visible());
  writable.SetVisible(true);
  EXPECT_TRUE(writable.Visible());
}

// The chart run takes the dialog's rows and symbols and reads the rest through its interface.
TEST_F(GrafunaTest, TheRunDrawsTheChosenFieldsWithTheirSymbols) {
  auto& form = Open();
  map->SetMapScale(testing_support::kPointScale);
  MoveIn({"A", "C"});
  std::vector<std::string> fields;
  // Read from the rows so that the names have the order of the symbol array: the run pairs field
  // and symbol by position.
  for (const auto& row : form.FieldRows().Rows()) fields.push_back(row.field);
  Plotvik::PlotviksGraphElement(towns, 0, false, false, fields, form.pFieldsSymbolArray);
  const auto charts = map->BasicGraphicsLayer()->FindLayer("Towns_charts");
  ASSERT_NE(charts, nullptr);
  const auto groups = testing_support::ChartGroups(*charts);
  ASSERT_EQ(groups.size(), 3u);
  const auto chart = Cast<BarChartSymbol>(testing_support::ChartMarker(groups[0])->Symbol());
  ASSERT_EQ(chart->SymbolCount(), 2);
  // Chart symbols count from 0 and RowColor from 1, so both sides mean the second field, C.
  EXPECT_EQ(Cast<IFillSymbol>(chart->Symbol(1))->Color()->RGB(), RowColor(2));
  EXPECT_TRUE(Reports().empty());
}

}  // namespace
}  // namespace dialog_test
