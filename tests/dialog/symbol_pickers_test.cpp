// Picking symbols and colours through the scripted selectors, the font and width boxes that
// show them, and the fill symbols of the chart-field rows.
#include "dialog/default_symbols.h"
#include "platform/runtime/vb.h"
#include "tests/dialog/grafuna_fixture.h"

namespace dialog_test {
namespace {

using namespace platform;
using Cancel = ScriptedUserServices::Cancel;

// The colour is a packed integer with red in the low byte, green above it and blue above that, so
// 0x0000FF is red and 0xC80000 is blue.
Ref<SimpleLineSymbol> Line(double width, int32_t rgb) {
  auto line = New<SimpleLineSymbol>();
  line->SetWidth(width);
  line->SetColor(basMakeSymbols::MakeRgbColor(rgb));
  return line;
}

// The colour is fixed and equals kBlue, so a test can look for kBlue in a button's preview whether
// the symbol it chose is a line or a text.
Ref<TextSymbol> Text(const std::string& font, double size) {
  return basMakeSymbols::MakeTextSymbol(MakeRgb(0, 0, 200), font, size, "2.8", 1, 0);
}

Ref<SimpleFillSymbol> Fill(int32_t rgb) { return basMakeSymbols::MakeSimpleFillSymbol(rgb, 0); }

// Adds up how far two colours are apart in red, green and blue, from 0 for the same colour to 765
// for black against white. kBlue against the grey 0xC0C0C0 gives 192 + 192 + 8 = 392.
int Distance(int32_t a, int32_t b) {
  int d = 0;
  // The shifts 0, 8 and 16 visit the three colour bytes; a fourth, top byte would be ignored.
  for (int shift = 0; shift < 24; shift += 8)
    d += std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF));
  return d;
}

// Whether the button's picture shows the colour: some pixel nearer to it than to the grey,
// thin lines being blended into the grey at their edges.
bool Shows(const CommandButton& button, int32_t rgb) {
  // A button without a picture shows no colour, and its image must not be reached for below.
  if (!button.Picture()) return false;
  const Picture& p = button.Picture()->Image();
  // A pixel exactly halfway counts as grey, because the comparison is strict. Between kBlue and
  // the grey, 0xC46060 is 96 + 96 + 4 = 196 from both and does not count, so one pixel must be
  // more than half the wanted colour.
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x)
      if (Distance(p.Pixel(x, y), rgb) < Distance(p.Pixel(x, y), 0xC0C0C0)) return true;
  return false;
}

// Keep this equal to the colour in Text, or the preview check fails for the two text buttons.
const int32_t kBlue = 0xC80000;  // RGB(0, 0, 200)

// The symbol buttons: each edits its member and shows its preview.
struct SymbolButtonCase {
  // The name finds the button, begins the place named in its error report and ends the test's
  // name, so it may hold only letters and digits.
  const char* button;
  // A pointer to member, so that one test body can read and clear a different symbol of the form
  // for each button.
  Ref<ISymbol> FrmGrafuna::*member;
  // A function instead of a ready symbol: the cases are built before the tests run, and each call
  // makes a fresh symbol inside the test that needs it.
  std::function<Ref<ISymbol>()> pick;
};

// Each TEST_P below runs once for each button listed in the instantiation.
class SymbolButtons : public GrafunaTest, public ::testing::WithParamInterface<SymbolButtonCase> {};

TEST_P(SymbolButtons, TakeTheChosenSymbolAndShowIt) {
  auto& form = Open();
  const auto& c = GetParam();
  const auto chosen = c.pick();
  // The answer is queued before the click, because the selector is asked while the click is being
  // handled.
  services->Push(Ref<ISymbol>(chosen));
  // The legend's button is on tab 2 and the other four are on tab 1. Making a std::string compares
  // the characters; two bare const char* would compare addresses.
  person::SwitchTab(form.Get<SSTab>("SSTab"),
                    c.button == std::string("CmdLegendTextSymbol") ? 2 : 1);
  person::Click(Button(c.button));
  EXPECT_EQ(form.*c.member, chosen);
  EXPECT_TRUE(Shows(Button(c.button), kBlue)) << "the new symbol's blue shows";
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(services->CallsOf("SelectSymbol").size(), 1u);
}

