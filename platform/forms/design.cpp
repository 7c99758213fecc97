#include "platform/forms/design.h"

namespace platform {

ControlDesign& ControlDesign::In(std::string containerName, int16_t tabPage) {
  container = std::move(containerName);
  tab = tabPage;
  return *this;
}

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

ControlDesign Ctl(ControlKind kind, std::string name, Twips at) {
  return Ctl(kind, std::move(name), -1, at);
}

ControlDesign Ctl(ControlKind kind, std::string name, int16_t index, Twips at) {
  ControlDesign d;
  d.kind = kind;
  d.name = std::move(name);
  d.index = index;
  d.at = at;
  return d;
}

int32_t ResolveColor(int32_t oleColor) {
  if (oleColor >= 0) return oleColor;
  // The classic scheme: grey faces, white windows, black texts.
  switch (static_cast<uint32_t>(oleColor) & 0xFFu) {
    case 0x05:
      return 0xFFFFFF;
    case 0x0F:
      return 0xC0C0C0;
    case 0x08:
    case 0x12:
      return 0;
    default:
      return 0xC0C0C0;
  }
}

}  // namespace platform
