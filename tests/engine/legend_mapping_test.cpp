// Relating a legend's fields to the chosen fields: by simple names, by the user in the relation
// dialog (a fake that keeps its lists as the dialog does), and the mapping each case gives.
#include "engine/legend_mapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/error_of.h"

namespace {

using namespace Plotvik;
using testing_support::ErrorOf;

// What the user does in the shown dialog.
struct UserStep {
  // Relate moves a field out of the current list into the relations and Unrelate moves it back.
  // UnrelateAll reloads the lists, which drops automatic relations too. StrayRelation adds a
  // relation without looking at whether the field has one.
  enum Kind { Relate, Unrelate, UnrelateAll, StrayRelation } kind;
  std::string field;   // a current field's name
  std::string legend;  // a legend field's name (Relate, StrayRelation)
};

// The relation dialog's lists and public methods, with a scripted user.
class FakeRelaFields final : public IRelaFieldsDialog {
 public:
  std::vector<UserStep> user;
  bool closeByFrame = false;
  bool failLoad = false;
  // Points at the fixture's counter, because the dialog is gone by the time a test reads the
  // count. It must be set before ShowModal adds to it.
  int* timesShown = nullptr;

  // Keeps copies and leaves the lists alone. Load fills the lists from these copies at the first
  // touch, so this has to be called before the other methods.
  void PopulateArrays(const FieldArray& aFlds, const FieldArray& aFldsOld) override {
    aFldsCopy = aFlds;
    aFldsOldCopy = aFldsOld;
  }
  int16_t AutoMapping(bool NewFieldsOrder) override {
    Load();
    FieldRelations made = AutoRelations(LstFields, LstFieldsOld, NewFieldsOrder);
    for (const FieldRelation& r : made) {
      LstFieldsRel.push_back(r);
      // The field is found by its Index, as two fields may bear the same name. The legend list
      // stays whole, so one legend field can serve several fields.
      std::erase_if(LstFields, [&](const FieldRow& f) { return f.Index == r.FieldIndex; });
    }
    // Gives the upper index of the relations made, not their number: two relations give 1 and none
    // gives -1.
    return static_cast<int16_t>(static_cast<int>(made.size()) - 1);
  }
  bool ShowModal() override {
    ++*timesShown;
    for (const UserStep& step : user) Do(step);
    if (closeByFrame) {
      // The window unloads: the next touch reloads it with no relation.
      loaded = false;
      Load();
      return false;
    }
    return true;
  }
  void GetMappingArray(FieldRelations& relations) override {
    Load();
    // With no relation the caller's array is left as it was, so a caller that passes an empty one
    // reads "nothing related".
    if (!LstFieldsRel.empty()) relations = LstFieldsRel;
  }

 private:
  // Fills the lists once, until something clears the loaded flag. Setting the flag to false and
  // loading again is how the relations are dropped and the related fields come back to the current
  // list.
  void Load() {
    if (loaded) return;
    // Raised before the flag is set, so a later touch tries to load again and fails in the same
    // way.
    if (failLoad) platform::Raise(platform::kErrSubscript, "FrmRelaFields", "Cannot load");
    loaded = true;
    LstFields = aFldsCopy;
    LstFieldsOld = aFldsOldCopy;
    LstFieldsRel.clear();
  }
  static const FieldRow& Named(const FieldArray& list, const std::string& name) {
    auto row =
        std::find_if(list.begin(), list.end(), [&](const FieldRow& f) { return f.Name == name; });
    EXPECT_NE(row, list.end()) << name;
    return *row;
  }
  void Do(const UserStep& step) {
    switch (step.kind) {
      case UserStep::Relate: {
        // A copy, because the erase below takes the row out of the list it was found in. The
        // legend row can stay a reference, as that list does not change here.
        const FieldRow current = Named(LstFields, step.field);
        const FieldRow& legend = Named(LstFieldsOld, step.legend);
        LstFieldsRel.push_back({current.Name + "<->" + legend.Name, current.Index, legend.Index});
        std::erase(LstFields, current);
        break;
      }
      case UserStep::Unrelate: {
        // Relations carry their field's name only as the start of their text. The "<->" in the
        // searched prefix keeps field A from matching a relation of field AB.
        auto r = std::find_if(
            LstFieldsRel.begin(), LstFieldsRel.end(),
            [&](const FieldRelation& r) { return r.Text.starts_with(step.field + "<->"); });
        ASSERT_NE(r, LstFieldsRel.end());
        // Uses the field's Index as its position in the copied array, which holds for rows made by
        // Fields. The field returns to the end of the list, not to its old place.
        LstFields.push_back(aFldsCopy[static_cast<size_t>(r->FieldIndex)]);
        LstFieldsRel.erase(r);
        break;
      }
      case UserStep::UnrelateAll:
        loaded = false;
        Load();
        break;
      case UserStep::StrayRelation: {
        // A second relation of a field, as a dialog that relates a field twice hands back.
        const FieldRow& current = Named(aFldsCopy, step.field);
        // The field is looked up in the copied array, because a field that is already related no
        // longer stands in the current list.
        const FieldRow& legend = Named(LstFieldsOld, step.legend);
        LstFieldsRel.push_back({current.Name + "<->" + legend.Name, current.Index, legend.Index});
        break;
      }
    }
  }

