// Variant conversions with VB's semantics, under both decimal separators.

#include "platform/runtime/variant.h"
#include "tests/support/error_of.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/runtime/vb.h"

namespace {

using namespace platform;

class Thing : public virtual Object {};

using testing_support::ErrorOf;

Variant AnObject() { return Variant(New<Thing>()); }

// A number's text with "." whatever the locale, to compare results in one spelling.
std::string PointText(double d) {
  // NumberToText follows the current separator, so it is switched for this one call and restored
  // on return. The separator of the test stays in force for the conversion itself.
  ScopedDecimalSeparator point('.');
  return NumberToText(d);
}

// One conversion of one value: the expected result as text, or the error it raises.
struct Case {
  Variant value;
  std::string expected;
  // Zero means that the conversion succeeds and the text is compared; otherwise the expected text
  // is ignored.
  int32_t error = 0;
};

class VariantConversion : public testing::TestWithParam<char> {
 protected:
  template <class Convert>
  void Check(const std::vector<Case>& cases, Convert convert) {
    for (size_t i = 0; i < cases.size(); ++i) {
      const Case& c = cases[i];
      std::string got;
      // When the conversion raises, the assignment does not happen and got stays empty, so the
      // text is compared only for cases without an error.
      EXPECT_EQ(ErrorOf([&] { got = convert(c.value); }), c.error) << "case " << i;
      if (!c.error) {
        EXPECT_EQ(got, c.expected) << "case " << i;
      }
    }
  }
  // The text as it reads under the separator of the test.
  std::string Local(std::string text) const {
    for (char& c : text)
      if (c == '.') c = GetParam();
    return text;
  }

