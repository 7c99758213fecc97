#pragma once
// The chart-field rows: one row per chart field, in bar order, with its fill symbol, the
// picture of that symbol and its legend caption. The dialog's list views, its image list and
// its symbol list are views of these rows (field_rows_view.h), so a field, its symbol, its
// picture and its caption can never come apart. Every operation either completes or leaves
// the rows as they were.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/symbols.h"
#include "platform/forms/picture.h"

namespace frmGrafuna_ListView {

struct ChartFieldRow {
  std::string field;        // the field's name (column "Fields")
  int16_t fieldIndex = 0;   // its position among the layer's fields (column "FieldsID")
  std::string legendField;  // the related field of a loaded legend (column "FieldsOld")
  std::string legendIndex;  // that legend symbol's index (column "FIDOld")
  std::string imageKey;     // the key of its picture (column "SymbolID")
  platform::Ref<platform::ISymbol> symbol;
  platform::Ref<platform::StdPicture> picture;
  std::string caption;  // its row in the legend-caption list
  bool selected = false;
};

// The key of a field's picture: its field index followed by "key" (3key for index 3).
std::string ImageKeyOf(int16_t fieldIndex);

// What gives a row its look: a new fill symbol, and the picture of a symbol. Either may
// raise; the operation that called it then changes nothing.
struct RowStyle {
  std::function<platform::Ref<platform::ISymbol>()> newSymbol;
  std::function<platform::Ref<platform::StdPicture>(const platform::Ref<platform::ISymbol>&)>
      picture;
};

// A field the chart can take: its name and field index.
struct FieldEntry {
  std::string name;
  int16_t index = 0;
};

class ChartFieldRows {
 public:
  const std::vector<ChartFieldRow>& Rows() const { return rows_; }
  int32_t Count() const { return static_cast<int32_t>(rows_.size()); }
  bool Empty() const { return rows_.empty(); }
  bool AnySelected() const;
  // The position (from 0) of the first selected row; -1 when none is.
  int32_t FirstSelected() const;

  // Appends one row per field, in order, each with a new symbol and its picture, its caption
  // the field's name. Raises 5 for a field index already charted; 91 when the style gives no
  // symbol or picture.
  void Append(const std::vector<FieldEntry>& fields, const RowStyle& style);
  // Takes the selected rows out (the others keep their order, symbols and pictures) and
  // returns them in row order.
  std::vector<ChartFieldRow> RemoveSelected();
  std::vector<ChartFieldRow> RemoveAll();
  // The first selected row changes places with its neighbour above (up) or below; the moved
  // row is selected afterwards, the neighbour no longer. False when nothing moves: no
  // selection, the first row up or the last row down.
  bool MoveFirstSelected(bool up);
  // Every row gets a new symbol and picture; the rows keep their order, keys and captions.
  void Restyle(const RowStyle& style);
  // The rows at the positions (from 0) take the one symbol, each with a picture of its own.
  void SetSymbol(const std::vector<int32_t>& positions,
                 const platform::Ref<platform::ISymbol>& symbol, const RowStyle& style);
  // Follows the layer's fields after some of them were deleted: the rows of fields it no
  // longer has go, and every other row takes its field's position now, with the picture key
  // that goes with it; the rows keep their order, symbols, pictures and captions. `indexOf`
  // gives a field's position, or -1 for a name the layer no longer has. False when nothing
  // changed.
  bool FollowFields(const std::function<int32_t(const std::string&)>& indexOf);
  void Clear() { rows_.clear(); }
  // The same rows (by picture key, each once) in a new order, each with its own legend
  // relation, symbol and picture, as a loaded legend gives them. Raises 5 when the rows are
  // not these, 91 for a row without symbol or picture; the rows stay as they were then.
  void Rearrange(std::vector<ChartFieldRow> rows);

  // What a person changes in the views: which rows are selected, and the captions.
  void SetSelected(int32_t position, bool selected);
  void SetCaption(int32_t position, std::string caption);

 private:
  void Check(int32_t position) const;  // 9 outside the rows
  std::vector<ChartFieldRow> rows_;
};

// Sorts the rows of a table (rows of cells) by the cell at `column`, ascending or descending,
// keeping rows of equal keys in their order: numbers by value, texts as text. A table whose
// rows lack that cell comes back as it went in. Returns the sorted table.
using SortTable = std::vector<std::vector<platform::Variant>>;
SortTable Array2Sort(SortTable& varItems, uint8_t ПолеСортировки, bool ПоВозрастанию);

}  // namespace frmGrafuna_ListView
