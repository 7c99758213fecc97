#include "tests/language/fake_form.h"

#include <algorithm>

#include "platform/runtime/error.h"

namespace testing_support {

using TranslateGrafuna::ControlEntry;

namespace {

constexpr int16_t kNoIndex = ControlEntry::kNoIndex;

// The properties of the control kinds. Lines, shapes, the image list and the common dialog
// have neither a caption nor a tool tip; menu items have no tool tip.
const std::vector<std::string> kCaptioned = {"Caption", "ToolTipText"};
const std::vector<std::string> kTipOnly = {"ToolTipText"};
const std::vector<std::string> kMenu = {"Caption"};
// A control added with this list still appears in the collection but gets no texts, so setting any
// property on it raises kErrNoSuchProperty.
const std::vector<std::string> kNone = {};

// Adds single controls, not arrays, in the order listed; that order becomes their order in the
// collection.
void AddAll(FakeForm& form, const std::vector<std::string>& properties,
            std::initializer_list<const char*> controls) {
  for (const char* control : controls) form.AddControl(control, properties);
}

}  // namespace

void FakeForm::AddControl(const std::string& control, const std::vector<std::string>& properties,
                          int16_t items) {
  // Without items both bounds are kNoIndex, so the loop runs once and adds one entry outside any
  // array. With items = 2 it adds indexes 0 and 1. An array of one item gets index 0, not
  // kNoIndex, and the two are different keys.
  const int16_t first = items > 0 ? 0 : kNoIndex;
  const int16_t last = items > 0 ? items - 1 : kNoIndex;
  for (int16_t index = first; index <= last; ++index) {
    controls_.push_back({control, index});
    for (const auto& property : properties) texts[{control, index, property}] = kDesignText;
  }
}

void FakeForm::AddTabbedDialog(const std::string& control, int16_t count) {
  AddControl(control, kTipOnly);
  // One name is kept, so a form has one tabbed dialog and a second call would replace the first as
  // the target of the tab methods.
  tabbedDialog_ = control;
  // Tab captions go into the texts alone, not the collection: the dialog stays one entry with
  // kNoIndex, and SetProperty cannot reach the captions.
  for (int16_t tab = 0; tab < count; ++tab) texts[{control, tab, "TabCaption"}] = kDesignText;
}

// Columns count from 1, so two headers land at columns 1 and 2, and SetColumnHeader raises for 0
// or 3. Like tab captions, headers add no entries to the collection.
void FakeForm::AddListView(const std::string& control, const std::vector<std::string>& headers) {
  AddControl(control, kTipOnly);
  for (size_t i = 0; i < headers.size(); ++i)
    texts[{control, static_cast<int16_t>(i + 1), "Header"}] = headers[i];
}

// The reference points into the map, so a later write to the same key shows through it; copy the
// text to compare before and after.
const std::string& FakeForm::Text(const FormKey& key) const {
  auto found = texts.find(key);
  if (found == texts.end()) platform::Raise(platform::kErrNoSuchProperty);
  return found->second;
}

// Assignment through the map would create a missing key, so callers must make sure the property
// exists first. With no refused key set the comparison is false for every key. A refusal raises
// before anything changes, leaving the old text and the written set as they were.
void FakeForm::Write(const FormKey& key, const std::string& text) {
  if (refuse == key) platform::Raise(platform::kErrNoSuchProperty);
  texts[key] = text;
  written.insert(key);
}

// The form's caption lives in its own field, outside the texts and the written set, so the refused
// key is checked here separately, using the form's name as the control.
void FakeForm::SetCaption(const std::string& text) {
  if (refuse == FormKey{name, kNoIndex, "Caption"}) platform::Raise(platform::kErrNoSuchProperty);
  caption = text;
}

std::vector<ControlEntry> FakeForm::Controls() const { return controls_; }

void FakeForm::SetProperty(const std::string& control, int16_t index, std::string_view property,
                           const std::string& text) {
  const bool exists = std::any_of(controls_.begin(), controls_.end(), [&](const auto& entry) {
    return entry.name == control && entry.index == index;
  });
  // The entry is checked before the property, so the two failures stay distinct: in the main form,
  // CmdOK with kNoIndex raises kErrSubscript because it only has item 0, while a Caption for Line1
  // item 0 raises kErrNoSuchProperty.
  if (!exists) platform::Raise(platform::kErrSubscript);
  const FormKey key{control, index, std::string(property)};
  if (!texts.contains(key)) platform::Raise(platform::kErrNoSuchProperty);
  Write(key, text);
}

int16_t FakeForm::Tab(const std::string& control) const {
  if (control != tabbedDialog_) platform::Raise(platform::kErrNoSuchProperty);
  return currentTab;
}

void FakeForm::SetTab(const std::string& control, int16_t tab) {
  if (control != tabbedDialog_) platform::Raise(platform::kErrNoSuchProperty);
  // A tab exists if it has a caption: with four tabs, 0 to 3 pass and 4 raises, leaving the
  // current tab and the record untouched.
  if (!texts.contains({control, tab, "TabCaption"})) platform::Raise(platform::kErrInvalidCall);
  currentTab = tab;
  // Every successful call is recorded, even one that selects the tab already current.
  tabsMadeCurrent.push_back(tab);
}

// There is no tab argument: the text goes to whichever tab is current, so a caller that skips
// SetTab overwrites the caption of the previous one.
void FakeForm::SetTabCaption(const std::string& control, const std::string& text) {
  if (control != tabbedDialog_) platform::Raise(platform::kErrNoSuchProperty);
  Write({control, currentTab, "TabCaption"}, text);
}

void FakeForm::SetColumnHeader(const std::string& control, int16_t column,
                               const std::string& text) {
  const FormKey key{control, column, "Header"};
  if (!texts.contains(key)) platform::Raise(platform::kErrSubscript);
  Write(key, text);
}

// The order of calls here is the order Controls() returns, so moving a line changes the sequence
// translation sees.
FakeForm MainFormDesign() {
  FakeForm form("frmGrafuna");
  // The strip outside the tabs and the tabbed dialog.
  form.AddControl("Frame4", kCaptioned);
  form.AddControl("OpKartov", kCaptioned, 2);
  form.AddControl("CmdOK", kCaptioned, 1);
  form.AddControl("CmdCancel", kCaptioned);
  form.AddTabbedDialog("SSTab", 4);
  // Tab 0: layer, key and chart fields.
  AddAll(form, kCaptioned, {"Frame1", "LblLayers"});
  form.AddControl("CmbLayers", kTipOnly);
  AddAll(form, kCaptioned, {"CmdRefreshLayers", "LblKey"});
  form.AddControl("CmbKey", kTipOnly);
  form.AddControl("Frame7", kCaptioned);
  form.AddControl("OpAllObjects", kCaptioned, 2);
  form.AddControl("LstFields", kTipOnly);
  AddAll(form, kCaptioned, {"CmdFieldsTo", "CmdFieldsBack", "CmdFieldsBackAll"});
  form.AddListView("LstViewFields",
                   {"легенда", "поля", "FID", "поля легенды", "FIDOld", "SymbolID"});
  form.AddControl("CmdUpDown", kCaptioned, 2);
  form.AddControl("CmdRandomStyles", kCaptioned);
  form.AddControl("ImageList1", kNone);
  form.AddControl("ChkLoadLegend", kCaptioned);
  // Tab 0: value range and chart size.
  AddAll(form, kCaptioned, {"Frame2", "LblChartMarkerSize"});
  AddAll(form, kTipOnly, {"TxtChartMarkerSize", "SpinBtnChartSize", "TxtChartMarkerSizeMM"});
  AddAll(form, kCaptioned, {"LblChartSizeMM", "LblMaxValue"});
  form.AddControl("TxtMaxValue", kTipOnly);
  AddAll(form, kCaptioned, {"CmdCalcMax", "LblMinValue"});
  form.AddControl("TxtMinValue", kTipOnly);
  AddAll(form, kCaptioned, {"CmdCalcMin", "LblMinValueMM"});
  form.AddControl("TxtMinValueMM", kTipOnly);
  AddAll(form, kCaptioned, {"LblMinValueMM2", "TglBtnLockMin"});
  form.AddControl("Line1", kNone, 2);
  form.AddControl("Line2", kNone, 2);
  form.AddControl("LblNullValue", kCaptioned);
  form.AddControl("TxtNullValue", kTipOnly);
  // Tab 0: legend loading.
  AddAll(form, kCaptioned,
         {"Frame6", "CmdLoadLegend", "ChkAutoMapping", "ChkSaveLyrFile", "ChkSkipPropPage",
          "CmdLegendFileName"});
  form.AddControl("TxtLegendFile", kTipOnly);
  form.AddControl("Label2", kCaptioned);
  form.AddControl("CommonDialog1", kNone);
  // Tab 1: value labels.
  AddAll(form, kCaptioned, {"FrameLabelDiagramm", "ChkLabelDiagramm", "LblMinLabelValue"});
  form.AddControl("TxtMinLabelValue", kTipOnly);
  form.AddControl("LblSignNumber", kCaptioned);
  form.AddControl("TxtSignNumber", kTipOnly);
  AddAll(form, kCaptioned, {"LblFontName", "CmdLabelTextSymbol"});
  AddAll(form, kTipOnly, {"TxtFontName", "TxtFontSize"});
  form.AddControl("CmdFont", kCaptioned);
  // Tab 1: bars, outline, leader, break mark and 3D.
  AddAll(form, kCaptioned, {"Frame3", "LblCharWidth"});
  form.AddControl("TxtChartWidth", kTipOnly);
  form.AddControl("lblChartSpacing", kCaptioned);
  form.AddControl("txtChartSpacing", kTipOnly);
  AddAll(form, kCaptioned, {"lblChartBorder", "CmdDiagrOutLine"});
  form.AddControl("TxtOutlineWidth", kTipOnly);
  AddAll(form, kCaptioned, {"CmdOutlineColor", "Label4", "ChkShowLeader", "CmdLeaderLine"});
  form.AddControl("TxtLeaderWidth", kTipOnly);
  AddAll(form, kCaptioned,
         {"CmdLeaderColor", "CmdZigZagLine", "lblZigZag", "Chk3D", "Lbl3DThickness"});
  form.AddControl("Txt3DThickness", kTipOnly);
  // Tab 1: placement.
  form.AddControl("FrameChartPosition", kCaptioned);
  form.AddControl("OpChartPosition", kCaptioned, 15);
  // These texts replace the design text and must follow AddControl, which would overwrite them.
  // Assigning to the map directly keeps them out of the written set, so they count as part of the
  // design.
  form.texts[{"OpChartPosition", 5, "Caption"}] = "старое местоположение";
  form.texts[{"OpChartPosition", 14, "Caption"}] = "поверх старой диаграммы";
  form.texts[{"OpChartPosition", 1, "ToolTipText"}] = "справа";
  form.AddControl("Label1", kCaptioned);
  form.AddControl("TxtLabelDistance", kTipOnly);
  form.AddControl("Label3", kCaptioned);
  form.AddControl("CmbOldChartLayer", kTipOnly);
  AddAll(form, kNone, {"Shape4", "Shape3"});
  // Tab 2: page-layout legend.
  AddAll(form, kCaptioned, {"Frame8", "lblLegendWidth"});
  form.AddControl("txtLegendWidth", kTipOnly);
  form.AddControl("Label7", kCaptioned, 4);
  form.AddControl("lblLegendHeight", kCaptioned);
  form.AddControl("txtLegendHeight", kTipOnly);
  form.AddControl("lblLegendZazorH", kCaptioned);
  form.AddControl("txtLegendZazorH", kTipOnly);
  form.AddControl("lblLegendZazorW", kCaptioned);
  form.AddControl("txtLegendZazorW", kTipOnly);
  AddAll(form, kCaptioned, {"LblLegendTextSymbol", "CmdLegendTextSymbol", "lblLegendPrefix"});
  form.AddControl("txtLegendPrefix", kTipOnly);
  AddAll(form, kCaptioned, {"Frame9", "lblAddMinMax", "lblAddSuffix", "ChkAddLegendMin"});
  form.AddControl("txtLegendSuffixMin", kTipOnly);
  form.AddControl("ChkAddLegendMax", kCaptioned);
  form.AddControl("txtLegendSuffixMax", kTipOnly);
  form.texts[{"ChkAddLegendMin", kNoIndex, "Caption"}] = " min";
  form.texts[{"ChkAddLegendMax", kNoIndex, "Caption"}] = "max";
  form.AddListView("LstViewLegend", {"подпись в легенде", "Поле"});
  form.AddControl("CmdCreateLegend", kCaptioned);
  // Tab 3: tools.
  form.AddControl("CmbLanguage", kTipOnly);
  AddAll(form, kCaptioned,
         {"Frame5", "CmdIdentityGraphics", "CmdRemoveLabels", "CmdSaveGraphicsLayerToFile",
          "CmdLoadGraphicsLayerFromFile", "CmdSaveLegend", "CmdMultyFieldsDelete", "CmdSaveParam",
          "CmdLoadParam", "CmdMailTo"});
  AddAll(form, kTipOnly, {"TxtMailBody", "Image1"});
  // The popup menu.
  AddAll(form, kMenu, {"mnuChangeSymbol", "mnuAllElements", "mnuSelectedElements"});
  return form;
}

// Keys do not include the form's name, and names such as LstFields recur across the dialogs, so
// each dialog needs its own FakeForm. CmdOK is a single control here, reached with kNoIndex,
// whereas in the main form it is item 0 of an array.
FakeForm RelaFieldsDesign() {
  FakeForm form("FrmRelaFields");
  AddAll(form, kTipOnly, {"LstFields", "LstFieldsOld", "LstFieldsRel"});
  AddAll(form, kCaptioned,
         {"CmdFieldRelationON", "CmdFieldRelationOFF", "LblFields1", "LblFields2", "Label3",
          "CmdOK", "CmdAuto", "CmdFieldsOffAll"});
  return form;
}

FakeForm MultyFieldsDeleteDesign() {
  FakeForm form("FrmMultyFieldsDelete");
  form.AddControl("LstFields", kTipOnly);
  AddAll(form, kCaptioned, {"CmdDel", "CmdCancel", "LblLayerName"});
  return form;
}

}  // namespace testing_support
