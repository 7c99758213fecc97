// Layer choice, the key-field and available-field lists, and moving fields into the chart and
// back.
#include "dialog/default_symbols.h"
#include "dialog/field_rows_view.h"
#include "dialog/frm_grafuna.h"
#include "dialog/symbol_preview.h"
#include "dialog/traps.h"

namespace frmGrafuna_ListView {

using namespace platform;

namespace {

// Field type codes below this one can name a chart; the chart fields are the numeric ones and
// the object ID.
constexpr int32_t kFirstNonKeyType = static_cast<int32_t>(FieldType::Geometry);

// The object ID passes beside the numeric types, so it can be charted as well as serve as the key.
bool ChartableType(FieldType type) { return IsNumericFieldType(type) || type == FieldType::OID; }

}  // namespace

// A click only refreshes the selection state. The field lists and chart rows are rebuilt in
// CmbLayers_Change, so a click by itself never empties the chart.
void FrmGrafuna::CmbLayers_Click() { ChekSelectedOnLayer(); }

// Rebuilds everything that depends on the layer: its selection event, the available fields, the
// chart rows and the key list. `line` holds the step reached, for the trap to report.
void FrmGrafuna::CmbLayers_Change() {
  Trap("CmbLayers_Change ", [this](int32_t& line) {
    line = 1;
    const auto layer = ChosenLayer();
    if (!layer) {
      // A typed name that matches no layer chooses none.
      ShowNoLayer();
      return;
    }
    line = 3;
    set_m_pFLayerWithEvent(layer);
    line = 4;
    const auto featureClass = layer->GetFeatureClass();
    const Fields& fields = featureClass->GetFields();
    line = 5;
    auto& available = Get<ListBox>("LstFields");
    available.Clear();
    // The rows go because their field indexes are positions in the previous layer's class and
    // would name other fields in this one.
    ChangeRows([](ChartFieldRows& rows) {
      rows.Clear();
      return true;
    });
    line = 6;
    // The object-ID field is the key when the class has one; otherwise there is none, rather
    // than the previous layer's.
    auto& key = Get<ComboBox>("CmbKey");
    key.Clear();
    key.SetText("");
    for (int32_t i = 0; i < fields.FieldCount(); ++i) {
      const Field& f = fields.GetField(i);
      if (static_cast<int32_t>(f.Type) < kFirstNonKeyType) key.AddItem(f.Name);
      if (f.Type == FieldType::OID) key.SetText(f.Name);
    }
    line = 7;
    ListTable entries;
    for (int32_t i = 0; i < fields.FieldCount(); ++i) {
      const Field& f = fields.GetField(i);
      // The second cell is the position among all fields of the class, not among the chartable
      // ones. Fields ID, Shape, Name, Population give the entries (ID, 0) and (Population, 3).
      if (ChartableType(f.Type)) entries.push_back({Variant(f.Name), Variant(int16_t(i))});
    }
    line = 8;
    available.SetTable(entries);
    // An empty table has no row 0 to highlight.
    if (!entries.empty()) available.SetSelected(0, true);
    line = 9;
    ChekSelectedOnLayer();
  });
}

void FrmGrafuna::ShowNoLayer() {
  set_m_pFLayerWithEvent(nullptr);
  Get<ListBox>("LstFields").Clear();
  ChangeRows([](ChartFieldRows& rows) {
    rows.Clear();
    return true;
  });
  auto& key = Get<ComboBox>("CmbKey");
  key.Clear();
  key.SetText("");
  ChekSelectedOnLayer();
}

// The layer's name is read after the list is refilled, so the chart sub-layers follow the choice
// the refill left. PopulateGraphLayers takes a non-const reference, hence the named local.
void FrmGrafuna::CmdRefreshLayers_Click() {
  RefreshLayerList();
  std::string chosen = Get<ComboBox>("CmbLayers").Text();
  PopulateGraphLayers(chosen);
}

void FrmGrafuna::LstFields_DblClick() { CmdFieldsTo_Click(); }

void FrmGrafuna::CmdFieldsTo_Click() {
  // Each highlighted field comes whole or not at all: one whose symbol or picture fails is
  // reported by SetRandomColor and stays available; the others move into the chart.
  Trap("CmdFieldsTo_Click ", [this](int32_t& line) {
    line = 1;
    auto& available = Get<ListBox>("LstFields");
    std::vector<ChartFieldRow> chosen;
    for (int32_t r = 0; r < available.ListCount(); ++r) {
      if (!available.Selected(r)) continue;
      ChartFieldRow row;
      row.field = available.List(r, 0).ToText();
      row.fieldIndex = available.List(r, 1).ToInteger();
      if (SetRandomColor(row)) chosen.push_back(std::move(row));
    }
    // With nothing highlighted, or every symbol failed, the rows and views are left alone.
    if (chosen.empty()) return;
    line = 2;
    ChangeRows([&](ChartFieldRows& rows) {
      for (const ChartFieldRow& row : chosen) {
        RowStyle made;
        // Append asks a style for the symbol and picture; this one hands back those SetRandomColor
        // has already made, so no second random colour is drawn. Each field needs its own style
        // and therefore its own Append.
        made.newSymbol = [&row] { return row.symbol; };
        made.picture = [&row](const Ref<ISymbol>&) { return row.picture; };
        rows.Append({{row.field, row.fieldIndex}}, made);
      }
      return true;
    });
    line = 3;
    // The fields leave the available list only once ChangeRows has succeeded; when it raises, this
    // step is skipped and they can still be chosen.
    for (const auto& field : chosen) {
      for (int32_t r = 0; r < available.ListCount(); ++r) {
        // Matched by field index because each removal shifts the rows below. With indexes 2, 3, 5
        // listed and 2 and 5 moved, field 5 stands at row 1, no longer row 2, once field 2 is
        // gone.
        if (available.List(r, 1).ToInteger() == field.fieldIndex) {
          available.RemoveItem(r);
          break;
        }
      }
    }
  });
}

bool FrmGrafuna::SetRandomColor(ChartFieldRow& row) {
  return Trap("SetRandomColor ", [this, &row](int32_t& line) {
    line = 1;
    const std::string key = ImageKeyOf(row.fieldIndex);
    line = 2;
    const RowStyle style = RandomRowStyle();
    auto symbol = style.newSymbol();
    line = 4;
    auto picture = style.picture(symbol);
    line = 5;
    // The row is written only now that symbol and picture both exist, so a failure above leaves it
    // untouched.
    row.imageKey = key;
    row.symbol = std::move(symbol);
    row.picture = std::move(picture);
  });
}

void FrmGrafuna::CmdFieldsBack_Click() { MoveFieldsBack("CmdFieldsBack_Click ", false); }

void FrmGrafuna::CmdFieldsBackAll_Click() { MoveFieldsBack("CmdFieldsBackAll_Click ", true); }

void FrmGrafuna::MoveFieldsBack(const char* location, bool all) {
  Trap(location, [this, all](int32_t& line) {
    line = 1;
    // The highlighting lives in the list view until it is read; without this, AnySelected would
    // test an outdated selection.
    ReadRowViews();
    if (all ? rows_.Empty() : !rows_.AnySelected()) return;
    line = 2;
    std::vector<ChartFieldRow> removed;
    ChangeRows([&removed, all](ChartFieldRows& rows) {
      removed = all ? rows.RemoveAll() : rows.RemoveSelected();
      return true;
    });
    line = 8;
    // Comes after ChangeRows, so a failed removal never lists a field as available while its row
    // is still charted.
    ReturnFields(removed);
  });
}

// Appends the fields and sorts by the second cell, the field index. The cells are numbers, so 10
// follows 9; giving back field 4 to a list of 2 and 7 yields 2, 4, 7.
void FrmGrafuna::ReturnFields(const std::vector<ChartFieldRow>& rows) {
  auto& available = Get<ListBox>("LstFields");
  ListTable table = available.Table();
  for (const auto& row : rows) table.push_back({Variant(row.field), Variant(row.fieldIndex)});
  Array2Sort(table, 1, true);
  available.SetTable(table);
}

void FrmGrafuna::LstViewFields_ColumnClick(ColumnHeader* column) {
  // The columns that only carry data stay hidden.
  if (column && (column->Index() == 3 || column->Index() > 4)) column->SetWidth(0);
}

// ---- The rows and their views -------------------------------------------------------------

void FrmGrafuna::ReadRowViews() {
  const auto& items = Get<ListView>("LstViewFields").ListItems();
  const auto& captions = Get<ListView>("LstViewLegend").ListItems();
  // When either list shows another number of entries than there are rows, the entries can't be
  // matched by position, and the rows keep the selection and captions they have.
  if (items.Count() != rows_.Count() || captions.Count() != rows_.Count()) return;
  // List items count from 1, rows from 0.
  for (int32_t k = 1; k <= rows_.Count(); ++k) {
    rows_.SetSelected(k - 1, items.Item(k).Selected());
    rows_.SetCaption(k - 1, captions.Item(k).Text());
  }
}

// Works on a copy and commits last. pFieldsSymbolArray must be set, since the views refer to it.
// The operation may raise or return false; in both cases the views haven't been touched yet.
void FrmGrafuna::ChangeRows(const std::function<bool(ChartFieldRows&)>& operation) {
  // Read first, or the redraw would overwrite captions and highlighting changed since the last
  // read.
  ReadRowViews();
  ChartFieldRows next = rows_;
  if (!operation(next)) return;
  const FieldRowViews views{Get<ListView>("LstViewFields"), Get<ImageList>("ImageList1"),
                            Get<ListView>("LstViewLegend"), *pFieldsSymbolArray};
  try {
    ShowFieldRows(next, views);
  } catch (...) {
    // Show the rows as they were before passing the failure on.
    try {
      ShowFieldRows(rows_, views);
    } catch (...) {
    }
    // The inner handler has ended, so this passes on the first failure, not one raised while
    // restoring the views.
    throw;
  }
  // Until this line rows_ holds the old rows, which is what the restore above relies on.
  rows_ = std::move(next);
}

// Both functions capture this dialog, so the style must not outlive it.
RowStyle FrmGrafuna::RandomRowStyle() {
  RowStyle style;
  style.newSymbol = [this]() -> Ref<ISymbol> {
    // Read for each new symbol, so a changed outline colour applies to the next one made; the -1
    // below asks for a random fill.
    const int32_t outline = Cast<ILineSymbol>(pDiagrOutLineSymbol)->Color()->RGB();
    return basMakeSymbols::MakeSimpleFillSymbol(-1, outline);
  };
  style.picture = [this](const Ref<ISymbol>& symbol) { return RowPicture(symbol); };
  return style;
}

Ref<StdPicture> FrmGrafuna::RowPicture(const Ref<ISymbol>& symbol) {
  const auto& images = Get<ImageList>("ImageList1");
  return Preview(symbol, images.ImageWidth(), images.ImageHeight());
}

}  // namespace frmGrafuna_ListView
