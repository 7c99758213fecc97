#include "engine/numbers.h"

#include <algorithm>
#include <cmath>

#include "engine/error_handling.h"
#include "platform/runtime/vb.h"

namespace Plotvik {

using namespace platform;

namespace {

// The most decimals a rounding accepts; a larger label budget cannot show more anyway.
constexpr int kMaxDecimals = 22;

bool HasDecimalSeparator(std::string_view text) {
  return InStr(text, ",") != 0 || InStr(text, ".") != 0;
}

// A whole number written plainly: ".0" after an exponent or after "NaN" and "Infinity" would
// make a text that reads as no number.
bool TakesPointZero(double value, std::string_view label) {
  return std::isfinite(value) && !HasDecimalSeparator(label) && InStr(label, "E") == 0;
}

// Text of a rounded value; a value that rounds to zero from below is written as 0, not -0.
std::string RoundedText(double value, int decimals) {
  return Trim(NumberToText(RoundHalfEven(value, decimals) + 0.0));
}

}  // namespace

Variant DataStatistic(const Ref<IFeatureLayer>& layer, const std::string& fieldName,
                      const std::string& statisticName, bool selectedOnly) {
  int32_t line = 0;
  try {
    auto table = Cast<IDisplayTable>(layer);
    line = 10;
    Ref<IFeatureCursor> cursor = selectedOnly ? table->DisplaySelectionSet()->Search(nullptr, false)
                                              : table->SearchDisplayTable(nullptr, false);
    line = 20;
    DataStatistics statistics;
    statistics.Field = fieldName;
    statistics.Cursor = cursor;
    line = 30;
    const StatisticsResults results = statistics.Statistics();
    line = 40;
    const std::string name = UCase(statisticName);
    if (name == "MAX") return results.Maximum;
    if (name == "MIN") return results.Minimum;
    if (name == "MEAN") return results.Mean;
    if (name == "COUNT") return results.Count;
    if (name == "STDEV") return results.StandardDeviation;
    if (name == "SUM") return results.Sum;
    return Variant();
  } catch (...) {
    ErrorHandling::ReportCurrentException("DataStatistic " + ErrorHandling::FormatErrorLine(line),
                                          ErrorHandling::kModeMessageBox);
    return Variant();
  }
}

std::string ReplaceString(const std::string& find, const std::string& text,
                          const std::string& replacement) {
  if (find.empty()) return text;
  std::string result;
  size_t from = 0;
  for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, from)) {
    result.append(text, from, at - from).append(replacement);
    from = at + find.size();
  }
  return result.append(text, from, std::string::npos);
}

std::string CutNumberString(double value, int16_t budget) {
  std::string label;
  int32_t line = 0;
  try {
    line = 10;
    const std::string measure = Trim(NumberToText(value));
    line = 20;
    int64_t p = InStr(measure, ",");
    if (p == 0) p = InStr(measure, ".");
    line = 30;
    // Below 1 the digits before the separator (and a minus sign) count as taken.
    const int64_t o = value < 1 && p != 0 ? p - 1 : 0;
    line = 40;
    if (o < budget - 1) {
      const int64_t decimals = std::clamp<int64_t>(budget - p, 0, kMaxDecimals);
      label = RoundedText(value, static_cast<int>(decimals));
    } else {
      label = RoundedText(value, 0);
    }
    line = 50;
    if (TakesPointZero(value, label) && budget - Len(label) >= 2) label += ".0";
    line = 60;
    label = ReplaceString(",", label, ".");
  } catch (...) {
    ErrorHandling::ReportCurrentException("CutNumberString " + ErrorHandling::FormatErrorLine(line),
                                          ErrorHandling::kModeMessageBox);
  }
  return label;
}

}  // namespace Plotvik
