/*
 * Keeps the ordered rows of charted fields, each with its symbol, picture, caption and selection,
 * and sorts the tables behind the field lists. Operations that can raise build their result aside
 * and touch rows_ last, so a failure leaves the rows intact. The dialog's ChangeRows runs them on
 * a copy, which replaces its own rows once the views have shown it; a false result there means
 * nothing to show. Positions count from 0, and a row is identified by its image key, which derives
 * from the field's index.
 */
#include "dialog/field_rows.h"

#include <algorithm>

#include "platform/runtime/error.h"

namespace frmGrafuna_ListView {

using platform::Ref;

namespace {

constexpr const char* kSource = "frmGrafuna";

// A row's new look, made before anything changes, so that a style that raises leaves the rows
// as they were.
struct Look {
  Ref<platform::ISymbol> symbol;
  Ref<platform::StdPicture> picture;
};

Look MakeLook(const Ref<platform::ISymbol>& symbol, const RowStyle& style) {
  if (!symbol) platform::Raise(platform::kErrObjectNotSet, kSource, "No fill symbol");
  Look look{symbol, style.picture(symbol)};
  if (!look.picture) platform::Raise(platform::kErrObjectNotSet, kSource, "No symbol picture");
  return look;
}

}  // namespace

std::string ImageKeyOf(int16_t fieldIndex) { return std::to_string(fieldIndex) + "key"; }

bool ChartFieldRows::AnySelected() const { return FirstSelected() >= 0; }

int32_t ChartFieldRows::FirstSelected() const {
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].selected) return static_cast<int32_t>(i);
  }
  return -1;
}

// Guards direct indexing into rows_. The message counts from 1, as the list views do: position 3
// in a list of three rows is reported as row 4.
void ChartFieldRows::Check(int32_t position) const {
  if (position < 0 || position >= Count()) {
    platform::Raise(platform::kErrSubscript, kSource,
                    "No chart field row " + std::to_string(position + 1));
  }
}

void ChartFieldRows::Append(const std::vector<FieldEntry>& fields, const RowStyle& style) {
  std::vector<ChartFieldRow> added;
  added.reserve(fields.size());
  for (const auto& f : fields) {
    const std::string key = ImageKeyOf(f.index);
    const auto charted = [&key](const ChartFieldRow& r) { return r.imageKey == key; };
    // The rows added in this call are searched too, so a field listed twice in the same request
    // raises just like one charted earlier. That keeps image keys distinct.
    if (std::any_of(rows_.begin(), rows_.end(), charted) ||
        std::any_of(added.begin(), added.end(), charted)) {
      platform::Raise(platform::kErrInvalidCall, kSource,
                      "The field is charted already: " + f.name);
    }
    Look look = MakeLook(style.newSymbol(), style);
    ChartFieldRow row;
    row.field = f.name;
    row.fieldIndex = f.index;
    row.imageKey = key;
    row.symbol = std::move(look.symbol);
    row.picture = std::move(look.picture);
    row.caption = f.name;
    added.push_back(std::move(row));
  }
  // Reached only when every field has got its symbol and picture; an error at the third field
  // discards the first two as well.
  rows_.insert(rows_.end(), std::make_move_iterator(added.begin()),
               std::make_move_iterator(added.end()));
}

std::vector<ChartFieldRow> ChartFieldRows::RemoveSelected() {
  std::vector<ChartFieldRow> kept, removed;
  // Both lists keep the rows' relative order. The rows are moved out, so rows_ holds emptied
  // entries until the next line replaces it.
  for (auto& r : rows_) (r.selected ? removed : kept).push_back(std::move(r));
  rows_ = std::move(kept);
  return removed;
}

std::vector<ChartFieldRow> ChartFieldRows::RemoveAll() {
  std::vector<ChartFieldRow> removed = std::move(rows_);
  rows_.clear();
  return removed;
}

bool ChartFieldRows::MoveFirstSelected(bool up) {
  const int32_t s = FirstSelected();
  if (s < 0) return false;
  const int32_t t = up ? s - 1 : s + 1;
  // The first row cannot go up nor the last one down; false tells the caller that nothing changed.
  if (t < 0 || t >= Count()) return false;
  std::swap(rows_[s], rows_[t]);
  // The selection follows the moved row. With rows 1 and 2 both selected, moving down swaps them
  // and clears row 1, so just the moved row at 2 stays selected of the pair.
  rows_[t].selected = true;
  rows_[s].selected = false;
  return true;
}

void ChartFieldRows::Restyle(const RowStyle& style) {
  std::vector<Look> looks;
  looks.reserve(rows_.size());
  for (size_t i = 0; i < rows_.size(); ++i) looks.push_back(MakeLook(style.newSymbol(), style));
  for (size_t i = 0; i < rows_.size(); ++i) {
    rows_[i].symbol = std::move(looks[i].symbol);
    rows_[i].picture = std::move(looks[i].picture);
  }
}

