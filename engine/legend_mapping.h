#pragma once
// Relating a loaded legend's fields to the chosen chart fields: automatically by simple names,
// or by the user in the field relation dialog, into one mapping row per chosen field.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/property_files.h"
#include "engine/rela_fields_dialog.h"

namespace Plotvik {

// Offset of the legend index that marks a chosen field without a relation (plus its row).
inline constexpr int16_t kUnrelatedIndexBase = 1000;

// One row per chosen field: its name and index, and the related legend field's name and
// index, or an empty name and 1000 plus the row when it is not related.
struct FieldMappingRow {
  std::string Name;
  int16_t Index = 0;
  std::string LegendName;
  int16_t LegendIndex = 0;
  bool operator==(const FieldMappingRow&) const = default;
};
using FieldMapping = std::vector<FieldMappingRow>;

// The part of a field name after its first ".", or the whole name when it holds none.
std::string SimpleName(std::string_view fldName);

// The relations that automatic relating makes: each current field is related to the first
// legend field, in legend order, whose simple name equals its own, letter case ignored; an
// empty simple name matches nothing. The relations stand in current-field order when
// `newFieldsOrder` is set, in the order of their legend fields otherwise.
FieldRelations AutoRelations(const FieldArray& current, const FieldArray& legend,
                             bool newFieldsOrder);

// Relates the chosen fields to the legend fields through a new relation dialog (FrmRelaFields):
// lets it relate automatically (passing `fieldsOrder` on), and shows it to the user unless
// `automatic` is set and every chosen field is related already. A chosen field takes the legend
// field of its first relation. A legend without fields relates nothing and opens no dialog.
// Raises 32755 when the user closed the dialog by its frame, and whatever the dialog or the
// mapping raises; a mapping that comes back always holds every chosen field, so the caller
// reports a failure once and changes nothing.
FieldMapping MapLegendFields(const FieldArray& aFlds, const FieldArray& aFldsOld, bool automatic,
                             bool fieldsOrder);

}  // namespace Plotvik
