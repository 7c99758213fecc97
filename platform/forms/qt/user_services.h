#pragma once
// The user-facing services of the windowed host: message boxes, Qt's file, font and colour
// dialogs, the symbol selector of our own, a call-stack window and the desktop's shell, each
// modal on the active window. Tests and headless runs keep the scripted services.

#include <string>
#include <vector>

#include "platform/framework/framework.h"

namespace platform::qt {

class UserServices final : public IUserServices {
 public:
  // The title of message boxes that give none.
  explicit UserServices(std::string componentTitle = "Grafuna");

  int32_t MsgBox(const std::string& text, int32_t style, const std::string& title) override;
  void Beep() override;
  Ref<ICallStackWindow> CreateCallStackWindow() override;
  // Raises 32755 when the person cancels.
  std::string FileDialog(const FileDialogRequest& request) override;
  Ref<ISymbol> SelectSymbol(const Ref<ISymbol>& current) override;
  Ref<IColor> SelectColor(const Ref<IColor>& current) override;
  bool ShellOpen(const std::string& target) override;
  StdFont FontDialog(const FontDialogRequest& request) override;

 private:
  std::string title_;
};

// A "Caption|*.ext|Caption|*.a;*.b" filter as Qt's name filters ("Caption (*.ext)", ...).
std::vector<std::string> NameFilters(const std::string& filter);

}  // namespace platform::qt
