// VB-style numbers and texts: the text of a number under both decimal separators, numbers typed
// by a user, integer and decimal rounding, and the UTF-8 text functions.

#include "platform/runtime/vb.h"
#include "tests/support/error_of.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/runtime/error.h"

namespace {

using namespace platform;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using testing_support::ErrorOf;

// The text written with "." as the separator, as it reads under the given one.
std::string UnderSeparator(std::string text, char separator) {
  for (char& c : text)
    if (c == '.') c = separator;
  return text;
}

class DecimalSeparatorTest : public testing::TestWithParam<char> {
 protected:
  ScopedDecimalSeparator separator_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(BothSeparators, DecimalSeparatorTest, testing::Values('.', ','),
                         [](const auto& info) { return info.param == '.' ? "Point" : "Comma"; });

// ---- Text of a number ---------------------------------------------------------------------

TEST_P(DecimalSeparatorTest, NumberToTextWritesAsVb) {
  // Fixed notation lasts as long as the rounded value has at most 15 digits before the separator,
  // so 999999999999999 is written out and 1e15 is not. On the small side 0.0001 is still fixed and
  // 1e-5 is not. The exponent has a sign and at least two digits, and negative zero loses its
  // sign.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {0.5, "0.5"},
      {-0.5, "-0.5"},
      {1, "1"},
      {-12.25, "-12.25"},
      {100, "100"},
      {0.1 + 0.2, "0.3"},  // 15 significant digits hide the binary error
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {123456789012345, "123456789012345"},
      {999999999999999, "999999999999999"},
      {1e15, "1E+15"},
      {999999999999999.9, "1E+15"},  // rounds to 16 digits, so the exponent form
      {-2.5e20, "-2.5E+20"},
      {1e100, "1E+100"},
      {0.0001, "0.0001"},
      {0.00015, "0.00015"},
      {1.5e-5, "1.5E-05"},
      {1e-5, "1E-05"},
      {5e-324, "4.94065645841247E-324"},
      {1234567.125, "1234567.125"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NumberToText(c.value), UnderSeparator(c.text, GetParam())) << c.text;
}

TEST_P(DecimalSeparatorTest, SingleToTextKeepsSevenDigits) {
  // The same rules with seven digits: 1234567 is written out, while 16777216 has eight digits and
  // is rounded to 1.677722E+07.
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.1f, "0.1"}, {3.14159274f, "3.141593"}, {1234567.f, "1234567"},       {1e7f, "1E+07"},
      {-0.0f, "0"},  {2.5e-5f, "2.5E-05"},      {16777216.f, "1.677722E+07"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SingleToText(c.value), UnderSeparator(c.text, GetParam())) << c.text;
}

// ---- Numbers typed by a user --------------------------------------------------------------

TEST_P(DecimalSeparatorTest, TextToNumberAcceptsEitherSeparator) {
  // Each text must give the same value under both settings, so a file or a person may use either
  // separator. Digits may be missing on one side of it, and spaces and tabs around the number are
  // ignored.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"1", 1},
      {"  1.5 ", 1.5},
      {"1,5", 1.5},
      {"-2", -2},
      {"+3", 3},
      {".5", 0.5},
      {",5", 0.5},
      {"5.", 5},
      {"1e3", 1000},
      {"1E-2", 0.01},
      {"2,5e+2", 250},
      {"\t7\t", 7},
      {"00012", 12},
      {"-0,125", -0.125},
      {"1e-400", 0},  // too small for a double: zero, as the hardware would
      {"123456789012345678901234567890", 1.2345678901234568e29},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(IsNumberText(c.text)) << c.text;
    EXPECT_EQ(TextToNumber(c.text), c.value) << c.text;
  }
  // The comparison above cannot tell -0 from 0, so the sign is checked by itself. Reading keeps
  // it, although NumberToText does not write it.
  EXPECT_TRUE(std::signbit(TextToNumber("-0")));
}

