#include "engine/error_handling.h"

#include <initializer_list>

#include "platform/framework/framework.h"
#include "platform/runtime/vb.h"

namespace ErrorHandling {

using platform::vbCrLf;
using platform::vbTab;

namespace {

// The external report window; created by the first mode-4 report and kept for the next ones.
platform::Ref<platform::ICallStackWindow>& CallStackWindow() {
  static platform::Ref<platform::ICallStackWindow> window;
  return window;
}

std::string Joined(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (auto piece : pieces) text += piece;
  return text;
}

void ShowMessageBox(const std::string& location, const std::string& description) {
  auto services = platform::UserServices();
  // The beep only draws attention to the box: a host that cannot sound it still shows the box.
  try {
    services->Beep();
  } catch (...) {
  }
  services->MsgBox(
      Joined({"An error has occured in the application.   Record the call stack "
              "sequence",
              vbCrLf, "and the description of the error.", vbCrLf, vbCrLf,
              "Error Call Stack Sequence ", vbCrLf, vbTab, location, vbCrLf, description}),
      platform::msgbox::Exclamation | platform::msgbox::OKOnly, "Unexpected Program Error");
}

}  // namespace

std::string FormatErrorLine(int32_t line) {
  return line == 0 ? std::string() : "Line : " + std::to_string(line);
}

std::string UnitLocation(std::string_view literal, std::string_view unit, int32_t line) {
  return Joined({literal, unit, " ", FormatErrorLine(line)});
}

void ReportError([[maybe_unused]] bool topLevel, const std::string& location, int32_t number,
                 [[maybe_unused]] const std::string& source, const std::string& description,
                 int16_t displayMode) {
  const std::string block =
      Joined({vbCrLf, "Error Number ", vbCrLf, vbTab, std::to_string(number), vbCrLf, "Description",
              vbCrLf, vbTab, description, vbCrLf, vbCrLf});
  // The reporter runs inside error traps: whatever goes wrong here must not escape into the
  // trap that called it.
  try {
    if (displayMode == kModeCallStack) {
      try {
        ShowErrorCallStack(location, block);
        return;
      } catch (...) {
        // The window is missing or broken: drop it so that the next report tries afresh, and
        // show this report in the message box instead.
        CallStackWindow() = nullptr;
      }
    }
    ShowMessageBox(location, block);
  } catch (...) {
    // Not even the message box could be shown; there is nothing left to report to.
  }
}

ErrorInfo ErrorInfoOf(const std::exception& e) {
  if (auto* error = dynamic_cast<const platform::Error*>(&e))
    return {error->Number(), error->Source(), error->Description()};
  return {platform::kErrInvalidCall, "", e.what()};
}

ErrorInfo CurrentErrorInfo() {
  try {
    if (auto pending = std::current_exception()) std::rethrow_exception(pending);
  } catch (const std::exception& e) {
    return ErrorInfoOf(e);
  } catch (...) {
  }
  return {platform::kErrInvalidCall, "", platform::ErrorDescription(platform::kErrInvalidCall)};
}

void ReportException(const std::string& location, const std::exception& e, int16_t displayMode) {
  const ErrorInfo info = ErrorInfoOf(e);
  ReportError(true, location, info.number, info.source, info.description, displayMode);
}

void ReportCurrentException(const std::string& location, int16_t displayMode) {
  const ErrorInfo info = CurrentErrorInfo();
  ReportError(true, location, info.number, info.source, info.description, displayMode);
}

void ReportEngineException(std::string_view literal, int32_t line) {
  ReportCurrentException(UnitLocation(literal, kEngineUnit, line), kModeCallStack);
}

void ShowErrorCallStack(const std::string& location, const std::string& description) {
  auto& window = CallStackWindow();
  if (!window) window = platform::UserServices()->CreateCallStackWindow();
  window->SetText(Joined({"Record Call Stack Sequence - Bottom line is error line.", vbCrLf, vbCrLf,
                          vbTab, location, vbCrLf, description}));
  window->Show(true);
}

void ReleaseCallStackWindow() { CallStackWindow() = nullptr; }

}  // namespace ErrorHandling
