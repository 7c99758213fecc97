#pragma once
// Forms: a default instance per form, loaded on the first touch of a control or of a built-in
// member and made from its design; events dispatched synchronously through one dispatcher;
// modal display through a runner (scripted in tests and headless runs); and a hook through
// which a view of real windows follows the model.
//
// A dialog derives from Form, hands it its design, binds its handlers and keeps its declared
// members as plain fields (setting them does not load the form):
//
//   class FrmExample final : public platform::Form {
//    public:
//     FrmExample() : Form(FrmExampleDesign()) {  // a static FormDesign in the .cpp
//       On("CmdOK", Event::Click, [this](const EventArgs&) { CmdOK_Click(); });
//     }
//     std::string Language;                                   // a declared member
//     TextBox& TxtName() { return Get<TextBox>("TxtName"); }  // a control: loads the form
//    protected:
//     void Form_Load() override;
//   };
//   FrmExample& frmExample() { return DefaultForm<FrmExample>::Get(); }

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/controls.h"

namespace platform {

// Show's modes and the reasons a form unloads (QueryUnload's UnloadMode).
inline constexpr int16_t vbModeless = 0;
inline constexpr int16_t vbModal = 1;
inline constexpr int16_t vbFormControlMenu = 0;  // the window's close box
inline constexpr int16_t vbFormCode = 1;         // the Unload statement
// Window states.
inline constexpr int16_t vbNormal = 0;
inline constexpr int16_t vbMinimized = 1;
inline constexpr int16_t vbMaximized = 2;

enum class FormChange : int16_t {
  Loaded,    // the controls exist (before Form_Load runs)
  Unloaded,  // the controls are about to go
  Shown,
  Hidden,
  Property,  // a form property (detail: its name; "ActiveControl" when the focus moved)
  Refreshed,
  PopupMenu,  // a popup menu opens (detail: the menu's name)
};

// The controls of a loaded form in design order, each element of a control array as a
// control of its own.
class ControlCollection {
 public:
  int32_t Count() const { return static_cast<int32_t>(controls_.size()); }
  Control& Item(int32_t index) const;  // from 0; 9 outside
  // The control of that name (the element of that index in an array); 730 for a name the
  // form does not have, 340 for an array element it does not have.
  Control& Item(std::string_view name, int16_t index = -1) const;
  Control* Find(std::string_view name, int16_t index = -1) const;
  auto begin() const { return controls_.begin(); }
  auto end() const { return controls_.end(); }

 private:
  friend class Form;
  std::vector<Control*> controls_;
};

class Form {
 public:
  explicit Form(const FormDesign& design);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& Name() const { return design_.name; }
  const FormDesign& Design() const { return design_; }
  // Whether the form is loaded; asking does not load it.
  bool Loaded() const { return loaded_; }

  // Built-in members. Each loads the form first when it is not loaded.
  void Load();
  // Modeless show returns at once; a modal show returns when the form is hidden or
  // unloaded, run by the installed modal runner (raises when nothing drives it).
  void Show(int16_t modal = vbModeless);
  void Hide();
  bool Visible();
  const std::string& Caption();
  void SetCaption(std::string caption);
  ControlCollection& Controls();
  const Ref<DeviceContext>& hDC();
  int32_t hWnd();
  int16_t WindowState();
  void SetWindowState(int16_t state);
  const Ref<StdPicture>& Icon();
  int32_t ScaleWidth();  // client area, twips
  int32_t ScaleHeight();
  Control* ActiveControl();
  // Opens a popup menu and returns when it is dismissed; a chosen item's Click has run.
  void PopupMenu(Menu& menu);
  void Refresh();
  // The Unload statement: QueryUnload (code), Unload, then the controls go. Either handler
  // may cancel. A later touch loads the form from its design again.
  void Unload();
  // Shown modally at the moment.
  bool ShownModal() const { return modalDepth_ > 0; }

  // A control by name (and array index), of the kind T (13 for another kind); loads.
  template <class T = Control>
  T& Get(std::string_view name, int16_t index = -1) {
    return CastControl<T>(Controls().Item(name, index));
  }
  // The elements of a control array in index order; loads.
  std::vector<Control*> Array(std::string_view name);

  // The one dispatcher: runs a handler body. A failure escaping a handler of a person's
  // action (or of a platform event) is caught here and reported through the event error
  // sink naming the handler; a handler run on behalf of code (a value the code set, a load
  // the code caused) passes its failure to that code, as the host does.
  void RunHandler(const std::string& handler, const std::function<void()>& body);

 protected:
  using Handler = std::function<void(const EventArgs&)>;
  // Binds the handler "<control>_<Event>" of a control (all elements of an array).
  void On(std::string control, Event event, Handler handler);

  virtual void Form_Load() {}
  virtual void Form_QueryUnload(int16_t& /*cancel*/, int16_t /*unloadMode*/) {}
  virtual void Form_Unload(int16_t& /*cancel*/) {}