TEST_P(DecimalSeparatorTest, TextToNumberRejectsAnythingElse) {
  // There is no grouping of thousands: "1,000.5" fails because it has two separators. Overflow is
  // kept apart from a mismatch: those texts are well formed but too large, even where the exponent
  // itself would not fit an int32_t, as 99999999999.
  const struct {
    const char* text;
    int32_t error;
  } cases[] = {
      {"", kErrTypeMismatch},
      {"   ", kErrTypeMismatch},
      {"abc", kErrTypeMismatch},
      {"1.2.3", kErrTypeMismatch},
      {"1,000.5", kErrTypeMismatch},
      {"1 000", kErrTypeMismatch},
      {"1e", kErrTypeMismatch},
      {"1e+", kErrTypeMismatch},
      {"e5", kErrTypeMismatch},
      {".", kErrTypeMismatch},
      {",", kErrTypeMismatch},
      {"-", kErrTypeMismatch},
      {"+-1", kErrTypeMismatch},
      {"--1", kErrTypeMismatch},
      {"0x10", kErrTypeMismatch},
      {"&H10", kErrTypeMismatch},
      {"1.5x", kErrTypeMismatch},
      {"inf", kErrTypeMismatch},
      {"nan", kErrTypeMismatch},
      {"1d5", kErrTypeMismatch},
      {"- 1", kErrTypeMismatch},
      {"1\n", kErrTypeMismatch},
      {"\xEF\xBC\x91", kErrTypeMismatch},  // fullwidth 1
      {"1e400", kErrOverflow},
      {"-1e400", kErrOverflow},
      {"0.0000001e99999999999", kErrOverflow},
  };
  for (const auto& c : cases) {
    // A text that overflows is not a number text either, so in these tables IsNumberText is true
    // just where TextToNumber does not raise.
    EXPECT_FALSE(IsNumberText(c.text)) << c.text;
    EXPECT_EQ(ErrorOf([&] { TextToNumber(c.text); }), c.error) << c.text;
  }
}

TEST_P(DecimalSeparatorTest, TextOfANumberReadsBack) {
  // Any double of up to 15 significant digits comes back exactly.
  for (double v : {0.1, -123.456, 1e15, 1.5e-5, 6.02214076e23, 123456789.012345, -5e-300})
    EXPECT_EQ(TextToNumber(NumberToText(v)), v) << v;
}

TEST(Locale, OnlyPointAndCommaAreSeparators) {
  // Set to the comma first, so that the last check shows that a refused separator leaves the
  // earlier one in force.
  ScopedDecimalSeparator scoped(',');
  EXPECT_EQ(ErrorOf([] { Locale::SetDecimalSeparator(';'); }), kErrInvalidCall);
  EXPECT_EQ(Locale::DecimalSeparator(), ',');
}

// ---- Rounding -----------------------------------------------------------------------------

TEST(IntegerConversion, RoundsHalvesToEvenAndRaisesOverflow) {
  // Rounding comes before the range check, so the limits reach half a unit further at the even
  // end: -2147483648.5 goes to the even -2147483648 and fits. NaN and the infinities raise
  // overflow instead of giving some integer.
  const struct {
    double value;
    int64_t expected;  // or the error
    int32_t error;
  } cases32[] = {
      {2.5, 2, 0},
      {3.5, 4, 0},
      {-2.5, -2, 0},
      {-3.5, -4, 0},
      {0.5, 0, 0},
      {1.5, 2, 0},
      {2.4999999, 2, 0},
      {-0.6, -1, 0},
      {2147483647.4, 2147483647, 0},
      {-2147483648.5, -2147483648, 0},
      {2147483647.5, 0, kErrOverflow},  // rounds to the even 2147483648
      {-2147483649.0, 0, kErrOverflow},
      {kNaN, 0, kErrOverflow},
      {kInf, 0, kErrOverflow},
      {-kInf, 0, kErrOverflow},
  };
  for (const auto& c : cases32) {
    int32_t got = 0;
    EXPECT_EQ(ErrorOf([&] { got = ToInt32(c.value); }), c.error) << c.value;
    if (!c.error) {
      EXPECT_EQ(got, c.expected) << c.value;
    }
  }
  // The same at 16 bits: 32766.5 goes to the even 32766, 32767.5 to 32768, which is out of range,
  // and -32768.5 to -32768, which just fits.
  const struct {
    double value;
    int32_t expected;
    int32_t error;
  } cases16[] = {
      {32766.5, 32766, 0},        {-32768.5, -32768, 0},     {-7.5, -8, 0},
      {32767.5, 0, kErrOverflow}, {-32769, 0, kErrOverflow}, {kNaN, 0, kErrOverflow},
  };
  for (const auto& c : cases16) {
    int16_t got = 0;
    EXPECT_EQ(ErrorOf([&] { got = ToInt16(c.value); }), c.error) << c.value;
    if (!c.error) {
      EXPECT_EQ(got, c.expected) << c.value;
    }
  }
}

