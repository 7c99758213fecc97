#pragma once
// Inside the view: one binding per control, which makes the control's widget, shows the
// model's properties on it and hands the person's input on it to the model.

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "platform/forms/form.h"

namespace platform::qt {

// Filters the events of a widget through a function; owned by the widget.
class EventHook final : public QObject {
 public:
  EventHook(QObject* watched, std::function<bool(QObject*, QEvent*)> filter);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<bool(QObject*, QEvent*)> filter_;
};

class Binding : public std::enable_shared_from_this<Binding> {
 public:
  explicit Binding(Control& control) : control_(&control) {}
  virtual ~Binding() = default;
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;

  // Makes the widget (none for the kinds without appearance) and wires the person's input.
  virtual void Build() = 0;
  // Shows every property of the control; the widget's own signals are blocked meanwhile.
  void Sync();
  // Where the control's children go (a tabbed dialog: the page of the tab).
  virtual QWidget* Area(int16_t /*tab*/) { return widget_; }
  // Drawn beneath the windowed controls of its container.
  virtual bool Graphical() const { return false; }
  // Takes the keyboard focus.
  virtual bool Focusable() const { return true; }

  Control& Model() const { return *control_; }
  QWidget* Widget() const { return widget_; }
  bool Alive() const { return alive_; }
  // The control is about to go: no input reaches it any more.
  void Retire() { alive_ = false; }

  // A person's action on the control, run by the model; a failure that the model does not
  // report (an action on a control the person cannot reach) is logged, never thrown into Qt.
  // The widget shows the model again afterwards, also where the model refused the action.
  static void Act(const std::weak_ptr<Binding>& weak, const std::function<void(Control&)>& action);

 protected:
  virtual void SyncOwn() {}
  // The common input of a widget (or its viewport): right and middle buttons raise MouseUp;
  // with clicks, a left click raises Click and a double click DblClick.
  void WatchMouse(QWidget* target, bool clicks);
  std::function<void(const std::function<void(Control&)>&)> Actor() {
    return [weak = weak_from_this()](const std::function<void(Control&)>& a) { Act(weak, a); };
  }
  // The model's colours and font on the widget; the roles the kind paints with.
  void ShowColors(const std::vector<int>& backRoles, int32_t back,
                  const std::vector<int>& foreRoles, int32_t fore, bool fill);
  void ShowFont(const StdFont& font);

  Control* control_;
  QPointer<QWidget> widget_;

 private:
  bool alive_ = true;
};

// The binding of the control's kind.
std::shared_ptr<Binding> MakeBinding(Control& control);

}  // namespace platform::qt
