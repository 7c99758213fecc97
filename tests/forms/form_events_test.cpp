// Events: raised by code only on a real change, with the array index; a person's click moves
// the focus first; one dispatcher reports what escapes a person's handler and passes a
// code-caused failure to that code.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/framework/framework.h"
#include "tests/forms/test_form.h"

namespace forms_test {
namespace {

// Showing the form loads it and logs Form_Load, so the log is emptied before each test body
// starts.
class Events : public ::testing::Test {
 protected:
  void SetUp() override {
    f.Show();
    f.log.clear();
  }
  // Hands over the log and leaves an empty one, so each check sees just the events since the
  // previous Take.
  std::vector<std::string> Take() { return std::exchange(f.log, {}); }
  FrmTest f;
};

using Log = std::vector<std::string>;

TEST_F(Events, CodeRaisesEventsOnlyWhenAValueReallyChanges) {
  struct Case {
    const char* name;
    std::function<void(FrmTest&)> same, change;
    Log heard;
  };
  // All cases share one form. Each same action must write the value its control already holds when
  // its turn comes, so these values depend on the form's design: the spin button starts at 9 and
  // the first option starts chosen.
  const std::vector<Case> cases = {
      {"text box",
       [](FrmTest& f) { f.TxtName().SetText("abc"); },
       [](FrmTest& f) { f.TxtName().SetText("abd"); },
       {"TxtName_Change"}},
      {"MS check box",
       [](FrmTest& f) { f.ChkFlag().SetValue(true); },
       [](FrmTest& f) { f.ChkFlag().SetValue(false); },
       {"ChkFlag_Change", "ChkFlag_Click"}},
      {"check box",
       [](FrmTest& f) { f.ChkStd().SetValue(int16_t{0}); },
       [](FrmTest& f) { f.ChkStd().SetValue(true); },
       {"ChkStd_Click"}},
      {"option array",
       [](FrmTest& f) { f.OpChoice(0).SetValue(true); },
       [](FrmTest& f) { f.OpChoice(1).SetValue(true); },
       {"OpChoice_Click(1)"}},
      {"toggle",
       [](FrmTest& f) { f.TglLock().SetValue(false); },
       [](FrmTest& f) { f.TglLock().SetValue(true); },
       {"TglLock_Change", "TglLock_Click"}},
      {"spin button",
       [](FrmTest& f) { f.SpinSize().SetValue(9); },
       [](FrmTest& f) { f.SpinSize().SetValue(3); },
       {"SpinSize_Change"}},
      {"drop-down list",
       [](FrmTest& f) { f.CmbLanguage().SetListIndex(-1); },
       [](FrmTest& f) { f.CmbLanguage().SetText("English"); },
       {"CmbLanguage_Click"}},
      {"MS combo box",
       [](FrmTest& f) { f.CmbLayers().SetText(""); },
       [](FrmTest& f) { f.CmbLayers().SetText("roads"); },
       {"CmbLayers_Change"}},
      {"tabbed dialog",
       [](FrmTest& f) { f.Tabs().SetTab(0); },
       [](FrmTest& f) { f.Tabs().SetTab(1); },
       {"Tabs_Click"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.same(f);
    EXPECT_EQ(Take(), Log{});
    c.change(f);
    EXPECT_EQ(Take(), c.heard);
    // The second run writes the value the first one left, so it must stay silent.
    c.change(f);
    EXPECT_EQ(Take(), Log{});
  }
}

TEST_F(Events, OptionsOfAGroupClearEachOtherAndMsOptionsReportEveryChange) {
  f.OpChoice(1).SetValue(true);
  EXPECT_FALSE(f.OpChoice(0).Value());
  person::Click(f.OpChoice(0));
  EXPECT_TRUE(f.OpChoice(0).Value());
  EXPECT_FALSE(f.OpChoice(1).Value());
  // Options 0 and 1 each lose their mark once, yet the log names only the option that gained it. A
  // choice made by code moves no focus, so GotFocus appears just for the person's click.
  EXPECT_EQ(Take(), (Log{"OpChoice_Click(1)", "OpChoice_GotFocus(0)", "OpChoice_Click(0)"}));
}

TEST_F(Events, AClickMovesTheFocusFirst) {
  person::Click(f.TxtName());
  person::Click(f.CmdOK(0));
  person::Click(f.LblName());  // a label takes no focus
  EXPECT_EQ(f.ActiveControl(), &f.CmdOK(0));
  // The label click leaves CmdOK active, so no CmdOK_LostFocus follows the button's click.
  EXPECT_EQ(Take(), (Log{"TxtName_GotFocus", "TxtName_Click", "TxtName_LostFocus",
                         "CmdOK_GotFocus(0)", "CmdOK_Click(0)", "LblName_Click"}));
}

TEST_F(Events, ALostFocusHandlerThatKeepsTheFocusStopsTheClick) {
  person::Focus(f.TxtName());
  f.actIn = "TxtName_LostFocus";
  // The act runs inside the handler named by actIn, here while the focus is on its way from the
  // text box to the button.
  f.act = [&] { f.TxtName().SetFocus(); };
  // Drops the TxtName_GotFocus that the Focus call raised.
  Take();
  person::Click(f.CmdOK(0));
  EXPECT_EQ(f.ActiveControl(), &f.TxtName());
  // The button gets neither GotFocus nor Click, and taking the focus back logs no second
  // TxtName_GotFocus.
  EXPECT_EQ(Take(), Log{"TxtName_LostFocus"});
}

TEST_F(Events, TypingRaisesChangeForEveryCharacter) {
  person::Type(f.TxtName(), "ün");
  Log log = Take();
  // Two characters give three changes: the old text "abc" is cleared first, then ü and n arrive
  // one by one. Counting bytes would give four, because ü takes two bytes in UTF-8.
  EXPECT_EQ(log, (Log{"TxtName_GotFocus", "TxtName_Change", "TxtName_Change", "TxtName_Change"}));
  EXPECT_EQ(f.TxtName().Text(), "ün");
}

TEST_F(Events, APersonsListActionsRaiseTheirEvents) {
  person::Choose(f.CmbLanguage(), 1);
  EXPECT_EQ(f.CmbLanguage().Text(), "English");
  person::SpinUp(f.SpinSize());
  person::SpinUp(f.SpinSize());  // stays at the maximum
  // The button starts at 9. The first step raises Change and SpinUp on reaching 10; the second
  // raises SpinUp alone, because the value no longer moves.
  EXPECT_EQ(f.SpinSize().Value(), 10);
  person::SwitchTab(f.Tabs(), 1);
  EXPECT_EQ(Take(), (Log{"CmbLanguage_GotFocus", "CmbLanguage_Click", "CmbLanguage_LostFocus",
                         "SpinSize_GotFocus", "SpinSize_Change", "SpinSize_SpinUp",
                         "SpinSize_SpinUp", "SpinSize_LostFocus", "Tabs_GotFocus", "Tabs_Click"}));
  // LstFields lies on tab 1, so the SwitchTab above must come before its rows can be clicked.
  // Adding rows from code logs nothing.
  f.LstFields().AddItem("A");
  f.LstFields().AddItem("B");
  person::ClickRow(f.LstFields(), 1);
  // The last argument extends the selection, so row 1 stays selected beside row 0.
  person::ClickRow(f.LstFields(), 0, true);
  EXPECT_TRUE(f.LstFields().Selected(0) && f.LstFields().Selected(1));
  f.LvwRows().ListItems().Add(-1, "", "r1");
  person::ClickItem(f.LvwRows(), 1);
  person::ClickColumn(f.LvwRows(), 2);
  person::MouseUp(f.LvwRows(), 2);
  person::DoubleClick(f.LvwRows());
  // Square brackets hold the item or column and braces hold the mouse button. ItemClick comes
  // before Click, and person::MouseUp also raises the MouseDown that precedes it.
  EXPECT_EQ(Take(), (Log{"Tabs_LostFocus", "LstFields_GotFocus", "LstFields_Change",
                         "LstFields_Change", "LstFields_LostFocus", "LvwRows_GotFocus",
                         "LvwRows_ItemClick[1]", "LvwRows_Click", "LvwRows_ColumnClick[2]",
                         "LvwRows_MouseDown{2}", "LvwRows_MouseUp{2}", "LvwRows_DblClick"}));
}

TEST_F(Events, APersonCannotReachWhatIsHiddenDisabledOnAnotherTabOrNotShown) {
  EXPECT_EQ(ErrorOf([&] { person::Click(f.CmdHidden()); }), kErrInvalidCall);
  f.TxtName().SetEnabled(false);
  EXPECT_EQ(ErrorOf([&] { person::Type(f.TxtName(), "x"); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([&] { person::ClickRow(f.LstFields(), 0); }), kErrInvalidCall);  // tab 1
  f.Hide();
  EXPECT_EQ(ErrorOf([&] { person::Click(f.CmdOK(0)); }), kErrInvalidCall);
  // Each refusal comes before any focus move or handler, so nothing was logged.
  EXPECT_EQ(Take(), Log{});
}

TEST_F(Events, TheDispatcherReportsWhatEscapesAPersonsHandlerNamingIt) {
  std::vector<std::pair<std::string, int32_t>> reports;
  // The sink replaces the default message box for the whole program and captures a local vector,
  // so it has to be removed before the test returns.
  SetEventErrorSink([&](const std::string& handler, const Error& e) {
    reports.emplace_back(handler, e.Number());
  });
  f.actIn = "CmdOK_Click";
  f.act = [] { Raise(kErrTypeMismatch); };
  EXPECT_NO_THROW(person::Click(f.CmdOK(0)));
  f.actIn = "TxtName_Change";
  f.act = [] { throw std::runtime_error("broken"); };
  EXPECT_NO_THROW(person::Type(f.TxtName(), "x"));
  // A failure in a handler that code caused reaches the handler that ran that code, and
  // leaves it unless trapped there.
  f.actIn = "CmdOK_Click";
  f.act = [&] {
    f.actIn = "TxtName_Change";
    f.act = [] { Raise(kErrOverflow); };
    f.TxtName().SetText("nested");
  };
  EXPECT_NO_THROW(person::Click(f.CmdOK(0)));
  SetEventErrorSink(nullptr);
  // The runtime_error carries no error number and is reported as kErrInvalidCall. The overflow
  // arose in TxtName_Change but is reported once, under CmdOK_Click, because that is the handler
  // the person started.
  EXPECT_EQ(reports,
            (std::vector<std::pair<std::string, int32_t>>{{"CmdOK_Click", kErrTypeMismatch},
                                                          {"TxtName_Change", kErrInvalidCall},
                                                          {"CmdOK_Click", kErrOverflow}}));
}

TEST_F(Events, ACodeCausedHandlerFailurePassesToTheCode) {
  ScopedScriptedServices services;
  f.actIn = "TxtName_Change";
  f.act = [] { Raise(kErrDivisionByZero); };
  EXPECT_EQ(ErrorOf([&] { f.TxtName().SetText("code"); }), kErrDivisionByZero);
  // No recorded call means no message box: the error went to the caller of SetText and was not
  // reported as well.
  EXPECT_TRUE(services->Calls().empty());
}

TEST_F(Events, TheDefaultReportIsAMessageBoxAndAPlatformEventIsReportedToo) {
  ScopedScriptedServices services;
  // RunHandler sends a callable through the dispatcher under a given name, which is how an event
  // from outside the form's controls gets the same reporting.
  f.RunHandler("m_pFLayerWithEvent_SelectionChanged", [] { Raise(kErrObjectNotSet); });
  auto boxes = services->CallsOf("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("m_pFLayerWithEvent_SelectionChanged"), std::string::npos);
  // 91 is the number of kErrObjectNotSet; the text must show it beside the handler's name.
  EXPECT_NE(boxes[0].text.find("91"), std::string::npos);
  EXPECT_EQ(services->CallsOf("Beep").size(), 1u);
  // Neither does a failing sink let anything out.
  SetEventErrorSink([](const std::string&, const Error&) { throw std::runtime_error("sink"); });
  EXPECT_NO_THROW(f.RunHandler("X", [] { Raise(kErrObjectNotSet); }));
  SetEventErrorSink(nullptr);
}

}  // namespace
}  // namespace forms_test
