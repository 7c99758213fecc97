#pragma once
// The bar chart marker symbol of one chart, and the leader of its line callout.

#include <vector>

#include "platform/display/symbols.h"

namespace Plotvik {

// What a bar chart symbol is built from; filled by the caller, only read here.
struct ChartParams {
  bool ShowAxes = false;
  double Spacing = 0;  // points between bars
  bool VerticalBars = true;
  double Width = 0;  // points, one bar
  bool Display3D = false;
  double Thickness = 0;  // points, 3D depth
  double Size = 0;       // points, marker size of the whole chart
};

// A new bar chart symbol: bar i takes fill symbol i and value i; its maximum is the value a
// full-height bar stands for. Reports in mode 4 and returns empty after a failure.
platform::Ref<platform::ISymbol> MakeBarChartSymbol(
    const std::vector<double>& barValues, const platform::Ref<platform::ISymbolArray>& fillSymbols,
    double maxValue, const ChartParams& params);

// Sets up the leader of the chart symbol's line callout: width and colour on the callout's
// current leader, then the leader replaced by `leaderLine` (the dialog's leader line symbol,
// whose width and colour the chart then shows), the gap and the tolerance. Reports in mode 4
// when the symbol's background is not a line callout; the background is then left as it was.
void CreateLeader(const platform::Ref<platform::IMarkerBackgroundSupport>& symbol,
                  double leaderWidth, int32_t leaderColor, double gap, double tolerance,
                  const platform::Ref<platform::ILineSymbol>& leaderLine);

}  // namespace Plotvik
