// The charts' legend on the page layout: its picture on the exported page, its elements, the
// map state it leaves, and what a failure part way leaves behind.
#include "dialog/page_legend.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "dialog/default_symbols.h"
#include "engine/error_handling.h"
#include "platform/carto/export.h"
#include "platform/runtime/vb.h"
#include "tests/dialog/exported_page.h"
#include "tests/display/draw_probe.h"
#include "tests/support/fake_chart_dialog.h"

namespace {

using namespace platform;
using frmGrafuna_ListView::CreateLegend;
using frmGrafuna_ListView::LegendRow;
using frmGrafuna_ListView::LegendSettings;
using testing_support::ExportedPage;
using testing_support::ShowedOneReport;
namespace fs = std::filesystem;

// Colours are packed with red in the lowest byte and blue in the highest, so 0x0000FF is red and
// 0xFF0000 is blue. The page probes return pixels in the same packing, which lets a sample be
// compared with these constants directly.
constexpr int32_t kRed = 0x0000FF, kGreen = 0x00A000, kBlue = 0xFF0000, kBlack = 0;
// A point is 1/72 inch, while the layout measures in centimetres: the 28 point box width is 28 *
// 2.54 / 72, about 0.988 cm on the page.
constexpr double kCmPerPoint = 2.54 / 72;

// The outline is null so that the fill colour ends at the shape's own edge. An outline would
// spread past it and could put ink where the picture checks expect white just beside a box.
Ref<SimpleFillSymbol> Fill(int32_t rgb) {
  auto fill = New<SimpleFillSymbol>();
  fill->SetColor(basMakeSymbols::MakeRgbColor(Variant(rgb)));
  fill->SetOutline(nullptr);
  return fill;
}

// The dialog as it starts (default sizes, values 0.5 to 8, the maximum line ticked) with one
// row per colour, captioned A, B, C...
LegendSettings DialogSettings(const Ref<MxDocument>& doc, const std::vector<int32_t>& colors) {
  // The designated initialisers have to follow the order in which LegendSettings declares its
  // fields, or this does not compile. Both gaps are 5 here, so a test that must tell the width gap
  // from the height gap has to set its own values.
  LegendSettings s{.txtLegendWidth = "28",
                   .txtLegendHeight = "14",
                   .txtLegendZazorW = "5",
                   .txtLegendZazorH = "5",
                   .txtLegendPrefix = "- ",
                   .ChkAddLegendMin = false,
                   .txtLegendSuffixMin = "min.",
                   .ChkAddLegendMax = true,
                   .txtLegendSuffixMax = "max.",
                   .TxtMinValue = "0.5",
                   .TxtMaxValue = "8",
                   .txtChartSpacing = "0",
                   .TxtChartWidth = "10",
                   .TxtChartMarkerSize = "48",
                   .Txt3DThickness = "5",
                   .Chk3D = false,
                   .Rows = {},
                   .pLegendTextSymbol = basMakeSymbols::MakeTextSymbol(
                       basMakeSymbols::MakeRgbColor(Variant(kBlack)), "Arial", 10, "field",
                       static_cast<int32_t>(VAlign::Center), static_cast<int32_t>(HAlign::Left)),
                   .CmbLayers = "Towns",
                   .Language = "English",
                   .pMxDoc = doc,
                   .pMap = doc->FocusMap()};
  // Row k gets the caption 'A' + k, the image key "1key", "2key" and so on, and a fill of its
  // colour. The key is not empty, which is what gives the row its box and label; captions are
  // letters up to 26 rows.
  for (size_t k = 0; k < colors.size(); ++k) {
    s.Rows.push_back(LegendRow{std::string(1, static_cast<char>('A' + k)),
                               std::to_string(k + 1) + "key", Fill(colors[k])});
  }
  return s;
}

// Each test gets a fresh document whose layout already holds one element, the map's frame. Element
// counts below therefore start from 1, and positions are worked out from the page size instead of
// fixed numbers.
class PageLegendTest : public testing_support::EngineTest {
 protected:
  PageLegendTest() : doc(New<MxDocument>()) {}

