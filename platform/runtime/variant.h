#pragma once
// VB-style Variant: Empty, Null, Boolean, Int16, Int32, Single, Double, String (UTF-8) and
// Object, with VB's conversions.

#include <cstdint>
#include <string>
#include <variant>

#include "platform/runtime/object.h"

namespace platform {

// VB's VarType numbers.
enum class VarType : int16_t {
  Empty = 0,
  Null = 1,
  Integer = 2,  // Int16
  Long = 3,     // Int32
  Single = 4,
  Double = 5,
  String = 8,
  Object = 9,
  Boolean = 11,
};

struct NullValue {
  bool operator==(const NullValue&) const = default;
};
inline constexpr NullValue Null{};

class Variant {
 public:
  Variant() = default;
  Variant(NullValue) : v_(NullValue{}) {}
  Variant(bool b) : v_(b) {}
  Variant(int16_t i) : v_(i) {}
  Variant(int32_t i) : v_(i) {}
  Variant(float f) : v_(f) {}
  Variant(double d) : v_(d) {}
  Variant(std::string s) : v_(std::move(s)) {}
  Variant(const char* s) : v_(std::string(s)) {}
  template <class T>
  Variant(const std::shared_ptr<T>& o) : v_(Ref<Object>(std::static_pointer_cast<Object>(o))) {
    if (!o) v_ = Ref<Object>();
  }

  VarType Type() const;
  bool IsEmpty() const { return v_.index() == 0; }
  bool IsNull() const { return v_.index() == 1; }
  bool IsObject() const { return v_.index() == 8; }
  bool IsNumeric() const;  // VB's IsNumeric: numbers, Booleans, and texts that convert
  // Holds one of the number types: neither a Boolean nor a text.
  bool IsNumber() const { return v_.index() >= 3 && v_.index() <= 6; }
  bool IsString() const { return v_.index() == 7; }

  // Held values, raising 13 when the Variant holds another type.
  const std::string& AsString() const;
  const Ref<Object>& AsObject() const;

  // VB conversions: CDbl, CLng, CInt, CSng, CBool, CStr. Null raises 94, a text that is not a
  // number raises 13, a value out of range raises 6. Integer conversion rounds halves to even.
  double ToDouble() const;
  int32_t ToLong() const;
  int16_t ToInteger() const;
  float ToSingle() const;
  bool ToBool() const;
  std::string ToText() const;

  // Identity for objects, value for the rest (VB's = for same-typed values).
  bool operator==(const Variant& o) const { return v_ == o.v_; }

  using Storage = std::variant<std::monostate, NullValue, bool, int16_t, int32_t, float, double,
                               std::string, Ref<Object>>;
  const Storage& storage() const { return v_; }

 private:
  Storage v_;
};

}  // namespace platform
