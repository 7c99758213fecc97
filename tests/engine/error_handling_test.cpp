/*
 * Checks how an error becomes something the user sees. ReportError builds a text from the
 * location, number and description, then shows it in a message box or, in mode 4, in a call-stack
 * window that is kept for later reports. If the window cannot be made or used, the report falls
 * back to the box, and nothing may escape to the caller. The tests read the recorded calls of the
 * scripted services, or put a failing host in their place and restore the previous one afterwards.
 */
#include "engine/error_handling.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/framework/framework.h"
#include "tests/support/fake_chart_dialog.h"

namespace {

using namespace platform;
using ErrorHandling::ReportError;

// What a report of error 13 from "Proc Unit Line : 20" shows.
constexpr const char* kMessageBoxText =
    "An error has occured in the application.   Record the call stack sequence\r\n"
    "and the description of the error.\r\n\r\n"
    "Error Call Stack Sequence \r\n\tProc Unit Line : 20\r\n"
    "\r\nError Number \r\n\t13\r\nDescription\r\n\tType mismatch\r\n\r\n";
// Only the heading differs from the message box text; from the location onwards the two are the
// same.
constexpr const char* kCallStackText =
    "Record Call Stack Sequence - Bottom line is error line.\r\n\r\n\tProc Unit Line : 20\r\n"
    "\r\nError Number \r\n\t13\r\nDescription\r\n\tType mismatch\r\n\r\n";

class ErrorHandlingTest : public testing_support::EngineTest {
 protected:
  // Sends the one error that both expected texts describe, so that only the mode varies between
  // tests.
  void Report(int16_t mode) {
    ReportError(true, "Proc Unit Line : 20", 13, "the source", "Type mismatch", mode);
  }
  // Keeps the order of the calls, so a test can check the sequence and not just that a call was
  // made.
  std::vector<std::string> Kinds() const {
    std::vector<std::string> kinds;
    for (const auto& call : services->Calls()) kinds.push_back(call.kind);
    return kinds;
  }
};

// Zero stands for an unknown line and gives an empty string, not "Line : 0".
TEST_F(ErrorHandlingTest, FormatErrorLineLeavesLineZeroOut) {
  EXPECT_EQ(ErrorHandling::FormatErrorLine(0), "");
  EXPECT_EQ(ErrorHandling::FormatErrorLine(7), "Line : 7");
  EXPECT_EQ(ErrorHandling::FormatErrorLine(1230), "Line : 1230");
}

TEST_F(ErrorHandlingTest, LocationPiecesJoinWithoutSeparators) {
  struct Case {
    const char* literal;
    const char* unit;
    int32_t line;
    const char* location;
  } cases[] = {
      {"MakeBarChartSymbol", "Grafuna_v9_2", 30, "MakeBarChartSymbolGrafuna_v9_2 Line : 30"},
      {"CreateLeader", "Grafuna_v9_2", 0, "CreateLeaderGrafuna_v9_2 "},
      {"DeleteGraphicLayer ", "Grafuna_v9_2", 0, "DeleteGraphicLayer Grafuna_v9_2 "},
      {"GetMapLayers ", "Grafuna_v9_2", 40, "GetMapLayers Grafuna_v9_2 Line : 40"},
      {"TranslateOpenSaveGraphLayer", "TranslateGrafuna", 10,
       "TranslateOpenSaveGraphLayerTranslateGrafuna Line : 10"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorHandling::UnitLocation(c.literal, c.unit, c.line), c.location) << c.literal;
  EXPECT_EQ(ErrorHandling::kEngineUnit, "Grafuna_v9_2");
}

TEST_F(ErrorHandlingTest, MessageBoxModeBeepsThenShowsTheWholeReport) {
  Report(ErrorHandling::kModeMessageBox);
  // Stops the test unless there are exactly two calls, as the box is read by index below.
  ASSERT_EQ(Kinds(), (std::vector<std::string>{"Beep", "MsgBox"}));
  const auto& box = services->Calls()[1];
  EXPECT_EQ(box.text, kMessageBoxText);
  EXPECT_EQ(box.title, "Unexpected Program Error");
  EXPECT_EQ(box.style, msgbox::Exclamation | msgbox::OKOnly);
  // The error's source is accepted as an argument but left out of the text.
  EXPECT_EQ(box.text.find("the source"), std::string::npos);
}

// The box is mode 1 and the window mode 4, so 0 and 2 match neither constant; each still gives a
// box, and no window is created.
TEST_F(ErrorHandlingTest, AnyModeButFourIsTheMessageBox) {
  ReportError(true, "X ", 5, "", "d", 0);
  ReportError(true, "X ", 5, "", "d", 2);
  EXPECT_EQ(services->CallsOf("MsgBox").size(), 2u);
  EXPECT_TRUE(services->CallsOf("CallStack.Create").empty());
}

TEST_F(ErrorHandlingTest, CallStackModeShowsTheWindowWithoutBeep) {
  Report(ErrorHandling::kModeCallStack);
  // The text is set before the window is shown, so it does not appear with an earlier report's
  // text.
  ASSERT_EQ(Kinds(),
            (std::vector<std::string>{"CallStack.Create", "CallStack.SetText", "CallStack.Show"}));
  EXPECT_EQ(services->Calls()[1].text, kCallStackText);
}

TEST_F(ErrorHandlingTest, LaterCallStackReportsReuseTheWindowWithTheirOwnText) {
  Report(ErrorHandling::kModeCallStack);
  ReportError(true, "Other Line : 5", 91, "", "Object variable not set",
              ErrorHandling::kModeCallStack);
  EXPECT_EQ(services->callStackWindowsCreated, 1);
  const auto texts = services->CallsOf("CallStack.SetText");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].text,
            "Record Call Stack Sequence - Bottom line is error line.\r\n\r\n\tOther Line : 5\r\n"
            "\r\nError Number \r\n\t91\r\nDescription\r\n\tObject variable not set\r\n\r\n");
  EXPECT_EQ(services->CallsOf("CallStack.Show").size(), 2u);
}

