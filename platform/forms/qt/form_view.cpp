// The windows of the forms: one per loaded form, its controls' widgets placed in their
// containers in design order, the keyboard focus kept with the model's, and the modal runner.
#include "platform/forms/qt/form_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QMenu>
#include <algorithm>
#include <unordered_map>

#include "platform/forms/person.h"
#include "platform/forms/qt/bindings.h"
#include "platform/forms/qt/qt_convert.h"

namespace platform::qt {

namespace {

// A form's window: its close box asks the model, which unloads the form unless a handler
// cancels; the view then takes the window away.
class FormWindow final : public QWidget {
 public:
  std::function<void()> onClose;

 protected:
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    if (onClose) onClose();
  }
};

struct WindowRecord {
  Form* form = nullptr;
  QPointer<FormWindow> window;
  std::vector<std::shared_ptr<Binding>> bindings;  // design order
  std::unordered_map<const Control*, std::shared_ptr<Binding>> byControl;
  std::vector<QEventLoop*> loops;  // modal waits on this form, innermost last
};

}  // namespace

class FormView::Impl {
 public:
  Impl() {
    QObject::connect(qApp, &QApplication::focusChanged, &context_,
                     [this](QWidget*, QWidget* now) { FocusChanged(now); });
  }
  ~Impl() {
    while (!windows_.empty()) Drop(*windows_.begin()->second->form);
  }

  WindowRecord* Find(const Form& form) const {
    auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second.get();
  }

  Binding* BindingOf(const Control& control) const {
    WindowRecord* rec = Find(control.Parent());
    if (!rec) return nullptr;
    auto it = rec->byControl.find(&control);
    return it == rec->byControl.end() ? nullptr : it->second.get();
  }

  // The window of a loaded form, made on first need.
  WindowRecord& Ensure(Form& form) {
    if (WindowRecord* rec = Find(form)) return *rec;
    auto rec = std::make_unique<WindowRecord>();
    rec->form = &form;
    auto* window = new FormWindow;
    // The host's own windows end the program: a dialog left open keeps no program alive.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->onClose = [this, f = &form] {
      if (!Find(*f)) return;
      try {
        person::CloseByFrame(*f);
      } catch (const Error& e) {
        qWarning("Grafuna: closing %s: %s", f->Name().c_str(), e.Description().c_str());
      }
    };
    rec->window = window;
    for (Control* c : form.Controls()) {
      auto b = MakeBinding(*c);
      rec->byControl[c] = b;
      rec->bindings.push_back(b);
      if (b->Widget()) byWidget_[b->Widget()] = b;
    }
    // Each widget in its container, the keyboard's order that of the design.
    QWidget* previous = nullptr;
    for (auto& b : rec->bindings) {
      QWidget* w = b->Widget();
      if (!w) continue;
      QWidget* area = window;
      if (Control* container = b->Model().Container()) {
        auto it = rec->byControl.find(container);
        if (it != rec->byControl.end() && it->second->Area(b->Model().TabPage()))
          area = it->second->Area(b->Model().TabPage());
      }
      w->setParent(area);
      if (w->focusPolicy() != Qt::NoFocus) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
      }
    }
    for (auto& b : rec->bindings) b->Sync();
    // The graphical controls lie beneath the windowed ones, the first of them lowest.
    for (auto it = rec->bindings.rbegin(); it != rec->bindings.rend(); ++it)
      if ((*it)->Graphical() && (*it)->Widget()) (*it)->Widget()->lower();
    WindowRecord& r = *rec;
    windows_[&form] = std::move(rec);
    SyncWindow(r);
    return r;
  }

  void SyncWindow(WindowRecord& rec) {
    Form& form = *rec.form;
    FormWindow* w = rec.window;
    if (!w) return;
    w->setWindowTitle(Q(form.Caption()));
    w->setWindowIcon(form.Icon() ? QIcon(ToPixmap(*form.Icon())) : QIcon());
    w->setFixedSize(Pixels(form.ScaleWidth()), Pixels(form.ScaleHeight()));
    const Qt::WindowStates state = form.WindowState() == vbMinimized   ? Qt::WindowMinimized
                                   : form.WindowState() == vbMaximized ? Qt::WindowMaximized
                                                                       : Qt::WindowNoState;
    if (w->windowState() != state) w->setWindowState(state);
  }

  void QuitLoops(WindowRecord& rec) {
    for (QEventLoop* loop : rec.loops) loop->quit();
  }

  // The form unloads: its controls take no input any more and its window goes once the
  // event that unloaded it is done.
  void Drop(const Form& form) {
    auto it = windows_.find(&form);
    if (it == windows_.end()) return;
    WindowRecord& rec = *it->second;
    QuitLoops(rec);
    for (auto& b : rec.bindings) {
      b->Retire();
      if (b->Widget()) byWidget_.erase(b->Widget());
    }
    if (rec.window) {
      rec.window->onClose = nullptr;
      rec.window->hide();
      rec.window->deleteLater();
    }
    windows_.erase(it);
  }

  // The widget of the model's active control takes the keyboard focus.
  void ShowFocus(WindowRecord& rec) {
    Control* active = rec.form->ActiveControl();
    auto it = active ? rec.byControl.find(active) : rec.byControl.end();
    if (it == rec.byControl.end()) return;
    QWidget* w = it->second->Widget();
    if (!w || !w->isVisibleTo(rec.window)) return;
    QWidget* focus = rec.window->focusWidget();
    if (focus && (focus == w || w->isAncestorOf(focus))) return;
    w->setFocus(Qt::OtherFocusReason);
  }

  // The person moved the keyboard focus (by Tab, or by a click): the model moves it too.
  void FocusChanged(QWidget* now) {
    std::shared_ptr<Binding> b;
    for (QWidget* w = now; w && !b; w = w->parentWidget()) {
      auto it = byWidget_.find(w);
      if (it != byWidget_.end()) b = it->second.lock();
    }
    if (!b || !b->Alive()) return;
    Control& c = b->Model();
    WindowRecord* rec = Find(c.Parent());
    if (!rec || !rec->window || !rec->window->isVisible()) return;
    if (c.Parent().ActiveControl() == &c || !c.CanFocus()) return;
    Binding::Act(b, [](Control& control) { person::Focus(control); });
  }

  void WaitWhileShown(Form& form) {
    if (!form.Loaded() || !form.Visible() || !Find(form)) return;
    QEventLoop loop;
    Find(form)->loops.push_back(&loop);
    loop.exec();
    if (WindowRecord* rec = Find(form)) std::erase(rec->loops, &loop);
  }

  std::unordered_map<const Form*, std::unique_ptr<WindowRecord>> windows_;
  std::unordered_map<const QWidget*, std::weak_ptr<Binding>> byWidget_;
  QObject context_;
};

