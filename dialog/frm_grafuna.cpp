/*
 * Wires the dialog's controls to their handlers, releases the host's objects when the dialog
 * closes, and presents the dialog to the engine. Handlers are bound by control name once, during
 * construction, and events then reach the members that do the work. The engine side goes through
 * GrafunaChartSettings, which keeps no values of its own: each call reads the live control or
 * member, so a change in the dialog shows at the next read. Unloading drops the host references,
 * the engine's attachment and the rows, while cancelling drops only the host references and hides
 * the dialog.
 */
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

// The base class receives the design first, and the handlers are then bound to its controls by
// name. Filling the controls is left to the load.
FrmGrafuna::FrmGrafuna() : Form(frmGrafunaDesign()) {
  BindHandlers();
  BindFileHandlers();
  ConnectFieldRelationDialog();
}

FrmGrafuna::~FrmGrafuna() {
  // Gives up the layer's selection event, which would otherwise still be directed at a dialog that
  // no longer exists.
  set_m_pFLayerWithEvent(nullptr);
  // Cleared only when the engine's pointer is this dialog's own settings; another instance's stays
  // in place.
  if (Plotvik::frmGrafuna == &settings_) Plotvik::frmGrafuna = nullptr;
}

FrmGrafuna& frmGrafuna() { return DefaultForm<FrmGrafuna>::Get(); }

// The names must match the design's controls. Bind takes members without arguments; On is used
// where the handler needs something from the event.
void FrmGrafuna::BindHandlers() {
  using E = Event;
  Bind("CmdCancel", E::Click, &FrmGrafuna::CmdCancel_Click);
  Bind("CmbLanguage", E::Click, &FrmGrafuna::CmbLanguage_Click);

  // Change rebuilds the fields for the layer named in the box, while Click refreshes just the
  // selection state.
  Bind("CmbLayers", E::Change, &FrmGrafuna::CmbLayers_Change);
  Bind("CmbLayers", E::Click, &FrmGrafuna::CmbLayers_Click);
  Bind("CmdRefreshLayers", E::Click, &FrmGrafuna::CmdRefreshLayers_Click);
  Bind("CmdFieldsTo", E::Click, &FrmGrafuna::CmdFieldsTo_Click);
  Bind("LstFields", E::DblClick, &FrmGrafuna::LstFields_DblClick);
  Bind("CmdFieldsBack", E::Click, &FrmGrafuna::CmdFieldsBack_Click);
  Bind("CmdFieldsBackAll", E::Click, &FrmGrafuna::CmdFieldsBackAll_Click);
  On("LstViewFields", E::ColumnClick,
     [this](const EventArgs& e) { LstViewFields_ColumnClick(e.Column); });

  // The up and down buttons share one name, so the event's index tells the handler which was
  // pressed.
  On("CmdUpDown", E::Click, [this](const EventArgs& e) { CmdUpDown_Click(e.Index); });
  Bind("CmdRandomStyles", E::Click, &FrmGrafuna::CmdRandomStyles_Click);

  Bind("CmdDiagrOutLine", E::Click, &FrmGrafuna::CmdDiagrOutLine_Click);
  Bind("CmdLeaderLine", E::Click, &FrmGrafuna::CmdLeaderLine_Click);
  Bind("CmdLabelTextSymbol", E::Click, &FrmGrafuna::CmdLabelTextSymbol_Click);
  Bind("CmdLegendTextSymbol", E::Click, &FrmGrafuna::CmdLegendTextSymbol_Click);
  Bind("CmdZigZagLine", E::Click, &FrmGrafuna::CmdZigZagLine_Click);
  Bind("CmdLeaderColor", E::Click, &FrmGrafuna::CmdLeaderColor_Click);
  Bind("CmdOutlineColor", E::Click, &FrmGrafuna::CmdOutlineColor_Click);
  Bind("CmdFont", E::Click, &FrmGrafuna::CmdFont_Click);
  Bind("LstViewFields", E::DblClick, &FrmGrafuna::LstViewFields_DblClick);
  On("LstViewFields", E::MouseUp, [this](const EventArgs& e) { LstViewFields_MouseUp(e.Button); });
  Bind("mnuAllElements", E::Click, &FrmGrafuna::mnuAllElements_Click);
  Bind("mnuSelectedElements", E::Click, &FrmGrafuna::mnuSelectedElements_Click);
  // The width boxes have two handlers each: Change runs with every edit, also on half-typed
  // numbers, and LostFocus once the person leaves the box.
  Bind("TxtOutlineWidth", E::Change, &FrmGrafuna::TxtOutlineWidth_Change);
  Bind("TxtLeaderWidth", E::Change, &FrmGrafuna::TxtLeaderWidth_Change);
  Bind("TxtOutlineWidth", E::LostFocus, &FrmGrafuna::TxtOutlineWidth_LostFocus);
  Bind("TxtLeaderWidth", E::LostFocus, &FrmGrafuna::TxtLeaderWidth_LostFocus);
  Bind("TxtFontName", E::Change, &FrmGrafuna::FontBoxes_Change);
  Bind("TxtFontSize", E::Change, &FrmGrafuna::FontBoxes_Change);

  // These groups are bound by functions of their own, next to the handlers they name.
  BindValueRangeHandlers();
  BindChartCommandHandlers();
  BindToolsAndLegend();
  // The handlers of the parameter and legend files come with those commands.
}