  FieldArray aFldsCopy, aFldsOldCopy;
  FieldArray LstFields, LstFieldsOld;
  FieldRelations LstFieldsRel;
  bool loaded = false;
};

// Makes rows whose Index is their position: the size is read before the row is added, so A, B, C
// get 0, 1, 2.
FieldArray Fields(const std::vector<std::string>& names) {
  FieldArray rows;
  for (const auto& name : names) rows.push_back({name, static_cast<int16_t>(rows.size())});
  return rows;
}

// Installs a factory of fake dialogs for a scope, each set up by the test.
class LegendMappingTest : public ::testing::Test {
 protected:
  // The factory reads the fixture's settings when a dialog is asked for, not here, so a test may
  // change them between two mappings and the next dialog follows.
  LegendMappingTest() {
    FrmRelaFields = [this] {
      auto dialog = std::make_shared<FakeRelaFields>();
      dialog->user = user;
      dialog->closeByFrame = closeByFrame;
      dialog->failLoad = failLoad;
      dialog->timesShown = &shown;
      last = dialog;
      ++made;
      return dialog;
    };
  }
  // The factory holds a pointer to this fixture, so it must not stay installed after the fixture
  // is gone.
  ~LegendMappingTest() override { FrmRelaFields = nullptr; }

  std::vector<UserStep> user;
  bool closeByFrame = false;
  bool failLoad = false;
  int made = 0;
  int shown = 0;
  // Weak, so that it does not keep the dialog alive: it expires once the code under test has let
  // its dialog go. It also counts as expired when no dialog was made.
  std::weak_ptr<FakeRelaFields> last;
};

// The legend side of a mapping row.
struct Related {
  std::string legendName;
  int16_t legendIndex;
};

// Checks the mapping together with the way it came about. An unrelated field is expected with an
// empty legend name and 1000 plus its own index, so the second field (index 1) gives 1001.
TEST_F(LegendMappingTest, RelationCasesGiveTheirMappings) {
  using S = UserStep;
  struct Case {
    const char* what;
    std::vector<std::string> chosen, legend;
    bool automatic;
    std::vector<UserStep> user;
    // Whether ShowModal is expected to run. A dialog can be made for its automatic relations and
    // still not be shown.
    bool shown;
    std::vector<Related> mapping;  // one per chosen field
  };
  const std::vector<Case> cases = {
      {"every field by its simple name: no dialog",
       {"T1.POP", "T1.AREA"},
       {"AREA", "POP"},
       true,
       {},
       false,
       {{"POP", 1}, {"AREA", 0}}},
      {"not automatic: shown although every field is related",
       {"T1.POP", "T1.AREA"},
       {"AREA", "POP"},
       false,
       {},
       true,
       {{"POP", 1}, {"AREA", 0}}},
      {"letter case ignored, a longer name no match",
       {"a.pop", "POP"},
       {"POP2", "b.POP"},
       true,
       {},
       false,
       {{"b.POP", 1}, {"b.POP", 1}}},
      {"an unmatched field shows the dialog, and stays unrelated",
       {"T1.POP", "T1.AREA"},
       {"POP", "DENS"},
       true,
       {},
       true,
       {{"POP", 0}, {"", 1001}}},
      {"only the middle one of three, to legend row 4",
       {"A", "B", "C"},
       {"V", "W", "X", "Y", "t.B"},
       true,
       {},
       true,
       {{"", 1000}, {"t.B", 4}, {"", 1002}}},
      {"one field matching two legend fields takes the first; the other field still shows the "
       "dialog",
       {"A", "B"},
       {"Z.A", "A"},
       true,
       {},
       true,
       {{"Z.A", 0}, {"", 1001}}},
      {"two fields matching one legend field both take it",
       {"X.A", "Y.A"},
       {"A"},
       true,
       {},
       false,
       {{"A", 0}, {"A", 0}}},
      {"empty simple names never match: x. against y.",
       {"x."},
       {"y."},
       true,
       {},
       true,
       {{"", 1000}}},
      {"related by hand",
       {"A", "B"},
       {"P", "Q"},
       true,
       {{S::Relate, "B", "Q"}, {S::Relate, "A", "Q"}},
       true,
       {{"Q", 1}, {"Q", 1}}},
      {"an automatic relation undone by hand",
       {"POP", "AREA"},
       {"POP", "AREA"},
       false,
       {{S::Unrelate, "POP", ""}},
       true,
       {{"", 1000}, {"AREA", 1}}},
      {"all undone, then one related by hand",
       {"POP", "AREA"},
       {"POP", "AREA"},
       false,
       {{S::UnrelateAll, "", ""}, {S::Relate, "AREA", "POP"}},
       true,
       {{"", 1000}, {"POP", 0}}},
      {"OK with no relation at all", {"A", "B"}, {"P"}, true, {}, true, {{"", 1000}, {"", 1001}}},
      {"a field related twice takes its first relation",
       {"A"},
       {"P", "Q"},
       false,
       {{S::Relate, "A", "Q"}, {S::StrayRelation, "A", "P"}},
       true,
       {{"Q", 1}}},
      {"a legend without fields: no dialog",
       {"A", "B"},
       {},
       false,
       {},
       false,
       {{"", 1000}, {"", 1001}}},
      {"no chosen fields, automatic: no dialog", {}, {"P"}, true, {}, false, {}},
      {"no chosen fields, not automatic: shown", {}, {"P"}, false, {}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    user = c.user;
    const FieldArray chosen = Fields(c.chosen);
    const FieldMapping mapping = MapLegendFields(chosen, Fields(c.legend), c.automatic, false);
    EXPECT_TRUE(last.expired()) << "the dialog is let go";
    ASSERT_EQ(mapping.size(), c.mapping.size());
    for (size_t i = 0; i < mapping.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(mapping[i].Name, chosen[i].Name);
      EXPECT_EQ(mapping[i].Index, chosen[i].Index);
      EXPECT_EQ(mapping[i].LegendName, c.mapping[i].legendName);
      EXPECT_EQ(mapping[i].LegendIndex, c.mapping[i].legendIndex);
    }
    // The dialog is made only for a legend with fields.
    EXPECT_EQ(made, c.legend.empty() ? 0 : 1);
    EXPECT_EQ(shown, c.shown ? 1 : 0);
    // The counters live in the fixture, so they start again from zero for the next case.
    made = shown = 0;
  }
}

// A and P do not match by name, so the first call reaches ShowModal. There the frame's close gives
// the cancel error instead of a mapping with A unrelated.
TEST_F(LegendMappingTest, ClosedByTheFrameOrFailingGivesNoMapping) {
  closeByFrame = true;
  EXPECT_EQ(ErrorOf([&] { MapLegendFields(Fields({"A"}), Fields({"P"}), true, false); }),
            platform::kErrCancel);
  EXPECT_TRUE(last.expired());

  closeByFrame = false;
  failLoad = true;
  // The load error raised inside the dialog reaches the caller with its own number, and the dialog
  // is still let go on that path.
  EXPECT_EQ(ErrorOf([&] { MapLegendFields(Fields({"A"}), Fields({"P"}), true, false); }),
            platform::kErrSubscript);
  EXPECT_TRUE(last.expired());

  // With no factory installed there is no dialog to ask, and the call fails instead of mapping by
  // names alone.
  FrmRelaFields = nullptr;
  EXPECT_EQ(ErrorOf([&] { MapLegendFields(Fields({"A"}), Fields({"P"}), true, false); }),
            platform::kErrObjectNotSet);
}

TEST_F(LegendMappingTest, RelationToNoLegendFieldFailsTheMapping) {
  // A relation whose legend index lies outside the legend table.
  FieldArray legend = Fields({"P"});
  // The table has one row, so index 3 points past its end. The relation made by hand carries this
  // index back to the mapping.
  legend[0].Index = 3;
  user = {{UserStep::Relate, "A", "P"}};
  EXPECT_EQ(ErrorOf([&] { MapLegendFields(Fields({"A"}), legend, false, false); }),
            platform::kErrSubscript);
}

// The flag picks whose order the relations follow: true gives the order of the current fields (C,
// A, B), false that of the legend (A, B, C). The pairs are the same both times.
TEST(AutoRelations, OrderFollowsTheFlagAndTheSetDoesNot) {
  const FieldArray current = Fields({"t.C", "t.A", "t.B"});
  const FieldArray legend = Fields({"A", "B", "C"});
  auto texts = [](const FieldRelations& relations) {
    std::vector<std::string> t;
    for (const auto& r : relations) t.push_back(r.Text);
    return t;
  };
  EXPECT_EQ(texts(AutoRelations(current, legend, true)),
            (std::vector<std::string>{"t.C<->C", "t.A<->A", "t.B<->B"}));
  EXPECT_EQ(texts(AutoRelations(current, legend, false)),
            (std::vector<std::string>{"t.A<->A", "t.B<->B", "t.C<->C"}));
  const FieldRelations first = AutoRelations(current, legend, false);
  // The indexes still point into the two input arrays, whatever the order: t.A is row 1 of the
  // current fields and A is row 0 of the legend.
  EXPECT_EQ(first[0], (FieldRelation{"t.A<->A", 1, 0}));
}

// Only the first dot splits, so "a.b.POP" gives "b.POP". A name without a dot stays whole, and one
// that ends at its first dot gives an empty text.
TEST(SimpleName, IsThePartAfterTheFirstDot) {
  struct Case {
    const char* name;
    const char* simple;
  };
  for (const Case& c : {Case{"T1.POP", "POP"}, Case{"a.b.POP", "b.POP"}, Case{"POP", "POP"},
                        Case{"x.", ""}, Case{"", ""}, Case{".A", "A"}}) {
    EXPECT_EQ(SimpleName(c.name), c.simple) << c.name;
  }
}

}  // namespace
