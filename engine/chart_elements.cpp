#include "engine/chart_elements.h"

#include <cmath>

#include "engine/chart_data.h"
#include "engine/error_handling.h"
#include "platform/framework/framework.h"
#include "platform/runtime/vb.h"
#include "platform/system/property_set.h"

namespace Plotvik {

using namespace platform;

Ref<ITextElement> CreateTextElement(const std::string& text, IGraphicsContainer& container,
                                    double x, double y, const Ref<ITextSymbol>& symbol,
                                    HAlign horizontal, VAlign vertical) {
  auto element = New<TextElement>();
  auto point = New<Point>();
  // Set on the caller's symbol itself: the chart run's next labels start from these.
  symbol->SetHorizontalAlignment(horizontal);
  symbol->SetVerticalAlignment(vertical);
  element->SetText(text);
  element->SetScaleText(true);
  element->SetSymbol(symbol);
  point->PutCoords(x, y);
  element->SetGeometry(point);
  container.AddElement(element, 0);
  return element;
}

Ref<ILineElement> CreateLineElement(IGraphicsContainer& container, const VertexTable& vertices,
                                    const Ref<ILineSymbol>& lineSymbol) {
  auto element = New<LineElement>();
  element->SetSymbol(lineSymbol);
  auto polyline = New<Polyline>();
  for (size_t i = 1; i < vertices.size(); ++i)
    polyline->AddSegment(
        Line(Point(vertices[i - 1][0], vertices[i - 1][1]), Point(vertices[i][0], vertices[i][1])));
  element->SetGeometry(polyline);
  container.AddElement(element, 0);
  return element;
}

VertexTable ZigZagVertices(double h, double w, double x, double y, bool tail, double t) {
  VertexTable vertices = {{x, y},
                          {x + w / 8, y},
                          {x + 2 * w / 8, y - h / 2},
                          {x + 6 * w / 8, y + h / 2},
                          {x + 7 * w / 8, y},
                          {x + w, y}};
  if (tail && t > 0) {
    const double angle = 4 * std::atan(1.0) * 45 / 180;
    vertices.push_back({x + w + t * std::cos(angle), y + t * std::sin(angle)});
  }
  return vertices;
}

Ref<ILineElement> DrawZigZag(double h, double w, double x, double y, IGraphicsContainer& container,
                             bool tail, double tailLength, const Ref<ILineSymbol>& lineSymbol) {
  try {
    return CreateLineElement(container, ZigZagVertices(h, w, x, y, tail, tailLength), lineSymbol);
  } catch (...) {
    UserServices()->MsgBox("ZigZag error", msgbox::Exclamation | msgbox::OKOnly, "DrawZigZag");
    return nullptr;
  }
}

Ref<Point> GetCenterPoint(const Ref<IGeometry>& shape) {
  if (auto area = As<IArea>(shape)) return area->LabelPoint();
  return shape->GetEnvelope()->LabelPoint();
}

void SetElementProperties(const Ref<IElement>& element, const std::vector<std::string>& names,
                          const std::vector<Variant>& values) {
  auto properties = New<PropertySet>();
  properties->SetProperties(names, values);
  Cast<IElementProperties>(element)->SetCustomProperty(Variant(properties));
}

bool GetElementProperties(const Ref<IElement>& element, std::vector<std::string>& names,
                          std::vector<Variant>& values) {
  const Variant& custom = Cast<IElementProperties>(element)->CustomProperty();
  if (!custom.IsObject()) return false;
  auto properties = As<IPropertySet>(custom.AsObject());
  if (!properties) return false;
  properties->GetAllProperties(names, values);
  return true;
}

Ref<IElement> FindElementByName(const std::string& name, IGraphicsContainer& layer) {
  auto named = [&name](const Ref<IElement>& element) {
    auto properties = As<IElementProperties>(element);
    return properties && properties->Name() == name;
  };
  layer.Reset();
  for (auto element = layer.Next(); element; element = layer.Next()) {
    if (auto group = As<IGroupElement>(element)) {
      // Only the group's direct members count, not the group's own name.
      for (int32_t i = 0; i < group->ElementCount(); ++i)
        if (named(group->Element(i))) return element;
    } else if (named(element)) {
      return element;
    }
  }
  return nullptr;
}

std::array<double, 2> ZeroLineAnchor(const Envelope& bounds, double lower, double upper) {
  const double k = lower != upper ? (0 - lower) / (upper - lower) : 1;
  auto lowerLeft = bounds.LowerLeft();
  return {lowerLeft->X(), bounds.Height() * k + lowerLeft->Y()};
}

bool GetX0Y0(const Ref<IElement>& element, const Ref<Envelope>& bounds,
             std::array<double, 2>& anchor) {
  int32_t line = 0;
  try {
    line = 10;
    std::vector<std::string> names;
    std::vector<Variant> values;
    if (GetElementProperties(element, names, values)) {
      line = 20;
      double vmax = 0, vmin = 0;  // a missing key counts as 0
      for (size_t i = 0; i < names.size() && i < values.size(); ++i) {
        if (EqualsIgnoreCase(names[i], kVmaxKey)) vmax = values[i].ToDouble();
        if (EqualsIgnoreCase(names[i], kVminKey)) vmin = values[i].ToDouble();
      }
      line = 30;
      anchor = ZeroLineAnchor(*bounds, vmin, vmax);
    } else {
      line = 40;
      auto lowerLeft = bounds->LowerLeft();
      anchor = {lowerLeft->X(), lowerLeft->Y()};
    }
    return true;
  } catch (...) {
    ErrorHandling::ReportEngineException("GetX0Y0 ", line);
    return false;
  }
}

}  // namespace Plotvik
