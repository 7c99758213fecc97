#pragma once
// The charts' legend on the page layout: one group element with a sample chart made by the
// charts' own symbol factory, an optional text naming the minimum and maximum, and per chart
// field a box in the field's fill symbol with its caption. The dialog copies its controls into
// a LegendSettings as they stand and calls CreateLegend; the numbers are read here, so every
// box is read the same way.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/chart_symbol.h"
#include "platform/carto/elements.h"
#include "platform/carto/map.h"
#include "platform/runtime/variant.h"

namespace frmGrafuna_ListView {

// One chart-field row as the legend shows it, in bar order.
struct LegendRow {
  std::string Caption;   // its row of LstViewLegend
  std::string ImageKey;  // sub-item 5 of its LstViewFields row: without one, no box and label
  platform::Ref<platform::ISymbol> Symbol;  // its fill symbol of pFieldsSymbolArray
};

// What the legend is made of, as the dialog's controls and members hold it. Number boxes are
// kept as typed and read by ReadLegendNumbers.
struct LegendSettings {
  std::string txtLegendWidth;   // W: width of every field box, points
  std::string txtLegendHeight;  // H: height of every field box, points
  std::string txtLegendZazorW;  // gW: chart to min/max text, box to label, centre to first box
  std::string txtLegendZazorH;  // gH: between one box and the next
  std::string txtLegendPrefix;  // before the min/max text and every label
  bool ChkAddLegendMin = false;
  std::string txtLegendSuffixMin;
  bool ChkAddLegendMax = false;
  std::string txtLegendSuffixMax;
  std::string TxtMinValue;  // written into the min/max text as typed, and the bars' range
  std::string TxtMaxValue;
  std::string txtChartSpacing;  // the sample chart, points
  std::string TxtChartWidth;
  std::string TxtChartMarkerSize;
  std::string Txt3DThickness;
  bool Chk3D = false;
  std::vector<LegendRow> Rows;
  platform::Ref<platform::ITextSymbol> pLegendTextSymbol;
  std::string CmbLayers;  // the layer whose chart sub-layer sets the map's scale
  std::string Language;   // of the dialog's messages
  platform::Ref<platform::MxDocument> pMxDoc;
  platform::Ref<platform::Map> pMap;  // the focus map at the dialog's last click
};

// The numbers of the settings' boxes, sizes in points.
struct LegendNumbers {
  double Width = 0, Height = 0, GapW = 0, GapH = 0;
  double MinValue = 0, MaxValue = 0;
  Plotvik::ChartParams Params;
};

// A number box as a user types it: "." or "," as the decimal separator, whatever the locale's;
// raises 13 for a text that is no number.
double LegendNumber(std::string_view typed);
// Every number box of the settings, read with LegendNumber.
LegendNumbers ReadLegendNumbers(const LegendSettings& settings);

// The names of the legend's elements.
inline constexpr std::string_view kLegendNamePrefix = "Diagr_Legend_";
std::string LegendElementName(std::string_view number, std::string_view kind);
inline std::string LegendChartName() { return LegendElementName("", "_diagramma"); }
inline std::string LegendMinMaxName(int32_t rowCount) {
  return LegendElementName(std::to_string(rowCount + 1), "_diagrammatext");
}
inline std::string LegendBoxName(int32_t row) {
  return LegendElementName(std::to_string(row), "_rect");
}
inline std::string LegendLabelName(int32_t row) {
  return LegendElementName(std::to_string(row), "_legendtext");
}

// The bar values of the sample chart: the maximum for one row, else evenly from the minimum
// (first row) to the maximum (last row).
std::vector<double> LegendBarValues(size_t rowCount, double minValue, double maxValue);

// The min/max text: the prefix, then the minimum word, a blank and the minimum as typed, and
// the maximum likewise; with both, the maximum goes on a second line indented by as many blanks
// as the prefix has characters, so that the words stand under each other.
std::string LegendMinMaxText(const LegendSettings& settings);

// A polygon element of the rectangle width x height whose top-left corner is (dx, -dy) from the
// origin, filled with the symbol.
platform::Ref<platform::PolygonElement> MakeRectangleElement(
    const platform::Point& origin, double dx, double dy, double width, double height,
    const platform::Ref<platform::IFillSymbol>& fill);
// A text element at (x, y) that scales with the page.
platform::Ref<platform::TextElement> MakeTextElement(
    const std::string& text, const platform::Ref<platform::ITextSymbol>& symbol, double x,
    double y);
void SetElementName(const platform::Ref<platform::IElementProperties>& element,
                    const std::string& name);

// Builds the legend group and adds it to the page layout, centred on the page, showing the
// layout view; the layer's chart sub-layer becomes the active graphics layer and its reference
// scale (when it has one) the map's scale. The group is complete before it is added, so that a
// failure adds nothing to the page: it is reported once (the chart symbol's factory reports its
// own). Without rows it shows "No selected fields for chart". Returns the group, or empty when
// none was added.
platform::Ref<platform::GroupElement> CreateLegend(const LegendSettings& settings);

// Whether a legend suffix box is enabled: exactly when its check box (value as the box holds
// it) is ticked. The dialog applies it when it loads and on each click of either box.
bool LegendSuffixEnabled(const platform::Variant& checkBoxValue);

}  // namespace frmGrafuna_ListView
