#pragma once
// The system's one error reporter. Every error trap ends by composing its location and
// handing the pending error to ReportError; nothing is logged, every report is shown.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace ErrorHandling {

inline constexpr int16_t kModeMessageBox = 1;
inline constexpr int16_t kModeCallStack = 4;

// "Line : " and the number, or the empty text for line 0.
std::string FormatErrorLine(int32_t line);

// The source unit of the engine's procedures, as their reports name it.
inline constexpr std::string_view kEngineUnit = "Grafuna_v9_2";
// The location of a procedure that names its unit: literal + unit + " " + line text. Literals
// carry their own trailing blank, or none, so that some pieces run together.
std::string UnitLocation(std::string_view literal, std::string_view unit, int32_t line);

// Shows the report: mode 4 in the call-stack window, any other mode as a beep and a message
// box. Never raises: when the call-stack window cannot be created or called, the report is
// shown as in mode 1.
void ReportError(bool topLevel, const std::string& location, int32_t number,
                 const std::string& source, const std::string& description, int16_t displayMode);

// Reports a caught exception (a platform error with its number, source and description, or
// any other exception as error 5).
void ReportException(const std::string& location, const std::exception& e, int16_t displayMode);
// Reports whatever is being handled in the current catch block.
void ReportCurrentException(const std::string& location, int16_t displayMode);
// The same for an engine procedure that names its unit: in the call-stack window, at
// UnitLocation(literal, kEngineUnit, line).
void ReportEngineException(std::string_view literal, int32_t line);

// The number, source and description of an exception: a platform error's own, any other
// exception as error 5 with its message.
struct ErrorInfo {
  int32_t number = 0;
  std::string source;
  std::string description;
};
ErrorInfo ErrorInfoOf(const std::exception& e);
// The same for whatever is being handled in the current catch block.
ErrorInfo CurrentErrorInfo();

// Passes the report to the call-stack window (created on first use); raises when the window
// cannot be created or called.
void ShowErrorCallStack(const std::string& location, const std::string& description);

// Drops the call-stack window, as when the library unloads.
void ReleaseCallStackWindow();

}  // namespace ErrorHandling
