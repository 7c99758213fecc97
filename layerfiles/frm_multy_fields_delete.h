#pragma once
// The field deletion dialog: deletes several fields of one feature class at once, after the
// user confirms, and tells what it deleted. Opened modally by the main dialog:
//
//   auto& d = LayerFiles::frmMultyFieldsDelete();
//   d.pFClass = layer->FeatureClass();
//   d.LblLayerName().SetCaption(layerName);  // loads the dialog: it lists the fields
//   d.Show(platform::vbModal);
//   for (const auto& name : d.DeletedFields()) ...  // drop them from the caller's lists

#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/geodatabase/geodatabase.h"

namespace LayerFiles {

class FrmMultyFieldsDelete final : public platform::Form {
 public:
  FrmMultyFieldsDelete();

  // The class whose fields are listed and deleted; set before the dialog loads.
  platform::Ref<platform::FeatureClass> pFClass;

  // The names of the fields the last opening deleted, in the order deleted; empty until a
  // deletion, and kept after the dialog unloads until it loads again.
  const std::vector<std::string>& DeletedFields() const { return deleted_; }

  platform::ListBox& LstFields() { return Get<platform::ListBox>("LstFields"); }
  platform::CommandButton& CmdDel() { return Get<platform::CommandButton>("CmdDel"); }
  platform::CommandButton& CmdCancel() { return Get<platform::CommandButton>("CmdCancel"); }
  platform::Label& LblLayerName() { return Get<platform::Label>("LblLayerName"); }

 protected:
  void Form_Load() override;

 private:
  void CmdDel_Click();
  void CmdCancel_Click() { Unload(); }
  // The layer's name as the caller gave it, else the class's.
  std::string LayerName();

  std::vector<std::string> deleted_;
};

// The dialog's default instance.
FrmMultyFieldsDelete& frmMultyFieldsDelete();

}  // namespace LayerFiles
