/*
 * Hands errors that escape form event handlers to ErrorHandling::ReportError through the
 * platform's sink. The lambda captures nothing, so no object has to outlive it.
 */
#include "command/event_errors.h"

#include "engine/error_handling.h"
#include "platform/forms/form.h"

namespace GrafunaEvents {

void InstallEventErrorReporter() {
  platform::SetEventErrorSink([](const std::string& handler, const platform::Error& error) {
    ErrorHandling::ReportError(true, handler, error.Number(), error.Source(), error.Description(),
                               ErrorHandling::kModeMessageBox);
  });
}

void RemoveEventErrorReporter() { platform::SetEventErrorSink(nullptr); }

}  // namespace GrafunaEvents
