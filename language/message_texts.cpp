/*
 * Holds two constant tables of message texts, one per language, and picks one of them by the
 * language's name. Both tables share one numbering, and a text is known only by its position, so
 * an entry must mean the same thing at the same place in each. The caller gets a reference to a
 * whole table and takes entries from it by number. The tables and the literals they view are
 * static, so neither the reference nor the views expire.
 */
#include "language/message_texts.h"

#include "language/translation_table.h"

namespace frmGrafuna_ListView {

namespace {

// Entries 16 and 17 are English in both tables; 10 and 11 are shown by nothing.
constexpr MessageTable kEnglish = {
    "info# ",                                                    // 0
    "no attached data",                                          // 1
    "Legend (*.leg)|*.leg| Layer (*.lyr)|*.lyr",                 // 2
    "Open legend file",                                          // 3
    "File ",                                                     // 4
    " not exist!",                                               // 5
    "Parameters (*.par)|*.par",                                  // 6
    "Load Parameters",                                           // 7
    "No selected features on layer ",                            // 8
    "No selected fields for chart",                              // 9
    "No legend file",                                            // 10
    "legend file not exist!",                                    // 11
    "Select ONLY ONE chart on the map",                          // 12
    "Save legend ",                                              // 13
    "Legend *.leg|*.leg",                                        // 14
    "Save parameters",                                           // 15
    "Unsupported Control Type",                                  // 16
    "Symbol is nothing",                                         // 17
    "Placement near marker - ",                                  // 18
    "Center",                                                    // 19
    "E (right)",                                                 // 20
    "NE",                                                        // 21
    "NE circle",                                                 // 22
    "N (top)",                                                   // 23
    "Old placement",                                             // 24
    "NW",                                                        // 25
    "NW circle",                                                 // 26
    "W (left)",                                                  // 27
    "SW cirkle",                                                 // 28
    "SW",                                                        // 29
    "S (bottom)",                                                // 30
    "SE circle",                                                 // 31
    "SE",                                                        // 32
    "selected",                                                  // 33
    "It is possible only Recreate charts on the old placement",  // 34
    "Do you want to remove chart labels?",                       // 35
    "remove labels",                                             // 36
    "was saved to file ",                                        // 37
};

// The numbers at the line ends are only comments: position alone decides which text is shown. A
// row added or removed in the middle shifts all rows after it, here and in the English table
// alike. The array type fixes the size at 38, so one row too many does not compile, but one too
// few does and leaves the last entry as empty text. Placement names must stay together in option
// order: option 0 is entry 19, option 5 is entry 24 ("Старое место") and option 13 is entry 32
// ("ЮВ"). Entry 18 ends in a space because a name follows it.
constexpr MessageTable kRussian = {
    "инфо# ",                                                        // 0
    "Нет прикрепленных данных",                                      // 1
    "Легенда (*.leg)|*.leg| Слой (*.lyr)|*.lyr",                     // 2
    "Открыть файл легенды",                                          // 3
    "Файла ",                                                        // 4
    " не существует!",                                               // 5
    "Параметры (*.par)|*.par",                                       // 6
    "Загрузить параметры",                                           // 7
    "Нет выбранных объектов на слое ",                               // 8
    "Не выбраны поля для диаграммы",                                 // 9
    "Не указан файл легенды",                                        // 10
    "Файла легенды не существует!",                                  // 11
    "Выберите только одну диаграмму на карте",                       // 12
    "Сохранение легенды ",                                           // 13
    "Легенда *.leg|*.leg",                                           // 14
    "Сохранение параметров",                                         // 15
    "Unsupported Control Type",                                      // 16
    "Symbol is nothing",                                             // 17
    "положение относительно маркера - ",                             // 18
    "Центр",                                                         // 19
    "В (направо)",                                                   // 20
    "СВ",                                                            // 21
    "СВ круг",                                                       // 22
    "С (наверх)",                                                    // 23
    "Старое место",                                                  // 24
    "СЗ",                                                            // 25
    "СЗ круг",                                                       // 26
    "З (налево)",                                                    // 27
    "ЮЗ круг",                                                       // 28
    "ЮЗ",                                                            // 29
    "Ю (вниз)",                                                      // 30
    "ЮВ круг",                                                       // 31
    "ЮВ",                                                            // 32
    "выбранные",                                                     // 33
    "На старом местоположении возможно только обновление диаграмм",  // 34
    "Удалить подписи значений в диаграммах?",                        // 35
    "Удаление подписей",                                             // 36
    "Сохранено в файл ",                                             // 37
};

}  // namespace

// Uses the same ChooseLanguage as the dialogs' captions, so messages and controls switch by one
// rule. The comparison is exact: "Русский" gives the Russian table, while "русский" or "Русский"
// with a space after it gives the English one. The unqualified kRussian and kEnglish here are the
// tables above. The constants of the same names in TranslateGrafuna are the languages' names, and
// are a different thing.
const MessageTable& MessageTextsFor(std::string_view language) {
  return TranslateGrafuna::ChooseLanguage(language) == TranslateGrafuna::InterfaceLanguage::Russian
             ? kRussian
             : kEnglish;
}

}  // namespace frmGrafuna_ListView
