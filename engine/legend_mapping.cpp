// Legend field mapping.
#include "engine/legend_mapping.h"

#include <algorithm>

#include "platform/runtime/vb.h"

namespace Plotvik {

using namespace platform;

namespace {

constexpr const char* kSource = "MapLegendFields";

bool HasRelation(const FieldRelations& relations, int16_t fieldIndex) {
  return std::any_of(relations.begin(), relations.end(),
                     [&](const FieldRelation& r) { return r.FieldIndex == fieldIndex; });
}

}  // namespace

// "Roads.Pop" gives "Pop", "a.b.c" gives "b.c", and a name that ends at its first dot gives an
// empty text.
std::string SimpleName(std::string_view fldName) {
  const size_t dot = fldName.find('.');
  return std::string(dot == std::string_view::npos ? fldName : fldName.substr(dot + 1));
}

FieldRelations AutoRelations(const FieldArray& current, const FieldArray& legend,
                             bool newFieldsOrder) {
  struct Match {
    size_t legendRow;
    FieldRelation relation;
  };
  std::vector<Match> matches;
  std::vector<std::string> legendNames;
  legendNames.reserve(legend.size());
  // One entry per legend field, empty names included, so that a position in this list is also the
  // row in the legend.
  for (const FieldRow& l : legend) legendNames.push_back(UCase(SimpleName(l.Name)));
  for (const FieldRow& c : current) {
    const std::string name = UCase(SimpleName(c.Name));
    if (name.empty()) continue;
    // The search takes the first equal name and does not use it up, so two current fields can be
    // related to the same legend field.
    auto found = std::find(legendNames.begin(), legendNames.end(), name);
    if (found == legendNames.end()) continue;
    const size_t row = static_cast<size_t>(found - legendNames.begin());
    matches.push_back({row, {c.Name + "<->" + legend[row].Name, c.Index, legend[row].Index}});
  }
  if (!newFieldsOrder) {
    // The sort is stable, so current fields that share a legend row keep their own order.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Match& a, const Match& b) { return a.legendRow < b.legendRow; });
  }
  FieldRelations relations;
  relations.reserve(matches.size());
  for (Match& m : matches) relations.push_back(std::move(m.relation));
  return relations;
}

// Without legend fields the relations stay empty and every chosen field gets an unrelated row.
// Otherwise the dialog supplies the relations, and the rows are then built in the order of aFlds,
// whatever order the relations have.
FieldMapping MapLegendFields(const FieldArray& aFlds, const FieldArray& aFldsOld, bool automatic,
                             bool fieldsOrder) {
  FieldRelations relations;
  if (!aFldsOld.empty()) {
    if (!FrmRelaFields) Raise(kErrObjectNotSet, kSource, "No field relation dialog");
    // A new dialog for every legend; it goes with this scope, also on a failure.
    std::shared_ptr<IRelaFieldsDialog> dialog = FrmRelaFields();
    if (!dialog) RaiseObjectNotSet();
    dialog->PopulateArrays(aFlds, aFldsOld);
    dialog->AutoMapping(fieldsOrder);
    // Whether every chosen field is related is read from the relations themselves: a count of
    // relations says nothing when one field got two.
    if (automatic) dialog->GetMappingArray(relations);
    // Without automatic relating the list is still empty here, and the test below shows the dialog
    // whatever this result is.
    const bool allRelated = std::all_of(aFlds.begin(), aFlds.end(), [&](const FieldRow& f) {
      return HasRelation(relations, f.Index);
    });
    if (!automatic || !allRelated) {
      if (!dialog->ShowModal()) Raise(kErrCancel, kSource, "The fields were not related");
      // The automatic relations are dropped first, so that none the user has removed can linger
      // beside the final ones.
      relations.clear();
      dialog->GetMappingArray(relations);
    }
  }

  FieldMapping mapping;
  mapping.reserve(aFlds.size());
  for (size_t i = 0; i < aFlds.size(); ++i) {
    // Each row starts as unrelated: the third field gets 1002. The sum must fit 16 bits, so row
    // 31767 is the last that can be marked.
    FieldMappingRow row{aFlds[i].Name, aFlds[i].Index, "",
                        ToInt16(kUnrelatedIndexBase + static_cast<double>(i))};
    // The first relation of a field wins; later ones for the same field are ignored.
    auto relation = std::find_if(relations.begin(), relations.end(),
                                 [&](const FieldRelation& r) { return r.FieldIndex == row.Index; });
    if (relation != relations.end()) {
      // The relation's legend index is the legend field's row.
      if (relation->LegendIndex < 0 ||
          static_cast<size_t>(relation->LegendIndex) >= aFldsOld.size()) {
        Raise(kErrSubscript, kSource, "A relation names no legend field");
      }
      // The relation's index serves as a position here, while AutoRelations fills it from the
      // legend field's Index. Such relations find the right field only while each legend field's
      // Index equals its row in aFldsOld.
      const FieldRow& legendField = aFldsOld[static_cast<size_t>(relation->LegendIndex)];
      row.LegendName = legendField.Name;
      row.LegendIndex = legendField.Index;
    }
    mapping.push_back(std::move(row));
  }
  return mapping;
}

}  // namespace Plotvik