TEST(RoundHalfEven, RoundsTheDecimalValueAsTyped) {
  // A tie is judged on the decimal digits and not on the binary value: 2.675 is 267.5 hundredths,
  // so it goes to the even 268, while 1.005 is 100.5 and goes to 100. A carry may add a digit:
  // 9.995 gives 10. Values with no digits to drop, up to the largest double, come back unchanged.
  const struct {
    double value;
    int decimals;
    double expected;
  } cases[] = {
      {2.5, 0, 2},
      {3.5, 0, 4},
      {-2.5, 0, -2},
      {0.125, 2, 0.12},
      {0.375, 2, 0.38},
      {12.3456, 2, 12.35},
      {-0.25, 1, -0.2},
      {2.675, 2, 2.68},  // a tie as typed, though 2.67499999... in binary
      {1.005, 2, 1},
      {9.995, 2, 10},
      {99.5, 0, 100},
      {1234.5678, 0, 1235},
      {0.0005, 3, 0},
      {0.0015, 3, 0.002},
      {0.0004, 3, 0},
      {0.6, 0, 1},
      {123.456, 22, 123.456},
      {1e20, 2, 1e20},
      {1.7976931348623157e308, 0, 1.7976931348623157e308},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RoundHalfEven(c.value, c.decimals), c.expected) << c.value << " " << c.decimals;
}

TEST(RoundHalfEven, NeverNegativeZeroAndChecksDecimals) {
  // All of these round to zero from below. Since -0.0 equals 0, only the sign bit shows whether
  // the minus was dropped.
  for (double v : {-0.0, -0.5, -0.4, -1e-30, -5e-324}) {
    const double r = RoundHalfEven(v, 0);
    EXPECT_EQ(r, 0) << v;
    EXPECT_FALSE(std::signbit(r)) << v;
  }
  EXPECT_EQ(ErrorOf([] { RoundHalfEven(1.5, -1); }), kErrInvalidCall);
  // The decimals run from 0 to 22; 22 itself is accepted in the table above. A NaN passes through
  // here, while the integer conversions raise for it.
  EXPECT_EQ(ErrorOf([] { RoundHalfEven(1.5, 23); }), kErrInvalidCall);
  EXPECT_TRUE(std::isnan(RoundHalfEven(kNaN, 2)));
}

// ---- Texts --------------------------------------------------------------------------------

TEST(TextFunctions, CountCharactersOfCyrillicText) {
  // Eleven characters in twenty bytes, since each Cyrillic letter takes two. Positions start at 1
  // and count characters: the second word begins at 9, after six letters, a comma and a space.
  const std::string s = "Привет, мир";
  EXPECT_EQ(Len(s), 11);
  EXPECT_EQ(Left(s, 6), "Привет");
  // A count beyond the end gives the whole text, and a start beyond the end, as 20 in the Mid
  // below, gives an empty one.
  EXPECT_EQ(Left(s, 50), s);
  EXPECT_EQ(Left(s, 0), "");
  EXPECT_EQ(Right(s, 3), "мир");
  EXPECT_EQ(Right(s, 50), s);
  EXPECT_EQ(Mid(s, 9), "мир");
  EXPECT_EQ(Mid(s, 1, 3), "При");
  EXPECT_EQ(Mid(s, 5, 100), "ет, мир");
  EXPECT_EQ(Mid(s, 20), "");
  EXPECT_EQ(InStr(s, "мир"), 9);
  EXPECT_EQ(InStr(s, "и"), 3);
  EXPECT_EQ(InStr(s, "и", 4), 10);
  EXPECT_EQ(InStr(s, "x"), 0);
  // An empty text is found right where the search starts, except in an empty text, where the
  // answer is 0.
  EXPECT_EQ(InStr(s, "", 2), 2);
  EXPECT_EQ(InStr("", ""), 0);
  EXPECT_EQ(InStrRev(s, "и"), 10);
  EXPECT_EQ(InStrRev(s, "П"), 1);
  EXPECT_EQ(InStrRev(s, "x"), 0);
}

