// A person's input: focus first, then the events the host raises for the action.
#include "platform/forms/person.h"

#include <functional>

#include "platform/runtime/vb.h"

namespace platform {

// The friend of the form and the list controls through which a person acts.
class PersonInput {
 public:
  using Scope = Form::PersonScope;

  // Raises 5 unless a person can reach the control: on a shown form, shown and enabled.
  static void Reach(Control& c) {
    Form& f = c.Parent();
    const char* why = !f.Loaded()             ? "its form is not loaded"
                      : !f.visible_           ? "its form is not shown"
                      : !c.Shown()            ? "it is not shown"
                      : !c.EnabledInContext() ? "it is disabled"
                                              : nullptr;
    if (why) Raise(kErrInvalidCall, "platform", "A person cannot reach " + c.Name() + ": " + why);
  }

  // Reaches the control and moves the focus to it as a click does; false when a LostFocus
  // handler kept the focus elsewhere, so the action does not go on.
  static bool Press(Control& c) {
    Reach(c);
    if (!c.CanFocus()) return true;
    c.Parent().MoveFocus(&c);
    return c.Parent().active_ == &c;
  }

  static void Raise(Control& c, Event e, EventArgs args = {}) { c.RaiseEvent(e, args); }

  static void ClickRow(ListBox& list, int32_t row, bool extend) {
    std::vector<bool> selection;
    for (const auto& r : list.rows_) selection.push_back(r.selected);
    if (list.multiSelect_ == 0 || (list.multiSelect_ == 2 && !extend)) {
      selection.assign(selection.size(), false);
      selection[static_cast<size_t>(row)] = true;
    } else {
      selection[static_cast<size_t>(row)] = !selection[static_cast<size_t>(row)];
    }
    list.ApplySelection(selection, row);
  }

  static void ClickItem(ListView& list, ListItem& item, bool extend) {
    if (list.MultiSelect() && extend) return item.SetSelected(!item.Selected());
    list.SetSelectedItem(nullptr);
    list.SetSelectedItem(&item);
  }

  static void Close(Form& form) {
    if (!form.Loaded() || !form.visible_)
      platform::Raise(kErrInvalidCall, "platform", "A person cannot close " + form.Name());
    form.UnloadFor(vbFormControlMenu);
  }

