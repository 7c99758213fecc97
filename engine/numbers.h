#pragma once
// Field statistics, text replacement and the text of value labels.

#include <string>

#include "platform/carto/layers.h"

namespace Plotvik {

// One statistic ("MAX", "MIN", "MEAN", "STDEV", "SUM", "COUNT", letter case ignored) of a
// numeric field over all or the selected features; Empty for any other name or a failure.
platform::Variant DataStatistic(const platform::Ref<platform::IFeatureLayer>& layer,
                                const std::string& fieldName, const std::string& statisticName,
                                bool selectedOnly);

// Every occurrence of find (case-sensitive, scanning on after each replacement) replaced.
std::string ReplaceString(const std::string& find, const std::string& text,
                          const std::string& replacement);

// The text of a value label in a budget of characters; digits before the decimal point are
// never cut. Always written with "." as the decimal point.
std::string CutNumberString(double value, int16_t budget);

}  // namespace Plotvik
