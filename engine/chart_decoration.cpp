#include "engine/chart_decoration.h"

#include <cmath>

#include "engine/chart_elements.h"

namespace Plotvik {

using namespace platform;

void SetUpLeader(const Ref<BarChartSymbol>& symbol, const Point& featureAnchor, bool refresh,
                 double tolerance, const ChartSettings& settings) {
  // The callout is changed where it stands, on the symbol that the chart element then takes.
  if (settings.ShowLeader && refresh) {
    // The refreshed chart keeps a leader of the dialog's line back to its feature; a chart
    // without a callout simply has no leader.
    if (const auto callout = As<ILineCallout>(symbol->BackgroundRef())) {
      try {
        callout->SetAnchorPoint(New<Point>(featureAnchor));
        callout->SetLeaderLine(settings.LeaderLineSymbol);
      } catch (...) {
      }
    }
  } else if (settings.ShowLeader) {
    CreateLeader(symbol, settings.LeaderWidth, settings.LeaderColor, 3.0, tolerance,
                 settings.LeaderLineSymbol);
    if (const auto& background = symbol->BackgroundRef()) {
      // Another kind of background is a fault of the symbol and stops the chart.
      const auto callout = Cast<ILineCallout>(background);
      try {
        callout->SetAnchorPoint(New<Point>(featureAnchor));
      } catch (...) {
        // Without its anchor the callout draws no leader.
      }
    }
  } else {
    symbol->SetBackground(nullptr);
  }
}

bool HasValueLabel(double value, const ChartSettings& settings) {
  return settings.LabelDiagramm && std::abs(settings.MinLabelValue) < std::abs(value);
}

bool HasBreakMark(double value, double upper, double lower) {
  return (value > 0 && std::abs(upper) < std::abs(value)) ||
         (value < 0 && std::abs(lower) < std::abs(value));
}

ValueLabelPlace PlaceValueLabel(const BarChartGeometry& geometry, size_t bar) {
  const auto& b = geometry.bars.at(bar);
  const double middle = (b.face.XMin() + b.face.XMax()) / 2;
  if (b.negative) return {middle, b.face.YMin(), VAlign::Top};
  return {middle + geometry.depthX, b.face.YMax() + geometry.depthY, VAlign::Bottom};
}

BreakMarkPlace PlaceBreakMark(const BarChartGeometry& geometry, size_t bar, bool display3D,
                              double depthLength) {
  const auto& b = geometry.bars.at(bar);
  const double end = b.negative ? b.face.YMin() : b.face.YMax();
  BreakMarkPlace place;
  place.height = geometry.bounds.Height() / 10;
  place.width = b.face.Width();
  place.x = b.face.XMin();
  place.y = geometry.zeroY + 0.8 * (end - geometry.zeroY);
  place.tail = display3D && bar + 1 == geometry.bars.size();
  place.tailLength = place.tail ? depthLength : 0;
  return place;
}

void AddLabelsAndBreakMarks(GroupElement& group, const BarChartSymbol& symbol, const Point& at,
                            const DisplayTransformation& transformation, const ChartValues& values,
                            const ChartSettings& settings) {
  const BarChartGeometry geometry = symbol.Geometry(transformation, at);
  const bool display3D = settings.Params.Display3D;
  const double depthLength = transformation.FromPoints(settings.Params.Thickness);
  for (size_t j = 0; j < values.values.size(); ++j) {
    const double value = values.values[j];
    if (HasValueLabel(value, settings)) {
      const ValueLabelPlace place = PlaceValueLabel(geometry, j);
      group.AddElement(MakeTextElement(values.labels.at(j), place.x, place.y,
                                       settings.LabelTextSymbol, HAlign::Center, place.vertical));
    }
    if (HasBreakMark(value, values.upper, values.lower)) {
      const BreakMarkPlace place = PlaceBreakMark(geometry, j, display3D, depthLength);
      auto mark = MakeZigZag(place.height, place.width, place.x, place.y, place.tail,
                             place.tailLength, settings.ZigZagLineSymbol);
      if (mark) group.AddElement(mark);  // else MakeZigZag has shown its message
    }
  }
}

}  // namespace Plotvik
