// The chart-field rows as a person changes them: sequences of operations, each followed by a
// check that the rows, their symbols, their pictures and their legend captions are paired, and
// that no field is both available and charted.
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "dialog/default_symbols.h"
#include "dialog/frm_grafuna.h"
#include "engine/error_handling.h"
#include "tests/dialog/grafuna_fixture.h"

namespace dialog_test {
namespace {

using namespace platform;

// One operation on the dialog and the state expected after it. The steps of a sequence run on the
// same dialog, each starting from the rows the last one left, so charted lists the whole outcome
// and not just the change. Steps are filled in by position, so the order of the fields matters and
// a new one belongs at the end with a default.
struct Step {
  const char* what;
  std::function<void(GrafunaTest&)> act;
  std::vector<std::string> charted;    // the chart fields afterwards, in order
  std::vector<int32_t> selected = {};  // the selected rows afterwards (from 1); unchecked when {}
  // Both colour flags compare only fields charted before and after the step; a field that has just
  // come in has no earlier colour.
  bool newColors = false;              // every row's colour changed in this step
  bool sameColors = false;             // no row's colour changed in this step
  // An exact count, so a step that leaves it at 0 also checks that nothing was reported.
  size_t reports = 0;                  // error reports this step shows
};

// One parameter of FieldRows. The name becomes part of the test's name, so it must be unique and,
// beyond spaces and commas, hold only letters, digits and underscores.
struct Sequence {
  const char* name;
  std::vector<Step> steps;
};

void In(GrafunaTest& t, std::vector<std::string> names) { t.MoveIn(names); }
// The default index of -1 goes with buttons named on their own; CmdUpDown is a pair, told apart by
// 0 for up and 1 for down.
void Press(GrafunaTest& t, const char* button, int16_t index = -1) {
  person::Click(t.Button(button, index));
}
void Back(GrafunaTest& t, std::vector<int32_t> rows) {
  t.SelectRows(rows);
  Press(t, "CmdFieldsBack");
}
void Up(GrafunaTest& t, std::vector<int32_t> rows) {
  t.SelectRows(rows);
  Press(t, "CmdUpDown", 0);
}
void Down(GrafunaTest& t, std::vector<int32_t> rows) {
  t.SelectRows(rows);
  Press(t, "CmdUpDown", 1);
}
// Runs the action while the outline symbol, which every new fill symbol takes its outline
// colour from, is missing, so that making a row's symbol fails.
void WithoutOutline(GrafunaTest& t, const std::function<void()>& act) {
  // The symbol is put back after the action because later steps need it: the sequence with
  // failures ends by moving C in successfully.
  auto outline = std::exchange(t.f().pDiagrOutLineSymbol, nullptr);
  act();
  t.f().pDiagrOutLineSymbol = outline;
}

// Steps that need no selection call this first, as an earlier step may have left a row selected.
void Deselect(GrafunaTest& t) {
  auto& items = t.LstViewFields().ListItems();
  for (int32_t k = 1; k <= items.Count(); ++k) items.Item(k).SetSelected(false);
}

const std::vector<Sequence>& Sequences() {
  using V = std::vector<std::string>;
  static const std::vector<Sequence> sequences = {
      {"in and out",
       {
           {"> with A and C",
            [](GrafunaTest& t) {
              In(t, {"A", "C"});
            },
            V{"A", "C"}},
           {"> with B", [](GrafunaTest& t) { In(t, {"B"}); }, V{"A", "C", "B"}, {}, false, true},
           {"< with rows 1 and 3",
            [](GrafunaTest& t) {
              // Rows count from 1: of A, C, B these are A and B, so only C stays.
              Back(t, {1, 3});
            },
            V{"C"}},
           {"> with the object ID", [](GrafunaTest& t) { In(t, {"OBJECTID"}); },
            V{"C", "OBJECTID"}},
           {"<<", [](GrafunaTest& t) { Press(t, "CmdFieldsBackAll"); }, V{}},
           {"<< on no rows", [](GrafunaTest& t) { Press(t, "CmdFieldsBackAll"); }, V{}},
       }},
      {"nothing to move",
       {
           {"> with nothing highlighted", [](GrafunaTest& t) { In(t, {}); }, V{}},
           {"> with A", [](GrafunaTest& t) { In(t, {"A"}); }, V{"A"}},
           {"< with no row selected",
            [](GrafunaTest& t) {
              Deselect(t);
              Press(t, "CmdFieldsBack");
            },
            V{"A"}},
           {"double click moves the highlighted",
            [](GrafunaTest& t) {
              // The available list counts its rows from 0, unlike the chart rows: with A charted
              // it holds OBJECTID, B, C, and row 2 is C.
              person::ClickRow(t.LstFields(), 2);
              person::DoubleClick(t.LstFields());
            },
            V{"A", "C"}},
       }},
      {"order",
       {
           {"> with A, B, C",
            [](GrafunaTest& t) {
              In(t, {"A", "B", "C"});
            },
            V{"A", "B", "C"}},
           {"B up", [](GrafunaTest& t) { Up(t, {2}); }, V{"B", "A", "C"}, {1}, false, true},
           {"B up again, first row", [](GrafunaTest& t) { Up(t, {1}); }, V{"B", "A", "C"}, {1}},
           {"A down", [](GrafunaTest& t) { Down(t, {2}); }, V{"B", "C", "A"}, {3}},
           {"last row down", [](GrafunaTest& t) { Down(t, {3}); }, V{"B", "C", "A"}, {3}},
           {"rows 2 and 3 down: only the first moves",
            [](GrafunaTest& t) {
              // From B, C, A only C moves, one place down to row 3, and it is then the only row
              // selected.
              Down(t, {2, 3});
            },
            V{"B", "A", "C"},
            {3}},
           {"up with no row selected",
            [](GrafunaTest& t) {
              Deselect(t);
              Press(t, "CmdUpDown", 0);
            },
            V{"B", "A", "C"},
            {},
            false,
            true},
           {"R", [](GrafunaTest& t) { Press(t, "CmdRandomStyles"); }, V{"B", "A", "C"}, {}, true},
           {"< with row 2 after the moves", [](GrafunaTest& t) { Back(t, {2}); }, V{"B", "C"}},
       }},
      {"a new layer starts afresh",
       {
           {"> with A and B",
            [](GrafunaTest& t) {
              In(t, {"A", "B"});
            },
            V{"A", "B"}},
           {"choose Wells", [](GrafunaTest& t) { person::Choose(t.CmbLayers(), 1); }, V{}},
           {"> with W2", [](GrafunaTest& t) { In(t, {"W2"}); }, V{"W2"}},
           {"R on one row", [](GrafunaTest& t) { Press(t, "CmdRandomStyles"); }, V{"W2"}, {}, true},
       }},
      {"failures leave the rows as they were",
       {
           {"> with A and B",
            [](GrafunaTest& t) {
              In(t, {"A", "B"});
            },
            V{"A", "B"}},
           {"> with C and OBJECTID failing",
            [](GrafunaTest& t) { WithoutOutline(t, [&t] {
                                   // Two fields fail and two reports are expected, whereas the
                                   // failing R below expects one report for its two rows.
                                   In(t, {"OBJECTID", "C"});
                                 }); },
            V{"A", "B"},
            {},
            false,
            true,
            2},
           {"R failing",
            [](GrafunaTest& t) { WithoutOutline(t, [&t] { Press(t, "CmdRandomStyles"); }); },
            V{"A", "B"},
            {},
            false,
            true,
            1},
           {"> with C", [](GrafunaTest& t) { In(t, {"C"}); }, V{"A", "B", "C"}},
       }},
      {"R on no rows",
       {
           {"R", [](GrafunaTest& t) { Press(t, "CmdRandomStyles"); }, V{}},
       }},
  };
  return sequences;
}

class FieldRows : public GrafunaTest, public ::testing::WithParamInterface<Sequence> {
 protected:
  // Keyed by field and not by row, so that a colour can be followed when its row moves up or down.
  std::map<std::string, int32_t> ColorsByField() {
    std::map<std::string, int32_t> colors;
    const auto fields = Charted();
    for (size_t k = 0; k < fields.size(); ++k) colors[fields[k]] = RowColor(int32_t(k + 1));
    return colors;
  }
};

TEST_P(FieldRows, StayPairedAfterEveryStep) {
  auto& f = Open();
  for (const Step& step : GetParam().steps) {
    SCOPED_TRACE(step.what);
    // Colours and the report count are taken before the action, since the checks below are about
    // what this step changed.
    const auto before = ColorsByField();
    const size_t reportsBefore = Reports().size();
    step.act(*this);
    // Read after the action, which may itself choose another layer. Index 1 is Wells, as in the
    // step that chooses it; any other index is taken as Towns.
    const auto& layer = f.Get<ComboBox>("CmbLayers").ListIndex() == 1 ? *wells : *towns;
    // Rows out of step end the whole sequence here, as the later steps build on them; the checks
    // below let it go on.
    ASSERT_TRUE(RowsArePaired(*this, f, layer));
    EXPECT_EQ(Charted(), step.charted);
    std::vector<std::string> captions;
    for (int32_t k = 1; k <= LstViewLegend().ListItems().Count(); ++k)
      captions.push_back(LstViewLegend().ListItems().Item(k).Text());
    EXPECT_EQ(captions, step.charted) << "captions follow their fields";
    if (!step.selected.empty()) {
      std::vector<int32_t> selected;
      for (int32_t k = 1; k <= LstViewFields().ListItems().Count(); ++k)
        if (LstViewFields().ListItems().Item(k).Selected()) selected.push_back(k);
      EXPECT_EQ(selected, step.selected);
    }
    for (const auto& [field, color] : ColorsByField()) {
      if (!before.count(field)) continue;
      if (step.newColors) {
        EXPECT_NE(color, before.at(field)) << field;
      }
      if (step.sameColors) {
        EXPECT_EQ(color, before.at(field)) << field;
      }
    }
    // Reports add up over the sequence, so the difference counts: the failing R finds 2 and leaves
    // 3, which gives 1.
    EXPECT_EQ(Reports().size() - reportsBefore, step.reports);
    EXPECT_TRUE(Messages().empty());
  }
}

TEST_F(GrafunaTest, ARowWhoseSymbolFailsIsReportedWhereItsColourIsChosen) {
  Open();
  WithoutOutline(*this, [this] { MoveIn({"B"}); });
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix; the
  // space in it keeps out longer names that begin alike.
  EXPECT_EQ(reports[0].location.rfind("SetRandomColor ", 0), 0u) << reports[0].location;
  EXPECT_EQ(reports[0].mode, ErrorHandling::kModeMessageBox);
  EXPECT_TRUE(Charted().empty());
  // The field that failed is still available, in its old place in the list.
  EXPECT_EQ(Available(), (std::vector<std::string>{"OBJECTID", "A", "B", "C"}));
}

INSTANTIATE_TEST_SUITE_P(Sequences, FieldRows, ::testing::ValuesIn(Sequences()),
                         [](const auto& info) {
                           // Test names may not hold spaces or commas: "in and out" becomes
                           // "in_and_out".
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           name.erase(std::remove(name.begin(), name.end(), ','), name.end());
                           return name;
                         });

// Rows filled in one pass draw colours of their own, and a seed repeats them.
TEST_F(GrafunaTest, RandomStylesDrawAColourPerRowFromOneSeededGenerator) {
  Open();
  MoveIn({"OBJECTID", "A", "B", "C"});
  const auto colors = [this] {
    std::vector<int32_t> c;
    for (int32_t k = 1; k <= 4; ++k) c.push_back(RowColor(k));
    return c;
  };
  // Seeded after the rows are in and just before the press, so that colours drawn while moving
  // them in cannot shift the sequence.
  basMakeSymbols::SeedRandomColor(7);
  person::Click(Button("CmdRandomStyles"));
  const auto first = colors();
  // A set drops duplicates, so a size of 4 means that no two rows share a colour.
  EXPECT_EQ(std::set<int32_t>(first.begin(), first.end()).size(), 4u);
  for (int32_t c : first) {
    // The strict bounds rule out black (0) and white (0xFFFFFF).
    EXPECT_GT(c, 0);
    EXPECT_LT(c, 0xFFFFFF);
  }
  person::Click(Button("CmdRandomStyles"));
  // Without a new seed the generator carries on from the first pass, so the second gives other
  // colours.
  EXPECT_NE(colors(), first);
  basMakeSymbols::SeedRandomColor(7);
  person::Click(Button("CmdRandomStyles"));
  EXPECT_EQ(colors(), first);
}

}  // namespace
}  // namespace dialog_test
