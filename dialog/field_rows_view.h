#pragma once
// The views of the chart-field rows: the chart-field list with its icons, the image list of
// the rows' pictures, the legend-caption list and the symbol list the chart run reads.

#include "dialog/field_rows.h"
#include "platform/forms/controls.h"

namespace frmGrafuna_ListView {

struct FieldRowViews {
  platform::ListView& fields;       // LstViewFields
  platform::ImageList& images;      // ImageList1: "dummy", then one picture per row
  platform::ListView& legend;       // LstViewLegend
  platform::ISymbolArray& symbols;  // pFieldsSymbolArray
};

// Shows the rows in every view. Images are removed only while the list view does not use the
// image list; every row's icons are set again afterwards.
void ShowFieldRows(const ChartFieldRows& rows, const FieldRowViews& views);

// Removes every image but "dummy".
void ClearImageList(platform::ImageList& images);

}  // namespace frmGrafuna_ListView