  // Page y grows upwards: the chart's bars lie at CentreY() plus something, the boxes and their
  // labels at CentreY() minus something.
  const Ref<PageLayout>& Layout() const { return doc->PageLayout(); }
  // The page's centre, where the legend's origin lies, in centimetres.
  double CentreX() const { return Layout()->PageWidth() / 2; }
  double CentreY() const { return Layout()->PageHeight() / 2; }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& call : services->CallsOf("MsgBox")) texts.push_back(call.text);
    return texts;
  }

  Ref<MxDocument> doc;
};

// Names come in the group's member order, so comparing the result with a list checks the order of
// creation as well as the names.
std::vector<std::string> MemberNames(const GroupElement& group) {
  std::vector<std::string> names;
  for (const auto& member : group.Members())
    names.push_back(Cast<IElementProperties>(member)->Name());
  return names;
}

// ---- The picture --------------------------------------------------------------------------

// The last picture stays in the temporary folder for a person to look at.
std::string PicturePath(const std::string& name) {
  // create_directories accepts a folder that is already there, so repeated runs reuse it. Tests
  // that write here need different file names, or one picture would replace another.
  const fs::path dir = fs::temp_directory_path() / "grafuna_page_legend_test";
  fs::create_directories(dir);
  return (dir / name).string();
}

TEST_F(PageLegendTest, DrawsTheSampleChartTheBoxesAndTheLabelsOnTheExportedPage) {
  const std::vector<int32_t> colors = {kRed, kGreen, kBlue};
  ASSERT_TRUE(CreateLegend(DialogSettings(doc, colors)));
  ExportedPage page(*Layout(), PicturePath("legend.png"));
  ASSERT_TRUE(page.Read());
  const double pt = kCmPerPoint, x0 = CentreX(), y0 = CentreY();

  // The sample chart stands on the page's centre line, W / 2 to the right of the centre: three
  // bars of 10 points side by side, 0.5, 4.25 and 8 of 8 at 48 points high.
  const double chartX = x0 + 14 * pt;
  // Each height is value / maximum * marker size: 0.5 / 8 * 48 = 3, 4.25 / 8 * 48 = 25.5 and 8 / 8
  // * 48 = 48 points. The middle value is halfway between 0.5 and 8.
  const double heights[] = {3, 25.5, 48};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("bar " + std::to_string(i + 1));
    // Three bars of 10 points make a chart 30 wide, centred on chartX, so its left edge is at -15
    // and the bars' middles fall at -10, 0 and +10 points.
    const double barX = chartX - 15 * pt + (10 * i + 5) * pt;
    EXPECT_TRUE(draw_probe::Near(page.At(barX, y0 + heights[i] / 2 * pt), colors[i]));
    EXPECT_EQ(page.At(barX, y0 + (heights[i] + 2) * pt), draw_probe::kWhite) << "above the bar";
  }
  EXPECT_EQ(page.At(chartX, y0 - 2 * pt), draw_probe::kWhite) << "between chart and first box";

  // "- max. 8" starts 5 points right of the chart, on the middle of its height.
  const double textX = chartX + 15 * pt + 5 * pt;
  // The band reaches 5 points either side of 24, half the chart's 48 points. Counting ink instead
  // of comparing pixels keeps the check free of the exact letter shapes the installed font gives.
  EXPECT_GT(page.Ink(textX, y0 + 19 * pt, textX + 40 * pt, y0 + 29 * pt), 20);
  // Scans the full height of the chart from 1 point past its right edge to half a point before the
  // text. Ink here would mean that the chart is too wide or that the text starts too early.
  EXPECT_EQ(page.Ink(chartX + 16 * pt, y0, textX - 0.5 * pt, y0 + 48 * pt), 0);

  // The boxes: 28 x 14 points, the first 5 points below the centre, then every 19 points; each
  // label starts 5 points right of its box, on the middle of its height.
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("row " + std::to_string(k + 1));
    // The step of 19 is the box height 14 plus the gap 5. For k = 1 the top is 24 points below the
    // centre and the middle 31; for k = 2 they are 43 and 50, and that last box ends at 57.
    const double top = y0 - (5 + 19 * k) * pt, middle = top - 7 * pt;
    EXPECT_EQ(page.At(x0 + 14 * pt, middle), colors[static_cast<size_t>(k)]);
    EXPECT_EQ(page.At(x0 - 1 * pt, middle), draw_probe::kWhite) << "left of the box";
    EXPECT_EQ(page.At(x0 + 14 * pt, top + 1 * pt), draw_probe::kWhite) << "above the box";
    EXPECT_EQ(page.Ink(x0 + 29 * pt, middle - 5 * pt, x0 + 32.5 * pt, middle + 5 * pt), 0)
        << "the gap between box and label";
    EXPECT_GT(page.Ink(x0 + 33 * pt, middle - 5 * pt, x0 + 60 * pt, middle + 5 * pt), 20)
        << "the label's ink";
    // Together with the ink found within 5 points of the middle, this empty strip shows the
    // vertical centring: a label standing on the middle line instead would reach up into it.
    EXPECT_EQ(page.Ink(x0 + 33 * pt, middle + 6 * pt, x0 + 60 * pt, middle + 6.5 * pt), 0)
        << "the label is centred on its box";
  }
  EXPECT_EQ(page.At(x0 + 14 * pt, y0 - 59 * pt), draw_probe::kWhite) << "below the last box";
}

