// Design rows and the host's colours.
#include "platform/forms/design.h"

#include <iterator>

namespace platform {

// Builds the rows of a form's design table and translates two host notions, control kind names and
// system colours. Ctl starts a row, and the chained methods fill it in place, each returning the
// same row. Some calls append and others overwrite, so repeating a call can matter. Nothing is
// checked against a real control here; the values are only stored.
const char* KindName(ControlKind kind) {
  static constexpr const char* names[] = {
      "Label",        "Frame",    "TextBox",  "TextBox",      "CommandButton", "OptionButton",
      "OptionButton", "CheckBox", "CheckBox", "ToggleButton", "SpinButton",    "ComboBox",
      "ComboBox",     "ListBox",  "ListBox",  "ListView",     "ImageList",     "SSTab",
      "Line",         "Shape",    "Image",    "Menu",         "CommonDialog",
  };
  // Checks the count only, and relies on CommonDialog staying last; a reordered enum would still
  // compile and give wrong names.
  static_assert(std::size(names) == static_cast<size_t>(ControlKind::CommonDialog) + 1);
  return names[static_cast<size_t>(kind)];
}

int32_t ResolveColor(int32_t oleColor) {
  // System colours have the high bit set and so are negative: 0x80000005 skips this return, and
  // its low byte 0x05 selects white below.
  if (oleColor >= 0) return oleColor & 0xFFFFFF;
  // The classic scheme of the host's desktop, for the system colours forms use.
  switch (oleColor & 0xFF) {
    case 0x05:  // window
      return 0xFFFFFF;
    case 0x08:  // window text
    case 0x12:  // button text
    case 0x07:  // menu text
      return 0x000000;
    case 0x10:  // button shadow
      return 0x808080;
    case 0x11:  // grey text
      return 0x808080;
    case 0x14:  // button highlight
      return 0xFFFFFF;
    case 0x0D:  // highlight
      return 0x6A240A;
    case 0x0E:  // highlight text
      return 0xFFFFFF;
    case 0x18:  // tool tip
      return 0xE1FFFF;
    default:  // button face and the rest
      return 0xC8D0D4;
  }
}

// Omitting the page resets tab to -1.
ControlDesign& ControlDesign::In(std::string containerName, int16_t tabPage) {
  container = std::move(containerName);
  tab = tabPage;
  return *this;
}

// Appends without looking for an earlier entry, so a property set twice stays twice, in call
// order.
ControlDesign& ControlDesign::Set(std::string property, Variant value) {
  properties.emplace_back(std::move(property), std::move(value));
  return *this;
}

ControlDesign& ControlDesign::Font(std::string name, double size, bool bold) {
  Set("FontName", std::move(name));
  Set("FontSize", size);
  return Set("FontBold", bold);
}

ControlDesign& ControlDesign::Items(std::vector<std::string> rows) {
  items = std::move(rows);
  return *this;
}

// Shares items with Items(), so whichever is called last replaces the other's strings.
ControlDesign& ControlDesign::Tabs(std::vector<std::string> captions) {
  items = std::move(captions);
  return *this;
}

ControlDesign& ControlDesign::Column(std::string key, std::string text, int32_t widthTwips) {
  columns.push_back({std::move(key), std::move(text), widthTwips});
  return *this;
}

ControlDesign& ControlDesign::Picture(std::string resource) {
  picture = std::move(resource);
  return *this;
}

ControlDesign& ControlDesign::Image(std::string key, std::string resource) {
  images.emplace_back(std::move(key), std::move(resource));
  return *this;
}

ControlDesign& ControlDesign::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Set("X1", x1);
  Set("Y1", y1);
  Set("X2", x2);
  return Set("Y2", y2);
}

// Returned by value, while chained calls return a reference into it; copy the row before the full
// expression ends.
ControlDesign Ctl(ControlKind kind, std::string name, Twips at) {
  ControlDesign d;
  d.kind = kind;
  d.name = std::move(name);
  d.at = at;
  return d;
}

ControlDesign Ctl(ControlKind kind, std::string name, int16_t index, Twips at) {
  ControlDesign d = Ctl(kind, std::move(name), at);
  d.index = index;
  return d;
}

}  // namespace platform
