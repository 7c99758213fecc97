// The user-facing service object and its scripted stand-in.
#include "platform/framework/framework.h"

#include <iterator>

#include "platform/framework/shell.h"

namespace platform {

namespace {

// Keeps the one services object through which the program reaches its user, and supplies a
// scripted one that answers from a queue instead of a person. A scripted call is first written to
// the log and then, where it needs an answer, takes the front of the queue, so calls that raise
// are logged too. The selectors ask UserServices() at the moment they open and so reach whatever
// is installed then. ScopedScriptedServices swaps scripted services in for its lifetime and puts
// the previous ones back.
constexpr const char* kSource = "ScriptedUserServices";

// Returns the static by reference because SetUserServices assigns through it. It is created at
// first use, so start-up order does not matter.
Ref<IUserServices>& InstalledServices() {
  // Scripted until the host installs its own, so that nothing ever waits for a user.
  static Ref<IUserServices> services = New<ScriptedUserServices>();
  return services;
}

// The index is that of the Answer variant, so the names must stay in the order of its
// alternatives. An index past the end gets the general wording.
const char* AnswerKindName(size_t index) {
  static constexpr const char* names[] = {"a message box result",
                                          "a path",
                                          "a cancel",
                                          "a symbol",
                                          "a colour",
                                          "a flag",
                                          "a font",
                                          "a file"};
  return index < std::size(names) ? names[index] : "an answer";
}

}  // namespace

// Hands out a reference of its own, so the services stay alive for the caller even if others are
// installed in the middle of a call.
Ref<IUserServices> UserServices() { return InstalledServices(); }

void SetUserServices(const Ref<IUserServices>& services) {
  // Null installs fresh scripted services with an empty log and queue, so callers of
  // UserServices() need no null check.
  InstalledServices() = services ? services : Ref<IUserServices>(New<ScriptedUserServices>());
}

// ---- ScriptedUserServices -----------------------------------------------------------------

// The call-stack window writes its calls into the log of the services that made it, for as
// long as they live; after that its calls do nothing.
class ScriptedCallStackWindow final : public ICallStackWindow {
 public:
  // Holds a plain pointer and a weak token, so the window does not keep its services alive.
  ScriptedCallStackWindow(ScriptedUserServices* owner, std::weak_ptr<int> alive)
      : owner_(owner), alive_(std::move(alive)) {}
  void SetText(const std::string& text) override { Record("CallStack.SetText", text, 0); }
  void Show(bool visible) override { Record("CallStack.Show", {}, visible ? 1 : 0); }

