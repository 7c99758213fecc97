/*
 * Supplies the graphics-layer dialog and the file routines with their wording in English or
 * Russian, and joins the few messages that carry a path or a name. MessageTextsOf picks one of two
 * constant lists and copies it into a table that the caller keeps and passes along, so no language
 * state is held here. The joining functions read only the table they are given, and their results
 * follow the language it was made for. A text is found by its position alone, so both lists must
 * keep the same order as the kMsg constants.
 */
#include "layerfiles/message_texts.h"

#include "language/translation_table.h"

namespace GraphicsLayerFiles {

namespace {

// Leading and trailing blanks belong to the texts: the messages are joined from them.
constexpr std::array<const char*, kMessageCount> kEnglishTexts = {
    "Saved annotation *.obj|*.obj",                           // 0
    "Layer for save not selected",                            // 1
    "No file Name",                                           // 2
    "File ",                                                  // 3
    " exist, replace?",                                       // 4
    "Save",                                                   // 5
    "No layer for load",                                      // 6
    "No new layer name",                                      // 7
    "not exist",                                              // 8
    "Load",                                                   // 9
    "OK!",                                                    // 10
    "Save",                                                   // 11
    "Load",                                                   // 12
    "Graphics",                                               // 13
    "SpatialReference",                                       // 14
    "Map scale",                                              // 15
    "Map ReferenceScale",                                     // 16
    "Annotation layer ReferenceScale",                        // 17
    "No data in the file",                                    // 18
    "graphics load",                                          // 19
    "No data about ",                                         // 20
    "Saved data not equal of map parameters ",                // 21
    "Restore saved parameters?",                              // 22
    "File ",                                                  // 23
    " have no required parameters!",                          // 24
    "Layer exist, change name or select from list",           // 25
    "new layer",                                              // 26
    "Cancel",                                                 // 27
    "Saved data beyond what a map can draw, not restored: ",  // 28
};

// Each entry must mean the same as the English one at its index. Entries 13 to 17 also follow the
// order of kLoadKeys, because the load code adds a key's position to kMsgGraphicsKey: position 2,
// the scale, gives 13 + 2 = 15, the map scale text. Moving one of these five would make the
// restore prompt name the wrong parameter.
constexpr std::array<const char*, kMessageCount> kRussianTexts = {
    "Сохраненные слои *.obj|*.obj",                                              // 0
    "Не выбран слой для сохранения",                                             // 1
    "Не выбрано имя файла для сохранения",                                       // 2
    "Файл ",                                                                     // 3
    " существует, Переписать?",                                                  // 4
    "Сохранение",                                                                // 5
    "Не выбран слой для загрузки",                                               // 6
    "Не заполнено имя нового слоя для загрузки",                                 // 7
    "не существует",                                                             // 8
    "Загрузка",                                                                  // 9
    "Операция завершилась удачно",                                               // 10
    "Сохранить",                                                                 // 11
    "Загрузить",                                                                 // 12
    "Графические объекты",                                                       // 13
    "SpatialReference - имя координатной системы",                               // 14
    "Масштаб карты",                                                             // 15
    "ReferenceScale карты",                                                      // 16
    "ReferenceScale графического слоя",                                          // 17
    "В файле нет данных о графических элементах",                                // 18
    "Загрузка графики",                                                          // 19
    "В файле нет данных о ",                                                     // 20
    "Следующие сохраненные данные не совпадают с параметрами карты ",            // 21
    "Восстановить сохраненные параметры?",                                       // 22
    "В файле ",                                                                  // 23
    " нет данных нужного формата!",                                              // 24
    "Слой с таким именем существует, измените название или выделите из списка",  // 25
    "Новый слой",                                                                // 26
    "Отмена",                                                                    // 27
    "Сохраненные данные вне пределов, доступных карте, не восстановлены: ",      // 28
};

}  // namespace

// Gives the caller its own table, so a dialog that changes language has to call this again and
// replace the one it holds.
MessageTable MessageTextsOf(std::string_view language) {
  // Any language that IsRussian does not accept, an empty one included, gets English. Both lists
  // have the same type, so this binds a reference and copies nothing.
  const auto& texts = TranslateGrafuna::IsRussian(language) ? kRussianTexts : kEnglishTexts;
  MessageTable table;
  // Every entry must be a real string. A list shorter than kMessageCount still compiles, with null
  // pointers at its end, and a null must not reach this assignment.
  for (size_t i = 0; i < kMessageCount; ++i) table[i] = texts[i];
  return table;
}

// With the English texts and the path a.obj this gives "File a.obj not exist".
std::string MissingFileMessage(const MessageTable& texts, const std::string& path) {
  // The blank after the path is added here because the "not exist" text has none of its own;
  // SubLayerNotMadeMessage uses the same text at the start of its message.
  return texts[kMsgFile] + path + " " + texts[kMsgNotExist];
}

// The name comes last, as in "not exist Notes". AddGraphicsSubLayer puts the error's description
// and a line break before it.
std::string SubLayerNotMadeMessage(const MessageTable& texts, const std::string& name) {
  return texts[kMsgNotExist] + " " + name;
}

std::string UnreadableFileMessage(const MessageTable& texts, const std::string& path) {
  // No blank is added after the path, since the closing text begins with one: "File a.obj have no
  // required parameters!". Trimming the texts would run the words together.
  return texts[kMsgInFile] + path + texts[kMsgNoRequiredParameters];
}

}  // namespace GraphicsLayerFiles
