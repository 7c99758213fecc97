// The field relation dialog as the engine's legend mapping drives it and a person uses it:
// one table of relation cases with the mapping each gives, the sort of the returned fields,
// the dialog's own methods, and its picture in both languages.

#include "layerfiles/frm_rela_fields.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/legend_mapping.h"
#include "tests/layerfiles/dialog_fixture.h"
#include "tests/support/error_of.h"

namespace layerfiles_test {
namespace {

using namespace platform;
using LayerFiles::FrmRelaFields;
using Plotvik::FieldArray;
using Plotvik::FieldMapping;
using Plotvik::FieldMappingRow;
using testing_support::ErrorOf;

// Fields indexed by their rows.
FieldArray Fields(const std::vector<std::string>& names) {
  FieldArray fields;
  for (size_t i = 0; i < names.size(); ++i) fields.push_back({names[i], static_cast<int16_t>(i)});
  return fields;
}

// A person at the dialog.
void Relate(FrmRelaFields& d, int32_t current, int32_t legend) {
  // Both lists need a chosen row before the button relates them. The numbers are rows as the lists
  // stand now, not field indexes: a related field leaves the current list and the rows below it
  // move up.
  person::ClickRow(d.LstFields(), current);
  person::ClickRow(d.LstFieldsOld(), legend);
  person::Click(d.CmdFieldRelationON());
}
void Unrelate(FrmRelaFields& d, int32_t relation) {
  // The row counts within the relation list, which runs in the order the relations were made.
  person::ClickRow(d.LstFieldsRel(), relation);
  person::Click(d.CmdFieldRelationOFF());
}
void PressOK(FrmRelaFields& d) { person::Click(d.CmdOK()); }

// The mapping of a related and an unrelated row.
FieldMappingRow To(const FieldArray& fields, size_t row, const std::string& legend,
                   int16_t legendIndex) {
  return {fields[row].Name, fields[row].Index, legend, legendIndex};
}
FieldMappingRow Unrelated(const FieldArray& fields, size_t row) {
  // An unrelated field gets an empty legend name and 1000 plus its row in the array, not plus its
  // own index: a field {"B", 7} at row 1 gives 1001.
  return {fields[row].Name, fields[row].Index, "", static_cast<int16_t>(1000 + row)};
}

// One row of the table. The person member does double duty: it scripts the dialog and, when null,
// also states that the mapping must come about without the dialog.
struct RelationCase {
  std::string name;
  FieldArray current;
  FieldArray legend;
  // Matching by name runs either way. When false, the dialog shows even if matching has related
  // every field, as with POP to POP below; when true, it shows only while a current field is left
  // over.
  bool automatic = false;
  // What the person does in the shown dialog; none: the dialog must not show.
  std::function<void(FrmRelaFields&)> person;
  // The mapping, or none when the load is cancelled (32755).
  std::optional<FieldMapping> mapping;
};

// The cases outlive this call, so they hold copies of the arrays and the lambdas capture none of
// the locals.
std::vector<RelationCase> Cases() {
  const FieldArray t1 = Fields({"T1.POP", "T1.AREA"});
  const FieldArray ab = Fields({"A", "B"});
  // Both names reduce to A, and so do both legend fields A and Z.A. The first legend match wins
  // and stays available, so both current fields map to legend row 0.
  const FieldArray xy = Fields({"X.A", "Y.A"});
  // The indexes 3 and 7 differ from the rows 0 and 1, so a mix-up of row and index shows in the
  // result.
  const FieldArray indexed = {{"A", 3}, {"B", 7}};
  // The simple name of "x." is empty, as is that of "y."; two empty names must not count as equal.
  const FieldArray x = Fields({"x."});
  return {
      {"ByTheSimpleNameThenOK", t1, Fields({"POP", "DENS"}), false, PressOK,
       FieldMapping{To(t1, 0, "POP", 0), Unrelated(t1, 1)}},
      {"EveryFieldRelatedAutomaticallyShowsNoDialog", Fields({"a.pop", "b.AREA"}),
       Fields({"area", "POP"}), true, nullptr,
       FieldMapping{{"a.pop", 0, "POP", 1}, {"b.AREA", 1, "area", 0}}},
      {"EachCurrentFieldOnceTheSameLegendFieldTwice", xy, Fields({"A", "Z.A"}), true, nullptr,
       FieldMapping{To(xy, 0, "A", 0), To(xy, 1, "A", 0)}},
      {"EmptySimpleNamesDoNotMatch", x, Fields({"y."}), true, PressOK,
       FieldMapping{Unrelated(x, 0)}},
      {"ManualRelate", ab, Fields({"P", "Q"}), false,
       [](FrmRelaFields& d) {
         // Takes B from row 1 and P from row 0, which leaves A alone in the current list.
         Relate(d, 1, 0);
         EXPECT_EQ(Rows(d.LstFields()), std::vector<std::string>{"A"});
         EXPECT_EQ(Rows(d.LstFieldsRel()), std::vector<std::string>{"B<->P"});
         PressOK(d);
       },
       FieldMapping{Unrelated(ab, 0), To(ab, 1, "P", 0)}},
      {"ARelationNeedsBothFieldsChosen", ab, Fields({"P"}), false,
       [](FrmRelaFields& d) {
         // Only a current field is chosen here and no relation exists, so both buttons must leave
         // the lists as they are.
         person::ClickRow(d.LstFields(), 0);
         person::Click(d.CmdFieldRelationON());
         person::Click(d.CmdFieldRelationOFF());
         EXPECT_EQ(d.LstFieldsRel().ListCount(), 0);
         EXPECT_EQ(Rows(d.LstFields()), (std::vector<std::string>{"A", "B"}));
         PressOK(d);
       },
       FieldMapping{Unrelated(ab, 0), Unrelated(ab, 1)}},
      {"ManualRelateAndUnrelate", ab, Fields({"P", "Q"}), false,
       [](FrmRelaFields& d) {
         Relate(d, 0, 1);
         // A has left the list after the first relation, so row 0 is now B. The relations are
         // A<->Q and B<->P, and undoing row 0 below removes the one of A.
         Relate(d, 0, 0);
         Unrelate(d, 0);
         EXPECT_EQ(Rows(d.LstFields()), std::vector<std::string>{"A"});
         EXPECT_EQ(Rows(d.LstFieldsRel()), std::vector<std::string>{"B<->P"});
         PressOK(d);
       },
       FieldMapping{Unrelated(ab, 0), To(ab, 1, "P", 0)}},
      {"UnrelateFindsTheFieldByItsIndex", indexed, Fields({"P"}), false,
       [](FrmRelaFields& d) {
         Relate(d, 1, 0);
         Unrelate(d, 0);
         EXPECT_EQ(Rows(d.LstFields()), (std::vector<std::string>{"A", "B"}));
         // The second cell of a row carries the field's index. The 7 shows that B came back with
         // its own index and not with its row.
         EXPECT_EQ(d.LstFields().List(1, 1).ToInteger(), 7);
         Relate(d, 0, 0);
         PressOK(d);
       },
       FieldMapping{{"A", 3, "P", 0}, {"B", 7, "", 1001}}},
      {"AllOffAfterTheAutomaticRelation", Fields({"POP"}), Fields({"POP"}), false,
       [](FrmRelaFields& d) {
         // The relation is already there when the dialog opens, although the case does not ask for
         // automatic mapping.
         EXPECT_EQ(d.LstFieldsRel().ListCount(), 1);
         person::Click(d.CmdFieldsOffAll());
         EXPECT_EQ(Rows(d.LstFields()), std::vector<std::string>{"POP"});
         PressOK(d);
       },
       FieldMapping{Unrelated(Fields({"POP"}), 0)}},
      {"AutoButtonRelatesWhatIsLeft", Fields({"T.POP", "T.AREA"}), Fields({"AREA", "POP"}), false,
       [](FrmRelaFields& d) {
         person::Click(d.CmdFieldsOffAll());
         person::Click(d.CmdAuto());
         // The relations follow the order of the current fields, not of the legend: T.POP comes
         // first although POP is at legend row 1.
         EXPECT_EQ(Rows(d.LstFieldsRel()),
                   (std::vector<std::string>{"T.POP<->POP", "T.AREA<->AREA"}));
         PressOK(d);
       },
       FieldMapping{{"T.POP", 0, "POP", 1}, {"T.AREA", 1, "AREA", 0}}},
      {"OKWithNoRelationRelatesNothing", ab, Fields({"P"}), false, PressOK,
       FieldMapping{Unrelated(ab, 0), Unrelated(ab, 1)}},
      {"CloseByTheFrameCancels", ab, Fields({"P", "Q"}), false,
       [](FrmRelaFields& d) {
         // A relation made before the close must not leak out: the load ends with the cancel error
         // instead of a mapping.
         Relate(d, 0, 0);
         person::CloseByFrame(d);
       },
       std::nullopt},
      {"CloseByTheFrameWithAutomaticRelationsCancels", Fields({"T.POP", "T.AREA"}), Fields({"POP"}),
       true, [](FrmRelaFields& d) { person::CloseByFrame(d); }, std::nullopt},
      {"NoChosenFields", {}, Fields({"P"}), false, PressOK, FieldMapping{}},
      {"NoLegendFieldsShowsNoDialog",
       ab,
       {},
       false,
       nullptr,
       FieldMapping{Unrelated(ab, 0), Unrelated(ab, 1)}},
  };
}

class RelaFieldsTest : public ::testing::TestWithParam<RelationCase> {
 protected:
  RelaFieldsTest() { LayerFiles::InstallRelaFieldsDialog(); }
  // The engine reaches the dialog through this global, so it is cleared for the tests that follow.
  // The body runs before the members below are destroyed, so the dialog is unhooked while the
  // services still exist.
  ~RelaFieldsTest() override { Plotvik::FrmRelaFields = nullptr; }

