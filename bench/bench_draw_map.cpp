// Drawing a map to a 2000 x 2000 PNG: the fixed cost of an empty map, with the picture encoder
// the export uses and with cairo's own PNG writer (the encoder it replaced) measured in the same
// run, and maps of 1,000 and 10,000 charts of 5 fields with value labels, break marks and
// leaders, made by the chart run. The summary gives the cost per chart beside the empty map's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/chart_run.h"
#include "engine/placement.h"
#include "engine/state.h"
#include "host/dialog_values/chart_dialog_values.h"
#include "platform/carto/export.h"
#include "platform/system/persist.h"

namespace {

using namespace platform;

const std::vector<std::string> kFields = {"F1", "F2", "F3", "F4", "F5"};
constexpr int kPixels = 2000;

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

// A document whose focus map shows n charts (none: an empty map) on kPixels x kPixels.
struct ChartMap {
  Ref<Application> app = New<Application>();
  Ref<Map> map;
  bool whole = true;

  explicit ChartMap(int n) {
    auto doc = New<MxDocument>();
    app->SetDocument(doc);
    map = doc->FocusMap();
    auto& t = *map->Screen()->DisplayTransformation();
    t.SetDeviceFrame(kPixels, kPixels);
    if (n == 0) return;
    auto layer = GridLayer(n);
    map->AddLayer(layer);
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
    Plotvik::PlotviksGraphElement(layer, Plotvik::kPlaceEast, false, false, kFields,
                                  FieldSymbols());
    Plotvik::DetachEngine();
    auto charts = map->BasicGraphicsLayer()->FindLayer("grid_charts");
    whole = charts && charts->ElementCount() == n;
  }
};

std::string PicturePath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("bench_draw_map_" + name + ".png")).string();
}

// The export as it was with cairo's own PNG writer: the same picture and atomic write.
void ExportWithCairoWriter(const Map& map, const std::string& path) {
  const Picture picture = RenderMapView(map);
  std::vector<uint8_t> bytes;
  if (cairo_surface_write_to_png_stream(picture.Surface(), AppendToBytes, &bytes) !=
      CAIRO_STATUS_SUCCESS)
    Raise(kErrFileIo, "bench", "cairo's writer failed");
  WriteFileAtomically(path, bytes);
}

// Seconds per export, by encoder and number of charts, for the summary.
std::map<std::pair<std::string, int>, double> results;

void Measure(benchmark::State& state, const std::string& encoder,
             void (*exportMap)(const Map&, const std::string&)) {
  const int n = static_cast<int>(state.range(0));
  const ChartMap chartMap(n);
  if (!chartMap.whole) {
    state.SkipWithError("the chart run did not make every chart");
    return;
  }
  const std::string path = PicturePath(encoder + "_" + std::to_string(n));
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    exportMap(*chartMap.map, path);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
  }
  state.counters["charts"] = n;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
  results[{encoder, n}] = total / static_cast<double>(state.iterations());
}

void BM_Export(benchmark::State& state) { Measure(state, "png", ExportMapView); }
void BM_ExportCairoWriter(benchmark::State& state) {
  Measure(state, "cairo", ExportWithCairoWriter);
}

void Register() {
  for (const int n : {0, 1000, 10000}) {
    benchmark::RegisterBenchmark("export_png", BM_Export)
        ->Arg(n)
        ->Iterations(n == 0 ? 20 : 3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("export_png_cairo_writer", BM_ExportCairoWriter)
        ->Arg(n)
        ->Iterations(n == 0 ? 20 : 3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
}

// The map of 1,000 charts with their labels at the dataset's own scale (its reference scale,
// the whole map shown), and zoomed in to 1:1 on the middle chart, where its bars and labels are
// thousands of times their size: what lies outside the view is skipped, so the zoomed-in view
// costs no more than the whole map.
void BM_ExportZoomedIn(benchmark::State& state) {
  const bool zoomed = state.range(0) == 1;
  const ChartMap chartMap(1000);
  auto charts = chartMap.map->BasicGraphicsLayer()->FindLayer("grid_charts");
  if (!chartMap.whole || !charts) {
    state.SkipWithError("the chart run did not make every chart");
    return;
  }
  auto& t = *chartMap.map->Screen()->DisplayTransformation();
  if (zoomed) {
    Envelope bounds;
    charts->Elements()[charts->Elements().size() / 2]->QueryBounds(*chartMap.map->ScreenDisplay(),
                                                                   bounds);
    t.SetCenter((bounds.XMin() + bounds.XMax()) / 2, (bounds.YMin() + bounds.YMax()) / 2);
    t.SetScale(1);
  }
  const std::string path = PicturePath(zoomed ? "at_1_1" : "own_scale");
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ExportMapView(*chartMap.map, path);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetLabel(zoomed ? "at 1:1" : "at the dataset's scale");
  std::filesystem::remove(path);
}
BENCHMARK(BM_ExportZoomedIn)
    ->ArgName("zoomed_in")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void PrintSummary() {
  std::printf("\n%7s %20s %20s %20s\n", "charts", "export ms", "cairo writer ms", "us per chart");
  const double empty = results[{"png", 0}];
  for (const int n : {0, 1000, 10000}) {
    const double png = results[{"png", n}], cairo = results[{"cairo", n}];
    if (png == 0) continue;
    if (n == 0)
      std::printf("%7s %20.1f %20.1f %20s\n", "empty", png * 1e3, cairo * 1e3, "-");
    else
      std::printf("%7d %20.1f %20.1f %20.2f\n", n, png * 1e3, cairo * 1e3, (png - empty) / n * 1e6);
  }
  if (empty > 0 && results[{"cairo", 0}] > 0)
    std::printf("empty map: the export takes %.2f of the time it took with cairo's writer\n",
                empty / results[{"cairo", 0}]);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Register();
  benchmark::RunSpecifiedBenchmarks();
  PrintSummary();
  benchmark::Shutdown();
  return 0;
}
