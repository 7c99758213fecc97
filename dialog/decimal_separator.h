#pragma once
// The user's decimal separator, read from the locale when the dialog loads.

#include <cstdint>
#include <string>

namespace DecimalSeparator {

// The item of the user's default locale as text. A locale that cannot be read is reported in
// the call-stack window and gives the empty text.
std::string GetUserLocaleInfo(int32_t item);

// The locale's decimal separator: "." or ",". Any other answer, an unreadable locale's
// included, gives ".", the only other separator the value conversions take.
std::string GetDecimalSeparator();

// The separator that is not the decimal one: "," when it is ".", else ".".
std::string NotDecSeparator(const std::string& decSeparator);

}  // namespace DecimalSeparator
