#pragma once
// Element primitives of the charts: value labels, break marks, the anchor of a feature, the
// data stored on a chart, finding a chart by its key and the base line of an existing chart.

#include <array>
#include <string>
#include <vector>

#include "platform/carto/graphics.h"
#include "platform/system/property_set.h"

namespace Plotvik {

// One row per vertex: x, y in map units.
using VertexTable = std::vector<std::array<double, 2>>;

// A text element at (x, y), in no container. The alignments are set on the given symbol
// itself, which keeps them.
platform::Ref<platform::TextElement> MakeTextElement(
    const std::string& text, double x, double y, const platform::Ref<platform::ITextSymbol>& symbol,
    platform::HAlign horizontal, platform::VAlign vertical);
// The same text element, added to the container.
platform::Ref<platform::ITextElement> CreateTextElement(
    const std::string& text, platform::IGraphicsContainer& container, double x, double y,
    const platform::Ref<platform::ITextSymbol>& symbol, platform::HAlign horizontal,
    platform::VAlign vertical);

// A line element through the vertices (n rows give n - 1 segments) in the given line symbol
// (the dialog's break-mark symbol), in no container.
platform::Ref<platform::LineElement> MakeLineElement(
    const VertexTable& vertices, const platform::Ref<platform::ILineSymbol>& lineSymbol);
// The same line element, added to the container.
platform::Ref<platform::ILineElement> CreateLineElement(
    platform::IGraphicsContainer& container, const VertexTable& vertices,
    const platform::Ref<platform::ILineSymbol>& lineSymbol);

// The vertices of a break mark across a bar of width w at height y spanning h, with an
// optional 45-degree tail of length t (only when t > 0).
VertexTable ZigZagVertices(double h, double w, double x, double y, bool tail, double t);

// The break mark as a line element in the container; on a failure shows "ZigZag error" and
// returns empty.
platform::Ref<platform::ILineElement> DrawZigZag(
    double h, double w, double x, double y, platform::IGraphicsContainer& container, bool tail,
    double tailLength, const platform::Ref<platform::ILineSymbol>& lineSymbol);
// The same break mark, in no container.
platform::Ref<platform::LineElement> MakeZigZag(
    double h, double w, double x, double y, bool tail, double tailLength,
    const platform::Ref<platform::ILineSymbol>& lineSymbol);

// Where a feature's chart is anchored: an area's label point, else the label point of the
// shape's envelope.
platform::Ref<platform::Point> GetCenterPoint(const platform::Ref<platform::IGeometry>& shape);

// A new property set of the names and values, paired by index: what a chart stores.
platform::Ref<platform::PropertySet> MakeChartData(const std::vector<std::string>& names,
                                                   const std::vector<platform::Variant>& values);
// Stores the names and values as the element's custom property (a new property set).
void SetElementProperties(const platform::Ref<platform::IElement>& element,
                          const std::vector<std::string>& names,
                          const std::vector<platform::Variant>& values);
// Reads the element's stored chart data; false (arrays untouched) when it has none.
bool GetElementProperties(const platform::Ref<platform::IElement>& element,
                          std::vector<std::string>& names, std::vector<platform::Variant>& values);

// The first element named exactly `name`, or the first group with a direct member so named.
platform::Ref<platform::IElement> FindElementByName(const std::string& name,
                                                    platform::IGraphicsContainer& layer);

// The point on the left edge of a chart's bounds at the height of its zero line, from the
// chart's lower and upper extents; the top of the bounds when the two are equal.
std::array<double, 2> ZeroLineAnchor(const platform::Envelope& bounds, double lower, double upper);

// The anchor of a chart: on the left edge of its bounds at the height of the zero line, from
// the stored "#Vmax#" and "#Vmin#". Reports in mode 4 and returns false after a failure.
bool GetX0Y0(const platform::Ref<platform::IElement>& element,
             const platform::Ref<platform::Envelope>& bounds, std::array<double, 2>& anchor);

}  // namespace Plotvik