 private:
  void Record(const char* kind, const std::string& text, int32_t style) {
    // The token ends with the services, so this test has to come before any use of owner_.
    if (alive_.expired()) return;
    owner_->RecordWindowCall(kind, text, style);
  }
  ScriptedUserServices* owner_;
  std::weak_ptr<int> alive_;
};

void ScriptedUserServices::RecordWindowCall(const std::string& kind, const std::string& text,
                                            int32_t style) {
  Call c;
  c.kind = kind;
  c.text = text;
  c.style = style;
  calls_.push_back(std::move(c));
  // Raised after the call is logged, so a test can still see the call that failed.
  if (callStackFails) Raise(kErrInvalidCall, kSource, "The call-stack window failed");
}

std::vector<ScriptedUserServices::Call> ScriptedUserServices::CallsOf(
    const std::string& kind) const {
  // Copies the matching calls in the order they were made; later calls do not change the result.
  std::vector<Call> out;
  for (const auto& c : calls_)
    if (c.kind == kind) out.push_back(c);
  return out;
}

ScriptedUserServices::Answer ScriptedUserServices::TakeAnswer(const std::string& kind) {
  // An empty queue raises at once instead of waiting, and the message names the call that lacked
  // its answer.
  if (answers_.empty()) Raise(kErrInvalidCall, kSource, "No scripted answer for " + kind);
  Answer a = std::move(answers_.front());
  answers_.pop_front();
  return a;
}

// Checks the front answer against the types the caller can handle before taking it, so the
// caller's std::get on the result fits. If a path is next when a message box asks, the error says
// "the next answer is a path" and the path stays in the queue.
template <class... T>
ScriptedUserServices::Answer ScriptedUserServices::TakeAnswerOf(const std::string& kind) {
  // A wrong-typed answer stays queued: it belongs to some other call.
  if (!answers_.empty() && !(std::holds_alternative<T>(answers_.front()) || ...))
    Raise(kErrInvalidCall, kSource,
          "No scripted answer for " + kind + " (the next answer is " +
              AnswerKindName(answers_.front().index()) + ")");
  // An empty queue passes the check above and gets its error from TakeAnswer.
  return TakeAnswer(kind);
}

int32_t ScriptedUserServices::MsgBox(const std::string& text, int32_t style,
                                     const std::string& title) {
  calls_.push_back(Call{"MsgBox", text, style, title, {}});
  // The low three bits select the buttons and higher bits do not count: 68 & 7 is 4. A box with
  // only OK has one possible result, so it uses up no answer.
  if ((style & 7) == msgbox::OKOnly) return msgbox::ResultOK;
  return std::get<int32_t>(TakeAnswerOf<int32_t>("MsgBox: " + text));
}

void ScriptedUserServices::Beep() { calls_.push_back(Call{"Beep", {}, 0, {}, {}}); }

Ref<ICallStackWindow> ScriptedUserServices::CreateCallStackWindow() {
  calls_.push_back(Call{"CallStack.Create", {}, 0, {}, {}});
  if (!callStackAvailable) Raise(429, kSource, "ActiveX component can't create object");
  // Counts only windows really made; a refused creation appears in the log but not here.
  ++callStackWindowsCreated;
  return New<ScriptedCallStackWindow>(this, alive_);
}

std::string ScriptedUserServices::FileDialog(const FileDialogRequest& request) {
  calls_.push_back(Call{"FileDialog", request.fileName, request.flags, request.title, request});
  const std::string kind = "FileDialog: " + request.title;
  // A file to open does not answer a save prompt, nor a file to save an open prompt: it stays
  // queued for its own prompt.
  const auto* file = answers_.empty() ? nullptr : std::get_if<FileAnswer>(&answers_.front());
  // Only a FileAnswer says whether it is for opening or saving. A plain path or a cancel passes
  // here and suits either prompt.
  if (file && file->save != request.save)
    Raise(kErrInvalidCall, kSource,
          "No scripted answer for " + kind + " (the next answer is a file to " +
              (file->save ? "save" : "open") + ")");
  // This removes the entry that file points to, so from here on only a may be read.
  auto a = TakeAnswerOf<std::string, Cancel, FileAnswer>(kind);
  if (std::holds_alternative<Cancel>(a)) Raise(kErrCancel, kSource, "Cancel was selected.");
  if (const auto* answered = std::get_if<FileAnswer>(&a)) return answered->path;
  return std::get<std::string>(a);
}

Ref<ISymbol> ScriptedUserServices::SelectSymbol(const Ref<ISymbol>&) {
  calls_.push_back(Call{"SelectSymbol", {}, 0, {}, {}});
  auto a = TakeAnswerOf<Ref<ISymbol>, Cancel>("SelectSymbol");
  // A cancel comes back as null here, whereas FileDialog and FontDialog raise kErrCancel.
  if (std::holds_alternative<Cancel>(a)) return nullptr;
  return std::get<Ref<ISymbol>>(a);
}

Ref<IColor> ScriptedUserServices::SelectColor(const Ref<IColor>&) {
  calls_.push_back(Call{"SelectColor", {}, 0, {}, {}});
  auto a = TakeAnswerOf<Ref<IColor>, Cancel>("SelectColor");
  if (std::holds_alternative<Cancel>(a)) return nullptr;
  return std::get<Ref<IColor>>(a);
}

bool ScriptedUserServices::ShellOpen(const std::string& target) {
  Call call{"ShellOpen", target, 0, {}, {}};
  // The arguments are worked out for the log only; nothing is launched here.
  call.arguments = OpenerArguments(target);
  calls_.push_back(std::move(call));
  // The shell does not wait for the user: without a scripted result it succeeds.
  if (!answers_.empty() && std::holds_alternative<bool>(answers_.front()))
    return std::get<bool>(TakeAnswer("ShellOpen"));
  return true;
}

StdFont ScriptedUserServices::FontDialog(const FontDialogRequest& request) {
  calls_.push_back(Call{"FontDialog", request.font.Name, request.flags, {}, {}});
  auto a = TakeAnswerOf<Ref<StdFont>, Cancel>("FontDialog");
  if (std::holds_alternative<Cancel>(a)) Raise(kErrCancel, kSource, "Cancel was selected.");
  // The queue holds the font by reference, and the caller gets a copy of it.
  return *std::get<Ref<StdFont>>(a);
}

// The base version has no dialog to show and raises instead of returning a default font.
StdFont IUserServices::FontDialog(const FontDialogRequest&) {
  Raise(kErrInvalidCall, "platform", "No font dialog");
}

// ---- Selectors ----------------------------------------------------------------------------

bool SymbolSelector::AddSymbol(const Ref<ISymbol>& symbol) {
  if (!symbol) return false;
  symbols_.push_back(symbol);
  return true;
}

bool SymbolSelector::SelectSymbol(int32_t) {
  // The first symbol is offered as the current one; an empty selector offers null.
  auto chosen = UserServices()->SelectSymbol(symbols_.empty() ? nullptr : symbols_.front());
  if (!chosen) return false;
  // The choice goes in front and the others move up by one: with A and B held, choosing C gives C,
  // A, B. GetSymbolAt(0) is then the choice, and the next selection starts from it.
  symbols_.insert(symbols_.begin(), chosen);
  return true;
}

Ref<ISymbol> SymbolSelector::GetSymbolAt(int32_t index) const {
  // The negative test comes before the cast, which would turn -1 into a huge index.
  if (index < 0 || index >= static_cast<int32_t>(symbols_.size())) Raise(kErrSubscript);
  return symbols_[static_cast<size_t>(index)];
}

// A cancel returns false and leaves the selector's colour as it was.
bool ColorSelector::DoModal(int32_t) {
  auto chosen = UserServices()->SelectColor(Color());
  if (!chosen) return false;
  SetColor(chosen);
  return true;
}

// ---- ScopedScriptedServices ---------------------------------------------------------------

ScopedScriptedServices::ScopedScriptedServices()
    : services_(New<ScriptedUserServices>()), previous_(UserServices()) {
  // The previous services were already saved in the initialiser list; installing first would save
  // the new ones instead.
  SetUserServices(services_);
}

// Nested scopes must end in reverse order, since each puts back what it found when it began.
ScopedScriptedServices::~ScopedScriptedServices() { SetUserServices(previous_); }

}  // namespace platform
