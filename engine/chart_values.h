#pragma once
// What one feature's chart shows: its bars after clamping, its label texts and the extents
// stored with it, and the distance below which its leader is not drawn.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/chart_settings.h"
#include "platform/runtime/variant.h"

namespace Plotvik {

// Whether a field value is drawn and stored as a Null value: Null itself, and NaN or an
// infinity, which real datasets hold but no chart can show or place.
bool IsNullValue(const platform::Variant& raw);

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

}  // namespace Plotvik
