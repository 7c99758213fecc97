#pragma once
// A form's design as plain data: one row per control with its kind, name, array index,
// container, geometry in twips and design values. A form keeps its design in one table and
// makes its controls from it each time it loads, so an unloaded and reloaded form starts from
// the design again.
//
// A row reads as one line of the table:
//   Ctl(Kind::Label, "LblKey", {120, 600, 900, 255}).In("Frame1").Caption("Ключ"),
//   Ctl(Kind::OptionButton, "OpKartov", 1, {120, 420, 1200, 255}).In("Frame4").Caption("Обновить"),
//   Ctl(Kind::ListView, "LstViewFields", {...}).In("Frame1").Column("", "легенда", Himetric(1101)),

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/variant.h"

namespace platform {

// The control kinds of the host's forms: the standard window controls, the Microsoft Forms
// controls (MS...), the common controls (list view, image list), the tabbed dialog, the
// graphical controls, menus and the common dialog.
enum class ControlKind : int16_t {
  Label,
  Frame,
  TextBox,
  MSTextBox,
  CommandButton,  // a picture button is a command button in graphical style (Style 1)
  OptionButton,
  MSOptionButton,
  CheckBox,
  MSCheckBox,
  MSToggleButton,
  MSSpinButton,
  ComboBox,
  MSComboBox,
  ListBox,
  MSListBox,
  ListView,
  ImageList,
  SSTab,
  Line,
  Shape,
  Image,
  Menu,
  CommonDialog,
};

// The kind's name as the host's TypeName gives it ("TextBox", "ListView", ...).
const char* KindName(ControlKind kind);

// Twips: 1440 to the inch; 15 to a pixel at the device's 96 dots per inch.
inline constexpr int32_t kTwipsPerPixel = 15;
// Widths a design gives in hundredths of a millimetre, in twips.
constexpr int32_t Himetric(int32_t hundredthsOfMm) {
  return static_cast<int32_t>((int64_t{hundredthsOfMm} * 1440 + 1270) / 2540);
}

// The host's system colours as OLE colours (high bit set, the system colour's index below).
inline constexpr int32_t kSysButtonFace = static_cast<int32_t>(0x8000000Fu);
inline constexpr int32_t kSysWindow = static_cast<int32_t>(0x80000005u);
inline constexpr int32_t kSysWindowText = static_cast<int32_t>(0x80000008u);
inline constexpr int32_t kSysButtonText = static_cast<int32_t>(0x80000012u);
// An OLE colour as an RGB number: system colours resolved to this display's scheme.
int32_t ResolveColor(int32_t oleColor);

// A control's place in its container, in twips.
struct Twips {
  int32_t left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Twips&) const = default;
};

// A list-view column: its key, header text and width in twips.
struct ColumnDesign {
  std::string key;
  std::string text;
  int32_t width = 1440;
};

struct ControlDesign {
  ControlKind kind = ControlKind::Label;
  std::string name;
  int16_t index = -1;  // the element's index in a control array; -1 outside arrays
  Twips at;
  std::string container;  // the containing control's name; empty for the form itself
  int16_t tab = -1;       // the page of a tabbed-dialog container

  // Design values, applied in order through the generic property access when the form loads
  // ("Caption", "Text", "Value", "Visible", "Enabled", "BackColor", "Style", ...).
  std::vector<std::pair<std::string, Variant>> properties;
  std::vector<std::string> items;     // list rows of a combo or list box; tab captions
  std::vector<ColumnDesign> columns;  // list-view column headers
  std::string picture;                // resource of the control's Picture
  std::vector<std::pair<std::string, std::string>> images;  // image list: (key, resource)

  ControlDesign& In(std::string containerName, int16_t tabPage = -1);
  ControlDesign& Set(std::string property, Variant value);
  ControlDesign& Caption(std::string text) { return Set("Caption", std::move(text)); }
  ControlDesign& Text(std::string text) { return Set("Text", std::move(text)); }
  ControlDesign& Value(Variant value) { return Set("Value", std::move(value)); }
  ControlDesign& ToolTip(std::string text) { return Set("ToolTipText", std::move(text)); }
  ControlDesign& BackColor(int32_t oleColor) { return Set("BackColor", oleColor); }
  ControlDesign& Style(int32_t style) { return Set("Style", style); }
  ControlDesign& Hidden() { return Set("Visible", false); }
  ControlDesign& Disabled() { return Set("Enabled", false); }
  ControlDesign& Font(std::string name, double size, bool bold = false);
  ControlDesign& Items(std::vector<std::string> rows);
  ControlDesign& Tabs(std::vector<std::string> captions);
  ControlDesign& Column(std::string key, std::string text, int32_t widthTwips);
  ControlDesign& Picture(std::string resource);
  ControlDesign& Image(std::string key, std::string resource);
  // A line's end points, in twips of its container.
  ControlDesign& Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
};

// A row of the design table.
ControlDesign Ctl(ControlKind kind, std::string name, Twips at = {});
ControlDesign Ctl(ControlKind kind, std::string name, int16_t index, Twips at);

struct FormDesign {
  std::string name;  // the form's name, also its default instance's name
  std::string caption;
  int32_t width = 0;  // client area, twips
  int32_t height = 0;
  std::string icon;                     // resource of the window's icon
  std::vector<ControlDesign> controls;  // in design order: the order of the Controls collection
};

}  // namespace platform