// ---- The elements -------------------------------------------------------------------------

TEST_F(PageLegendTest, NamesItsElementsInTheOrderTheyAreMade) {
  // The number in the minimum/maximum text's name is the row count plus one: 4 for three rows, 2
  // for one. A row that is left out still uses up its number, so with the second key empty the
  // boxes are 1 and 3 and the text stays 4.
  struct Case {
    const char* what;
    size_t rows;
    bool min, max;
    std::vector<std::string> imageKeys;  // empty: every row has one
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"three rows, both lines",
       3,
       true,
       true,
       {},
       {"Diagr_Legend__diagramma", "Diagr_Legend_4_diagrammatext", "Diagr_Legend_1_rect",
        "Diagr_Legend_1_legendtext", "Diagr_Legend_2_rect", "Diagr_Legend_2_legendtext",
        "Diagr_Legend_3_rect", "Diagr_Legend_3_legendtext"}},
      {"one row, the maximum line",
       1,
       false,
       true,
       {},
       {"Diagr_Legend__diagramma", "Diagr_Legend_2_diagrammatext", "Diagr_Legend_1_rect",
        "Diagr_Legend_1_legendtext"}},
      {"neither line",
       2,
       false,
       false,
       {},
       {"Diagr_Legend__diagramma", "Diagr_Legend_1_rect", "Diagr_Legend_1_legendtext",
        "Diagr_Legend_2_rect", "Diagr_Legend_2_legendtext"}},
      {"a row without an image key gets no box",
       3,
       true,
       false,
       {"1key", "", "3key"},
       {"Diagr_Legend__diagramma", "Diagr_Legend_4_diagrammatext", "Diagr_Legend_1_rect",
        "Diagr_Legend_1_legendtext", "Diagr_Legend_3_rect", "Diagr_Legend_3_legendtext"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = DialogSettings(doc, std::vector<int32_t>(c.rows, kRed));
    s.ChkAddLegendMin = c.min;
    s.ChkAddLegendMax = c.max;
    // An empty imageKeys list leaves the keys from DialogSettings in place. A list that is given
    // must not be longer than the rows, since it is written by index.
    for (size_t k = 0; k < c.imageKeys.size(); ++k) s.Rows[k].ImageKey = c.imageKeys[k];
    const auto group = CreateLegend(s);
    ASSERT_TRUE(group);
    EXPECT_EQ(MemberNames(*group), c.names);
    EXPECT_EQ(Cast<IElementProperties>(group)->Name(), "");
    // The chart, boxes and labels belong to the group and are not added to the page one by one, so
    // the last page element has to be the group itself.
    EXPECT_EQ(Layout()->Elements().back(), Ref<IElement>(group)) << "the group alone is added";
  }
  // The document is shared by the four cases, so the page ends with 1 + 4 = 5 elements. Numbering
  // starts again in each group, which means that element names repeat across the groups on a page.
  EXPECT_EQ(Layout()->ElementCount(), 1 + static_cast<int32_t>(cases.size()))
      << "the map's frame, then one group a click; earlier ones stay";
  EXPECT_TRUE(As<IMapFrame>(Layout()->Elements().front()));
  EXPECT_TRUE(services->CallsOf("MsgBox").empty());
}

// With a minimum or maximum line ticked, the group's layout is fixed: element 0 is the chart, 1
// its text, then 2 + 2k the box and 3 + 2k the label of row k. With neither ticked the text is
// missing and the later indices move down by one.
TEST_F(PageLegendTest, PlacesBoxesAndLabelsFromThePageCentreAndBarsFromMinimumToMaximum) {
  auto s = DialogSettings(doc, {kRed, kGreen, kBlue});
  s.ChkAddLegendMin = true;
  const auto group = CreateLegend(s);
  ASSERT_TRUE(group);
  const double pt = kCmPerPoint;

  const auto chart = Cast<MarkerElement>(group->Element(0));
  const auto symbol = Cast<BarChartSymbol>(chart->Symbol());
  ASSERT_EQ(symbol->ValueCount(), 3);
  // The values run in equal steps from minimum to maximum, one per row: 0.5, then 0.5 + 7.5 / 2 =
  // 4.25, then 8.
  EXPECT_DOUBLE_EQ(symbol->Value(0), 0.5);
  EXPECT_DOUBLE_EQ(symbol->Value(1), 4.25);
  EXPECT_DOUBLE_EQ(symbol->Value(2), 8);
  EXPECT_DOUBLE_EQ(symbol->MaxValue(), 8);
  EXPECT_EQ(symbol->SymbolCount(), 3);
  EXPECT_EQ(Cast<IFillSymbol>(symbol->Symbol(2))->Color()->RGB(), kBlue)
      << "bar 3 takes row 3's symbol";
  const auto at = Cast<Point>(chart->Geometry());
  EXPECT_NEAR(at->X(), CentreX() + 14 * pt, 1e-12);
  EXPECT_NEAR(at->Y(), CentreY(), 1e-12);

  const auto text = Cast<TextElement>(group->Element(1));
  // The prefix is written once. The second line begins with as many blanks as the prefix has
  // characters, two here, so that "max." stands under "min.".
  EXPECT_EQ(text->Text(), "- min. 0.5\r\n  max. 8");
  EXPECT_TRUE(text->ScaleText());

  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("row " + std::to_string(k + 1));
    const auto box = Cast<PolygonElement>(group->Element(2 + 2 * k));
    const auto shape = Cast<Polygon>(box->Geometry());
    ASSERT_EQ(shape->Rings().size(), 1u);
    // The ring holds four corners without repeating the first at the end. Corner 0 is the top left
    // and corner 2 the bottom right, so these two are enough to fix the rectangle.
    const auto& ring = shape->Rings()[0];
    ASSERT_EQ(ring.size(), 4u);
    const double top = CentreY() - (5 + 19 * k) * pt;
    EXPECT_NEAR(ring[0].X(), CentreX(), 1e-12);
    EXPECT_NEAR(ring[0].Y(), top, 1e-12);
    EXPECT_NEAR(ring[2].X(), CentreX() + 28 * pt, 1e-12);
    EXPECT_NEAR(ring[2].Y(), top - 14 * pt, 1e-12);
    const auto label = Cast<TextElement>(group->Element(3 + 2 * k));
    EXPECT_EQ(label->Text(), "- " + s.Rows[static_cast<size_t>(k)].Caption);
    const auto labelAt = Cast<Point>(label->Geometry());
    // The label starts at box width plus gap, 28 + 5 = 33 points from the centre, and at half the
    // box height, 14 / 2 = 7 points below the box's top.
    EXPECT_NEAR(labelAt->X(), CentreX() + 33 * pt, 1e-12);
    EXPECT_NEAR(labelAt->Y(), top - 7 * pt, 1e-12);
  }
}