  ScopedScriptedServices services;
  ScopedModalScripts scripts;
  ScopedLanguage language{kEnglish};
};

TEST_P(RelaFieldsTest, GivesItsMapping) {
  const RelationCase& c = GetParam();
  bool shown = false;
  if (c.person) {
    ScriptModal("FrmRelaFields", [&](Form& f) {
      // The script runs only when the modal form of this name shows, which makes the flag proof
      // that it did and the cast below valid.
      shown = true;
      c.person(static_cast<FrmRelaFields&>(f));
    });
  }
  FieldMapping mapping;
  const int32_t error =
      ErrorOf([&] { mapping = Plotvik::MapLegendFields(c.current, c.legend, c.automatic, false); });

  EXPECT_EQ(shown, c.person != nullptr);
  if (c.mapping) {
    EXPECT_EQ(error, 0);
    EXPECT_EQ(mapping, *c.mapping);
  } else {
    EXPECT_EQ(error, kErrCancel);
  }
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(services->CallsOf("MsgBox").empty()) << ShownMessages(*services).front();
}

// The case names become test names, so they must be unique and consist of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RelaFieldsTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// ---- The returned fields' order -----------------------------------------------------------

class RelaFieldsDialogTest : public ::testing::Test {
 protected:
  ScopedScriptedServices services;
  ScopedModalScripts scripts;
  ScopedLanguage language{kEnglish};
  // Declared last, so that the services, scripts and language exist before the form is built and
  // until it is destroyed.
  FrmRelaFields d;
};

TEST_F(RelaFieldsDialogTest, FieldsComeBackInTheOrderOfTheirIndexesAsNumbers) {
  std::vector<std::string> names;
  // Twelve names reach F10 and F11, which a sort by text would put between F1 and F2.
  for (int i = 0; i < 12; ++i) names.push_back("F" + std::to_string(i));
  d.PopulateArrays(Fields(names), Fields({"Z"}));
  EXPECT_EQ(d.AutoMapping(false), -1);
  d.Show();
  // Relating from the highest row down keeps the rows above in place, so rows 10, 5 and 2 are F10,
  // F5 and F2.
  Relate(d, 10, 0);
  Relate(d, 5, 0);
  Relate(d, 2, 0);
  Unrelate(d, 0);  // F10
  // With F10 gone the relations are F5 and F2, so row 1 is F2. The fields thus return in the order
  // 10, 2, 5 and have to be sorted in.
  Unrelate(d, 1);  // F2
  Unrelate(d, 0);  // F5

  EXPECT_EQ(Rows(d.LstFields()), names);
  EXPECT_EQ(d.LstFieldsRel().ListCount(), 0);
}

TEST_F(RelaFieldsDialogTest, SortsOnACellAndRefusesACellTheEntriesLack) {
  ListTable table = {{"b", int16_t{10}}, {"B", int16_t{2}}, {"a", int16_t{2}}};
  // The last argument chooses comparison as text (true) or as numbers (false). The two entries
  // with 2 keep their order, B before a.
  EXPECT_TRUE(d.aSort(table, 1, false));
  EXPECT_EQ(table, (ListTable{{"B", int16_t{2}}, {"a", int16_t{2}}, {"b", int16_t{10}}}));
  EXPECT_TRUE(d.aSort(table, 1, true));  // as text: "10" before "2"
  EXPECT_EQ(table, (ListTable{{"b", int16_t{10}}, {"B", int16_t{2}}, {"a", int16_t{2}}}));
  EXPECT_TRUE(d.aSort(table, 0, true));  // letter case ignored, stable
  EXPECT_EQ(table, (ListTable{{"a", int16_t{2}}, {"b", int16_t{10}}, {"B", int16_t{2}}}));
  ListTable empty;
  EXPECT_TRUE(d.aSort(empty, 1, true));
  // Checked before the refused sort below, which does show a message: sorting, even of an empty
  // table, must be silent.
  EXPECT_TRUE(services->Calls().empty());

  // The entries have cells 0 and 1, so cell 2 is refused before anything moves.
  const ListTable before = table;
  EXPECT_FALSE(d.aSort(table, 2, true));
  EXPECT_EQ(table, before);
  EXPECT_EQ(ShownMessages(*services),
            std::vector<std::string>{"aSort: Номер колонки ( 2 ) < 0 или >1"});
}

TEST_F(RelaFieldsDialogTest, SimpleNames) {
  EXPECT_EQ(FrmRelaFields::SimpleName("T1.POP"), "POP");
  // The cut is at the first dot, so later dots stay in the name.
  EXPECT_EQ(FrmRelaFields::SimpleName("a.b.POP"), "b.POP");
  EXPECT_EQ(FrmRelaFields::SimpleName("POP"), "POP");
  EXPECT_EQ(FrmRelaFields::SimpleName("x."), "");
}

TEST_F(RelaFieldsDialogTest, PopulatingDoesNotLoadAndAnUnloadedDialogHandsBackNothing) {
  d.PopulateArrays(Fields({"A"}), Fields({"A"}));
  EXPECT_FALSE(d.Loaded());
  // A marker entry shows whether the call touches the array: it stays while the dialog is unloaded
  // and is replaced, not appended to, once AutoMapping has run.
  Plotvik::FieldRelations relations{{"kept", 1, 2}};
  d.GetMappingArray(relations);
  EXPECT_EQ(relations, (Plotvik::FieldRelations{{"kept", 1, 2}}));
  EXPECT_EQ(d.AutoMapping(true), 0);
  d.GetMappingArray(relations);
  EXPECT_EQ(relations, (Plotvik::FieldRelations{{"A<->A", 0, 0}}));
}

// ---- Pictures -----------------------------------------------------------------------------

class RelaFieldsPicture : public RelaFieldsDialogTest,
                          public ::testing::WithParamInterface<std::string> {};

TEST_P(RelaFieldsPicture, ShowsEveryControlAtItsPlaceInTheLanguage) {
  language.Set(GetParam());
  // POP and AREA find their match, T1.DENS is left over and OTHER at legend row 2 stays free to be
  // clicked.
  d.PopulateArrays(Fields({"T1.POP", "T1.AREA", "T1.DENS"}), Fields({"POP", "AREA", "OTHER"}));
  d.AutoMapping(false);
  d.Show();
  person::ClickRow(d.LstFieldsOld(), 2);
  const bool russian = GetParam() == kRussian;
  EXPECT_EQ(d.Caption(), russian ? "Выбор полей" : "Select fields");
  EXPECT_EQ(d.CmdOK().Caption(), russian ? "ОК" : "OK");
  EXPECT_EQ(d.Get<Label>("Label3").Caption(), russian ? "Установленное соответствие" : "Relation");

  const Picture p = DrawForm(d);
  p.SavePng(PicturePath("FrmRelaFields", "relate", russian ? "ru" : "en"));
  EXPECT_EQ(p.Width(), Px(9348));
  EXPECT_EQ(p.Height(), Px(4296));
  ExpectControlsAtDesignPlaces(p, d);
  // The chosen legend field is highlighted in its list, the relations fill theirs.
  const int32_t highlight = ResolveColor(static_cast<int32_t>(0x8000000Du));
  // Lower bounds instead of exact counts leave room for differences in how the text is rendered.
  EXPECT_GT(Count(p, PlaceOf(d.LstFieldsOld()), highlight), 100);
  EXPECT_GT(Count(p, PlaceOf(d.LstFieldsRel()), kBlack), 20);
}

INSTANTIATE_TEST_SUITE_P(Languages, RelaFieldsPicture, ::testing::Values(kEnglish, kRussian),
                         [](const auto& info) { return info.param == kRussian ? "ru" : "en"; });

}  // namespace
}  // namespace layerfiles_test
