// The main dialog's design data against the layout it must have: every control with its kind,
// container, tab page and design values, the control arrays, the list views' columns, the
// image list, the popup menu and the placement grid.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dialog/grafuna_design.h"

namespace {

using platform::ControlDesign;
using platform::Variant;
using K = platform::ControlKind;

// What the layout demands of one control. The rows come from Layout() and are looked up in the
// design by name and index together, since the items of a control array share one name.
struct Expected {
  const char* name;
  int16_t index;  // -1 outside arrays
  K kind;
  const char* container;  // "" for the form
  // Only a control placed directly on SSTab carries a page number; one inside a frame has -1 and
  // goes with the frame. LblLayers, in Frame1, has -1, while Frame1 itself has page 0.
  int16_t tab;            // page of SSTab, -1 elsewhere
  // Only the properties that matter to the layout are named. The test asks for each of these and
  // lets the design row hold others.
  std::vector<std::pair<const char*, Variant>> values;
};

constexpr int16_t N = -1;
const Variant kTrue = true, kFalse = false;
Variant I(int32_t v) { return v; }

// Transcribed from the layout's tables; a "picture button" and a "command button in graphical
// style" are command buttons of Style 1.
const std::vector<Expected>& Layout() {
  // The list is built once, on the first call, and later calls return the same vector. A lambda
  // builds it because some of the rows come from loops, which an initializer list cannot hold.
  static const std::vector<Expected> rows = [] {
    // Texts are taken over character by character, including the decimal mark: TxtMinValue starts
    // as 0.1, but TxtMinLabelValue, TxtOutlineWidth and TxtLeaderWidth use a comma.
    // TxtChartMarkerSize and SpinBtnChartSize must both start at 48. Where a row has an empty
    // value list, only its kind, place and visible and enabled state are checked.
    std::vector<Expected> r = {
        {"SSTab", N, K::SSTab, "", N, {}},
        // Strip outside the tabs.
        {"Frame4", N, K::Frame, "", N, {{"Caption", ""}}},
        {"OpKartov", 0, K::OptionButton, "Frame4", N, {{"Caption", "Создать"}, {"Value", kTrue}}},
        {"OpKartov", 1, K::OptionButton, "Frame4", N, {{"Caption", "Обновить"}}},
        {"CmdOK", 0, K::CommandButton, "Frame4", N, {{"Caption", "ОК"}}},
        {"CmdCancel", N, K::CommandButton, "Frame4", N, {{"Caption", "Скрыть"}}},
        // Tab 0, Frame1.
        {"Frame1", N, K::Frame, "SSTab", 0, {{"Caption", ""}}},
        {"LblLayers", N, K::Label, "Frame1", N, {{"Caption", "Слой"}}},
        {"CmbLayers",
         N,
         K::MSComboBox,
         "Frame1",
         N,
         {{"Style", I(0)}, {"ShowDropButtonWhen", I(2)}, {"Text", ""}}},
        {"CmdRefreshLayers", N, K::CommandButton, "Frame1", N, {{"Style", I(1)}, {"Caption", ""}}},
        {"LblKey", N, K::Label, "Frame1", N, {{"Caption", "Ключ"}}},
        {"CmbKey", N, K::ComboBox, "Frame1", N, {{"Style", I(0)}, {"Text", "Combo1"}}},
        {"Frame7", N, K::Frame, "Frame1", N, {{"Caption", "Объекты"}}},
        {"OpAllObjects", 0, K::OptionButton, "Frame7", N, {{"Caption", "все"}, {"Value", kTrue}}},
        {"OpAllObjects", 1, K::OptionButton, "Frame7", N, {{"Caption", "выбранные"}}},
        {"LstFields",
         N,
         K::MSListBox,
         "Frame1",
         N,
         // The field index rides in the hidden second column, the names show.
         {{"ColumnCount", I(2)}, {"ColumnWidths", ";0 pt"}, {"MultiSelect", I(2)}}},
        {"CmdFieldsTo", N, K::CommandButton, "Frame1", N, {{"Caption", ">"}}},
        {"CmdFieldsBack", N, K::CommandButton, "Frame1", N, {{"Caption", "<"}}},
        {"CmdFieldsBackAll", N, K::CommandButton, "Frame1", N, {{"Caption", "<<"}}},
        {"LstViewFields", N, K::ListView, "Frame1", N, {{"View", I(3)}}},
        {"CmdUpDown", 0, K::CommandButton, "Frame1", N, {{"Style", I(1)}, {"Caption", ""}}},
        {"CmdUpDown", 1, K::CommandButton, "Frame1", N, {{"Style", I(1)}, {"Caption", ""}}},
        {"CmdRandomStyles", N, K::CommandButton, "Frame1", N, {{"Caption", "R"}}},
        {"ImageList1",
         N,
         K::ImageList,
         "Frame1",
         N,
         {{"ImageWidth", I(40)}, {"ImageHeight", I(20)}, {"MaskColor", I(0xC0C0C0)}}},
        {"ChkLoadLegend", N, K::MSCheckBox, "Frame1", N, {{"Caption", ""}, {"Value", kFalse}}},
        // Tab 0, Frame2.
        {"Frame2", N, K::Frame, "SSTab", 0, {{"Caption", ""}}},
        {"LblChartMarkerSize", N, K::Label, "Frame2", N, {{"Caption", "Размер диаграммы"}}},
        {"TxtChartMarkerSize", N, K::TextBox, "Frame2", N, {{"Text", "48"}}},
        {"SpinBtnChartSize",
         N,
         K::MSSpinButton,
         "Frame2",
         N,
         {{"Min", I(1)}, {"Max", I(999999999)}, {"Value", I(48)}}},
        {"TxtChartMarkerSizeMM",
         N,
         K::TextBox,
         "Frame2",
         N,
         {{"Text", "16.9"}, {"BackColor", I(platform::kSysButtonFace)}}},
        {"LblChartSizeMM", N, K::Label, "Frame2", N, {{"Caption", "mm"}}},
        {"LblMaxValue", N, K::Label, "Frame2", N, {{"Caption", "Макс. значение по модулю"}}},
        {"TxtMaxValue", N, K::TextBox, "Frame2", N, {{"Text", "20"}}},
        {"CmdCalcMax", N, K::CommandButton, "Frame2", N, {{"Style", I(1)}, {"Caption", ""}}},
        {"LblMinValue", N, K::Label, "Frame2", N, {{"Caption", "Мин. значение по модулю"}}},
        {"TxtMinValue", N, K::TextBox, "Frame2", N, {{"Text", "0.1"}}},
        {"CmdCalcMin", N, K::CommandButton, "Frame2", N, {{"Style", I(1)}, {"Caption", ""}}},
        {"LblMinValueMM", N, K::Label, "Frame2", N, {{"Caption", "на карте"}}},
        {"TxtMinValueMM", N, K::TextBox, "Frame2", N, {{"Text", ""}}},
        {"LblMinValueMM2", N, K::Label, "Frame2", N, {{"Caption", "mm"}}},
        {"TglBtnLockMin",
         N,
         K::MSToggleButton,
         "Frame2",
         N,
         {{"Value", kFalse}, {"Caption", ""}, {"ToolTipText", "зафиксировать масштаб"}}},
        {"Line1", 0, K::Line, "Frame2", N, {}},
        {"Line1", 1, K::Line, "Frame2", N, {}},
        {"Line2", 0, K::Line, "Frame2", N, {}},
        {"Line2", 1, K::Line, "Frame2", N, {}},
        {"LblNullValue", N, K::Label, "Frame2", N, {{"Caption", "NULL ="}}},
        {"TxtNullValue", N, K::TextBox, "Frame2", N, {{"Text", "0"}}},
        // Tab 0, Frame6 and the tab itself.
        {"Frame6", N, K::Frame, "SSTab", 0, {{"Caption", ""}}},
        {"CmdLoadLegend", N, K::CommandButton, "Frame6", N, {{"Caption", "Загрузить легенду"}}},
        {"ChkAutoMapping",
         N,
         K::MSCheckBox,
         "Frame6",
         N,
         {{"Caption", "Автоматический выбор полей"}, {"Value", kTrue}}},
        {"ChkSaveLyrFile",
         N,
         K::MSCheckBox,
         "Frame6",
         N,
         {{"Caption", "Сохранять легенду в *.Lyr"}, {"Value", kFalse}}},
        {"ChkSkipPropPage",
         N,
         K::MSCheckBox,
         "Frame6",
         N,
         {{"Caption", "Пропускать настройку диаграмм"}, {"Value", kTrue}}},
        {"CmdLegendFileName", N, K::CommandButton, "Frame6", N, {{"Caption", "..."}}},
        {"TxtLegendFile", N, K::MSTextBox, "Frame6", N, {{"Text", ""}}},
        {"Label2", N, K::Label, "SSTab", 0, {{"Caption", "var2"}}},
        {"CommonDialog1", N, K::CommonDialog, "SSTab", 0, {}},
        // Tab 1, FrameLabelDiagramm.
        {"FrameLabelDiagramm", N, K::Frame, "SSTab", 1, {{"Caption", ""}}},
        {"ChkLabelDiagramm",
         N,
         K::MSCheckBox,
         "FrameLabelDiagramm",
         N,
         {{"Caption", "подписывать диаграммы"}, {"Value", kTrue}}},
        {"LblMinLabelValue",
         N,
         K::Label,
         "FrameLabelDiagramm",
         N,
         {{"Caption", "не подписывать значения меньше"}}},
        {"TxtMinLabelValue", N, K::TextBox, "FrameLabelDiagramm", N, {{"Text", "0,1"}}},
        {"LblSignNumber", N, K::Label, "FrameLabelDiagramm", N, {{"Caption", "значащих цифр"}}},
        {"TxtSignNumber", N, K::TextBox, "FrameLabelDiagramm", N, {{"Text", "3"}}},
        {"LblFontName", N, K::Label, "FrameLabelDiagramm", N, {{"Caption", "Символ"}}},
        {"CmdLabelTextSymbol",
         N,
         K::CommandButton,
         "FrameLabelDiagramm",
         N,
         {{"Style", I(1)}, {"BackColor", I(0xC0C0C0)}, {"Caption", ""}}},
        {"TxtFontName", N, K::TextBox, "FrameLabelDiagramm", N, {{"Text", "Arial Narrow"}}},
        {"TxtFontSize", N, K::TextBox, "FrameLabelDiagramm", N, {{"Text", "6"}}},
        {"CmdFont", N, K::CommandButton, "FrameLabelDiagramm", N, {{"Caption", "..."}}},
        // Tab 1, Frame3.
        {"Frame3", N, K::Frame, "SSTab", 1, {{"Caption", ""}}},
        {"LblCharWidth", N, K::Label, "Frame3", N, {{"Caption", "Ширина столбца"}}},
        {"TxtChartWidth", N, K::TextBox, "Frame3", N, {{"Text", "10"}}},
        {"lblChartSpacing", N, K::Label, "Frame3", N, {{"Caption", "Зазор"}}},
        {"txtChartSpacing", N, K::TextBox, "Frame3", N, {{"Text", "0"}}},
        {"lblChartBorder", N, K::Label, "Frame3", N, {{"Caption", "Обрамление диаграммы"}}},
        {"CmdDiagrOutLine",
         N,
         K::CommandButton,
         "Frame3",
         N,
         {{"Style", I(1)}, {"BackColor", I(0xC0C0C0)}, {"Caption", ""}}},
        {"TxtOutlineWidth", N, K::TextBox, "Frame3", N, {{"Text", "0,5"}}},
        {"CmdOutlineColor",
         N,
         K::CommandButton,
         "Frame3",
         N,
         {{"Style", I(1)}, {"BackColor", I(0)}, {"Caption", ""}}},
        {"Label4", N, K::Label, "Frame3", N, {{"Caption", "Ширина обрамления"}}},
        {"ChkShowLeader",
         N,
         K::MSCheckBox,
         "Frame3",
         N,
         {{"Caption", "Показывать лидер"}, {"Value", kTrue}}},
        {"CmdLeaderLine",
         N,
         K::CommandButton,
         "Frame3",
         N,
         {{"Style", I(1)}, {"BackColor", I(0xC0C0C0)}, {"Caption", ""}}},
        {"TxtLeaderWidth", N, K::TextBox, "Frame3", N, {{"Text", "0,5"}}},
        {"CmdLeaderColor",
         N,
         K::CommandButton,
         "Frame3",
         N,
         {{"Style", I(1)}, {"BackColor", I(0)}, {"Caption", ""}}},
        {"CmdZigZagLine",
         N,
         K::CommandButton,
         "Frame3",
         N,
         {{"Style", I(1)}, {"BackColor", I(0xC0C0C0)}, {"Caption", ""}}},
        {"lblZigZag", N, K::Label, "Frame3", N, {{"Caption", "Символ \"разрыва\" на диаграмме"}}},
        {"Chk3D", N, K::MSCheckBox, "Frame3", N, {{"Caption", "3D диаграмма"}, {"Value", kFalse}}},
        {"Lbl3DThickness", N, K::Label, "Frame3", N, {{"Caption", "Глубина диаграммы"}}},
        {"Txt3DThickness", N, K::TextBox, "Frame3", N, {{"Text", "5"}}},
        // Tab 1, FrameChartPosition.
        {"FrameChartPosition", N, K::Frame, "SSTab", 1, {{"Caption", "расположение"}}},
        {"Label1", N, K::Label, "FrameChartPosition", N, {{"Caption", "Удаление от маркера"}}},
        {"TxtLabelDistance", N, K::TextBox, "FrameChartPosition", N, {{"Text", "0"}}},
        {"Label3", N, K::Label, "FrameChartPosition", N, {{"Caption", "map Units"}}},
        {"CmbOldChartLayer", N, K::MSComboBox, "FrameChartPosition", N, {{"Style", I(2)}}},
        {"Shape4", N, K::Shape, "FrameChartPosition", N, {{"Shape", I(0)}}},
        {"Shape3", N, K::Shape, "FrameChartPosition", N, {{"Shape", I(3)}}},
        // Tab 2, Frame8.
        {"Frame8", N, K::Frame, "SSTab", 2, {{"Caption", ""}}},
        {"lblLegendWidth", N, K::Label, "Frame8", N, {{"Caption", "ширина"}}},
        {"txtLegendWidth", N, K::TextBox, "Frame8", N, {{"Text", "28"}}},
        {"lblLegendHeight", N, K::Label, "Frame8", N, {{"Caption", "высота"}}},
        {"txtLegendHeight", N, K::TextBox, "Frame8", N, {{"Text", "14"}}},
        {"lblLegendZazorH", N, K::Label, "Frame8", N, {{"Caption", "зазор по вертикали"}}},
        {"txtLegendZazorH", N, K::TextBox, "Frame8", N, {{"Text", "5"}}},
        {"lblLegendZazorW", N, K::Label, "Frame8", N, {{"Caption", "отступ текста"}}},
        {"txtLegendZazorW", N, K::TextBox, "Frame8", N, {{"Text", "5"}}},
        {"LblLegendTextSymbol", N, K::Label, "Frame8", N, {{"Caption", "подпись"}}},
        {"CmdLegendTextSymbol",
         N,
         K::CommandButton,
         "Frame8",
         N,
         {{"Style", I(1)}, {"BackColor", I(0xC0C0C0)}, {"Caption", ""}}},
        {"lblLegendPrefix", N, K::Label, "Frame8", N, {{"Caption", "префикс"}}},
        {"txtLegendPrefix", N, K::TextBox, "Frame8", N, {{"Text", "- "}}},
        {"Frame9", N, K::Frame, "Frame8", N, {{"Caption", ""}}},
        {"lblAddMinMax", N, K::Label, "Frame9", N, {{"Caption", "подписывать"}}},
        {"lblAddSuffix", N, K::Label, "Frame9", N, {{"Caption", "суффикс"}}},
        {"ChkAddLegendMin",
         N,
         K::MSCheckBox,
         "Frame9",
         N,
         {{"Caption", " min"}, {"Value", kFalse}}},
        {"txtLegendSuffixMin", N, K::TextBox, "Frame9", N, {{"Text", "мин. "}}},
        {"ChkAddLegendMax", N, K::MSCheckBox, "Frame9", N, {{"Caption", "max"}, {"Value", kTrue}}},
        {"txtLegendSuffixMax", N, K::TextBox, "Frame9", N, {{"Text", "макс."}}},
        {"LstViewLegend", N, K::ListView, "Frame8", N, {{"View", I(3)}}},
        {"CmdCreateLegend",
         N,
         K::CommandButton,
         "Frame8",
         N,
         {{"Caption", "добавить легенду в Layout"}}},
        // Tab 3.
        {"CmbLanguage", N, K::ComboBox, "SSTab", 3, {{"Style", I(2)}}},
        {"Frame5", N, K::Frame, "SSTab", 3, {{"Caption", ""}}},
        {"CmdIdentityGraphics", N, K::CommandButton, "Frame5", N, {{"Style", I(1)}}},
        {"CmdRemoveLabels", N, K::CommandButton, "Frame5", N, {{"Style", I(1)}}},
        {"CmdSaveGraphicsLayerToFile", N, K::CommandButton, "Frame5", N, {{"Style", I(1)}}},
        {"CmdLoadGraphicsLayerFromFile", N, K::CommandButton, "Frame5", N, {{"Style", I(1)}}},
        {"CmdSaveLegend", N, K::CommandButton, "Frame5", N, {{"Style", I(1)}}},
        {"CmdMultyFieldsDelete", N, K::CommandButton, "Frame5", N, {{"Style", I(1)}}},
        {"CmdSaveParam", N, K::CommandButton, "Frame5", N, {{"Style", I(1)}}},
        {"CmdLoadParam", N, K::CommandButton, "Frame5", N, {{"Style", I(1)}}},
        {"CmdMailTo",
         N,
         K::CommandButton,
         "SSTab",
         3,
         {{"Caption", "Замечания и предложения направлять по почте"}}},
        {"TxtMailBody", N, K::TextBox, "SSTab", 3, {{"Text", ""}}},
        {"Image1", N, K::Image, "SSTab", 3, {}},
        // The popup menu.
        {"mnuChangeSymbol", N, K::Menu, "", N, {{"Caption", ""}}},
        {"mnuAllElements", N, K::Menu, "mnuChangeSymbol", N, {{"Caption", "All Elements"}}},
        {"mnuSelectedElements",
         N,
         K::Menu,
         "mnuChangeSymbol",
         N,
         {{"Caption", "SelectedElements"}}},
    };
    const std::map<int16_t, const char*> tips = {
        {1, "справа"}, {2, "правый угол"}, {3, "45 градусов от точки"}};
    // Fifteen rows that differ only in index, caption, value and tip. Item 1, for instance, gets
    // Value true and its own tip from the map, item 7 just the common tip, and item 0 no expected
    // values at all.
    for (int16_t i = 0; i <= 14; ++i) {
      Expected e{"OpChartPosition", i, K::MSOptionButton, "FrameChartPosition", N, {}};
      if (i == 5) e.values.push_back({"Caption", "старое местоположение"});
      if (i == 14) e.values.push_back({"Caption", "поверх старой диаграммы"});
      if (i == 1) e.values.push_back({"Value", kTrue});
      // An item has at most one expected tip. Those without an entry in the map get the common
      // one, except 0, 5 and 14, whose tip is left unchecked.
      if (tips.count(i)) {
        e.values.push_back({"ToolTipText", tips.at(i)});
      } else if (i != 0 && i != 5 && i != 14) {
        e.values.push_back({"ToolTipText", "сверху"});
      }
      r.push_back(std::move(e));
    }
    for (int16_t i = 0; i < 4; ++i) {
      r.push_back({"Label7", i, K::Label, "Frame8", N, {{"Caption", "pt"}}});
    }
    return r;
  }();
  return rows;
}

// The controls whose design row sets Visible to false. A control missing from this set must be
// visible, so the set has to change together with the design.
const std::set<std::pair<std::string, int16_t>> kHidden = {
    {"ChkLoadLegend", N}, {"ChkSkipPropPage", N},
    {"TxtLegendFile", N}, {"CmdLegendFileName", N},
    {"CmdFont", N},       {"CmdMultyFieldsDelete", N},
    {"Label4", N},        {"mnuChangeSymbol", N},
};
// The same for Enabled. Item 5, item 14 and CmbOldChartLayer, which the layout puts together below
// the grid, start disabled together.
const std::set<std::pair<std::string, int16_t>> kDisabled = {
    {"TxtFontName", N},      {"TxtFontSize", N},      {"OpChartPosition", 5},
    {"OpChartPosition", 14}, {"CmbOldChartLayer", N},
};

// The value a design row gives a property, the last one set when it sets it twice.
std::optional<Variant> DesignValue(const ControlDesign& row, const std::string& property) {
  // Stays empty when the row never sets the property, which callers tell apart from a property set
  // to false, zero or an empty text.
  std::optional<Variant> value;
  for (const auto& [name, v] : row.properties) {
    // No break here: a later entry must overwrite an earlier one. With Text set to a and then to
    // b, the result is b.
    if (name == property) value = v;
  }
  return value;
}

// Finds a row by name and index, or gives null. With the default index it matches only a control
// outside arrays, so Row("CmdOK") finds nothing where Row("CmdOK", 0) finds the button.
const ControlDesign* Row(const std::string& name, int16_t index = N) {
  for (const auto& row : frmGrafuna_ListView::frmGrafunaDesign().controls) {
    // The address points into the design's own controls vector, so it stays good only while
    // frmGrafunaDesign() keeps that vector alive and unchanged.
    if (row.name == name && row.index == index) return &row;
  }
  return nullptr;
}

// For tests that cannot go on without the row. A missing control throws with its name, which
// GoogleTest by default reports as a failure of this test before going on with the next, where
// reading through a null pointer could end the whole program.
const ControlDesign& MustRow(const std::string& name, int16_t index = N) {
  const ControlDesign* row = Row(name, index);
  if (!row) throw std::runtime_error("no design row " + name);
  return *row;
}

// Comparing whole sets catches a control that is missing from the design as well as one the layout
// does not know.
TEST(GrafunaDesign, HoldsExactlyTheControlsOfTheLayout) {
  std::set<std::pair<std::string, int16_t>> expected, designed;
  for (const auto& e : Layout()) expected.insert({e.name, e.index});
  for (const auto& row : frmGrafuna_ListView::frmGrafunaDesign().controls) {
    // insert reports false in second when the pair is already there, which is how two rows with
    // the same name and index show up; the set alone would merge them.
    EXPECT_TRUE(designed.insert({row.name, row.index}).second)
        << "twice: " << row.name << "(" << row.index << ")";
  }
  EXPECT_EQ(designed, expected);
}

// Walks the layout, not the design, so each expected row is checked once and a surplus design row
// is left to the test above.
TEST(GrafunaDesign, EveryControlHasItsKindPlaceAndDesignValues) {
  for (const auto& e : Layout()) {
    SCOPED_TRACE(std::string(e.name) + "(" + std::to_string(e.index) + ")");
    const ControlDesign* row = Row(e.name, e.index);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, e.kind);
    EXPECT_EQ(row->container, e.container);
    EXPECT_EQ(row->tab, e.tab);
    for (const auto& [property, value] : e.values) {
      const auto designed = DesignValue(*row, property);
      ASSERT_TRUE(designed.has_value()) << property;
      EXPECT_TRUE(*designed == value)
          << property << ": " << designed->ToText() << " instead of " << value.ToText();
    }
    // A design row that says nothing about Visible or Enabled counts as visible and enabled; only
    // an explicit false changes that. Comparing with membership in the sets works both ways: a
    // listed control that is not hidden fails, and so does a hidden control that is not listed.
    const auto visible = DesignValue(*row, "Visible");
    const auto enabled = DesignValue(*row, "Enabled");
    const bool hidden = kHidden.count({e.name, e.index}) > 0;
    const bool disabled = kDisabled.count({e.name, e.index}) > 0;
    EXPECT_EQ(visible.has_value() && !visible->ToBool(), hidden);
    EXPECT_EQ(enabled.has_value() && !enabled->ToBool(), disabled);
  }
}

