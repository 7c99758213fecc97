#pragma once
// The main dialog, frmGrafuna: the source layer and its key field, the chart fields with their
// fill symbols, the symbols of labels, leaders, outlines and break marks, and every chart
// option. Its controls come from its design (grafuna_design.h); its declared members are plain
// fields that callers set before they show it. The engine reads it through IChartDialog only.
//
// The dialog's procedures live in files by concern, all members of this class:
//   frm_grafuna.cpp      load, unload, hide, message texts, the engine's view of the dialog
//   layer_lists.cpp      layer lists, the chosen layer's selection, old chart sub-layers
//   field_lists.cpp      layer choice, available fields, moving fields in and out, the
//                        chart-field rows shown in their views (field_rows_view.h)
//   field_order.cpp      field order and random fill symbols
//   symbol_pickers.cpp   symbol buttons, colour buttons, the font boxes, row symbols
//   start_up.cpp         the load in its phases, the language switch
//   value_range.cpp      value range and size calculators, the lock, placement and mode options
//   chart_commands.cpp   OK, the inspection of selected charts, the removal of their labels
//   grafuna_dialog.cpp   the dialog as the command drives it
//   parameter_files.cpp  parameter files and the file prompts
//   legend_files.cpp     legends loaded onto the chart fields, a chart's legend saved

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/field_rows.h"
#include "dialog/page_legend.h"
#include "engine/chart_dialog.h"
#include "engine/legend_mapping.h"
#include "language/message_texts.h"
#include "platform/carto/map.h"
#include "platform/forms/form.h"
#include "platform/framework/framework.h"

namespace frmGrafuna_ListView {

class FrmGrafuna;

// The dialog as the engine reads it (ChartSettings): its controls' values and its symbols.
class GrafunaChartSettings final : public Plotvik::IChartDialog {
 public:
  explicit GrafunaChartSettings(FrmGrafuna& form) : form_(form) {}
  std::string Language() const override;
  std::string TxtMinValue() const override;
  std::string TxtMaxValue() const override;
  std::string TxtNullValue() const override;
  std::string TxtSignNumber() const override;
  std::string txtChartSpacing() const override;
  std::string TxtChartWidth() const override;
  std::string TxtChartMarkerSize() const override;
  std::string Txt3DThickness() const override;
  std::string CmbKey() const override;
  std::string TxtLabelDistance() const override;
  std::string TxtLeaderWidth() const override;
  std::string TxtMinLabelValue() const override;
  std::string CmbOldChartLayer() const override;
  std::string CaptionOf(const std::string& box) const override;
  platform::Variant Chk3D() const override;
  platform::Variant ChkShowLeader() const override;
  platform::Variant ChkLabelDiagramm() const override;
  platform::Variant ChkSaveLyrFile() const override;
  int32_t CmdLeaderColor() const override;
  platform::Ref<platform::ILineSymbol> pLeaderLineSymbol() const override;
  platform::Ref<platform::ITextSymbol> pLabelTextSymbol() const override;
  platform::Ref<platform::ILineSymbol> pZigZagLineSymbol() const override;
  std::string initDir() const override;
  void set_initDir(const std::string& folder) override;
  platform::CommonDialog& CommonDialog1() override;
  bool Visible() const override;
  void SetVisible(bool visible) override;

 private:
  std::string Text(const char* control) const;
  platform::Variant Value(const char* control) const;
  FrmGrafuna& form_;
};

class FrmGrafuna final : public platform::Form {
 public:
  FrmGrafuna();
  ~FrmGrafuna() override;

