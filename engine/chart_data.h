#pragma once
// The data stored on every chart marker element (ChartCustomProperties): the source layer's
// name and the chart's two extents under these keys, in this order, then one value per chart
// field in bar order. The run writes it; the element lookups, the legend writer and the
// dialog read it by these positions.

#include <array>
#include <cstddef>
#include <string_view>

namespace Plotvik {

inline constexpr std::string_view kLayerNameKey = "LayerName";
inline constexpr std::string_view kVmaxKey = "#Vmax#";
inline constexpr std::string_view kVminKey = "#Vmin#";
inline constexpr std::array<std::string_view, 3> kChartDataKeys = {kLayerNameKey, kVmaxKey,
                                                                   kVminKey};
// The position of the first chart field's value: bar i's field is key i + kFirstFieldValue.
inline constexpr size_t kFirstFieldValue = kChartDataKeys.size();

// A chart field's value when the feature's value is Null.
inline constexpr std::string_view kNullValueText = "<Null>";

}  // namespace Plotvik
