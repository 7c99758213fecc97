#pragma once
// The dialog's error traps: a procedure's body runs with the number of the step it is at, and
// a failure is reported once, in a message box, at the procedure's location literal followed
// by that step's line text.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/error_handling.h"

namespace frmGrafuna_ListView {

// True when the body ran to its end.
template <class Body>
bool Trap(std::string_view literal, Body&& body) {
  int32_t line = 0;
  try {
    body(line);
    return true;
  } catch (...) {
    ErrorHandling::ReportCurrentException(
        std::string(literal) + ErrorHandling::FormatErrorLine(line),
        ErrorHandling::kModeMessageBox);
    return false;
  }
}

// The form's name, which some locations carry after the procedure's literal.
inline constexpr std::string_view kFormName = "frmGrafuna";

}  // namespace frmGrafuna_ListView
