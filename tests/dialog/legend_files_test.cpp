// Legends in the dialog: a legend saved from a selected chart and loaded onto another layer's
// chart rows; one table of relations made through the field relation dialog; one symbol slot
// per legend row; hostile legend files that leave the dialog as it was with one message; and
// what saving says for every kind of selection.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "dialog/default_symbols.h"
#include "engine/chart_elements.h"
#include "engine/property_files.h"
#include "layerfiles/frm_rela_fields.h"
#include "tests/dialog/file_fixture.h"
#include "tests/support/file_bytes.h"

namespace dialog_test {
namespace {

using namespace platform;
using LayerFiles::FrmRelaFields;
namespace fs = std::filesystem;

// Marks a row whose symbol belongs to no Towns field; such a row is checked by colour, fill and
// outline both RGB 0, since no digest was recorded for it.
constexpr const char* kBlack = "black";

// The helpers are public because the case tables further down hold lambdas that receive the
// fixture by reference and call File, FirstChart and SelectFirstChart from outside the class.
class LegendFileTest : public DialogFilesTest {
 public:
  LegendFileTest() {
    // A layer whose fields relate to those of Towns by their simple names (P.A, P.C) or not
    // at all (Q); it comes first in the layer list.
    parishes = testing_support::MakePointLayer(
        "Parishes", {"P.A", "P.C", "Q", "X.A", "Y.A"},
        {{"P1", 0, 0, {1.0, 2.0, 3.0, 4.0, 5.0}}, {"P2", 30, 0, {5.0, 4.0, 3.0, 2.0, 1.0}}});
    // Added before a test calls Open, which takes the dialog's layers from the map as it shows.
    map->AddLayer(parishes);
  }

  // Picks the layer by its text in the list, as a person would, after bringing up the tab that
  // holds the list. A name that is not in the list leaves the choice as it was.
  void Choose(const std::string& layer) {
    ShowTabOf("CmbLayers");
    for (int32_t r = 0; r < CmbLayers().ListCount(); ++r)
      if (CmbLayers().List(r) == layer) person::Choose(CmbLayers(), r);
  }
  // Chart rows of exactly these fields, in this order.
  void Rows(const std::vector<std::string>& fields) {
    ShowTabOf("LstFields");
    // One press of ">" per field, so the rows come in the order asked for and not in the order the
    // available list has them.
    for (const auto& field : fields) MoveIn({field});
    // A failed ASSERT returns from this helper alone; the calling test goes on, with the failure
    // recorded.
    ASSERT_EQ(Charted(), fields);
  }
  // The legend of Towns' first chart, its rows B, C, A, saved through the dialog; the digest
  // of each field's fill symbol.
  std::map<std::string, std::string> SaveTownsLegend(const std::string& path) {
    // Leaves Towns chosen with its charts made and the first one selected, so a caller that wants
    // another layer has to choose it afterwards. The row order B, C, A differs from the layer's A,
    // B, C, so that a symbol matched by position instead of by field shows up as a wrong digest.
    Choose("Towns");
    Rows({"B", "C", "A"});
    std::map<std::string, std::string> symbols;
    // Taken from the rows before the chart run and the save, so that later comparisons are against
    // what the dialog held and not against what came back from the file.
    for (const auto& row : f().FieldRows().Rows()) symbols[row.field] = DigestOf(row.symbol);
    EXPECT_EQ(Charts().size(), 3u);
    SelectFirstChart();
    AnswerPath(path);
    Press("CmdSaveLegend");
    EXPECT_TRUE(fs::exists(path));
    // Drops the message that the legend was saved; otherwise a later check that nothing was shown
    // would find it.
    TakeShown();
    return symbols;
  }
  // Looks in the chart sub-layer of the layer now chosen, "Towns_charts" for Towns, so a chart run
  // for that layer must come first; at(0) throws if the sub-layer holds no chart group.
  Ref<GroupElement> FirstChart() {
    const auto charts = map->BasicGraphicsLayer()->FindLayer(CmbLayers().Text() + "_charts");
    return testing_support::ChartGroups(*charts).at(0);
  }
  void SelectFirstChart() {
    // Saving wants a single selected chart, so whatever was selected before is dropped first.
    map->UnselectAllElements();
    map->SelectElement(FirstChart());
  }
  void LoadLegend(const std::string& path) {
    // The answer has to be queued before the press, because the file prompt opens and is answered
    // while the press is still running.
    AnswerPath(path);
    Press("CmdLoadLegend");
  }

