#pragma once
// Failures that escape an event handler of the library's forms are reported by the system's
// own error reporter, in its message box, at the handler's name. The library installs this
// when it loads and takes it out when it unloads, so that the forms layer never calls into a
// library that is gone.

namespace GrafunaEvents {

void InstallEventErrorReporter();
void RemoveEventErrorReporter();

}  // namespace GrafunaEvents
