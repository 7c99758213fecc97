/*
 * Lets the user pair current chart fields with the fields of a stored legend and gives the pairs
 * back as index relations. PopulateArrays has to come before anything that loads the form, because
 * Form_Load fills the lists from the stored copies. Relations collect in aRelations, and each
 * change rebuilds LstFieldsRel from it, so row n of the list is element n of the vector. A related
 * current field leaves LstFields, while legend fields stay, so several current fields may share
 * one. After ShowModal, GetMappingArray reads the result from the list as long as the form is
 * still loaded.
 */
#include "layerfiles/frm_rela_fields.h"

#include <algorithm>

#include "engine/legend_mapping.h"
#include "language/form_target.h"
#include "layerfiles/interface_language.h"
#include "platform/framework/framework.h"
#include "platform/runtime/vb.h"

namespace LayerFiles {

using namespace platform;
using Plotvik::FieldArray;
using Plotvik::FieldRelation;
using Plotvik::FieldRelations;
using Plotvik::FieldRow;

namespace {

using K = ControlKind;

// The lists show the first column only; the indexes travel in hidden columns.
const FormDesign& FrmRelaFieldsDesign() {
  // The column counts must match the cells that EntriesOf and ShowRelations put in a row: two for
  // the field lists, three for the relations.
  static const FormDesign design{
      "FrmRelaFields",
      "Выбор полей",
      9348,
      4296,
      "",
      {
          Ctl(K::MSListBox, "LstFields", {144, 528, 2160, 2724})
              .Set("ColumnCount", 2)
              .Set("ColumnWidths", "108 pt;0 pt"),
          Ctl(K::MSListBox, "LstFieldsOld", {2400, 540, 2160, 2748})
              .Set("ColumnCount", 2)
              .Set("ColumnWidths", "108 pt;0 pt"),
          Ctl(K::MSListBox, "LstFieldsRel", {5052, 552, 4164, 2724})
              .Set("ColumnCount", 3)
              .Set("ColumnWidths", "208 pt;0 pt;0 pt"),
          Ctl(K::CommandButton, "CmdFieldRelationON", {4644, 1344, 336, 408}).Caption(">"),
          Ctl(K::CommandButton, "CmdFieldRelationOFF", {4644, 1944, 336, 408}).Caption("<"),
          Ctl(K::Label, "LblFields1", {156, 216, 1596, 252}).Caption("Выбранные поля"),
          Ctl(K::Label, "LblFields2", {2412, 204, 2412, 252}).Caption("Сохраненные поля легенды"),
          Ctl(K::Label, "Label3", {5076, 216, 3708, 252}).Caption("Установленное соответствие"),
          Ctl(K::CommandButton, "CmdOK", {7992, 3600, 1200, 468}).Caption("ОК"),
          Ctl(K::CommandButton, "CmdAuto", {4644, 840, 336, 408})
              .Caption("A>")
              .ToolTip("Автоматическое установление соответствия"),
          Ctl(K::CommandButton, "CmdFieldsOffAll", {4644, 2484, 336, 408}).Caption("<<"),
      },
  };
  return design;
}

// The name goes in cell 0 and the index in cell 1. FieldsOf, EntryOfIndex and the sort after a
// removed relation rely on that order.
ListTable EntriesOf(const FieldArray& fields) {
  ListTable rows;
  rows.reserve(fields.size());
  for (const FieldRow& f : fields) rows.push_back({Variant(f.Name), Variant(f.Index)});
  return rows;
}

// Reads the list as it stands, so fields that have left LstFields are not included. That keeps
// AutoMapping from relating a current field a second time.
FieldArray FieldsOf(const ListBox& list) {
  FieldArray fields;
  for (int32_t row = 0; row < list.ListCount(); ++row)
    fields.push_back({list.List(row, 0).ToText(), list.List(row, 1).ToInteger()});
  return fields;
}

// The first entry of a field list whose index is `index`; -1 when none.
int32_t EntryOfIndex(const ListBox& list, int16_t index) {
  for (int32_t row = 0; row < list.ListCount(); ++row)
    if (list.List(row, 1).ToInteger() == index) return row;
  return -1;
}

// Null and Empty both become empty text, so they count as equal keys and sort before other text.
std::string KeyText(const Variant& v, bool upper) {
  if (v.IsNull() || v.IsEmpty()) return {};
  return upper ? UCase(v.ToText()) : v.ToText();
}

// Whether key a sorts after key b.
bool After(const Variant& a, const Variant& b, bool textComp) {
  // Values are compared as numbers only when both cells hold one: 9 then comes before 10, whereas
  // as text "10" would come before "9". A number beside a text is compared as text.
  if (!textComp && a.IsNumber() && b.IsNumber()) return a.ToDouble() > b.ToDouble();
  return KeyText(a, textComp) > KeyText(b, textComp);
}

}  // namespace

FrmRelaFields::FrmRelaFields() : Form(FrmRelaFieldsDesign()) {
  On("CmdFieldRelationON", Event::Click, [this](const EventArgs&) { CmdFieldRelationON_Click(); });
  On("CmdFieldRelationOFF", Event::Click,
     [this](const EventArgs&) { CmdFieldRelationOFF_Click(); });
  On("CmdFieldsOffAll", Event::Click, [this](const EventArgs&) { CmdFieldsOffAll_Click(); });
  On("CmdAuto", Event::Click, [this](const EventArgs&) { AutoMapping(true); });
  On("CmdOK", Event::Click, [this](const EventArgs&) { CmdOK_Click(); });
}

std::string FrmRelaFields::SimpleName(std::string_view fldName) {
  return Plotvik::SimpleName(fldName);
}

void FrmRelaFields::PopulateArrays(const FieldArray& aFlds, const FieldArray& aFldsOld) {
  aFldsCopy = aFlds;
  aFldsOldCopy = aFldsOld;
}

void FrmRelaFields::Form_Load() {
  TranslateGrafuna::FormTarget target(*this);
  TranslateGrafuna::TranslateRelaFields(target, MainDialogLanguage());
  // A reloaded window starts from the stored copies with no relation.
  aRelations.clear();
  LstFields().SetTable(EntriesOf(aFldsCopy));
  LstFieldsOld().SetTable(EntriesOf(aFldsOldCopy));
  LstFieldsRel().SetColumnCount(3);
  ShowRelations();
}

// Rebuilds the whole list instead of changing single rows. CmdFieldRelationOFF_Click uses the
// selected row as a position in aRelations, so the two must never differ in order or length.
void FrmRelaFields::ShowRelations() {
  ListTable rows;
  rows.reserve(aRelations.size());
  for (const FieldRelation& r : aRelations)
    rows.push_back({Variant(r.Text), Variant(r.FieldIndex), Variant(r.LegendIndex)});
  LstFieldsRel().SetTable(rows);
}

void FrmRelaFields::AddRelations(const FieldRelations& relations) {
  aRelations.insert(aRelations.end(), relations.begin(), relations.end());
  ShowRelations();
}

// Needs a selection in both lists and otherwise does nothing. Field "Pop" with index 3 and legend
// field "Total" with index 5 give the relation "Pop<->Total", 3, 5.
void FrmRelaFields::CmdFieldRelationON_Click() {
  const int32_t current = LstFields().ListIndex();
  const int32_t legend = LstFieldsOld().ListIndex();
  if (current < 0 || legend < 0) return;
  const FieldRow field = FieldsOf(LstFields())[static_cast<size_t>(current)];
  const FieldRow legendField = FieldsOf(LstFieldsOld())[static_cast<size_t>(legend)];
  AddRelations({{field.Name + "<->" + legendField.Name, field.Index, legendField.Index}});
  LstFields().RemoveItem(current);
}

void FrmRelaFields::CmdFieldRelationOFF_Click() {
  const int32_t selected = LstFieldsRel().ListIndex();
  if (selected < 0) return;
  const FieldRelation relation = aRelations[static_cast<size_t>(selected)];
  // The current field comes back by its index, not by its row in the table.
  auto field = std::find_if(aFldsCopy.begin(), aFldsCopy.end(),
                            [&](const FieldRow& f) { return f.Index == relation.FieldIndex; });
  // The field returns only when the stored copy knows its index and LstFields does not already
  // show it, so undoing a relation cannot list a field twice.
  if (field != aFldsCopy.end() && EntryOfIndex(LstFields(), field->Index) < 0) {
    ListTable entries = LstFields().Table();
    entries.push_back({Variant(field->Name), Variant(field->Index)});
    // Cell 1 is the hidden index, compared as a number, so the appended field moves to its place
    // in index order: 1, 4 with 3 added becomes 1, 3, 4.
    aSort(entries, 1, false);
    LstFields().SetTable(entries);
  }
  aRelations.erase(aRelations.begin() + selected);
  ShowRelations();
}

// Fills both lists from the copies again, which also brings back the order given to PopulateArrays
// after any sorting by single removals.
void FrmRelaFields::CmdFieldsOffAll_Click() {
  LstFields().SetTable(EntriesOf(aFldsCopy));
  LstFieldsOld().SetTable(EntriesOf(aFldsOldCopy));
  aRelations.clear();
  ShowRelations();
}

// Hides and does not unload, because ShowModal then tests Loaded and GetMappingArray still has to
// read the list.
void FrmRelaFields::CmdOK_Click() {
  okPressed_ = true;
  Hide();
}

bool FrmRelaFields::aSort(ListTable& table, int32_t RowNum, bool TextComp) {
  if (table.empty()) return true;
  // Serves only the message and comes from the first entry; the check below covers each entry.
  // With two cells per entry, RowNum 0 and 1 pass, and 2 is reported as greater than 1.
  const int32_t ub = static_cast<int32_t>(table.front().size()) - 1;
  const bool allHaveKey = std::all_of(table.begin(), table.end(), [&](const auto& entry) {
    return RowNum >= 0 && RowNum < static_cast<int32_t>(entry.size());
  });
  if (!allHaveKey) {
    UserServices()->MsgBox("Номер колонки ( " + std::to_string(RowNum) + " ) < 0 или >" +
                               std::to_string(std::max(ub, 0)),
                           msgbox::OKOnly, "aSort");
    return false;
  }
  const size_t key = static_cast<size_t>(RowNum);
  // With its arguments swapped, After answers whether a comes before b. Equal keys give false both
  // ways, so stable_sort leaves them in their earlier order.
  std::stable_sort(table.begin(), table.end(),
                   [&](const auto& a, const auto& b) { return After(b[key], a[key], TextComp); });
  return true;
}

int16_t FrmRelaFields::AutoMapping(bool NewFieldsOrder) {
  const FieldRelations made =
      Plotvik::AutoRelations(FieldsOf(LstFields()), FieldsOf(LstFieldsOld()), NewFieldsOrder);
  AddRelations(made);
  for (const FieldRelation& r : made) {
    // The row is looked up afresh for each relation, because every removal moves the rows below
    // it.
    const int32_t entry = EntryOfIndex(LstFields(), r.FieldIndex);
    if (entry >= 0) LstFields().RemoveItem(entry);
  }
  // Three relations return 2, and none returns -1.
  return ToInt16(static_cast<double>(made.size()) - 1);
}

// The flag is cleared first so that an OK from an earlier showing does not count.
bool FrmRelaFields::ShowModal() {
  okPressed_ = false;
  Show(vbModal);
  return okPressed_ && Loaded();
}

void FrmRelaFields::GetMappingArray(FieldRelations& relations) {
  // A window closed by its frame holds no relation; reading it would only load it again.
  if (!Loaded()) return;
  const ListBox& list = LstFieldsRel();
  if (list.ListCount() == 0) return;
  // Rows are gathered in a local vector and moved over at the end, so a cell that fails to convert
  // leaves the caller's relations unchanged.
  FieldRelations rows;
  for (int32_t row = 0; row < list.ListCount(); ++row)
    rows.push_back(
        {list.List(row, 0).ToText(), list.List(row, 1).ToInteger(), list.List(row, 2).ToInteger()});
  relations = std::move(rows);
}

// Stores a factory, not a dialog: each call makes a new one, so no copies or relations pass from
// one legend to the next.
void InstallRelaFieldsDialog() {
  Plotvik::FrmRelaFields = [] { return std::make_shared<FrmRelaFields>(); };
}

}  // namespace LayerFiles
