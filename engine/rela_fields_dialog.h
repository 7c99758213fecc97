#pragma once
// What the engine calls of the field relation dialog, FrmRelaFields: its public methods by
// their own names. The engine owns this interface; the dialog implements it, and tests use a
// fake. The engine makes a new dialog for every legend it relates and lets go of it after.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/property_files.h"

namespace Plotvik {

// A relation between a current (chosen) field and a legend field: its display text (the
// current name, "<->", the legend name), the current field's index and the legend field's index.
struct FieldRelation {
  std::string Text;
  int16_t FieldIndex = 0;
  int16_t LegendIndex = 0;
  bool operator==(const FieldRelation&) const = default;
};
// The dialog's relations in list order.
using FieldRelations = std::vector<FieldRelation>;

class IRelaFieldsDialog {
 public:
  virtual ~IRelaFieldsDialog() = default;

  // Keeps copies of the current fields and the legend fields; does not load the dialog.
  virtual void PopulateArrays(const FieldArray& aFlds, const FieldArray& aFldsOld) = 0;
  // Relates the fields that are still unrelated by their simple names (AutoRelations) and
  // returns the number of relations made, less one: -1 for none. Loads the dialog.
  virtual int16_t AutoMapping(bool NewFieldsOrder) = 0;
  // Shows the dialog modally: True when the user closed it with OK, False when by its frame
  // (which drops every relation).
  virtual bool ShowModal() = 0;
  // The relations, in list order; `relations` stays exactly as it was when there are none.
  virtual void GetMappingArray(FieldRelations& relations) = 0;
};

// Makes a new relation dialog; the command library sets it, tests install a fake.
using RelaFieldsDialogFactory = std::function<std::shared_ptr<IRelaFieldsDialog>()>;
inline RelaFieldsDialogFactory FrmRelaFields;

}  // namespace Plotvik
