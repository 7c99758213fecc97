#pragma once
// The one error type of the platform: a VB-style error number, its source and description.

#include <cstdint>
#include <exception>
#include <string>

namespace platform {

inline constexpr int32_t kErrInvalidCall = 5;
inline constexpr int32_t kErrOverflow = 6;
inline constexpr int32_t kErrSubscript = 9;
inline constexpr int32_t kErrDivisionByZero = 11;
inline constexpr int32_t kErrTypeMismatch = 13;
inline constexpr int32_t kErrFileNotFound = 53;
inline constexpr int32_t kErrFileIo = 75;
inline constexpr int32_t kErrObjectNotSet = 91;
inline constexpr int32_t kErrInvalidNull = 94;
inline constexpr int32_t kErrReadOnly = 383;
inline constexpr int32_t kErrNoSuchProperty = 438;
inline constexpr int32_t kErrBadFileFormat = 321;
inline constexpr int32_t kErrCancel = 32755;

class Error : public std::exception {
 public:
  Error(int32_t number, std::string source, std::string description)
      : number_(number), source_(std::move(source)), description_(std::move(description)) {}

  int32_t Number() const noexcept { return number_; }
  const std::string& Source() const noexcept { return source_; }
  const std::string& Description() const noexcept { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  int32_t number_;
  std::string source_;
  std::string description_;
};

[[noreturn]] void Raise(int32_t number, std::string source, std::string description);
// Raises with the standard description of the number ("Overflow", "Type mismatch", ...).
[[noreturn]] void Raise(int32_t number, std::string source = "platform");
[[noreturn]] void RaiseObjectNotSet();

// The standard VB description of an error number, or "Application-defined or object-defined
// error" for numbers it does not know.
std::string ErrorDescription(int32_t number);

}  // namespace platform
