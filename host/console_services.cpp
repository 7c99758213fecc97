// Console user services of the host.
#include "host/console_services.h"

#include <chrono>
#include <filesystem>
#include <ostream>

namespace host {

using namespace platform;

namespace {

// The error reporter's call-stack window, printed when shown.
class ConsoleCallStackWindow final : public ICallStackWindow {
 public:
  // Holds a plain reference, so the services must outlive the window.
  explicit ConsoleCallStackWindow(ConsoleUserServices& services) : services_(services) {}
  void SetText(const std::string& text) override { text_ = text; }
  // Each call that makes the window visible counts one report, even if the text is unchanged;
  // hiding it prints and counts nothing.
  void Show(bool visible) override {
    if (!visible) return;
    services_.CountReport();
    services_.Out() << "[error report]\n" << text_ << "\n";
  }

 private:
  ConsoleUserServices& services_;
  std::string text_;
};

}  // namespace

void ShowProgress(StepProgressor& progressor, std::ostream& terminal) {
  // The handler keeps `shown` and `last` between calls and refers to the terminal, which must
  // outlive it.
  progressor.Changed = [&terminal, shown = false, last = std::chrono::steady_clock::time_point()](
                           const StepProgressor& p) mutable {
    const auto now = std::chrono::steady_clock::now();
    if (p.Visible) {
      // The first draw of a task is never held back. After a draw at 0 ms, a change at 40 ms is
      // dropped and one at 100 ms is drawn.
      if (shown && now - last < std::chrono::milliseconds(100)) return;
      // The carriage return goes back to the line's start, and the escape sequence erases what a
      // longer earlier text left behind.
      terminal << "\r" << p.Text() << "\x1b[K" << std::flush;
      shown = true;
      last = now;
    } else if (shown) {
      // Skips the time limit, so the final text appears even if the last change was dropped.
      // Clearing `shown` lets the next task draw at once.
      terminal << "\r" << p.Text() << "\x1b[K\n" << std::flush;
      shown = false;
    }
  };
}

ConsoleUserServices::ConsoleUserServices(std::ostream& out, std::string outputFolder)
    : out_(out), outputFolder_(std::move(outputFolder)) {}

int32_t ConsoleUserServices::MsgBox(const std::string& text, int32_t style,
                                    const std::string& title) {
  ++messages_;
  out_ << "[message box" << (title.empty() ? "" : ": " + title) << "] " << text << "\n";
  // The low three bits select the buttons; masking removes icon and other flags, so 36 (32 + 4) is
  // treated as 4, Yes and No.
  switch (style & 7) {
    case msgbox::YesNo:
    case msgbox::YesNoCancel:
      return msgbox::ResultYes;
    case 5:      // Retry and Cancel
      return 4;  // Retry
    default:
      return msgbox::ResultOK;
  }
}

// Printed but not counted as a message.
void ConsoleUserServices::Beep() { out_ << "[beep]\n"; }

Ref<ICallStackWindow> ConsoleUserServices::CreateCallStackWindow() {
  return New<ConsoleCallStackWindow>(*this);
}

std::string FilterExtension(const std::string& filter) {
  auto bar = filter.find('|');
  if (bar == std::string::npos) return {};
  // Takes the text from the first bar to the next bar or semicolon, or to the end when neither
  // follows: "Layers|*.lyr;*.txt" gives "*.lyr", and from that ".lyr".
  std::string pattern = filter.substr(bar + 1, filter.find_first_of("|;", bar + 1) - bar - 1);
  auto dot = pattern.rfind('.');
  // A star after the last dot, as in "*.*", names no fixed extension.
  if (dot == std::string::npos || pattern.find('*', dot) != std::string::npos) return {};
  return pattern.substr(dot);
}

std::string ConsoleUserServices::FileDialog(const FileDialogRequest& request) {
  if (!request.save) {
    out_ << "[open prompt" << (request.title.empty() ? "" : ": " + request.title)
         << "] cancelled\n";
    Raise(kErrCancel, "ConsoleUserServices", "Cancel was selected.");
  }
  std::filesystem::path name = SafeFileName(request.fileName);
  std::string ext = FilterExtension(request.filter);
  // The extension is appended, not replaced: with ".lyr", "map.v2" becomes "map.v2.lyr". The
  // comparison is case-sensitive, so "map.LYR" becomes "map.LYR.lyr".
  if (!ext.empty() && name.extension() != ext) name += ext;
  std::string path = (std::filesystem::path(outputFolder_) / name).string();
  out_ << "[save prompt" << (request.title.empty() ? "" : ": " + request.title) << "] " << path
       << "\n";
  lastSavePath_ = path;
  // Made before the path is returned, so it sees the place before the caller can write there; it
  // replaces the check of the previous prompt.
  lastSave_.emplace(path);
  return path;
}

bool ConsoleUserServices::ShellOpen(const std::string& target) {
  out_ << "[shell open] " << target << " (not opened)\n";
  return false;
}

int RunWithConsoleServices(std::ostream& out, const std::string& outputFolder,
                           const std::function<int(const Ref<ConsoleUserServices>&)>& job) {
  // Reads the installed services before they are replaced below, and its destructor puts them back
  // whether the job returns or raises.
  struct RestoreServices {
    Ref<IUserServices> previous = UserServices();
    ~RestoreServices() { SetUserServices(previous); }
  } restore;
  auto services = New<ConsoleUserServices>(out, outputFolder);
  SetUserServices(services);
  try {
    return job(services);
  } catch (const Error& e) {
    out << "FAILED: error " << e.Number() << " (" << e.Source() << "): " << e.Description() << "\n";
  } catch (const std::exception& e) {
    out << "FAILED: " << e.what() << "\n";
  }
  return 1;
}

}  // namespace host
