/*
 * Builds small point layers and fill symbols in memory, runs the chart engine over them and digs
 * the drawn result back out of the map's graphics. The fixture's constructor puts a layer named
 * "Towns" into the engine's map, and a test may swap its rows before Run hands layer, fields and
 * symbols to the engine. ChartLayer, Groups and GroupOf look the output up afresh on each call, so
 * they reflect the latest run. The lookup goes by the sub-layer name "Towns_charts", so the
 * layer's name and that text must change together.
 */
#include "tests/support/chart_fixture.h"

#include "platform/carto/map.h"
#include "platform/system/property_set.h"

namespace testing_support {

using namespace platform;

Ref<FeatureLayer> MakePointLayer(const std::string& name,
                                 const std::vector<std::string>& valueFields,
                                 const std::vector<TownRow>& rows, double markerSize) {
  Fields schema;
  schema.AddField(Field("OBJECTID", FieldType::OID));
  schema.AddField(Field("NAME", FieldType::String));
  for (const auto& field : valueFields) schema.AddField(Field(field, FieldType::Double));
  auto featureClass = New<FeatureClass>(name, GeomType::Point, schema);
  for (const auto& row : rows) {
    auto feature = featureClass->CreateFeature();
    feature->SetValue(featureClass->FindField("NAME"), row.name);
    // The loop follows the row's values, so a row may have fewer values than there are fields; one
    // with more makes `at` throw std::out_of_range.
    for (size_t i = 0; i < row.values.size(); ++i) {
      feature->SetValue(featureClass->FindField(valueFields.at(i)), row.values[i]);
    }
    if (row.hasShape) feature->SetShape(New<Point>(row.x, row.y));
    featureClass->Store(feature);
  }
  auto marker = New<SimpleMarkerSymbol>();
  marker->Style = MarkerStyle::Square;
  marker->SetSize(markerSize);
  auto renderer = New<SimpleRenderer>();
  renderer->SetSymbol(marker);
  auto layer = New<FeatureLayer>();
  layer->SetName(name);
  layer->SetFeatureClass(featureClass);
  layer->SetRenderer(renderer);
  return layer;
}

Ref<SymbolArray> MakeFillSymbols(size_t count) {
  auto symbols = New<SymbolArray>();
  for (size_t i = 0; i < count; ++i) {
    auto fill = New<SimpleFillSymbol>();
    // Red rises by 40 per symbol, so three fields get 0, 40 and 80 and can be told apart. Seven
    // symbols still fit the colour range (40 * 6 = 240).
    fill->SetColor(MakeRgb(static_cast<int>(40 * i), 100, 200));
    fill->SetOutline(nullptr);
    symbols->AddSymbol(fill);
  }
  return symbols;
}

std::vector<Ref<GroupElement>> ChartGroups(const IGraphicsContainer& layer) {
  std::vector<Ref<GroupElement>> groups;
  for (const auto& element : layer.Elements()) {
    if (auto group = As<GroupElement>(element)) groups.push_back(group);
  }
  return groups;
}

Ref<MarkerElement> ChartMarker(const Ref<GroupElement>& group) {
  // The marker is looked for as the group's first element; an empty group gives null instead of an
  // access past its end.
  return group->ElementCount() > 0 ? As<MarkerElement>(group->Element(0)) : nullptr;
}

std::vector<Ref<TextElement>> ValueLabels(const Ref<GroupElement>& group) {
  std::vector<Ref<TextElement>> labels;
  for (const auto& member : group->Members()) {
    if (auto label = As<TextElement>(member)) labels.push_back(label);
  }
  return labels;
}

std::vector<Ref<LineElement>> BreakMarks(const Ref<GroupElement>& group) {
  std::vector<Ref<LineElement>> marks;
  for (const auto& member : group->Members()) {
    if (auto mark = As<LineElement>(member)) marks.push_back(mark);
  }
  return marks;
}

Point ChartPoint(const Ref<MarkerElement>& marker) {
  // The cast to a reference throws std::bad_cast when the geometry is not a point. The result is a
  // copy, so changing it does not move the marker.
  return dynamic_cast<const Point&>(*marker->GeometryRef());
}

std::vector<std::pair<std::string, std::string>> StoredData(const Ref<MarkerElement>& marker) {
  std::vector<std::string> names;
  std::vector<Variant> values;
  Cast<IPropertySet>(marker->CustomProperty().AsObject())->GetAllProperties(names, values);
  std::vector<std::pair<std::string, std::string>> data;
  for (size_t i = 0; i < names.size(); ++i) data.emplace_back(names[i], values[i].ToText());
  return data;
}

ChartRunTest::ChartRunTest() {
  engine.map->SetMapScale(kPointScale);
  engine.map->SetReferenceScale(kPointScale);
  rows = {
      {"T1", 0, 0, {10.0, 20.0, 30.0}},
      {"T2", 1000, 0, {5.0, -15.0, 40.0}},
      {"T3", 0, 1000, {1.0, 2.0, 3.0}},
  };
  layer = MakePointLayer("Towns", fields, rows);
  engine.map->AddLayer(layer);
  symbols = MakeFillSymbols(fields.size());
}

void ChartRunTest::SetRows(const std::vector<TownRow>& newRows) {
  rows = newRows;
  // The second layer is built just for its feature class. The layer in the map keeps its identity
  // and its renderer.
  layer->SetFeatureClass(MakePointLayer("Towns", fields, rows)->GetFeatureClass());
}

void ChartRunTest::Run(int16_t position, bool refresh, bool selectedOnly) {
  // The engine takes selectedOnly before refresh, the reverse of Run's own parameters; both are
  // bool, so a swap would compile unnoticed.
  Plotvik::PlotviksGraphElement(layer, position, selectedOnly, refresh, fields, symbols);
}

Ref<GraphicsSubLayer> ChartRunTest::ChartLayer() const {
  return engine.map->BasicGraphicsLayer()->FindLayer("Towns_charts");
}

std::vector<Ref<GroupElement>> ChartRunTest::Groups() const {
  const auto chartLayer = ChartLayer();
  return chartLayer ? ChartGroups(*chartLayer) : std::vector<Ref<GroupElement>>{};
}

Ref<GroupElement> ChartRunTest::GroupOf(const std::string& key) const {
  for (const auto& group : Groups()) {
    // Groups that do not start with a marker are passed over, and the first match wins if two
    // charts share a key.
    if (ChartMarker(group) && ChartMarker(group)->Name() == key) return group;
  }
  return nullptr;
}

std::vector<std::string> ChartRunTest::Messages() const {
  std::vector<std::string> texts;
  for (const auto& call : services->CallsOf("MsgBox")) {
    if (call.title != "Unexpected Program Error") texts.push_back(call.text);
  }
  return texts;
}

}  // namespace testing_support
