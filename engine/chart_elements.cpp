/*
 * Builds the text, line and break-mark elements of a chart, stores data on elements and finds
 * elements again. The Make functions return an element that belongs to no container yet, for a
 * caller that groups it; the Create and Draw functions build the same element and add it to a
 * container. Chart data travels as a property set in an element's custom property:
 * SetElementProperties writes it, GetElementProperties reads it whole, and GetX0Y0 takes the two
 * extents from it to locate the chart's zero line.
 */
#include "engine/chart_elements.h"

#include <cmath>

#include "engine/chart_data.h"
#include "engine/error_handling.h"
#include "platform/framework/framework.h"
#include "platform/runtime/vb.h"
#include "platform/system/property_set.h"

namespace Plotvik {

using namespace platform;

Ref<TextElement> MakeTextElement(const std::string& text, double x, double y,
                                 const Ref<ITextSymbol>& symbol, HAlign horizontal,
                                 VAlign vertical) {
  // Set on the caller's symbol itself: the chart run's next labels start from these.
  symbol->SetHorizontalAlignment(horizontal);
  symbol->SetVerticalAlignment(vertical);
  auto element = New<TextElement>(symbol);
  element->SetText(text);
  element->SetScaleText(true);
  element->TakeGeometry(New<Point>(x, y));
  return element;
}

Ref<ITextElement> CreateTextElement(const std::string& text, IGraphicsContainer& container,
                                    double x, double y, const Ref<ITextSymbol>& symbol,
                                    HAlign horizontal, VAlign vertical) {
  auto element = MakeTextElement(text, x, y, symbol, horizontal, vertical);
  container.AddElement(element, 0);
  return element;
}

// Joins each vertex to the one before it, so n vertices give n - 1 segments. With none or one the
// loop does not run and the polyline stays empty.
Ref<LineElement> MakeLineElement(const VertexTable& vertices, const Ref<ILineSymbol>& lineSymbol) {
  auto element = New<LineElement>(lineSymbol);
  auto polyline = New<Polyline>();
  for (size_t i = 1; i < vertices.size(); ++i)
    polyline->AddSegment(
        Line(Point(vertices[i - 1][0], vertices[i - 1][1]), Point(vertices[i][0], vertices[i][1])));
  element->TakeGeometry(std::move(polyline));
  return element;
}

Ref<ILineElement> CreateLineElement(IGraphicsContainer& container, const VertexTable& vertices,
                                    const Ref<ILineSymbol>& lineSymbol) {
  auto element = MakeLineElement(vertices, lineSymbol);
  container.AddElement(element, 0);
  return element;
}

// A flat lead-in, a dip of h / 2, a rise to h / 2 above the line and a flat lead-out. For h = 4, w
// = 8 at (0, 10) the points are (0,10), (1,10), (2,8), (6,12), (7,10), (8,10), so y is the middle
// of the mark, not its bottom. A tail of length 2 adds about (9.41, 11.41).
VertexTable ZigZagVertices(double h, double w, double x, double y, bool tail, double t) {
  VertexTable vertices = {{x, y},
                          {x + w / 8, y},
                          {x + 2 * w / 8, y - h / 2},
                          {x + 6 * w / 8, y + h / 2},
                          {x + 7 * w / 8, y},
                          {x + w, y}};
  if (tail && t > 0) {
    // 4 * atan(1) is pi, so this is 45 degrees in radians.
    const double angle = 4 * std::atan(1.0) * 45 / 180;
    vertices.push_back({x + w + t * std::cos(angle), y + t * std::sin(angle)});
  }
  return vertices;
}

namespace {

// The break mark, added to the container when there is one; on a failure the message, and
// empty.
Ref<LineElement> ZigZag(double h, double w, double x, double y, IGraphicsContainer* container,
                        bool tail, double tailLength, const Ref<ILineSymbol>& lineSymbol) {
  // Building and adding share one trap, so a container that refuses the mark also gives the
  // message and an empty result. Callers must test the result before using it.
  try {
    auto mark = MakeLineElement(ZigZagVertices(h, w, x, y, tail, tailLength), lineSymbol);
    if (container) container->AddElement(mark, 0);
    return mark;
  } catch (...) {
    UserServices()->MsgBox("ZigZag error", msgbox::Exclamation | msgbox::OKOnly, "DrawZigZag");
    return nullptr;
  }
}

}  // namespace

Ref<ILineElement> DrawZigZag(double h, double w, double x, double y, IGraphicsContainer& container,
                             bool tail, double tailLength, const Ref<ILineSymbol>& lineSymbol) {
  return ZigZag(h, w, x, y, &container, tail, tailLength, lineSymbol);
}

Ref<LineElement> MakeZigZag(double h, double w, double x, double y, bool tail, double tailLength,
                            const Ref<ILineSymbol>& lineSymbol) {
  return ZigZag(h, w, x, y, nullptr, tail, tailLength, lineSymbol);
}

Ref<Point> GetCenterPoint(const Ref<IGeometry>& shape) {
  // A shape with an area supplies its own label point; other shapes, such as lines, fall back to
  // that of their envelope.
  if (auto area = As<IArea>(shape)) return area->LabelPoint();
  return shape->GetEnvelope()->LabelPoint();
}

Ref<PropertySet> MakeChartData(const std::vector<std::string>& names,
                               const std::vector<Variant>& values) {
  auto properties = New<PropertySet>();
  properties->SetProperties(names, values);
  return properties;
}

void SetElementProperties(const Ref<IElement>& element, const std::vector<std::string>& names,
                          const std::vector<Variant>& values) {
  // The property set replaces the custom property as a whole, so pass every key that is to be
  // kept. Names and values are matched by position.
  Cast<IElementProperties>(element)->SetCustomProperty(Variant(MakeChartData(names, values)));
}

// Gives false, with names and values untouched, when the element carries no property set. An
// element without IElementProperties raises instead, through Cast.
bool GetElementProperties(const Ref<IElement>& element, std::vector<std::string>& names,
                          std::vector<Variant>& values) {
  const Variant& custom = Cast<IElementProperties>(element)->CustomProperty();
  if (!custom.IsObject()) return false;
  auto properties = As<IPropertySet>(custom.AsObject());
  if (!properties) return false;
  properties->GetAllProperties(names, values);
  return true;
}

// Returns the first match in container order, comparing letter case too. When a group's member has
// the name, the group is returned and not the member, so the caller gets the whole chart.
Ref<IElement> FindElementByName(const std::string& name, IGraphicsContainer& layer) {
  auto named = [&name](const Ref<IElement>& element) {
    auto properties = As<IElementProperties>(element);
    return properties && properties->Name() == name;
  };
  // The container keeps one reading position. Without the reset the search would start where the
  // last one stopped; for the same reason, do not call this while stepping through the same
  // container.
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

// Finds how far up the bounds the value 0 lies. With lower -20 and upper 80, k is 0.2, so bounds
// 50 high starting at y = 100 put the zero line at 110. Equal extents would divide by 0 and take k
// = 1, the top edge.
std::array<double, 2> ZeroLineAnchor(const Envelope& bounds, double lower, double upper) {
  const double k = lower != upper ? (0 - lower) / (upper - lower) : 1;
  return {bounds.XMin(), bounds.Height() * k + bounds.YMin()};
}

// Gives the left end of the chart's zero line, or the lower left corner of the bounds when the
// element carries no data. On a failure it reports the step, returns false and leaves anchor as it
// was.
bool GetX0Y0(const Ref<IElement>& element, const Ref<Envelope>& bounds,
             std::array<double, 2>& anchor) {
  int32_t line = 0;
  try {
    line = 10;
    const Variant& custom = Cast<IElementProperties>(element)->CustomProperty();
    const auto data = custom.IsObject() ? As<IPropertySet>(custom.AsObject()) : nullptr;
    if (data) {
      line = 20;
      // Names of a property set are unique, letter case ignored; a missing key counts as 0.
      const auto extreme = [&data](std::string_view key) {
        const Variant value = data->GetProperty(key);
        return value.IsEmpty() ? 0.0 : value.ToDouble();
      };
      const double vmax = extreme(kVmaxKey), vmin = extreme(kVminKey);
      line = 30;
      // ZeroLineAnchor takes the lower extent first, the reverse of the order in which the keys
      // are stored.
      anchor = ZeroLineAnchor(*bounds, vmin, vmax);
    } else {
      line = 40;
      anchor = {bounds->XMin(), bounds->YMin()};
    }
    return true;
  } catch (...) {
    ErrorHandling::ReportEngineException("GetX0Y0 ", line);
    return false;
  }
}

}  // namespace Plotvik