TEST_P(SymbolButtons, ChangeNothingWhenCancelled) {
  auto& form = Open();
  const auto& c = GetParam();
  const auto before = form.*c.member;
  // Taken before the click, so that a preview drawn anew in spite of the cancel would be noticed.
  const auto picture = Button(c.button).Picture();
  services->Push(Cancel{});
  person::SwitchTab(form.Get<SSTab>("SSTab"),
                    c.button == std::string("CmdLegendTextSymbol") ? 2 : 1);
  person::Click(Button(c.button));
  EXPECT_EQ(form.*c.member, before);
  EXPECT_EQ(Button(c.button).Picture(), picture);
  EXPECT_TRUE(Reports().empty());
}

TEST_P(SymbolButtons, SayWhenThereIsNoSymbol) {
  auto& form = Open();
  const auto& c = GetParam();
  // Cleared once the dialog is open, so that the click itself meets the missing symbol. No answer
  // is queued, since the selector must not be asked.
  form.*c.member = nullptr;
  person::SwitchTab(form.Get<SSTab>("SSTab"),
                    c.button == std::string("CmdLegendTextSymbol") ? 2 : 1);
  person::Click(Button(c.button));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Symbol is nothing"});
  EXPECT_TRUE(Reports().empty()) << "the message is the only one";
  EXPECT_TRUE(services->CallsOf("SelectSymbol").empty());
}

TEST_P(SymbolButtons, RefuseASymbolOfAnotherKind) {
  auto& form = Open();
  const auto& c = GetParam();
  const auto before = form.*c.member;
  // A marker is neither a line nor a text symbol, so this one wrong answer suits all five buttons.
  services->Push(Ref<ISymbol>(New<SimpleMarkerSymbol>()));
  person::SwitchTab(form.Get<SSTab>("SSTab"),
                    c.button == std::string("CmdLegendTextSymbol") ? 2 : 1);
  person::Click(Button(c.button));
  EXPECT_EQ(form.*c.member, before);
  ASSERT_EQ(Reports().size(), 1u);
  // For the leader button, for example, the place reads "CmdLeaderLine_Click Line : 2".
  EXPECT_EQ(Reports()[0].location, std::string(c.button) + "_Click Line : 2");
}

// Three buttons take a line and two take a text, all in kBlue. The button's name becomes the last
// part of the test's name.
INSTANTIATE_TEST_SUITE_P(
    Buttons, SymbolButtons,
    ::testing::Values(SymbolButtonCase{"CmdDiagrOutLine", &FrmGrafuna::pDiagrOutLineSymbol,
                                       [] { return Ref<ISymbol>(Line(2, kBlue)); }},
                      SymbolButtonCase{"CmdLeaderLine", &FrmGrafuna::pLeaderLineSymbol,
                                       [] { return Ref<ISymbol>(Line(2, kBlue)); }},
                      SymbolButtonCase{"CmdZigZagLine", &FrmGrafuna::pZigZagLineSymbol,
                                       [] { return Ref<ISymbol>(Line(2, kBlue)); }},
                      SymbolButtonCase{"CmdLabelTextSymbol", &FrmGrafuna::pLabelTextSymbol,
                                       [] { return Ref<ISymbol>(Text("Arial", 14)); }},
                      SymbolButtonCase{"CmdLegendTextSymbol", &FrmGrafuna::pLegendTextSymbol,
                                       [] { return Ref<ISymbol>(Text("Arial", 14)); }}),
    [](const auto& info) { return std::string(info.param.button); });

TEST_F(GrafunaTest, ANewOutlineShowsItsWidthAndColourAndOutlinesNewFields) {
  // Holds until the test ends. The box then shows the width as "0,75", while the stored number
  // stays 0.75.
  ScopedDecimalSeparator comma(',');
  auto& form = Open();
  services->Push(Ref<ISymbol>(Line(0.75, 0x0000FF)));
  person::SwitchTab(form.Get<SSTab>("SSTab"), 1);
  person::Click(Button("CmdDiagrOutLine"));
  EXPECT_EQ(Box("TxtOutlineWidth").Text(), "0,75");
  EXPECT_DOUBLE_EQ(basMakeSymbols::OutlineWidth, 0.75);
  EXPECT_EQ(Button("CmdOutlineColor").BackColor(), 0x0000FF);
  person::SwitchTab(form.Get<SSTab>("SSTab"), 0);
  // The field moves in after the outline was chosen, since the test asks whether a newly made row
  // symbol takes over the current outline width and colour.
  MoveIn({"A"});
  const auto outline = Cast<IFillSymbol>(form.FieldRows().Rows().at(0).symbol)->Outline();
  EXPECT_DOUBLE_EQ(outline->Width(), 0.75);
  EXPECT_EQ(outline->Color()->RGB(), 0x0000FF);
}

