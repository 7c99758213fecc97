#pragma once
// The main dialog's controls as plain values, with the dialog's design values and the symbols
// its load makes, for the programs that run the engine without the dialog's form: the host's
// main job, the benchmarks and the engine's tests, which change the values they need.

#include <string>

#include "engine/chart_dialog.h"

namespace Plotvik {

class ChartDialogValues : public IChartDialog {
 public:
  ChartDialogValues();  // the load's symbols

  std::string language = "English";
  std::string minValue = "0.1";
  std::string maxValue = "20";
  std::string nullValue = "0";
  std::string signNumber = "3";
  std::string chartSpacing = "0";
  std::string chartWidth = "10";
  std::string chartMarkerSize = "48";
  std::string thickness3D = "5";
  std::string key;  // the key-field list holds the layer's fields once a layer is chosen
  std::string labelDistance = "0";
  std::string leaderWidth = "0,5";
  std::string minLabelValue = "0,1";
  std::string oldChartLayer;
  platform::Variant check3D = int16_t{0};
  platform::Variant showLeader = int16_t{1};
  platform::Variant labelDiagramm = int16_t{1};
  platform::Variant saveLyrFile = int16_t{0};
  int32_t leaderColor = 0;  // black
  platform::Ref<platform::ILineSymbol> leaderLineSymbol;
  platform::Ref<platform::ITextSymbol> labelTextSymbol;
  platform::Ref<platform::ILineSymbol> zigZagLineSymbol;
  std::string initialDir;
  platform::CommonDialog commonDialog;
  bool visible = true;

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
  platform::Ref<platform::ITextSymbol> pLabelTextSymbol() const override { return labelTextSymbol; }
  platform::Ref<platform::ILineSymbol> pZigZagLineSymbol() const override {
    return zigZagLineSymbol;
  }
  std::string initDir() const override { return initialDir; }
  void set_initDir(const std::string& folder) override { initialDir = folder; }
  platform::CommonDialog& CommonDialog1() override { return commonDialog; }
  bool Visible() const override { return visible; }
  void SetVisible(bool v) override { visible = v; }
};

// The dialog's line symbols as its load makes them: a solid cartographic line (one pattern
// element of mark 0 and gap 0) with butt caps and mitred joins.
platform::Ref<platform::CartographicLineSymbol> MakeDialogLineSymbol(double width, int32_t rgb);

}  // namespace Plotvik
