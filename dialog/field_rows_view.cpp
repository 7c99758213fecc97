/*
 * Rebuilds the dialog's row views from the rows in one pass: the old items and pictures go first,
 * then each row adds its list item, caption and symbol in row order.
 */
#include "dialog/field_rows_view.h"

namespace frmGrafuna_ListView {

using namespace platform;

void ClearImageList(ImageList& images) {
  auto& list = images.ListImages();
  while (list.Count() >= 2) {
    // The search restarts at 1 after each removal because later images move down. With dummy,
    // 3key, 5key, position 2 is removed twice, then the count of 1 ends the loop.
    int32_t i = 1;
    while (i <= list.Count() && list.Item(i).Key() == "dummy") ++i;
    if (i > list.Count()) break;
    list.Remove(i);
  }
}

void ShowFieldRows(const ChartFieldRows& rows, const FieldRowViews& views) {
  views.fields.SetIcons(nullptr);
  views.fields.SetSmallIcons(nullptr);
  views.fields.ListItems().Clear();
  views.legend.ListItems().Clear();
  ClearImageList(views.images);
  for (const auto& row : rows.Rows()) views.images.ListImages().Add(row.imageKey, row.picture);
  views.fields.SetIcons(&views.images);
  views.fields.SetSmallIcons(&views.images);

  views.symbols.ClearSymbols();
  for (const auto& row : rows.Rows()) {
    auto& item = views.fields.ListItems().Add();
    item.SetSubItems(1, row.field);
    item.SetSubItems(2, std::to_string(row.fieldIndex));
    item.SetSubItems(3, row.legendField);
    item.SetSubItems(4, row.legendIndex);
    item.SetSubItems(5, row.imageKey);
    // A row without a picture key is listed without icons.
    if (!row.imageKey.empty()) {
      item.SetIcon(row.imageKey);
      item.SetSmallIcon(row.imageKey);
    }
    item.SetSelected(row.selected);

    auto& caption = views.legend.ListItems().Add(-1, {}, row.caption);
    caption.SetSubItems(1, row.field);

    // Added in row order, so a symbol's position matches its row's.
    views.symbols.AddSymbol(row.symbol);
  }
}

}  // namespace frmGrafuna_ListView