TEST(GrafunaDesign, FormTabsAndTheRunStripAreWhereTheLayoutPutsThem) {
  const auto& design = frmGrafuna_ListView::frmGrafunaDesign();
  EXPECT_EQ(design.name, "frmGrafuna");
  EXPECT_EQ(design.caption, "Построение диаграмм v 4.0");
  EXPECT_EQ(design.width, 9108);
  EXPECT_EQ(design.height, 6828);
  EXPECT_FALSE(design.icon.empty());

  const auto& tabs = MustRow("SSTab");
  EXPECT_EQ(tabs.at.left, 0);
  EXPECT_EQ(tabs.at.top, 0);
  EXPECT_EQ(tabs.at.width, 9090);
  EXPECT_EQ(tabs.at.height, 6795);
  EXPECT_EQ(tabs.items, (std::vector<std::string>{"Общее", "Диаграмма", "Легенда", "Утилиты"}));
  // value_or gives an empty Variant for a property the design does not set, so that nothing is
  // read from an empty optional.
  EXPECT_EQ(DesignValue(tabs, "Tab").value_or(Variant()).ToLong(), 0);
  EXPECT_EQ(DesignValue(tabs, "TabsPerRow").value_or(Variant()).ToLong(), 4);

  // The strip lies in the tabbed dialog's lower right corner, over it.
  const auto& strip = MustRow("Frame4");
  // With the tabbed dialog at 0, 0 and 9090 wide, the strip must begin right of 4545, and its
  // right edge may reach 9090 but not pass it; the same holds downwards with 6795. The coordinates
  // compare directly because both controls lie on the form itself.
  EXPECT_GT(strip.at.left, tabs.at.width / 2);
  EXPECT_GT(strip.at.top, tabs.at.height / 2);
  EXPECT_LE(strip.at.left + strip.at.width, tabs.at.width);
  EXPECT_LE(strip.at.top + strip.at.height, tabs.at.height);
  const auto& controls = design.controls;
  // Gives the row number of the first control with this name, or controls.size() if there is none.
  // An absent Frame4 would thus compare as last, but MustRow has already thrown for it above.
  const auto position = [&controls](const char* name) {
    for (size_t i = 0; i < controls.size(); ++i) {
      if (controls[i].name == name) return i;
    }
    return controls.size();
  };
  EXPECT_GT(position("Frame4"), position("SSTab")) << "drawn over the tabbed dialog";
}

