#include "language/translate_grafuna.h"

#include "engine/error_handling.h"
#include "language/translation_table.h"

namespace TranslateGrafuna {

namespace {

// Steps of a translation, as its report names them.
constexpr int32_t kStepCaption = 10;
constexpr int32_t kStepControls = 20;
constexpr int32_t kStepTabs = 30;
constexpr int32_t kStepHeaders = 40;

// The tabbed dialog sets the caption of its current tab only, so each tab is made current in
// turn. The tab the user was on comes back also when a caption fails, so a failed switch does
// not move the user to another page.
void SetTabCaptions(ITranslationTarget& form, const std::string& control,
                    const std::vector<const Translation*>& tabRows, InterfaceLanguage language) {
  const int16_t current = form.Tab(control);
  try {
    for (const Translation* row : tabRows) {
      form.SetTab(control, row->index);
      form.SetTabCaption(control, std::string(row->Text(language)));
    }
  } catch (...) {
    try {
      form.SetTab(control, current);
    } catch (...) {
      // The first failure is the one to report.
    }
    throw;
  }
  form.SetTab(control, current);
}

// Sets every row of one visited control. Rows addressed to an array item go to that item
// whichever element of the array is visited; rows of the whole control go to the element
// visited.
void TranslateControl(ITranslationTarget& form, std::string_view dialog, const ControlEntry& entry,
                      InterfaceLanguage language, int32_t& step) {
  std::vector<const Translation*> tabRows;
  for (const Translation* row : RowsOf(dialog, entry.name)) {
    const std::string text(row->Text(language));
    switch (row->property) {
      case Property::Caption:
      case Property::ToolTipText:
        step = kStepControls;
        form.SetProperty(entry.name, row->index == kWholeControl ? entry.index : row->index,
                         PropertyName(row->property), text);
        break;
      case Property::ColumnHeader:
        step = kStepHeaders;
        form.SetColumnHeader(entry.name, row->index, text);
        break;
      case Property::TabCaption:
        tabRows.push_back(row);
        break;
      case Property::DialogCaption:
        break;
    }
  }
  if (tabRows.empty()) return;
  step = kStepTabs;
  SetTabCaptions(form, entry.name, tabRows, language);
}

void TranslateForm(ITranslationTarget& form, std::string_view dialog, std::string_view procedure,
                   std::string_view language) {
  int32_t step = 0;
  try {
    const InterfaceLanguage chosen = ChooseLanguage(language);
    step = kStepCaption;
    form.SetCaption(std::string(DialogCaptionOf(dialog).Text(chosen)));
    step = kStepControls;
    for (const ControlEntry& entry : form.Controls())
      TranslateControl(form, dialog, entry, chosen, step);
  } catch (...) {
    ErrorHandling::ReportCurrentException(ErrorHandling::UnitLocation(procedure, kModuleName, step),
                                          ErrorHandling::kModeCallStack);
  }
}

}  // namespace

void TranslateMainForm(ITranslationTarget& frmGrafuna, std::string_view language) {
  TranslateForm(frmGrafuna, kMainForm, "TranslateMainForm ", language);
}

void TranslateRelaFields(ITranslationTarget& FrmRelaFields, std::string_view language) {
  TranslateForm(FrmRelaFields, kRelaFields, "TranslateRelaFields ", language);
}

void TranslateMultyFieldsDelete(ITranslationTarget& FrmMultyFieldsDelete,
                                std::string_view language) {
  TranslateForm(FrmMultyFieldsDelete, kMultyFieldsDelete, "TranslateMultyFieldsDelete ", language);
}

}  // namespace TranslateGrafuna
