/*
 * Throws the platform's one exception type and supplies the text for its numbers. Both Raise
 * overloads end in a throw of Error by value, the shorter one taking its description from
 * ErrorDescription. That lookup returns a text for unlisted numbers too, so raising with a bare
 * number is possible for any value.
 */
#include "platform/runtime/error.h"

namespace platform {

void Raise(int32_t number, std::string source, std::string description) {
  throw Error(number, std::move(source), std::move(description));
}

void Raise(int32_t number, std::string source) {
  throw Error(number, std::move(source), ErrorDescription(number));
}

// Ref's operators call this for an empty reference, so p->X() on an empty p throws number 91.
void RaiseObjectNotSet() { Raise(kErrObjectNotSet, "platform"); }

std::string ErrorDescription(int32_t number) {
  switch (number) {
    case kErrInvalidCall:
      return "Invalid procedure call or argument";
    case kErrOverflow:
      return "Overflow";
    case kErrSubscript:
      return "Subscript out of range";
    case kErrDivisionByZero:
      return "Division by zero";
    case kErrTypeMismatch:
      return "Type mismatch";
    case kErrFileNotFound:
      return "File not found";
    case kErrFileIo:
      return "Path/File access error";
    case kErrObjectNotSet:
      return "Object variable or With block variable not set";
    case kErrInvalidNull:
      return "Invalid use of Null";
    case kErrBadFileFormat:
      return "Invalid file format";
    case kErrReadOnly:
      return "Property is read-only";
    case kErrNoSuchProperty:
      return "Object doesn't support this property or method";
    case kErrCancel:
      return "Cancel was selected.";
    default:
      return "Application-defined or object-defined error";
  }
}

}  // namespace platform
