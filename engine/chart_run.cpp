#include "engine/chart_run.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>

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
    // Grown once: growing step by step while the old charts' parts are freed makes the
    // allocator sweep its free lists at every step.
    const auto count = static_cast<size_t>(layer.ElementCount());
    charts_.reserve(count);
    links_.reserve(count);
    byKey_.reserve(count);
    for (const auto& element : layer.Elements()) {
      const size_t entry = charts_.size();
      charts_.push_back({element, false});
      bool keyed = false;
      if (const auto* group = AsPointer<const GroupElement>(element.get())) {
        for (const auto& member : group->Members()) keyed = Add(*member, entry) || keyed;
      } else if (const auto other = As<IGroupElement>(element)) {
        for (int32_t i = 0; i < other->ElementCount(); ++i)
          keyed = Add(*other->Element(i), entry) || keyed;
      } else {
        keyed = Add(*element, entry);
      }
      if (keyed) continue;
      charts_.pop_back();  // no key finds it
      if (IsChart(element)) unkeyed_.push_back(element);
    }
  }
  // The charts without a key, which no feature can find again.
  const std::vector<Ref<IElement>>& Unkeyed() const { return unkeyed_; }
  void ForgetUnkeyed() { unkeyed_ = {}; }
  // The first chart of that key not replaced yet, or empty. Features of the same key thus
  // take the old charts of that key one by one.
  Ref<IElement> Find(const std::string& key) {
    if (key.empty()) return nullptr;
    const auto it = byKey_.find(key);
    if (it == byKey_.end()) return nullptr;
    size_t& first = it->second.first;
    while (first != kEnd && charts_[links_[first].chart].replaced) first = links_[first].next;
    return first != kEnd ? charts_[links_[first].chart].element : nullptr;
  }
  // Marks the chart that Find gave for the key as replaced, and lets it go: freed as soon as
  // it leaves the sub-layer, its memory serves the charts that follow.
  void MarkReplaced(const std::string& key) {
    const auto it = byKey_.find(key);
    if (it == byKey_.end() || it->second.first == kEnd) return;
    Chart& chart = charts_[links_[it->second.first].chart];
    chart.replaced = true;
    chart.element = nullptr;
  }

 private:
  static constexpr size_t kEnd = SIZE_MAX;
  // Files the chart under the element's name; false when it has none.
  bool Add(const IElement& element, size_t entry) {
    const auto* properties = AsPointer<const IElementProperties>(&element);
    if (!properties || properties->Name().empty()) return false;
    const auto [it, added] =
        byKey_.try_emplace(properties->Name(), Key{links_.size(), links_.size()});
    Key& key = it->second;
    if (!added) {
      // A group with several members of one name is one chart of that key.
      if (links_[key.last].chart == entry) return true;
      links_[key.last].next = links_.size();
      key.last = links_.size();
    }
    links_.push_back({entry, kEnd});
    return true;
  }
  struct Chart {
    Ref<IElement> element;
    bool replaced;
  };
  // The charts of one key, in container order, as a list through links_.
  struct Link {
    size_t chart;  // into charts_
    size_t next;   // the key's next link, or kEnd
  };
  struct Key {
    size_t first;  // links before it are replaced
    size_t last;
  };
  std::vector<Chart> charts_;
  std::vector<Link> links_;
  std::unordered_map<std::string, Key> byKey_;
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
  // Refreshing: keys that several charted features of the layer share, so that no old chart
  // of theirs can be told to be a feature's own.
  std::unordered_set<std::string> sharedKeys;

  std::vector<std::string> names;  // ChartCustomProperties keys
  std::vector<Variant> values;     // and this feature's values

  // Field indexes, resolved once per schema.
  const Fields* resolvedFields = nullptr;
  std::vector<int32_t> fieldIndexes;
  int32_t keyIndex = -1;

  Ref<BarChartSymbol> lastSymbol;  // of the last chart made
  Ref<IGeoFeatureLayer> layerFileCopy;
  int64_t withoutShape = 0, withoutMarker = 0, withNullKey = 0, withSharedKey = 0;
};

// What a marker element of the symbol at the point covers: its bounds, without the element.
Envelope BoundsAt(const IMarkerSymbol& symbol, const Point& at,
                  const DisplayTransformation& transformation) {
  Envelope bounds;
  bounds.SetEmpty();
  if (!at.IsEmpty()) symbol.QueryBoundary(transformation, at, bounds);
  return bounds;
}

