#pragma once
// The application: its document, templates and status bar, and the user-facing service
// object through which every message box, beep, call-stack window and modal dialog goes.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/carto/map.h"
#include "platform/runtime/progress.h"

namespace platform {

// ---- Status bar ---------------------------------------------------------------------------

class StepProgressor final : public virtual Object {
 public:
  int32_t MinRange = 0, MaxRange = 100, StepValue = 1, Position = 0;
  std::string Message;
  bool Visible = false;
  // Called when the progressor is shown, hidden or moved: the host shows it to the person.
  std::function<void(const StepProgressor&)> Changed;
  void Show() {
    Visible = true;
    Notify();
  }
  void Hide() {
    Visible = false;
    Notify();
  }
  // Added in 64 bits, so that a step at the top of the range cannot overflow.
  void Step() {
    Position = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{Position} + StepValue, INT32_MIN, MaxRange));
    Notify();
  }
  // A task's progress shown with the message: each report moves the progressor to the count
  // done of the total, shown; the task hides it when it ends.
  Progress Reporter(std::string message) {
    return [this, message = std::move(message)](int64_t done, int64_t total) {
      Message = message;
      MinRange = 0;
      MaxRange = static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX));
      Position = static_cast<int32_t>(std::clamp<int64_t>(done, 0, INT32_MAX));
      Visible = true;
      Notify();
    };
  }
  // What a status bar shows of it: "Creating charts: 1200 of 100000" (the count alone while
  // the total is not known).
  std::string Text() const {
    std::string text = Message + ": " + std::to_string(Position);
    if (MaxRange > 0) text += " of " + std::to_string(MaxRange);
    return text;
  }

 private:
  void Notify() const {
    if (Changed) Changed(*this);
  }
};

class StatusBar final : public virtual Object {
 public:
  const Ref<StepProgressor>& ProgressBar() const { return progressor_; }
  std::string Message;

 private:
  Ref<StepProgressor> progressor_ = New<StepProgressor>();
};

class Application final : public virtual Object {
 public:
  Application() : statusBar_(New<platform::StatusBar>()) {}
  const Ref<MxDocument>& Document() const { return document_; }
  void SetDocument(const Ref<MxDocument>& d) { document_ = d; }
  // Paths of the normal template, base templates and, last, the current document.
  std::vector<std::string> Templates;
  const Ref<platform::StatusBar>& StatusBar() const { return statusBar_; }

 private:
  Ref<MxDocument> document_;
  Ref<platform::StatusBar> statusBar_;
};

// ---- User-facing services -----------------------------------------------------------------

// VB's MsgBox style bits and results.
namespace msgbox {
inline constexpr int32_t OKOnly = 0;
inline constexpr int32_t OKCancel = 1;
inline constexpr int32_t YesNoCancel = 3;
inline constexpr int32_t YesNo = 4;
inline constexpr int32_t Critical = 16;
inline constexpr int32_t Question = 32;
inline constexpr int32_t Exclamation = 48;
inline constexpr int32_t Information = 64;
inline constexpr int32_t DefaultButton2 = 256;  // the second button is the default
inline constexpr int32_t ResultOK = 1;
inline constexpr int32_t ResultCancel = 2;
inline constexpr int32_t ResultYes = 6;
inline constexpr int32_t ResultNo = 7;
}  // namespace msgbox

// The external call-stack window of the error reporter.
class ICallStackWindow : public virtual Object {
 public:
  virtual void SetText(const std::string& text) = 0;
  virtual void Show(bool visible) = 0;
};

struct FileDialogRequest {
  bool save = true;  // save prompt, or open prompt
  int32_t flags = 0;
  std::string filter;  // "Caption|*.ext|..."
  int32_t filterIndex = 1;
  std::string fileName;  // proposed name
  std::string initDir;
  std::string title;
};

struct FontDialogRequest {
  int32_t flags = 0;
  StdFont font;  // the font to start from
};

// What the host provides for everything that talks to the user. Modal calls block until the
// user answers.
class IUserServices : public virtual Object {
 public:
  // Returns the msgbox result. The title is the component's title when empty.
  virtual int32_t MsgBox(const std::string& text, int32_t style, const std::string& title) = 0;
  virtual void Beep() = 0;
  // A new call-stack window; raises when the window class is not available.
  virtual Ref<ICallStackWindow> CreateCallStackWindow() = 0;
  // The chosen path, or raises 32755 when the user cancels.
  virtual std::string FileDialog(const FileDialogRequest& request) = 0;
  // Symbol and colour selectors: the chosen object, or empty when cancelled.
  virtual Ref<ISymbol> SelectSymbol(const Ref<ISymbol>& current) = 0;
  virtual Ref<IColor> SelectColor(const Ref<IColor>& current) = 0;
  // Opens a document or link with the shell; false when the shell fails. A desktop's services
  // start the system's opener (SystemShellOpen, shell.h).
  virtual bool ShellOpen(const std::string& target) = 0;
  // The chosen font, or raises 32755 when the user cancels. Services without a font dialog
  // raise 5.
  virtual StdFont FontDialog(const FontDialogRequest& request);
};

