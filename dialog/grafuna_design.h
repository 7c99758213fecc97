#pragma once
// The main dialog's design: every control of frmGrafuna with its kind, container, tab page,
// place and design values, in one table. The translation tables and parameter files address
// the controls by these names.

#include <cstdint>

#include "platform/forms/design.h"

namespace frmGrafuna_ListView {

const platform::FormDesign& frmGrafunaDesign();

// The tab pages of SSTab.
inline constexpr int16_t kTabGeneral = 0;
inline constexpr int16_t kTabChart = 1;
inline constexpr int16_t kTabLegend = 2;
inline constexpr int16_t kTabTools = 3;

// The size of a symbol preview on a button, in pixels, and the previews' grey.
inline constexpr int32_t kPreviewWidth = 40;
inline constexpr int32_t kPreviewHeight = 20;

// The placement grid: the row and column (from 1) of each item of OpChartPosition that sits
// in it; items 5 and 14 lie below it (row and column 0).
struct GridCell {
  int16_t row = 0, column = 0;
};
GridCell PlacementCell(int16_t item);
// The distance of the grid's cells in twips, and the centre of cell (1, 1) in the frame.
inline constexpr int32_t kGridPitch = 420;
inline constexpr int32_t kGridLeft = 420;
inline constexpr int32_t kGridTop = 540;

}  // namespace frmGrafuna_ListView
