#pragma once
// The interface vocabulary of the dialogs that follow the chosen language: one row per dialog,
// control and property, with its Russian and its English text.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace TranslateGrafuna {

// The two interface languages. Only the language list's own spelling of Russian selects the
// Russian texts; every other value, the empty text included, selects English.
enum class InterfaceLanguage { English, Russian };
inline constexpr std::string_view kRussian = "Русский";
inline constexpr std::string_view kEnglish = "English";
InterfaceLanguage ChooseLanguage(std::string_view language);
constexpr bool IsRussian(std::string_view language) { return language == kRussian; }

// What a row sets.
enum class Property {
  DialogCaption,  // the dialog's own caption; the row's control is the dialog's name
  Caption,        // a control's "Caption"
  ToolTipText,    // a control's "ToolTipText"
  TabCaption,     // the caption of tab `index` of a tabbed dialog
  ColumnHeader,   // the header text of the 1-based column `index` of a list view
};
// The property name the forms address a Caption or ToolTipText row by.
std::string_view PropertyName(Property property);

// A row without an index addresses the control itself, or every item of a control array.
inline constexpr int16_t kWholeControl = -1;

struct Translation {
  std::string_view control;
  int16_t index = kWholeControl;  // array item, tab number or column position
  Property property = Property::Caption;
  std::string_view russian;
  std::string_view english;

  std::string_view Text(InterfaceLanguage language) const {
    return language == InterfaceLanguage::Russian ? russian : english;
  }
};

// The dialogs with a table.
inline constexpr std::string_view kMainForm = "frmGrafuna";
inline constexpr std::string_view kRelaFields = "FrmRelaFields";
inline constexpr std::string_view kMultyFieldsDelete = "FrmMultyFieldsDelete";

// A dialog's rows in table order; empty for a dialog without a table.
std::span<const Translation> TranslationTable(std::string_view dialog);
// The rows of one control of a dialog (its array items' rows included), in table order;
// the dialog's caption row is not among them.
std::vector<const Translation*> RowsOf(std::string_view dialog, std::string_view control);
// The row of the dialog's own caption; raises error 5 for a dialog without a table.
const Translation& DialogCaptionOf(std::string_view dialog);

}  // namespace TranslateGrafuna
