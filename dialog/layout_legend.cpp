// The legend of the chart rows on the page layout, and the switches of its minimum and maximum
// lines.
#include "dialog/frm_grafuna.h"
#include "dialog/page_legend.h"

namespace frmGrafuna_ListView {

using namespace platform;

// Number boxes are taken as raw text here, so a mistyped number raises nothing at this point; it
// comes up once the free CreateLegend reads the settings.
LegendSettings FrmGrafuna::ReadLegendSettings() {
  const auto text = [this](const char* box) { return Get<TextBox>(box).Text(); };
  const auto ticked = [this](const char* box) { return Get<CheckBox>(box).Ticked(); };
  LegendSettings s;
  s.txtLegendWidth = text("txtLegendWidth");
  s.txtLegendHeight = text("txtLegendHeight");
  s.txtLegendZazorW = text("txtLegendZazorW");
  s.txtLegendZazorH = text("txtLegendZazorH");
  s.txtLegendPrefix = text("txtLegendPrefix");
  s.ChkAddLegendMin = ticked("ChkAddLegendMin");
  s.txtLegendSuffixMin = text("txtLegendSuffixMin");
  s.ChkAddLegendMax = ticked("ChkAddLegendMax");
  s.txtLegendSuffixMax = text("txtLegendSuffixMax");
  s.TxtMinValue = text("TxtMinValue");
  s.TxtMaxValue = text("TxtMaxValue");
  s.txtChartSpacing = text("txtChartSpacing");
  s.TxtChartWidth = text("TxtChartWidth");
  s.TxtChartMarkerSize = text("TxtChartMarkerSize");
  s.Txt3DThickness = text("Txt3DThickness");
  s.Chk3D = ticked("Chk3D");
  // Row order matters: with two or more rows the first gets the bar of the minimum and the last
  // the bar of the maximum, and a row's place is the number in its element names.
  for (const auto& row : FieldRows().Rows())
    s.Rows.push_back(LegendRow{row.caption, row.imageKey, row.symbol});
  s.pLegendTextSymbol = As<ITextSymbol>(pLegendTextSymbol);
  s.CmbLayers = Get<ComboBox>("CmbLayers").Text();
  s.Language = Language;
  s.pMxDoc = pMxDoc;
  s.pMap = pMap;
  return s;
}

// The namespace qualifier is needed: inside the class the plain name finds this member, which
// takes no argument and hides the free function.
void FrmGrafuna::CreateLegend() { frmGrafuna_ListView::CreateLegend(ReadLegendSettings()); }

void FrmGrafuna::CmdCreateLegend_Click() { CreateLegend(); }

void FrmGrafuna::ChkAddLegendMin_Click() {
  Get<TextBox>("txtLegendSuffixMin")
      .SetEnabled(LegendSuffixEnabled(Get<CheckBox>("ChkAddLegendMin").Value()));
}

void FrmGrafuna::ChkAddLegendMax_Click() {
  Get<TextBox>("txtLegendSuffixMax")
      .SetEnabled(LegendSuffixEnabled(Get<CheckBox>("ChkAddLegendMax").Value()));
}

// Runs both click handlers directly, so the suffix boxes match their check boxes without a click
// having happened.
void FrmGrafuna::ApplyLegendSuffixSwitches() {
  ChkAddLegendMin_Click();
  ChkAddLegendMax_Click();
}

}  // namespace frmGrafuna_ListView