// A report must reach the user even when the call-stack window is missing or broken, and must
// never raise into the error trap that made it.
TEST_F(ErrorHandlingTest, CallStackWindowMissingFallsBackToTheMessageBox) {
  services->callStackAvailable = false;
  EXPECT_NO_THROW(Report(ErrorHandling::kModeCallStack));
  ASSERT_EQ(services->CallsOf("MsgBox").size(), 1u);
  EXPECT_EQ(services->CallsOf("MsgBox")[0].text, kMessageBoxText);
  // The fallback takes the whole message box path, beep included.
  EXPECT_EQ(services->CallsOf("Beep").size(), 1u);

  // Once the window class is there again, the next report uses it.
  services->callStackAvailable = true;
  // Drops the first report's box, so that the check for no box covers the second report alone.
  services->ClearCalls();
  Report(ErrorHandling::kModeCallStack);
  EXPECT_EQ(services->CallsOf("CallStack.SetText").size(), 1u);
  EXPECT_TRUE(services->CallsOf("MsgBox").empty());
}

TEST_F(ErrorHandlingTest, FailingCallStackWindowIsDroppedAndTheReportShownInTheBox) {
  // Here the window can be created but fails in use, unlike the case above where there is none to
  // be had.
  services->callStackFails = true;
  EXPECT_NO_THROW(Report(ErrorHandling::kModeCallStack));
  ASSERT_EQ(services->CallsOf("MsgBox").size(), 1u);
  EXPECT_EQ(services->CallsOf("MsgBox")[0].text, kMessageBoxText);

  services->callStackFails = false;
  Report(ErrorHandling::kModeCallStack);
  // Two creations show that the failed window was not kept. The calls are not cleared in between,
  // so the single box is still the one from the first report.
  EXPECT_EQ(services->callStackWindowsCreated, 2);
  EXPECT_EQ(services->CallsOf("MsgBox").size(), 1u);
}

// A host whose every user-facing call fails.
class BrokenServices final : public IUserServices {
 public:
  int32_t MsgBox(const std::string&, int32_t, const std::string&) override { Fail(); }
  void Beep() override { Fail(); }
  Ref<ICallStackWindow> CreateCallStackWindow() override { Fail(); }
  std::string FileDialog(const FileDialogRequest&) override { Fail(); }
  Ref<ISymbol> SelectSymbol(const Ref<ISymbol>&) override { Fail(); }
  Ref<IColor> SelectColor(const Ref<IColor>&) override { Fail(); }
  bool ShellOpen(const std::string&) override { Fail(); }

