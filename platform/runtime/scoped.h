#pragma once
// A variable set for the lifetime of a scope and given its old value back at the scope's end,
// however the scope ends: a flag that stops events feeding back, a nesting depth, the number
// of the object being read.

namespace platform {

template <class T>
class ScopedValue {
 public:
  ScopedValue(T& variable, T value) : variable_(variable), old_(variable) { variable_ = value; }
  ~ScopedValue() { variable_ = old_; }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& variable_;
  T old_;
};

}  // namespace platform
