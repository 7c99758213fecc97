// The graphics-layer dialog's texts: the language that selects them and the messages joined
// from them.

#include "layerfiles/message_texts.h"

#include <gtest/gtest.h>

namespace {

using namespace GraphicsLayerFiles;

// Checks that the language name picks one of two tables of texts, with anything but the exact
// Russian name falling back to English, and that the kMsg constants index either table. The
// message functions take such a table and a path, and are compared with whole sentences.
TEST(GraphicsLayerMessageTexts, OnlyRussianSelectsTheRussianTexts) {
  struct Case {
    const char* language;
    const char* done;
  };
  const Case cases[] = {
      {"Русский", "Операция завершилась удачно"},
      {"English", "OK!"},
      {"русский", "OK!"},  // the name compares exactly
      {"", "OK!"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageTextsOf(c.language)[kMsgDone], c.done) << c.language;
}

TEST(GraphicsLayerMessageTexts, EveryTextIsThereInBothLanguages) {
  const MessageTable english = MessageTextsOf("English");
  const MessageTable russian = MessageTextsOf("Русский");
  // Going by index reaches each slot below kMessageCount, so a text left blank in either language
  // fails here with its number.
  for (size_t i = 0; i < kMessageCount; ++i) {
    EXPECT_FALSE(english[i].empty()) << i;
    EXPECT_FALSE(russian[i].empty()) << i;
  }
  // Slots that read alike in English are apart, for Russian.
  EXPECT_EQ(english[kMsgFile], english[kMsgInFile]);
  // Russian words the two differently, as the sentences in the next test show, so slots that look
  // like duplicates in English cannot be merged.
  EXPECT_NE(russian[kMsgFile], russian[kMsgInFile]);
  EXPECT_NE(russian[kMsgSaveTitle], russian[kMsgSaveCaption]);
  EXPECT_NE(russian[kMsgLoadTitle], russian[kMsgLoadCaption]);
}

TEST(GraphicsLayerMessageTexts, FileMessagesKeepThePathApart) {
  struct Case {
    const char* language;
    const char* missing;
    const char* unreadable;
    const char* subLayer;
  };
  const Case cases[] = {
      {"English", "File C:\\x.obj not exist", "File C:\\x.obj have no required parameters!",
       "not exist target"},
      {"Русский", "Файл C:\\x.obj не существует", "В файле C:\\x.obj нет данных нужного формата!",
       "не существует target"},
  };
  for (const auto& c : cases) {
    const MessageTable texts = MessageTextsOf(c.language);
    EXPECT_EQ(MissingFileMessage(texts, "C:\\x.obj"), c.missing);
    EXPECT_EQ(SubLayerNotMadeMessage(texts, "target"), c.subLayer);
    EXPECT_EQ(UnreadableFileMessage(texts, "C:\\x.obj"), c.unreadable);
  }
}

}  // namespace