TEST(TextFunctions, RaiseForNegativeCountsAndStarts) {
  // A count may be zero but not negative, and a start must be at least 1; a start past the end is
  // no error, as shown above.
  EXPECT_EQ(ErrorOf([] { Left("abc", -1); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([] { Right("abc", -1); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([] { Mid("abc", 0); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([] { Mid("abc", 1, -2); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([] { InStr("abc", "a", 0); }), kErrInvalidCall);
}

TEST(TextFunctions, InvalidUtf8BytesCountAsOneCharacterEach) {
  // Some literals are written in two pieces because a hex escape takes in every hex digit after
  // it: "\xFFab" would be read as a single escape.
  const struct {
    const char* text;
    int64_t length;
  } cases[] = {
      {"\xFF"
       "ab\xD0",
       4},                      // stray byte, and a sequence cut short at the end
      {"\xC0\xAF", 2},          // overlong '/'
      {"\xED\xA0\x80", 3},      // surrogate
      {"\xF4\x90\x80\x80", 4},  // beyond U+10FFFF
      {"\xE2\x82", 2},
      {"\x80\x80", 2},
      {"\xF0\x9F\x98\x80", 1},  // a valid four-byte character
      {"\xD0\xD0\xB0", 2},      // a lead byte before a valid character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Len(c.text), c.length) << c.text;
    // Made well-formed for cairo: one U+FFFD per invalid byte, so the count stays.
    const std::string valid = ToValidUtf8(c.text);
    EXPECT_EQ(Len(valid), c.length) << c.text;
    EXPECT_EQ(ToValidUtf8(valid), valid) << c.text;
  }
  // Four characters in five bytes: a stray byte, "a", the two bytes of a Cyrillic letter, and a
  // lead byte with nothing after it. The cuts below must keep the pair together and count each
  // stray byte as one.
  const std::string bad =
      "\xFF"
      "a\xD0\xB0\xD0";
  EXPECT_EQ(Left(bad, 2),
            "\xFF"
            "a");
  EXPECT_EQ(Mid(bad, 3, 1), "\xD0\xB0");
  EXPECT_EQ(Right(bad, 1), "\xD0");
  // Changing the case does not repair the text: both stray bytes pass through as they are, and
  // only ToValidUtf8 replaces them.
  EXPECT_EQ(UCase(bad),
            "\xFF"
            "A\xD0\x90\xD0");
  EXPECT_EQ(InStr(bad, "\xB0"), 0);  // never inside a character
  EXPECT_EQ(ToValidUtf8(bad),
            "\xEF\xBF\xBD"
            "a\xD0\xB0\xEF\xBF\xBD");
}

TEST(TextFunctions, CaseOfAsciiAndCyrillic) {
  // Ё lies outside the run of the other Russian letters in Unicode, so it needs a rule of its own.
  EXPECT_EQ(UCase("ёлка Ёж abc-XYZ 1"), "ЁЛКА ЁЖ ABC-XYZ 1");
  EXPECT_EQ(LCase("ЁЛКА Ёж ABC-xyz 1"), "ёлка ёж abc-xyz 1");
  // The whole alphabet matters because the lead byte changes partway: п and П both start with D0,
  // but р is D1 80 and Р is D0 A0.
  EXPECT_EQ(UCase("абвгдежзийклмнопрстуфхцчшщъыьэюя"), "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
  // These pairs are not evenly spaced: most are 80 code points apart, but Ґ and ґ are neighbours.
  EXPECT_EQ(LCase("ЂЃЄЅІЇЈЉЊЋЌЍЎЏҐ"), "ђѓєѕіїјљњћќѝўџґ");
  EXPECT_EQ(UCase("äß"), "äß");  // other scripts are left as they are

  // Only case is ignored: е and ё stay different letters. Invalid bytes equal only themselves, so
  // FF and FE must not both be treated as the same replacement character.
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"ЁЖ", "ёж", true},     {"Width", "WIDTH", true}, {"abc", "abd", false},
      {"ab", "abc", false},   {"", "", true},           {"е", "ё", false},
      {"\xFF", "\xFF", true}, {"\xFF", "\xFE", false},  {"\xD0", "\xD0\x90", false},
  };
  for (const auto& c : cases) EXPECT_EQ(EqualsIgnoreCase(c.a, c.b), c.equal) << c.a << "|" << c.b;
}

TEST(TextFunctions, TrimRemovesSpacesOnly) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  // The tabs stay and only the outer spaces go, unlike in TextToNumber, which also skips tabs
  // around a number.
  EXPECT_EQ(Trim(" \ta\t "), "\ta\t");
  EXPECT_EQ(Trim("    "), "");
  EXPECT_EQ(Trim(""), "");
}

TEST(ErrorDescription, StandardTexts) {
  EXPECT_EQ(ErrorDescription(kErrTypeMismatch), "Type mismatch");
  EXPECT_EQ(ErrorDescription(kErrObjectNotSet), "Object variable or With block variable not set");
  EXPECT_EQ(ErrorDescription(kErrCancel), "Cancel was selected.");
  // A number without a text of its own gets the general description.
  EXPECT_EQ(ErrorDescription(12345), "Application-defined or object-defined error");
  try {
    // The error carries the number and the source it was raised with, and what() gives the
    // standard description of that number.
    Raise(kErrOverflow, "Here");
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), kErrOverflow);
    EXPECT_EQ(e.Source(), "Here");
    EXPECT_STREQ(e.what(), "Overflow");
  }
}

}  // namespace