// The text is built from the settings' strings alone, so no document or fixture is needed. A
// single line takes the prefix whichever value it shows. With neither line the result is the bare
// prefix, but CreateLegend then makes no text element at all.
TEST(LegendMinMaxText, WritesTheChosenLinesWithTheWordsUnderEachOther) {
  struct Case {
    const char* prefix;
    bool min, max;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"- ", true, false, "- min. 0,5"},
      {"- ", false, true, "- max. 8"},
      {"- ", true, true, "- min. 0,5\r\n  max. 8"},
      {"", true, true, "min. 0,5\r\nmax. 8"},
      {"→ ", true, true, "→ min. 0,5\r\n  max. 8"},  // blanks by character, not by byte
      {"- ", false, false, "- "},
  };
  for (const Case& c : cases) {
    LegendSettings s;
    s.txtLegendPrefix = c.prefix;
    s.ChkAddLegendMin = c.min;
    s.txtLegendSuffixMin = "min.";
    s.TxtMinValue = "0,5";  // as typed
    s.ChkAddLegendMax = c.max;
    s.txtLegendSuffixMax = "max.";
    s.TxtMaxValue = "8";
    EXPECT_EQ(frmGrafuna_ListView::LegendMinMaxText(s), c.text) << c.prefix << c.min << c.max;
  }
}