 private:
  friend class Control;
  friend class PersonInput;
  template <class T>
  static T& CastControl(Control& c) {
    if constexpr (std::is_same_v<T, Control>) {
      return c;
    } else {
      auto* t = dynamic_cast<T*>(&c);
      if (!t) Raise(kErrTypeMismatch, "platform", "Type mismatch: " + c.Name());
      return *t;
    }
  }
  // A person's action for its duration: the handlers it runs report their failures.
  class PersonScope {
   public:
    PersonScope();
    ~PersonScope();
    PersonScope(const PersonScope&) = delete;
    PersonScope& operator=(const PersonScope&) = delete;
  };
  void EnsureLoaded();
  void ApplyDesign(Control& control, const ControlDesign& design);
  // The unload path shared by code and the window's close box.
  bool UnloadFor(int16_t unloadMode);
  void Dispatch(Control& control, Event event, EventArgs args);
  void DispatchForm(const char* handler, const std::function<void()>& body);
  void Run(const std::string& handler, const std::function<void()>& body, bool alwaysReport);
  void NotifyForm(FormChange change, std::string_view detail = {});
  static void NotifyControl(Control& control, std::string_view property);
  bool ApplyingDesign() const { return applyingDesign_; }
  void MoveFocus(Control* to);

  const FormDesign& design_;
  struct Binding {
    std::string control;
    Event event;
    Handler handler;
  };
  std::vector<Binding> bindings_;
  bool loaded_ = false, loading_ = false, applyingDesign_ = false, visible_ = false;
  bool movingFocus_ = false;
  int32_t hWnd_;
  int modalDepth_ = 0;
  std::string caption_;
  int16_t windowState_ = vbNormal;
  std::vector<std::unique_ptr<Control>> owned_;
  ControlCollection controls_;
  Control* active_ = nullptr;
  Ref<DeviceContext> dc_;
  Ref<StdPicture> icon_;
};

// The default instance of a form class: made on the first reference, without loading.
template <class F>
class DefaultForm {
 public:
  static F& Get() {
    auto& f = Slot();
    if (!f) f = std::make_unique<F>();
    return *f;
  }
  static bool Exists() { return static_cast<bool>(Slot()); }
  // Drops the instance (unloading it first when loaded); the next reference makes a new one.
  static void Release() {
    auto& f = Slot();
    if (f && f->Loaded()) f->Unload();
    f.reset();
  }

 private:
  static std::unique_ptr<F>& Slot() {
    static std::unique_ptr<F> instance;
    return instance;
  }
};

// ---- Loaded forms -------------------------------------------------------------------------

// The host's Forms collection: the forms loaded at the moment, in the order they loaded.
std::vector<Form*> LoadedForms();
// The loaded form of that name (letter case ignored); nullptr when none of that name is loaded.
Form* FindLoadedForm(std::string_view name);

// ---- Errors escaping handlers -------------------------------------------------------------

// Where the dispatcher reports a failure that escaped a handler. The system installs its
// error reporter here; the default shows a message box through the user services.
using EventErrorSink = std::function<void(const std::string& handler, const Error& error)>;
void SetEventErrorSink(EventErrorSink sink);  // an empty sink restores the default

// ---- View hook ----------------------------------------------------------------------------

// Follows every form: a view of real windows attaches one and shows what it hears; it turns
// a person's input into the calls of platform/forms/person.h.
class IFormObserver {
 public:
  virtual ~IFormObserver() = default;
  virtual void FormChanged(Form& form, FormChange change, std::string_view detail) = 0;
  virtual void ControlChanged(Control& control, std::string_view property) = 0;
};
void AttachFormObserver(IFormObserver* observer);
void DetachFormObserver(IFormObserver* observer);

// ---- Modal display ------------------------------------------------------------------------

// Runs modal forms and popup menus. The default runs scripted actions (below); a view of
// real windows installs one that waits for the person.
class IModalRunner {
 public:
  virtual ~IModalRunner() = default;
  // Returns when the form is hidden or unloaded.
  virtual void RunModal(Form& form) = 0;
  // Returns when the menu is dismissed.
  virtual void RunPopup(Form& form, Menu& menu) = 0;
};
void SetModalRunner(std::shared_ptr<IModalRunner> runner);  // empty: the scripted runner

// The scripted runner's queue. The next modal show of the named form runs the actions given
// for it; so does the next popup of the named menu (a person's choice of an item, or nothing
// for a dismissed menu). A modal show or popup with nothing scripted raises 5 at once, and
// so does a modal form still shown when its actions are done (it is hidden first).
void ScriptModal(std::string form, std::function<void(Form&)> actions);
void ScriptPopup(std::string menu, std::function<void(Menu&)> actions);
size_t PendingModalScripts();
void ClearModalScripts();

// Clears the queue for a scope and again after it.
class ScopedModalScripts {
 public:
  ScopedModalScripts() { ClearModalScripts(); }
  ~ScopedModalScripts() { ClearModalScripts(); }
  ScopedModalScripts(const ScopedModalScripts&) = delete;
  ScopedModalScripts& operator=(const ScopedModalScripts&) = delete;
};

}  // namespace platform