FormView::FormView() : impl_(std::make_unique<Impl>()) { AttachFormObserver(this); }

FormView::~FormView() { DetachFormObserver(this); }

QWidget* FormView::Window(const Form& form) const {
  WindowRecord* rec = impl_->Find(form);
  return rec ? rec->window.data() : nullptr;
}

QWidget* FormView::Widget(const Control& control) const {
  Binding* b = impl_->BindingOf(control);
  return b ? b->Widget() : nullptr;
}

Form* FormView::Find(std::string_view formName) const {
  for (const auto& [form, rec] : impl_->windows_)
    if (rec->form->Name() == formName) return rec->form;
  return nullptr;
}

void FormView::WaitWhileShown(Form& form) { impl_->WaitWhileShown(form); }

void FormView::FormChanged(Form& form, FormChange change, std::string_view detail) {
  switch (change) {
    case FormChange::Loaded:
      impl_->Ensure(form);
      return;
    case FormChange::Unloaded:
      impl_->Drop(form);
      return;
    case FormChange::Shown: {
      WindowRecord& rec = impl_->Ensure(form);
      rec.window->show();
      rec.window->activateWindow();
      impl_->ShowFocus(rec);
      return;
    }
    case FormChange::Hidden:
      if (WindowRecord* rec = impl_->Find(form)) {
        if (rec->window) rec->window->hide();
        impl_->QuitLoops(*rec);
      }
      return;
    case FormChange::Property:
      if (!form.Loaded()) return;
      if (detail == "ActiveControl") {
        impl_->ShowFocus(impl_->Ensure(form));
      } else {
        impl_->SyncWindow(impl_->Ensure(form));
      }
      return;
    case FormChange::Refreshed:
      if (WindowRecord* rec = impl_->Find(form)) rec->window->update();
      return;
    case FormChange::PopupMenu:
      return;  // the modal runner opens it
  }
}

void FormView::ControlChanged(Control& control, std::string_view) {
  Form& form = control.Parent();
  if (!form.Loaded()) return;
  WindowRecord& rec = impl_->Ensure(form);
  auto it = rec.byControl.find(&control);
  if (it != rec.byControl.end()) it->second->Sync();
  // A list view shows its image list's pictures.
  if (control.Kind() == ControlKind::ImageList)
    for (auto& b : rec.bindings)
      if (b->Model().Kind() == ControlKind::ListView) b->Sync();
}

// ---- ModalRunner ----------------------------------------------------------------------------

namespace {

// Shows the window again with a modality (Qt takes a new modality at the next show).
void SetModality(QWidget* window, Qt::WindowModality modality) {
  if (!window || window->windowModality() == modality) return;
  const bool shown = window->isVisible();
  if (shown) window->hide();
  window->setWindowModality(modality);
  if (shown) window->show();
}

void AddItems(QMenu& qmenu, const Menu& menu, std::vector<std::pair<QAction*, Menu*>>& actions) {
  for (Menu* item : menu.Items()) {
    if (!item->Visible()) continue;
    if (item->Caption() == "-") {
      qmenu.addSeparator();
      continue;
    }
    if (!item->Items().empty()) {
      QMenu* sub = qmenu.addMenu(Q(item->Caption()));
      sub->setEnabled(item->Enabled());
      AddItems(*sub, *item, actions);
      continue;
    }
    QAction* action = qmenu.addAction(Q(item->Caption()));
    action->setEnabled(item->Enabled());
    action->setCheckable(item->Checked());
    action->setChecked(item->Checked());
    actions.emplace_back(action, item);
  }
}

}  // namespace

void ModalRunner::RunModal(Form& form) {
  QWidget* window = view_.Window(form);
  if (!window) Raise(kErrInvalidCall, "platform.forms.qt", "No window shows " + form.Name());
  SetModality(window, Qt::ApplicationModal);
  view_.WaitWhileShown(form);
  SetModality(view_.Window(form), Qt::NonModal);
}

void ModalRunner::RunPopup(Form& form, Menu& menu) {
  QMenu qmenu(view_.Window(form));
  std::vector<std::pair<QAction*, Menu*>> actions;
  AddItems(qmenu, menu, actions);
  QAction* chosen = qmenu.exec(QCursor::pos());
  auto it = std::find_if(actions.begin(), actions.end(),
                         [chosen](const auto& a) { return chosen && a.first == chosen; });
  if (it != actions.end()) person::ChooseMenu(*it->second);
}

}  // namespace platform::qt
