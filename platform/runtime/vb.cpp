#include "platform/runtime/vb.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/runtime/error.h"

namespace platform {

namespace {

std::atomic<char> g_decimalSeparator{'.'};

// ---- Numbers -------------------------------------------------------------------------------

// printf's %.<precision>G, which is VB's own rule for the text of a number: an exponent for
// decimal exponents below -4 or at least the number of significant digits (1E-05, 1E+15), and
// plain digits otherwise. to_chars does it without the C locale's say in the separator.
std::string FormatGeneral(double value, int precision) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0) return "0";  // negative zero too
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
  std::string text(buffer, result.ptr);
  const char separator = Locale::DecimalSeparator();
  for (char& c : text) {
    if (c == 'e') c = 'E';
    if (c == '.') c = separator;
  }
  return text;
}

enum class ParseStatus { kNumber, kNotNumber, kOverflow };

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The grammar of a number typed by a user, and its value.
ParseStatus ParseNumber(std::string_view text, double& value) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  const std::string_view t = text.substr(begin, end - begin);

  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  std::string normal;  // digits, '.', 'e' and exponent: the form from_chars reads
  size_t intDigits = 0, fracDigits = 0;
  for (; i < t.size() && IsDigit(t[i]); ++i, ++intDigits) normal += t[i];
  if (i < t.size() && (t[i] == '.' || t[i] == ',')) {
    normal += '.';
    for (++i; i < t.size() && IsDigit(t[i]); ++i, ++fracDigits) normal += t[i];
  }
  if (intDigits + fracDigits == 0) return ParseStatus::kNotNumber;
  // The decimal exponent, saturated: it only decides overflow against underflow below.
  int64_t exponent = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    normal += 'e';
    ++i;
    bool negativeExponent = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
      negativeExponent = t[i] == '-';
      normal += t[i++];
    }
    size_t expDigits = 0;
    for (; i < t.size() && IsDigit(t[i]); ++i, ++expDigits) {
      normal += t[i];
      exponent = std::min<int64_t>(exponent * 10 + (t[i] - '0'), 1'000'000'000);
    }
    if (expDigits == 0) return ParseStatus::kNotNumber;
    if (negativeExponent) exponent = -exponent;
  }
  if (i != t.size()) return ParseStatus::kNotNumber;

  double parsed = 0;
  const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), parsed,
                                      std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: the position of the first significant digit says
    // which (a zero mantissa is never out of range).
    const size_t firstNonZero = normal.find_first_of("123456789");
    if (exponent + static_cast<int64_t>(intDigits) - static_cast<int64_t>(firstNonZero) > 0)
      return ParseStatus::kOverflow;
    parsed = 0;
  } else if (result.ec != std::errc() || result.ptr != normal.data() + normal.size()) {
    return ParseStatus::kNotNumber;
  }
  value = negative ? -parsed : parsed;
  return ParseStatus::kNumber;
}

// Nearest integer, halves to the even one (banker's rounding), whatever the FPU's mode.
double RoundToEvenInteger(double value) {
  const double floor = std::floor(value);
  const double fraction = value - floor;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0)) return floor + 1;
  return floor;
}

template <class Int>
Int ToInteger(double value) {
  if (std::isnan(value)) Raise(kErrOverflow);
  const double rounded = RoundToEvenInteger(value);
  if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
      rounded > static_cast<double>(std::numeric_limits<Int>::max()))
    Raise(kErrOverflow);
  return static_cast<Int>(rounded);
}

// ---- UTF-8 ---------------------------------------------------------------------------------

