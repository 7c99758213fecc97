#pragma once
// The field relation dialog: the chosen chart fields (current fields) are related to the
// fields stored with a loaded legend (legend fields), automatically by simple names or by
// hand. The engine drives it through Plotvik::IRelaFieldsDialog, a new dialog per legend.
//
// The lists carry the fields' indexes in hidden columns; LstFieldsRel holds one entry per
// relation, the same as aRelations, in the order made.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/rela_fields_dialog.h"
#include "platform/forms/form.h"

namespace LayerFiles {

class FrmRelaFields final : public platform::Form, public Plotvik::IRelaFieldsDialog {
 public:
  FrmRelaFields();

  // The part of a field name after its first ".", or the whole name when it holds none.
  static std::string SimpleName(std::string_view fldName);
  // Keeps copies of both tables (either may be empty); touches no control, so the dialog
  // does not load.
  void PopulateArrays(const Plotvik::FieldArray& aFlds,
                      const Plotvik::FieldArray& aFldsOld) override;
  // The relations in list order; `relations` stays exactly as it was when there are none.
  void GetMappingArray(Plotvik::FieldRelations& relations) override;
  // Sorts the entries of a list's table (one row per entry) on the cell RowNum, ascending and
  // stable: upper-cased text with TextComp, else numbers as numbers and text as text. A cell
  // number outside the entries' cells shows a message and gives False; an empty table is
  // sorted already.
  bool aSort(platform::ListTable& table, int32_t RowNum, bool TextComp);
  // Relates each current field not yet related to the first legend field of the same simple
  // name (letter case ignored; an empty simple name matches nothing), in current-field order
  // with NewFieldsOrder, else in legend-field order; related fields leave LstFields. Returns
  // the number of relations made, less one. Loads the dialog.
  int16_t AutoMapping(bool NewFieldsOrder) override;
  // Shows the dialog modally: True after OK, False when it was closed by its frame, which
  // drops every relation.
  bool ShowModal() override;

  platform::ListBox& LstFields() { return Get<platform::ListBox>("LstFields"); }
  platform::ListBox& LstFieldsOld() { return Get<platform::ListBox>("LstFieldsOld"); }
  platform::ListBox& LstFieldsRel() { return Get<platform::ListBox>("LstFieldsRel"); }
  platform::CommandButton& CmdFieldRelationON() {
    return Get<platform::CommandButton>("CmdFieldRelationON");
  }
  platform::CommandButton& CmdFieldRelationOFF() {
    return Get<platform::CommandButton>("CmdFieldRelationOFF");
  }
  platform::CommandButton& CmdFieldsOffAll() {
    return Get<platform::CommandButton>("CmdFieldsOffAll");
  }
  platform::CommandButton& CmdAuto() { return Get<platform::CommandButton>("CmdAuto"); }
  platform::CommandButton& CmdOK() { return Get<platform::CommandButton>("CmdOK"); }

 protected:
  void Form_Load() override;

 private:
  void CmdFieldRelationON_Click();
  void CmdFieldRelationOFF_Click();
  void CmdFieldsOffAll_Click();
  void CmdOK_Click();
  // Appends relations and shows them in LstFieldsRel.
  void AddRelations(const Plotvik::FieldRelations& relations);
  void ShowRelations();

  Plotvik::FieldArray aFldsCopy;
  Plotvik::FieldArray aFldsOldCopy;
  Plotvik::FieldRelations aRelations;
  bool okPressed_ = false;
};

// Makes the engine's relation dialogs this dialog.
void InstallRelaFieldsDialog();

}  // namespace LayerFiles