  // ---- Declared members, in declaration order ------------------------------------------
  std::vector<platform::Ref<platform::IFeatureLayer>> LayerColl;
  std::vector<platform::Ref<platform::GraphicsSubLayer>> LayerGraphColl;
  platform::Ref<platform::Application> m_pApp;
  platform::Ref<platform::MxDocument> pMxDoc;
  platform::Ref<platform::Map> pMap;
  std::string initDir;
  platform::Ref<platform::ISymbolArray> pFieldsSymbolArray;
  platform::Ref<platform::ISymbolArray> pLegendSymbolArray;
  std::string Language;
  platform::Ref<platform::ISymbol> pLabelTextSymbol;
  platform::Ref<platform::ISymbol> pZigZagLineSymbol;
  platform::Ref<platform::ISymbol> pDiagrOutLineSymbol;
  platform::Ref<platform::ISymbol> pLeaderLineSymbol;
  platform::Ref<platform::ISymbol> pLegendTextSymbol;
  std::string sDecSeparator;
  std::string sNotDecSeparator;
  // The chosen layer, whose selection-changed event the dialog receives (set only).
  void set_m_pFLayerWithEvent(const platform::Ref<platform::IFeatureLayer>& layer);

  // ---- Public methods --------------------------------------------------------------------
  int32_t SelectedObjects(const platform::Ref<platform::IFeatureLayer>& pLayer);
  void ChekSelectedOnLayer();
  SortTable Array2Sort(SortTable& varItems, uint8_t key, bool ascending) {
    return frmGrafuna_ListView::Array2Sort(varItems, key, ascending);
  }
  void PopulateGraphLayers(std::string& currFLayerName);

  // ---- For the other parts of the system -------------------------------------------------
  // What the engine reads of the dialog.
  Plotvik::IChartDialog& ChartSettings() { return settings_; }
  // The chart-field rows: their fields, symbols, pictures and captions, in bar order.
  const ChartFieldRows& FieldRows();
  // Drives the symbols from the boxes and buttons that show them (font name and size, outline
  // and leader width and colour), as after a parameter file wrote them.
  void ApplyBoxesToSymbols();
  // The dialog's message texts.
  const std::array<std::string, kMessageCount>& MessageTexts() const { return messageTexts_; }
  // The fields of the last legend loaded and how they were related to the chart fields.
  const Plotvik::FieldArray& LegendItems() const { return aLegendItems; }
  const Plotvik::FieldMapping& LegendMapping() const { return aFieldMapping; }

  // ---- For the command (grafuna_dialog.cpp) ------------------------------------------------
  // What the layer-refresh button does: both layer lists filled again from the engine's map.
  void RefreshLayerLists() { CmdRefreshLayers_Click(); }

 protected:
  void Form_Load() override;
  void Form_Unload(int16_t& cancel) override;

 private:
  friend class GrafunaChartSettings;

  // The load's phases, in the order it runs them; each keeps the step it is at in `line`,
  // which the load's one trap reports.
  void LoadSeparatorsAndEngine(int32_t& line);
  void LoadLayerLists(int32_t& line);
  void LoadDefaultSymbols(int32_t& line);
  void LoadLanguage(int32_t& line);

  // frm_grafuna.cpp
  void CmdCancel_Click();
  void CmbLanguage_Click();
  void SetMessageTexts();
  const std::string& Message(size_t index) const { return messageTexts_.at(index); }
  void BindHandlers();

  // layer_lists.cpp
  void RefreshLayerList();
  platform::Ref<platform::IFeatureLayer> ChosenLayer();
  void OnSelectionChanged();

