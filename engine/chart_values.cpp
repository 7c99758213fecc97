/*
 * Works out what one feature's chart draws, labels and stores as extents, and how long a leader
 * must be to be drawn. Bars are clamped to the settings' range, while labels and extents start
 * from the unclamped values. Bars, values and labels share the order of the raw fields.
 */
#include "engine/chart_values.h"

#include <algorithm>
#include <cmath>

#include "engine/numbers.h"

namespace Plotvik {

using namespace platform;

namespace {

double SignOf(double x) { return static_cast<double>((x > 0) - (x < 0)); }

}  // namespace

bool IsNullValue(const Variant& raw) {
  return raw.IsNull() || (raw.IsNumeric() && !std::isfinite(raw.ToDouble()));
}

ChartValues ComputeChartValues(const std::vector<Variant>& raw, const ChartSettings& settings) {
  const double dMin = settings.MinValue, dMax = settings.MaxValue;
  ChartValues chart;
  chart.bars.reserve(raw.size());
  chart.values.reserve(raw.size());
  if (settings.LabelDiagramm) chart.labels.reserve(raw.size());
  double runningMax = 0, runningMin = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    double value, bar;
    if (IsNullValue(raw[i])) {
      // A Null is drawn at the Null value as it stands: no clamping, no sign rule.
      value = bar = settings.NullValue;
    } else {
      value = raw[i].ToDouble();
      const double a = std::abs(value);
      // With limits 5 and 100, -3 gives 5 and -250 gives 100; the next step restores the minus
      // sign.
      bar = a < dMin ? dMin : (a > dMax ? dMax : a);
      // A zero is drawn at the minimum (with a positive minimum) or at 0.
      bar *= value != 0 ? SignOf(value) : SignOf(dMin);
    }
    chart.bars.push_back(bar);
    chart.values.push_back(value);
    if (settings.LabelDiagramm)
      chart.labels.push_back(CutNumberString(value, settings.LabelBudget));
    // The first value seeds both extremes, since starting from 0 would hide that all values are
    // negative.
    runningMax = i == 0 ? value : std::max(runningMax, value);
    runningMin = i == 0 ? value : std::min(runningMin, value);
  }
  if (std::abs(runningMax) > std::abs(dMax)) {
    chart.upper = runningMax > 0 ? dMax : 0;
  } else {
    chart.upper = runningMax > 0 ? runningMax : 0;
  }
  if (runningMin >= 0) {
    chart.lower = 0;
  } else if (std::abs(runningMin) > std::abs(dMax)) {
    chart.lower = -std::abs(dMax);
  } else if (std::abs(dMin) > std::abs(runningMin)) {
    // A lowest value of -3 with a minimum of 5 gives -5, the length its bar is drawn at.
    chart.lower = -dMin;
  } else {
    chart.lower = runningMin;
  }
  return chart;
}

double LeaderTolerance(const ChartParams& params, size_t fieldCount) {
  // Four fields of width 8 and spacing 2 with size 20 give legs of 20 and 15, so 25 points.
  return std::hypot((params.Width + params.Spacing) * static_cast<double>(fieldCount) / 2,
                    params.Size * 3 / 4);
}

}  // namespace Plotvik
