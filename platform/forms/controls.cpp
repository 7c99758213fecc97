// The control base, the simple kinds, the tabbed dialog, the graphical controls, menus and the
// common dialog control.
#include "platform/forms/controls.h"

#include <algorithm>

#include "platform/forms/control_values.h"
#include "platform/forms/form.h"

namespace platform {

// Implements the behaviour that form controls share, and that of the simple kinds built on it. A
// read or write by name is lower-cased once and offered to the kind's own GetOwn or SetOwn; a name
// refused there is matched against the shared properties, where the kind's feature bits decide
// which exist. Setters built on Update compare, store and notify observers, and those with an
// event raise it last, so a handler finds the new value in place. Events go out through the form's
// dispatcher and are dropped while the form is loading. MakeControl chooses the class for a design
// row.
std::string PropertyKey(std::string_view name) {
  std::string key(name);
  // Only the letters A to Z change, so the key does not depend on the locale and bytes of other
  // characters pass through: "BackColor" becomes "backcolor". The names compared in GetOwn and
  // SetOwn must therefore be written in lower case.
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

// Property and SetProperty pass the name as the caller spelled it, not the lower-case key, so the
// message shows the caller's spelling.
void RaiseNoSuchProperty(std::string_view name) {
  Raise(kErrNoSuchProperty, "platform",
        "Object doesn't support this property or method: " + std::string(name));
}

void RaiseInvalidValue(std::string_view control) {
  Raise(kErrInvalidPropertyValue, "platform", "Invalid property value: " + std::string(control));
}

void RaiseBadIndex(std::string_view control) {
  Raise(kErrInvalidPropertyIndex, "platform",
        "Invalid property array index: " + std::string(control));
}

Ref<StdPicture> PictureOf(const Variant& value) {
  // Empty is answered before the Variant is asked for an object, and a null reference before the
  // cast. Both give a null picture, which SetProperty stores, so assigning either one removes the
  // control's picture.
  if (value.IsEmpty()) return nullptr;
  const Ref<Object>& o = value.AsObject();
  if (!o) return nullptr;
  return Cast<StdPicture>(o);
}

const char* EventName(Event event) {
  // Indexed by the enum's value, so the order must follow Event exactly: ItemClick is 7 and
  // names[7] is "ItemClick". An event added to the enum needs its name at the same position here.
  static constexpr const char* names[] = {"Click",       "DblClick",  "Change",  "GotFocus",
                                          "LostFocus",   "MouseDown", "MouseUp", "ItemClick",
                                          "ColumnClick", "SpinUp",    "SpinDown"};
  return names[static_cast<size_t>(event)];
}

// ---- Control ------------------------------------------------------------------------------

Control::Control(Form& form, const ControlDesign& design, uint32_t features)
    : form_(&form),
      kind_(design.kind),
      name_(design.name),
      index_(design.index),
      tab_(design.tab),
      features_(features),
      at_(design.at) {
  // Written straight to the field rather than through SetFont, so no observer is told of a control
  // still under construction.
  font_.Name = "MS Sans Serif";
  font_.Size = 8;
}

Control::~Control() = default;

void Control::Move(int32_t left, int32_t top, int32_t width, int32_t height) {
  // A size of zero is accepted and the position may be negative; a negative size raises 380 before
  // anything is stored.
  if (width < 0 || height < 0) RaiseInvalidValue(name_);
  // The four numbers are compared and stored as one value, so a move that changes all of them
  // still sends a single "Move" notification, and one that changes none sends nothing.
  Update(at_, Twips{left, top, width, height}, "Move");
}

void Control::SetVisible(bool visible) { Update(visible_, visible, "Visible"); }
void Control::SetEnabled(bool enabled) { Update(enabled_, enabled, "Enabled"); }
void Control::SetToolTipText(std::string text) { Update(toolTip_, std::move(text), "ToolTipText"); }
void Control::SetCaption(std::string text) { Update(caption_, std::move(text), "Caption"); }
void Control::SetBackColor(int32_t oleColor) { Update(backColor_, oleColor, "BackColor"); }
void Control::SetForeColor(int32_t oleColor) { Update(foreColor_, oleColor, "ForeColor"); }
void Control::SetPicture(Ref<StdPicture> picture) {
  Update(picture_, std::move(picture), "Picture");
}

void Control::SetFont(const StdFont& font) {
  // A font equal in name, size, bold and italic counts as no change: the old one stays and no
  // observer is notified.
  if (font.Name == font_.Name && font.Size == font_.Size && font.Bold == font_.Bold &&
      font.Italic == font_.Italic)
    return;
  font_ = font;
  Notify("Font");
}

// Walks up the containers and stops at the first reason to be hidden. The walk ends at a control
// placed directly on the form; the form's own visibility is not consulted.
bool Control::Shown() const {
  if (!visible_) return false;
  if (!container_) return true;
  // Compares this control's page with the tabbed dialog's current one: a control on page 1 is
  // hidden while Tab is 0, even though its Visible stays True. A control inside a frame on that
  // page is covered when the recursion reaches the frame.
  if (container_->Kind() == ControlKind::SSTab &&
      static_cast<const SSTab*>(container_)->Tab() != tab_)
    return false;
  return container_->Shown();
}

bool Control::EnabledInContext() const {
  return enabled_ && (!container_ || container_->EnabledInContext());
}

bool Control::CanFocus() const { return TakesFocus() && Shown() && EnabledInContext(); }

void Control::SetFocus() {
  // Checked before the form is involved, so a refused call leaves the focus where it was.
  if (!CanFocus())
    Raise(kErrInvalidCall, "platform", "Invalid procedure call or argument: " + name_);
  form_->MoveFocus(this);
}

// Changes no value; "Refresh" is sent in the place of a property name so that observers are told
// even though nothing differs.
void Control::Refresh() { Notify("Refresh"); }

void Control::Notify(std::string_view property) { Form::NotifyControl(*this, property); }

void Control::RaiseEvent(Event event, EventArgs args) {
  // Such events are dropped, not queued. The value has already been stored and observers notified
  // by then, so applying the design sets up the controls without running handlers.
  if (form_->ApplyingDesign() || !form_->Loaded()) return;
  form_->Dispatch(*this, event, args);
}

namespace {

// Serves reading and writing with one list of names: a null in skips the write and a null out
// skips the read. False means the name is not a font property, which the callers turn into error
// 438.
bool FontProperty(StdFont& font, std::string_view name, const Variant* in, Variant* out) {
  if (name == "fontname") {
    if (in) font.Name = in->ToText();
    if (out) *out = font.Name;
  } else if (name == "fontsize") {
    if (in) font.Size = in->ToDouble();
    if (out) *out = font.Size;
  } else if (name == "fontbold") {
    if (in) font.Bold = in->ToBool();
    if (out) *out = font.Bold;
  } else if (name == "fontitalic") {
    if (in) font.Italic = in->ToBool();
    if (out) *out = font.Italic;
  } else {
    return false;
  }
  return true;
}

}  // namespace

Variant Control::Property(std::string_view name) const {
  const std::string n = PropertyKey(name);
  Variant v;
  // The kind is asked first, so it can give a shared name its own meaning: the tabbed dialog
  // answers "caption" with its current tab's caption although it lacks kCaption.
  if (GetOwn(n, v)) return v;
  if (n == "name") return name_;
  if (n == "tag") return tag_;
  if (n == "index") {
    // Outside a control array the index is -1, which Index() returns as it is; reading it by name
    // raises an error instead.
    if (index_ < 0) Raise(343, "platform", "Object not an array");
    return index_;
  }
  if (Has(kGeometry)) {
    if (n == "left") return at_.left;
    if (n == "top") return at_.top;
    if (n == "width") return at_.width;
    if (n == "height") return at_.height;
  }
  if (Has(kVisible) && n == "visible") return visible_;
  if (Has(kEnabled) && n == "enabled") return enabled_;
  if (Has(kToolTip) && n == "tooltiptext") return toolTip_;
  if (Has(kCaption) && n == "caption") return caption_;
  if (Has(kBackColor) && n == "backcolor") return backColor_;
  if (Has(kForeColor) && n == "forecolor") return foreColor_;
  if (Has(kPicture) && n == "picture") return Variant(picture_);
  // FontProperty needs a font it could modify, and this method is const, so it gets a copy. With
  // no input value the copy is only read.
  StdFont font = font_;
  if (Has(kFont) && FontProperty(font, n, nullptr, &v)) return v;
  // Also reached by a name that Control knows but this kind lacks, such as "caption" on a text
  // box.
  RaiseNoSuchProperty(name);
}

void Control::SetProperty(std::string_view name, const Variant& value) {
  const std::string n = PropertyKey(name);
  // As in Property, the kind goes first; a true result ends the write even when the value was
  // equal to the old one.
  if (SetOwn(n, value)) return;
  if (n == "name" || n == "index") Raise(kErrReadOnly, "platform", "Property is read-only");
  if (n == "tag") return SetTag(value.ToText());
  if (Has(kGeometry)) {
    // Each of the four names replaces one number and keeps the other three, then goes through
    // Move. Writing a width of -1 by name thus raises 380 just as a direct call does, with the
    // position and size unchanged.
    Twips t = at_;
    if (n == "left") return Move(value.ToLong(), t.top, t.width, t.height);
    if (n == "top") return Move(t.left, value.ToLong(), t.width, t.height);
    if (n == "width") return Move(t.left, t.top, value.ToLong(), t.height);
    if (n == "height") return Move(t.left, t.top, t.width, value.ToLong());
  }
  if (Has(kVisible) && n == "visible") return SetVisible(value.ToBool());
  if (Has(kEnabled) && n == "enabled") return SetEnabled(value.ToBool());
  if (Has(kToolTip) && n == "tooltiptext") return SetToolTipText(value.ToText());
  if (Has(kCaption) && n == "caption") return SetCaption(value.ToText());
  if (Has(kBackColor) && n == "backcolor") return SetBackColor(value.ToLong());
  if (Has(kForeColor) && n == "forecolor") return SetForeColor(value.ToLong());
  if (Has(kPicture) && n == "picture") return SetPicture(PictureOf(value));
  // The change is made on a copy, so a value that fails to convert leaves the control's font
  // untouched, and SetFont can still compare old with new before notifying.
  StdFont font = font_;
  if (Has(kFont) && FontProperty(font, n, &value, nullptr)) return SetFont(font);
  RaiseNoSuchProperty(name);
}

// The defaults know no names, so a kind that does not override them, such as Frame, has just the
// shared properties its features allow.
bool Control::GetOwn(std::string_view, Variant&) const { return false; }
bool Control::SetOwn(std::string_view, const Variant&) { return false; }

// ---- Label, frame ------------------------------------------------------------------------

constexpr uint32_t kTextual = Control::kBackColor | Control::kForeColor | Control::kFont;

Label::Label(Form& form, const ControlDesign& design)
    : Control(form, design, kWindowed | kCaption | kTextual) {}

bool Label::GetOwn(std::string_view name, Variant& value) const {
  // The comma expression fills the Variant and then yields true; the GetOwn and SetOwn methods
  // below use the same form.
  if (name == "alignment") return value = alignment_, true;
  if (name == "backstyle") return value = backStyle_, true;
  return false;
}

bool Label::SetOwn(std::string_view name, const Variant& value) {
  // True reports that the name was recognised, not that the value changed. Returning false would
  // send the name on to the shared properties and end in error 438.
  if (name == "alignment") return SetAlignment(value.ToLong()), true;
  if (name == "backstyle") return SetBackStyle(value.ToLong()), true;
  return false;
}

Frame::Frame(Form& form, const ControlDesign& design)
    : Control(form, design, kWindowed | kCaption | kTextual) {}

// ---- Text box -----------------------------------------------------------------------------

TextBox::TextBox(Form& form, const ControlDesign& design)
    : Control(form, design, kWindowed | kTextual) {
  // Replaces the button colours that Control starts with by the window colours. These calls go
  // through the ordinary setters, so a differing colour is notified from within the constructor.
  SetBackColor(kSysWindow);
  SetForeColor(kSysWindowText);
}

void TextBox::SetText(std::string text) {
  // Update returns true only on a real change, so setting the same text again is silent. A Change
  // handler that writes back the text already held therefore does not trigger itself again.
  if (Update(text_, std::move(text), "Text")) RaiseEvent(Event::Change);
}

bool TextBox::GetOwn(std::string_view name, Variant& value) const {
  // "value" is a second name for the text on the Microsoft Forms box; on the standard one it falls
  // through and raises 438.
  if (name == "text" || (name == "value" && Kind() == ControlKind::MSTextBox))
    return value = text_, true;
  if (name == "locked") return value = locked_, true;
  if (name == "multiline") return value = multiLine_, true;
  return false;
}

bool TextBox::SetOwn(std::string_view name, const Variant& value) {
  if (name == "text" || (name == "value" && Kind() == ControlKind::MSTextBox))
    return SetText(value.ToText()), true;
  if (name == "locked") return SetLocked(value.ToBool()), true;
  // MultiLine has no public setter of its own, so it is written by name.
  if (name == "multiline") return Update(multiLine_, value.ToBool(), "MultiLine"), true;
  return false;
}

// ---- Command button -----------------------------------------------------------------------

CommandButton::CommandButton(Form& form, const ControlDesign& design)
    : Control(form, design, kWindowed | kCaption | kBackColor | kFont | kPicture) {}

void CommandButton::SetValue(bool value) {
  // Nothing is stored and no observer is told: each True raises another Click, False does nothing,
  // and Value goes on reading False. Neither Enabled nor Visible is consulted here.
  if (value) RaiseEvent(Event::Click);
}

bool CommandButton::GetOwn(std::string_view name, Variant& value) const {
  if (name == "style") return value = style_, true;
  if (name == "value") return value = false, true;
  if (name == "maskcolor") return value = maskColor_, true;
  if (name == "usemaskcolor") return value = useMaskColor_, true;
  return false;
}

bool CommandButton::SetOwn(std::string_view name, const Variant& value) {
  if (name == "style") return Update(style_, value.ToLong(), "Style"), true;
  if (name == "value") return SetValue(value.ToBool()), true;
  if (name == "maskcolor") return Update(maskColor_, value.ToLong(), "MaskColor"), true;
  if (name == "usemaskcolor") return Update(useMaskColor_, value.ToBool(), "UseMaskColor"), true;
  return false;
}

// ---- Option button ------------------------------------------------------------------------

OptionButton::OptionButton(Form& form, const ControlDesign& design)
    : Control(form, design, kWindowed | kCaption | kTextual) {}

// The result includes this button itself. Standard and Microsoft Forms buttons never share a group
// because the kinds must match, and the test of the kind also has to come before the cast. The tab
// page is not compared, so buttons placed directly in one tabbed dialog form one group across its
// pages.
std::vector<OptionButton*> OptionButton::Group() const {
  std::vector<OptionButton*> group;
  for (Control* c : Parent().Controls())
    if (c->Kind() == Kind() && c->Container() == Container())
      if (auto* o = static_cast<OptionButton*>(c); o->groupName_ == groupName_) group.push_back(o);
  return group;
}

void OptionButton::SetValue(bool value) {
  if (value == value_) return;
  const bool ms = Kind() == ControlKind::MSOptionButton;
  if (value) {
    // The others are cleared before this button is set. With A set, setting B on Microsoft Forms
    // buttons gives A's Change, B's Change, then B's Click; while A's handler runs, B still reads
    // False.
    for (OptionButton* other : Group()) {
      if (other == this || !other->value_) continue;
      other->value_ = false;
      other->Notify("Value");
      if (ms) other->RaiseEvent(Event::Change);
    }
  }
  value_ = value;
  Notify("Value");
  if (ms) RaiseEvent(Event::Change);
  // Click comes only with True. Setting the chosen button to False clears it without choosing
  // another, so a group may have no button set.
  if (value) RaiseEvent(Event::Click);
}

bool OptionButton::GetOwn(std::string_view name, Variant& value) const {
  if (name == "value") return value = value_, true;
  if (name == "groupname" && Kind() == ControlKind::MSOptionButton) return value = groupName_, true;
  return false;
}

bool OptionButton::SetOwn(std::string_view name, const Variant& value) {
  if (name == "value") return SetValue(value.ToBool()), true;
  // Standard buttons refuse this name, so their group names stay equal and the container alone
  // separates their groups.
  if (name == "groupname" && Kind() == ControlKind::MSOptionButton)
    return Update(groupName_, value.ToText(), "GroupName"), true;
  return false;
}

// ---- Check box and toggle button ----------------------------------------------------------

CheckBox::CheckBox(Form& form, const ControlDesign& design)
    : Control(form, design,
              kWindowed | kCaption | kTextual |
                  (design.kind == ControlKind::MSToggleButton ? kPicture : 0u)),
      value_(design.kind == ControlKind::CheckBox ? Variant(int16_t{0}) : Variant(false)) {}

void CheckBox::SetValue(const Variant& value) {
  // The input is first brought to the form the box stores, so that the comparison below is between
  // like values: True written to a standard box that holds 1 becomes 1 and raises nothing.
  Variant v;
  if (Standard()) {
    // The standard box holds 0, 1 or 2; True ticks it.
    int16_t n =
        value.Type() == VarType::Boolean ? int16_t(value.ToBool() ? 1 : 0) : value.ToInteger();
    // Raised before the stored value is touched, so after an error the box keeps its state.
    if (n < 0 || n > 2) RaiseInvalidValue(Name());
    v = n;
  } else {
    // Null is kept as the third state and must be tested before the conversion to a Boolean.
    v = value.IsNull() ? Variant(Null) : Variant(value.ToBool());
  }
  if (v == value_) return;
  value_ = v;
  Notify("Value");
  if (!Standard()) RaiseEvent(Event::Change);
  // Raised on clearing as well as on ticking, unlike the option button, whose Click comes only
  // when it is set.
  RaiseEvent(Event::Click);
}

bool CheckBox::Ticked() const {
  // Null and Empty count as not ticked and are sorted out before the conversion to a number. The
  // standard box's grey state, 2, counts as ticked because it is not zero.
  if (value_.IsNull() || value_.IsEmpty()) return false;
  return value_.ToDouble() != 0;
}

bool CheckBox::GetOwn(std::string_view name, Variant& value) const {
  if (name == "value") return value = value_, true;
  return false;
}

bool CheckBox::SetOwn(std::string_view name, const Variant& value) {
  if (name == "value") return SetValue(value), true;
  return false;
}

// ---- Spin button --------------------------------------------------------------------------

SpinButton::SpinButton(Form& form, const ControlDesign& design)
    : Control(form, design, kWindowed | kBackColor | kForeColor) {}

void SpinButton::SetValue(int32_t value) {
  // Min may be larger than Max, so the bounds are put in order first: with Min 10 and Max 0,
  // values from 0 to 10 are accepted.
  if (value < std::min(min_, max_) || value > std::max(min_, max_)) RaiseInvalidValue(Name());
  if (Update(value_, value, "Value")) RaiseEvent(Event::Change);
}

bool SpinButton::GetOwn(std::string_view name, Variant& value) const {
  if (name == "min") return value = min_, true;
  if (name == "max") return value = max_, true;
  if (name == "value") return value = value_, true;
  if (name == "smallchange") return value = smallChange_, true;
  return false;
}

bool SpinButton::SetOwn(std::string_view name, const Variant& value) {
  if (name == "min") return SetMin(value.ToLong()), true;
  if (name == "max") return SetMax(value.ToLong()), true;
  // Checked against the bounds held at this moment, so the order of writes matters: on a new
  // button, with its range of 0 to 100, a Value of 150 raises 380 unless Max is raised first.
  if (name == "value") return SetValue(value.ToLong()), true;
  if (name == "smallchange") return Update(smallChange_, value.ToLong(), "SmallChange"), true;
  return false;
}

// ---- Tabbed dialog ------------------------------------------------------------------------

SSTab::SSTab(Form& form, const ControlDesign& design)
    : Control(form, design, kWindowed | kTextual) {}

void SSTab::SetTabs(int16_t count) {
  // At least one tab must remain, because Caption reads the current tab's entry and needs a valid
  // one.
  if (count < 1) RaiseInvalidValue(Name());
  if (count == Tabs()) return;
  const auto old = static_cast<size_t>(Tabs());
  captions_.resize(static_cast<size_t>(count));
  // Runs only when the count grows, and numbers the new tabs from 0 like the Tab property: going
  // from 1 to 3 adds "Tab 1" and "Tab 2". Shrinking drops the captions at the end.
  for (size_t i = old; i < captions_.size(); ++i) captions_[i] = "Tab " + std::to_string(i);
  // Keeps the current tab within range: with Tab 4, cutting five tabs to three leaves Tab 2.
  // Observers are told of "Tabs" alone, and no Click is raised for the move.
  if (tab_ >= count) tab_ = static_cast<int16_t>(count - 1);
  Notify("Tabs");
}

void SSTab::SetTab(int16_t tab) {
  if (tab < 0 || tab >= Tabs()) RaiseInvalidValue(Name());
  // Taken before Update overwrites it, since the Click handler receives the tab that was left.
  // This tab_ is the dialog's own current tab; Control has a private field of the same name for
  // the page the control itself sits on.
  const int16_t previous = tab_;
  if (!Update(tab_, tab, "Tab")) return;
  EventArgs args;
  args.PreviousTab = previous;
  RaiseEvent(Event::Click, args);
}

const std::string& SSTab::TabCaption(int16_t tab) const {
  // A bad tab number raises 381 here, as an array index, whereas SetTab raises 380 for it as a
  // property value.
  if (tab < 0 || tab >= Tabs()) RaiseBadIndex(Name());
  return captions_[static_cast<size_t>(tab)];
}

void SSTab::SetTabCaption(int16_t tab, std::string caption) {
  if (tab < 0 || tab >= Tabs()) RaiseBadIndex(Name());
  Update(captions_[static_cast<size_t>(tab)], std::move(caption), "TabCaption");
}

bool SSTab::GetOwn(std::string_view name, Variant& value) const {
  if (name == "tabs") return value = Tabs(), true;
  if (name == "tab") return value = tab_, true;
  if (name == "tabsperrow") return value = tabsPerRow_, true;
  // Must be handled here, as the shared caption is not among this kind's features. Reading and
  // writing "caption" both act on the tab that is current at that moment.
  if (name == "caption") return value = Caption(), true;
  return false;
}

bool SSTab::SetOwn(std::string_view name, const Variant& value) {
  if (name == "tabs") return SetTabs(value.ToInteger()), true;
  if (name == "tab") return SetTab(value.ToInteger()), true;
  if (name == "tabsperrow") return Update(tabsPerRow_, value.ToInteger(), "TabsPerRow"), true;
  if (name == "caption") return SetTabCaption(tab_, value.ToText()), true;
  return false;
}

// ---- Line, shape, image -------------------------------------------------------------------

LineControl::LineControl(Form& form, const ControlDesign& design)
    : Control(form, design, kVisible) {}

// The line is placed by its two end points instead of a box: it lacks the geometry feature, so
// "left" or "width" raises 438.
bool LineControl::GetOwn(std::string_view name, Variant& value) const {
  if (name == "x1") return value = x1_, true;
  if (name == "y1") return value = y1_, true;
  if (name == "x2") return value = x2_, true;
  if (name == "y2") return value = y2_, true;
  if (name == "bordercolor") return value = borderColor_, true;
  if (name == "borderwidth") return value = borderWidth_, true;
  if (name == "borderstyle") return value = borderStyle_, true;
  return false;
}

bool LineControl::SetOwn(std::string_view name, const Variant& value) {
  // Each coordinate is stored and notified on its own, without a range check, so moving a whole
  // line by name can send four notifications.
  if (name == "x1") return Update(x1_, value.ToLong(), "X1"), true;
  if (name == "y1") return Update(y1_, value.ToLong(), "Y1"), true;
  if (name == "x2") return Update(x2_, value.ToLong(), "X2"), true;
  if (name == "y2") return Update(y2_, value.ToLong(), "Y2"), true;
  if (name == "bordercolor") return Update(borderColor_, value.ToLong(), "BorderColor"), true;
  if (name == "borderwidth") return Update(borderWidth_, value.ToLong(), "BorderWidth"), true;
  if (name == "borderstyle") return Update(borderStyle_, value.ToLong(), "BorderStyle"), true;
  return false;
}

Shape::Shape(Form& form, const ControlDesign& design)
    : Control(form, design, kGeometry | kVisible | kBackColor) {}

bool Shape::GetOwn(std::string_view name, Variant& value) const {
  if (name == "shape") return value = shape_, true;
  if (name == "bordercolor") return value = borderColor_, true;
  if (name == "borderwidth") return value = borderWidth_, true;
  if (name == "borderstyle") return value = borderStyle_, true;
  if (name == "fillcolor") return value = fillColor_, true;
  if (name == "fillstyle") return value = fillStyle_, true;
  if (name == "backstyle") return value = backStyle_, true;
  return false;
}

bool Shape::SetOwn(std::string_view name, const Variant& value) {
  if (name == "shape") return Update(shape_, value.ToLong(), "Shape"), true;
  if (name == "bordercolor") return Update(borderColor_, value.ToLong(), "BorderColor"), true;
  if (name == "borderwidth") return Update(borderWidth_, value.ToLong(), "BorderWidth"), true;
  if (name == "borderstyle") return Update(borderStyle_, value.ToLong(), "BorderStyle"), true;
  if (name == "fillcolor") return Update(fillColor_, value.ToLong(), "FillColor"), true;
  if (name == "fillstyle") return Update(fillStyle_, value.ToLong(), "FillStyle"), true;
  if (name == "backstyle") return Update(backStyle_, value.ToLong(), "BackStyle"), true;
  return false;
}

Image::Image(Form& form, const ControlDesign& design)
    : Control(form, design, kWindowed | kPicture) {}

bool Image::GetOwn(std::string_view name, Variant& value) const {
  if (name == "stretch") return value = stretch_, true;
  return false;
}

bool Image::SetOwn(std::string_view name, const Variant& value) {
  if (name == "stretch") return Update(stretch_, value.ToBool(), "Stretch"), true;
  return false;
}

// ---- Menu ---------------------------------------------------------------------------------

Menu::Menu(Form& form, const ControlDesign& design)
    : Control(form, design, kVisible | kEnabled | kCaption) {}

// Gives the direct items only, in the order of the form's control list; a submenu's items come
// from calling Items on that submenu. Hidden items are included, and a top-level menu is found in
// no other menu's list.
std::vector<Menu*> Menu::Items() const {
  std::vector<Menu*> items;
  for (Control* c : Parent().Controls())
    if (c->Container() == this && c->Kind() == ControlKind::Menu)
      items.push_back(static_cast<Menu*>(c));
  return items;
}

bool Menu::GetOwn(std::string_view name, Variant& value) const {
  if (name == "checked") return value = checked_, true;
  return false;
}

bool Menu::SetOwn(std::string_view name, const Variant& value) {
  if (name == "checked") return SetChecked(value.ToBool()), true;
  return false;
}

// ---- Common dialog ------------------------------------------------------------------------

CommonDialogControl::CommonDialogControl(Form& form, const ControlDesign& design)
    : Control(form, design, 0) {}

// The control is made with no features, so apart from these names it answers only to "name", "tag"
// and, in a control array, "index". The font names are listed here because they belong to the
// dialog, not to the control's own font.
bool CommonDialogControl::GetOwn(std::string_view name, Variant& value) const {
  const auto& d = dialog_;
  if (name == "flags") return value = d.Flags, true;
  if (name == "filter") return value = d.Filter, true;
  if (name == "filterindex") return value = d.FilterIndex, true;
  if (name == "filename") return value = d.FileName, true;
  if (name == "initdir") return value = d.InitDir, true;
  if (name == "dialogtitle") return value = d.DialogTitle, true;
  if (name == "cancelerror") return value = d.CancelError, true;
  if (name == "fontname") return value = d.FontName, true;
  if (name == "fontsize") return value = d.FontSize, true;
  if (name == "fontbold") return value = d.FontBold, true;
  if (name == "fontitalic") return value = d.FontItalic, true;
  return false;
}

bool CommonDialogControl::SetOwn(std::string_view name, const Variant& value) {
  // Writes go straight into the dialog's fields, without a comparison or a notification; they take
  // effect when a prompt is next shown, which builds its request from these fields.
  auto& d = dialog_;
  if (name == "flags") return d.Flags = value.ToLong(), true;
  if (name == "filter") return d.Filter = value.ToText(), true;
  if (name == "filterindex") return d.FilterIndex = value.ToLong(), true;
  if (name == "filename") return d.FileName = value.ToText(), true;
  if (name == "initdir") return d.InitDir = value.ToText(), true;
  if (name == "dialogtitle") return d.DialogTitle = value.ToText(), true;
  if (name == "cancelerror") return d.CancelError = value.ToBool(), true;
  if (name == "fontname") return d.FontName = value.ToText(), true;
  if (name == "fontsize") return d.FontSize = value.ToSingle(), true;
  if (name == "fontbold") return d.FontBold = value.ToBool(), true;
  if (name == "fontitalic") return d.FontItalic = value.ToBool(), true;
  return false;
}

// ---- Factory ------------------------------------------------------------------------------

std::unique_ptr<Control> MakeControl(Form& form, const ControlDesign& design) {
  // Several kinds share a class, which tells them apart later through Kind(), for example to
  // choose which events to raise. A new kind needs a case here.
  switch (design.kind) {
    case ControlKind::Label:
      return std::make_unique<Label>(form, design);
    case ControlKind::Frame:
      return std::make_unique<Frame>(form, design);
    case ControlKind::TextBox:
    case ControlKind::MSTextBox:
      return std::make_unique<TextBox>(form, design);
    case ControlKind::CommandButton:
      return std::make_unique<CommandButton>(form, design);
    case ControlKind::OptionButton:
    case ControlKind::MSOptionButton:
      return std::make_unique<OptionButton>(form, design);
    case ControlKind::CheckBox:
    case ControlKind::MSCheckBox:
    case ControlKind::MSToggleButton:
      return std::make_unique<CheckBox>(form, design);
    case ControlKind::MSSpinButton:
      return std::make_unique<SpinButton>(form, design);
    case ControlKind::ComboBox:
    case ControlKind::MSComboBox:
      return std::make_unique<ComboBox>(form, design);
    case ControlKind::ListBox:
    case ControlKind::MSListBox:
      return std::make_unique<ListBox>(form, design);
    case ControlKind::ListView:
      return std::make_unique<ListView>(form, design);
    case ControlKind::ImageList:
      return std::make_unique<ImageList>(form, design);
    case ControlKind::SSTab:
      return std::make_unique<SSTab>(form, design);
    case ControlKind::Line:
      return std::make_unique<LineControl>(form, design);
    case ControlKind::Shape:
      return std::make_unique<Shape>(form, design);
    case ControlKind::Image:
      return std::make_unique<Image>(form, design);
    case ControlKind::Menu:
      return std::make_unique<Menu>(form, design);
    case ControlKind::CommonDialog:
      return std::make_unique<CommonDialogControl>(form, design);
  }
  // Reached when the kind matches no case; the switch has no default, so the failure is raised
  // here with the design's name instead of returning a null control.
  Raise(kErrInvalidCall, "platform", "Unknown control kind: " + design.name);
}

}  // namespace platform
