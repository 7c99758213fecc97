#include "engine/chart_decoration.h"

#include <cmath>

#include "engine/chart_elements.h"

namespace Plotvik {

using namespace platform;

void SetUpLeader(MarkerElement& chart, const Ref<BarChartSymbol>& symbol,
                 const Point& featureAnchor, bool refresh, double tolerance,
                 const ChartSettings& settings) {
  if (settings.ShowLeader && refresh) {
    // The refreshed chart keeps a leader of the dialog's line back to its feature.
    const auto kept = symbol->Background();
    symbol->SetBackground(nullptr);
    try {
      const auto callout = Cast<ILineCallout>(kept);
      callout->SetAnchorPoint(New<Point>(featureAnchor));
      callout->SetLeaderLine(settings.LeaderLineSymbol);
    } catch (...) {
      // A chart without a callout simply has no leader.
    }
    symbol->SetBackground(kept);
  } else if (settings.ShowLeader) {
    CreateLeader(symbol, settings.LeaderWidth, settings.LeaderColor, 3.0, tolerance,
                 settings.LeaderLineSymbol);
    if (const auto background = symbol->Background()) {
      // Another kind of background is a fault of the symbol and stops the chart.
      const auto callout = Cast<ILineCallout>(background);
      try {
        callout->SetAnchorPoint(New<Point>(featureAnchor));
        symbol->SetBackground(callout);
      } catch (...) {
        // Without its anchor the callout draws no leader.
      }
    }
  } else {
    symbol->SetBackground(nullptr);
  }
  chart.SetSymbol(symbol);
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

void AddLabelsAndBreakMarks(IGraphicsContainer& container, const Ref<IGroupElement>& group,
                            const BarChartSymbol& symbol, const Point& at,
                            const DisplayTransformation& transformation, const ChartValues& values,
                            const ChartSettings& settings, std::vector<Ref<IElement>>& made) {
  const BarChartGeometry geometry = symbol.Geometry(transformation, at);
  const bool display3D = settings.Params.Display3D;
  const double depthLength = transformation.FromPoints(settings.Params.Thickness);
  for (size_t j = 0; j < values.values.size(); ++j) {
    const double value = values.values[j];
    if (HasValueLabel(value, settings)) {
      const ValueLabelPlace place = PlaceValueLabel(geometry, j);
      Ref<IElement> label =
          CreateTextElement(values.labels.at(j), container, place.x, place.y,
                            settings.LabelTextSymbol, HAlign::Center, place.vertical);
      made.push_back(label);
      container.MoveElementToGroup(label, group);
    }
    if (HasBreakMark(value, values.upper, values.lower)) {
      const BreakMarkPlace place = PlaceBreakMark(geometry, j, display3D, depthLength);
      Ref<IElement> mark = DrawZigZag(place.height, place.width, place.x, place.y, container,
                                      place.tail, place.tailLength, settings.ZigZagLineSymbol);
      if (!mark) continue;  // DrawZigZag has shown its message
      made.push_back(mark);
      container.MoveElementToGroup(mark, group);
    }
  }
}

}  // namespace Plotvik
