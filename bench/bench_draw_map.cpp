// Drawing a map of charts to a PNG: 1,000 and 10,000 charts of 5 fields with value labels,
// break marks and leaders, made by the chart run, drawn and encoded; the time per chart is
// the counter "per_chart".
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "host/dialog_values/chart_dialog_values.h"
#include "engine/chart_run.h"
#include "engine/placement.h"
#include "engine/state.h"
#include "platform/carto/export.h"

namespace {

using namespace platform;

const std::vector<std::string> kFields = {"F1", "F2", "F3", "F4", "F5"};

// A point layer of n features on a square grid 2 km apart, with values of 0 to 30 (some
// beyond the chart's maximum of 20, so they get break marks).
Ref<FeatureLayer> GridLayer(int n) {
  Fields fields;
  fields.AddField(Field("FID", FieldType::OID));
  fields.AddField(Field("Shape", FieldType::Geometry));
  fields.AddField(Field("NAME", FieldType::String));
  for (const auto& f : kFields) fields.AddField(Field(f, FieldType::Double));
  auto fc = New<FeatureClass>("grid", GeomType::Point, std::move(fields));
  std::mt19937 random(7);
  std::uniform_real_distribution<double> value(0, 30);
  int side = static_cast<int>(std::ceil(std::sqrt(n)));
  for (int i = 0; i < n; ++i) {
    auto f = fc->CreateFeature();
    f->SetShape(New<Point>((i % side) * 2000.0, (i / side) * 2000.0));
    f->SetValue(2, std::to_string(i));
    for (int k = 0; k < 5; ++k) f->SetValue(3 + k, std::round(value(random) * 10) / 10);
    fc->Store(f);
  }
  auto layer = New<FeatureLayer>();
  layer->SetName("grid");
  layer->SetFeatureClass(fc);
  auto renderer = New<SimpleRenderer>();
  auto marker = New<SimpleMarkerSymbol>();
  marker->SetSize(4);
  renderer->SetSymbol(marker);
  layer->SetRenderer(renderer);
  return layer;
}

Ref<ISymbolArray> FieldSymbols() {
  auto symbols = New<SymbolArray>();
  for (int k = 0; k < 5; ++k) {
    auto fill = New<SimpleFillSymbol>();
    fill->SetColor(MakeRgb(50 * k, 200 - 30 * k, 120));
    symbols->AddSymbol(fill);
  }
  return symbols;
}

void BM_DrawMapOfCharts(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto app = New<Application>();
  auto doc = New<MxDocument>();
  app->SetDocument(doc);
  Ref<Map> map = doc->FocusMap();
  auto layer = GridLayer(n);
  map->AddLayer(layer);
  auto& t = *map->Screen()->DisplayTransformation();
  t.SetDeviceFrame(2400, 2400);
  t.SetVisibleBounds(*map->FullExtent());
  map->SetReferenceScale(map->MapScale());

  Plotvik::ChartDialogValues dialog;
  dialog.key = "NAME";
  dialog.maxValue = "20";
  dialog.chartMarkerSize = "16";
  dialog.chartWidth = "3";
  dialog.labelDistance = "300";
  Plotvik::AttachEngine(app, &dialog);
  SetUserServices(New<ScriptedUserServices>());
  Plotvik::PlotviksGraphElement(layer, Plotvik::kPlaceEast, false, false, kFields, FieldSymbols());
  auto charts = map->BasicGraphicsLayer()->FindLayer("grid_charts");
  if (!charts || charts->ElementCount() != n) {
    state.SkipWithError("the chart run did not make every chart");
    return;
  }

  const std::string path =
      (std::filesystem::temp_directory_path() / ("bench_draw_map_" + std::to_string(n) + ".png"))
          .string();
  for (auto _ : state) {
    ExportMapView(*map, path);
  }
  state.counters["charts"] = n;
  state.counters["per_chart"] = benchmark::Counter(
      n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  std::filesystem::remove(path);
  Plotvik::DetachEngine();
}

BENCHMARK(BM_DrawMapOfCharts)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
