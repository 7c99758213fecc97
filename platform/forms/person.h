#pragma once
// A person at the screen: the input that tests script and that a view of real windows turns
// a person's mouse and keys into. Each action first moves the focus as a click would
// (LostFocus on the control that had it, then GotFocus), then raises the events the host
// raises for it. A failure escaping a handler is reported by the form's dispatcher and never
// leaves the action. Acting on a control the person cannot reach (hidden, disabled, on
// another tab) raises 5: a test that does so has a fault.

#include <cstdint>
#include <string_view>

#include "platform/forms/form.h"

namespace platform::person {

// A click: command, option and picture buttons, check boxes and toggles (which change their
// value as the host's do), labels, frames, images.
void Click(Control& control);
void DoubleClick(Control& control);
// A mouse button released over a control (1 left, 2 right, 4 middle), in twips of it.
void MouseUp(Control& control, int16_t button, int16_t shift = 0, float x = 0, float y = 0);
// The focus moved here by the keyboard.
void Focus(Control& control);
// Selects the text box's (or editable combo box's) text and types over it, one character at
// a time: each character raises Change.
void Type(Control& control, std::string_view text);
// One keystroke in a text box (or editable combo box) that leaves it holding the text: Change
// is raised once, as a window's edit field reports each keystroke.
void Edit(Control& control, std::string_view text);
// Picks a row of a combo box's list.
void Choose(ComboBox& combo, int32_t row);
// A click on a list box row; with extend, a Ctrl-click that adds or removes the row in a
// multi-select list.
void ClickRow(ListBox& list, int32_t row, bool extend = false);
// The spin button's arrows.
void SpinUp(SpinButton& spin);
void SpinDown(SpinButton& spin);
// A click on a tab of a tabbed dialog.
void SwitchTab(SSTab& tabs, int16_t tab);
// A click on a list view's row (from 1); with extend, a Ctrl-click in a multi-select list.
void ClickItem(ListView& list, int32_t index, bool extend = false);
void ClickColumn(ListView& list, int32_t column);
// A menu item chosen, from a popup or the menu bar.
void ChooseMenu(Menu& item);
// The window's close box: QueryUnload (vbFormControlMenu), then Unload unless cancelled.
void CloseByFrame(Form& form);

}  // namespace platform::person
