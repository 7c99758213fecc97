// The test form's design and handlers.
#include "tests/forms/test_form.h"

#include "platform/forms/resources.h"

namespace forms_test {

namespace {

using K = ControlKind;

// Describes a small form as data and turns everything that happens on it into lines of text. The
// constructor gives the design to Form and binds one logging handler for each control name and
// event; the handlers and the form's own events all end in Heard, which may first run an action
// planted by a test. Suites then compare the log with the lines they expect. The order of the list
// matters too, as the Controls collection follows it, and a container is listed before what lies
// in it.
const FormDesign& FrmTestDesign() {
  // Built on the first call and kept, so the base class and the constructor's loop work from the
  // same list.
  static const FormDesign design{
      "FrmTest",
      "Test form",
      7200,
      5400,
      "ICON",
      {
          Ctl(K::SSTab, "Tabs", {0, 0, 7200, 4500}).Tabs({"One", "Two"}),
          Ctl(K::Frame, "Frame1", {120, 480, 3600, 3840}).In("Tabs", 0).Caption("Options"),
          Ctl(K::Label, "LblName", {120, 300, 1000, 255}).In("Frame1").Caption("Name"),
          Ctl(K::TextBox, "TxtName", {1200, 240, 2160, 315}).In("Frame1").Text("abc"),
          Ctl(K::OptionButton, "OpChoice", 0, {120, 720, 1500, 255})
              .In("Frame1")
              .Caption("First")
              .Value(true),
          Ctl(K::OptionButton, "OpChoice", 1, {1800, 720, 1500, 255})
              .In("Frame1")
              .Caption("Second"),
          Ctl(K::MSCheckBox, "ChkFlag", {120, 1080, 1500, 255})
              .In("Frame1")
              .Caption("Flag")
              .Value(true),
          Ctl(K::CheckBox, "ChkStd", {1800, 1080, 1500, 255}).In("Frame1").Caption("Plain"),
          Ctl(K::MSToggleButton, "TglLock", {120, 1440, 360, 360}).In("Frame1").Picture("UNLOCKED"),
          Ctl(K::MSSpinButton, "SpinSize", {600, 1440, 255, 360})
              .In("Frame1")
              .Set("Min", 1)
              .Set("Max", 10)
              .Value(9),
          Ctl(K::ComboBox, "CmbLanguage", {1200, 1440, 2160, 315})
              .In("Frame1")
              .Style(2)
              .Items({"Русский", "English"}),
          Ctl(K::MSComboBox, "CmbLayers", {1200, 1920, 2160, 315}).In("Frame1"),
          Ctl(K::Shape, "Shape1", {120, 2400, 1200, 900}).In("Frame1").Set("Shape", 3),
          Ctl(K::Line, "Line1", 0, {}).In("Frame1").Line(1500, 2400, 3300, 3300),
          Ctl(K::Label, "LblHidden", {1500, 3420, 1500, 255})
              .In("Frame1")
              .Caption("Hidden")
              .Hidden(),
          Ctl(K::Image, "Image1", {3840, 480, 1440, 960}).In("Tabs", 0).Picture("LOGO"),
          Ctl(K::MSListBox, "LstFields", {120, 480, 2400, 2400})
              .In("Tabs", 1)
              .Set("ColumnCount", 2)
              .Set("ColumnWidths", "0 pt;72 pt")
              .Set("MultiSelect", 2),
          Ctl(K::ListView, "LvwRows", {2640, 480, 4440, 2400})
              .In("Tabs", 1)
              .Set("View", 3)
              .Set("MultiSelect", true)
              .Set("SmallIcons", "ImageList1")
              .Column("", "Symbol", Himetric(1101))
              .Column("Fields", "Field", Himetric(2540))
              .Column("FieldsID", "FID", 0)
              .Column("Note", "Note", Himetric(2000)),
          Ctl(K::ImageList, "ImageList1")
              .Set("ImageWidth", 40)
              .Set("ImageHeight", 20)
              .Set("MaskColor", 0xC0C0C0)
              .Image("dummy", "DUMMY"),
          Ctl(K::CommandButton, "CmdOK", 0, {4320, 4680, 1200, 480}).Caption("OK"),
          Ctl(K::CommandButton, "CmdRefresh", {5760, 4680, 480, 480})
              .Style(1)
              .Picture("REFRESH")
              .Set("UseMaskColor", true)
              .Set("MaskColor", kMagenta),
          Ctl(K::CommandButton, "CmdHidden", {6360, 4680, 480, 480}).Caption("H").Hidden(),
          Ctl(K::Menu, "mnuPopup").Hidden(),
          Ctl(K::Menu, "mnuOne").In("mnuPopup").Caption("One"),
          Ctl(K::Menu, "mnuTwo").In("mnuPopup").Caption("Two"),
          Ctl(K::CommonDialog, "CommonDialog1"),
      }};
  return design;
}

// Adds only what the event carries: the second option's click reads "OpChoice_Click(1)", a click
// on the list view's second row "LvwRows_ItemClick[2]", a right button release
// "LvwRows_MouseUp{2}". Item and column share the square brackets, so the event's name tells them
// apart.
std::string WithIndex(const std::string& handler, const EventArgs& e) {
  std::string s = handler;
  if (e.Index >= 0) s += "(" + std::to_string(e.Index) + ")";
  if (e.Item) s += "[" + std::to_string(e.Item->Index()) + "]";
  if (e.Column) s += "[" + std::to_string(e.Column->Index()) + "]";
  if (e.Button) s += "{" + std::to_string(e.Button) + "}";
  return s;
}

}  // namespace

FrmTest::FrmTest() : Form(FrmTestDesign()) {
  // Every event of every control, into the log.
  for (const ControlDesign& d : FrmTestDesign().controls)
    for (Event e : {Event::Click, Event::DblClick, Event::Change, Event::GotFocus, Event::LostFocus,
                    Event::MouseDown, Event::MouseUp, Event::ItemClick, Event::ColumnClick,
                    Event::SpinUp, Event::SpinDown}) {
      // A second binding under the same name would be redundant for an array; the element's number
      // comes with the event's arguments instead.
      if (d.index > 0) continue;  // one binding serves the whole array
      const std::string handler = d.name + "_" + EventName(e);
      // The handler's name is captured by copy because the event fires long after this loop has
      // ended.
      On(d.name, e, [this, handler](const EventArgs& args) { Heard(handler, args); });
    }
}

// Runs the planted action only when the names match exactly. The name in actIn has no suffix, so
// "CmdOK_LostFocus" matches every element of CmdOK.
void FrmTest::Heard(const std::string& handler, const EventArgs& e) {
  if (act && actIn == handler) {
    // The action is taken out and cleared before it runs, so it runs once even if it sets off the
    // same handler again. The explicit null is needed because a moved-from function has no defined
    // content.
    auto a = std::move(act);
    act = nullptr;
    a();
  }
  // Logged last: events set off by the action appear before this line, and an action that throws
  // leaves no line for this handler.
  log.push_back(WithIndex(handler, e));
}

void FrmTest::Form_Load() {
  // Counted before Heard, so a load whose action throws still counts.
  ++loads;
  Heard("Form_Load", {});
}

void FrmTest::Form_QueryUnload(int16_t& cancel, int16_t unloadMode) {
  Heard("Form_QueryUnload", {});
  // Extends the line Heard has just added, so the two must stay together. Mode 1 gives
  // "Form_QueryUnload(1)".
  log.back() += "(" + std::to_string(unloadMode) + ")";
  // Set after Heard, so a planted action can still change the answer that is given here.
  cancel = cancelQueryUnload;
}

void FrmTest::Form_Unload(int16_t& cancel) {
  ++unloads;
  Heard("Form_Unload", {});
  // As in Form_QueryUnload, the value is read after the planted action has run.
  cancel = cancelUnload;
}

}  // namespace forms_test
