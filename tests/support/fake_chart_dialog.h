#pragma once
// A stand-in for the main dialog: every control the engine reads, as a plain member holding
// the dialog's design values.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/chart_dialog.h"
#include "engine/state.h"

namespace testing_support {

class FakeChartDialog : public Plotvik::IChartDialog {
 public:
  FakeChartDialog();

  std::string language = "English";
  std::string minValue = "0";
  std::string maxValue = "100";
  std::string nullValue = "0";
  std::string signNumber = "4";
  std::string chartSpacing = "1";
  std::string chartWidth = "6";
  std::string chartMarkerSize = "40";
  std::string thickness3D = "4";
  std::string key = "NAME";
  std::string labelDistance = "0";
  std::string leaderWidth = "1";
  std::string minLabelValue = "0";
  std::string oldChartLayer;
  platform::Variant check3D = int16_t{0};
  platform::Variant showLeader = int16_t{0};
  platform::Variant labelDiagramm = int16_t{0};
  platform::Variant saveLyrFile = int16_t{0};
  int32_t leaderColor = 0;
  platform::Ref<platform::ILineSymbol> leaderLineSymbol;
  platform::Ref<platform::ITextSymbol> labelTextSymbol;
  platform::Ref<platform::ILineSymbol> zigZagLineSymbol;
  std::string initialDir;
  platform::CommonDialog commonDialog;
  bool visible = true;
  int timesHidden = 0;
  int timesShown = 0;

  std::string Language() const override { return language; }
  std::string TxtMinValue() const override { return minValue; }
  std::string TxtMaxValue() const override { return maxValue; }
  std::string TxtNullValue() const override { return nullValue; }
  std::string TxtSignNumber() const override { return signNumber; }
  std::string txtChartSpacing() const override { return chartSpacing; }
  std::string TxtChartWidth() const override { return chartWidth; }
  std::string TxtChartMarkerSize() const override { return chartMarkerSize; }
  std::string Txt3DThickness() const override { return thickness3D; }
  std::string CmbKey() const override { return key; }
  std::string TxtLabelDistance() const override { return labelDistance; }
  std::string TxtLeaderWidth() const override { return leaderWidth; }
  std::string TxtMinLabelValue() const override { return minLabelValue; }
  std::string CmbOldChartLayer() const override { return oldChartLayer; }
  platform::Variant Chk3D() const override { return check3D; }
  platform::Variant ChkShowLeader() const override { return showLeader; }
  platform::Variant ChkLabelDiagramm() const override { return labelDiagramm; }
  platform::Variant ChkSaveLyrFile() const override { return saveLyrFile; }
  int32_t CmdLeaderColor() const override { return leaderColor; }
  platform::Ref<platform::ILineSymbol> pLeaderLineSymbol() const override {
    return leaderLineSymbol;
  }
  platform::Ref<platform::ITextSymbol> pLabelTextSymbol() const override {
    return labelTextSymbol;
  }
  platform::Ref<platform::ILineSymbol> pZigZagLineSymbol() const override {
    return zigZagLineSymbol;
  }
  std::string initDir() const override { return initialDir; }
  void set_initDir(const std::string& folder) override { initialDir = folder; }
  platform::CommonDialog& CommonDialog1() override { return commonDialog; }
  bool Visible() const override { return visible; }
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
::testing::AssertionResult ShowedOneReport(const platform::ScriptedUserServices& services,
                                           int mode, const std::string& location,
                                           const std::string& number = "");

}  // namespace testing_support
