// The dialog's load and the language switch.
#include "dialog/decimal_separator.h"
#include "dialog/default_symbols.h"
#include "dialog/frm_grafuna.h"
#include "dialog/grafuna_design.h"
#include "dialog/line_symbols.h"
#include "dialog/traps.h"
#include "engine/layer_file.h"
#include "engine/map_layers.h"
#include "engine/state.h"
#include "language/form_target.h"
#include "platform/runtime/vb.h"

namespace frmGrafuna_ListView {

using namespace platform;

namespace {

constexpr std::string_view kLoadLocation = "Form Grafuna Load";
constexpr std::string_view kRussian = "Русский";
constexpr std::string_view kEnglish = "English";

}  // namespace

// ---- Load ---------------------------------------------------------------------------------

void FrmGrafuna::Form_Load() {
  ApplyLegendSuffixSwitches();
  // Each phase has its own trap and report: a failure listing the layers still leaves the
  // symbols, the language, both message tables and the default values in place.
  // A reload starts from the design's placement caption again.
  placementCaptionShown_ = false;
  using Phase = void (FrmGrafuna::*)(int32_t&);
  for (const Phase phase : {&FrmGrafuna::LoadSeparatorsAndEngine, &FrmGrafuna::LoadLayerLists,
                            &FrmGrafuna::LoadFirstTab, &FrmGrafuna::LoadDefaultSymbols,
                            &FrmGrafuna::LoadFolder, &FrmGrafuna::LoadLanguage,
                            &FrmGrafuna::LoadSizeDefaults, &FrmGrafuna::LoadLegendSuffixes}) {
    Trap(kLoadLocation, [this, phase](int32_t& line) { (this->*phase)(line); });
  }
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
}

void FrmGrafuna::LoadFirstTab(int32_t& line) {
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
      MakeRgb(0, 0, 0), "Arial", 10, Language == kRussian ? "поле" : "field",
      static_cast<int32_t>(VAlign::Center), static_cast<int32_t>(HAlign::Left));
  ShowSymbol("CmdLegendTextSymbol", pLegendTextSymbol);
}

void FrmGrafuna::LoadFolder(int32_t& line) {
  line = 16;
  initDir = Plotvik::GetDocumentPath(true);
}

void FrmGrafuna::LoadLanguage(int32_t& line) {
  line = 17;
  // A language the list does not hold reads as English, as the message tables do; choosing
  // the row runs the language switch, which sets Language to the row's text.
  auto& languages = Get<ComboBox>("CmbLanguage");
  std::string row(kEnglish);
  for (int32_t r = 0; r < languages.ListCount(); ++r) {
    if (languages.List(r) == Language) row = Language;
  }
  languages.SetText(row);
}

void FrmGrafuna::LoadSizeDefaults(int32_t& line) {
  line = 18;
  // From here on the chart size follows the values.
  Get<ToggleButton>("TglBtnLockMin").SetValue(true);
  line = 19;
  Get<TextBox>("TxtMaxValue").SetText("8");
  Get<TextBox>("TxtMinValue").SetText("0.5");
  Get<TextBox>("TxtMinValueMM").SetText("1");
  line = 20;
  WriteSize("TxtChartMarkerSize", ChartSizeResult());
}

void FrmGrafuna::LoadLegendSuffixes(int32_t& line) {
  line = 21;
  const bool russian = Language == kRussian;
  Get<TextBox>("txtLegendSuffixMin").SetText(russian ? "мин." : "min.");
  Get<TextBox>("txtLegendSuffixMax").SetText(russian ? "макс." : "max.");
}

// ---- Language and message texts -----------------------------------------------------------

void FrmGrafuna::CmbLanguage_Click() {
  // No trap of its own: a failure goes to the caller (the load's trap, or the dispatcher that
  // reports it), but the person stays on the tab they were on.
  auto& tabs = Get<SSTab>("SSTab");
  struct KeepTab {
    SSTab& tabs;
    int16_t tab;
    ~KeepTab() {
      try {
        if (tabs.Tab() != tab) tabs.SetTab(tab);
      } catch (...) {
      }
    }
  } keepTab{tabs, tabs.Tab()};

  Language = Get<ComboBox>("CmbLanguage").Text();
  TranslateGrafuna::FormTarget target(*this);
  TranslateGrafuna::TranslateMainForm(target, Language);
  SetMessageTexts();
  Plotvik::SetMessageTexts();
  ShowDynamicCaptions();
}

void FrmGrafuna::SetMessageTexts() {
  const auto& table = MessageTextsFor(Language);
  for (size_t i = 0; i < table.size(); ++i) messageTexts_[i] = std::string(table[i]);
}

void FrmGrafuna::ShowDynamicCaptions() {
  // The translation gave the captions their fixed texts; the state they show comes back.
  ChekSelectedOnLayer();
  const int16_t placement = ChosenPlacement();
  if (placementCaptionShown_ && placement >= 0) OpChartPosition_Click(placement);
}

}  // namespace frmGrafuna_ListView
