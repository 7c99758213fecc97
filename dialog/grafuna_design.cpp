/*
 * Builds the whole design of the dialog as data: one ControlDesign per control with its kind,
 * name, container, place and starting values. frmGrafunaDesign makes the table on its first call
 * by running Controls, which appends the controls page by page, each container ahead of the
 * controls that name it in In. Places are in twips and count from the container's corner, not the
 * form's. Small helpers fill in what similar buttons share, and kGrid gives the chart-position
 * options their places through PlacementCell, which other code can also ask. Control names and
 * indexes are keys that other code looks up, so renaming one here means changing its users too.
 */
#include "dialog/grafuna_design.h"

#include <array>

#include "platform/display/symbol_picture.h"

namespace frmGrafuna_ListView {

using platform::Ctl;
using platform::Himetric;
using K = platform::ControlKind;

namespace {

// Bitmap resources of the design.
constexpr const char* kIcon = "ICON";
constexpr const char* kRefresh = "REFRESH";
constexpr const char* kCalc = "CALCULATOR";
constexpr const char* kUp = "UP";
constexpr const char* kDown = "DOWN";
constexpr const char* kUnlocked = "UNLOCKED";
constexpr const char* kDummy = "DUMMY";
constexpr const char* kLogo = "LOGO";

// The standard heights of one row of the layout, in twips.
constexpr int32_t kLabelH = 255;
constexpr int32_t kTextH = 300;
constexpr int32_t kComboH = 315;
constexpr int32_t kButtonH = 375;
// A symbol preview's button: the preview's 40 x 20 pixels.
constexpr int32_t kSymbolW = kPreviewWidth * platform::kTwipsPerPixel;
constexpr int32_t kSymbolH = kPreviewHeight * platform::kTwipsPerPixel;

// VB command buttons ignore both Picture and BackColor unless Style is graphical, so the preview,
// picture and colour buttons below all depend on this value.
constexpr int32_t kGraphical = 1;  // a command button's Style that shows its Picture

// The placement grid of OpChartPosition, row by row: the item in each of its five columns, -1
// for an empty cell.
constexpr std::array<std::array<int16_t, 5>, 5> kGrid = {{
    {6, -1, 4, -1, 2},
    {-1, 7, -1, 3, -1},
    {8, -1, 0, -1, 1},
    {-1, 9, -1, 12, -1},
    {10, -1, 11, -1, 13},
}};

// The side of a grid option's square. It is odd, so half of it rounds down to 127 and the square's
// centre lies half a twip off the cell's centre, which does not show on screen.
constexpr int32_t kOptionSize = 255;

// Places one option button so that its middle falls on its grid cell's centre. Item 3 is in row 2,
// column 4: the centre is 420 + 420 * 3 = 1680 across and 540 + 420 * 1 = 960 down, so the control
// starts at (1553, 833). Pass only items that kGrid holds: for the others PlacementCell gives row
// and column 0, which would put the button around (0, 120).
platform::ControlDesign GridOption(int16_t item) {
  const GridCell cell = PlacementCell(item);
  const int32_t cx = kGridLeft + kGridPitch * (cell.column - 1);
  const int32_t cy = kGridTop + kGridPitch * (cell.row - 1);
  auto c = Ctl(K::MSOptionButton, "OpChartPosition", item,
               {cx - kOptionSize / 2, cy - kOptionSize / 2, kOptionSize, kOptionSize})
               .In("FrameChartPosition")
               .Caption("");
  // The tool tips that stay in both languages.
  if (item == 1) {
    c.ToolTip("справа");
  } else if (item == 2) {
    c.ToolTip("правый угол");
  } else if (item == 3) {
    c.ToolTip("45 градусов от точки");
  } else if (item != 0) {
    c.ToolTip("сверху");
  }
  // Item 1, in the middle row at the far right, is the position chosen when the dialog opens. Only
  // one option of the group may start with true.
  if (item == 1) c.Value(true);
  return c;
}

// A symbol preview's button: graphical, on the previews' grey, no caption.
platform::ControlDesign SymbolButton(const char* name, platform::Twips at, const char* frame) {
  // The grey is the same colour that ImageList1 masks out, so a preview drawn on it blends into
  // the button's face. The size comes from the caller; the callers here pass kSymbolW by kSymbolH.
  return Ctl(K::CommandButton, name, at)
      .In(frame)
      .Caption("")
      .Style(kGraphical)
      .BackColor(platform::kPreviewBackground);
}

// A picture button: graphical, with a small bitmap whose magenta is transparent.
platform::ControlDesign PictureButton(const char* name, platform::Twips at, const char* frame,
                                      const char* picture) {
  // MaskColor has an effect only together with UseMaskColor and the graphical style. Magenta reads
  // the same in RGB and in the platform's BGR order, so 0xFF00FF needs no swapping.
  return Ctl(K::CommandButton, name, at)
      .In(frame)
      .Caption("")
      .Style(kGraphical)
      .Picture(picture)
      .Set("MaskColor", 0xFF00FF)
      .Set("UseMaskColor", true);
}

// The form for a member of a control array: several controls share one name and are told apart by
// the index, which is set after the plain button is built.
platform::ControlDesign PictureButton(const char* name, int16_t index, platform::Twips at,
                                      const char* frame, const char* picture) {
  auto c = PictureButton(name, at, frame, picture);
  c.index = index;
  return c;
}

// Returns the controls in the order they are added. Shapes come ahead of the options drawn over
// them, and a frame comes ahead of its contents; keep to this when inserting a control.
std::vector<platform::ControlDesign> Controls() {
  std::vector<platform::ControlDesign> c;
  // Takes the design by value and moves it into the list, so a chained temporary and a named local
  // given with std::move both go in without a copy of their strings.
  auto add = [&c](platform::ControlDesign d) { c.push_back(std::move(d)); };

  // ---- The tabbed dialog, filling the client area -------------------------------------
  add(Ctl(K::SSTab, "SSTab", {0, 0, 9090, 6795})
          .Tabs({"Общее", "Диаграмма", "Легенда", "Утилиты"})
          .Set("TabsPerRow", 4)
          .Set("Tab", 0));

  // ---- Tab 0 "Общее" --------------------------------------------------------------------
  // A leftover label under the field frame, which covers it.
  add(Ctl(K::Label, "Label2", {240, 3600, 600, kLabelH}).In("SSTab", kTabGeneral).Caption("var2"));

  // Places inside this frame start again from its own corner: LblLayers at (120, 255) is at (240,
  // 675) on the tabbed dialog.
  add(Ctl(K::Frame, "Frame1", {120, 420, 8850, 3960}).In("SSTab", kTabGeneral).Caption(""));
  add(Ctl(K::Label, "LblLayers", {120, 255, 600, kLabelH}).In("Frame1").Caption("Слой"));
  // Row n of this box stands for LayerColl[n]: RefreshLayerList fills both in the same order and
  // ChosenLayer uses ListIndex directly as the subscript. A sorted box, or items given in the
  // design, would make it pick the wrong layer.
  add(Ctl(K::MSComboBox, "CmbLayers", {780, 210, 3720, kComboH})
          .In("Frame1")
          .Style(0)
          .Set("ShowDropButtonWhen", 2)
          .Text(""));
  add(PictureButton("CmdRefreshLayers", {4560, 195, 345, 345}, "Frame1", kRefresh));
  add(Ctl(K::Label, "LblKey", {120, 660, 600, kLabelH}).In("Frame1").Caption("Ключ"));
  add(Ctl(K::ComboBox, "CmbKey", {780, 615, 3720, kComboH}).In("Frame1").Style(0).Text("Combo1"));
  // Option buttons exclude each other within one container, so this frame keeps the all/selected
  // pair apart from other option groups.
  add(Ctl(K::Frame, "Frame7", {5280, 120, 3420, 780}).In("Frame1").Caption("Объекты"));
  add(Ctl(K::OptionButton, "OpAllObjects", 0, {150, 330, 1200, kLabelH})
          .In("Frame7")
          .Caption("все")
          .Value(true));
  // ChekSelectedOnLayer addresses the pair by index, 0 for all and 1 for selected. With three
  // features selected it adds " (3)" to this caption, so the width leaves room for a count; with
  // none it disables this button and sets item 0.
  add(Ctl(K::OptionButton, "OpAllObjects", 1, {1500, 330, 1800, kLabelH})
          .In("Frame7")
          .Caption("выбранные"));
  // The column widths read as a default width for the first column and zero for the second, so the
  // second column carries data with each row without being seen.
  add(Ctl(K::MSListBox, "LstFields", {120, 1080, 2520, 2760})
          .In("Frame1")
          .Set("ColumnCount", 2)
          .Set("ColumnWidths", ";0 pt")
          .Set("MultiSelect", 2));
  add(Ctl(K::CommandButton, "CmdFieldsTo", {2730, 1560, 450, kButtonH}).In("Frame1").Caption(">"));
  add(Ctl(K::CommandButton, "CmdFieldsBack", {2730, 2040, 450, kButtonH})
          .In("Frame1")
          .Caption("<"));
  add(Ctl(K::CommandButton, "CmdFieldsBackAll", {2730, 2520, 450, kButtonH})
          .In("Frame1")
          .Caption("<<"));
  // The zero-width columns hold values that belong to a row but are not shown. The visible widths
  // add up to 1101 + 4403 + 4403 = 9907 hundredths of a millimetre, about 5617 twips, more than
  // the list's 4860, so it scrolls sideways. The first column, about 41 pixels at 96 dpi, is just
  // wider than a 40-pixel preview.
  add(Ctl(K::ListView, "LstViewFields", {3270, 1080, 4860, 2760})
          .In("Frame1")
          .Set("View", 3)
          .Set("MultiSelect", true)
          .Set("FullRowSelect", true)
          .Set("Icons", "ImageList1")
          .Set("SmallIcons", "ImageList1")
          .Column("", "легенда", Himetric(1101))
          .Column("Fields", "поля", Himetric(4403))
          .Column("FieldsID", "FID", 0)
          .Column("FieldsOld", "поля легенды", Himetric(4403))
          .Column("FIDOld", "FIDOld", 0)
          .Column("SymbolID", "SymbolID", 0));
  // The index tells the two buttons apart: 0 carries the up picture, 1 the down picture.
  add(PictureButton("CmdUpDown", 0, {8220, 1080, 480, 480}, "Frame1", kUp));
  add(PictureButton("CmdUpDown", 1, {8220, 1620, 480, 480}, "Frame1", kDown));
  add(Ctl(K::CommandButton, "CmdRandomStyles", {8220, 3360, 480, 480}).In("Frame1").Caption("R"));
  // The source of the pictures in LstViewFields, which names it in Icons and SmallIcons. Its image
  // size must stay that of the previews, and its mask colour their background, or the pictures
  // would be scaled or show a grey box.
  add(Ctl(K::ImageList, "ImageList1", {8220, 2280, 480, 480})
          .In("Frame1")
          .Set("ImageWidth", kPreviewWidth)
          .Set("ImageHeight", kPreviewHeight)
          .Set("MaskColor", platform::kPreviewBackground)
          .Image("dummy", kDummy));
  // Lies over the lower part of LstFields, which reaches down to 3840, so it has to stay hidden at
  // this place. It still holds a value that code can read and set.
  add(Ctl(K::MSCheckBox, "ChkLoadLegend", {120, 3600, 1200, kLabelH})
          .In("Frame1")
          .Caption("")
          .Value(false)
          .Hidden());

  add(Ctl(K::Frame, "Frame2", {120, 4440, 4620, 2235}).In("SSTab", kTabGeneral).Caption(""));
  add(Ctl(K::Label, "LblChartMarkerSize", {120, 210, 2220, kLabelH})
          .In("Frame2")
          .Caption("Размер диаграммы"));
  // The size's text, the spin button's value and the millimetre box must start in agreement: 48
  // points are 48 / 72 * 25.4 = 16.93 mm, shown as 16.9. Change one and the other two need
  // changing as well.
  add(Ctl(K::TextBox, "TxtChartMarkerSize", {2400, 180, 720, kTextH}).In("Frame2").Text("48"));
  // Starts at 2400 + 720 = 3120, flush against the text box, so the two look like one field. The
  // minimum of 1 keeps the arrows from reaching a size of zero.
  add(Ctl(K::MSSpinButton, "SpinBtnChartSize", {3120, 180, 255, kTextH})
          .In("Frame2")
          .Set("Min", 1)
          .Set("Max", 999999999)
          .Value(48));
  // Shows the chart size on the map; nothing reads a size typed there.
  add(Ctl(K::TextBox, "TxtChartMarkerSizeMM", {3450, 180, 660, kTextH})
          .In("Frame2")
          .BackColor(platform::kSysButtonFace)
          .Set("Locked", true)
          .Text("16.9"));
  add(Ctl(K::Label, "LblChartSizeMM", {4170, 210, 330, kLabelH}).In("Frame2").Caption("mm"));
  add(Ctl(K::Label, "LblMaxValue", {120, 600, 2220, kLabelH})
          .In("Frame2")
          .Caption("Макс. значение по модулю"));
  add(Ctl(K::TextBox, "TxtMaxValue", {2400, 570, 1080, kTextH}).In("Frame2").Text("20"));
  add(PictureButton("CmdCalcMax", {3540, 570, 330, kTextH}, "Frame2", kCalc));
  add(Ctl(K::Label, "LblMinValue", {120, 990, 2220, kLabelH})
          .In("Frame2")
          .Caption("Мин. значение по модулю"));
  add(Ctl(K::TextBox, "TxtMinValue", {2400, 960, 1080, kTextH}).In("Frame2").Text("0.1"));
  add(PictureButton("CmdCalcMin", {3540, 960, 330, kTextH}, "Frame2", kCalc));
  add(Ctl(K::Label, "LblMinValueMM", {120, 1380, 2220, kLabelH}).In("Frame2").Caption("на карте"));
  add(Ctl(K::TextBox, "TxtMinValueMM", {2400, 1350, 1080, kTextH}).In("Frame2").Text(""));
  add(Ctl(K::Label, "LblMinValueMM2", {3540, 1380, 360, kLabelH}).In("Frame2").Caption("mm"));
  // The lock sits at the right between the minimum row and the millimetre row; the two
  // brackets join it to the ends of those rows.
  add(Ctl(K::MSToggleButton, "TglBtnLockMin", {4163, 1178, 255, 255})
          .In("Frame2")
          .Caption("")
          .Value(false)
          .Picture(kUnlocked)
          .ToolTip("зафиксировать масштаб"));
  // Lines are placed by their end points, hence the empty rectangle. This bracket leaves the
  // minimum row at its middle, 960 + 150 = 1110, and turns down to the lock's top edge at 1178.
  // The lower one mirrors it from 1350 + 150 = 1500 up to the lock's bottom edge, 1178 + 255 =
  // 1433. Both turn at 4290, the lock's middle, so moving a row or the lock means recomputing all
  // four lines.
  add(Ctl(K::Line, "Line1", 0, {}).In("Frame2").Line(3930, 1110, 4290, 1110));
  add(Ctl(K::Line, "Line1", 1, {}).In("Frame2").Line(4290, 1110, 4290, 1178));
  add(Ctl(K::Line, "Line2", 0, {}).In("Frame2").Line(3960, 1500, 4290, 1500));
  add(Ctl(K::Line, "Line2", 1, {}).In("Frame2").Line(4290, 1500, 4290, 1433));
  add(Ctl(K::Label, "LblNullValue", {120, 1770, 2220, kLabelH}).In("Frame2").Caption("NULL ="));
  add(Ctl(K::TextBox, "TxtNullValue", {2400, 1740, 1080, kTextH}).In("Frame2").Text("0"));

  add(Ctl(K::Frame, "Frame6", {4860, 4440, 2460, 2235}).In("SSTab", kTabGeneral).Caption(""));
  add(Ctl(K::CommandButton, "CmdLoadLegend", {120, 210, 2220, 420})
          .In("Frame6")
          .Caption("Загрузить легенду"));
  add(Ctl(K::MSCheckBox, "ChkAutoMapping", {120, 750, 2220, 420})
          .In("Frame6")
          .Caption("Автоматический выбор полей")
          .Value(true));
  add(Ctl(K::MSCheckBox, "ChkSaveLyrFile", {120, 1260, 2220, 420})
          .In("Frame6")
          .Caption("Сохранять легенду в *.Lyr")
          .Value(false));
  // Shares its strip with TxtLegendFile and CmdLegendFileName, which together also span 120 to
  // 2400 at the same height. All three start hidden; show either the check box or the other two,
  // not both. Hidden or not, it starts as checked.
  add(Ctl(K::MSCheckBox, "ChkSkipPropPage", {120, 1740, 2280, kTextH})
          .In("Frame6")
          .Caption("Пропускать настройку диаграмм")
          .Value(true)
          .Hidden());
  add(Ctl(K::CommandButton, "CmdLegendFileName", {2040, 1740, 360, kTextH})
          .In("Frame6")
          .Caption("...")
          .Font("Arial", 8)
          .Hidden());
  add(Ctl(K::MSTextBox, "TxtLegendFile", {120, 1740, 1860, kTextH}).In("Frame6").Text("").Hidden());
  // Has no face at run time; its place matters only as a spot on the page.
  add(Ctl(K::CommonDialog, "CommonDialog1", {8400, 4440, 480, 480}).In("SSTab", kTabGeneral));

  // ---- Tab 1 "Диаграмма" ----------------------------------------------------------------
  add(Ctl(K::Frame, "FrameLabelDiagramm", {120, 420, 4560, 1680})
          .In("SSTab", kTabChart)
          .Caption(""));
  // The check box stands at the frame's top left corner as its title.
  add(Ctl(K::MSCheckBox, "ChkLabelDiagramm", {120, 0, 2400, kLabelH})
          .In("FrameLabelDiagramm")
          .Caption("подписывать диаграммы")
          .Value(true));
  add(Ctl(K::Label, "LblMinLabelValue", {120, 390, 2640, kLabelH})
          .In("FrameLabelDiagramm")
          .Caption("не подписывать значения меньше"));
  add(Ctl(K::TextBox, "TxtMinLabelValue", {2880, 360, 720, kTextH})
          .In("FrameLabelDiagramm")
          .Text("0,1"));
  add(Ctl(K::Label, "LblSignNumber", {120, 780, 2640, kLabelH})
          .In("FrameLabelDiagramm")
          .Caption("значащих цифр"));
  add(Ctl(K::TextBox, "TxtSignNumber", {2880, 750, 720, kTextH})
          .In("FrameLabelDiagramm")
          .Text("3"));
  add(Ctl(K::Label, "LblFontName", {120, 1170, 720, kLabelH})
          .In("FrameLabelDiagramm")
          .Caption("Символ"));
  add(SymbolButton("CmdLabelTextSymbol", {900, 1140, kSymbolW, kSymbolH}, "FrameLabelDiagramm"));
  // The font's name and size are disabled, so they only display what code puts there and cannot be
  // typed over.
  add(Ctl(K::TextBox, "TxtFontName", {1560, 1140, 1500, kTextH})
          .In("FrameLabelDiagramm")
          .Text("Arial Narrow")
          .Disabled());
  add(Ctl(K::TextBox, "TxtFontSize", {3120, 1140, 480, kTextH})
          .In("FrameLabelDiagramm")
          .Text("6")
          .Disabled());
  add(Ctl(K::CommandButton, "CmdFont", {3660, 1140, 360, kTextH})
          .In("FrameLabelDiagramm")
          .Caption("...")
          .Font("Arial", 8)
          .Hidden());

  add(Ctl(K::Frame, "Frame3", {120, 2220, 4560, 3300}).In("SSTab", kTabChart).Caption(""));
  add(Ctl(K::Label, "LblCharWidth", {120, 270, 2580, kLabelH})
          .In("Frame3")
          .Caption("Ширина столбца"));
  add(Ctl(K::TextBox, "TxtChartWidth", {2760, 240, 600, kTextH}).In("Frame3").Text("10"));
  add(Ctl(K::Label, "lblChartSpacing", {120, 690, 2580, kLabelH}).In("Frame3").Caption("Зазор"));
  add(Ctl(K::TextBox, "txtChartSpacing", {2760, 660, 600, kTextH}).In("Frame3").Text("0"));
  add(Ctl(K::Label, "lblChartBorder", {120, 1110, 2580, kLabelH})
          .In("Frame3")
          .Caption("Обрамление диаграммы"));
  add(SymbolButton("CmdDiagrOutLine", {2760, 1080, kSymbolW, kSymbolH}, "Frame3"));
  add(Ctl(K::TextBox, "TxtOutlineWidth", {3420, 1080, 540, kTextH}).In("Frame3").Text("0,5"));
  // A colour swatch rather than a captioned button: the graphical style lets BackColor fill its
  // face, and 0 is black.
  add(Ctl(K::CommandButton, "CmdOutlineColor", {4020, 1080, 300, kTextH})
          .In("Frame3")
          .Caption("")
          .Style(kGraphical)
          .BackColor(0));
  add(Ctl(K::Label, "Label4", {3420, 1380, 900, kLabelH})
          .In("Frame3")
          .Caption("Ширина обрамления")
          .Hidden());
  add(Ctl(K::MSCheckBox, "ChkShowLeader", {120, 1500, 2580, kTextH})
          .In("Frame3")
          .Caption("Показывать лидер")
          .Value(true));
  add(SymbolButton("CmdLeaderLine", {2760, 1500, kSymbolW, kSymbolH}, "Frame3"));
  add(Ctl(K::TextBox, "TxtLeaderWidth", {3420, 1500, 540, kTextH}).In("Frame3").Text("0,5"));
  add(Ctl(K::CommandButton, "CmdLeaderColor", {4020, 1500, 300, kTextH})
          .In("Frame3")
          .Caption("")
          .Style(kGraphical)
          .BackColor(0));
  add(SymbolButton("CmdZigZagLine", {2760, 1920, kSymbolW, kSymbolH}, "Frame3"));
  add(Ctl(K::Label, "lblZigZag", {120, 1950, 2580, kLabelH})
          .In("Frame3")
          .Caption("Символ \"разрыва\" на диаграмме"));
  add(Ctl(K::MSCheckBox, "Chk3D", {120, 2340, 2580, kTextH})
          .In("Frame3")
          .Caption("3D диаграмма")
          .Value(false));
  add(Ctl(K::Label, "Lbl3DThickness", {120, 2790, 2580, kLabelH})
          .In("Frame3")
          .Caption("Глубина диаграммы"));
  add(Ctl(K::TextBox, "Txt3DThickness", {2760, 2760, 600, kTextH}).In("Frame3").Text("5"));

  add(Ctl(K::Frame, "FrameChartPosition", {4800, 420, 4170, 3840})
          .In("SSTab", kTabChart)
          .Caption("расположение"));
  // Behind the grid: the rectangle through the outer items, the circle through the four
  // diagonal items of rows 2 and 4.
  {
    // Four pitches lie between the centres of the first and fifth cells, so the rectangle runs
    // from (420, 540) to (2100, 2220) through the outer options' centres.
    const int32_t side = 4 * kGridPitch;
    add(Ctl(K::Shape, "Shape4", {kGridLeft, kGridTop, side, side})
            .In("FrameChartPosition")
            .Set("Shape", 0));
    // A diagonal neighbour of the centre is one pitch away both across and down: 420 * 1.41421 =
    // 593.97, rounded to 594. It is a literal, so it must be recomputed when kGridPitch changes.
    const int32_t radius = 594;  // kGridPitch x sqrt(2)
    const int32_t cx = kGridLeft + 2 * kGridPitch, cy = kGridTop + 2 * kGridPitch;
    add(Ctl(K::Shape, "Shape3", {cx - radius, cy - radius, 2 * radius, 2 * radius})
            .In("FrameChartPosition")
            .Set("Shape", 3));
  }
  // Makes all fifteen members of the array: thirteen from the grid, while 5 and 14 get full-width
  // rows below it because kGrid has no cell for them.
  for (int16_t item = 0; item <= 14; ++item) {
    if (item == 5) {
      add(Ctl(K::MSOptionButton, "OpChartPosition", 5, {240, 2580, 3780, kLabelH})
              .In("FrameChartPosition")
              .Caption("старое местоположение")
              .Disabled());
    } else if (item == 14) {
      add(Ctl(K::MSOptionButton, "OpChartPosition", 14, {240, 2910, 3780, kLabelH})
              .In("FrameChartPosition")
              .Caption("поверх старой диаграммы")
              .Disabled());
    } else {
      add(GridOption(item));
    }
  }
  add(Ctl(K::Label, "Label1", {2460, 540, 1620, 450})
          .In("FrameChartPosition")
          .Caption("Удаление от маркера"));
  add(Ctl(K::TextBox, "TxtLabelDistance", {2460, 1050, 780, kTextH})
          .In("FrameChartPosition")
          .Text("0"));
  add(Ctl(K::Label, "Label3", {3300, 1080, 780, kLabelH})
          .In("FrameChartPosition")
          .Caption("map Units"));
  // PopulateGraphLayers fills this with the chart sub-layers other than the chosen layer's own,
  // then selects the first by its text. A list-only box takes that text because it is one of its
  // entries. It starts disabled, like options 5 and 14 above it, and filling it does not enable
  // it.
  add(Ctl(K::MSComboBox, "CmbOldChartLayer", {240, 3270, 3780, kComboH})
          .In("FrameChartPosition")
          .Style(2)
          .Disabled());

  // ---- Tab 2 "Легенда" ------------------------------------------------------------------
  add(Ctl(K::Frame, "Frame8", {120, 420, 8850, 4380}).In("SSTab", kTabLegend).Caption(""));
  struct SizeRow {
    const char* label;
    const char* caption;
    const char* text;
    const char* value;
  };
  // The four length fields share one layout and differ only in names, captions and defaults.
  // Another row needs the array's size and the loop's bound raised together, and the controls
  // below moved down.
  constexpr std::array<SizeRow, 4> kSizeRows = {{
      {"lblLegendWidth", "ширина", "txtLegendWidth", "28"},
      {"lblLegendHeight", "высота", "txtLegendHeight", "14"},
      {"lblLegendZazorH", "зазор по вертикали", "txtLegendZazorH", "5"},
      {"lblLegendZazorW", "отступ текста", "txtLegendZazorW", "5"},
  }};
  for (int16_t i = 0; i < 4; ++i) {
    // Tops run 240, 660, 1080, 1500. The symbol button at 1920 and the prefix at 2340 continue the
    // same step of 420, so the column looks even. Labels start 30 twips lower than their boxes to
    // bring the texts level.
    const int32_t top = 240 + 420 * i;
    add(Ctl(K::Label, kSizeRows[i].label, {120, top + 30, 1680, kLabelH})
            .In("Frame8")
            .Caption(kSizeRows[i].caption));
    add(Ctl(K::TextBox, kSizeRows[i].text, {1860, top, 720, kTextH})
            .In("Frame8")
            .Text(kSizeRows[i].value));
    // The unit labels form one array, so a single name with the row's index reaches each of them.
    add(Ctl(K::Label, "Label7", i, {2640, top + 30, 300, kLabelH}).In("Frame8").Caption("pt"));
  }
  add(Ctl(K::Label, "LblLegendTextSymbol", {120, 1950, 1680, kLabelH})
          .In("Frame8")
          .Caption("подпись"));
  add(SymbolButton("CmdLegendTextSymbol", {1860, 1920, kSymbolW, kSymbolH}, "Frame8"));
  add(Ctl(K::Label, "lblLegendPrefix", {120, 2370, 1680, kLabelH}).In("Frame8").Caption("префикс"));
  add(Ctl(K::TextBox, "txtLegendPrefix", {1860, 2340, 720, kTextH}).In("Frame8").Text("- "));
  add(Ctl(K::Frame, "Frame9", {5520, 180, 3180, 1320}).In("Frame8").Caption(""));
  add(Ctl(K::Label, "lblAddMinMax", {120, 180, 1320, kLabelH}).In("Frame9").Caption("подписывать"));
  add(Ctl(K::Label, "lblAddSuffix", {1560, 180, 1320, kLabelH}).In("Frame9").Caption("суффикс"));
  add(Ctl(K::MSCheckBox, "ChkAddLegendMin", {120, 480, 1320, kTextH})
          .In("Frame9")
          .Caption(" min")
          .Value(false));
  add(Ctl(K::TextBox, "txtLegendSuffixMin", {1560, 480, 1440, kTextH}).In("Frame9").Text("мин. "));
  add(Ctl(K::MSCheckBox, "ChkAddLegendMax", {120, 870, 1320, kTextH})
          .In("Frame9")
          .Caption("max")
          .Value(true));
  add(Ctl(K::TextBox, "txtLegendSuffixMax", {1560, 870, 1440, kTextH}).In("Frame9").Text("макс."));
  // The two columns take 6068 + 2540 = 8608 hundredths of a millimetre, about 4880 twips, which
  // fits the list's 5700 without sideways scrolling.
  add(Ctl(K::ListView, "LstViewLegend", {3000, 1620, 5700, 2040})
          .In("Frame8")
          .Set("View", 3)
          .Set("FullRowSelect", true)
          .Column("Description", "подпись в легенде", Himetric(6068))
          .Column("Field", "Поле", Himetric(2540)));
  add(Ctl(K::CommandButton, "CmdCreateLegend", {5400, 3780, 3300, 420})
          .In("Frame8")
          .Caption("добавить легенду в Layout"));

  // ---- Tab 3 "Утилиты" ------------------------------------------------------------------
  add(Ctl(K::ComboBox, "CmbLanguage", {120, 480, 1800, kComboH})
          .In("SSTab", kTabTools)
          .Style(2)
          .Items({"Русский", "English"}));
  add(Ctl(K::Frame, "Frame5", {120, 960, 690, 4020}).In("SSTab", kTabTools).Caption(""));
  {
    struct Tool {
      const char* name;
      const char* picture;
      bool shown;
    };
    constexpr std::array<Tool, 8> kTools = {{
        {"CmdIdentityGraphics", "IDENTIFY", true},
        {"CmdRemoveLabels", "REMOVE_LABELS", true},
        {"CmdSaveGraphicsLayerToFile", "SAVE_GRAPHICS", true},
        {"CmdLoadGraphicsLayerFromFile", "LOAD_GRAPHICS", true},
        {"CmdSaveLegend", "SAVE_LEGEND", true},
        {"CmdMultyFieldsDelete", "FIELDS_DELETE", false},
        {"CmdSaveParam", "SAVE_PARAM", true},
        {"CmdLoadParam", "LOAD_PARAM", true},
    }};
    // A button every 480 twips with a side of 450 leaves a gap of 30; the last starts at 3480 and
    // ends at 3930, inside the frame's 4020. A ninth would need a taller frame.
    for (int32_t i = 0; i < 8; ++i) {
      auto button = PictureButton(kTools[i].name, {120, 120 + 480 * i, 450, 450}, "Frame5",
                                  kTools[i].picture);
      // A hidden tool keeps its slot, so the buttons after it do not move and a gap shows in its
      // place.
      if (!kTools[i].shown) button.Hidden();
      add(std::move(button));
    }
  }
  add(Ctl(K::Image, "Image1", {1080, 960, 3000, 2000}).In("SSTab", kTabTools).Picture(kLogo));
  add(Ctl(K::CommandButton, "CmdMailTo", {120, 5100, 4800, 420})
          .In("SSTab", kTabTools)
          .Caption("Замечания и предложения направлять по почте"));
  add(Ctl(K::TextBox, "TxtMailBody", {120, 5640, 7080, 960}).In("SSTab", kTabTools).Text(""));

  // ---- Outside the pages: the run's strip, over the tabbed dialog's lower right corner ---
  add(Ctl(K::Frame, "Frame4", {7440, 4920, 1530, 1755}).Caption(""));
  add(Ctl(K::OptionButton, "OpKartov", 0, {120, 180, 1290, kLabelH})
          .In("Frame4")
          .Caption("Создать")
          .Value(true));
  add(Ctl(K::OptionButton, "OpKartov", 1, {120, 480, 1290, kLabelH})
          .In("Frame4")
          .Caption("Обновить"));
  // An array with a single member: code has to address it with index 0, unlike CmdCancel, which
  // has no index.
  add(Ctl(K::CommandButton, "CmdOK", 0, {120, 840, 1290, kButtonH}).In("Frame4").Caption("ОК"));
  add(Ctl(K::CommandButton, "CmdCancel", {120, 1260, 1290, kButtonH})
          .In("Frame4")
          .Caption("Скрыть"));

  // ---- The popup menu of the chart-field list -------------------------------------------
  add(Ctl(K::Menu, "mnuChangeSymbol").Caption("").Hidden());
  add(Ctl(K::Menu, "mnuAllElements").In("mnuChangeSymbol").Caption("All Elements"));
  add(Ctl(K::Menu, "mnuSelectedElements").In("mnuChangeSymbol").Caption("SelectedElements"));
  return c;
}

}  // namespace

// Searches the grid row by row and turns the array's subscripts from 0 into cells from 1: item 3,
// found at [1][3], gives row 2, column 4. An item that is not there gives row and column 0, which
// callers must check before computing a place. Pass no negative item, since -1 marks the empty
// cells and would match the first of them.
GridCell PlacementCell(int16_t item) {
  for (int16_t r = 0; r < 5; ++r) {
    for (int16_t col = 0; col < 5; ++col) {
      if (kGrid[r][col] == item)
        return {static_cast<int16_t>(r + 1), static_cast<int16_t>(col + 1)};
    }
  }
  return {};
}

// The design is built once, on the first call, and lives until the program ends, so callers may
// keep the reference. The language makes that first call safe between threads, and if building
// throws, the next call tries again. It is const and shared by every form made from it: changes at
// run time belong on the form's controls, not here.
const platform::FormDesign& frmGrafunaDesign() {
  static const platform::FormDesign design = [] {
    platform::FormDesign d;
    d.name = "frmGrafuna";
    d.caption = "Построение диаграмм v 4.0";
    d.width = 9108;
    d.height = 6828;
    d.icon = kIcon;
    d.controls = Controls();
    return d;
  }();
  return design;
}

}  // namespace frmGrafuna_ListView
