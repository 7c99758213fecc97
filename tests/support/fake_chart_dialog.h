#pragma once
// A stand-in for the main dialog and the engine state its load sets, with helpers that read
// back the error reports a test made.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/dialog_values/chart_dialog_values.h"
#include "engine/state.h"

namespace testing_support {

// The dialog with the values the engine tests start from (simple line and text symbols, a
// range of 0 to 100), counting how often it was hidden and shown again.
class FakeChartDialog : public Plotvik::ChartDialogValues {
 public:
  FakeChartDialog();

  int timesHidden = 0;
  int timesShown = 0;

  void SetVisible(bool v) override {
    if (v && !visible) ++timesShown;
    if (!v && visible) ++timesHidden;
    visible = v;
  }
};

// Installs a fake dialog as the engine's main dialog for a scope, with the engine's document,
// map and application set and its message texts filled; restores the empty state afterwards.
class ScopedEngine {
 public:
  ScopedEngine();
  ~ScopedEngine();
  ScopedEngine(const ScopedEngine&) = delete;
  ScopedEngine& operator=(const ScopedEngine&) = delete;

  FakeChartDialog dialog;
  platform::Ref<platform::Application> app;
  platform::Ref<platform::MxDocument> doc;
  platform::Ref<platform::Map> map;
};

// A test with a scripted host and the engine installed; the error reporter's call-stack
// window starts afresh and is dropped afterwards.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  platform::ScopedScriptedServices services;
  ScopedEngine engine;
};

// One error report as the user saw it, read back from the recorded calls: mode 4 from the
// call-stack window's texts, mode 1 from the "Unexpected Program Error" message boxes.
struct ShownReport {
  int mode = 0;
  std::string location;
  std::string number;
  std::string description;
};
std::vector<ShownReport> ShownReports(const platform::ScriptedUserServices& services);
// Success when exactly one report was shown, in the mode, at the location and, unless the
// number is empty, of that error number.
::testing::AssertionResult ShowedOneReport(const platform::ScriptedUserServices& services, int mode,
                                           const std::string& location,
                                           const std::string& number = "");

}  // namespace testing_support
