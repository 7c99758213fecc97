// What a view of real windows needs of the model: a keystroke that leaves a text is one
// Change, and every move of the focus is told to the observers, also one a handler redirects.
#include <gtest/gtest.h>

#include "tests/forms/test_form.h"

namespace forms_test {
namespace {

class FocusWatch final : public IFormObserver {
 public:
  FocusWatch() { AttachFormObserver(this); }
  ~FocusWatch() override { DetachFormObserver(this); }
  void FormChanged(Form& form, FormChange change, std::string_view detail) override {
    if (change == FormChange::Property && detail == "ActiveControl")
      seen.push_back(form.ActiveControl() ? form.ActiveControl()->Name() : "");
  }
  void ControlChanged(Control&, std::string_view) override {}
  std::vector<std::string> seen;
};

class ViewHook : public ::testing::Test {
 protected:
  void SetUp() override {
    f.Show();
    f.log.clear();
  }
  void TearDown() override { f.Unload(); }
  FrmTest f;
};

TEST_F(ViewHook, AKeystrokeIsOneChangeOfTheWholeText) {
  struct Case {
    const char* name;
    std::function<Control&(FrmTest&)> control;
    std::function<std::string(FrmTest&)> text;
    std::string changed;
  };
  const std::vector<Case> cases = {
      {"text box", [](FrmTest& f) -> Control& { return f.TxtName(); },
       [](FrmTest& f) { return f.TxtName().Text(); }, "TxtName_Change"},
      {"editable combo box", [](FrmTest& f) -> Control& { return f.CmbLayers(); },
       [](FrmTest& f) { return f.CmbLayers().Text(); }, "CmbLayers_Change"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.log.clear();
    person::Edit(c.control(f), "ab,5");
    EXPECT_EQ(c.text(f), "ab,5");
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), c.changed), 1);
  }
  // Only what a person can type into.
  EXPECT_EQ(ErrorOf([&] { person::Edit(f.CmbLanguage(), "English"); }), kErrInvalidCall);
  f.TxtName().SetLocked(true);
  EXPECT_EQ(ErrorOf([&] { person::Edit(f.TxtName(), "x"); }), kErrInvalidCall);
}

TEST_F(ViewHook, ObserversHearEveryMoveOfTheFocus) {
  FocusWatch watch;
  person::Focus(f.TxtName());
  person::Click(f.CmdOK(0));
  EXPECT_EQ(watch.seen, (std::vector<std::string>{"TxtName", "CmdOK"}));
  // A LostFocus handler that keeps the focus: the window that moved it is told to go back.
  f.actIn = "CmdOK_LostFocus";
  f.act = [&] { f.CmdOK(0).SetFocus(); };
  person::Focus(f.TxtName());
  EXPECT_EQ(watch.seen, (std::vector<std::string>{"TxtName", "CmdOK", "CmdOK"}));
  EXPECT_EQ(f.ActiveControl(), &f.CmdOK(0));
}

}  // namespace
}  // namespace forms_test