TEST_F(GrafunaTest, ANewLeaderShowsItsWidthAndColourToTheRun) {
  auto& form = Open();
  services->Push(Ref<ISymbol>(Line(1.5, 0x00FF00)));
  person::SwitchTab(form.Get<SSTab>("SSTab"), 1);
  person::Click(Button("CmdLeaderLine"));
  EXPECT_EQ(Box("TxtLeaderWidth").Text(), "1.5");
  // The settings give the same width in two forms, the box's text "1.5" and the symbol's number
  // 1.5, and both must follow the new symbol.
  EXPECT_EQ(form.ChartSettings().CmdLeaderColor(), 0x00FF00);
  EXPECT_EQ(form.ChartSettings().TxtLeaderWidth(), "1.5");
  EXPECT_EQ(form.ChartSettings().pLeaderLineSymbol()->Width(), 1.5);
}

TEST_F(GrafunaTest, TheLabelButtonPutsTheLabelFontIntoTheBoxesAlsoWhenCancelled) {
  auto& form = Open();
  person::SwitchTab(form.Get<SSTab>("SSTab"), 1);
  Box("TxtFontName").SetText("Courier");  // as a parameter file would
  services->Push(Ref<ISymbol>(Text("Verdana", 9.5)));
  person::Click(Button("CmdLabelTextSymbol"));
  EXPECT_EQ(Box("TxtFontName").Text(), "Verdana");
  EXPECT_EQ(Box("TxtFontSize").Text(), "9.5");
  services->Push(Cancel{});
  // Writing the box also changes the label symbol's font, as the next test shows. The second write
  // therefore brings the symbol back to Verdana before the cancelled click.
  Box("TxtFontName").SetText("Courier");
  Box("TxtFontName").SetText("Verdana");
  person::Click(Button("CmdLabelTextSymbol"));
  EXPECT_EQ(Box("TxtFontName").Text(), "Verdana");
  EXPECT_EQ(Box("TxtFontSize").Text(), "9.5");
  EXPECT_TRUE(Reports().empty());
}

// What the boxes show is what the symbols are, whoever writes them.
TEST_F(GrafunaTest, WrittenBoxesDriveTheSymbolsTheyShow) {
  auto& form = Open();
  Box("TxtFontName").SetText("Courier New");
  Box("TxtFontSize").SetText("9");
  const auto label = form.ChartSettings().pLabelTextSymbol();
  EXPECT_EQ(label->Font()->Name, "Courier New");
  EXPECT_DOUBLE_EQ(label->Size(), 9);
  // Text that is not a number leaves the symbol at its last good size, 9.
  Box("TxtFontSize").SetText("no size");
  EXPECT_DOUBLE_EQ(form.ChartSettings().pLabelTextSymbol()->Size(), 9);

  // The comma is read as a decimal sign although this test sets no separator: "1,25" gives 1.25.
  Box("TxtOutlineWidth").SetText("1,25");
  EXPECT_DOUBLE_EQ(basMakeSymbols::OutlineWidth, 1.25);
  EXPECT_DOUBLE_EQ(Cast<ILineSymbol>(form.pDiagrOutLineSymbol)->Width(), 1.25);
  Box("TxtLeaderWidth").SetText("2");
  EXPECT_DOUBLE_EQ(form.ChartSettings().pLeaderLineSymbol()->Width(), 2);

  Button("CmdLeaderColor").SetProperty("BackColor", 255);
  // The top bit marks a system colour, not a plain RGB value. The symbol must end up with the
  // colour it resolves to, hence ResolveColor in the check below.
  Button("CmdOutlineColor").SetProperty("BackColor", static_cast<int32_t>(0x8000000F));
  form.ApplyBoxesToSymbols();
  EXPECT_EQ(form.ChartSettings().pLeaderLineSymbol()->Color()->RGB(), 255);
  EXPECT_EQ(Cast<ILineSymbol>(form.pDiagrOutLineSymbol)->Color()->RGB(),
            ResolveColor(static_cast<int32_t>(0x8000000F)));
  EXPECT_TRUE(Shows(Button("CmdLeaderLine"), 255));
}

