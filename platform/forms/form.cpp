// Forms: loading from the design, the one dispatcher, focus, unloading, the observers and the
// scripted modal runner.
#include "platform/forms/form.h"

#include <algorithm>
#include <deque>
#include <new>

#include "platform/forms/control_values.h"
#include "platform/forms/resources.h"
#include "platform/framework/framework.h"
#include "platform/runtime/scoped.h"
#include "platform/runtime/vb.h"

namespace platform {

namespace {

constexpr const char* kSource = "platform.forms";

// What the dispatcher knows of the moment, process-wide: how deep in handlers the code runs,
// whether a person's action is under way, and the controls of forms unloaded meanwhile,
// which live on until no handler can still hold them.
struct DispatchState {
  // Run raises this by one around each handler body, while a modal show or a popup sets it back to
  // zero for its duration, so that events inside count as top level.
  int handlerDepth = 0;
  int personDepth = 0;
  std::vector<std::unique_ptr<Control>> unloaded;
  // Empty means Report falls back to DefaultSink.
  EventErrorSink sink;
  std::vector<IFormObserver*> observers;
  std::shared_ptr<IModalRunner> runner;
  std::vector<Form*> loaded;  // in load order
};

DispatchState& State() {
  static DispatchState state;
  return state;
}

// Called wherever a depth may have dropped to zero. While either counter is above zero the
// controls stay parked, because a handler up the stack may still use a reference to one of them.
void ReleaseUnloadedControls() {
  auto& s = State();
  if (s.handlerDepth == 0 && s.personDepth == 0) s.unloaded.clear();
}

// Must be called from inside a catch block, since the bare rethrow has nothing to throw elsewhere
// and would end the program. An Error passes through with its own number; other exceptions are
// mapped to one.
Error ErrorOfCurrentException() {
  try {
    throw;
  } catch (const Error& e) {
    return e;
  } catch (const std::bad_alloc&) {
    return Error(7, kSource, "Out of memory");
  } catch (const std::exception& e) {
    return Error(kErrInvalidCall, kSource, e.what());
  } catch (...) {
    return Error(kErrInvalidCall, kSource, "Unknown failure");
  }
}

void DefaultSink(const std::string& handler, const Error& error) {
  UserServices()->Beep();
  UserServices()->MsgBox(
      "Error " + std::to_string(error.Number()) + " in " + handler + ": " + error.Description(),
      msgbox::Critical, "");
}

void Report(const std::string& handler, const Error& error) {
  // Nothing leaves an event, not even a failing report.
  try {
    if (auto& sink = State().sink) {
      sink(handler, error);
    } else {
      DefaultSink(handler, error);
    }
  } catch (...) {
  }
}

// ---- The scripted modal runner ------------------------------------------------------------

struct Script {
  bool popup = false;
  std::string name;
  std::function<void(Form&)> form;
  std::function<void(Menu&)> menu;
};

std::deque<Script>& Scripts() {
  static std::deque<Script> scripts;
  return scripts;
}

// Takes the oldest entry that matches, so entries for other forms or menus may wait ahead of it.
// Menu names must match exactly, unlike form names.
Script TakeScript(bool popup, const std::string& name) {
  auto& q = Scripts();
  auto it = std::find_if(q.begin(), q.end(), [&](const Script& s) {
    // Forms go by name with letter case ignored, as they are found.
    return s.popup == popup && (popup ? s.name == name : EqualsIgnoreCase(s.name, name));
  });
  if (it == q.end())
    Raise(kErrInvalidCall, kSource,
          std::string("Nothing is scripted for the ") + (popup ? "popup menu " : "modal form ") +
              name);
  Script s = std::move(*it);
  // The entry leaves the queue before its actions run, so actions that show the same form again
  // take the next entry, not this one.
  q.erase(it);
  return s;
}

class ScriptedRunner final : public IModalRunner {
 public:
  void RunModal(Form& form) override {
    try {
      TakeScript(false, form.Name()).form(form);
    } catch (...) {
      // Also reached when nothing was scripted, since Show has already made the form visible by
      // then. Loaded is asked first because Hide on an unloaded form would load it again.
      if (form.Loaded()) form.Hide();
      throw;
    }
    // The order of the tests matters: Visible loads the form, so a script that unloaded it would
    // bring it back if Loaded were not asked first.
    if (form.Loaded() && form.Visible()) {
      form.Hide();
      Raise(kErrInvalidCall, kSource,
            "The modal form " + form.Name() + " is still shown after its scripted actions");
    }
  }
  void RunPopup(Form&, Menu& menu) override { TakeScript(true, menu.Name()).menu(menu); }
};

IModalRunner& Runner() {
  static ScriptedRunner scripted;
  auto& r = State().runner;
  return r ? *r : scripted;
}

int32_t NextWindowHandle() {
  static int32_t next = 0x10000;
  // The step is added before the value is returned, so the first form gets 0x10004 and the second
  // 0x10008. A form takes its handle once, when constructed, and keeps it across unloading and
  // reloading.
  return next += 4;
}

}  // namespace

std::vector<Form*> LoadedForms() { return State().loaded; }

Form* FindLoadedForm(std::string_view name) {
  for (Form* f : State().loaded)
    if (EqualsIgnoreCase(f->Name(), name)) return f;
  return nullptr;
}

void SetEventErrorSink(EventErrorSink sink) { State().sink = std::move(sink); }

void AttachFormObserver(IFormObserver* observer) {
  auto& o = State().observers;
  // Null and an observer already attached are ignored, so each is notified once per change. The
  // list holds plain pointers and owns nothing; an observer must detach before it is destroyed.
  if (observer && std::find(o.begin(), o.end(), observer) == o.end()) o.push_back(observer);
}

void DetachFormObserver(IFormObserver* observer) {
  auto& o = State().observers;
  o.erase(std::remove(o.begin(), o.end(), observer), o.end());
}

void SetModalRunner(std::shared_ptr<IModalRunner> runner) { State().runner = std::move(runner); }

void ScriptModal(std::string form, std::function<void(Form&)> actions) {
  Scripts().push_back(Script{false, std::move(form), std::move(actions), {}});
}

void ScriptPopup(std::string menu, std::function<void(Menu&)> actions) {
  Scripts().push_back(Script{true, std::move(menu), {}, std::move(actions)});
}

size_t PendingModalScripts() { return Scripts().size(); }
void ClearModalScripts() { Scripts().clear(); }

// ---- ControlCollection --------------------------------------------------------------------

Control& ControlCollection::Item(int32_t index) const {
  if (index < 0 || index >= Count()) Raise(kErrSubscript);
  return *controls_[static_cast<size_t>(index)];
}

// A negative index matches whatever the control's own index is, so a bare array name yields its
// first element in design order, which need not be the lowest index.
Control* ControlCollection::Find(std::string_view name, int16_t index) const {
  for (Control* c : controls_)
    if (EqualsIgnoreCase(c->Name(), name) && (index < 0 || c->Index() == index)) return c;
  return nullptr;
}

Control& ControlCollection::Item(std::string_view name, int16_t index) const {
  if (Control* c = Find(name, index)) return *c;
  // Separates the causes of the miss. With index 2, an unknown name raises 730, a control outside
  // any array raises 343, and an array without element 2 raises 340.
  Control* any = Find(name);
  if (!any) Raise(730, kSource, "Control '" + std::string(name) + "' not found");
  if (any->Index() < 0) Raise(343, kSource, "Object not an array");
  Raise(340, kSource, "Control array element '" + std::to_string(index) + "' doesn't exist");
}

// ---- Form ---------------------------------------------------------------------------------

Form::Form(const FormDesign& design) : design_(design), hWnd_(NextWindowHandle()) {}

// Runs no QueryUnload or Unload handler and notifies no observer; DefaultForm::Release unloads
// first for that reason. The controls are parked, not destroyed at once, in case a handler is
// still running.
Form::~Form() {
  auto& s = State();
  std::erase(s.loaded, this);
  for (auto& c : owned_) s.unloaded.push_back(std::move(c));
  owned_.clear();
  ReleaseUnloadedControls();
}

Form::PersonScope::PersonScope() { ++State().personDepth; }
Form::PersonScope::~PersonScope() {
  --State().personDepth;
  ReleaseUnloadedControls();
}

void Form::On(std::string control, Event event, Handler handler) {
  bindings_.push_back(Binding{std::move(control), event, std::move(handler)});
}

// The casts below rely on MakeControl having built the class that belongs to the design's kind.
// Properties go in first, before list rows, tabs, columns or images exist.
void Form::ApplyDesign(Control& control, const ControlDesign& d) {
  for (const auto& [name, value] : d.properties) control.SetProperty(name, value);
  if (!d.picture.empty()) control.SetPicture(LoadResPicture(d.picture));
  switch (d.kind) {
    case ControlKind::ComboBox:
    case ControlKind::MSComboBox:
      for (const auto& row : d.items) static_cast<ComboBox&>(control).AddItem(row);
      break;
    case ControlKind::ListBox:
    case ControlKind::MSListBox:
      for (const auto& row : d.items) static_cast<ListBox&>(control).AddItem(row);
      break;
    case ControlKind::SSTab: {
      auto& tabs = static_cast<SSTab&>(control);
      // The page count is set before the captions, which are addressed by page number from 0. A
      // design without captions leaves the control's own page count alone.
      if (!d.items.empty()) tabs.SetTabs(static_cast<int16_t>(d.items.size()));
      for (size_t i = 0; i < d.items.size(); ++i)
        tabs.SetTabCaption(static_cast<int16_t>(i), d.items[i]);
      break;
    }
    case ControlKind::ListView:
      for (const auto& c : d.columns)
        static_cast<ListView&>(control).ColumnHeaders().Add(-1, c.key, c.text, c.width);
      break;
    case ControlKind::ImageList:
      for (const auto& [key, resource] : d.images)
        static_cast<ImageList&>(control).ListImages().Add(key, LoadResPicture(resource));
      break;
    default:
      break;
  }
}

void Form::EnsureLoaded() {
  // The loading flag stops recursion: a built-in member touched while the design is being applied
  // returns here instead of starting a second load.
  if (loaded_ || loading_) return;
  ScopedValue<bool> loading(loading_, true);
  try {
    // Silences NotifyControl while design values are set. It ends with the try block, so changes
    // made by Form_Load do reach the observers.
    ScopedValue<bool> applying(applyingDesign_, true);
    for (const auto& d : design_.controls) {
      owned_.push_back(MakeControl(*this, d));
      controls_.controls_.push_back(owned_.back().get());
    }
    // A second pass, once all controls exist, so a row may name a container that stands later in
    // the table. Position i means the same control in owned_ and in the design, so both must keep
    // the same order.
    for (size_t i = 0; i < owned_.size(); ++i) {
      const std::string& container = design_.controls[i].container;
      if (container.empty()) continue;
      Control* c = controls_.Find(container);
      // An unknown container name fails the load, and so does a control that names itself.
      if (!c || c == owned_[i].get())
        Raise(kErrInvalidCall, kSource, "No container " + container + " for " + owned_[i]->Name());
      owned_[i]->container_ = c;
    }
    for (size_t i = 0; i < owned_.size(); ++i) ApplyDesign(*owned_[i], design_.controls[i]);
    caption_ = design_.caption;
    icon_ = design_.icon.empty() ? nullptr : LoadResPicture(design_.icon, vbResIcon);
  } catch (...) {
    // A design that does not load leaves the form unloaded.
    controls_.controls_.clear();
    owned_.clear();
    throw;
  }
  dc_ = New<DeviceContext>();
  windowState_ = vbNormal;
  // Set before the notification and Form_Load, so that both can use the form's members without
  // loading it again. If Form_Load fails, the form stays loaded.
  loaded_ = true;
  State().loaded.push_back(this);
  NotifyForm(FormChange::Loaded);
  DispatchForm("Form_Load", [this] { Form_Load(); });
}

void Form::Load() { EnsureLoaded(); }

void Form::Show(int16_t modal) {
  EnsureLoaded();
  // A form already visible, even modelessly, cannot be shown modally: Show() followed by
  // Show(vbModal) raises 400. Form_Load may itself have shown the form just above.
  if (modal != vbModeless && (visible_ || modalDepth_ > 0))
    Raise(400, kSource, "Form already displayed; can't show modally");
  if (!visible_) {
    visible_ = true;
    NotifyForm(FormChange::Shown);
  }
  if (modal == vbModeless) return;
  // The modal form's events are the person's, not part of the code that showed it.
  ScopedValue<int> topLevel(State().handlerDepth, 0);
  ScopedValue<int> shownModal(modalDepth_, modalDepth_ + 1);
  Runner().RunModal(*this);
}

// Loads an unloaded form like the other built-in members, so Form_Load can run even though there
// is nothing to hide.
void Form::Hide() {
  EnsureLoaded();
  if (!visible_) return;
  visible_ = false;
  NotifyForm(FormChange::Hidden);
}

bool Form::Visible() {
  EnsureLoaded();
  return visible_;
}

const std::string& Form::Caption() {
  EnsureLoaded();
  return caption_;
}

void Form::SetCaption(std::string caption) {
  EnsureLoaded();
  if (caption == caption_) return;
  caption_ = std::move(caption);
  NotifyForm(FormChange::Property, "Caption");
}

ControlCollection& Form::Controls() {
  EnsureLoaded();
  return controls_;
}

const Ref<DeviceContext>& Form::hDC() {
  EnsureLoaded();
  return dc_;
}

int32_t Form::hWnd() {
  EnsureLoaded();
  return hWnd_;
}

int16_t Form::WindowState() {
  EnsureLoaded();
  return windowState_;
}

void Form::SetWindowState(int16_t state) {
  EnsureLoaded();
  // Accepts 0 to 2; 3 or -1 raises before anything changes.
  if (state < vbNormal || state > vbMaximized) RaiseInvalidValue(Name());
  if (state == windowState_) return;
  windowState_ = state;
  NotifyForm(FormChange::Property, "WindowState");
}

const Ref<StdPicture>& Form::Icon() {
  EnsureLoaded();
  return icon_;
}

int32_t Form::ScaleWidth() {
  EnsureLoaded();
  return design_.width;
}

int32_t Form::ScaleHeight() {
  EnsureLoaded();
  return design_.height;
}

Control* Form::ActiveControl() {
  EnsureLoaded();
  return active_;
}

void Form::PopupMenu(Menu& menu) {
  EnsureLoaded();
  if (&menu.Parent() != this) Raise(kErrInvalidCall, kSource, "The menu is not on " + Name());
  NotifyForm(FormChange::PopupMenu, menu.Name());
  ScopedValue<int> topLevel(State().handlerDepth, 0);
  Runner().RunPopup(*this, menu);
}

void Form::Refresh() {
  EnsureLoaded();
  NotifyForm(FormChange::Refreshed);
}

void Form::Unload() {
  // An unloaded form is left alone, not loaded just to be unloaded. A cancelled unload is not
  // reported to the caller.
  if (loaded_) UnloadFor(vbFormCode);
}

bool Form::UnloadFor(int16_t unloadMode) {
  int16_t cancel = 0;
  DispatchForm("Form_QueryUnload", [&] { Form_QueryUnload(cancel, unloadMode); });
  // Besides a cancel, the handler may have unloaded the form itself; the nested call has then done
  // the work and this one must not repeat it.
  if (cancel != 0 || !loaded_) return false;
  DispatchForm("Form_Unload", [&] { Form_Unload(cancel); });
  if (cancel != 0 || !loaded_) return false;
  // Sent while the form still counts as loaded, so observers can read its controls and members
  // without triggering a new load.
  NotifyForm(FormChange::Unloaded);
  loaded_ = false;
  auto& s = State();
  std::erase(s.loaded, this);
  visible_ = false;
  active_ = nullptr;
  controls_.controls_.clear();
  // Ownership moves to the shared list because this unload may run inside a handler of one of
  // these very controls.
  for (auto& c : owned_) s.unloaded.push_back(std::move(c));
  owned_.clear();
  dc_ = nullptr;
  icon_ = nullptr;
  caption_.clear();
  ReleaseUnloadedControls();
  return true;
}

std::vector<Control*> Form::Array(std::string_view name) {
  std::vector<Control*> items;
  for (Control* c : Controls())
    if (c->Index() >= 0 && EqualsIgnoreCase(c->Name(), name)) items.push_back(c);
  // Index 0 cannot match here, so Item must raise: 730 for an unknown name, 343 for a control
  // outside an array.
  if (items.empty()) Controls().Item(name, 0);  // raises the host's error for the name
  std::sort(items.begin(), items.end(),
            [](const Control* a, const Control* b) { return a->Index() < b->Index(); });
  return items;
}

// Takes the focus from A to B with LostFocus on A, then GotFocus on B. If A's LostFocus handler
// picks C, the nested call only changes the target: C gets GotFocus and B gets no event.
void Form::MoveFocus(Control* to) {
  // A LostFocus handler that sets the focus redirects the move under way.
  if (movingFocus_) {
    active_ = to;
    return;
  }
  Control* from = active_;
  if (from == to) return;
  active_ = to;
  if (from) {
    // Covers LostFocus only. A GotFocus handler that moves the focus starts a full move of its
    // own.
    ScopedValue<bool> moving(movingFocus_, true);
    Dispatch(*from, Event::LostFocus, {});
  }
  // Skipped when the handler put the focus back on the old control or left none, as unloading the
  // form does.
  if (active_ && active_ != from) Dispatch(*active_, Event::GotFocus, {});
  // A view moves the window's focus with the model's, also back where a handler kept it.
  NotifyForm(FormChange::Property, "ActiveControl");
}

// ---- The dispatcher -----------------------------------------------------------------------

void Form::Run(const std::string& handler, const std::function<void()>& body, bool alwaysReport) {
  auto& s = State();
  // Decided before the depth is raised. A person's click runs at handler depth 0 and is reported
  // here; a Change event caused by that handler runs at depth 1, so its failure travels up through
  // the code that set the value and is reported once, under the click handler's name.
  const bool report = s.handlerDepth == 0 && (alwaysReport || s.personDepth > 0);
  {
    ScopedValue<int> depth(s.handlerDepth, s.handlerDepth + 1);
    if (!report) {
      body();
    } else {
      try {
        body();
      } catch (...) {
        Report(handler, ErrorOfCurrentException());
      }
    }
  }
  ReleaseUnloadedControls();
}

void Form::RunHandler(const std::string& handler, const std::function<void()>& body) {
  Run(handler, body, true);
}

void Form::DispatchForm(const char* handler, const std::function<void()>& body) {
  Run(handler, body, false);
}

// Only the first binding that matches runs, so a later On for the same control and event has no
// effect. Elements of an array share a binding and are told apart by Index.
void Form::Dispatch(Control& control, Event event, EventArgs args) {
  for (const Binding& b : bindings_) {
    if (b.event != event || !EqualsIgnoreCase(b.control, control.Name())) continue;
    args.control = &control;
    args.Index = control.Index();
    Handler handler = b.handler;  // the bindings may change while it runs
    Run(
        control.Name() + "_" + EventName(event), [&] { handler(args); }, false);
    return;
  }
}

// ---- Observers ----------------------------------------------------------------------------

void Form::NotifyForm(FormChange change, std::string_view detail) {
  // A copy is walked, so an observer that attaches or detaches during its callback does not
  // disturb the loop.
  auto observers = State().observers;
  for (IFormObserver* o : observers) o->FormChanged(*this, change, detail);
}

void Form::NotifyControl(Control& control, std::string_view property) {
  if (control.form_->applyingDesign_) return;
  auto observers = State().observers;
  for (IFormObserver* o : observers) o->ControlChanged(control, property);
}

}  // namespace platform
