#pragma once
// The forms as real windows: a view of the control model in Qt Widgets. Each loaded form gets
// one top-level window and each control one widget of its kind, placed at its design geometry
// (15 twips to a pixel). The model stays the one source of truth: the view shows what its
// notifications tell and hands a person's clicks, typing, focus moves and selections to the
// model's own entry points (platform/forms/person.h), so that a click on a window and a test's
// scripted action run the same handlers. A QApplication must exist while a view does.
//
//   platform::qt::FormView view;                                   // follows every form
//   platform::SetModalRunner(std::make_shared<platform::qt::ModalRunner>(view));

#include <memory>
#include <string_view>

#include "platform/forms/form.h"

class QWidget;

namespace platform::qt {

class FormView final : public IFormObserver {
 public:
  FormView();  // attaches itself to the forms
  ~FormView() override;
  FormView(const FormView&) = delete;
  FormView& operator=(const FormView&) = delete;

  // The window of a loaded form and the widget of a control; nullptr where there is none
  // (an unloaded form; the controls without appearance: image lists, menus, common dialogs).
  QWidget* Window(const Form& form) const;
  QWidget* Widget(const Control& control) const;
  // The loaded form of that name (a form of a loaded library too); nullptr when none is.
  Form* Find(std::string_view formName) const;
  // Runs a nested event loop until the form is hidden or unloaded.
  void WaitWhileShown(Form& form);

  void FormChanged(Form& form, FormChange change, std::string_view detail) override;
  void ControlChanged(Control& control, std::string_view property) override;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Runs modal forms as application-modal windows and popup menus as menus at the mouse, each
// in a nested event loop that the person ends.
class ModalRunner final : public IModalRunner {
 public:
  explicit ModalRunner(FormView& view) : view_(view) {}
  void RunModal(Form& form) override;
  void RunPopup(Form& form, Menu& menu) override;

 private:
  FormView& view_;
};

}  // namespace platform::qt
