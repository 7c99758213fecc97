// The decimal separator of the user's locale.
#include "dialog/decimal_separator.h"

#include "engine/error_handling.h"
#include "platform/runtime/locale_info.h"

namespace DecimalSeparator {

std::string GetUserLocaleInfo(int32_t item) {
  constexpr int32_t kLine = 1;  // the locale query
  std::string text;
  // A nonzero result is the system's error code and goes into the report as the error number; on
  // zero the query has filled text.
  if (int32_t systemError = platform::GetLocaleInfo(platform::LOCALE_USER_DEFAULT, item, text)) {
    ErrorHandling::ReportError(
        false,
        "GetLocaleInfo - " + std::to_string(item) + " " + ErrorHandling::FormatErrorLine(kLine),
        systemError, "DecimalSeparator.GetUserLocaleInfo", "The user's locale could not be read",
        ErrorHandling::kModeCallStack);
    return {};
  }
  return text;
}

std::string GetDecimalSeparator() {
  std::string separator = GetUserLocaleInfo(platform::LOCALE_SDECIMAL);
  // A failed read arrives here as empty text and needs no test of its own: like any separator
  // other than a comma, it becomes a point.
  return separator == "," ? separator : ".";
}

std::string NotDecSeparator(const std::string& decSeparator) {
  return decSeparator == "." ? "," : ".";
}

}  // namespace DecimalSeparator