TEST(GrafunaDesign, ControlArraysHaveTheirItems) {
  // CmdOK is a control array with a single item; giving it index -1 would make it a plain control
  // and drop it from the map built below.
  const std::map<std::string, std::set<int16_t>> arrays = {
      {"OpKartov", {0, 1}},
      {"CmdOK", {0}},
      {"OpAllObjects", {0, 1}},
      {"CmdUpDown", {0, 1}},
      {"OpChartPosition", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {"Label7", {0, 1, 2, 3}},
      {"Line1", {0, 1}},
      {"Line2", {0, 1}},
  };
  std::map<std::string, std::set<int16_t>> designed;
  for (const auto& row : frmGrafuna_ListView::frmGrafunaDesign().controls) {
    // Plain controls have -1 and stay out. Comparing the two maps then finds a missing item, an
    // extra item and a plain control that has become an array.
    if (row.index >= 0) designed[row.name].insert(row.index);
  }
  EXPECT_EQ(designed, arrays);
}

TEST(GrafunaDesign, ListViewsHaveTheirColumns) {
  struct Column {
    const char* list;
    const char* key;
    const char* header;
    // Widths are in hundredths of a millimetre, so 2540 is one inch; Himetric() turns them into
    // the design's own unit.
    int32_t himetric;
  };
  // The rows follow the order of the columns within each list. Three columns of LstViewFields have
  // a width of 0: they are part of the list but take no room on the screen.
  const std::vector<Column> columns = {
      {"LstViewFields", "", "легенда", 1101},
      {"LstViewFields", "Fields", "поля", 4403},
      {"LstViewFields", "FieldsID", "FID", 0},
      {"LstViewFields", "FieldsOld", "поля легенды", 4403},
      {"LstViewFields", "FIDOld", "FIDOld", 0},
      {"LstViewFields", "SymbolID", "SymbolID", 0},
      {"LstViewLegend", "Description", "подпись в легенде", 6068},
      {"LstViewLegend", "Field", "Поле", 2540},
  };
  std::map<std::string, size_t> next;
  for (const auto& c : columns) {
    SCOPED_TRACE(std::string(c.list) + " " + c.header);
    const auto& row = MustRow(c.list);
    // A counter per list gives the column number: it starts at 0 for each new name, so the seventh
    // row of the table, the first for LstViewLegend, is compared with column 0 of that list.
    const size_t i = next[c.list]++;
    ASSERT_LT(i, row.columns.size());
    EXPECT_EQ(row.columns[i].key, c.key);
    EXPECT_EQ(row.columns[i].text, c.header);
    EXPECT_EQ(row.columns[i].width, platform::Himetric(c.himetric));
  }
  // The counters now hold the number of columns expected, 6 and 2, so a surplus column in the
  // design, which the loop above does not reach, fails here.
  for (const auto& [list, count] : next) EXPECT_EQ(MustRow(list).columns.size(), count) << list;
}

TEST(GrafunaDesign, ImageListLanguagesAndMenuHoldTheirItems) {
  const auto& images = MustRow("ImageList1");
  ASSERT_EQ(images.images.size(), 1u);
  EXPECT_EQ(images.images[0].first, "dummy");
  EXPECT_EQ(MustRow("CmbLanguage").items, (std::vector<std::string>{"Русский", "English"}));
  EXPECT_EQ(MustRow("LstFields").items, std::vector<std::string>{});
}

// The grid as the layout draws it: rows from the top, columns from the left.
TEST(GrafunaDesign, PlacementOptionsFormTheGrid) {
  // Item numbers by row and column, N where the grid has no option. Item 0 is the centre; items 5
  // and 14 are not part of the grid and are checked at the end.
  const int16_t grid[5][5] = {
      {6, N, 4, N, 2}, {N, 7, N, 3, N}, {8, N, 0, N, 1}, {N, 9, N, 12, N}, {10, N, 11, N, 13},
  };
  // Centres, not corners, are compared, so options of different size still line up. Dividing by
  // 2.0 keeps the half unit of an odd width.
  const auto centre = [](const ControlDesign& row) {
    return std::pair<double, double>{row.at.left + row.at.width / 2.0,
                                     row.at.top + row.at.height / 2.0};
  };
  const auto [x0, y0] = centre(MustRow("OpChartPosition", 0));
  const auto [x1, y1] = centre(MustRow("OpChartPosition", 1));
  // Item 1 stands two columns right of item 0, so half the distance is the pitch; centres at 3000
  // and 3600 would give 300.
  const double pitch = (x1 - x0) / 2;
  // A pitch of 0 would let options that all lie on one spot pass the checks below.
  ASSERT_GT(pitch, 0);
  EXPECT_DOUBLE_EQ(y1, y0);
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 5; ++c) {
      if (grid[r][c] < 0) continue;
      SCOPED_TRACE("item " + std::to_string(grid[r][c]));
      const auto [x, y] = centre(MustRow("OpChartPosition", grid[r][c]));
      // The middle column and row are number 2, so the offsets run from -2 to 2 pitches. Item 2,
      // in row 0 and column 4, belongs at x0 + 2 * pitch and y0 - 2 * pitch, as y grows downwards.
      // One unit of slack allows for positions rounded to whole units.
      EXPECT_NEAR(x, x0 + (c - 2) * pitch, 1);
      EXPECT_NEAR(y, y0 + (r - 2) * pitch, 1);
    }
  }
  // The outer items lie on the rectangle, its corners at the corner items; the diagonal items
  // of rows 2 and 4 lie on the circle, which sits inside the rectangle.
  const auto& rect = MustRow("Shape4");
  // The rectangle runs through the centres of the outer options, not around their edges: with a
  // pitch of 300 it starts 600 left of and above item 0 and is 1200 wide and high.
  EXPECT_NEAR(rect.at.left, x0 - 2 * pitch, 1);
  EXPECT_NEAR(rect.at.top, y0 - 2 * pitch, 1);
  EXPECT_NEAR(rect.at.width, 4 * pitch, 1);
  EXPECT_NEAR(rect.at.height, 4 * pitch, 1);
  const auto& circle = MustRow("Shape3");
  const auto [cx, cy] = centre(circle);
  EXPECT_NEAR(cx, x0, 1);
  EXPECT_NEAR(cy, y0, 1);
  EXPECT_EQ(circle.at.width, circle.at.height);
  // Both shapes share the centre and are as high as they are wide, so the left edge alone shows
  // that the circle does not reach beyond the rectangle.
  EXPECT_GE(circle.at.left, rect.at.left);
  for (int16_t item : {7, 3, 9, 12}) {
    const auto [x, y] = centre(MustRow("OpChartPosition", item));
    // These four options are one pitch away in both directions, about 1.41 pitches from the
    // centre. With a pitch of 300 the radius must be near 424, inside the 600 of the rectangle.
    // The slack is 2 because the rounding of both coordinates and of the radius can add up.
    EXPECT_NEAR(std::hypot(x - cx, y - cy), circle.at.width / 2.0, 2) << item;
  }
  // Items 5 and 14 and the old chart layer lie below the grid, in this order; the distance
  // with its label lies to the right of the grid.
  const double gridBottom = rect.at.top + rect.at.height;
  const auto& old = MustRow("OpChartPosition", 5);
  const auto& over = MustRow("OpChartPosition", 14);
  const auto& layer = MustRow("CmbOldChartLayer");
  EXPECT_GT(old.at.top, gridBottom);
  EXPECT_GT(over.at.top, old.at.top);
  EXPECT_GT(layer.at.top, over.at.top);
  EXPECT_GT(MustRow("TxtLabelDistance").at.left, rect.at.left + rect.at.width);
  EXPECT_GT(MustRow("TxtLabelDistance").at.top, MustRow("Label1").at.top);
  EXPECT_GT(MustRow("Label3").at.left, MustRow("TxtLabelDistance").at.left);
}

TEST(GrafunaDesign, ToolButtonsStandInOrderDownTheirColumn) {
  // CmdMultyFieldsDelete is hidden in the design but keeps its place in the column.
  const std::vector<const char*> order = {
      "CmdIdentityGraphics",
      "CmdRemoveLabels",
      "CmdSaveGraphicsLayerToFile",
      "CmdLoadGraphicsLayerFromFile",
      "CmdSaveLegend",
      "CmdMultyFieldsDelete",
      "CmdSaveParam",
      "CmdLoadParam",
  };
  // Starting at 1 gives each button a predecessor. Tops must grow strictly, so no two buttons
  // share a place, while every left edge is held against the first button, so a drift cannot add
  // up from one to the next.
  for (size_t i = 1; i < order.size(); ++i) {
    EXPECT_GT(MustRow(order[i]).at.top, MustRow(order[i - 1]).at.top) << order[i];
    EXPECT_EQ(MustRow(order[i]).at.left, MustRow(order[0]).at.left) << order[i];
  }
}

}  // namespace