TEST_F(GrafunaTest, WidthBoxesSettleWhenLeft) {
  auto& form = Open();
  auto& tabs = form.Get<SSTab>("SSTab");
  person::SwitchTab(tabs, 1);
  // A negative outline width is refused; the last width stays.
  person::Type(Box("TxtOutlineWidth"), "-1");
  // Moving the focus to another box is what leaves the edited one, and the typed width is settled
  // then.
  person::Focus(Box("TxtLeaderWidth"));
  EXPECT_EQ(Messages(), std::vector<std::string>{"The outline width cannot be negative"});
  // The text returns to 0.5, the width in force before the typing, and the shared OutlineWidth
  // agrees with it.
  EXPECT_EQ(Box("TxtOutlineWidth").Text(), "0.5");
  EXPECT_DOUBLE_EQ(basMakeSymbols::OutlineWidth, 0.5);
  // 0 is a width.
  person::Type(Box("TxtOutlineWidth"), "0");
  person::Focus(Box("TxtLeaderWidth"));
  EXPECT_DOUBLE_EQ(basMakeSymbols::OutlineWidth, 0);
  EXPECT_DOUBLE_EQ(Cast<ILineSymbol>(form.pDiagrOutLineSymbol)->Width(), 0);
  // A leader needs a width: none or a negative one gives 0.1.
  person::Type(Box("TxtLeaderWidth"), "-1");
  person::Focus(Box("TxtOutlineWidth"));
  EXPECT_EQ(Box("TxtLeaderWidth").Text(), "0.1");
  EXPECT_DOUBLE_EQ(form.ChartSettings().pLeaderLineSymbol()->Width(), 0.1);
  // Still the one message about the outline: the leader's width is corrected to 0.1 without a
  // word.
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(GrafunaTest, ColourButtonsColourTheirLines) {
  auto& form = Open();
  person::SwitchTab(form.Get<SSTab>("SSTab"), 1);
  // Red comes back as 0x0000FF, in the button's back colour and in the line symbol alike.
  services->Push(Ref<IColor>(MakeRgb(255, 0, 0)));
  person::Click(Button("CmdLeaderColor"));
  EXPECT_EQ(Button("CmdLeaderColor").BackColor(), 0x0000FF);
  EXPECT_EQ(form.ChartSettings().pLeaderLineSymbol()->Color()->RGB(), 0x0000FF);
  EXPECT_TRUE(Shows(Button("CmdLeaderLine"), 0x0000FF));

  services->Push(Ref<IColor>(MakeRgb(0, 128, 0)));
  person::Click(Button("CmdOutlineColor"));
  EXPECT_EQ(Button("CmdOutlineColor").BackColor(), 0x008000);
  EXPECT_EQ(Cast<ILineSymbol>(form.pDiagrOutLineSymbol)->Color()->RGB(), 0x008000);

  // Cancelled: nothing changes.
  services->Push(Cancel{});
  person::Click(Button("CmdOutlineColor"));
  EXPECT_EQ(Button("CmdOutlineColor").BackColor(), 0x008000);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(GrafunaTest, AColourButtonRefusesAColourItCannotShow) {
  auto& form = Open();
  person::SwitchTab(form.Get<SSTab>("SSTab"), 1);
  // One more than 0xFFFFFF, the largest plain RGB value. The click fails before the selector is
  // asked, so no answer is queued.
  Button("CmdLeaderColor").SetProperty("BackColor", 0x1000000);
  person::Click(Button("CmdLeaderColor"));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].location, "CmdLeaderColor_Click Line : 1");
  EXPECT_TRUE(services->CallsOf("SelectColor").empty());
  // The line keeps its black: writing the button's property alone did not reach the symbol.
  EXPECT_EQ(form.ChartSettings().pLeaderLineSymbol()->Color()->RGB(), 0);
}

TEST_F(GrafunaTest, TheHiddenFontButtonFillsTheBoxes) {
  auto& form = Open();
  auto font = New<StdFont>();
  font->Name = "Georgia";
  font->Size = 11;
  services->Push(font);
  form.Get<CommandButton>("CmdFont").SetValue(true);  // as code clicks it; it is hidden
  EXPECT_EQ(Box("TxtFontName").Text(), "Georgia");
  EXPECT_EQ(Box("TxtFontSize").Text(), "11");
  // Filling the boxes is enough to change the label symbol, because written boxes drive it.
  EXPECT_EQ(form.ChartSettings().pLabelTextSymbol()->Font()->Name, "Georgia");
  services->Push(Cancel{});
  form.Get<CommandButton>("CmdFont").SetValue(true);
  EXPECT_EQ(Box("TxtFontName").Text(), "Georgia");
  EXPECT_TRUE(Reports().empty());
  EXPECT_TRUE(Messages().empty());
}

// ---- Fill symbols of the chart-field rows -------------------------------------------------

