// The view hook: an observer hears every change of the model, and a view that turns a
// person's input into the model's entry points runs the same handlers a test does.
#include <gtest/gtest.h>

#include "tests/forms/test_form.h"

namespace forms_test {
namespace {

class Recorder final : public IFormObserver {
 public:
  Recorder() { AttachFormObserver(this); }
  ~Recorder() override { DetachFormObserver(this); }
  void FormChanged(Form& form, FormChange change, std::string_view detail) override {
    static constexpr const char* names[] = {"Loaded",   "Unloaded",  "Shown",    "Hidden",
                                            "Property", "Refreshed", "PopupMenu"};
    heard.push_back(form.Name() + " " + names[static_cast<int>(change)] +
                    (detail.empty() ? "" : " " + std::string(detail)));
  }
  void ControlChanged(Control& control, std::string_view property) override {
    heard.push_back(control.Name() + "." + std::string(property));
    if (control.Name() == "TxtName" && property == "Text")
      mirror = static_cast<TextBox&>(control).Text();
  }
  std::vector<std::string> heard;
  std::string mirror;  // what a view of the text box would show
};

TEST(FormObserver, HearsEveryChangeOfTheFormAndItsControlsButNotTheDesign) {
  ScopedModalScripts scripts;
  Recorder r;
  FrmTest f;
  f.actIn = "Form_Load";
  f.act = [&] { f.TxtName().SetText("loaded"); };
  f.Show();
  f.TxtName().SetText("loaded");  // no change, no notice
  f.SetCaption("Other");
  f.Tabs().SetTabCaption(1, "Second");
  f.LvwRows().ListItems().Add();
  f.Refresh();
  ScriptPopup("mnuPopup", [](Menu&) {});
  f.PopupMenu(f.mnuPopup());
  f.Hide();
  f.Unload();
  EXPECT_EQ(r.heard,
            (std::vector<std::string>{
                "FrmTest Loaded", "TxtName.Text", "FrmTest Shown", "FrmTest Property Caption",
                "Tabs.TabCaption", "LvwRows.ListItems", "FrmTest Refreshed",
                "FrmTest PopupMenu mnuPopup", "FrmTest Hidden", "FrmTest Unloaded"}));
}

// A view of one text box: what the person types in the window goes to the model's entry
// point, and the window shows what the model tells it.
class TextBoxView final : public IFormObserver {
 public:
  explicit TextBoxView(TextBox& box) : box_(box) { AttachFormObserver(this); }
  ~TextBoxView() override { DetachFormObserver(this); }
  void PersonTypes(const std::string& text) { person::Type(box_, text); }
  void FormChanged(Form&, FormChange, std::string_view) override {}
  void ControlChanged(Control& control, std::string_view property) override {
    if (&control == &box_ && property == "Text") shown = box_.Text();
  }
  std::string shown;

 private:
  TextBox& box_;
};

TEST(FormObserver, AViewsInputRunsTheSameHandlersAsATestsAndShowsTheResult) {
  FrmTest f;
  f.Show();
  f.actIn = "TxtName_Change";
  f.act = [&] { f.LblName().SetCaption("typed"); };
  TextBoxView view(f.TxtName());
  view.PersonTypes("ok");
  EXPECT_EQ(view.shown, "ok");
  EXPECT_EQ(f.LblName().Caption(), "typed");
  EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "TxtName_Change"), 3);
}

}  // namespace
}  // namespace forms_test
