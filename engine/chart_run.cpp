#include "engine/chart_run.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "engine/chart_data.h"
#include "engine/chart_decoration.h"
#include "engine/chart_elements.h"
#include "engine/chart_layer.h"
#include "engine/error_handling.h"
#include "engine/layer_file.h"
#include "engine/numbers.h"
#include "engine/placement.h"
#include "engine/state.h"
#include "platform/carto/map.h"
#include "platform/runtime/vb.h"
#include "platform/system/property_set.h"

namespace Plotvik {

using namespace platform;

namespace {

// The marker element of an existing chart: a group's first marker member, or the element.
Ref<IMarkerElement> OldMarker(const Ref<IElement>& chart) {
  if (const auto group = As<IGroupElement>(chart)) {
    for (int32_t i = 0; i < group->ElementCount(); ++i) {
      if (auto marker = As<IMarkerElement>(group->Element(i))) return marker;
    }
    return nullptr;
  }
  return As<IMarkerElement>(chart);
}

// Whether an element is a chart: its marker carries stored chart data.
bool IsChart(const Ref<IElement>& element) {
  const auto marker = OldMarker(element);
  if (!marker) return false;
  const Variant& data = Cast<IElementProperties>(marker)->CustomProperty();
  return data.IsObject() && As<IPropertySet>(data.AsObject());
}

// The charts of a sub-layer as the run starts, by key: a group under the name of each of its
// direct members, any other element under its own name, in container order. Charts drawn by
// the run are never in it, and an empty key finds nothing.
class ChartIndex {
 public:
  void Build(const IGraphicsContainer& layer) {
    for (const auto& element : layer.Elements()) {
      const size_t entry = charts_.size();
      charts_.push_back({element, false});
      bool keyed = false;
      if (const auto group = As<IGroupElement>(element)) {
        for (int32_t i = 0; i < group->ElementCount(); ++i)
          keyed = Add(group->Element(i), entry) || keyed;
      } else {
        keyed = Add(element, entry);
      }
      if (!keyed && IsChart(element)) unkeyed_.push_back(element);
    }
  }
  // The charts without a key, which no feature can find again.
  const std::vector<Ref<IElement>>& Unkeyed() const { return unkeyed_; }
  // The first chart of that key not replaced yet, or empty. Features of the same key thus
  // take the old charts of that key one by one.
  Ref<IElement> Find(const std::string& key) {
    if (key.empty()) return nullptr;
    const auto it = byKey_.find(key);
    if (it == byKey_.end()) return nullptr;
    Charts& charts = it->second;
    while (charts.next < charts.entries.size() && charts_[charts.entries[charts.next]].replaced) {
      ++charts.next;
    }
    return charts.next < charts.entries.size() ? charts_[charts.entries[charts.next]].element
                                               : nullptr;
  }
  // Marks the chart that Find gave for the key as replaced.
  void MarkReplaced(const std::string& key) {
    const auto it = byKey_.find(key);
    if (it == byKey_.end()) return;
    const Charts& charts = it->second;
    if (charts.next < charts.entries.size()) charts_[charts.entries[charts.next]].replaced = true;
  }

 private:
  // Files the chart under the element's name; false when it has none.
  bool Add(const Ref<IElement>& element, size_t entry) {
    const auto properties = As<IElementProperties>(element);
    if (!properties || properties->Name().empty()) return false;
    auto& entries = byKey_[properties->Name()].entries;
    // A group with several members of one name is one chart of that key.
    if (entries.empty() || entries.back() != entry) entries.push_back(entry);
    return true;
  }
  struct Chart {
    Ref<IElement> element;
    bool replaced;
  };
  struct Charts {
    std::vector<size_t> entries;  // into charts_, in container order
    size_t next = 0;              // entries before it are replaced
  };
  std::vector<Chart> charts_;
  std::unordered_map<std::string, Charts> byKey_;
  std::vector<Ref<IElement>> unkeyed_;
};

// Everything one run works with.
struct Run {
  Run(const Ref<IFeatureLayer>& layer, int16_t position, bool selectedOnly, bool refresh,
      const std::vector<std::string>& fieldNames, const Ref<ISymbolArray>& fieldSymbols)
      : layer(layer),
        position(position),
        selectedOnly(selectedOnly),
        refresh(refresh),
        fieldNames(fieldNames),
        fieldSymbols(fieldSymbols) {}

