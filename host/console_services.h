#pragma once
// The host's user-facing services on a console: message boxes and error reports are printed
// instead of waiting for a user, file prompts are answered with a path in the output folder,
// and selectors are cancelled. Everything shown is counted, so that the host can tell a clean
// run from one that showed a message.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "host/outputs.h"
#include "platform/framework/framework.h"

namespace host {

// Shows the progressor's task on a terminal as one line redrawn in place, at most ten times a
// second, and its last count once more when the task hides it.
void ShowProgress(platform::StepProgressor& progressor, std::ostream& terminal);

class ConsoleUserServices final : public platform::IUserServices {
 public:
  ConsoleUserServices(std::ostream& out, std::string outputFolder);

  // A message box is answered OK (Yes, Retry) as a user who reads it and goes on would.
  int32_t MsgBox(const std::string& text, int32_t style, const std::string& title) override;
  void Beep() override;
  platform::Ref<platform::ICallStackWindow> CreateCallStackWindow() override;
  // A save prompt gets "<output folder>/<proposed name>" with the extension of the prompt's
  // first filter, the name made safe (SafeFileName); an open prompt is cancelled (error 32755).
  std::string FileDialog(const platform::FileDialogRequest& request) override;
  platform::Ref<platform::ISymbol> SelectSymbol(const platform::Ref<platform::ISymbol>&) override {
    return nullptr;
  }
  platform::Ref<platform::IColor> SelectColor(const platform::Ref<platform::IColor>&) override {
    return nullptr;
  }
  bool ShellOpen(const std::string& target) override;

  // Message boxes and error reports shown so far.
  int MessagesShown() const { return messages_; }
  int ReportsShown() const { return reports_; }
  // The path the last save prompt was answered with (empty before the first), and what stood
  // there when it was answered.
  const std::string& LastSavePath() const { return lastSavePath_; }
  const std::optional<OutputCheck>& LastSave() const { return lastSave_; }
  void CountReport() { ++reports_; }
  std::ostream& Out() const { return out_; }

 private:
  std::ostream& out_;
  std::string outputFolder_;
  std::string lastSavePath_;
  std::optional<OutputCheck> lastSave_;
  int messages_ = 0;
  int reports_ = 0;
};

// The extension (with its dot) of the first pattern of a "Caption|*.ext|..." filter; empty
// when there is none.
std::string FilterExtension(const std::string& filter);

// Runs a job of the host with console services that print to `out` installed for its length
// (the ones installed before come back after). An error escaping the job is printed as a
// failure and gives 1.
int RunWithConsoleServices(
    std::ostream& out, const std::string& outputFolder,
    const std::function<int(const platform::Ref<ConsoleUserServices>&)>& job);

}  // namespace host
