/*
 * Keeps the message texts in two languages and fills or empties the shared globals declared in
 * engine/state.h. Attaching stores the document, map, application, separators and dialog, then
 * copies one table into MessageTexts. That copy asks the stored dialog for its language, so the
 * dialog pointer has to be in place first. Both tables are checked at compile time, so the copy
 * meets no null text at run time.
 */
#include "engine/state.h"

#include "platform/runtime/vb.h"

namespace Plotvik {

namespace {

using MessageTable = std::array<const char*, kEngineMessageCount>;

// A std::array accepts fewer initialisers than its size and fills the rest with nullptr, so a
// forgotten text would otherwise compile. A missing comma is caught too: the two neighbouring
// literals merge into one entry and the last slot is left null. Texts in the wrong order are not
// detected.
constexpr bool Whole(const MessageTable& texts) {
  for (const char* text : texts)
    if (text == nullptr) return false;
  return true;
}

// An entry's position is its EngineMessage number. Entries 2 and 7 are each two adjacent literals
// joined into one text, so count by commas, not by lines. Trailing spaces belong to the text and
// are copied as they are.
constexpr MessageTable kEnglishTexts = {
    "The maximum value must be greater than 0",                    // 0: chart run
    "The minimum value must lie between 0 and the maximum value",  // 1: chart run
    "The chart size and the bar width must be greater than 0, the bar gap and the 3D depth not "
    "negative",                                                          // 2: chart run
    "The layer file could not be written: ",                             // 3: chart run
    "The number of label characters must lie between -32768 and 32767",  // 4: chart run
    "This is not a number: ",                                            // 5: chart run
    "The layer has no numeric field ",                                   // 6: chart run
    "A chart field must differ from the other chart fields and from LayerName, #Vmax#, "
    "#Vmin#: ",                             // 7: chart run
    "Annotation layer not created ",        // 8: sub-layer creation failed
    "Features without a shape, skipped: ",  // 9: chart run
    "Features without a marker symbol, placed as if it had no extent: ",  // 10: chart run
    "No data for legend",                                                 // 11: legend saving
    "No data was saved with this graphic element",                        // 12: legend saving
    "Features with a Null key value, charted without a name: ",           // 13: chart run
    "No chart was made, so no layer file is saved",                       // 14: chart run
    "This file does not hold one fill symbol for each of its fields",     // 15: legend reading
    "Can't delete annotation layer",                    // 16: chart sub-layer replacement
    "Annotation layer not exist ",                      // 17: chart sub-layer to refresh missing
    "Refresh charts",                                   // 18: title of that message
    "No selected objects",                              // 19: charting the selection only
    "Save legend as:",                                  // 20: layer-file save prompt title
    "No chart fields are chosen",                       // 21: chart run
    "A label, leader or break-mark symbol is missing",  // 22: chart run
    "Layer *.lyr|*.lyr",                                // 23: layer-file save prompt filter
    "This is not a file of chart layer",                // 24: reading a chart layer file
    "The layer has no key field ",                      // 25: chart run
    "Features whose key value is not unique, charted anew: ",  // 26: chart refresh
};

// Must follow the same order as the English table, because the compile-time check sees only
// missing texts, not swapped ones.
constexpr MessageTable kRussianTexts = {
    "Максимальное значение должно быть больше 0",                       // 0
    "Минимальное значение должно быть от 0 до максимального значения",  // 1
    "Размер диаграммы и ширина столбца должны быть больше 0, промежуток и глубина 3D не могут "
    "быть отрицательными",                                  // 2
    "Не удалось записать файл слоя: ",                      // 3
    "Число знаков подписи должно быть от -32768 до 32767",  // 4
    "Это не число: ",                                       // 5
    "В слое нет числового поля ",                           // 6
    "Поле диаграммы должно отличаться от других полей диаграммы и от LayerName, #Vmax#, "
    "#Vmin#: ",                                                               // 7
    "Не создан графический слой ",                                            // 8
    "Пропущено объектов без геометрии: ",                                     // 9
    "Объектов без символа маркера, размещённых без учёта его размера: ",      // 10
    "Нет данных для сохранения легенды",                                      // 11
    "С данным графическим элементом не сохранены требуемые данные",           // 12
    "Объектов с пустым (Null) ключом, диаграммы без имени: ",                 // 13
    "Не создано ни одной диаграммы, файл слоя не сохранён",                   // 14
    "Этот файл не содержит по одному символу заливки на каждое своё поле",    // 15
    "Невозможно удалить графический слой",                                    // 16
    "Отсутствует графический слой ",                                          // 17
    "Обновление диаграмм",                                                    // 18
    "Нет выбранных объектов",                                                 // 19
    "Сохранить легенду как:",                                                 // 20
    "Не выбраны поля для диаграммы",                                          // 21
    "Не задан символ подписи, лидера или разрыва",                            // 22
    "Слой *.lyr|*.lyr",                                                       // 23
    "Это не файл слоя диаграмм",                                              // 24
    "В слое нет ключевого поля ",                                             // 25
    "Объектов с неуникальным значением ключа, диаграммы размещены заново: ",  // 26
};

// For example, a new enumerator numbered 27 raises kEngineMessageCount to 28; a table still
// holding 27 texts then has nullptr at index 27 and the build stops here. Assigning that null to a
// std::string would be undefined behaviour.
static_assert(Whole(kEnglishTexts) && Whole(kRussianTexts), "a message without its text");

}  // namespace

// The application must be set and have a document, since both are used at once. The dialog may be
// null, which gives English texts. Its pointer is stored without ownership, so DetachEngine has to
// run before the dialog is destroyed.
void AttachEngine(const platform::Ref<platform::Application>& app, IChartDialog* dialog) {
  pMxDoc = app->Document();
  pMap = pMxDoc->FocusMap();
  m_pApp = app;
  // The count-and-character constructor yields a one-character string.
  sDecSeparator = std::string(1, platform::Locale::DecimalSeparator());
  // A "." gives ","; a "," or any other separator gives ".".
  sNotDecSeparator = sDecSeparator == "." ? "," : ".";
  frmGrafuna = dialog;
  // Has to follow the assignment of frmGrafuna; earlier, it would take the language from the
  // previous pointer.
  SetMessageTexts();
}

// The separators and MessageTexts keep their last values until the next attach or text change.
// Calling this twice is harmless.
void DetachEngine() {
  frmGrafuna = nullptr;
  pMxDoc = nullptr;
  pMap = nullptr;
  m_pApp = nullptr;
}

// Can be called again after the dialog's language changes, as it overwrites the whole table. The
// null test comes first, so Language() is not called without a dialog.
void SetMessageTexts() {
  // Only the dialog's own spelling selects Russian; any other text falls back to English.
  const bool russian = frmGrafuna != nullptr && frmGrafuna->Language() == "Русский";
  const auto& texts = russian ? kRussianTexts : kEnglishTexts;
  // Both tables and MessageTexts have kEngineMessageCount entries, so one index fits all three.
  for (size_t i = 0; i < texts.size(); ++i) MessageTexts[i] = texts[i];
}

}  // namespace Plotvik
