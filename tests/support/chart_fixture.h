#pragma once
// A small map for the chart run: a point layer "Towns" with a key field and numeric fields,
// at a scale where one point is one map unit, so that chart geometry reads in points.

#include <string>
#include <vector>

#include "engine/chart_run.h"
#include "tests/support/fake_chart_dialog.h"

namespace testing_support {

// The map scale at which a length of one point is one metre (one map unit).
inline constexpr double kPointScale = 72 / 0.0254;

struct TownRow {
  platform::Variant name;  // the key field NAME (a text, or Null)
  double x = 0, y = 0;
  std::vector<platform::Variant> values;  // one per value field
  bool hasShape = true;
};

// A point layer with the fields OBJECTID, NAME (text) and one Double field per name in
// `valueFields`, drawn by a simple renderer with square markers of `markerSize` points.
platform::Ref<platform::FeatureLayer> MakePointLayer(const std::string& name,
                                                     const std::vector<std::string>& valueFields,
                                                     const std::vector<TownRow>& rows,
                                                     double markerSize = 10);

// Solid fill symbols without an outline, so that chart bounds are the bars themselves.
platform::Ref<platform::SymbolArray> MakeFillSymbols(size_t count);

// The chart groups of a sub-layer, in order, and the parts of a group.
std::vector<platform::Ref<platform::GroupElement>> ChartGroups(
    const platform::IGraphicsContainer& layer);
platform::Ref<platform::MarkerElement> ChartMarker(const platform::Ref<platform::GroupElement>& g);
std::vector<platform::Ref<platform::TextElement>> ValueLabels(
    const platform::Ref<platform::GroupElement>& group);
std::vector<platform::Ref<platform::LineElement>> BreakMarks(
    const platform::Ref<platform::GroupElement>& group);
// The marker element's point.
platform::Point ChartPoint(const platform::Ref<platform::MarkerElement>& marker);
// The chart data stored on a marker element, as (name, value text) pairs.
std::vector<std::pair<std::string, std::string>> StoredData(
    const platform::Ref<platform::MarkerElement>& marker);

// The chart run over "Towns" (fields A, B, C; rows T1 to T3) in a map at kPointScale, with the
// engine and a scripted host installed.
class ChartRunTest : public EngineTest {
 protected:
  ChartRunTest();

  FakeChartDialog& dialog() { return engine.dialog; }
  // Replaces the layer's rows (the layer stays the one in the map).
  void SetRows(const std::vector<TownRow>& rows);
  void Run(int16_t position, bool refresh, bool selectedOnly = false);
  // The layer's "_charts" sub-layer, or empty.
  platform::Ref<platform::GraphicsSubLayer> ChartLayer() const;
  std::vector<platform::Ref<platform::GroupElement>> Groups() const;
  // The group whose chart is named `key`.
  platform::Ref<platform::GroupElement> GroupOf(const std::string& key) const;
  // The message boxes shown (not counting error reports).
  std::vector<std::string> Messages() const;

  std::vector<std::string> fields{"A", "B", "C"};
  std::vector<TownRow> rows;
  platform::Ref<platform::FeatureLayer> layer;
  platform::Ref<platform::SymbolArray> symbols;
};

}  // namespace testing_support