  ScopedDecimalSeparator separator_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(BothSeparators, VariantConversion, testing::Values('.', ','),
                         [](const auto& info) { return info.param == '.' ? "Point" : "Comma"; });

TEST_P(VariantConversion, ToDouble) {
  // Empty converts to 0 but an empty text does not convert at all, and True is -1 while the text
  // "True" is no number. Texts are read with either separator, whichever one is set.
  Check(
      {
          {Variant(), "0"},
          {Variant(true), "-1"},
          {Variant(false), "0"},
          {Variant(int16_t{-7}), "-7"},
          {Variant(int32_t{100000}), "100000"},
          {Variant(0.5f), "0.5"},
          {Variant(2.25), "2.25"},
          {Variant("1,5"), "1.5"},
          {Variant(" 2.5e1 "), "25"},
          {Variant("abc"), "", kErrTypeMismatch},
          {Variant(""), "", kErrTypeMismatch},
          {Variant("True"), "", kErrTypeMismatch},
          {Variant(Null), "", kErrInvalidNull},
          {AnObject(), "", kErrTypeMismatch},
      },
      [](const Variant& v) { return PointText(v.ToDouble()); });
}

TEST_P(VariantConversion, ToLongAndToInteger) {
  // Halves go to the even neighbour, also when they come from a text: 2.5 gives 2, "3.5" gives 4
  // and "-2,5" gives -2.
  Check(
      {
          {Variant(), "0"},
          {Variant(2.5), "2"},
          {Variant("3.5"), "4"},
          {Variant("-2,5"), "-2"},
          {Variant(true), "-1"},
          {Variant(2147483647.0), "2147483647"},
          {Variant(3e9), "", kErrOverflow},
          {Variant("x"), "", kErrTypeMismatch},
          {Variant(Null), "", kErrInvalidNull},
          {AnObject(), "", kErrTypeMismatch},
      },
      [](const Variant& v) { return std::to_string(v.ToLong()); });
  // The range is checked after rounding, so 32767.4 becomes 32767 and fits. The text "1e5" is a
  // valid number, 100000, so it raises overflow and not a type mismatch.
  Check(
      {
          {Variant(int32_t{-5}), "-5"},
          {Variant(32767.4), "32767"},
          {Variant(int32_t{40000}), "", kErrOverflow},
          {Variant("1e5"), "", kErrOverflow},
          {Variant(Null), "", kErrInvalidNull},
      },
      [](const Variant& v) { return std::to_string(v.ToInteger()); });
}

TEST_P(VariantConversion, ToSingle) {
  // The expected texts come from SingleToText as well, so both sides carry the separator of the
  // test. 1e300 is far beyond the largest float, about 3.4e38.
  Check(
      {
          {Variant(0.1), SingleToText(0.1f)},
          {Variant("0,1"), SingleToText(0.1f)},
          {Variant(1e300), "", kErrOverflow},
          {Variant(Null), "", kErrInvalidNull},
      },
      [](const Variant& v) { return SingleToText(v.ToSingle()); });
}

TEST_P(VariantConversion, ToBool) {
  // The results read 0 and 1 because std::to_string sees a C++ bool, not VB's -1. A text may be
  // the word in any letter case with spaces around it, or else a number, of which any but zero is
  // true: "0,5" gives 1, so it is not rounded first.
  Check(
      {
          {Variant(), "0"},
          {Variant("True"), "1"},
          {Variant(" false "), "0"},
          {Variant("TRUE"), "1"},
          {Variant("0"), "0"},
          {Variant("0,5"), "1"},
          {Variant(0.0), "0"},
          {Variant(int16_t{-1}), "1"},
          {Variant("yes"), "", kErrTypeMismatch},
          {Variant(Null), "", kErrInvalidNull},
          {AnObject(), "", kErrTypeMismatch},
      },
      [](const Variant& v) { return std::to_string(v.ToBool()); });
}

TEST_P(VariantConversion, ToText) {
  // Only texts made from numbers follow the separator: 1.5 reads "1,5" under the comma, while the
  // text "a.b" keeps its dot.
  Check(
      {
          {Variant(), ""},
          {Variant(true), "True"},
          {Variant(false), "False"},
          {Variant(int16_t{-3}), "-3"},
          {Variant(int32_t{2000000}), "2000000"},
          {Variant(1.5), Local("1.5")},
          {Variant(1e15), "1E+15"},
          {Variant(0.1f), Local("0.1")},  // seven digits, not the float's binary expansion
          {Variant(3.14159274f), Local("3.141593")},
          {Variant("a.b"), "a.b"},
          {Variant(Null), "", kErrInvalidNull},
          {AnObject(), "", kErrTypeMismatch},
      },
      [](const Variant& v) { return v.ToText(); });
}

TEST_P(VariantConversion, IsNumeric) {
  // The question is whether the value converts to a number, so Empty and Boolean count. Null and
  // objects answer false here, although converting them raises an error.
  const struct {
    Variant value;
    bool numeric;
  } cases[] = {
      {Variant(), true},      {Variant(true), true},  {Variant(1.5), true},
      {Variant("1,5"), true}, {Variant(" 2 "), true}, {Variant("abc"), false},
      {Variant(""), false},   {Variant(Null), false}, {AnObject(), false},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].value.IsNumeric(), cases[i].numeric) << "case " << i;
}

TEST(Variant, TypesAndHeldValues) {
  // IsNumber looks at the held type alone: Empty, True and the text "1" would all convert, yet
  // none of them holds a number. A null reference still has the type Object.
  const struct {
    Variant value;
    VarType type;
    bool number;  // holds a number type: a text that converts does not
  } cases[] = {
      {Variant(), VarType::Empty, false},
      {Variant(Null), VarType::Null, false},
      {Variant(true), VarType::Boolean, false},
      {Variant(int16_t{1}), VarType::Integer, true},
      {Variant(int32_t{1}), VarType::Long, true},
      {Variant(1.0f), VarType::Single, true},
      {Variant(1.0), VarType::Double, true},
      {Variant("x"), VarType::String, false},
      {Variant("1"), VarType::String, false},
      {AnObject(), VarType::Object, false},
      {Variant(Ref<Thing>()), VarType::Object, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.Type(), c.type);
    EXPECT_EQ(c.value.IsNumber(), c.number) << "VarType " << static_cast<int>(c.type);
  }

  // The As methods hand out what is held and convert nothing, so a Long raises here although
  // ToText would give "1".
  EXPECT_EQ(ErrorOf([] { Variant(int32_t{1}).AsString(); }), kErrTypeMismatch);
  EXPECT_EQ(ErrorOf([] { Variant().AsObject(); }), kErrTypeMismatch);
  EXPECT_EQ(Variant("x").AsString(), "x");
  // A held null reference comes back as null without an error, unlike the empty Variant above,
  // which holds no object at all.
  const Variant nothing{Ref<Thing>()};
  EXPECT_FALSE(nothing.AsObject());
}

}  // namespace
