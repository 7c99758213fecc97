/*
 * Answers translation's lookups: a language name gives a language, a dialog name gives its table,
 * and a scan of that table gives the rows wanted. The results point into the tables and copy no
 * text, so the tables must have static storage.
 */
#include "language/translation_table.h"

#include "language/table_rows.h"
#include "platform/runtime/error.h"

namespace TranslateGrafuna {

InterfaceLanguage ChooseLanguage(std::string_view language) {
  return IsRussian(language) ? InterfaceLanguage::Russian : InterfaceLanguage::English;
}

// Anything but ToolTipText gives "Caption", so call it only for Caption and ToolTipText rows; tab
// and header rows are set through calls of their own.
std::string_view PropertyName(Property property) {
  return property == Property::ToolTipText ? "ToolTipText" : "Caption";
}

std::span<const Translation> TranslationTable(std::string_view dialog) {
  if (dialog == kMainForm) return MainFormTable();
  if (dialog == kRelaFields) return RelaFieldsTable();
  if (dialog == kMultyFieldsDelete) return MultyFieldsDeleteTable();
  return {};
}

std::vector<const Translation*> RowsOf(std::string_view dialog, std::string_view control) {
  std::vector<const Translation*> rows;
  for (const Translation& row : TranslationTable(dialog))
    if (row.control == control && row.property != Property::DialogCaption) rows.push_back(&row);
  return rows;
}

const Translation& DialogCaptionOf(std::string_view dialog) {
  for (const Translation& row : TranslationTable(dialog))
    if (row.property == Property::DialogCaption) return row;
  // Reached for an unknown dialog, whose table is empty, and also for a table that has no
  // DialogCaption row.
  platform::Raise(platform::kErrInvalidCall, "TranslateGrafuna",
                  "No texts for the dialog " + std::string(dialog));
}

}  // namespace TranslateGrafuna
