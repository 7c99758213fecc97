// Writes the fuzzers' seed corpus: small valid files of every kind the system writes (property
// sets of plain values, nested and shared objects, a legend, a graphics-layer file, and layer
// files with a chart renderer and a simple one), through the same writers the system uses.
// Every fuzz target starts from all of them. Usage: make_seed_corpus <folder>

#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/chart_elements.h"
#include "engine/property_files.h"
#include "engine/state.h"
#include "fuzz/seed_main.h"
#include "platform/carto/elements.h"
#include "platform/carto/map.h"

using namespace platform;

namespace {

Ref<IFillSymbol> Filled(Ref<IFillSymbol> fill, int r, int g, int b) {
  fill->SetColor(MakeRgb(r, g, b));
  return fill;
}

// A chart marker element: a bar chart of every fill kind, with its stored chart data.
Ref<MarkerElement> Chart(const std::string& name, double x, double y) {
  auto chart = New<BarChartSymbol>();
  auto multiLayer = New<MultiLayerFillSymbol>();
  multiLayer->AddLayer(New<SimpleFillSymbol>());
  // The index in this array ties the parts together: fill i is the symbol of bar i, which gets the
  // value 10 * (i + 1) and the field name F followed by i.
  const Ref<IFillSymbol> fills[] = {
      Filled(New<SimpleFillSymbol>(), 200, 30, 30), Filled(multiLayer, 30, 200, 30),
      Filled(New<MarkerFillSymbol>(), 30, 30, 200), Filled(New<PictureFillSymbol>(), 90, 90, 90),
      Filled(New<LineFillSymbol>(), 10, 10, 10)};
  // Names and values are parallel lists, so a push to one needs a push to the other. Three fixed
  // entries come first, then five fields, eight in all; for i = 2 the loop adds the name F2 with
  // the integer 30, while the bar gets 30.0.
  std::vector<std::string> names = {"LayerName", "#Vmax#", "#Vmin#"};
  std::vector<Variant> values = {std::string("towns"), 50.0, 0.0};
  for (size_t i = 0; i < std::size(fills); ++i) {
    chart->AddSymbol(fills[i]);
    chart->SetValue(static_cast<int32_t>(i), 10.0 * static_cast<double>(i + 1));
    names.push_back("F" + std::to_string(i));
    values.push_back(static_cast<int32_t>(10 * (i + 1)));
  }
  // Replaces the 50 stored for F4 with a text, so the stored fields mix numbers and strings; the
  // bar keeps its 50.0. This has to follow the loop, when F4 is the last entry.
  values.back() = std::string("<Null>");
  chart->SetMaxValue(50);
  auto element = New<MarkerElement>();
  element->SetGeometry(New<Point>(x, y));
  element->SetSymbol(chart);
  element->SetName(name);
  Plotvik::SetElementProperties(element, names, values);
  return element;
}

Ref<PropertySet> EveryValue() {
  auto set = New<PropertySet>();
  set->SetProperty("Empty", Variant());
  set->SetProperty("Null", Variant(Null));
  set->SetProperty("Boolean", true);
  set->SetProperty("Int16", int16_t{-32768});
  set->SetProperty("Int32", int32_t{2147483647});
  set->SetProperty("Single", 1.5f);
  // Compares equal to 0.0 and differs in its sign bit alone, and the NaN on the next line is
  // unequal even to itself. A round trip of either is therefore checked by bytes, not by ==.
  set->SetProperty("Double", -0.0);
  set->SetProperty("NaN", std::numeric_limits<double>::quiet_NaN());
  set->SetProperty("Infinity", std::numeric_limits<double>::infinity());
  set->SetProperty("String", std::string("Обновление диаграмм"));
  set->SetProperty("Colour", MakeRgb(1, 2, 3));
  auto nested = New<PropertySet>();
  nested->SetProperty("Inner", New<PropertySet>());
  set->SetProperty("Nested", nested);
  return set;
}

// Puts one font object under two keys, so the writer meets an object it has already been given.
Ref<PropertySet> SharedObjects() {
  auto set = New<PropertySet>();
  auto font = New<StdFont>();
  set->SetProperty("Font", font);
  set->SetProperty("SameFont", font);
  return set;
}

// A point layer of two towns, with a Null value, drawn by the renderer.
Ref<FeatureLayer> Towns(const Ref<IFeatureRenderer>& renderer) {
  // The order of these calls sets the indexes used below: FID is 0, Shape 1, NAME 2, F0 3 and F1
  // 4. A field inserted earlier shifts the SetValue calls. F0 and F1 are also the names
  // ChartRendering adds to its renderer.
  Fields fields;
  fields.AddField(Field("FID", FieldType::OID));
  fields.AddField(Field("Shape", FieldType::Geometry));
  fields.AddField(Field("NAME", FieldType::String));
  fields.AddField(Field("F0", FieldType::Double));
  fields.AddField(Field("F1", FieldType::Integer));
  auto towns = New<FeatureClass>("towns", GeomType::Point, std::move(fields));
  for (int i = 0; i < 2; ++i) {
    auto town = towns->CreateFeature();
    town->SetShape(New<Point>(100.0 * i, 50.0 * i));
    town->SetValue(2, std::string(i == 0 ? "Zarinka" : "Halheim"));
    town->SetValue(3, i == 0 ? Variant(12.5) : Variant(Null));
    town->SetValue(4, int32_t{3 + i});
    towns->Store(town);
  }
  auto layer = New<FeatureLayer>();
  layer->SetName("towns");
  layer->SetFeatureClass(towns);
  layer->SetRenderer(renderer);
  return layer;
}

Ref<IFeatureRenderer> ChartRendering() {
  auto renderer = New<ChartRenderer>();
  renderer->SetChartSymbol(Chart("1", 0, 0)->Symbol());
  renderer->AddField("F0", "Population");
  renderer->AddField("F1", "");
  // Comes after both fields are added: the layer-file fuzzer expects a legend with as many entries
  // as the renderer has fields, here two.
  renderer->CreateLegend();
  return renderer;
}

Ref<IFeatureRenderer> SimpleRendering() {
  auto renderer = New<SimpleRenderer>();
  auto marker = New<SimpleMarkerSymbol>();
  marker->SetSize(6);
  renderer->SetSymbol(marker);
  return renderer;
}

// Assembles the property set directly, without a map: a group holding a chart group (marker,
// label, line) and a polygon, next to the spatial reference and three scales stored as doubles.
Ref<PropertySet> GraphicsLayer() {
  auto group = New<GroupElement>();
  auto chartGroup = New<GroupElement>();
  chartGroup->AddElement(Chart("1", 10, 20));
  auto label = New<TextElement>();
  label->SetText("10");
  label->SetGeometry(New<Point>(10, 25));
  chartGroup->AddElement(label);
  auto mark = New<LineElement>();
  auto line = New<Polyline>();
  line->AddSegment(Line(Point(0, 0), Point(1, 1)));
  mark->SetGeometry(line);
  chartGroup->AddElement(mark);
  group->AddElement(chartGroup);
  auto area = New<PolygonElement>();
  area->SetGeometry(New<Polygon>(Envelope(0, 0, 5, 5)));
  group->AddElement(area);

  auto set = New<PropertySet>();
  set->SetProperty("Graphics", group);
  set->SetProperty("Scale", 25000.0);
  set->SetProperty("SpatialReference", New<SpatialReference>("WGS 84 / UTM zone 37N", "", 1.0));
  set->SetProperty("ReferenceScale", 10000.0);
  set->SetProperty("GraphicsLayerReferenceScale", 0.0);
  return set;
}

}  // namespace

