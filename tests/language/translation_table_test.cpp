/*
 * Checks the translation table itself, without a form: how many rows each dialog has, that no
 * property is set twice, and that sample texts, captions and the choice of language come out
 * exactly. CountRows and Find do the reading for the tests, Find telling a missing row from one
 * whose texts are empty. The names of the placement options are also compared with the message
 * texts of the list view module, so the two sources have to change together.
 */
#include "language/translation_table.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "language/message_texts.h"

namespace {

using namespace TranslateGrafuna;

// The rows that give the placement grid's options their names.
bool IsPlacementToolTip(const Translation& row) {
  // Items 5 and 14 have tool tip rows with empty texts, which this does not match, so they stay in
  // the count. That leaves 13 of the grid's 15 options to be filtered out.
  return row.control == "OpChartPosition" && row.property == Property::ToolTipText &&
         !row.english.empty();
}

// Each counted row is either empty or has text, so rows equals withText plus empty.
struct Counts {
  int rows = 0;
  int withText = 0;
  int empty = 0;
};

// Tallies a dialog's rows, passing over those the filter accepts; a null filter counts them all.
Counts CountRows(std::string_view dialog, bool (*leaveOut)(const Translation&)) {
  Counts counts;
  for (const Translation& row : TranslationTable(dialog)) {
    if (leaveOut && leaveOut(row)) continue;
    ++counts.rows;
    // A row is empty only when both languages are blank; a text in just one of them counts as
    // withText.
    const bool empty = row.russian.empty() && row.english.empty();
    ++(empty ? counts.empty : counts.withText);
  }
  return counts;
}

TEST(TranslationTableTest, EachDialogHoldsItsRows) {
  // The two main dialog cases differ by the 13 named placement options: 179 - 166 rows and 89 - 76
  // with text, while the 90 empty rows stay the same. A dialog name without a table yields no rows
  // and no error. Adding or removing a row means adjusting these numbers.
  struct Case {
    std::string_view dialog;
    bool (*leaveOut)(const Translation&);
    Counts counts;
  } cases[] = {
      // The main dialog's vocabulary, then with the placement options' names.
      {kMainForm, IsPlacementToolTip, {166, 76, 90}},
      {kMainForm, nullptr, {179, 89, 90}},
      // The relation dialog's OK button is one row more than its design texts.
      {kRelaFields, nullptr, {10, 7, 3}},
      {kMultyFieldsDelete, nullptr, {5, 3, 2}},
      {"FrmOpenSaveGraphLayer", nullptr, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    const Counts counts = CountRows(c.dialog, c.leaveOut);
    EXPECT_EQ(counts.rows, c.counts.rows) << c.dialog;
    EXPECT_EQ(counts.withText, c.counts.withText) << c.dialog;
    EXPECT_EQ(counts.empty, c.counts.empty) << c.dialog;
  }
}

TEST(TranslationTableTest, NoRowSetsAPropertyTwiceAndOnlyEmptyRowsDifferOnlyInOneLanguage) {
  for (auto dialog : {kMainForm, kRelaFields, kMultyFieldsDelete}) {
    // Control, index and property together identify what a row sets. A second row with the same
    // three would compete with the first for one property, and insert then returns false.
    std::set<std::tuple<std::string_view, int16_t, Property>> seen;
    int captions = 0;
    for (const Translation& row : TranslationTable(dialog)) {
      EXPECT_TRUE(seen.insert({row.control, row.index, row.property}).second)
          << dialog << ": " << row.control << " " << row.index;
      // A text in one language has its text in the other.
      EXPECT_EQ(row.russian.empty(), row.english.empty()) << dialog << ": " << row.control;
      // Each dialog has exactly one caption row, and that row carries the dialog's own name as its
      // control.
      if (row.property == Property::DialogCaption) {
        ++captions;
        EXPECT_EQ(row.control, dialog);
      }
    }
    EXPECT_EQ(captions, 1) << dialog;
  }
}

// Returns the first row that matches all three values, or null. The index is compared as it
// stands, so asking for item 0 does not find a row for the whole control.
const Translation* Find(std::string_view dialog, std::string_view control, int16_t index,
                        Property property) {
  for (const Translation* row : RowsOf(dialog, control))
    if (row->index == index && row->property == property) return row;
  return nullptr;
}

// An expected pair of empty texts still requires the row to exist, because an empty row clears a
// property while a missing row leaves the design text in place.
TEST(TranslationTableTest, SpotChecksOfEachKindInBothLanguages) {
  struct Case {
    std::string_view dialog;
    std::string_view control;
    int16_t index;
    Property property;
    std::string_view russian;
    std::string_view english;
  } cases[] = {
      {kMainForm, "LblMaxValue", kWholeControl, Property::Caption, "Макс.значение по модулю",
       "Max value modulo"},
      {kMainForm, "Label3", kWholeControl, Property::Caption, "map Units", "map Units"},
      {kMainForm, "OpChartPosition", 14, Property::Caption, "Поверх старых диаграмм на слое",
       "Over old charts on Layer"},
      {kMainForm, "OpKartov", 1, Property::Caption, "Обновить", "Recreate"},
      {kMainForm, "CmdSaveLegend", kWholeControl, Property::ToolTipText,
       "Сохранение диаграммы в легенду", "Save legend from graphic element"},
      {kMainForm, "CmdCreateLegend", kWholeControl, Property::ToolTipText,
       "добавить легенду в Layout", "add legend to layout"},
      {kMainForm, "SSTab", 0, Property::TabCaption, "Общее", "Main"},
      {kMainForm, "SSTab", 3, Property::TabCaption, "Утилиты", "Tools"},
      {kMainForm, "LstViewFields", 4, Property::ColumnHeader, "Поля легенды", "Legend fields"},
      {kMainForm, "LstViewLegend", 1, Property::ColumnHeader, "Подпись в легенде", "Legend label"},
      {kMainForm, "CmdUpDown", kWholeControl, Property::Caption, "", ""},
      {kMainForm, "Frame5", kWholeControl, Property::ToolTipText, "", ""},
      {kMainForm, "OpAllObjects", 1, Property::ToolTipText, "", ""},
      {kRelaFields, "CmdAuto", kWholeControl, Property::ToolTipText,
       "Автоматическое установление соответствия", "AutoRelation"},
      {kRelaFields, "LblFields2", kWholeControl, Property::Caption, "Сохраненные поля легенды",
       "Saved legend fields"},
      {kMultyFieldsDelete, "CmdCancel", kWholeControl, Property::Caption, "Отмена", "Cancel"},
  };
  for (const auto& c : cases) {
    const Translation* row = Find(c.dialog, c.control, c.index, c.property);
    // Ends the test on a missing row, since the next lines read through the pointer.
    ASSERT_NE(row, nullptr) << c.dialog << ": " << c.control << " " << c.index;
    EXPECT_EQ(row->Text(InterfaceLanguage::Russian), c.russian) << c.control;
    EXPECT_EQ(row->Text(InterfaceLanguage::English), c.english) << c.control;
  }
}

// Texts are compared to the last character, including the trailing blank of the Russian deletion
// caption. An unknown dialog throws here, whereas TranslationTable merely gives no rows for it.
TEST(TranslationTableTest, DialogCaptionsKeepTheirBlanks) {
  EXPECT_EQ(DialogCaptionOf(kMainForm).russian, "Построение диаграмм v 4.0");
  EXPECT_EQ(DialogCaptionOf(kMainForm).english, "Create charts v 4.0");
  EXPECT_EQ(DialogCaptionOf(kRelaFields).english, "Select fields");
  EXPECT_EQ(DialogCaptionOf(kMultyFieldsDelete).russian, "Удаление нескольких полей ");
  EXPECT_EQ(DialogCaptionOf(kMultyFieldsDelete).english, "Multi-Fields Delete");
  EXPECT_ANY_THROW(DialogCaptionOf("FrmOpenSaveGraphLayer"));
}

TEST(TranslationTableTest, HiddenColumnsOfTheFieldListHaveNoRows) {
  std::set<int16_t> columns;
  for (const Translation* row : RowsOf(kMainForm, "LstViewFields"))
    if (row->property == Property::ColumnHeader) columns.insert(row->index);
  // Columns 3, 5 and 6 are absent, so translation leaves their headers FID, FIDOld and SymbolID as
  // designed. A row for one of them would overwrite that header.
  EXPECT_EQ(columns, (std::set<int16_t>{1, 2, 4}));
}

TEST(TranslationTableTest, OnlyTheListsSpellingOfRussianSelectsRussian) {
  // The comparison is exact: another letter case, a blank before or after, the English word or an
  // empty string each select English instead of failing.
  struct Case {
    std::string_view language;
    InterfaceLanguage chosen;
  } cases[] = {
      {"Русский", InterfaceLanguage::Russian},  {"English", InterfaceLanguage::English},
      {"русский", InterfaceLanguage::English},  {"РУССКИЙ", InterfaceLanguage::English},
      {"Russian", InterfaceLanguage::English},  {" Русский", InterfaceLanguage::English},
      {"Русский ", InterfaceLanguage::English}, {"", InterfaceLanguage::English},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChooseLanguage(c.language), c.chosen) << '"' << c.language << '"';
}

TEST(TranslationTableTest, EachPlacementOptionOfTheGridIsNamedInBothLanguages) {
  const auto& english = frmGrafuna_ListView::MessageTextsFor(kEnglish);
  const auto& russian = frmGrafuna_ListView::MessageTextsFor(kRussian);
  // Item numbers double as offsets into the message texts: item 3 is compared with the text three
  // places after the first placement name. The names there therefore have to stay in the order of
  // the grid's items.
  for (int16_t item = 0; item <= 14; ++item) {
    const Translation* tip = Find(kMainForm, "OpChartPosition", item, Property::ToolTipText);
    ASSERT_NE(tip, nullptr) << item;
    // These two options have their own captions, "Old placement" and "Over old charts on Layer",
    // instead of a compass position. Their tool tip rows exist but are empty in both languages.
    if (item == 5 || item == 14) {
      EXPECT_EQ(tip->english, "") << item;
      EXPECT_EQ(tip->russian, "") << item;
      continue;
    }
    // The same name the frame caption gives the option once chosen (with the English
    // "circle" spelled right).
    const size_t name = frmGrafuna_ListView::kMsgFirstPlacementName + item;
    EXPECT_EQ(tip->russian, russian[name]) << item;
    EXPECT_EQ(tip->english, item == 9 ? "SW circle" : english[name]) << item;
  }
  // The loop only compares two sources with each other, so a shift made in both would pass. These
  // literal names pin two items to their actual positions.
  EXPECT_EQ(Find(kMainForm, "OpChartPosition", 3, Property::ToolTipText)->russian, "СВ круг");
  EXPECT_EQ(Find(kMainForm, "OpChartPosition", 11, Property::ToolTipText)->english, "S (bottom)");
}

TEST(TranslationTableTest, TheRelationDialogsOkButtonIsLatinInEnglish) {
  const Translation* ok = Find(kRelaFields, "CmdOK", kWholeControl, Property::Caption);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->english, "OK");
  // Written as bytes because the Cyrillic letters look just like the Latin ones, and a mix-up
  // would be invisible in the source.
  EXPECT_EQ(ok->russian, "\xD0\x9E\xD0\x9A");  // Cyrillic О and К
  EXPECT_EQ(Find(kMainForm, "CmdOK", kWholeControl, Property::Caption)->russian,
            "\xD0\x9E\xD0\x9A");
}

}  // namespace
