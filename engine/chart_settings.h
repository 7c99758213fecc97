#pragma once
// The dialog's values that the chart run uses, read once into one record and checked before
// anything changes; the dialog's OK button, its calculators and its parameter files read and
// check the same.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/chart_dialog.h"
#include "engine/chart_symbol.h"
#include "platform/geodatabase/geodatabase.h"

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

// Reads and checks the settings of the run from the dialog: every box that the run will read
// (the leader width only with leaders, the label budget only with labels). Returns the message
// of the first failed check, or the empty text when the settings are sound (only then is
// `settings` whole).
std::string ReadChartSettings(const IChartDialog& dialog, ChartSettings& settings);

// The message for a box whose text is no number: the text, and the box named by the caption a
// person reads beside it.
std::string NotANumberText(const std::string& text, const std::string& caption);

// Checks the chart fields against the layer's feature class: at least one, each a numeric (or
// object-ID) field of the class, and no name that equals, letter case ignored, another chart
// field or one of the keys stored beside the values. Returns the message, or the empty text.
std::string CheckChartFields(const std::vector<std::string>& fieldNames,
                             const platform::FeatureClass& featureClass);

// Checks that the key field names a field of the class, itself or after the class's alias name
// and "."; returns the message, or the empty text.
std::string CheckKeyField(const std::string& keyField, const platform::FeatureClass& featureClass);

}  // namespace Plotvik
