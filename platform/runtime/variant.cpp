#include "platform/runtime/variant.h"

#include <cmath>
#include <limits>

#include "platform/runtime/vb.h"

namespace platform {

namespace {

[[noreturn]] void TypeMismatch() { Raise(kErrTypeMismatch); }
[[noreturn]] void InvalidNull() { Raise(kErrInvalidNull); }

// The texts CBool reads besides numbers.
bool TextToBool(const std::string& s) {
  if (EqualsIgnoreCase(Trim(s), "True")) return true;
  if (EqualsIgnoreCase(Trim(s), "False")) return false;
  // Any nonzero number counts as True, so "0.5" gives True and "0" gives False.
  return TextToNumber(s) != 0;
}

// The value as a Double, for the numeric conversions: Empty is 0, True is -1.
struct ToDoubleVisitor {
  double operator()(std::monostate) const { return 0; }
  double operator()(NullValue) const { InvalidNull(); }
  double operator()(bool b) const { return b ? -1 : 0; }
  double operator()(int16_t i) const { return i; }
  double operator()(int32_t i) const { return i; }
  double operator()(float f) const { return f; }
  double operator()(double d) const { return d; }
  double operator()(const std::string& s) const { return TextToNumber(s); }
  double operator()(const Ref<Object>&) const { TypeMismatch(); }
};

}  // namespace

VarType Variant::Type() const {
  // Indexed by the variant's active alternative, so the order must follow Storage. The assertion
  // compares only the counts, and two swapped entries would still compile.
  static constexpr VarType kTypes[] = {VarType::Empty,   VarType::Null,   VarType::Boolean,
                                       VarType::Integer, VarType::Long,   VarType::Single,
                                       VarType::Double,  VarType::String, VarType::Object};
  static_assert(std::size(kTypes) == std::variant_size_v<Storage>);
  return kTypes[v_.index()];
}

// As VB's: Empty counts as numeric (it converts to 0); Null and objects do not.
bool Variant::IsNumeric() const {
  if (IsNull() || IsObject()) return false;
  if (IsString()) return IsNumberText(AsString());
  return true;
}

// A Long holding 5 raises 13 here, whereas ToText turns it into "5".
const std::string& Variant::AsString() const {
  if (const auto* s = std::get_if<std::string>(&v_)) return *s;
  TypeMismatch();
}

const Ref<Object>& Variant::AsObject() const {
  if (const auto* o = std::get_if<Ref<Object>>(&v_)) return *o;
  TypeMismatch();
}

double Variant::ToDouble() const { return std::visit(ToDoubleVisitor{}, v_); }

int32_t Variant::ToLong() const {
  if (const auto* i = std::get_if<int32_t>(&v_)) return *i;
  return ToInt32(ToDouble());
}

int16_t Variant::ToInteger() const {
  if (const auto* i = std::get_if<int16_t>(&v_)) return *i;
  return ToInt16(ToDouble());
}

float Variant::ToSingle() const {
  if (const auto* f = std::get_if<float>(&v_)) return *f;
  const double d = ToDouble();
  // A finite value beyond the float range, such as 1e39, raises overflow before the cast;
  // infinities and NaN skip the test and stay what they are.
  if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) Raise(kErrOverflow);
  return static_cast<float>(d);
}

bool Variant::ToBool() const {
  if (const auto* b = std::get_if<bool>(&v_)) return *b;
  if (const auto* s = std::get_if<std::string>(&v_)) return TextToBool(*s);
  // Empty becomes 0 and so False.
  return ToDouble() != 0;
}

std::string Variant::ToText() const {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(NullValue) const { InvalidNull(); }
    // Text keeps the word, although the same True converts to -1 as a number.
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(int16_t i) const { return std::to_string(i); }
    std::string operator()(int32_t i) const { return std::to_string(i); }
    // Kept apart from Double because widening exposes the float's rounding: 0.1f becomes about
    // 0.100000001.
    std::string operator()(float f) const { return SingleToText(f); }
    std::string operator()(double d) const { return NumberToText(d); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const Ref<Object>&) const { TypeMismatch(); }
  };
  return std::visit(Visitor{}, v_);
}

}  // namespace platform