// ---- Numbers ------------------------------------------------------------------------------

TEST_F(PageLegendTest, ReadsEveryNumberBoxWithEitherSeparatorUnderEitherLocale) {
  const double pt = kCmPerPoint;
  for (const char locale : {'.', ','}) {
    for (const char typed : {'.', ','}) {
      SCOPED_TRACE(std::string("locale ") + locale + ", typed " + typed);
      // Set anew for each pairing, so reading is tried with a typed separator that matches the
      // locale and with one that does not. Both have to give the same numbers.
      ScopedDecimalSeparator separator(locale);
      const auto number = [&](const std::string& text) {
        std::string t = text;
        std::replace(t.begin(), t.end(), '.', typed);
        return t;
      };
      // Each value that is changed here differs from the dialog's default, so a box that is not
      // read, or is read into the wrong field, shows up in the checks below.
      auto s = DialogSettings(doc, {kRed, kBlue});
      s.txtLegendWidth = number("28.5");
      s.txtLegendHeight = number("14.5");
      s.txtLegendZazorW = number("5.5");
      s.txtLegendZazorH = number("4.5");
      s.TxtMinValue = number("0.5");
      s.TxtMaxValue = number("8.5");
      s.TxtChartWidth = number("10.5");
      s.txtChartSpacing = number("1.5");
      s.TxtChartMarkerSize = number("48.5");
      s.Txt3DThickness = number("2.5");
      s.Chk3D = true;

      const auto n = frmGrafuna_ListView::ReadLegendNumbers(s);
      // Exact comparison is sound because halves have an exact binary form; values such as 0.1
      // would need a tolerance here.
      EXPECT_EQ(n.Width, 28.5);
      EXPECT_EQ(n.Height, 14.5);
      EXPECT_EQ(n.GapW, 5.5);
      EXPECT_EQ(n.GapH, 4.5);
      EXPECT_EQ(n.MinValue, 0.5);
      EXPECT_EQ(n.MaxValue, 8.5);
      EXPECT_EQ(n.Params.Width, 10.5);
      EXPECT_EQ(n.Params.Spacing, 1.5);
      EXPECT_EQ(n.Params.Size, 48.5);
      EXPECT_EQ(n.Params.Thickness, 2.5);
      EXPECT_TRUE(n.Params.Display3D);

      const auto group = CreateLegend(s);
      ASSERT_TRUE(group);
      // Element 4 is the second row's box: chart, text, first box and first label come before it,
      // as the maximum line is ticked.
      const auto second = Cast<Polygon>(group->Element(4)->Geometry())->Rings()[0];
      // The first box starts 5.5 points below the centre, the width gap, and the second follows
      // after the height 14.5 and the height gap 4.5: 24.5 points in all. The two gaps differ
      // here, so swapping them would move the box.
      EXPECT_NEAR(second[0].Y(), CentreY() - (5.5 + 14.5 + 4.5) * pt, 1e-12);
      EXPECT_NEAR(second[2].X() - second[0].X(), 28.5 * pt, 1e-12);
      EXPECT_NEAR(second[0].Y() - second[2].Y(), 14.5 * pt, 1e-12);
      const auto symbol = Cast<BarChartSymbol>(Cast<MarkerElement>(group->Element(0))->Symbol());
      EXPECT_EQ(symbol->Width(), 10.5);
      EXPECT_EQ(symbol->Value(0), 0.5);
      EXPECT_EQ(symbol->Value(1), 8.5);
      // Only the value passes through number(); the dot in "max." is part of the caption and
      // stays. With a comma typed the text is "- max. 8,5" under either locale.
      EXPECT_EQ(Cast<TextElement>(group->Element(1))->Text(), "- max. " + number("8.5"))
          << "the text keeps what was typed";
    }
  }
  EXPECT_TRUE(testing_support::ShownReports(*services).empty());
}