struct CodePoint {
  char32_t value;  // the byte itself when invalid
  size_t size;     // bytes taken: 1 for an invalid byte
  bool valid;
};

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes the character at s[i]. A byte that does not start a well-formed sequence (stray
// continuation, overlong form, surrogate, beyond U+10FFFF, cut short) is one character.
CodePoint Decode(std::string_view s, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char b = at(0);
  const CodePoint invalid{b, 1, false};
  if (b < 0x80) return {b, 1, true};
  size_t size;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  char32_t value;
  if (b >= 0xC2 && b <= 0xDF) {
    size = 2;
    value = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    size = 3;
    value = b & 0x0F;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    size = 4;
    value = b & 0x07;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return invalid;
  }
  if (s.size() - i < size) return invalid;
  if (at(1) < low || at(1) > high) return invalid;
  for (size_t k = 1; k < size; ++k) {
    if (!IsContinuation(at(k))) return invalid;
    value = (value << 6) | (at(k) & 0x3F);
  }
  return {value, size, true};
}

void Encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Cyrillic pairs where the capital is the even code point and the small letter the next one
// (the historic and extended letters of the Cyrillic block and its supplement).
bool InEvenUpperPairs(char32_t c) {
  return (c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F);
}
bool InOddUpperPairs(char32_t c) { return c >= 0x4C1 && c <= 0x4CE; }

char32_t ToUpper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;  // а..я
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;  // ѐ..џ, ё among them
  if (InEvenUpperPairs(c) && c % 2 == 1) return c - 1;
  if (InOddUpperPairs(c) && c % 2 == 0) return c - 1;
  if (c == 0x4CF) return 0x4C0;
  return c;
}

char32_t ToLower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (InEvenUpperPairs(c) && c % 2 == 0) return c + 1;
  if (InOddUpperPairs(c) && c % 2 == 1) return c + 1;
  if (c == 0x4C0) return 0x4CF;
  return c;
}

template <class Map>
std::string MapCase(std::string_view s, Map map) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const CodePoint c = Decode(s, i);
    const char32_t mapped = c.valid ? map(c.value) : c.value;
    if (mapped == c.value)
      out.append(s.substr(i, c.size));
    else
      Encode(mapped, out);
    i += c.size;
  }
  return out;
}

// Byte offset after the first n characters of s (its size when it has fewer).
size_t ByteOffset(std::string_view s, int64_t n) {
  size_t i = 0;
  for (; n > 0 && i < s.size(); --n) i += Decode(s, i).size;
  return i;
}

void RequireNonNegative(int64_t n) {
  if (n < 0) Raise(kErrInvalidCall);
}

}  // namespace

// ---- Locale --------------------------------------------------------------------------------

char Locale::DecimalSeparator() { return g_decimalSeparator.load(); }

void Locale::SetDecimalSeparator(char separator) {
  if (separator != '.' && separator != ',')
    Raise(kErrInvalidCall, "platform", "The decimal separator must be \".\" or \",\"");
  g_decimalSeparator.store(separator);
}

// ---- Numbers -------------------------------------------------------------------------------

std::string NumberToText(double value) { return FormatGeneral(value, 15); }

std::string SingleToText(float value) { return FormatGeneral(value, 7); }

double TextToNumber(std::string_view text) {
  double value = 0;
  switch (ParseNumber(text, value)) {
    case ParseStatus::kNumber:
      return value;
    case ParseStatus::kOverflow:
      Raise(kErrOverflow);
    case ParseStatus::kNotNumber:
      break;
  }
  Raise(kErrTypeMismatch);
}

bool IsNumberText(std::string_view text) {
  double value = 0;
  return ParseNumber(text, value) == ParseStatus::kNumber;
}

int16_t ToInt16(double value) { return ToInteger<int16_t>(value); }

int32_t ToInt32(double value) { return ToInteger<int32_t>(value); }

