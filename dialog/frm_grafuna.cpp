#include "dialog/frm_grafuna.h"

#include "dialog/decimal_separator.h"
#include "dialog/default_symbols.h"
#include "dialog/grafuna_design.h"
#include "dialog/line_symbols.h"
#include "dialog/traps.h"
#include "engine/layer_file.h"
#include "engine/map_layers.h"
#include "engine/state.h"
#include "platform/runtime/vb.h"

namespace frmGrafuna_ListView {

using namespace platform;

FrmGrafuna::FrmGrafuna() : Form(frmGrafunaDesign()) { BindHandlers(); }

FrmGrafuna::~FrmGrafuna() {
  set_m_pFLayerWithEvent(nullptr);
  if (Plotvik::frmGrafuna == &settings_) Plotvik::frmGrafuna = nullptr;
}

FrmGrafuna& frmGrafuna() { return DefaultForm<FrmGrafuna>::Get(); }

void FrmGrafuna::BindHandlers() {
  using E = Event;
  const auto on = [this](const char* control, E event, void (FrmGrafuna::*handler)()) {
    On(control, event, [this, handler](const EventArgs&) { (this->*handler)(); });
  };
  on("CmdCancel", E::Click, &FrmGrafuna::CmdCancel_Click);
  on("CmbLanguage", E::Click, &FrmGrafuna::CmbLanguage_Click);

  on("CmbLayers", E::Change, &FrmGrafuna::CmbLayers_Change);
  on("CmbLayers", E::Click, &FrmGrafuna::CmbLayers_Click);
  on("CmdRefreshLayers", E::Click, &FrmGrafuna::CmdRefreshLayers_Click);
  on("CmdFieldsTo", E::Click, &FrmGrafuna::CmdFieldsTo_Click);
  on("LstFields", E::DblClick, &FrmGrafuna::LstFields_DblClick);
  on("CmdFieldsBack", E::Click, &FrmGrafuna::CmdFieldsBack_Click);
  on("CmdFieldsBackAll", E::Click, &FrmGrafuna::CmdFieldsBackAll_Click);
  On("LstViewFields", E::ColumnClick,
     [this](const EventArgs& e) { LstViewFields_ColumnClick(e.Column); });

  On("CmdUpDown", E::Click, [this](const EventArgs& e) { CmdUpDown_Click(e.Index); });
  on("CmdRandomStyles", E::Click, &FrmGrafuna::CmdRandomStyles_Click);

  on("CmdDiagrOutLine", E::Click, &FrmGrafuna::CmdDiagrOutLine_Click);
  on("CmdLeaderLine", E::Click, &FrmGrafuna::CmdLeaderLine_Click);
  on("CmdLabelTextSymbol", E::Click, &FrmGrafuna::CmdLabelTextSymbol_Click);
  on("CmdLegendTextSymbol", E::Click, &FrmGrafuna::CmdLegendTextSymbol_Click);
  on("CmdZigZagLine", E::Click, &FrmGrafuna::CmdZigZagLine_Click);
  on("CmdLeaderColor", E::Click, &FrmGrafuna::CmdLeaderColor_Click);
  on("CmdOutlineColor", E::Click, &FrmGrafuna::CmdOutlineColor_Click);
  on("CmdFont", E::Click, &FrmGrafuna::CmdFont_Click);
  on("LstViewFields", E::DblClick, &FrmGrafuna::LstViewFields_DblClick);
  On("LstViewFields", E::MouseUp, [this](const EventArgs& e) { LstViewFields_MouseUp(e.Button); });
  on("mnuAllElements", E::Click, &FrmGrafuna::mnuAllElements_Click);
  on("mnuSelectedElements", E::Click, &FrmGrafuna::mnuSelectedElements_Click);
  on("TxtOutlineWidth", E::Change, &FrmGrafuna::TxtOutlineWidth_Change);
  on("TxtLeaderWidth", E::Change, &FrmGrafuna::TxtLeaderWidth_Change);
  on("TxtOutlineWidth", E::LostFocus, &FrmGrafuna::TxtOutlineWidth_LostFocus);
  on("TxtLeaderWidth", E::LostFocus, &FrmGrafuna::TxtLeaderWidth_LostFocus);
  on("TxtFontName", E::Change, &FrmGrafuna::FontBoxes_Change);
  on("TxtFontSize", E::Change, &FrmGrafuna::FontBoxes_Change);

  BindToolsAndLegend();

  // The handlers of the value range, chart size and placement options, the OK button, the
  // parameter and legend files come with those commands.
}

// ---- Load, unload, hide -------------------------------------------------------------------

void FrmGrafuna::Form_Load() {
  ApplyLegendSuffixSwitches();
  // One trap for every step: the first failing step ends the load, and the dialog shows with
  // what was set so far.
  Trap("Form Grafuna Load", [this](int32_t& line) {
    LoadSeparatorsAndEngine(line);
    LoadLayerLists(line);
    LoadDefaultSymbols(line);
    LoadLanguage(line);
  });
}

void FrmGrafuna::LoadSeparatorsAndEngine(int32_t& line) {
  line = 1;
  sDecSeparator = DecimalSeparator::GetDecimalSeparator();
  line = 2;
  sNotDecSeparator = DecimalSeparator::NotDecSeparator(sDecSeparator);
  line = 3;
  Plotvik::pMap = pMap;
  Plotvik::pMxDoc = pMxDoc;
  Plotvik::m_pApp = m_pApp;
  Plotvik::frmGrafuna = &settings_;
  line = 4;
  pFieldsSymbolArray = New<BarChartSymbol>();
  line = 5;
  Plotvik::sDecSeparator = sDecSeparator;
  Plotvik::sNotDecSeparator = sNotDecSeparator;
}

void FrmGrafuna::LoadLayerLists(int32_t& line) {
  line = 6;
  LayerColl = Plotvik::GetMapLayers(true);
  line = 7;
  auto& layers = Get<ComboBox>("CmbLayers");
  for (const auto& layer : LayerColl) layers.AddItem(layer->Name());
  line = 8;
  if (!LayerColl.empty()) {
    layers.SetText(layers.List(0));
    std::string first = layers.List(0);
    PopulateGraphLayers(first);
  }
  line = 9;
  Get<SSTab>("SSTab").SetTab(kTabGeneral);
}

void FrmGrafuna::LoadDefaultSymbols(int32_t& line) {
  line = 10;
  {
    double width = 0;
    if (!ReadWidth("TxtOutlineWidth", width)) Raise(kErrTypeMismatch, std::string(kFormName));
    basMakeSymbols::OutlineWidth = width;
  }
  line = 11;
  pLabelTextSymbol = basMakeSymbols::MakeTextSymbol(MakeRgb(0, 0, 0), "Arial Narrow", 6, "2.8",
                                                    static_cast<int32_t>(VAlign::Center),
                                                    static_cast<int32_t>(HAlign::Left));
  ShowSymbol("CmdLabelTextSymbol", pLabelTextSymbol);
  // The break marks, outlines and leaders are solid cartographic lines with butt caps.
  const auto solidLine = [](double width, int32_t rgb) {
    auto symbol = basDrawSymbol::MakeCartographicLineSymbol();
    symbol->Template = {{0.0, 0.0}};
    symbol->Interval = 1;
    symbol->SetWidth(width);
    symbol->SetColor(basMakeSymbols::MakeRgbColor(rgb));
    symbol->Cap = LineCap::Butt;
    return Ref<ISymbol>(symbol);
  };
  line = 12;
  pZigZagLineSymbol = solidLine(1, 0xFFFFFF);
  ShowSymbol("CmdZigZagLine", pZigZagLineSymbol);
  line = 13;
  pDiagrOutLineSymbol = solidLine(basMakeSymbols::OutlineWidth, 0);
  ShowSymbol("CmdDiagrOutLine", pDiagrOutLineSymbol);
  line = 14;
  pLeaderLineSymbol = solidLine(0.5, 0);
  ShowSymbol("CmdLeaderLine", pLeaderLineSymbol);
  line = 15;
  pLegendTextSymbol = basMakeSymbols::MakeTextSymbol(
      MakeRgb(0, 0, 0), "Arial", 10, Language == "Русский" ? "поле" : "field",
      static_cast<int32_t>(VAlign::Center), static_cast<int32_t>(HAlign::Left));
  ShowSymbol("CmdLegendTextSymbol", pLegendTextSymbol);
  line = 16;
  initDir = Plotvik::GetDocumentPath(true);
}

void FrmGrafuna::LoadLanguage(int32_t& line) {
  line = 17;
  // A Language that is none of the list's rows fails here, and the load ends.
  Get<ComboBox>("CmbLanguage").SetText(Language);
  // The lock, the default values and the chart size follow here with the value-range
  // calculators.
}

void FrmGrafuna::Form_Unload(int16_t& /*cancel*/) {
  m_pApp = nullptr;
  pMxDoc = nullptr;
  pMap = nullptr;
  Plotvik::DetachEngine();
  pFieldsSymbolArray = nullptr;
  set_m_pFLayerWithEvent(nullptr);
  // The controls go with the form; a reload starts from the design again.
  rows_.Clear();
}

void FrmGrafuna::CmdCancel_Click() {
  m_pApp = nullptr;
  pMxDoc = nullptr;
  pMap = nullptr;
  Hide();
}

// ---- Language and message texts -----------------------------------------------------------

void FrmGrafuna::CmbLanguage_Click() {
  Language = Get<ComboBox>("CmbLanguage").Text();
  // The translation of the captions comes with the interface language.
  SetMessageTexts();
  Plotvik::SetMessageTexts();
}

void FrmGrafuna::SetMessageTexts() {
  const auto& table = MessageTextsFor(Language);
  for (size_t i = 0; i < table.size(); ++i) messageTexts_[i] = std::string(table[i]);
}

// ---- The chart-field rows as others read them ---------------------------------------------

const ChartFieldRows& FrmGrafuna::FieldRows() {
  if (Loaded()) ReadRowViews();
  return rows_;
}

// ---- What the engine reads ----------------------------------------------------------------

std::string GrafunaChartSettings::Text(const char* control) const {
  return form_.Controls().Item(control).Property("Text").ToText();
}

Variant GrafunaChartSettings::Value(const char* control) const {
  return form_.Controls().Item(control).Property("Value");
}

std::string GrafunaChartSettings::Language() const { return form_.Language; }
std::string GrafunaChartSettings::TxtMinValue() const { return Text("TxtMinValue"); }
std::string GrafunaChartSettings::TxtMaxValue() const { return Text("TxtMaxValue"); }
std::string GrafunaChartSettings::TxtNullValue() const { return Text("TxtNullValue"); }
std::string GrafunaChartSettings::TxtSignNumber() const { return Text("TxtSignNumber"); }
std::string GrafunaChartSettings::txtChartSpacing() const { return Text("txtChartSpacing"); }
std::string GrafunaChartSettings::TxtChartWidth() const { return Text("TxtChartWidth"); }
std::string GrafunaChartSettings::TxtChartMarkerSize() const { return Text("TxtChartMarkerSize"); }
std::string GrafunaChartSettings::Txt3DThickness() const { return Text("Txt3DThickness"); }
std::string GrafunaChartSettings::CmbKey() const { return Text("CmbKey"); }
std::string GrafunaChartSettings::TxtLabelDistance() const { return Text("TxtLabelDistance"); }
std::string GrafunaChartSettings::TxtLeaderWidth() const { return Text("TxtLeaderWidth"); }
std::string GrafunaChartSettings::TxtMinLabelValue() const { return Text("TxtMinLabelValue"); }
std::string GrafunaChartSettings::CmbOldChartLayer() const { return Text("CmbOldChartLayer"); }
Variant GrafunaChartSettings::Chk3D() const { return Value("Chk3D"); }
Variant GrafunaChartSettings::ChkShowLeader() const { return Value("ChkShowLeader"); }
Variant GrafunaChartSettings::ChkLabelDiagramm() const { return Value("ChkLabelDiagramm"); }
Variant GrafunaChartSettings::ChkSaveLyrFile() const { return Value("ChkSaveLyrFile"); }

int32_t GrafunaChartSettings::CmdLeaderColor() const {
  return form_.Get<CommandButton>("CmdLeaderColor").BackColor();
}

Ref<ILineSymbol> GrafunaChartSettings::pLeaderLineSymbol() const {
  return As<ILineSymbol>(form_.pLeaderLineSymbol);
}
Ref<ITextSymbol> GrafunaChartSettings::pLabelTextSymbol() const {
  return As<ITextSymbol>(form_.pLabelTextSymbol);
}
Ref<ILineSymbol> GrafunaChartSettings::pZigZagLineSymbol() const {
  return As<ILineSymbol>(form_.pZigZagLineSymbol);
}

std::string GrafunaChartSettings::initDir() const { return form_.initDir; }
void GrafunaChartSettings::set_initDir(const std::string& folder) { form_.initDir = folder; }

CommonDialog& GrafunaChartSettings::CommonDialog1() {
  return form_.Get<CommonDialogControl>("CommonDialog1").Dialog();
}

bool GrafunaChartSettings::Visible() const { return form_.Visible(); }

void GrafunaChartSettings::SetVisible(bool visible) {
  if (visible) {
    form_.Show();
  } else {
    form_.Hide();
  }
}

}  // namespace frmGrafuna_ListView