// ---- Failures -----------------------------------------------------------------------------

TEST_F(PageLegendTest, AFailurePartWayLeavesThePageAsItWasWithOneReport) {
  // spoil breaks one thing in otherwise good settings; mode, location and number describe the one
  // report expected. In VB's numbering 13 is a type mismatch and 91 an object variable that is not
  // set. The location is compared as text, so its spelling has to match what the code reports.
  struct Case {
    const char* what;
    std::function<void(LegendSettings&)> spoil;
    int mode;
    const char* location;
    const char* number;
  };
  const std::vector<Case> cases = {
      {"a size that is no number", [](LegendSettings& s) { s.txtLegendHeight = "14 pt"; }, 1,
       "CreateLegengLine : 6", "13"},
      {"a chart value that is no number", [](LegendSettings& s) { s.TxtMaxValue = "1.000,5"; }, 1,
       "CreateLegengLine : 6", "13"},
      {"no chart symbol: more bars than a chart takes",
       [](LegendSettings& s) { s.Rows.resize(65537, s.Rows.front()); }, 4,
       "MakeBarChartSymbolGrafuna_v9_2 Line : 50", ""},
      {"the last row's symbol is no fill symbol, after the chart and the text were made",
       [](LegendSettings& s) { s.Rows.back().Symbol = New<SimpleLineSymbol>(); }, 1,
       "CreateLegengLine : 17", "13"},
      {"a row without a symbol", [](LegendSettings& s) { s.Rows[1].Symbol = nullptr; }, 1,
       "CreateLegengLine : 17", "91"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Calls pile up in the shared services, so they are cleared before each case; otherwise an
    // earlier case's report would count towards the single one expected here.
    services->ClearCalls();
    ErrorHandling::ReleaseCallStackWindow();
    auto s = DialogSettings(doc, {kRed, kGreen, kBlue});
    s.ChkAddLegendMin = true;
    // Runs after the rows are filled, because several of the changes reach into existing rows with
    // front(), back() or index 1.
    c.spoil(s);
    const int64_t refreshes = Layout()->RefreshCount();
    EXPECT_FALSE(CreateLegend(s));
    // The row failures happen when the chart and its text already exist, so a count of 1 shows
    // that finished parts do not reach the page before the whole group is ready. The cases share
    // one document, so anything left behind would upset the later ones too.
    EXPECT_EQ(Layout()->ElementCount(), 1) << "the map's frame alone: no stray element on the page";
    EXPECT_EQ(Layout()->RefreshCount(), refreshes);
    EXPECT_TRUE(ShowedOneReport(*services, c.mode, c.location, c.number));
  }
}

TEST_F(PageLegendTest, WithoutRowsShowsTheLayoutAndSaysSoInTheDialogsLanguage) {
  for (const std::string language : {"English", "Русский"}) {
    SCOPED_TRACE(language);
    services->ClearCalls();
    // Makes the map the active view again before each language. After the first pass the layout is
    // already active, and the check that CreateLegend switches to it would prove nothing.
    doc->SetActiveView(doc->FocusMap());
    auto s = DialogSettings(doc, {});
    s.Language = language;
    EXPECT_FALSE(CreateLegend(s));
    EXPECT_EQ(doc->ActiveView().get(), static_cast<IActiveView*>(Layout().get()));
    EXPECT_EQ(Layout()->ElementCount(), 1) << "the map's frame alone";
    const auto boxes = services->CallsOf("MsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, language == "English" ? "No selected fields for chart"
                                                   : "Не выбраны поля для диаграммы");
    EXPECT_EQ(boxes[0].style, msgbox::OKOnly);
    EXPECT_EQ(boxes[0].title, "");
  }
}

// ---- The map's frame beneath ---------------------------------------------------------------

// What a person and the code that reads the legend see of an element: its kind, name, text,
// shape and bounds on the page.
std::string Digest(const Ref<IElement>& e, const IDisplay& page) {
  std::ostringstream d;
  // 17 significant digits are enough to tell any two different doubles apart, so equal digests
  // mean equal coordinates, not just nearly equal ones.
  d.precision(17);
  d << Cast<IPersistStream>(e)->ClassTag() << " '" << Cast<IElementProperties>(e)->Name() << "'";
  if (const auto text = As<TextElement>(e)) d << " \"" << text->Text() << "\"";
  // The geometry's envelope and the drawn bounds are both recorded: for a label the geometry is a
  // single point, and it takes the bounds to show a change in the size of its text.
  const auto shape = e->Geometry()->GetEnvelope();
  Envelope bounds;
  e->QueryBounds(page, bounds);
  for (const Envelope* box : {shape.get(), &bounds})
    d << " [" << box->XMin() << " " << box->YMin() << " " << box->XMax() << " " << box->YMax()
      << "]";
  return d.str();
}

// Bounds are measured on the layout's own screen display, so two digests can be compared when
// their pages have the same size and display settings, as two new documents do.
std::vector<std::string> LegendDigest(const GroupElement& group, const PageLayout& layout) {
  std::vector<std::string> digest;
  for (const auto& member : group.Members())
    digest.push_back(Digest(member, *layout.ScreenDisplay()));
  return digest;
}

TEST_F(PageLegendTest, TheMapsFrameChangesNothingOfTheLegendAndLiesBeneathIt) {
  // The focus map shows a large yellow square about its centre, which the frame puts on the
  // page's centre, where the legend starts.
  constexpr int32_t kYellow = 0x00FFFF;
  const auto& map = doc->FocusMap();
  auto square = New<SimpleMarkerSymbol>();
  square->Style = MarkerStyle::Square;
  // At 300 points the square reaches 150 points from the centre each way. The boxes end 28 points
  // to the right and 57 below, so they and the samples beside them lie well inside the yellow.
  square->SetSize(300);
  square->SetColor(basMakeSymbols::MakeRgbColor(Variant(kYellow)));
  auto underLegend = New<MarkerElement>();
  underLegend->SetGeometry(New<Point>(0, 0));
  underLegend->SetSymbol(square);
  map->BasicGraphicsLayer()->AddLayer("Towns_charts", nullptr)->AddElement(underLegend, 0);
  // Centres the map's view on the marker at (0, 0). Without this the yellow need not fall on the
  // page's centre, and the samples beside the boxes would say nothing about what lies beneath.
  map->Screen()->DisplayTransformation()->SetCenter(0, 0);

  auto s = DialogSettings(doc, {kRed, kGreen, kBlue});
  s.ChkAddLegendMin = true;
  const auto group = CreateLegend(s);
  ASSERT_TRUE(group);
  const auto frame = Layout()->Elements().front();
  EXPECT_EQ(Layout()->Elements(), (std::vector<Ref<IElement>>{frame, group}))
      << "the legend comes after the map's frame";
  ASSERT_TRUE(As<IMapFrame>(frame));

  // The same legend on a page without the frame: every element, name, order and place alike.
  auto bare = New<MxDocument>();
  // Removes the frame that a new document's page starts with, so that the frame is the one
  // difference between the two pages.
  bare->PageLayout()->DeleteAllElements();
  auto t = DialogSettings(bare, {kRed, kGreen, kBlue});
  t.ChkAddLegendMin = true;
  const auto same = CreateLegend(t);
  ASSERT_TRUE(same);
  EXPECT_EQ(LegendDigest(*group, *Layout()), LegendDigest(*same, *bare->PageLayout()));
  // Chart, text, three boxes and three labels make 8. The count keeps two empty digests from
  // passing as equal.
  EXPECT_EQ(LegendDigest(*group, *Layout()).size(), 8u);

  // On the page the legend lies over the map: the boxes in their colours on the yellow.
  ExportedPage page(*Layout(), PicturePath("legend_over_map.png"));
  ASSERT_TRUE(page.Read());
  const double pt = kCmPerPoint, x0 = CentreX(), y0 = CentreY();
  const int32_t colors[] = {kRed, kGreen, kBlue};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("row " + std::to_string(k + 1));
    const double middle = y0 - (5 + 19 * k) * pt - 7 * pt;
    EXPECT_EQ(page.At(x0 + 14 * pt, middle), colors[k]);
    EXPECT_EQ(page.At(x0 - 10 * pt, middle), kYellow) << "the map beside the box";
  }
  EXPECT_EQ(page.At(0.5, 0.5), draw_probe::kWhite) << "the page's margin";
}