 private:
  // Being noreturn, it lets the overrides that have a result call it without a return statement.
  [[noreturn]] static void Fail() { Raise(kErrInvalidCall, "host", "unavailable"); }
};

// A host that cannot beep and has no call-stack window; it records the boxes it shows.
class SilentServices final : public IUserServices {
 public:
  // Title and text are joined into one string, so one comparison covers both, and the vector's
  // length tells how often a box was shown.
  int32_t MsgBox(const std::string& text, int32_t, const std::string& title) override {
    boxes.push_back(title + ": " + text);
    return msgbox::ResultOK;
  }
  void Beep() override { Raise(kErrInvalidCall, "host", "no sound"); }
  Ref<ICallStackWindow> CreateCallStackWindow() override {
    Raise(429, "host", "ActiveX component can't create object");
  }
  std::string FileDialog(const FileDialogRequest&) override { return {}; }
  Ref<ISymbol> SelectSymbol(const Ref<ISymbol>&) override { return nullptr; }
  Ref<IColor> SelectColor(const Ref<IColor>&) override { return nullptr; }
  bool ShellOpen(const std::string&) override { return false; }
  std::vector<std::string> boxes;
};

// In the message box mode and on the call-stack window's fallback alike.
TEST_F(ErrorHandlingTest, FailingBeepStillShowsTheMessageBox) {
  // The services are shared by the whole process; this reference keeps the fixture's host so that
  // it can be put back after the loop.
  auto previous = UserServices();
  for (int16_t mode : {ErrorHandling::kModeMessageBox, ErrorHandling::kModeCallStack}) {
    // A new host for each mode starts with no boxes, so exactly one is expected each time. In
    // call-stack mode two failures come in a row, the window's creation and then the beep, and the
    // box must still follow.
    auto silent = New<SilentServices>();
    SetUserServices(silent);
    EXPECT_NO_THROW(Report(mode)) << mode;
    EXPECT_EQ(silent->boxes,
              std::vector<std::string>{std::string("Unexpected Program Error: ") + kMessageBoxText})
        << mode;
  }
  SetUserServices(previous);
}

TEST_F(ErrorHandlingTest, ReportNeverRaisesEvenWhenNothingCanBeShown) {
  auto previous = UserServices();
  SetUserServices(New<BrokenServices>());
  // In this mode the window, the beep and the box all raise in turn. With nothing left to try the
  // report is lost, but the caller carries on.
  EXPECT_NO_THROW(Report(ErrorHandling::kModeCallStack));
  EXPECT_NO_THROW(Report(ErrorHandling::kModeMessageBox));
  SetUserServices(previous);
}

TEST_F(ErrorHandlingTest, CaughtExceptionsReportTheirNumberAndDescription) {
  try {
    Raise(kErrSubscript, "platform", "Subscript out of range");
  } catch (...) {
    // Takes no exception argument and reads the one being handled, so it has to be called inside a
    // catch block.
    ErrorHandling::ReportCurrentException("A ", ErrorHandling::kModeCallStack);
  }
  try {
    // A standard exception has no number of its own: it is reported as 5 with what() as the
    // description, while a raised error keeps its number, here 9.
    throw std::runtime_error("disk on fire");
  } catch (const std::exception& e) {
    ErrorHandling::ReportException("B ", e, ErrorHandling::kModeMessageBox);
  }
  // One report went to the window and the other to the box; both come back in order, split into
  // their parts.
  const auto reports = testing_support::ShownReports(*services);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].mode, 4);
  EXPECT_EQ(reports[0].location, "A ");
  EXPECT_EQ(reports[0].number, "9");
  EXPECT_EQ(reports[0].description, "Subscript out of range");
  EXPECT_EQ(reports[1].mode, 1);
  EXPECT_EQ(reports[1].number, "5");
  EXPECT_EQ(reports[1].description, "disk on fire");
}

}  // namespace
