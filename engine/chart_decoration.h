#pragma once
// What one chart gets around its bars: the leader callout back to the feature, a value label
// per bar and a zig-zag break mark on each bar whose value lies beyond the drawn extent.
// Positions come from the chart symbol's own geometry, the one computation that also gives its
// bounds and its drawing.

#include "engine/chart_settings.h"
#include "engine/chart_values.h"
#include "platform/carto/graphics.h"

namespace Plotvik {

// Sets up the leader callout of the chart symbol, before the chart element takes it:
// - leaders on, creating: CreateLeader with the settings' width, colour and leader line, gap
//   3 points and `tolerance`, then the callout anchored at `featureAnchor`;
// - leaders on, refreshing: the callout re-anchored and given the leader line (its width,
//   colour, gap and tolerance untouched);
// - leaders off: the background removed.
// The anchoring and leader-line calls may fail without stopping the chart.
void SetUpLeader(const platform::Ref<platform::BarChartSymbol>& symbol,
                 const platform::Point& featureAnchor, bool refresh, double tolerance,
                 const ChartSettings& settings);

// Where a chart's decorations go, in map units.
struct ValueLabelPlace {
  double x = 0, y = 0;
  platform::VAlign vertical = platform::VAlign::Bottom;
};
struct BreakMarkPlace {
  double height = 0, width = 0, x = 0, y = 0;
  bool tail = false;
  double tailLength = 0;
};

// Whether bar j is labelled: labels on and |value| strictly above the threshold.
bool HasValueLabel(double value, const ChartSettings& settings);
// Whether a value lies beyond the drawn extent on its own side.
bool HasBreakMark(double value, double upper, double lower);

// A positive bar's label sits centred on the top of its face (on the top of its 3D depth),
// a negative bar's label centred under the bottom of its face.
ValueLabelPlace PlaceValueLabel(const platform::BarChartGeometry& geometry, size_t bar);
// A break mark across the bar at eight tenths of its value, a tenth of the chart high; in 3D
// the last bar's mark runs on into the depth by `depthLength` at 45 degrees.
BreakMarkPlace PlaceBreakMark(const platform::BarChartGeometry& geometry, size_t bar,
                              bool display3D, double depthLength);

// Adds the value labels and break marks of a chart drawn with `symbol` at `at` to its group,
// bar by bar (label before break mark).
void AddLabelsAndBreakMarks(platform::GroupElement& group, const platform::BarChartSymbol& symbol,
                            const platform::Point& at,
                            const platform::DisplayTransformation& transformation,
                            const ChartValues& values, const ChartSettings& settings);

}  // namespace Plotvik
