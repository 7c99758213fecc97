#pragma once
// Puts the texts of the main dialog, the field relation dialog and the field deletion dialog
// into the chosen language. The procedures see a dialog through ITranslationTarget, which the
// forms give them for a loaded form.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace TranslateGrafuna {

// One entry of a form's control collection. An element of a control array is an entry of its
// own and carries its index; any other control carries kNoIndex.
struct ControlEntry {
  static constexpr int16_t kNoIndex = -1;
  std::string name;
  int16_t index = kNoIndex;
};

// What translation needs of a loaded form. A call the form cannot carry out raises a platform
// error (438 for a property the control lacks).
class ITranslationTarget {
 public:
  virtual ~ITranslationTarget() = default;

  // The form's own caption.
  virtual void SetCaption(const std::string& text) = 0;
  // The control collection, in its order.
  virtual std::vector<ControlEntry> Controls() const = 0;
  // Sets a property by its name ("Caption", "ToolTipText") of a control, or of item `index`
  // of a control array (ControlEntry::kNoIndex for a control outside an array).
  virtual void SetProperty(const std::string& control, int16_t index, std::string_view property,
                           const std::string& text) = 0;

  // A tabbed dialog: its current tab, making a tab current, and the caption of the current tab.
  virtual int16_t Tab(const std::string& control) const = 0;
  virtual void SetTab(const std::string& control, int16_t tab) = 0;
  virtual void SetTabCaption(const std::string& control, const std::string& text) = 0;

  // A list view: the header text of its 1-based column.
  virtual void SetColumnHeader(const std::string& control, int16_t column,
                               const std::string& text) = 0;
};

// The name the reports give this module.
inline constexpr std::string_view kModuleName = "TranslateGrafuna";

// Each sets the dialog's caption and walks its control collection, setting the rows of every
// control it meets; `language` is the main dialog's Language. A failure ends the walk and is
// reported in the call-stack window; texts set before it stay, and it never reaches the
// caller. The main dialog's current tab is the same afterwards, also after a failure.
void TranslateMainForm(ITranslationTarget& frmGrafuna, std::string_view language);
void TranslateRelaFields(ITranslationTarget& FrmRelaFields, std::string_view language);
void TranslateMultyFieldsDelete(ITranslationTarget& FrmMultyFieldsDelete,
                                std::string_view language);

}  // namespace TranslateGrafuna
