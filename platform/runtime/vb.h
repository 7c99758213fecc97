#pragma once
// VB-style conversions and text functions, and the user locale's decimal separator.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The user locale's decimal separator ("." or ","). Injectable, so that tests run under both.
class Locale {
 public:
  static char DecimalSeparator();
  static void SetDecimalSeparator(char separator);  // raises 5 for anything but '.' and ','
};

// Sets the locale's separator for a scope and restores the old one afterwards.
class ScopedDecimalSeparator {
 public:
  explicit ScopedDecimalSeparator(char separator) : old_(Locale::DecimalSeparator()) {
    Locale::SetDecimalSeparator(separator);
  }
  ~ScopedDecimalSeparator() { Locale::SetDecimalSeparator(old_); }
  ScopedDecimalSeparator(const ScopedDecimalSeparator&) = delete;
  ScopedDecimalSeparator& operator=(const ScopedDecimalSeparator&) = delete;

 private:
  char old_;
};

// Text of a double as VB writes it: up to 15 significant digits, the locale's decimal
// separator, no grouping, no trailing zeros, a 0 before the separator for magnitudes below 1,
// and an exponent ("1E+15", "1E-05") where VB uses one: as printf's %.15G, for decimal
// exponents below -4 or of 15 and more. Negative zero is "0"; NaN and infinities, which VB never
// shows, are "NaN", "Infinity" and "-Infinity".
std::string NumberToText(double value);
// Text of a Single as VB writes it: as NumberToText, with up to 7 significant digits.
std::string SingleToText(float value);

// A number typed by a user: "." or "," as the decimal separator, an optional sign and
// exponent, blanks (spaces, tabs) around, nothing else. Raises 13 for anything else, and 6 for
// a number beyond the range of a Double (one too small for it reads as 0).
double TextToNumber(std::string_view text);
// True when TextToNumber would succeed.
bool IsNumberText(std::string_view text);

// Integer conversions: halves to even; 6 when out of range.
int16_t ToInt16(double value);
int32_t ToInt32(double value);

// VB Round(value, decimals): halves to even, decimals 0 to 22 (raises 5 otherwise).
double RoundHalfEven(double value, int decimals);

// Text functions. Characters are counted by Unicode code point of the UTF-8 text; a byte that
// is not part of a well-formed sequence counts as one character. A negative count or length
// (but Mid's -1, the rest of the text) or a start below 1 raises 5.
// The text with every byte that is not part of a well-formed sequence replaced by U+FFFD, for
// libraries that refuse ill-formed UTF-8 (cairo puts its context in a lasting error state).
std::string ToValidUtf8(std::string_view s);
std::string Trim(std::string_view s);
std::string UCase(std::string_view s);  // ASCII and Cyrillic letters
std::string LCase(std::string_view s);
int64_t Len(std::string_view s);
std::string Left(std::string_view s, int64_t n);
std::string Right(std::string_view s, int64_t n);
std::string Mid(std::string_view s, int64_t start, int64_t length = -1);  // start from 1
// InStr: position (from 1) of the first occurrence at or after start, 0 when absent.
int64_t InStr(std::string_view s, std::string_view find, int64_t start = 1);
int64_t InStrRev(std::string_view s, std::string_view find);
// Equality ignoring letter case (ASCII and Cyrillic), as VB's vbTextCompare.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// VB's RGB(r, g, b): r + 256 g + 65536 b.
constexpr int32_t RGB(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// The line break of the system's texts: carriage return plus line feed.
inline constexpr std::string_view vbCrLf = "\r\n";
inline constexpr std::string_view vbTab = "\t";

}  // namespace platform
