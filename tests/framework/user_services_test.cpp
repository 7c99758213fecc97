/*
 * Drives the scripted user services the way program code would: a test queues answers with Push,
 * calls through UserServices(), then reads the results and the recorded calls back. Answers have
 * to be queued before the call that takes them, because a modal call that finds none raises
 * instead of waiting. Each scripted test holds its own ScopedScriptedServices, since the installed
 * services are shared by the whole process. The last two tests cover StepProgressor: its limit
 * when stepping and the text its watcher sees.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/framework/framework.h"

#include "tests/geodatabase/test_helpers.h"

namespace platform {
namespace {

using testing_helpers::ErrorOf;

TEST(ScriptedUserServices, OkOnlyMessagesNeedNoAnswerOthersTakeTheirs) {
  ScopedScriptedServices s;
  struct Case {
    int32_t style;
    std::optional<int32_t> answer;
    int32_t result;
  } cases[] = {
      {msgbox::OKOnly, std::nullopt, msgbox::ResultOK},
      {msgbox::OKOnly | msgbox::Exclamation, std::nullopt, msgbox::ResultOK},
      {msgbox::YesNo | msgbox::Question, msgbox::ResultNo, msgbox::ResultNo},
      {msgbox::OKCancel, msgbox::ResultCancel, msgbox::ResultCancel},
  };
  for (const auto& c : cases) {
    // Only the last two cases queue an answer. The zero pending answers after the loop show that
    // each of those calls took its own, and the OK-only calls got by without any.
    if (c.answer) s->Push(*c.answer);
    EXPECT_EQ(UserServices()->MsgBox("text", c.style, "title"), c.result) << c.style;
  }
  EXPECT_EQ(s->PendingAnswers(), 0u);
  auto calls = s->CallsOf("MsgBox");
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[2].style, msgbox::YesNo | msgbox::Question);
  EXPECT_EQ(calls[2].text, "text");
  EXPECT_EQ(calls[2].title, "title");
}

TEST(ScriptedUserServices, AModalCallWithoutItsAnswerFailsAtOnce) {
  ScopedScriptedServices s;
  EXPECT_EQ(ErrorOf([] { UserServices()->MsgBox("Sure?", msgbox::YesNo, ""); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([] { UserServices()->FileDialog({}); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([] { UserServices()->SelectSymbol(nullptr); }), kErrInvalidCall);
  // A wrong-typed answer is no answer, and stays for the call it belongs to.
  s->Push(std::string("C:\\a.lyr"));
  // The queued string is no message box result, so MsgBox raises and leaves it in the queue. The
  // FileDialog call that follows takes it as its path.
  EXPECT_EQ(ErrorOf([] { UserServices()->MsgBox("Sure?", msgbox::YesNo, ""); }), kErrInvalidCall);
  EXPECT_EQ(s->PendingAnswers(), 1u);
  EXPECT_EQ(UserServices()->FileDialog({}), "C:\\a.lyr");
  // Every attempt is recorded.
  EXPECT_EQ(s->CallsOf("MsgBox").size(), 2u);
  EXPECT_EQ(s->CallsOf("FileDialog").size(), 2u);
  try {
    UserServices()->MsgBox("Sure?", msgbox::YesNo, "");
  } catch (const Error& e) {
    EXPECT_NE(e.Description().find("No scripted answer for"), std::string::npos);
  }
}

TEST(ScriptedUserServices, FileDialogCancelRaisesAndSelectorsCancelToEmpty) {
  ScopedScriptedServices s;
  FileDialogRequest r;
  r.title = "Save legend as:";
  r.fileName = "Roads.lyr";
  r.flags = 2306;
  s->Push(ScriptedUserServices::Cancel{});
  EXPECT_EQ(ErrorOf([&] { UserServices()->FileDialog(r); }), kErrCancel);
  // The request is recorded although the dialog was cancelled, so a test can check what the user
  // would have been shown.
  auto call = s->CallsOf("FileDialog").at(0);
  EXPECT_EQ(call.file.title, "Save legend as:");
  EXPECT_EQ(call.file.fileName, "Roads.lyr");
  EXPECT_EQ(call.file.flags, 2306);

  auto symbol = New<SimpleLineSymbol>();
  // Answers are taken in the order they were queued: the symbol goes to the first SelectSymbol,
  // one cancel to the second and the other to SelectColor. A cancelled selector returns an empty
  // reference, whereas a cancelled FileDialog raises kErrCancel.
  s->Push(Ref<ISymbol>(symbol));
  s->Push(ScriptedUserServices::Cancel{});
  s->Push(ScriptedUserServices::Cancel{});
  EXPECT_EQ(UserServices()->SelectSymbol(nullptr).get(), static_cast<ISymbol*>(symbol.get()));
  EXPECT_FALSE(UserServices()->SelectSymbol(nullptr));
  EXPECT_FALSE(UserServices()->SelectColor(nullptr));
  EXPECT_TRUE(UserServices()->ShellOpen("mailto:x"));  // the shell needs no answer
  // An answer is optional here: without one ShellOpen reports success, and a queued false makes it
  // report failure.
  s->Push(false);
  EXPECT_FALSE(UserServices()->ShellOpen("mailto:x"));
  UserServices()->Beep();
  EXPECT_EQ(s->CallsOf("Beep").size(), 1u);
  EXPECT_EQ(s->CallsOf("ShellOpen").at(0).text, "mailto:x");
}

TEST(ScriptedUserServices, CallStackWindowRecordsIntoTheSameLogAndCanFail) {
  ScopedScriptedServices s;
  auto w = UserServices()->CreateCallStackWindow();
  w->SetText("Error 5");
  w->Show(true);
  std::vector<std::string> kinds;
  for (const auto& c : s->Calls()) kinds.push_back(c.kind);
  EXPECT_EQ(kinds,
            (std::vector<std::string>{"CallStack.Create", "CallStack.SetText", "CallStack.Show"}));
  EXPECT_EQ(s->Calls()[1].text, "Error 5");
  EXPECT_EQ(s->callStackWindowsCreated, 1);

  // The flag is set after the window was made and still takes effect, so the window consults the
  // services at each call.
  s->callStackFails = true;
  EXPECT_NE(ErrorOf([&] { w->SetText("x"); }), 0);
  EXPECT_NE(ErrorOf([&] { w->Show(true); }), 0);

  s->callStackAvailable = false;
  try {
    UserServices()->CreateCallStackWindow();
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), 429);
    EXPECT_EQ(e.Description(), "ActiveX component can't create object");
  }
  // The refused creation is not counted: the figure stays at the one window made above.
  EXPECT_EQ(s->callStackWindowsCreated, 1);
}

TEST(ScriptedUserServices, ScopesRestoreThePreviousServicesAndWindowsOutliveThem) {
  // Kept so that the last line can put it back. The test replaces the process-wide services, and
  // later tests in the same process would otherwise run with the replacement.
  auto before = UserServices();
  ASSERT_TRUE(before);
  Ref<ICallStackWindow> window;
  {
    ScopedScriptedServices s;
    EXPECT_EQ(UserServices().get(), static_cast<IUserServices*>(&*s));
    window = UserServices()->CreateCallStackWindow();
  }
  EXPECT_EQ(UserServices(), before);
  window->SetText("after the scope");  // a dead log: nothing happens, nothing breaks
  window->Show(false);
  SetUserServices(nullptr);  // back to a scripted stand-in, never to none
  EXPECT_TRUE(As<ScriptedUserServices>(UserServices()));
  SetUserServices(before);
}

// The sum is held at the maximum: 99 + 5 gives 100, not 104. INT32_MAX - 1 + 5 does not fit in 32
// bits, so adding first and comparing afterwards would overflow.
TEST(StepProgressor, StepsUpToTheMaximumAndNeverOverflows) {
  const struct {
    int32_t position, step, max, after;
  } cases[] = {
      {0, 1, 100, 1},
      {99, 5, 100, 100},
      {INT32_MAX - 1, 5, INT32_MAX, INT32_MAX},
      {INT32_MAX, 1, INT32_MAX, INT32_MAX},
  };
  for (const auto& c : cases) {
    StepProgressor p;
    p.Position = c.position;
    p.StepValue = c.step;
    p.MaxRange = c.max;
    p.Step();
    EXPECT_EQ(p.Position, c.after) << c.position << " + " << c.step;
  }
}

// A task's reporter moves the progressor and tells its watcher each time; the text is what a
// status bar shows, with the total when the task knows it.
TEST(StepProgressor, AReporterShowsTheCountOfTheTotalToItsWatcher) {
  StepProgressor p;
  std::vector<std::string> seen;
  p.Changed = [&](const StepProgressor& q) {
    seen.push_back((q.Visible ? "" : "hidden ") + q.Text());
  };
  const Progress report = p.Reporter("Loading");
  report(0, 0);
  report(7, 0);
  report(8, 20);
  // A plain Step keeps the label and total of the last report, so 8 of 20 becomes 9 of 20.
  p.Step();
  report(int64_t{1} << 40, int64_t{1} << 41);  // beyond 32 bits: held at the top
  // Hide tells the watcher too, with Visible already false by then, which gives the last entry its
  // "hidden" prefix.
  p.Hide();
  EXPECT_EQ(seen, (std::vector<std::string>{"Loading: 0", "Loading: 7", "Loading: 8 of 20",
                                            "Loading: 9 of 20", "Loading: 2147483647 of 2147483647",
                                            "hidden Loading: 2147483647 of 2147483647"}));
}

}  // namespace
}  // namespace platform