void ChartFieldRows::SetSymbol(const std::vector<int32_t>& positions,
                               const Ref<platform::ISymbol>& symbol, const RowStyle& style) {
  std::vector<Look> looks;
  looks.reserve(positions.size());
  // All positions are checked and all pictures made before the first row changes, so one bad
  // position leaves every row as it was. With no positions, nothing happens and the symbol is not
  // examined.
  for (int32_t p : positions) {
    Check(p);
    looks.push_back(MakeLook(symbol, style));
  }
  for (size_t i = 0; i < positions.size(); ++i) {
    // The reference is copied, not moved, because all the given rows share this one symbol object;
    // each has a picture of its own.
    rows_[positions[i]].symbol = looks[i].symbol;
    rows_[positions[i]].picture = std::move(looks[i].picture);
  }
}

// Matches rows to a changed field list by name: a negative index drops the row, any other becomes
// its field index. Returns whether anything differed.
bool ChartFieldRows::FollowFields(const std::function<int32_t(const std::string&)>& indexOf) {
  std::vector<ChartFieldRow> kept;
  kept.reserve(rows_.size());
  bool changed = false;
  for (const auto& row : rows_) {
    const int32_t index = indexOf(row.field);
    if (index < 0) {
      changed = true;
      continue;
    }
    ChartFieldRow next = row;
    // The key must follow the index, or Append would compare against a stale one: a field that
    // moves from index 3 to 4 changes from "3key" to "4key".
    next.fieldIndex = static_cast<int16_t>(index);
    // A row without a picture key keeps none.
    if (!next.imageKey.empty()) next.imageKey = ImageKeyOf(next.fieldIndex);
    changed = changed || next.fieldIndex != row.fieldIndex;
    kept.push_back(std::move(next));
  }
  if (changed) rows_ = std::move(kept);
  return changed;
}

// Accepts the same rows in another order, and takes over their other contents as given. Everything
// is checked before rows_ is replaced.
void ChartFieldRows::Rearrange(std::vector<ChartFieldRow> rows) {
  std::vector<std::string> before, after;
  for (const auto& r : rows_) before.push_back(r.imageKey);
  for (const auto& r : rows) {
    if (!r.symbol || !r.picture) {
      platform::Raise(platform::kErrObjectNotSet, kSource, "No symbol or picture: " + r.field);
    }
    after.push_back(r.imageKey);
  }
  // Sorting both key lists makes the comparison ignore order but not repetition: "5key", "2key"
  // matches "2key", "5key", while a missing, foreign or doubled row raises.
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  if (before != after) {
    platform::Raise(platform::kErrInvalidCall, kSource, "The chart field rows are not the same");
  }
  rows_ = std::move(rows);
}

void ChartFieldRows::SetSelected(int32_t position, bool selected) {
  Check(position);
  rows_[position].selected = selected;
}

void ChartFieldRows::SetCaption(int32_t position, std::string caption) {
  Check(position);
  rows_[position].caption = std::move(caption);
}

namespace {

// Numbers by value, anything else as text.
bool Greater(const platform::Variant& a, const platform::Variant& b) {
  // A string holding digits still counts as text, so "10" sorts before "9", while the numbers 10
  // and 9 sort by value.
  const auto number = [](const platform::Variant& v) { return !v.IsString() && v.IsNumeric(); };
  if (number(a) && number(b)) return a.ToDouble() > b.ToDouble();
  return a.ToText() > b.ToText();
}

}  // namespace

// Sorts the caller's table in place and also returns a copy. ReturnFields sorts by column 1, the
// field index, to put returned fields back in their class order.
SortTable Array2Sort(SortTable& varItems, uint8_t ПолеСортировки, bool ПоВозрастанию) {
  const size_t key = ПолеСортировки;
  try {
    SortTable sorted = varItems;
    for (const auto& row : sorted) {
      // A single row too short to have the key column leaves the whole table unsorted.
      if (key >= row.size()) return varItems;
    }
    // Bubble passes; each leaves one more row in place at the end, and a pass that exchanges
    // nothing ends the sort. Equal keys never change places.
    for (size_t end = sorted.size(); end > 1; --end) {
      bool exchanged = false;
      for (size_t j = 0; j + 1 < end; ++j) {
        // Descending order swaps the operands instead of negating the result, since a negated test
        // would also exchange equal keys.
        const bool out = ПоВозрастанию ? Greater(sorted[j][key], sorted[j + 1][key])
                                       : Greater(sorted[j + 1][key], sorted[j][key]);
        if (out) {
          std::swap(sorted[j], sorted[j + 1]);
          exchanged = true;
        }
      }
      if (!exchanged) break;
    }
    varItems = std::move(sorted);
  } catch (const std::exception&) {
    // A key that cannot be compared (a Null) leaves the table as it was.
  }
  return varItems;
}

}  // namespace frmGrafuna_ListView