// Rounds the decimal digits of the value as it would be typed (the shortest text that reads
// back as the same double), not its binary expansion: so 2.675 rounds as the tie it looks
// like, and 0.125 goes to the even 0.12.
double RoundHalfEven(double value, int decimals) {
  if (decimals < 0 || decimals > 22) Raise(kErrInvalidCall);
  if (!std::isfinite(value)) return value;
  if (value == 0) return 0;  // never -0

  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                     std::chars_format::scientific);
  const std::string_view text(buffer, written.ptr - buffer);
  const size_t e = text.find('e');
  std::string digits(text.substr(0, 1));
  if (e > 1) digits.append(text.substr(2, e - 2));  // skip the '.'
  int exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);

  // The value is 0.d1d2d3... x 10^(exponent + 1): keep the digits down to 10^-decimals.
  const int64_t keep = int64_t{exponent} + 1 + decimals;
  if (keep >= static_cast<int64_t>(digits.size())) return value;
  if (keep < 0) return 0;
  std::string kept = digits.substr(0, static_cast<size_t>(keep));
  const char next = digits[static_cast<size_t>(keep)];
  const bool restNonZero =
      digits.find_first_not_of('0', static_cast<size_t>(keep) + 1) != std::string::npos;
  const bool lastOdd = !kept.empty() && (kept.back() - '0') % 2 == 1;
  if (next > '5' || (next == '5' && (restNonZero || lastOdd))) {
    size_t k = kept.size();
    while (k > 0 && kept[k - 1] == '9') kept[--k] = '0';
    if (k == 0)
      kept.insert(kept.begin(), '1');
    else
      ++kept[k - 1];
  }
  if (kept.empty()) return 0;
  kept += "e-" + std::to_string(decimals);
  double rounded = 0;
  std::from_chars(kept.data(), kept.data() + kept.size(), rounded);
  if (rounded == 0) return 0;
  return value < 0 ? -rounded : rounded;
}

// ---- Text ----------------------------------------------------------------------------------

std::string ToValidUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const CodePoint c = Decode(s, i);
    if (c.valid)
      out.append(s.substr(i, c.size));
    else
      out.append("\xEF\xBF\xBD");
    i += c.size;
  }
  return out;
}

std::string Trim(std::string_view s) {
  const size_t begin = s.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  const size_t end = s.find_last_not_of(' ');
  return std::string(s.substr(begin, end - begin + 1));
}

std::string UCase(std::string_view s) { return MapCase(s, ToUpper); }

std::string LCase(std::string_view s) { return MapCase(s, ToLower); }

int64_t Len(std::string_view s) {
  int64_t n = 0;
  for (size_t i = 0; i < s.size(); ++n) i += Decode(s, i).size;
  return n;
}

std::string Left(std::string_view s, int64_t n) {
  RequireNonNegative(n);
  return std::string(s.substr(0, ByteOffset(s, n)));
}

std::string Right(std::string_view s, int64_t n) {
  RequireNonNegative(n);
  const int64_t length = Len(s);
  if (n >= length) return std::string(s);
  return std::string(s.substr(ByteOffset(s, length - n)));
}

std::string Mid(std::string_view s, int64_t start, int64_t length) {
  if (start < 1 || length < -1) Raise(kErrInvalidCall);
  const std::string_view rest = s.substr(ByteOffset(s, start - 1));
  if (length == -1) return std::string(rest);
  return std::string(rest.substr(0, ByteOffset(rest, length)));
}

int64_t InStr(std::string_view s, std::string_view find, int64_t start) {
  if (start < 1) Raise(kErrInvalidCall);
  // Compared at character boundaries only, so that a match never starts inside a character.
  int64_t position = 1;
  for (size_t i = 0; i < s.size(); i += Decode(s, i).size, ++position) {
    if (position < start) continue;
    if (s.substr(i).starts_with(find)) return position;
  }
  return 0;
}

// An empty text to find is found at the last character, as VB's InStrRev from its end.
int64_t InStrRev(std::string_view s, std::string_view find) {
  if (find.empty()) return Len(s);
  int64_t position = 1, found = 0;
  for (size_t i = 0; i < s.size(); i += Decode(s, i).size, ++position)
    if (s.substr(i).starts_with(find)) found = position;
  return found;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Every pair of letters that ToUpper folds together is written in as many bytes.
  if (a.size() != b.size()) return false;
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
    if (ca < 0x80 && cb < 0x80) {  // the common case, two ASCII characters
      if (ToUpper(ca) != ToUpper(cb)) return false;
      ++i, ++j;
      continue;
    }
    const CodePoint x = Decode(a, i), y = Decode(b, j);
    if (x.valid != y.valid) return false;
    if (x.valid ? ToUpper(x.value) != ToUpper(y.value) : x.value != y.value) return false;
    i += x.size;
    j += y.size;
  }
  return i == a.size() && j == b.size();
}

}  // namespace platform