 private:
  [[noreturn]] static void Raise(int32_t number, const char* source, const std::string& text) {
    platform::Raise(number, source, text);
  }
};

namespace person {

namespace {

// Reaches the control, checks the row, item or tab the person points at, moves the focus
// there and acts.
template <class F>
void PointAndAct(Control& c, bool valid, F&& act) {
  PersonInput::Scope scope;
  PersonInput::Reach(c);
  if (!valid) Raise(kErrInvalidCall, "platform", "No such row or tab in " + c.Name());
  if (PersonInput::Press(c)) act();
}

}  // namespace

void Click(Control& control) {
  PersonInput::Scope scope;
  if (!PersonInput::Press(control)) return;
  switch (control.Kind()) {
    case ControlKind::OptionButton:
    case ControlKind::MSOptionButton:
      return static_cast<OptionButton&>(control).SetValue(true);
    case ControlKind::CheckBox: {
      auto& box = static_cast<CheckBox&>(control);
      return box.SetValue(int16_t(box.Value().ToInteger() == 1 ? 0 : 1));
    }
    case ControlKind::MSCheckBox:
    case ControlKind::MSToggleButton: {
      auto& box = static_cast<CheckBox&>(control);
      return box.SetValue(!box.Ticked());
    }
    case ControlKind::Menu:
      return ChooseMenu(static_cast<Menu&>(control));
    default:
      return PersonInput::Raise(control, Event::Click);
  }
}

void DoubleClick(Control& control) {
  PersonInput::Scope scope;
  if (PersonInput::Press(control)) PersonInput::Raise(control, Event::DblClick);
}

void MouseUp(Control& control, int16_t button, int16_t shift, float x, float y) {
  PersonInput::Scope scope;
  if (!PersonInput::Press(control)) return;
  EventArgs args;
  args.Button = button;
  args.Shift = shift;
  args.X = x;
  args.Y = y;
  PersonInput::Raise(control, Event::MouseDown, args);
  PersonInput::Raise(control, Event::MouseUp, args);
}

void Focus(Control& control) {
  PersonInput::Scope scope;
  PersonInput::Reach(control);
  control.SetFocus();
}

namespace {

// The setter of the text a person types into, after the focus moved there; empty when a
// LostFocus handler kept the focus elsewhere.
std::function<void(std::string)> TypingTarget(Control& control) {
  auto* box = dynamic_cast<TextBox*>(&control);
  auto* combo = dynamic_cast<ComboBox*>(&control);
  if ((!box && !combo) || (box && box->Locked()) || (combo && combo->DropDownList()))
    Raise(kErrInvalidCall, "platform", "A person cannot type into " + control.Name());
  if (!PersonInput::Press(control)) return {};
  if (box) return [box](std::string t) { box->SetText(std::move(t)); };
  return [combo](std::string t) { combo->SetText(std::move(t)); };
}

}  // namespace

void Type(Control& control, std::string_view text) {
  PersonInput::Scope scope;
  auto set = TypingTarget(control);
  if (!set) return;
  set("");
  // One character (one UTF-8 sequence) at a time.
  std::string typed;
  for (size_t i = 0; i < text.size();) {
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    typed.append(text.substr(i, n));
    set(typed);
    i += n;
  }
}

void Edit(Control& control, std::string_view text) {
  PersonInput::Scope scope;
  if (auto set = TypingTarget(control)) set(std::string(text));
}

void Choose(ComboBox& combo, int32_t row) {
  PointAndAct(combo, row >= 0 && row < combo.ListCount(), [&] { combo.SetListIndex(row); });
}

void ClickRow(ListBox& list, int32_t row, bool extend) {
  PointAndAct(list, row >= 0 && row < list.ListCount(),
              [&] { PersonInput::ClickRow(list, row, extend); });
}

namespace {

void Spin(SpinButton& spin, int32_t step, Event event) {
  PersonInput::Scope scope;
  if (!PersonInput::Press(spin)) return;
  const int64_t v = std::clamp<int64_t>(int64_t{spin.Value()} + step, spin.Min(), spin.Max());
  spin.SetValue(static_cast<int32_t>(v));
  PersonInput::Raise(spin, event);
}

}  // namespace

void SpinUp(SpinButton& spin) { Spin(spin, spin.SmallChange(), Event::SpinUp); }
void SpinDown(SpinButton& spin) { Spin(spin, -spin.SmallChange(), Event::SpinDown); }

void SwitchTab(SSTab& tabs, int16_t tab) {
  PointAndAct(tabs, tab >= 0 && tab < tabs.Tabs(), [&] { tabs.SetTab(tab); });
}

void ClickItem(ListView& list, int32_t index, bool extend) {
  PersonInput::Scope scope;
  PersonInput::Reach(list);
  ListItem& item = list.ListItems().Item(index);
  if (!PersonInput::Press(list)) return;
  PersonInput::ClickItem(list, item, extend);
  EventArgs args;
  args.Item = &item;
  PersonInput::Raise(list, Event::ItemClick, args);
  PersonInput::Raise(list, Event::Click);
}

void ClickColumn(ListView& list, int32_t column) {
  PersonInput::Scope scope;
  PersonInput::Reach(list);
  ColumnHeader& header = list.ColumnHeaders().Item(column);
  if (!PersonInput::Press(list)) return;
  EventArgs args;
  args.Column = &header;
  PersonInput::Raise(list, Event::ColumnClick, args);
}

void ChooseMenu(Menu& item) {
  PersonInput::Scope scope;
  // A popup's top level is hidden in the menu bar, yet its items are chosen from the popup.
  Form& f = item.Parent();
  if (!f.Loaded() || !item.Visible() || !item.EnabledInContext())
    Raise(kErrInvalidCall, "platform", "A person cannot choose " + item.Name());
  PersonInput::Raise(item, Event::Click);
}

void CloseByFrame(Form& form) {
  PersonInput::Scope scope;
  PersonInput::Close(form);
}

}  // namespace person

}  // namespace platform