// ---- Unload, hide --------------------------------------------------------------------------

void FrmGrafuna::Form_Unload(int16_t& /*cancel*/) {
  // The cancel argument is left unused, so this handler never refuses an unload.
  m_pApp = nullptr;
  pMxDoc = nullptr;
  pMap = nullptr;
  Plotvik::DetachEngine();
  pFieldsSymbolArray = nullptr;
  set_m_pFLayerWithEvent(nullptr);
  // The controls go with the form; a reload starts from the design again.
  rows_.Clear();
  // The sizes remembered from before typing describe boxes that are going away.
  typedSize_.reset();
}

// Hides instead of unloading, so the controls, rows and symbols survive for the next showing. The
// application, document and map are released and have to be set again by then.
void FrmGrafuna::CmdCancel_Click() {
  m_pApp = nullptr;
  pMxDoc = nullptr;
  pMap = nullptr;
  Hide();
}

// ---- The chart-field rows as others read them ---------------------------------------------

const ChartFieldRows& FrmGrafuna::FieldRows() {
  // Touching a control would load the dialog, so the views are read only when it is loaded
  // already. The result refers to the dialog's own rows and changes with them.
  if (Loaded()) ReadRowViews();
  return rows_;
}

// ---- What the engine reads ----------------------------------------------------------------

std::string GrafunaChartSettings::Text(const char* control) const {
  // The text comes back as typed, without any change of decimal separator; converting it is up to
  // the reader.
  return form_.Controls().Item(control).Property("Text").ToText();
}

// Handed on as a Variant, so the check state reaches the engine unconverted.
Variant GrafunaChartSettings::Value(const char* control) const {
  return form_.Controls().Item(control).Property("Value");
}

// Comes from the dialog's Language member, not from the language box.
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
std::string GrafunaChartSettings::CaptionOf(const std::string& box) const {
  return form_.BoxCaption(box);
}
Variant GrafunaChartSettings::Chk3D() const { return Value("Chk3D"); }
Variant GrafunaChartSettings::ChkShowLeader() const { return Value("ChkShowLeader"); }
Variant GrafunaChartSettings::ChkLabelDiagramm() const { return Value("ChkLabelDiagramm"); }
Variant GrafunaChartSettings::ChkSaveLyrFile() const { return Value("ChkSaveLyrFile"); }

// The button's background is where the leader colour is kept for the engine; the line symbol isn't
// consulted.
int32_t GrafunaChartSettings::CmdLeaderColor() const {
  return form_.Get<CommandButton>("CmdLeaderColor").BackColor();
}

// The dialog holds its symbols as plain ISymbol, so the wanted interface is requested at each
// call. A symbol replaced by its button is therefore picked up at the next read.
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
// Writes the dialog's own folder, so a folder set by the engine is also where the dialog's next
// file prompt opens.
void GrafunaChartSettings::set_initDir(const std::string& folder) { form_.initDir = folder; }

// A reference to the dialog inside the form's control; it belongs to the form, and the caller must
// not keep it past an unload.
CommonDialog& GrafunaChartSettings::CommonDialog1() {
  return form_.Get<CommonDialogControl>("CommonDialog1").Dialog();
}

bool GrafunaChartSettings::Visible() const { return form_.Visible(); }

// Hiding doesn't unload, so the settings can still be read while the dialog is out of sight.
void GrafunaChartSettings::SetVisible(bool visible) {
  if (visible) {
    form_.Show();
  } else {
    form_.Hide();
  }
}

}  // namespace frmGrafuna_ListView
