#pragma once
// The chart run: one bar chart per feature of a point layer, created anew or refreshed in the
// layer's "_charts" graphics sub-layer, optionally followed by a chart layer file.
//
// The run reads the main dialog once, into a ChartSettings record, and checks it (and the
// chart fields against the layer) before it changes anything; it never goes back to the
// dialog's controls halfway.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/chart_dialog.h"
#include "engine/chart_symbol.h"
#include "platform/carto/layers.h"

namespace Plotvik {

// The dialog's values that the run uses, converted and checked once per run.
struct ChartSettings {
  double MinValue = 0;       // TxtMinValue: smallest absolute value drawn
  double MaxValue = 0;       // TxtMaxValue: the value of a full-height bar, largest drawn
  double NullValue = 0;      // TxtNullValue: drawn (unclamped) for a Null field value
  int16_t LabelBudget = 0;   // TxtSignNumber: characters of a value label
  ChartParams Params;        // txtChartSpacing, TxtChartWidth, TxtChartMarkerSize, Chk3D,
                             // Txt3DThickness (points)
  std::string KeyField;      // CmbKey: the field whose value names a chart
  double LabelDistance = 0;  // TxtLabelDistance: placement distance, map units
  bool ShowLeader = false;   // ChkShowLeader
  double LeaderWidth = 0;    // TxtLeaderWidth, points
  int32_t LeaderColor = 0;   // CmdLeaderColor's back colour
  platform::Ref<platform::ILineSymbol> LeaderLineSymbol;  // pLeaderLineSymbol
  bool LabelDiagramm = false;                             // ChkLabelDiagramm: value labels
  double MinLabelValue = 0;  // TxtMinLabelValue: |value| must exceed it to be labelled
  platform::Ref<platform::ITextSymbol> LabelTextSymbol;   // pLabelTextSymbol
  platform::Ref<platform::ILineSymbol> ZigZagLineSymbol;  // pZigZagLineSymbol
  bool SaveLyrFile = false;                               // ChkSaveLyrFile
  std::string OldChartLayer;                              // CmbOldChartLayer
};

// The largest label budget that still makes sense (more characters than a double's text form
// can fill with digits).
inline constexpr int16_t kMaxLabelBudget = 22;

// Message numbers of the run's own checks and of its closing count (engine message table).
inline constexpr int kMsgMaxValueNotPositive = 0;
inline constexpr int kMsgMinValueOutOfRange = 1;
inline constexpr int kMsgChartDimensions = 2;  // size and width > 0, gap and depth >= 0
inline constexpr int kMsgLabelBudgetOutOfRange = 4;
inline constexpr int kMsgNotANumber = 5;
inline constexpr int kMsgChartFieldMissing = 6;
inline constexpr int kMsgChartFieldNameTaken = 7;
inline constexpr int kMsgSkippedNoShape = 9;
inline constexpr int kMsgNoMarkerSymbol = 10;
inline constexpr int kMsgNullKey = 13;
inline constexpr int kMsgNoChartForLayerFile = 14;
inline constexpr int kMsgNoChartFields = 21;
inline constexpr int kMsgSymbolMissing = 22;

// Reads and checks every setting of the run from the dialog. Returns the message of the first
// failed check, or the empty text when the settings are sound (only then is `settings` whole).
std::string ReadChartSettings(const IChartDialog& dialog, ChartSettings& settings);

// Checks the chart fields against the layer's feature class: at least one, each a numeric (or
// object-ID) field of the class, and no name that equals, letter case ignored, another chart
// field or one of the keys stored beside the values. Returns the message, or the empty text.
std::string CheckChartFields(const std::vector<std::string>& fieldNames,
                             const platform::FeatureClass& featureClass);

// What one feature's chart shows, from its raw field values (Null where the field is Null).
struct ChartValues {
  std::vector<double> bars;         // drawn values: clamped, sign kept; the Null value for a Null
  std::vector<double> values;       // values as read (the Null value for a Null), unclamped
  std::vector<std::string> labels;  // label texts (only when value labels are on)
  double upper = 0;                 // upper extent, stored as "#Vmax#"
  double lower = 0;                 // lower extent, stored as "#Vmin#"
};
ChartValues ComputeChartValues(const std::vector<platform::Variant>& raw,
                               const ChartSettings& settings);

// Distance (points) below which a chart's leader is not drawn: half the chart's bar row and
// three quarters of its size, as the two legs of a right triangle.
double LeaderTolerance(const ChartParams& params, size_t fieldCount);

// Draws the charts of `layer` (all features, or only the selected ones) into its "_charts"
// sub-layer: anew (refresh off: the sub-layer is replaced) or in place of the charts of the
// same key (refresh on), placed by `position` (a ChartPositionCode). Everything else comes
// from the dialog installed as Plotvik::frmGrafuna and the engine's state. Never raises:
// failures are shown or reported, and the view is refreshed at the end.
void PlotviksGraphElement(const platform::Ref<platform::IFeatureLayer>& layer, int16_t position,
                          bool selectedOnly, bool refresh,
                          const std::vector<std::string>& fieldNames,
                          const platform::Ref<platform::ISymbolArray>& fieldSymbols);

}  // namespace Plotvik
