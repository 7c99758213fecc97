// Writes seeds for the graphics-layer file fuzzer: valid graphics-layer files saved through
// SaveGraphics from maps with and without a spatial reference (a labelled chart group, a
// polygon, an empty sub-layer), and one file that lacks a key. Usage:
// make_graphics_layer_seeds <folder>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/chart_elements.h"
#include "engine/property_files.h"
#include "fuzz/seed_main.h"
#include "layerfiles/graphics_layer_file.h"

using namespace platform;

namespace {

// A chart of two bars with its stored data, its value label and a break mark, in one group.
Ref<GroupElement> ChartGroup(double x, double y) {
  auto chart = New<BarChartSymbol>();
  for (int bar = 0; bar < 2; ++bar) {
    auto fill = New<SimpleFillSymbol>();
    fill->SetColor(MakeRgb(60 + 100 * bar, 120, 200));
    chart->AddSymbol(fill);
    chart->SetValue(bar, 15.0 * (bar + 1));
  }
  chart->SetMaxValue(20);
  auto marker = New<MarkerElement>();
  marker->SetGeometry(New<Point>(x, y));
  marker->SetSymbol(chart);
  marker->SetName("T1");
  Plotvik::SetElementProperties(marker, {"LayerName", "#Vmax#", "#Vmin#", "A", "B"},
                                {std::string("Towns"), 20.0, 0.0, 15.0, 30.0});
  auto label = New<TextElement>();
  label->SetText("30");
  label->SetGeometry(New<Point>(x + 6, y + 30));
  auto mark = New<LineElement>();
  auto zigzag = New<Polyline>();
  zigzag->AddSegment(Line(Point(x + 4, y + 20), Point(x + 8, y + 22)));
  mark->SetGeometry(zigzag);

  auto group = New<GroupElement>();
  for (const Ref<IElement>& member :
       {Ref<IElement>(marker), Ref<IElement>(label), Ref<IElement>(mark)})
    group->AddElement(member);
  return group;
}

Ref<MxDocument> Document(const Ref<SpatialReference>& spatialReference) {
  auto doc = New<MxDocument>();
  Map& map = *doc->FocusMap();
  map.SetMapScale(25000);
  map.SetReferenceScale(10000);
  map.SetSpatialReference(spatialReference);
  auto charts = map.BasicGraphicsLayer()->AddLayer("Towns_charts", nullptr);
  charts->SetReferenceScale(10000);
  charts->AddElement(ChartGroup(100, 200), 0);
  charts->AddElement(ChartGroup(300, 50), 0);
  auto area = New<PolygonElement>();
  area->SetGeometry(New<Polygon>(Envelope(0, 0, 50, 50)));
  charts->AddElement(area, 0);
  map.BasicGraphicsLayer()->AddLayer("empty", nullptr);
  return doc;
}

void Save(const Ref<MxDocument>& doc, const std::string& layer, const std::filesystem::path& path) {
  if (!GraphicsLayerFiles::SaveGraphics(doc, layer, path.string()))
    throw std::runtime_error("could not write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  return SeedMain(argc, argv, "make_graphics_layer_seeds", [](const std::filesystem::path& folder) {
    const auto projected = Document(New<SpatialReference>("WGS 84 / UTM zone 37N", "", 1.0));
    Save(projected, "Towns_charts", folder / "charts.obj");
    Save(projected, "empty", folder / "empty.obj");
    Save(Document(nullptr), "Towns_charts", folder / "unknown_reference.obj");

    auto incomplete = GraphicsLayerFiles::LoadPropertySetFromFile((folder / "charts.obj").string());
    if (!incomplete) throw std::runtime_error("could not read charts.obj");
    incomplete->RemoveProperty("Scale");
    Plotvik::SavePropertySetToFile(incomplete, (folder / "no_scale.obj").string());
  });
}