int main(int argc, char** argv) {
  return SeedMain(argc, argv, "make_seed_corpus", [](const std::filesystem::path& folder) {
    auto write = [&folder](const Ref<IPropertySet>& set, const char* name) {
      Plotvik::SavePropertySetToFile(set, (folder / name).string());
    };
    Plotvik::SetMessageTexts();
    write(New<PropertySet>(), "empty.par");
    write(EveryValue(), "values.par");
    write(SharedObjects(), "shared.par");
    write(GraphicsLayer(), "graphics.obj");
    Ref<IPropertySet> values;
    // No result is taken from this call; the check for the file decides instead, and its absence
    // ends the program with exit code 1 through SeedMain.
    Plotvik::SaveLegendFromMarkerElement(Chart("1", 0, 0), (folder / "legend.leg").string(),
                                         values);
    if (!std::filesystem::exists(folder / "legend.leg")) throw std::runtime_error("no legend");
    for (const auto& [name, renderer] :
         {std::pair{"chart.lyr", ChartRendering()}, std::pair{"simple.lyr", SimpleRendering()}}) {
      // Each pass has its own LayerFile and builds its own towns layer, so the two files share no
      // feature class.
      LayerFile file;
      file.Open((folder / name).string());
      file.ReplaceContents(Towns(renderer));
    }
  });
}