  const Ref<IFeatureLayer>& layer;
  const int16_t position;
  const bool selectedOnly;
  const bool refresh;
  const std::vector<std::string>& fieldNames;
  const Ref<ISymbolArray>& fieldSymbols;

  int line = 0;  // the step running, for the report
  IChartDialog* dialog = nullptr;
  ChartSettings settings;
  double tolerance = 0;
  Ref<IActiveView> view;
  Ref<IDisplay> display;
  Ref<DisplayTransformation> transformation;
  Ref<IFeatureRenderer> renderer;
  std::string aliasName;
  Ref<GraphicsSubLayer> chartLayer, oldChartLayer;
  ChartIndex charts;     // charts of the chart sub-layer, replaced by key
  ChartIndex oldCharts;  // code -2: charts of the old sub-layer, whose anchors are taken

  std::vector<std::string> names;  // ChartCustomProperties keys
  std::vector<Variant> values;     // and this feature's values

  // Field indexes, resolved once per schema.
  const Fields* resolvedFields = nullptr;
  std::vector<int32_t> fieldIndexes;
  int32_t keyIndex = -1;

  std::vector<Ref<IElement>> made;  // what the feature in hand put into the container
  Ref<BarChartSymbol> lastSymbol;   // of the last chart made
  Ref<IGeoFeatureLayer> layerFileCopy;
  int64_t withoutShape = 0, withoutMarker = 0, withNullKey = 0;
};

// The bounds of a marker symbol drawn at a geometry, measured on a probe element that never
// enters a container.
Envelope MarkerBounds(const Ref<IGeometry>& at, const Ref<IMarkerSymbol>& symbol,
                      const IDisplay& display) {
  auto probe = New<MarkerElement>();
  probe->SetGeometry(at);
  probe->SetSymbol(symbol);
  Envelope bounds;
  probe->QueryBounds(display, bounds);
  return bounds;
}

// One feature's chart as the run builds it, step by step.
struct FeatureChart {
  ChartValues values;
  Ref<BarChartSymbol> symbol;
  Ref<IMarkerSymbol> featureSymbol;  // empty when the renderer gives no marker symbol
  Ref<Point> anchor;                 // the feature's anchor point
  std::string key;
  Ref<MarkerElement> element;
  std::array<double, 2> offset{0, 0};
  Ref<IElement> replaced;  // the old chart of the key in the chart sub-layer, or empty
  Ref<GroupElement> group;
};

// The offset that puts the new chart's zero line on the old chart's anchor: the left edge of
// its bounds, at the height where its zero line was drawn (the stored extents give that height
// only for a chart drawn flat and unclamped). The old chart is measured on a copy of its
// symbol without its background, so that it keeps its leader; false when its anchor cannot be
// found.
bool OffsetToOldAnchor(const Run& run, const Envelope& chartBounds, const FeatureChart& chart,
                       const Ref<IElement>& oldChart, std::array<double, 2>& offset) {
  const auto oldMarker = OldMarker(oldChart);
  if (!oldMarker) return false;
  const auto oldSymbol = oldMarker->Symbol();
  if (const auto background = As<IMarkerBackgroundSupport>(oldSymbol)) {
    background->SetBackground(nullptr);
  }
  const auto oldPoint = oldMarker->Geometry();
  const auto oldBounds = New<Envelope>(MarkerBounds(oldPoint, oldSymbol, *run.display));
  std::array<double, 2> oldAnchor{}, newAnchor{};
  if (!GetX0Y0(oldMarker, oldBounds, oldAnchor)) return false;
  newAnchor = ZeroLineAnchor(chartBounds, chart.values.lower, chart.values.upper);
  const auto oldChartSymbol = As<BarChartSymbol>(oldSymbol);
  const auto oldAt = As<Point>(oldPoint);
  if (oldChartSymbol && oldAt) {
    oldAnchor[1] = oldChartSymbol->Geometry(*run.transformation, *oldAt).zeroY;
    newAnchor[1] = chart.symbol->Geometry(*run.transformation, *chart.anchor).zeroY;
  }
  offset = {oldAnchor[0] - newAnchor[0], oldAnchor[1] - newAnchor[1]};
  return true;
}

void ResolveFields(Run& run, const Fields& fields) {
  if (&fields == run.resolvedFields) return;
  run.fieldIndexes.clear();
  for (const auto& name : run.fieldNames) {
    const int32_t index = fields.FindField(name);
    if (index < 0) Raise(kErrInvalidCall, "PlotviksGraphElement", "No field " + name);
    run.fieldIndexes.push_back(index);
  }
  run.keyIndex = fields.FindField(run.settings.KeyField);
  if (run.keyIndex < 0)
    run.keyIndex = fields.FindField(run.aliasName + "." + run.settings.KeyField);
  run.resolvedFields = &fields;
}

// The feature's values, its stored data and its chart symbol; false when it has no shape and
// is skipped.
bool ReadChart(Run& run, const Feature& feature, FeatureChart& chart) {
  run.line = 201;
  const Ref<IGeometry>& shape = feature.ShapeRef();
  if (!shape || shape->IsEmpty()) {
    ++run.withoutShape;
    return false;
  }
  ResolveFields(run, feature.GetFields());

  run.line = 202;
  const size_t n = run.fieldNames.size();
  std::vector<Variant> raw(n);
  for (size_t i = 0; i < n; ++i) raw[i] = feature.Value(run.fieldIndexes[i]);
  chart.values = ComputeChartValues(raw, run.settings);
  run.values[1] = chart.values.upper;
  run.values[2] = chart.values.lower;
  for (size_t i = 0; i < n; ++i) {
    run.values[kFirstFieldValue + i] =
        IsNullValue(raw[i]) ? Variant(std::string(kNullValueText)) : raw[i];
  }

  run.line = 205;
  chart.symbol = Cast<BarChartSymbol>(MakeBarChartSymbol(
      chart.values.bars, run.fieldSymbols, run.settings.MaxValue, run.settings.Params));

  run.line = 207;
  if (run.renderer) chart.featureSymbol = As<IMarkerSymbol>(run.renderer->SymbolByFeature(feature));
  if (!chart.featureSymbol) ++run.withoutMarker;
  return true;
}

// Placement: the chart element at the feature's anchor, named by its key and carrying its
// data, moved onto the old chart's anchor or by the offset of the position code.
void PlaceChart(Run& run, const Feature& feature, FeatureChart& chart) {
  run.line = 208;
  chart.anchor = GetCenterPoint(feature.ShapeRef());
  chart.element = New<MarkerElement>();
  chart.element->SetGeometry(chart.anchor);
  chart.element->SetSymbol(chart.symbol);

  run.line = 209;
  if (run.keyIndex >= 0) {
    const Variant& keyValue = feature.Value(run.keyIndex);
    if (keyValue.IsNull()) {
      ++run.withNullKey;
    } else {
      chart.key = keyValue.ToText();
    }
  }
  chart.element->SetName(chart.key);
  run.line = 210;
  SetElementProperties(chart.element, run.names, run.values);

  run.line = 211;
  Ref<IElement> oldChart;
  if (run.refresh) {
    chart.replaced = run.charts.Find(chart.key);
    oldChart =
        run.position == kPlaceOverOldChartLayer ? run.oldCharts.Find(chart.key) : chart.replaced;
  }

  run.line = 214;
  Envelope chartBounds;
  chart.element->QueryBounds(*run.display, chartBounds);
  const Envelope symbolBox = chart.featureSymbol
                                 ? MarkerBounds(chart.anchor, chart.featureSymbol, *run.display)
                                 : Envelope();

  run.line = 215;
  const bool onOldAnchor = run.refresh && run.position < 0 && oldChart &&
                           OffsetToOldAnchor(run, chartBounds, chart, oldChart, chart.offset);
  if (!onOldAnchor) {
    chart.offset = GetChartOffset(symbolBox, chartBounds, run.position, run.settings.LabelDistance);
  }
  run.line = 216;
  chart.element->Move(chart.offset[0], chart.offset[1]);
}

// Decoration: the chart element moved into its group, its leader, value labels and break
// marks.
void DecorateChart(Run& run, FeatureChart& chart) {
  run.line = 220;
  chart.group = New<GroupElement>();
  run.chartLayer->MoveElementToGroup(chart.element, chart.group);

  run.line = 221;
  SetUpLeader(*chart.element, chart.symbol, *chart.anchor, run.refresh, run.tolerance,
              run.settings);
  const Point at(chart.anchor->X() + chart.offset[0], chart.anchor->Y() + chart.offset[1]);
  AddLabelsAndBreakMarks(*run.chartLayer, chart.group, *chart.symbol, at, *run.transformation,
                         chart.values, run.settings, run.made);
}

// Replacement: the old chart of the key gives way to the whole new group.
void ReplaceChart(Run& run, const FeatureChart& chart) {
  run.line = 222;
  if (chart.replaced) {
    if (run.chartLayer->Contains(chart.replaced.get()))
      run.chartLayer->DeleteElement(chart.replaced);
    run.charts.MarkReplaced(chart.key);
  }
  run.chartLayer->AddElement(chart.group, 0);
  run.lastSymbol = chart.symbol;
}

// One feature's chart group, added to the chart sub-layer only when it is whole.
void ChartFeature(Run& run, const Feature& feature) {
  FeatureChart chart;
  if (!ReadChart(run, feature, chart)) return;
  PlaceChart(run, feature, chart);
  DecorateChart(run, chart);
  ReplaceChart(run, chart);
}

// Takes back what a failed feature put into the container.
void TakeBack(Run& run) {
  for (const auto& element : run.made) {
    if (run.chartLayer && run.chartLayer->Contains(element.get())) {
      run.chartLayer->DeleteElement(element);
    }
  }
  run.made.clear();
}

// The chart layer file: a copy of the source layer drawn by a chart renderer with the last
// chart's symbol and the chart fields. The dialog is hidden while the prompt is open and shown
// again whatever happens.
void SaveChartLayerFile(Run& run) {
  if (!run.lastSymbol) {
    UserServices()->MsgBox(MessageTexts[kMsgNoChartForLayerFile], msgbox::OKOnly, "");
    return;
  }
  struct ShowAgain {
    IChartDialog* dialog;
    ~ShowAgain() {
      try {
        dialog->SetVisible(true);
      } catch (...) {
      }
    }
  } showAgain{run.dialog};

  run.line = 401;
  run.dialog->SetVisible(false);
  run.line = 402;
  const auto copy = Cast<IGeoFeatureLayer>(CloneObject(Cast<IPersistStream>(run.layer)));
  run.line = 403;
  auto renderer = New<ChartRenderer>();
  const auto symbol = CloneOf(run.lastSymbol);
  symbol->SetBackground(nullptr);
  symbol->SetSize(run.settings.Params.Size);
  renderer->SetChartSymbol(symbol);
  run.line = 404;
  for (const auto& name : run.fieldNames) renderer->AddField(name, "");
  run.line = 405;
  renderer->SetUseOverposter(false);
  renderer->CreateLegend();
  renderer->SetLabel("Label");
  run.line = 406;
  copy->SetRenderer(renderer);
  run.layerFileCopy = copy;
  run.line = 407;
  SaveLayerFile(copy, run.layer->Name());
}

// Steps up to the layer file; returns early (nothing changed) when a check fails.
void Chart(Run& run) {
  run.line = 101;
  run.view = pMxDoc->ActiveView();
  run.display = run.view->ScreenDisplay();
  run.transformation = run.display->DisplayTransformation();
  if (!frmGrafuna) RaiseObjectNotSet();
  run.dialog = frmGrafuna;

  run.line = 102;
  const auto featureClass = run.layer->GetFeatureClass();
  std::string problem = ReadChartSettings(*run.dialog, run.settings);
  if (problem.empty()) problem = CheckChartFields(run.fieldNames, *featureClass);
  if (problem.empty()) problem = CheckKeyField(run.settings.KeyField, *featureClass);
  if (problem.empty() && !run.fieldSymbols) problem = MessageTexts[kMsgSymbolMissing];
  if (!problem.empty()) {
    UserServices()->MsgBox(problem, msgbox::OKOnly | msgbox::Exclamation, "");
    return;
  }

  run.line = 103;
  run.names.assign(kChartDataKeys.begin(), kChartDataKeys.end());
  run.names.insert(run.names.end(), run.fieldNames.begin(), run.fieldNames.end());
  run.values.assign(run.names.size(), Variant());
  run.values[0] = run.layer->Name();
  run.tolerance = LeaderTolerance(run.settings.Params, run.fieldNames.size());

  // The cursor comes before the sub-layer, so that nothing is deleted when there is nothing
  // to chart.
  run.line = 104;
  const auto cursor = KartovCursor(run.layer, run.selectedOnly);
  if (!cursor) return;
  run.line = 105;
  if (!KartovGraphicsLayer(run.chartLayer, run.oldChartLayer, run.layer, run.refresh, "_charts",
                           run.position, run.settings.OldChartLayer)) {
    return;
  }
  run.line = 106;
  if (run.refresh) {
    run.charts.Build(*run.chartLayer);
    // A chart without a key cannot be matched to its feature: it gives way to the new one.
    for (const auto& chart : run.charts.Unkeyed()) run.chartLayer->DeleteElement(chart);
    if (run.position == kPlaceOverOldChartLayer && run.oldChartLayer)
      run.oldCharts.Build(*run.oldChartLayer);
  }

  run.line = 107;
  run.aliasName = featureClass->AliasName();
  if (const auto geoLayer = As<IGeoFeatureLayer>(run.layer)) run.renderer = geoLayer->Renderer();

  run.line = 108;
  for (auto feature = cursor->NextFeature(); feature; feature = cursor->NextFeature()) {
    try {
      ChartFeature(run, *feature);
    } catch (...) {
      TakeBack(run);
      throw;
    }
    run.made.clear();
    run.line = 108;
  }

  if (run.settings.SaveLyrFile) SaveChartLayerFile(run);
}

// The closing message: what was skipped or drawn differently, in one box.
void ShowCounts(const Run& run) {
  std::string text;
  const auto add = [&](int64_t count, int message) {
    if (count == 0) return;
    if (!text.empty()) text += vbCrLf;
    text += MessageTexts[message] + std::to_string(count);
  };
  add(run.withoutShape, kMsgSkippedNoShape);
  add(run.withoutMarker, kMsgNoMarkerSymbol);
  add(run.withNullKey, kMsgNullKey);
  if (!text.empty()) UserServices()->MsgBox(text, msgbox::OKOnly | msgbox::Information, "");
}

void Report(const Run& run) {
  ErrorHandling::ReportEngineException("PlotviksGraphElement ", run.line);
}

}  // namespace

void PlotviksGraphElement(const Ref<IFeatureLayer>& layer, int16_t position, bool selectedOnly,
                          bool refresh, const std::vector<std::string>& fieldNames,
                          const Ref<ISymbolArray>& fieldSymbols) {
  Run run(layer, position, selectedOnly, refresh, fieldNames, fieldSymbols);
  try {
    try {
      Chart(run);
    } catch (...) {
      Report(run);
    }
    // The end steps: once, whatever happened before.
    try {
      run.line = 502;
      if (pMap) pMap->DeleteLayer(run.layerFileCopy);
      ShowCounts(run);
      run.line = 504;
      if (run.view) run.view->Refresh();
    } catch (...) {
      Report(run);
    }
  } catch (...) {
    // Nothing escapes to the caller, not even a failing report.
  }
}

}  // namespace Plotvik
