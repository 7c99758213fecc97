/*
 * Checks how the engine chooses its message texts and how it reads check box values. The message
 * tests call SetMessageTexts and then compare the shared MessageTexts table with kShown through
 * ExpectLanguage. One takes the language from the fake dialog, the other runs with no dialog at
 * all. The table is global, so both tests refill it before they read it. The last test passes
 * single Variants to IsTicked and needs no engine.
 */
#include "engine/state.h"

#include <gtest/gtest.h>

#include "tests/support/fake_chart_dialog.h"

namespace {

using testing_support::ScopedEngine;

// number indexes Plotvik::MessageTexts directly. The gaps, such as 9, 10 and 13 to 15, are entries
// these tests do not compare.
struct Message {
  int number;
  const char* english;
  const char* russian;
};

// Every message the engine shows, in both languages.
const Message kShown[] = {
    {8, "Annotation layer not created ", "Не создан графический слой "},
    {11, "No data for legend", "Нет данных для сохранения легенды"},
    {12, "No data was saved with this graphic element",
     "С данным графическим элементом не сохранены требуемые данные"},
    {16, "Can't delete annotation layer", "Невозможно удалить графический слой"},
    {17, "Annotation layer not exist ", "Отсутствует графический слой "},
    {18, "Refresh charts", "Обновление диаграмм"},
    {19, "No selected objects", "Нет выбранных объектов"},
    {20, "Save legend as:", "Сохранить легенду как:"},
    {23, "Layer *.lyr|*.lyr", "Слой *.lyr|*.lyr"},
    {24, "This is not a file of chart layer", "Это не файл слоя диаграмм"},
};

void ExpectLanguage(bool russian, const std::string& why) {
  for (const auto& m : kShown)
    EXPECT_EQ(Plotvik::MessageTexts[m.number], russian ? m.russian : m.english)
        << why << ", message " << m.number;
}

TEST(MessageTextsTest, DialogLanguageChoosesTheTable) {
  ScopedEngine engine;
  struct Case {
    const char* language;
    bool russian;
  } cases[] = {
      {"Русский", true},  {"English", false},
      {"русский", false},  // only the dialog's own spelling selects Russian
      {"", false},        {"Русский", true},
  };
  // Each switch refills the whole table, so the texts follow the last choice.
  for (const auto& c : cases) {
    engine.dialog.language = c.language;
    Plotvik::SetMessageTexts();
    ExpectLanguage(c.russian, c.language);
  }
}

// The null pointer leaves SetMessageTexts no language to read, so it must fall back to English.
TEST(MessageTextsTest, WithoutADialogTheTextsAreEnglish) {
  Plotvik::frmGrafuna = nullptr;
  Plotvik::SetMessageTexts();
  ExpectLanguage(false, "no dialog");
}

TEST(IsTickedTest, CheckBoxValues) {
  using platform::Variant;
  struct Case {
    Variant value;
    bool ticked;
  } cases[] = {
      {Variant(), false},           {Variant(platform::Null), false},
      {Variant(int16_t{0}), false}, {Variant(int16_t{1}), true},
      {Variant(int16_t{2}), true},  {Variant(int32_t{1}), true},
      {Variant(true), true},        {Variant(false), false},
      {Variant(0.0), false},        {Variant("1"), true},
      {Variant("x"), false},
  };
  // Empty, Null and text that is not a number count as unticked instead of raising an error, while
  // 2 counts as ticked just like 1.
  for (const auto& c : cases)
    EXPECT_EQ(Plotvik::IsTicked(c.value), c.ticked) << static_cast<int>(c.value.Type());
}

}  // namespace