  // field_lists.cpp
  void CmbLayers_Change();
  void CmbLayers_Click();
  void CmdFieldsTo_Click();
  void LstFields_DblClick();
  void CmdFieldsBack_Click();
  void CmdFieldsBackAll_Click();
  void MoveFieldsBack(const char* location, bool all);
  void LstViewFields_ColumnClick(platform::ColumnHeader* column);
  void CmdRefreshLayers_Click();
  // The state of no chosen layer: no fields, "all" features, "selected" unavailable.
  void ShowNoLayer();
  // Tells the person that no layer is chosen for the charts when the layer is none; true then.
  bool TellNoLayer(const platform::Ref<platform::IFeatureLayer>& layer);
  // Gives back fields to the available-field list, which stays in field-index order.
  void ReturnFields(const std::vector<ChartFieldRow>& rows);
  // Changes the chart-field rows by one operation (which says whether it changed them) and
  // shows the result in every view; a failure leaves the rows and their views as they were,
  // and passes on.
  void ChangeRows(const std::function<bool(ChartFieldRows&)>& operation);
  // Reads what a person changed in the views into the rows: selection and captions.
  void ReadRowViews();
  // The look every new chart-field row gets: a random fill outlined in the outline symbol's
  // colour, and its preview at the image list's size.
  RowStyle RandomRowStyle();
  // Gives a row about to be added (its field and field index set) its picture key, a random
  // fill symbol and that symbol's picture; a failure is reported here and leaves it without.
  bool SetRandomColor(ChartFieldRow& row);
  platform::Ref<platform::StdPicture> RowPicture(const platform::Ref<platform::ISymbol>& symbol);

  // field_order.cpp
  void CmdUpDown_Click(int16_t Index);
  void CmdRandomStyles_Click();

  // symbol_pickers.cpp
  // A symbol button: the member it edits and what follows a new symbol.
  void PickSymbol(const char* handler, platform::Ref<platform::ISymbol>& member, const char* button,
                  const std::function<void()>& afterPick);
  void CmdDiagrOutLine_Click();
  void CmdLeaderLine_Click();
  void CmdLabelTextSymbol_Click();
  void CmdLegendTextSymbol_Click();
  void CmdZigZagLine_Click();
  void PickColor(const char* handler, const char* colorButton,
                 platform::Ref<platform::ISymbol>& lineSymbol, const char* symbolButton);
  void CmdLeaderColor_Click();
  void CmdOutlineColor_Click();
  void CmdFont_Click();
  void LstViewFields_DblClick();
  void LstViewFields_MouseUp(int16_t button);
  // The rows at the positions (from 0) take one symbol chosen in a selector seeded with the
  // first one's.
  void PickRowSymbol(const char* location, const std::vector<int32_t>& positions);
  std::vector<int32_t> RowPositions(bool selectedOnly);
  void mnuAllElements_Click();
  void mnuSelectedElements_Click();
  void TxtOutlineWidth_Change();
  void TxtLeaderWidth_Change();
  // The symbol (and for the outline the shared width) takes the box's width, unless refused.
  void OutlineWidthFromBox();
  void LeaderWidthFromBox();
  void TxtOutlineWidth_LostFocus();
  void TxtLeaderWidth_LostFocus();
  void FontBoxes_Change();
  // The preview of a symbol on a symbol button.
  void ShowSymbol(const char* button, const platform::Ref<platform::ISymbol>& symbol);
  platform::Ref<platform::StdPicture> Preview(const platform::Ref<platform::ISymbol>& symbol,
                                              int32_t width, int32_t height);
  // A width box's number, read separator-neutral; false when it is no number.
  bool ReadWidth(const char* box, double& width);
  void WriteWidth(const char* box, double width);
  // A colour button's colour, the line symbol's colour and its button follow each other.
  void SetLineColor(const char* colorButton, platform::Ref<platform::ISymbol>& lineSymbol,
                    const char* symbolButton, int32_t rgb);
  void ShowFontOf(const platform::Ref<platform::ISymbol>& textSymbol);

  // ---- Start-up and language switch (start_up.cpp) ---------------------------------------
  void LoadFirstTab(int32_t& line);
  void LoadFolder(int32_t& line);
  void LoadSizeDefaults(int32_t& line);
  void LoadLegendSuffixes(int32_t& line);
  // The captions that carry state (the selection count, the chosen placement), written again
  // in the current language.
  void ShowDynamicCaptions();

