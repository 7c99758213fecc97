// Combo boxes and list boxes.
#include <algorithm>

#include "platform/forms/control_values.h"
#include "platform/forms/controls.h"

namespace platform {

namespace {

// Both constructors below pass this set to Control, so a feature added here reaches combo boxes
// and list boxes alike.
constexpr uint32_t kListFeatures =
    Control::kWindowed | Control::kBackColor | Control::kForeColor | Control::kFont;

// Raised for a bad position in AddItem and RemoveItem. Reading or writing a row goes through
// RaiseBadIndex and setting ListIndex through RaiseInvalidValue, so keep the three apart.
[[noreturn]] void RaiseBadRow(std::string_view control) {
  Raise(kErrInvalidCall, "platform", "Invalid procedure call or argument: " + std::string(control));
}

}  // namespace

// ---- Combo box ----------------------------------------------------------------------------

ComboBox::ComboBox(Form& form, const ControlDesign& design) : Control(form, design, kListFeatures) {
  SetBackColor(kSysWindow);
  SetForeColor(kSysWindowText);
}

// The common end of SetText, SetListIndex, RemoveItem and Clear. Text and row are both stored
// before an event is raised, so a handler sees a matching pair. byText tells a typed text from a
// picked row: in an editable box outside the Ms() kind, typing "ab" raises Change, while picking
// row 2 raises Click.
void ComboBox::Choose(int32_t row, std::string text, bool byText) {
  const bool textChanged = Update(text_, std::move(text), "Text");
  const bool rowChanged = Update(listIndex_, row, "ListIndex");
  if (Ms()) {
    // The Microsoft Forms box has one value: any change of it is a Change.
    if (textChanged || rowChanged) RaiseEvent(Event::Change);
    // Losing the row (-1) is a Change but no Click.
    if (rowChanged && row >= 0) RaiseEvent(Event::Click);
  } else if (DropDownList() || !byText) {
    // A drop-down list has no Change: choosing its row, by text or by position, is a Click.
    if (rowChanged && row >= 0) RaiseEvent(Event::Click);
  } else if (textChanged) {
    // A typed text that equals a row moves ListIndex as well, yet still raises only Change.
    RaiseEvent(Event::Change);
  }
}

// The match is exact and the first equal row wins: with rows "a", "b", "b", the text "b" gives row
// 1. No match gives -1.
void ComboBox::SetText(std::string text) {
  auto it = std::find(rows_.begin(), rows_.end(), text);
  const int32_t row = it == rows_.end() ? -1 : static_cast<int32_t>(it - rows_.begin());
  // The same text may still choose a row: a list refilled under a text it kept.
  if (text == text_ && (row == listIndex_ || row < 0)) return;
  // A row of -1 gets this far only with a text that differs from the held one. A drop-down list
  // refuses it here, before anything has changed.
  if (row < 0 && DropDownList()) {
    if (Ms()) RaiseInvalidValue(Name());
    Raise(kErrReadOnly, "platform", "'Text' property is read-only");
  }
  Choose(row, std::move(text), true);
}

// -1 is valid and means no row; it empties the text, in an editable box too.
void ComboBox::SetListIndex(int32_t row) {
  if (row < -1 || row >= ListCount()) RaiseInvalidValue(Name());
  Choose(row, row >= 0 ? rows_[static_cast<size_t>(row)] : std::string(), false);
}

// The reference points into rows_, so do not keep it across a change of the list.
const std::string& ComboBox::List(int32_t row) const {
  if (row < 0 || row >= ListCount()) RaiseBadIndex(Name());
  return rows_[static_cast<size_t>(row)];
}

void ComboBox::SetList(int32_t row, std::string text) {
  if (row < 0 || row >= ListCount()) RaiseBadIndex(Name());
  Update(rows_[static_cast<size_t>(row)], std::move(text), "List");
}

// Both -1 and ListCount() append. With three rows, 0 to 3 are accepted as positions and 4 raises.
void ComboBox::AddItem(std::string item, int32_t index) {
  if (index < -1 || index > ListCount()) RaiseBadRow(Name());
  const int32_t at = index < 0 ? ListCount() : index;
  rows_.insert(rows_.begin() + at, std::move(item));
  // Keeps the choice on the same item: with row 2 chosen, an insert at 1 or 2 makes it 3 and an
  // insert at 3 leaves it. No event, as the chosen item is unchanged; -1 stays, since at is never
  // negative.
  if (listIndex_ >= at) ++listIndex_;
  Notify("List");
}

void ComboBox::RemoveItem(int32_t row) {
  if (row < 0 || row >= ListCount()) RaiseBadRow(Name());
  // The row goes first, so that handlers run by Choose already see the shorter list.
  rows_.erase(rows_.begin() + row);
  Notify("List");
  if (row < listIndex_) {
    --listIndex_;
  } else if (row == listIndex_) {
    // A drop-down list loses its text with the row; an editable box keeps it as if it had been
    // typed.
    Choose(-1, DropDownList() ? std::string() : text_, false);
  }
}

void ComboBox::Clear() {
  rows_.clear();
  Notify("List");
  Choose(-1, DropDownList() ? std::string() : text_, false);
}

// The names are matched in lower case. True means the name was handled here and false that it is
// not one of this control's own.
bool ComboBox::GetOwn(std::string_view name, Variant& value) const {
  if (name == "text" || (name == "value" && Ms())) return value = text_, true;
  if (name == "style") return value = style_, true;
  if (name == "listindex") return value = listIndex_, true;
  if (name == "listcount") return value = ListCount(), true;
  if (name == "showdropbuttonwhen" && Ms()) return value = showDropButtonWhen_, true;
  return false;
}

// Text and ListIndex go through their setters, so an assignment by name gets the same checks and
// events as a direct call.
bool ComboBox::SetOwn(std::string_view name, const Variant& value) {
  if (name == "text" || (name == "value" && Ms())) return SetText(value.ToText()), true;
  if (name == "style") return Update(style_, value.ToLong(), "Style"), true;
  if (name == "listindex") return SetListIndex(value.ToLong()), true;
  if (name == "listcount") Raise(kErrReadOnly, "platform", "Property is read-only");
  if (name == "showdropbuttonwhen" && Ms())
    return Update(showDropButtonWhen_, value.ToLong(), "ShowDropButtonWhen"), true;
  return false;
}

// ---- List box -----------------------------------------------------------------------------

ListBox::ListBox(Form& form, const ControlDesign& design) : Control(form, design, kListFeatures) {
  SetBackColor(kSysWindow);
  SetForeColor(kSysWindowText);
}

// Rows are widened with Null but not cut: going from 3 columns to 1 keeps the third cell readable
// through List. Each row thus holds at least columnCount_ cells, and the minimum of 1 is what lets
// Text read cell 0.
void ListBox::SetColumnCount(int32_t n) {
  if (n < 1) RaiseInvalidValue(Name());
  if (!Update(columnCount_, n, "ColumnCount")) return;
  for (Row& r : rows_)
    if (static_cast<int32_t>(r.cells.size()) < n) r.cells.resize(static_cast<size_t>(n), Null);
}

void ListBox::CheckRow(int32_t row) const {
  if (row < 0 || row >= ListCount()) RaiseBadIndex(Name());
}

// Call this last, once rows, flags and listIndex_ are settled, because handlers may read them.
void ListBox::SelectionChanged(bool rowChanged) {
  Notify("Selected");
  if (!Ms()) return RaiseEvent(Event::Click);
  RaiseEvent(Event::Change);
  if (multiSelect_ == 0 && rowChanged && listIndex_ >= 0) RaiseEvent(Event::Click);
}

// The selection needs one entry per row. The flags and the current row are stored before the
// event, so many changed flags still make one notification. In a multi-select list, moving only
// the current row raises nothing.
void ListBox::ApplySelection(const std::vector<bool>& selection, int32_t current) {
  bool changed = false;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].selected != selection[i]) rows_[i].selected = selection[i], changed = true;
  const bool rowChanged = Update(listIndex_, current, "ListIndex");
  if (changed || (rowChanged && multiSelect_ == 0)) SelectionChanged(rowChanged);
}