// One feature's chart as the run builds it, step by step. The chart element is made last,
// with its symbol whole.
struct FeatureChart {
  ChartValues values;
  Ref<BarChartSymbol> symbol;
  Ref<IMarkerSymbol> featureSymbol;  // empty when the renderer gives no marker symbol
  Ref<Point> anchor;                 // the feature's anchor point
  std::string key;
  Ref<PropertySet> data;  // the chart's stored data
  std::array<double, 2> offset{0, 0};
  Ref<IElement> replaced;  // the old chart of the key in the chart sub-layer, or empty
  Ref<GroupElement> group;
};

// The offset that puts the new chart's zero line on the old chart's anchor: the left edge of
// its bounds, at the height where its zero line was drawn (the stored extents give that height
// only for a chart drawn flat and unclamped). The old chart is measured without its
// background, so that it keeps its leader; false when its anchor cannot be found.
bool OffsetToOldAnchor(const Run& run, const Envelope& chartBounds, const FeatureChart& chart,
                       const Ref<IElement>& oldChart, std::array<double, 2>& offset) {
  const auto oldMarker = OldMarker(oldChart);
  if (!oldMarker) return false;
  const DisplayTransformation& t = *run.transformation;
  std::optional<double> oldZeroY;
  Ref<Envelope> oldBounds;
  const auto oldElement = As<MarkerElement>(oldMarker);
  const auto* oldPoint =
      oldElement ? AsPointer<const Point>(oldElement->GeometryRef().get()) : nullptr;
  const auto* oldChartSymbol =
      oldElement ? AsPointer<const BarChartSymbol>(oldElement->SymbolRef().get()) : nullptr;
  if (oldPoint && oldChartSymbol) {
    // A bar chart's own geometry gives its bounds without a background; its zero line runs
    // through its point.
    oldBounds = New<Envelope>(oldChartSymbol->Geometry(t, *oldPoint).bounds);
    oldZeroY = oldPoint->Y();
  } else {
    const auto oldSymbol = oldMarker->Symbol();
    if (const auto background = As<IMarkerBackgroundSupport>(oldSymbol)) {
      background->SetBackground(nullptr);
    }
    const auto at = As<Point>(oldMarker->Geometry());
    oldBounds = New<Envelope>(at ? BoundsAt(*oldSymbol, *at, t) : Envelope());
  }
  std::array<double, 2> oldAnchor{};
  if (!GetX0Y0(oldMarker, oldBounds, oldAnchor)) return false;
  std::array<double, 2> newAnchor =
      ZeroLineAnchor(chartBounds, chart.values.lower, chart.values.upper);
  if (oldZeroY) {
    oldAnchor[1] = *oldZeroY;
    newAnchor[1] = chart.anchor->Y();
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

bool HasShape(const Feature& feature) {
  const Ref<IGeometry>& shape = feature.ShapeRef();
  return shape && !shape->IsEmpty();
}

// The feature's key as a chart's name: its key field's value as text; empty when the layer
// has no key field or the value is Null.
std::string KeyText(const Run& run, const Feature& feature) {
  if (run.keyIndex < 0) return {};
  const Variant& value = feature.Value(run.keyIndex);
  return value.IsNull() ? std::string() : value.ToText();
}

// The keys that more than one feature of the layer with a shape (so with a chart) holds.
void FindSharedKeys(Run& run) {
  QueryFilter filter;
  const auto cursor = Cast<IDisplayTable>(run.layer)->SearchDisplayTable(&filter, false);
  std::unordered_map<std::string, int> seen;
  for (auto feature = cursor->NextFeature(); feature; feature = cursor->NextFeature()) {
    if (!HasShape(*feature)) continue;
    ResolveFields(run, feature->GetFields());
    const std::string key = KeyText(run, *feature);
    if (!key.empty() && ++seen[key] == 2) run.sharedKeys.insert(key);
  }
}

// The feature's values, its stored data and its chart symbol; false when it has no shape and
// is skipped.
bool ReadChart(Run& run, const Feature& feature, FeatureChart& chart) {
  run.line = 201;
  if (!HasShape(feature)) {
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

// Placement: the chart's name (its key) and stored data, and its offset: onto the old chart's
// anchor or by the position code.
void PlaceChart(Run& run, const Feature& feature, FeatureChart& chart) {
  run.line = 208;
  chart.anchor = GetCenterPoint(feature.ShapeRef());

  run.line = 209;
  if (run.keyIndex >= 0 && feature.Value(run.keyIndex).IsNull()) ++run.withNullKey;
  chart.key = KeyText(run, feature);
  run.line = 210;
  chart.data = MakeChartData(run.names, run.values);

  run.line = 211;
  Ref<IElement> oldChart;
  if (run.refresh) {
    // A shared key still replaces one old chart of that key, but its place may be another
    // feature's: the chart is placed anew.
    chart.replaced = run.charts.Find(chart.key);
    if (run.sharedKeys.count(chart.key)) {
      ++run.withSharedKey;
    } else {
      oldChart =
          run.position == kPlaceOverOldChartLayer ? run.oldCharts.Find(chart.key) : chart.replaced;
    }
  }

  run.line = 214;
  const DisplayTransformation& t = *run.transformation;
  const Envelope chartBounds = BoundsAt(*chart.symbol, *chart.anchor, t);
  const Envelope symbolBox =
      chart.featureSymbol ? BoundsAt(*chart.featureSymbol, *chart.anchor, t) : Envelope();

  run.line = 215;
  const bool onOldAnchor = run.refresh && run.position < 0 && oldChart &&
                           OffsetToOldAnchor(run, chartBounds, chart, oldChart, chart.offset);
  if (!onOldAnchor) {
    chart.offset = GetChartOffset(symbolBox, chartBounds, run.position, run.settings.LabelDistance);
  }
}

// Decoration: the leader on the chart symbol, then the chart element at its place, named and
// carrying its data, first in its group, followed by the value labels and break marks.
void DecorateChart(Run& run, FeatureChart& chart) {
  run.line = 220;
  chart.group = New<GroupElement>();

  run.line = 221;
  SetUpLeader(chart.symbol, *chart.anchor, run.refresh, run.tolerance, run.settings);
  auto at = New<Point>(*chart.anchor);
  at->Move(chart.offset[0], chart.offset[1]);
  const Point where = *at;
  auto element = New<MarkerElement>(chart.symbol);
  element->TakeGeometry(std::move(at));
  element->SetName(chart.key);
  element->SetCustomProperty(Variant(chart.data));
  chart.group->AddElement(element);
  AddLabelsAndBreakMarks(*chart.group, *chart.symbol, where, *run.transformation, chart.values,
                         run.settings);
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
    run.charts.ForgetUnkeyed();
    if (run.position == kPlaceOverOldChartLayer && run.oldChartLayer)
      run.oldCharts.Build(*run.oldChartLayer);
    FindSharedKeys(run);
  }

  run.line = 107;
  run.aliasName = featureClass->AliasName();
  if (const auto geoLayer = As<IGeoFeatureLayer>(run.layer)) run.renderer = geoLayer->Renderer();

  run.line = 108;
  // The status bar counts the features charted of those to chart, and is hidden again at the
  // end whatever happens.
  const Ref<StepProgressor> progressor = m_pApp ? m_pApp->StatusBar()->ProgressBar() : nullptr;
  struct HideAtEnd {
    const Ref<StepProgressor>& progressor;
    ~HideAtEnd() {
      if (progressor) progressor->Hide();
    }
  } hideAtEnd{progressor};
  Progress progress;
  int64_t total = 0, done = 0;
  if (progressor) {
    progress = progressor->Reporter(run.refresh ? "Refreshing charts" : "Creating charts");
    const auto table = As<IDisplayTable>(run.layer);
    const auto selection = table && run.selectedOnly ? table->DisplaySelectionSet() : nullptr;
    total = selection ? selection->Count() : featureClass->FeatureCount();
    progress(0, total);
  }
  // A feature's group enters the sub-layer only when it is whole: a failure leaves nothing of
  // that feature behind.
  for (auto feature = cursor->NextFeature(); feature; feature = cursor->NextFeature()) {
    ChartFeature(run, *feature);
    if (progress) progress(++done, total);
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
  add(run.withSharedKey, kMsgSharedKey);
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