  Ref<FeatureLayer> parishes;
};

// ---- Round trip ---------------------------------------------------------------------------

TEST_F(LegendFileTest, ALegendSavedFromAChartGivesAnotherLayersRowsTheSameSymbolsByField) {
  Open();
  const std::string path = File("towns.leg");
  auto symbols = SaveTownsLegend(path);

  Choose("Parishes");
  Rows({"Q", "P.A", "P.C"});
  // Q relates to nothing by name, so the dialog shows; B is the legend's first field.
  ScriptModal("FrmRelaFields", [](Form& form) {
    // The script runs inside LoadLegend, while the relation dialog is up. P.A and P.C have already
    // found A and C by their simple names, which leaves Q at position 0 of the left list.
    auto& d = static_cast<FrmRelaFields&>(form);
    person::ClickRow(d.LstFields(), 0);     // Q, the one left
    person::ClickRow(d.LstFieldsOld(), 0);  // B
    person::Click(d.CmdFieldRelationON());
    person::Click(d.CmdOK());
  });
  LoadLegend(path);
  // No script left over means that the relation dialog really did show.
  EXPECT_EQ(PendingModalScripts(), 0u);

  // Rows are reordered by the position of their legend field: Q took B (0), P.C took C (1) and P.A
  // took A (2), so Q, P.A, P.C becomes Q, P.C, P.A.
  EXPECT_EQ(Charted(), (std::vector<std::string>{"Q", "P.C", "P.A"}));
  const auto& rows = f().FieldRows().Rows();
  EXPECT_EQ(DigestOf(rows[0].symbol), symbols["B"]);
  EXPECT_EQ(DigestOf(rows[1].symbol), symbols["C"]);
  EXPECT_EQ(DigestOf(rows[2].symbol), symbols["A"]);
  EXPECT_EQ(Box("TxtLegendFile").Text(), path);
  // The chart run takes them in the same order.
  Charts();
  // Reads the symbols back from the first chart made for Parishes, since FirstChart follows the
  // layer chosen in the dialog.
  const auto chart = Cast<BarChartSymbol>(testing_support::ChartMarker(FirstChart())->Symbol());
  // An ASSERT, because the loop below asks for symbols 0 to 2.
  ASSERT_EQ(chart->SymbolCount(), 3);
  for (int32_t i = 0; i < 3; ++i)
    EXPECT_EQ(DigestOf(chart->Symbol(i)), DigestOf(rows[static_cast<size_t>(i)].symbol));
  EXPECT_TRUE(TakeShown().empty());
}

// The same transfer by field, but from the layer file that a chart run writes. Both rows match by
// simple name, so no relation dialog is scripted.
TEST_F(LegendFileTest, AChartLayerFileGivesItsSymbolsByField) {
  Open();
  Choose("Towns");
  Rows({"B", "C", "A"});
  std::map<std::string, std::string> symbols;
  for (const auto& row : f().FieldRows().Rows()) symbols[row.field] = DigestOf(row.symbol);
  Press("ChkSaveLyrFile");
  const std::string path = File("towns.lyr");
  // The chart run asks where to put the layer file, so the path is queued before Charts presses
  // OK.
  AnswerPath(path);
  Charts();
  ASSERT_TRUE(fs::exists(path));

  Choose("Parishes");
  Rows({"P.A", "P.C"});
  LoadLegend(path);
  // P.C relates to C at position 1 and P.A to A at position 2, which swaps the two rows.
  EXPECT_EQ(Charted(), (std::vector<std::string>{"P.C", "P.A"}));
  const auto& rows = f().FieldRows().Rows();
  EXPECT_EQ(DigestOf(rows[0].symbol), symbols["C"]);
  EXPECT_EQ(DigestOf(rows[1].symbol), symbols["A"]);
  EXPECT_TRUE(TakeShown().empty());
}

// ---- Relations ----------------------------------------------------------------------------

struct RelationCase {
  std::string name;
  // The chart rows before the load, in this order; where two rows relate to the same legend field,
  // the order between them is kept.
  std::vector<std::string> rows;
  // When false, the test presses the automatic mapping box once, which turns it off, since it is
  // on when the dialog opens.
  bool automatic = true;
  // What the person does in the relation dialog; none: it must not show.
  std::function<void(FrmRelaFields&)> person;
  // The rows afterwards: field, related legend field, legend index, and whose symbol it
  // holds (a Towns field, or black). None: the load was cancelled, nothing changed.
  struct Row {
    // The index is compared as text, the way the row and the list view hold it. A row without a
    // relation has an empty legendField and an index from 1000 up.
    std::string field, legendField, legendIndex, symbolOf;
  };
  // An empty optional differs from an empty list of rows: it asks for a snapshot equal to the one
  // taken before the load.
  std::optional<std::vector<Row>> after;
};

// Both arguments are positions from 0 in what the lists show at that moment. A field that is
// already related is gone from the left list, so the same field can stand at another position
// after a pairing.
void Relate(FrmRelaFields& d, int32_t current, int32_t legend) {
  person::ClickRow(d.LstFields(), current);
  person::ClickRow(d.LstFieldsOld(), legend);
  person::Click(d.CmdFieldRelationON());
}
void UnrelateAll(FrmRelaFields& d) { person::Click(d.CmdFieldsOffAll()); }
void PressOK(FrmRelaFields& d) { person::Click(d.CmdOK()); }

// Expected rows are ordered by legend index. Unrelated rows are numbered 1000, 1001, 1002 in the
// order they stood, past the legend's own positions 0 to 2, so they come after the related ones:
// Q, P.C with C related gives P.C (1), then Q (1000).
std::vector<RelationCase> RelationCases() {
  // The legend's fields: B, C, A at positions 0, 1, 2.
  return {
      {"EveryFieldBySimpleName",
       {"P.A", "P.C"},
       true,
       nullptr,
       {{{"P.C", "C", "1", "C"}, {"P.A", "A", "2", "A"}}}},
      {"TwoFieldsOfOneSimpleName",
       {"Y.A", "X.A"},
       true,
       nullptr,
       {{{"Y.A", "A", "2", "A"}, {"X.A", "A", "2", "A"}}}},
      {"AnUnmatchedFieldOpensTheDialog",
       {"P.A", "Q"},
       true,
       [](FrmRelaFields& d) {
         Relate(d, 0, 1);  // Q with C
         PressOK(d);
       },
       {{{"Q", "C", "1", "C"}, {"P.A", "A", "2", "A"}}}},
      {"UnmatchedAndLeftSo",
       {"Q", "P.C"},
       true,
       PressOK,
       {{{"P.C", "C", "1", "C"}, {"Q", "", "1000", kBlack}}}},
      {"ByHandWithTheAutomaticSwitchOff",
       {"P.A", "P.C"},
       false,
       [](FrmRelaFields& d) {
         // Clearing first puts both fields back in the left list, P.A at 0 and P.C at 1, whatever
         // pairs the dialog opened with.
         UnrelateAll(d);
         Relate(d, 1, 0);  // P.C with B
         PressOK(d);
       },
       {{{"P.C", "B", "0", "B"}, {"P.A", "", "1000", kBlack}}}},
      {"OKWithNoRelation",
       {"P.A", "Q", "P.C"},
       false,
       [](FrmRelaFields& d) {
         UnrelateAll(d);
         PressOK(d);
       },
       {{{"P.A", "", "1000", kBlack}, {"Q", "", "1001", kBlack}, {"P.C", "", "1002", kBlack}}}},
      {"ClosedByItsFrame",
       {"P.A", "Q"},
       true,
       [](FrmRelaFields& d) { person::CloseByFrame(d); },
       std::nullopt},
  };
}

class LegendRelation : public LegendFileTest, public ::testing::WithParamInterface<RelationCase> {};

// Runs one relation case from a saved Towns legend to the Parishes rows, then checks the result in
// three places that must agree: the row data, the list view and the symbol array.
TEST_P(LegendRelation, ReordersTheRowsAndGivesTheirSymbols) {
  const RelationCase& c = GetParam();
  Open();
  const std::string path = File("towns.leg");
  auto symbols = SaveTownsLegend(path);
  Choose("Parishes");
  Rows(c.rows);
  if (!c.automatic) Press("ChkAutoMapping");
  // Taken after the mapping box was pressed, so that a cancelled load is compared with the state
  // just before it.
  const DialogSnapshot before = Snapshot();
  bool shown = false;
  if (c.person) {
    // The lambda holds shown and c by reference, which is fine because it runs during LoadLegend
    // below, while both still exist.
    ScriptModal("FrmRelaFields", [&](Form& form) {
      shown = true;
      c.person(static_cast<FrmRelaFields&>(form));
    });
  }
  LoadLegend(path);

  EXPECT_EQ(shown, c.person != nullptr);
  // Holds for a cancelled load too: closing the relation dialog by its frame brings up no message.
  EXPECT_TRUE(TakeShown().empty());
  if (!c.after) {
    EXPECT_TRUE(Same(Snapshot(), before));
    return;
  }
  const auto& rows = f().FieldRows().Rows();
  // An ASSERT, since the loop indexes the rows and the expected rows together.
  ASSERT_EQ(rows.size(), c.after->size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& want = (*c.after)[i];
    EXPECT_EQ(rows[i].field, want.field) << i;
    EXPECT_EQ(rows[i].legendField, want.legendField) << i;
    EXPECT_EQ(rows[i].legendIndex, want.legendIndex) << i;
    if (want.symbolOf == kBlack) {
      const auto fill = Cast<IFillSymbol>(rows[i].symbol);
      EXPECT_EQ(fill->Color()->RGB(), 0) << i;
      EXPECT_EQ(fill->Outline()->Color()->RGB(), 0) << i;
    } else {
      EXPECT_EQ(DigestOf(rows[i].symbol), symbols[want.symbolOf]) << i;
    }
    // Each caption stays with its field; the list view shows the row's own picture.
    EXPECT_EQ(rows[i].caption, rows[i].field);
    // List view items count from 1 and rows from 0, so row 0 is item 1.
    const ListItem& item = LstViewFields().ListItems().Item(static_cast<int32_t>(i) + 1);
    EXPECT_EQ(item.SubItems(3), want.legendField);
    EXPECT_EQ(item.SubItems(4), want.legendIndex);
    // The array slot and the row must share one symbol, at the same index after the reordering.
    EXPECT_EQ(f().pFieldsSymbolArray->Symbol(static_cast<int32_t>(i)), rows[i].symbol);
  }
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LegendRelation, ::testing::ValuesIn(RelationCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(LegendFileTest, TheRelationDialogSpeaksTheDialogsLanguage) {
  Open("Русский");
  const std::string path = File("towns.leg");
  SaveTownsLegend(path);
  Choose("Parishes");
  // Q has no match by name, which is what makes the relation dialog open here.
  Rows({"Q"});
  std::string caption;
  ScriptModal("FrmRelaFields", [&](Form& form) {
    // Copied while the dialog is up and compared after the load has finished.
    caption = form.Caption();
    PressOK(static_cast<FrmRelaFields&>(form));
  });
  LoadLegend(path);
  EXPECT_EQ(caption, "Выбор полей");
  EXPECT_EQ(f().FieldRows().Rows().at(0).legendIndex, "1000");
  EXPECT_TRUE(TakeShown().empty());
}

TEST_F(LegendFileTest, EachLegendRowKeepsItsOwnSymbolSlot) {
  Open();
  // A chart whose middle bar is filled with markers: the bars after it keep their fields.
  const auto red = basMakeSymbols::MakeSimpleFillSymbol(0x0000FF, 0);
  // Colour numbers hold red in the lowest byte and blue in the third, so 0x0000FF is red and
  // 0xFF0000 is blue.
  const auto blue = basMakeSymbols::MakeSimpleFillSymbol(0xFF0000, 0);
  auto chartSymbol = New<BarChartSymbol>();
  chartSymbol->AddSymbol(red);
  chartSymbol->AddSymbol(New<MarkerFillSymbol>());
  chartSymbol->AddSymbol(blue);
  auto chart = New<MarkerElement>();
  chart->SetGeometry(New<Point>(1, 1));
  chart->SetSymbol(chartSymbol);
  // Names and values run in parallel. After the layer name and the two limits come the fields in
  // the order of the bars, so A belongs to the red symbol, B to the marker fill and C to the blue
  // one.
  Plotvik::SetElementProperties(chart, {"LayerName", "#Vmax#", "#Vmin#", "A", "B", "C"},
                                {std::string("Towns"), 10.0, 0.0, 1.0, 2.0, 3.0});
  // The chart is selected without being put into a graphics layer here; the save works from the
  // selection.
  map->SelectElement(chart);
  Choose("Towns");
  AnswerPath(File("slots.leg"));
  Press("CmdSaveLegend");
  ASSERT_TRUE(fs::exists(File("slots.leg")));
  TakeShown();

  // The reverse of the legend's order, so the load has to move the rows as well as hand out
  // symbols.
  Rows({"C", "B", "A"});
  LoadLegend(File("slots.leg"));
  EXPECT_EQ(Charted(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(RowColor(1), 0x0000FF);
  // The marker fill is checked by its kind and not by a colour. If its slot were skipped, blue
  // would land on B and row 3 would be left without its symbol.
  EXPECT_NE(As<IMarkerFillSymbol>(f().FieldRows().Rows().at(1).symbol), nullptr);
  EXPECT_EQ(RowColor(3), 0xFF0000);
  // Three symbols and three fields: the two lists must stay the same length, because a field finds
  // its symbol by position.
  EXPECT_EQ(f().pLegendSymbolArray->SymbolCount(), 3);
  EXPECT_EQ(f().LegendItems().size(), 3u);
  EXPECT_TRUE(TakeShown().empty());
}

TEST_F(LegendFileTest, ALegendLoadedWithoutChartRowsIsKeptForLater) {
  Open();
  const std::string path = File("towns.leg");
  SaveTownsLegend(path);
  Choose("Parishes");
  LoadLegend(path);
  EXPECT_TRUE(Charted().empty());
  // Each field carries its position in the legend's symbol array, in the order in which the chart
  // was saved.
  EXPECT_EQ(f().LegendItems(), (Plotvik::FieldArray{{"B", 0}, {"C", 1}, {"A", 2}}));
  EXPECT_EQ(f().pLegendSymbolArray->SymbolCount(), 3);
  EXPECT_TRUE(TakeShown().empty());
}

// ---- Hostile legend files -----------------------------------------------------------------

struct HostileLegend {
  // One bad file: how it is made, and the single message the dialog must answer it with.
  std::string name;
  // Writes the file into the test's folder from a good legend (its path); returns its path.
  std::function<std::string(LegendFileTest&, const std::string& good)> write;
  // The one message: its text contains this; a report when `report` is set.
  std::string says;
  // True expects the title "Unexpected Program Error"; false expects a message box with some other
  // title.
  bool report = true;
};

// Wraps a symbols set in the two-part layout of a legend file, with an empty values set beside it,
// so that a case can spoil the symbols and leave the rest well formed.
std::string WriteLegend(LegendFileTest& t, const Ref<IPropertySet>& symbols,
                        const std::string& name = "hostile.leg") {
  auto legend = New<PropertySet>();
  legend->SetProperty(Plotvik::kLegendSymbolsKey, symbols);
  legend->SetProperty(Plotvik::kLegendValuesKey, New<PropertySet>());
  Plotvik::SavePropertySetToFile(legend, t.File(name));
  return t.File(name);
}

// A good legend's symbols set with one entry changed.
std::function<std::string(LegendFileTest&, const std::string&)> Changed(std::string key,
                                                                        Variant value) {
  // Key and value are captured by copy because the returned function runs long after Changed has
  // returned.
  return [key, value](LegendFileTest& t, const std::string& good) {
    // Works on a set read from the good file and writes the result under another name, so the good
    // legend stays intact; the test still loads it afterwards.
    auto file = Plotvik::LoadPropertySetFromFile(good);
    auto symbols = Cast<IPropertySet>(file->GetProperty(Plotvik::kLegendSymbolsKey).AsObject());
    symbols->SetProperty(key, value);
    return WriteLegend(t, symbols);
  };
}

std::string Bytes(LegendFileTest& t, const std::string& name, const std::vector<uint8_t>& bytes) {
  testing_support::WriteBytes(t.File(name), bytes);
  return t.File(name);
}

// A good legend whose first row holds this symbol of this kind.
std::function<std::string(LegendFileTest&, const std::string&)> WithSymbol(std::string kind,
                                                                           Ref<ISymbol> symbol) {
  // Replaces the symbol and its type entry together. If they disagreed, the file would be refused
  // as a mismatch before its line width or picture scale came into question.
  return [kind, symbol](LegendFileTest& t, const std::string& good) {
    auto file = Plotvik::LoadPropertySetFromFile(good);
    auto symbols = Cast<IPropertySet>(file->GetProperty(Plotvik::kLegendSymbolsKey).AsObject());
    symbols->SetProperty("Symbol0", symbol);
    symbols->SetProperty("SymbolType0", kind);
    return WriteLegend(t, symbols);
  };
}

// An ordinary fill whose outline width is the one unusual thing about it.
Ref<ISymbol> Outlined(double width) {
  auto fill = basMakeSymbols::MakeSimpleFillSymbol(255, 0);
  auto outline = New<SimpleLineSymbol>();
  outline->SetWidth(width);
  fill->SetOutline(outline);
  return fill;
}

// Shared by the cases whose entries do not agree with the count, the types or the layout of a
// legend.
constexpr const char* kMismatch = "This file does not hold one fill symbol for each of its fields";

std::vector<HostileLegend> HostileLegends() {
  return {
      {"AParameterFile",
       [](LegendFileTest& t, const std::string&) {
         auto set = New<PropertySet>();
         set->SetProperty("TxtMaxValue", "20");
         // The count entry alone does not make this a legend: there is no symbols set around it
         // and there are no symbols to go with it.
         set->SetProperty("SymbolCount", int32_t{3});
         Plotvik::SavePropertySetToFile(set, t.File("hostile.leg"));
         return t.File("hostile.leg");
       },
       kMismatch, false},
      {"AnEntryBeyondTheCount", Changed("Field7", "Z"), kMismatch, false},
      {"AColourInPlaceOfASymbol",
       Changed("Symbol1", Ref<Object>(basMakeSymbols::MakeRgbColor(255))), kMismatch, false},
      {"ATypeOfNoKind", Changed("SymbolType0", "FillSymbol"), kMismatch, false},
      {"ACountThatIsNoNumber", Changed("SymbolCount", "three"), kMismatch, false},
      {"NoFields",
       [](LegendFileTest& t, const std::string&) {
         // A count of zero is consistent with having no entries, so this file gets a message of
         // its own instead of the mismatch text.
         auto symbols = New<PropertySet>();
         symbols->SetProperty(Plotvik::kLegendCountKey, int32_t{0});
         return WriteLegend(t, symbols);
       },
       "The file holds no fields: ", false},
      {"Truncated",
       [](LegendFileTest& t, const std::string& good) {
         auto bytes = testing_support::FileBytes(good);
         // The file keeps its beginning and loses its last nine bytes, so the failure comes from
         // the loader partway through reading and is shown as a report.
         bytes.resize(bytes.size() - 9);
         return Bytes(t, "hostile.leg", bytes);
       },
       "LoadPropertySetFromFile Line : 3"},
      {"AnotherEnding",
       [](LegendFileTest& t, const std::string& good) {
         // The bytes are those of a good legend; the ending of the name alone gets it refused.
         return Bytes(t, "legend.txt", testing_support::FileBytes(good));
       },
       "Neither a legend file (*.leg) nor a chart layer file (*.lyr)"},
      {"ALegendNamedAsALayerFile",
       [](LegendFileTest& t, const std::string& good) {
         // The ending decides which reader is used, so legend bytes under a layer file's name fail
         // in the reading of a layer file.
         return Bytes(t, "legend.lyr", testing_support::FileBytes(good));
       },
       "CmdLoadLegend_Click Line : 3"},
      {"Missing", [](LegendFileTest& t, const std::string&) { return t.File("gone.leg"); },
       " not exist!", false},
      // The reader names what is wrong with a path that is there but cannot be read.
      {"ALoopOfLinks",
       [](LegendFileTest& t, const std::string&) {
         // Each link points at the other. A link may be made before its target exists, and its
         // relative target is looked up in the link's own folder, so opening either one goes round
         // until the system gives up.
         std::filesystem::create_symlink("loop-b.leg", t.File("loop-a.leg"));
         std::filesystem::create_symlink("loop-a.leg", t.File("loop-b.leg"));
         return t.File("loop-a.leg");
       },
       "': Too many levels of symbolic links"},
      // Symbols no map can draw are refused as the dialog refuses a negative outline.
      {"AnOutlineOfAMillionPoints", WithSymbol("SimpleFillSymbol", Outlined(1e6)),
       "line width 1000000 is beyond what a map can draw"},
      {"ANegativeOutline", WithSymbol("SimpleFillSymbol", Outlined(-1)),
       "line width -1 is beyond what a map can draw"},
      {"APictureScaledToAlmostNothing",
       WithSymbol("PictureFillSymbol",
                  [] {
                    // Built in a lambda that is called on the spot, because the scale must be set
                    // before the symbol goes into the table. The scale is above zero, so a check
                    // against zero alone would let it through.
                    auto picture = New<PictureFillSymbol>();
                    picture->XScale = 1e-300;
                    return Ref<ISymbol>(picture);
                  }()),
       "picture scale"},
  };
}

class HostileLegendFile : public LegendFileTest,
                          public ::testing::WithParamInterface<HostileLegend> {};

// Puts a good legend in place first, then loads the bad file over it and requires that the
// controls, the symbol array and the field list are what they were.
TEST_P(HostileLegendFile, LeavesTheDialogAsItWasWithOneMessage) {
  const HostileLegend& c = GetParam();
  Open();
  const std::string good = File("towns.leg");
  SaveTownsLegend(good);
  // The bad file is made before the rows are set up, and from the good one, which therefore has to
  // be saved already.
  const std::string path = c.write(*this, good);
  Choose("Parishes");
  Rows({"P.A", "P.C"});
  // A legend loaded before, which a failed load must not replace either.
  LoadLegend(good);
  // Empties the list of messages so that the count below covers the bad load alone.
  TakeShown();
  const auto legendSymbols = f().pLegendSymbolArray;
  const auto legendItems = f().LegendItems();
  // Taken after the good load, so the rows already hold legend symbols and a partly applied bad
  // file would show as a difference.
  const DialogSnapshot before = Snapshot();

  LoadLegend(path);
  EXPECT_TRUE(Same(Snapshot(), before));
  EXPECT_EQ(f().pLegendSymbolArray, legendSymbols);
  EXPECT_EQ(f().LegendItems(), legendItems);
  const auto shown = TakeShown();
  ASSERT_EQ(shown.size(), 1u);
  // Compares two truth values, so a report where a plain message is expected fails just like the
  // opposite.
  EXPECT_EQ(shown[0].title == "Unexpected Program Error", c.report) << shown[0].text;
  // Looks for a part of the text, since several messages also carry a path.
  EXPECT_NE(shown[0].text.find(c.says), std::string::npos) << shown[0].text;
}

INSTANTIATE_TEST_SUITE_P(Files, HostileLegendFile, ::testing::ValuesIn(HostileLegends()),
                         [](const auto& info) { return info.param.name; });

TEST_F(LegendFileTest, ALegendWithoutFieldsIsNamedInTheDialogsLanguage) {
  Open("Русский");
  auto symbols = New<PropertySet>();
  symbols->SetProperty(Plotvik::kLegendCountKey, int32_t{0});
  // WriteLegend stores just the zero count, which is enough to reach the message about missing
  // fields without choosing a layer or any rows.
  const std::string path = WriteLegend(*this, symbols);
  LoadLegend(path);
  const auto shown = TakeShown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "В файле нет полей: " + path);
  EXPECT_EQ(shown[0].style, msgbox::Information);
}

TEST_F(LegendFileTest, AMissingFileIsNamedInItsMessage) {
  Open();
  LoadLegend(File("gone.leg"));
  const auto shown = TakeShown();
  ASSERT_EQ(shown.size(), 1u);
  // The whole text and the empty title are checked here, where the table of bad files checks a
  // part of the text.
  EXPECT_EQ(shown[0].text, "File " + File("gone.leg") + " not exist!");
  EXPECT_EQ(shown[0].title, "");
}

// ---- Saving -------------------------------------------------------------------------------

struct SaveCase {
  std::string name;
  // Selects what the case saves from; Towns has its charts.
  std::function<void(LegendFileTest&, Map&)> select;
  // Separate from written, because a prompt can be answered and the save still refused, as for
  // chart data on a plain marker.
  bool prompts = false;  // a file prompt opens (and is answered)
  bool written = false;
  // Leaves out the message about a finished save, which the test adds itself when written is true,
  // since it contains the path.
  std::vector<std::pair<std::string, std::string>> messages;  // text, title
};

// An element with no properties attached, which is what the cases without data need.
Ref<TextElement> Text() {
  auto text = New<TextElement>();
  text->SetGeometry(New<Point>(0, 0));
  text->SetText("x");
  return text;
}

std::vector<SaveCase> SaveCases() {
  // The title ends in a space, and the comparison is exact.
  const std::pair<std::string, std::string> onlyOne{"Select ONLY ONE chart on the map",
                                                    "Save legend "};
  const std::pair<std::string, std::string> noData{"no attached data", "info# 1"};
  return {
      {"NothingSelected", [](LegendFileTest&, Map&) {}, false, false, {onlyOne}},
      {"TwoChartsSelected",
       [](LegendFileTest&, Map& map) {
         const auto charts = map.BasicGraphicsLayer()->FindLayer("Towns_charts");
         // Selects the charts as whole groups; Towns has three, so more than one is selected.
         for (const auto& group : testing_support::ChartGroups(*charts)) map.SelectElement(group);
       },
       false,
       false,
       {onlyOne}},
      {"ATextWithoutData",
       [](LegendFileTest&, Map& map) { map.SelectElement(Text()); },
       false,
       false,
       {noData}},
      {"AGroupWithoutAChart",
       [](LegendFileTest&, Map& map) {
         auto group = New<GroupElement>();
         group->AddElement(Text());
         map.SelectElement(group);
       },
       false,
       false,
       {noData}},
      {"AChartGroup", [](LegendFileTest& t, Map&) { t.SelectFirstChart(); }, true, true, {}},
      {"AChartMarkerAlone",
       [](LegendFileTest& t, Map& map) {
         // The marker inside the group is selected directly and has to save just as the group
         // does.
         map.SelectElement(testing_support::ChartMarker(t.FirstChart()));
       },
       true,
       true,
       {}},
      {"ChartDataOnAPlainMarker",
       [](LegendFileTest& t, Map& map) {
         auto marker = Cast<MarkerElement>(testing_support::ChartMarker(t.FirstChart()));
         // Swaps the symbol and keeps the element's attached data. The data is enough for the
         // prompt to open, but with no chart symbol to take the fills from, no file is written.
         marker->SetSymbol(New<SimpleMarkerSymbol>());
         map.SelectElement(marker);
       },
       true,
       false,
       {{"No data for legend", "SaveLegendFromMarkerElement"}}},
  };
}

class SaveLegend : public LegendFileTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveLegend, SaysWhatItSavedOrWhyNot) {
  const SaveCase& c = GetParam();
  Open();
  Choose("Towns");
  Rows({"A", "B"});
  Charts();
  // Clears the selection so that what is selected comes from the case alone.
  map->UnselectAllElements();
  c.select(*this, *map);
  // Forgets the calls made up to here, so that the prompts and messages counted below belong to
  // the save.
  services->ClearCalls();
  const std::string path = File("saved.leg");
  // Queued just where a prompt is expected, so that no answer is left waiting in the other cases.
  if (c.prompts) AnswerPath(path);
  Press("CmdSaveLegend");

  EXPECT_EQ(FilePrompts().size(), c.prompts ? 1u : 0u);
  EXPECT_EQ(fs::exists(path), c.written);
  // The path box is filled by a finished save and stays empty after a refused one.
  EXPECT_EQ(Box("TxtLegendFile").Text(), c.written ? path : "");
  auto messages = c.messages;
  if (c.written) messages.push_back({"was saved to file " + path, ""});
  std::vector<std::pair<std::string, std::string>> shown;
  for (const auto& call : TakeShown()) shown.push_back({call.text, call.title});
  EXPECT_EQ(shown, messages);
  // A refused save must leave the dialog open as well.
  EXPECT_TRUE(f().Visible());
}

INSTANTIATE_TEST_SUITE_P(Selections, SaveLegend, ::testing::ValuesIn(SaveCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(LegendFileTest, TheSavePromptAndTheLegendPathBox) {
  Open();
  Choose("Towns");
  Rows({"A"});
  Charts();
  SelectFirstChart();
  f().initDir = "/maps/";
  Box("TxtLegendFile").SetText("/kept.leg");
  // The first prompt is cancelled and must leave the remembered folder alone; the second one is
  // answered and shows in its initDir that the folder was still "/maps/".
  AnswerCancel();
  Press("CmdSaveLegend");
  EXPECT_EQ(f().initDir, "/maps/");
  AnswerPath(File("a.leg"));
  Press("CmdSaveLegend");
  const auto prompts = FilePrompts();
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(prompts[1].file.fileName, "Towns_Legend.leg");
  EXPECT_EQ(prompts[1].file.filter, "Legend *.leg|*.leg");
  EXPECT_EQ(prompts[1].file.title, "Save legend ");
  EXPECT_EQ(prompts[1].file.initDir, "/maps/");
  // A finished save remembers the folder of the chosen file, with its trailing separator.
  EXPECT_EQ(f().initDir, Folder());
  // A path box that holds a path keeps it.
  EXPECT_EQ(Box("TxtLegendFile").Text(), "/kept.leg");
}

// ---- Prompts of the load ------------------------------------------------------------------

TEST_F(LegendFileTest, ACancelledOpenPromptChangesNothing) {
  Open();
  Choose("Towns");
  Rows({"A", "B"});
  f().initDir = "/maps/";
  // Brings up the button's tab before the snapshot; otherwise Press would switch tabs itself and
  // the two snapshots would differ for that reason.
  ShowTabOf("CmdLoadLegend");
  const DialogSnapshot before = Snapshot();
  AnswerCancel();
  Press("CmdLoadLegend");
  EXPECT_TRUE(Same(Snapshot(), before));
  EXPECT_EQ(f().initDir, "/maps/");
  const auto prompts = FilePrompts();
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].file.filter, "Legend (*.leg)|*.leg| Layer (*.lyr)|*.lyr");
  // Filters count from 1, so 2 is the layer file filter, in keeping with the suggested name
  // "Towns.lyr".
  EXPECT_EQ(prompts[0].file.filterIndex, 2);
  EXPECT_EQ(prompts[0].file.fileName, "Towns.lyr");
  EXPECT_EQ(prompts[0].file.title, "Open legend file");
  EXPECT_TRUE(TakeShown().empty());
}

TEST_F(LegendFileTest, ThePathChooserFillsTheBoxOrNothing) {
  auto& form = Open();
  form.initDir = "/maps/";
  AnswerCancel();
  // Setting the value from code is enough to bring up the prompt while the path box is empty.
  form.Get<CheckBox>("ChkLoadLegend").SetValue(true);
  EXPECT_EQ(Box("TxtLegendFile").Text(), "");
  EXPECT_EQ(form.initDir, "/maps/");
  form.Get<CheckBox>("ChkLoadLegend").SetValue(false);
  AnswerPath(File("chosen.leg"));
  form.Get<CheckBox>("ChkLoadLegend").SetValue(true);
  EXPECT_EQ(Box("TxtLegendFile").Text(), File("chosen.leg"));
  EXPECT_EQ(form.initDir, Folder());
  // With a path in the box, ticking asks nothing.
  form.Get<CheckBox>("ChkLoadLegend").SetValue(false);
  form.Get<CheckBox>("ChkLoadLegend").SetValue(true);
  // Five changes of the box make two prompts: the two ticks made while the path was empty. Neither
  // clearing the box nor the last tick asks for a file.
  EXPECT_EQ(FilePrompts().size(), 2u);
}

}  // namespace
}  // namespace dialog_test