void ListBox::SetListIndex(int32_t row) {
  if (row < -1 || row >= ListCount()) RaiseInvalidValue(Name());
  // In a multi-select list the current row is separate from the selected ones, so the flags stay
  // and no event follows.
  if (multiSelect_ != 0) {
    Update(listIndex_, row, "ListIndex");
    return;
  }
  std::vector<bool> selection(rows_.size(), false);
  if (row >= 0) selection[static_cast<size_t>(row)] = true;
  ApplySelection(selection, row);
}

// The column is checked against the row's own cells, which may be more than columnCount_.
const Variant& ListBox::List(int32_t row, int32_t column) const {
  CheckRow(row);
  const auto& cells = rows_[static_cast<size_t>(row)].cells;
  if (column < 0 || column >= static_cast<int32_t>(cells.size())) RaiseBadIndex(Name());
  return cells[static_cast<size_t>(column)];
}

void ListBox::SetList(int32_t row, int32_t column, Variant value) {
  CheckRow(row);
  auto& cells = rows_[static_cast<size_t>(row)].cells;
  if (column < 0 || column >= std::max<int32_t>(columnCount_, static_cast<int32_t>(cells.size())))
    RaiseBadIndex(Name());
  if (column >= static_cast<int32_t>(cells.size()))
    cells.resize(static_cast<size_t>(column) + 1, Null);
  Update(cells[static_cast<size_t>(column)], std::move(value), "List");
}

ListTable ListBox::Table() const {
  ListTable table;
  for (const Row& r : rows_) table.push_back(r.cells);
  return table;
}

