/*
 * Checks the message table that a language name selects: which names pick the Russian table, how
 * many entries a table holds, and the exact wording of a sample of them. Both tests go through
 * MessageTextsFor and read entries by position, so a sampled text moved to another index fails
 * even with its wording unchanged.
 */
#include "language/message_texts.h"

#include <gtest/gtest.h>

namespace {

using frmGrafuna_ListView::MessageTextsFor;

TEST(MainDialogMessagesTest, TheLanguageChoosesTheWholeTable) {
  struct Case {
    const char* language;
    bool russian;
  } cases[] = {{"Русский", true}, {"English", false}, {"русский", false}, {"", false}};
  for (const auto& c : cases) {
    const auto& texts = MessageTextsFor(c.language);
    EXPECT_EQ(texts.size(), 38u);
    EXPECT_EQ(texts[33], c.russian ? "выбранные" : "selected") << c.language;
    // Compares addresses, not contents: "русский" and "" must give the very table object that
    // "English" gives, not an equal copy.
    EXPECT_EQ(&texts, &MessageTextsFor(c.russian ? "Русский" : "English")) << c.language;
  }
}

TEST(MainDialogMessagesTest, EntriesKeepTheirBlanksAndFilters) {
  struct Case {
    size_t index;
    const char* english;
    const char* russian;
  } cases[] = {
      {0, "info# ", "инфо# "},
      {2, "Legend (*.leg)|*.leg| Layer (*.lyr)|*.lyr", "Легенда (*.leg)|*.leg| Слой (*.lyr)|*.lyr"},
      {5, " not exist!", " не существует!"},
      {6, "Parameters (*.par)|*.par", "Параметры (*.par)|*.par"},
      {14, "Legend *.leg|*.leg", "Легенда *.leg|*.leg"},
      {16, "Unsupported Control Type", "Unsupported Control Type"},
      {17, "Symbol is nothing", "Symbol is nothing"},
      {18, "Placement near marker - ", "положение относительно маркера - "},
      {19, "Center", "Центр"},
      {28, "SW cirkle", "ЮЗ круг"},
      {32, "SE", "ЮВ"},
      {34, "It is possible only Recreate charts on the old placement",
       "На старом местоположении возможно только обновление диаграмм"},
      {37, "was saved to file ", "Сохранено в файл "},
  };
  const auto& english = MessageTextsFor("English");
  const auto& russian = MessageTextsFor("Русский");
  for (const auto& c : cases) {
    EXPECT_EQ(english[c.index], c.english) << c.index;
    EXPECT_EQ(russian[c.index], c.russian) << c.index;
  }
  // The bound comes from the English table alone; reading the Russian one by the same index relies
  // on both having the 38 entries checked above.
  for (size_t i = 0; i < english.size(); ++i) {
    EXPECT_FALSE(english[i].empty()) << i;
    EXPECT_FALSE(russian[i].empty()) << i;
  }
}

}  // namespace