TEST_F(GrafunaTest, ADoubleClickedRowTakesTheChosenFill) {
  auto& form = Open();
  MoveIn({"A", "B"});
  SelectRows({2});
  services->Push(Ref<ISymbol>(Fill(0x00FFFF)));
  person::DoubleClick(LstViewFields());
  EXPECT_EQ(RowColor(2), 0x00FFFF);
  // The symbol array counts from 0 and the list from 1, so row 2 is entry 1. Its picture is image
  // 3, since the images run one ahead of the rows.
  EXPECT_EQ(form.pFieldsSymbolArray->Symbol(1), form.FieldRows().Rows()[1].symbol);
  EXPECT_EQ(ImageList1().ListImages().Item(3).Picture()->Image().Pixel(20, 10), 0x00FFFF);
  EXPECT_EQ(ImageList1().ListImages().Item(3).Key(), "3key");
  // Cancelled, or a symbol of another kind: nothing changes.
  services->Push(Cancel{});
  person::DoubleClick(LstViewFields());
  services->Push(Ref<ISymbol>(Line(1, 0)));
  person::DoubleClick(LstViewFields());
  EXPECT_EQ(RowColor(2), 0x00FFFF);
  // The single report comes from the line symbol, which is no fill; the cancel before it is
  // silent.
  EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(GrafunaTest, ADoubleClickOnAnEmptyListDoesNothing) {
  Open();
  person::DoubleClick(LstViewFields());
  EXPECT_TRUE(services->CallsOf("SelectSymbol").empty());
  EXPECT_TRUE(Reports().empty());
}

TEST_F(GrafunaTest, TheRightButtonOpensTheMenuAndOthersDoNot) {
  auto& form = Open();
  MoveIn({"A"});
  int opened = 0;
  // The script only counts openings and chooses nothing, so no symbol is asked for.
  ScriptPopup("mnuChangeSymbol", [&opened](Menu&) { ++opened; });
  person::MouseUp(LstViewFields(), 1);
  person::MouseUp(LstViewFields(), 4);
  EXPECT_EQ(opened, 0);
  person::MouseUp(LstViewFields(), 2);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(Reports().empty());
  (void)form;
}

TEST_F(GrafunaTest, SelectedElementsTakeOneSymbolFromOneSelector) {
  auto& form = Open();
  MoveIn({"A", "B", "C"});
  // Row 2 lies between the two selected rows; its colour and picture are kept to show that it is
  // passed over.
  const int32_t second = RowColor(2);
  const auto secondPicture = ImageList1().ListImages().Item(3).Picture();
  SelectRows({1, 3});
  const auto chosen = Fill(0xFF00FF);
  // One answer serves both rows, because the selector is asked once for the whole selection.
  services->Push(Ref<ISymbol>(chosen));
  // Set before the right click, as the script runs when the menu opens and picks the item the way
  // a person would.
  ScriptPopup("mnuChangeSymbol",
              [&form](Menu&) { person::ChooseMenu(form.Get<Menu>("mnuSelectedElements")); });
  person::MouseUp(LstViewFields(), 2);
  EXPECT_EQ(services->CallsOf("SelectSymbol").size(), 1u);
  const auto& rows = form.FieldRows().Rows();
  EXPECT_EQ(rows[0].symbol, chosen);
  EXPECT_EQ(rows[2].symbol, chosen) << "the one symbol object in both";
  EXPECT_EQ(RowColor(2), second);
  EXPECT_EQ(ImageList1().ListImages().Item(3).Picture(), secondPicture);
  // Each row's icon must still match the text in its sub-item 5 after the pictures were replaced.
  for (int32_t k = 1; k <= 3; ++k) {
    const auto& item = LstViewFields().ListItems().Item(k);
    EXPECT_EQ(item.Icon().ToText(), item.SubItems(5));
  }
  // Image 4 belongs to row 3, the second of the changed rows.
  EXPECT_EQ(ImageList1().ListImages().Item(4).Picture()->Image().Pixel(20, 10), 0xFF00FF);
}

TEST_F(GrafunaTest, AllElementsTakeTheChosenSymbol) {
  auto& form = Open();
  MoveIn({"A", "B"});
  const auto first = form.FieldRows().Rows()[0].symbol;
  // The three bytes differ, so a mix-up of red and blue would show: red is 0x56, green 0x34 and
  // blue 0x12.
  const auto chosen = Fill(0x123456);
  services->Push(Ref<ISymbol>(chosen));
  ScriptPopup("mnuChangeSymbol",
              [&form](Menu&) { person::ChooseMenu(form.Get<Menu>("mnuAllElements")); });
  person::MouseUp(LstViewFields(), 2);
  EXPECT_EQ(RowColor(1), 0x123456);
  EXPECT_EQ(RowColor(2), 0x123456);
  EXPECT_NE(first, chosen);
  EXPECT_TRUE(Reports().empty());
}

}  // namespace
}  // namespace dialog_test