void ListBox::SetTable(const ListTable& rows) {
  // Read before the rows go, since they carry the flags. A multi-select list can have selected
  // rows while listIndex_ is -1, so both are tested.
  const bool hadSelection = listIndex_ >= 0 || std::any_of(rows_.begin(), rows_.end(),
                                                           [](const Row& r) { return r.selected; });
  rows_.clear();
  for (const auto& cells : rows) {
    Row r;
    r.cells = cells;
    if (static_cast<int32_t>(r.cells.size()) < columnCount_)
      r.cells.resize(static_cast<size_t>(columnCount_), Null);
    rows_.push_back(std::move(r));
  }
  const bool rowChanged = Update(listIndex_, -1, "ListIndex");
  Notify("List");
  if (hadSelection) SelectionChanged(rowChanged);
}

// Turns columns into rows: (a, b) and (c) become (a, c) and (b). SetTable then pads short rows to
// the column count.
void ListBox::SetColumn(const ListTable& columns) {
  ListTable rows;
  for (size_t c = 0; c < columns.size(); ++c) {
    if (columns[c].size() > rows.size()) rows.resize(columns[c].size());
    for (size_t r = 0; r < columns[c].size(); ++r) {
      // A shorter earlier column leaves a gap, filled with Null: (a) and (b, c) give (a, b) and
      // (Null, c).
      if (rows[r].size() <= c) rows[r].resize(c + 1, Null);
      rows[r][c] = columns[c][r];
    }
  }
  SetTable(rows);
}

bool ListBox::Selected(int32_t row) const {
  CheckRow(row);
  return rows_[static_cast<size_t>(row)].selected;
}

void ListBox::SetSelected(int32_t row, bool selected) {
  CheckRow(row);
  // With single selection the flag and the current row move together, so this goes through
  // SetListIndex, which also deselects the old row. Deselecting a row that is not current does
  // nothing.
  if (multiSelect_ == 0) {
    if (selected) return SetListIndex(row);
    if (row == listIndex_) SetListIndex(-1);
    return;
  }
  std::vector<bool> selection;
  for (const Row& r : rows_) selection.push_back(r.selected);
  selection[static_cast<size_t>(row)] = selected;
  ApplySelection(selection, listIndex_);
}

void ListBox::AddItem(Variant item, int32_t index) {
  if (index < -1 || index > ListCount()) RaiseBadRow(Name());
  const int32_t at = index < 0 ? ListCount() : index;
  Row r;
  r.cells.assign(static_cast<size_t>(columnCount_), Null);
  r.cells[0] = std::move(item);
  rows_.insert(rows_.begin() + at, std::move(r));
  if (listIndex_ >= at) ++listIndex_;
  Notify("List");
}

void ListBox::RemoveItem(int32_t row) {
  if (row < 0 || row >= ListCount()) RaiseBadRow(Name());
  // Read before the erase; removing an unselected row raises no selection event.
  const bool wasSelected = rows_[static_cast<size_t>(row)].selected;
  rows_.erase(rows_.begin() + row);
  bool rowChanged = false;
  // The rows below move up: with row 3 current, removing row 1 makes it 2.
  if (row < listIndex_) {
    --listIndex_;
  } else if (row == listIndex_) {
    rowChanged = Update(listIndex_, -1, "ListIndex");
  }
  Notify("List");
  if (wasSelected) SelectionChanged(rowChanged);
}

void ListBox::Clear() {
  const bool hadSelection = listIndex_ >= 0 || std::any_of(rows_.begin(), rows_.end(),
                                                           [](const Row& r) { return r.selected; });
  rows_.clear();
  const bool rowChanged = Update(listIndex_, -1, "ListIndex");
  Notify("List");
  if (hadSelection) SelectionChanged(rowChanged);
}

// The first cell of the current row, whichever rows are selected; no row or a Null cell reads as
// empty.
std::string ListBox::Text() const {
  if (listIndex_ < 0) return {};
  const Variant& v = rows_[static_cast<size_t>(listIndex_)].cells[0];
  return v.IsNull() ? std::string() : v.ToText();
}

bool ListBox::GetOwn(std::string_view name, Variant& value) const {
  if (name == "columncount") return value = columnCount_, true;
  if (name == "columnwidths") return value = columnWidths_, true;
  if (name == "multiselect") return value = multiSelect_, true;
  if (name == "listindex") return value = listIndex_, true;
  if (name == "listcount") return value = ListCount(), true;
  if (name == "text") return value = Text(), true;
  return false;
}

bool ListBox::SetOwn(std::string_view name, const Variant& value) {
  if (name == "columncount") return SetColumnCount(value.ToLong()), true;
  if (name == "columnwidths") return SetColumnWidths(value.ToText()), true;
  if (name == "multiselect") return Update(multiSelect_, value.ToLong(), "MultiSelect"), true;
  if (name == "listindex") return SetListIndex(value.ToLong()), true;
  if (name == "listcount" || name == "text")
    Raise(kErrReadOnly, "platform", "Property is read-only");
  return false;
}

}  // namespace platform