// ---- The map ------------------------------------------------------------------------------

TEST_F(PageLegendTest, TheChartSubLayerBecomesActiveAndSetsTheMapScaleWhenItHasAReferenceScale) {
  // The sub-layer looked for is the chosen layer's name followed by "_charts", so "Towns" finds
  // "Towns_charts" but neither "Roads_charts" nor "towns_charts". A reference scale of 0 counts as
  // none and leaves the map at 25000.
  struct Case {
    const char* what;
    const char* subLayer;  // named so in the basic graphics layer; empty: none
    double referenceScale;
    bool becomesActive;
    double mapScale;
  };
  const std::vector<Case> cases = {
      {"no chart sub-layer of the layer", "Roads_charts", 50000, false, 25000},
      {"a chart sub-layer without a reference scale", "Towns_charts", 0, true, 25000},
      {"a chart sub-layer with a reference scale", "Towns_charts", 50000, true, 50000},
      {"names match exactly", "towns_charts", 50000, false, 25000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new document for each case, since the active graphics layer and the map scale set by one
    // case would carry over into the next.
    doc = New<MxDocument>();
    const auto& map = doc->FocusMap();
    map->SetMapScale(25000);
    const auto sub = map->BasicGraphicsLayer()->AddLayer(c.subLayer, nullptr);
    sub->SetReferenceScale(c.referenceScale);
    // Taken after the sub-layer is added, so a change seen later comes from CreateLegend and not
    // from AddLayer.
    const auto before = map->ActiveGraphicsLayer();
    ASSERT_TRUE(CreateLegend(DialogSettings(doc, {kRed})));
    EXPECT_EQ(map->ActiveGraphicsLayer().get(),
              c.becomesActive ? static_cast<IGraphicsLayer*>(sub.get()) : before.get());
    EXPECT_DOUBLE_EQ(map->MapScale(), c.mapScale);
    EXPECT_EQ(doc->ActiveView().get(), static_cast<IActiveView*>(Layout().get()));
    // Counts are not negative, so a sum of 0 means that neither the basic layer nor its sub-layer
    // received an element.
    EXPECT_EQ(map->BasicGraphicsLayer()->ElementCount() + sub->ElementCount(), 0)
        << "the legend goes to the page";
  }
}

// ---- The suffix boxes ---------------------------------------------------------------------

TEST(LegendSuffixEnabled, FollowsItsCheckBoxForEveryValueTheBoxHolds) {
  // The check box value arrives as a Variant and may be a number, a Boolean, Null or nothing at
  // all. Null and the empty Variant count as unticked, so the suffix box stays disabled without an
  // error.
  struct Case {
    const char* what;
    Variant value;
    bool enabled;
  };
  const std::vector<Case> cases = {
      {"unticked", Variant(int16_t{0}), false},
      {"ticked", Variant(int16_t{1}), true},
      {"True", Variant(true), true},
      {"False", Variant(false), false},
      {"Null", Variant(Null), false},
      {"no value", Variant(), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(frmGrafuna_ListView::LegendSuffixEnabled(c.value), c.enabled) << c.what;
}

}  // namespace