  // ---- Value range, chart size and placement options (value_range.cpp) --------------------
  // A box's text with the other separator replaced by the locale's, as every number box of
  // the dialog is read.
  std::string NeutralText(const char* box);
  // The box's number, read separator-neutral; raises 13 naming the box when it is no number.
  double ReadNumber(const char* box);
  // The caption a person reads beside a number box, in the dialog's language.
  std::string BoxCaption(const std::string& box);
  // A person is typing into the box: it holds the focus, so its text may be a step on the
  // way to the one the person means.
  bool Typing(const char* box);
  // The map's reference scale over its current scale, 1 without a reference scale.
  double ScaleRatio();
  // The calculators: 0 after a failure (which they report).
  double CalcChartSize();
  double CalcMinMM();
  double CalcSizeMM();
  double CalcMinValueFromMM();
  // A calculator's formula under its trap: empty after a reported failure.
  std::optional<double> Calculate(std::string_view literal, int decimals,
                                  const std::function<double(int32_t& line)>& formula);
  std::optional<double> ChartSizeResult();
  std::optional<double> MinMMResult();
  std::optional<double> SizeMMResult();
  std::optional<double> MinValueFromMMResult();
  // Writes a size, which is never 0 or negative: such a size (or none) leaves the box as it is.
  void WriteSize(const char* box, const std::optional<double>& size);
  // Writes an end of the value range as locale text (with a point as the decimal sign when
  // asked); one the run would refuse (not above 0) leaves the box as it is and says why.
  // Nothing (a reported failure, no statistic) leaves it silently.
  void WriteRange(bool maximum, const std::optional<double>& value, bool pointDecimal);
  bool LockedMin();
  void CalcMaxMinValue(int16_t bMax);
  void CmdCalcMax_Click();
  void CmdCalcMin_Click();
  void CalcAndFollow(int16_t bMax);
  void TglBtnLockMin_Click();
  void SpinBtnChartSize_Change();
  void TxtChartMarkerSize_Change();
  void TxtChartMarkerSize_LostFocus();
  // What follows a chart size: its millimetres, the spin button and (unlocked) the minimum's
  // millimetres, each step on its own.
  void FollowChartSize();
  // The sizes shown before a person began typing the chart size; none when nobody is.
  struct SizesBeforeTyping {
    std::string sizeMM, minMM;
  };
  std::optional<SizesBeforeTyping> typedSize_;
  bool quietCalculators_ = false;
  void TxtMaxValue_LostFocus();
  void TxtMinValue_LostFocus();
  void TxtMinValueMM_LostFocus();
  void OpChartPosition_Click(int16_t Index);
  std::string GetPlacementName(int16_t Index);
  void OpKartov_Click(int16_t Index);
  // The chosen placement option, -1 when none is.
  int16_t ChosenPlacement();
  void BindValueRangeHandlers();
  // Binds a handler without arguments to a control's event.
  void Bind(const char* control, platform::Event event, void (FrmGrafuna::*handler)());

  // ---- Chart creation and inspection (chart_commands.cpp) ---------------------------------
  void CmdOK_Click();
  void CmdIdentityGraphics_Click();
  void CmdRemoveLabels_Click();
  // Walks the map's selected graphics with the dialog hidden, under one trap: `start` (when
  // given) may end the walk before it begins, and each visited element's `step` may end it.
  using SelectionStart = std::function<bool(platform::Map& map)>;
  using SelectionStep =
      std::function<bool(platform::IActiveView& view, platform::Map& map, int32_t index,
                         const platform::Ref<platform::IElement>& element, int32_t& line)>;
  void OnSelectedGraphics(std::string_view literal, const SelectionStart& start,
                          const SelectionStep& step);
  // Makes the visited element of the map's graphic selection the one shown.
  void VisitSelected(const platform::Ref<platform::IActiveView>& view,
                     const platform::Ref<platform::IElement>& element);
  void BindChartCommandHandlers();

  bool placementCaptionShown_ = false;