// The service object the host installed (a scripted one until then, so that nothing blocks).
Ref<IUserServices> UserServices();
void SetUserServices(const Ref<IUserServices>& services);

// A stand-in that records every call and answers modal calls from a queue. A modal call with
// no scripted answer fails at once with error 5 and never blocks; a message box with only an
// OK button needs no answer.
class ScriptedUserServices final : public IUserServices {
 public:
  struct Call {
    std::string kind;  // "MsgBox", "Beep", "CallStack.Create", "CallStack.SetText",
                       // "CallStack.Show", "FileDialog", "SelectSymbol", "SelectColor",
                       // "ShellOpen", "FontDialog"
    std::string text;
    int32_t style = 0;
    std::string title;
    FileDialogRequest file;
    // ShellOpen: the program and arguments the system's opener would have been started with.
    std::vector<std::string> arguments = {};
  };
  // A scripted answer: a msgbox result, a path (or cancel), a symbol, a colour, a bool, a
  // font, or a path that answers only a save prompt or only an open prompt.
  struct Cancel {};
  struct FileAnswer {
    bool save = true;
    std::string path;
  };
  using Answer = std::variant<int32_t, std::string, Cancel, Ref<ISymbol>, Ref<IColor>, bool,
                              Ref<StdFont>, FileAnswer>;

  void Push(Answer a) { answers_.push_back(std::move(a)); }
  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<Call> CallsOf(const std::string& kind) const;
  void ClearCalls() { calls_.clear(); }
  size_t PendingAnswers() const { return answers_.size(); }
  // When false, CreateCallStackWindow raises (the window class is missing), and when
  // failShow is set, the window's calls raise.
  bool callStackAvailable = true;
  bool callStackFails = false;
  int callStackWindowsCreated = 0;

  int32_t MsgBox(const std::string& text, int32_t style, const std::string& title) override;
  void Beep() override;
  Ref<ICallStackWindow> CreateCallStackWindow() override;
  std::string FileDialog(const FileDialogRequest& request) override;
  Ref<ISymbol> SelectSymbol(const Ref<ISymbol>& current) override;
  Ref<IColor> SelectColor(const Ref<IColor>& current) override;
  bool ShellOpen(const std::string& target) override;
  StdFont FontDialog(const FontDialogRequest& request) override;

 private:
  friend class ScriptedCallStackWindow;
  // The next answer; raises 5 when there is none, or (TakeAnswerOf) when it is of none of the
  // types T, leaving it queued.
  Answer TakeAnswer(const std::string& kind);
  template <class... T>
  Answer TakeAnswerOf(const std::string& kind);
  // Records a call of a call-stack window made by this object; raises when callStackFails.
  void RecordWindowCall(const std::string& kind, const std::string& text, int32_t style);
  std::vector<Call> calls_;
  std::deque<Answer> answers_;
  // Expires with this object, so the windows it made stop recording into a dead log.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// ---- Selectors ----------------------------------------------------------------------------

// The host's symbol selector: seeded with symbols, shown modally, read back by index.
class SymbolSelector final : public virtual Object {
 public:
  // True when the selector takes the symbol (it takes any symbol, not nothing).
  bool AddSymbol(const Ref<ISymbol>& symbol);
  // Shows the selector on the first symbol; true when the user chose one.
  bool SelectSymbol(int32_t hWnd);
  // The symbol at the index (0: the chosen one); raises 9 outside.
  Ref<ISymbol> GetSymbolAt(int32_t index) const;

 private:
  std::vector<Ref<ISymbol>> symbols_;
};

// The host's colour selector: starts on Color; after an accepted DoModal, Color is the choice.
class ColorSelector final : public virtual Object {
 public:
  Ref<IColor> Color() const { return CloneOf<IColor>(color_); }
  void SetColor(const Ref<IColor>& color) { color_ = CloneOf<IColor>(color); }
  bool DoModal(int32_t hWnd);

 private:
  Ref<IColor> color_;
};

// Installs a fresh scripted stand-in for a scope and restores the previous services after.
class ScopedScriptedServices {
 public:
  ScopedScriptedServices();
  ~ScopedScriptedServices();
  ScopedScriptedServices(const ScopedScriptedServices&) = delete;
  ScopedScriptedServices& operator=(const ScopedScriptedServices&) = delete;
  ScriptedUserServices& operator*() const { return *services_; }
  ScriptedUserServices* operator->() const { return services_.get(); }

 private:
  Ref<ScriptedUserServices> services_;
  Ref<IUserServices> previous_;
};

}  // namespace platform