  // ---- Tools tab and page-layout legend ---------------------------------------------------
  //   tools_tab.cpp       graphics-layer files, field deletion, the mail link, the field
  //                       dialogs' language
  //   layout_legend.cpp   the legend on the page layout and its minimum and maximum switches
 public:
  // Puts a legend of the chart rows on the page layout, from the controls as they stand.
  void CreateLegend();
  // The map's graphics sub-layers changed (a chart run made or replaced one): the
  // graphics-layer file dialog, when open, lists them again.
  void GraphicsLayersChanged();

 private:
  void BindToolsAndLegend();
  void CmdLoadGraphicsLayerFromFile_Click();
  void CmdSaveGraphicsLayerToFile_Click();
  void OpenGraphicsLayerFiles(int16_t workMode);
  void CmdMultyFieldsDelete_Click();
  // The field lists and the chart rows after the chosen layer's class lost fields: what it no
  // longer has goes, and every entry takes its field's position now.
  void FollowFieldsOf(const platform::FeatureClass& featureClass);
  void CmdMailTo_Click();
  void CmdCreateLegend_Click();
  void ChkAddLegendMin_Click();
  void ChkAddLegendMax_Click();
  // Each suffix box enabled exactly when its check box is ticked; the load applies it too.
  void ApplyLegendSuffixSwitches();
  LegendSettings ReadLegendSettings();

  // The field dialogs read this dialog's Language for as long as it lives.
  class LanguageSeam {
   public:
    explicit LanguageSeam(FrmGrafuna& form);
    ~LanguageSeam();
    LanguageSeam(const LanguageSeam&) = delete;
    LanguageSeam& operator=(const LanguageSeam&) = delete;
  };
  LanguageSeam languageSeam_{*this};

  // ---- Parameter files and legend files ------------------------------------------------
  // parameter_files.cpp
  void CmdSaveParam_Click();
  void CmdLoadParam_Click();
  // The 24 settings of a parameter file from the controls; empty after a failure (reported).
  platform::Ref<platform::IPropertySet> PopulateParameters();
  // Writes a parameter file's settings into their controls, all or none: every value is
  // checked first; keys the file should not hold are ignored and reported once. Nothing for
  // an empty set (its reader has reported why).
  void PopulateControls(const platform::Ref<platform::IPropertySet>& set);
  // A prompt of the dialog's common dialog, opening in initDir with the chosen layer's name
  // and `nameEnding` proposed. The chosen path (initDir then takes its folder), or none after
  // a cancel, which leaves initDir as it was.
  struct FilePrompt {
    bool save;
    std::string filter;
    int32_t filterIndex;
    std::string nameEnding;
    std::string title;
  };
  std::optional<std::string> ChooseFile(const FilePrompt& prompt);
  // legend_files.cpp
  void BindFileHandlers();
  void CmdLegendFileName_Click();
  void ChkLoadLegend_Click();
  void CmdLoadLegend_Click();
  void CmdSaveLegend_Click();
  // The selected element's chart marker element that carries chart data, or empty.
  platform::Ref<platform::IElement> SelectedChartMarker(
      const platform::Ref<platform::IElement>& element);
  Plotvik::FieldArray aLegendItems;
  Plotvik::FieldMapping aFieldMapping;

  ChartFieldRows rows_;
  std::array<std::string, kMessageCount> messageTexts_;
  GrafunaChartSettings settings_{*this};
  platform::Ref<platform::FeatureLayer> selectionLayer_;
  int selectionToken_ = 0;
  bool applyingBoxes_ = false;
};

// The dialog's default instance: made on the first reference, loaded on the first touch of a
// control or built-in member.
FrmGrafuna& frmGrafuna();

// The engine relates legend fields through the field relation dialog (legend_files.cpp); the
// dialog speaks the main dialog's language through its language seam.
void ConnectFieldRelationDialog();

}  // namespace frmGrafuna_ListView
