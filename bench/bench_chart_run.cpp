// The chart run over in-memory point layers of 1,000, 10,000 and 100,000 features with five
// chart fields, value labels and break marks on: creating the charts, refreshing them in
// place (code -1), and a bare cursor pass that reads the same values. Prints, per size, the
// time per feature of each, the ratios create/bare and refresh/create, and the peak memory
// per chart; refresh must stay linear in the number of features. Beside them stand the same
// measures of the run as it was before it was made to copy less (kBefore), and a digest of
// the charts made, which stays the same as long as the run's results do.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>

#include "host/dialog_values/chart_dialog_values.h"
#include "engine/chart_run.h"
#include "engine/placement.h"
#include "engine/state.h"
#include "platform/carto/map.h"
#include "platform/runtime/vb.h"
#include "platform/system/persist.h"

// ---- Memory accounting: every allocation of the program, live bytes and their peak ---------

namespace {
std::atomic<size_t> liveBytes{0};
std::atomic<size_t> peakBytes{0};

void* Counted(void* p) {
  if (!p) throw std::bad_alloc();
  const size_t live = liveBytes += malloc_usable_size(p);
  size_t peak = peakBytes.load(std::memory_order_relaxed);
  while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
  }
  return p;
}
void Release(void* p) noexcept {
  if (!p) return;
  liveBytes -= malloc_usable_size(p);
  std::free(p);
}
void* AlignedCounted(size_t n, std::align_val_t a) {
  const size_t alignment = static_cast<size_t>(a);
  return Counted(std::aligned_alloc(alignment, (n + alignment - 1) / alignment * alignment));
}
}  // namespace

void* operator new(size_t n) { return Counted(std::malloc(n ? n : 1)); }
void* operator new[](size_t n) { return Counted(std::malloc(n ? n : 1)); }
void* operator new(size_t n, std::align_val_t a) { return AlignedCounted(n, a); }
void* operator new[](size_t n, std::align_val_t a) { return AlignedCounted(n, a); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { Release(p); }

namespace {

using namespace platform;

const std::vector<std::string> kFields = {"F1", "F2", "F3", "F4", "F5"};

// The run before it was made to copy less (each chart's symbol copied twice, a probe element
// for each feature symbol, labels and break marks passing through the sub-layer, old charts
// kept to the end of a refresh, interfaces found by dynamic casts), measured by this program
// on the development machine, under the load the figures beside them met: microseconds per
// feature (medians of three runs). Its charts had the digests printed now (1,000 features:
// create 8b78ce743a6013c7, refresh 46772744024262f7).
struct Before {
  int features;
  double create, refresh;
};
constexpr Before kBefore[] = {{1000, 47.9, 78.7}, {10000, 45.8, 93.4}, {100000, 51.8, 81.3}};

// FNV-1a over the persisted bytes of every element of the sub-layer, in order: equal digests
// mean equal charts, down to each double's bits.
uint64_t Digest(const IGraphicsContainer& layer) {
  uint64_t hash = 14695981039346656037ull;
  for (const auto& element : layer.Elements()) {
    ObjectOutStream out;
    out.WriteObject(element);
    for (const uint8_t byte : out.Bytes()) hash = (hash ^ byte) * 1099511628211ull;
  }
  return hash;
}
std::map<std::string, uint64_t> digests;  // of the 1,000-feature world, by run kind

// A map with one point layer of n features, installed as the engine's state.
struct World {
  explicit World(int n) {
    app->SetDocument(doc);
    doc->FocusMap()->SetMapScale(100000);
    Fields schema;
    schema.AddField(Field("OBJECTID", FieldType::OID));
    schema.AddField(Field("NAME", FieldType::String));
    for (const auto& f : kFields) schema.AddField(Field(f, FieldType::Double));
    auto featureClass = New<FeatureClass>("Points", GeomType::Point, schema);
    uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < n; ++i) {
      auto feature = featureClass->CreateFeature();
      feature->SetValue(1, "P" + std::to_string(i));
      // Values from -30 to 130: some beyond the maximum of 100 get break marks.
      for (size_t k = 0; k < kFields.size(); ++k) {
        feature->SetValue(static_cast<int32_t>(2 + k),
                          static_cast<double>(next() % 1600) / 10 - 30);
      }
      feature->SetShape(New<Point>((i % 1000) * 500.0, (i / 1000) * 500.0));
      featureClass->Store(feature);
    }
    auto renderer = New<SimpleRenderer>();
    renderer->SetSymbol(New<SimpleMarkerSymbol>());
    layer->SetName("Points");
    layer->SetFeatureClass(featureClass);
    layer->SetRenderer(renderer);
    doc->FocusMap()->AddLayer(layer);
    for (size_t k = 0; k < kFields.size(); ++k) {
      auto fill = New<SimpleFillSymbol>();
      fill->SetColor(MakeRgb(static_cast<int>(50 * k), 120, 200));
      symbols->AddSymbol(fill);
    }
    // The dialog's design values, with labels, break marks and leaders on.
    dialog.key = "NAME";
    dialog.maxValue = "100";
    Plotvik::AttachEngine(app, &dialog);
    SetUserServices(New<ScriptedUserServices>());
  }
  ~World() { Plotvik::DetachEngine(); }
  void Run(bool refresh) {
    Plotvik::PlotviksGraphElement(
        layer, refresh ? Plotvik::kPlaceKeepOldPlacement : Plotvik::kPlaceNoOffset, false, refresh,
        kFields, symbols);
  }
  Ref<GraphicsSubLayer> Charts() const {
    return doc->FocusMap()->BasicGraphicsLayer()->FindLayer("Points_charts");
  }

  Plotvik::ChartDialogValues dialog;
  Ref<Application> app = New<Application>();
  Ref<MxDocument> doc = New<MxDocument>();
  Ref<FeatureLayer> layer = New<FeatureLayer>();
  Ref<SymbolArray> symbols = New<SymbolArray>();
};

// One world at a time: the benchmarks of a size run together.
std::unique_ptr<World> world;
int worldSize = 0;
World& WorldOf(int n) {
  if (worldSize != n) {
    world.reset();
    world = std::make_unique<World>(n);
    worldSize = n;
  }
  return *world;
}

struct Result {
  double secondsPerFeature = 0;
  double peakBytesPerChart = 0;
};
std::map<std::pair<std::string, int>, Result> results;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Record(const std::string& kind, int n, double seconds, size_t before) {
  auto& r = results[{kind, n}];
  r.secondsPerFeature = seconds / n;
  r.peakBytesPerChart = static_cast<double>(peakBytes.load() - before) / n;
}

void BM_Create(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World& w = WorldOf(n);
  double total = 0;
  size_t before = 0;
  for (auto _ : state) {
    // The old charts are dropped outside the timing, so that each run starts from none.
    if (const auto charts = w.Charts()) {
      const auto& map = w.doc->FocusMap();
      map->BasicGraphicsLayer()->DeleteLayer(charts->Name());
      map->SetActiveGraphicsLayer(map->BasicGraphicsLayer());
    }
    before = liveBytes.load();
    peakBytes = before;
    const auto start = std::chrono::steady_clock::now();
    w.Run(false);
    const double seconds = Seconds(start);
    state.SetIterationTime(seconds);
    total += seconds;
  }
  Record("create", n, total / static_cast<double>(state.iterations()), before);
  if (!w.Charts() || w.Charts()->ElementCount() != n) state.SkipWithError("charts missing");
  if (n == 1000 && w.Charts()) digests["create"] = Digest(*w.Charts());
}

void BM_Refresh(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World& w = WorldOf(n);
  if (!w.Charts()) w.Run(false);
  double total = 0;
  size_t before = 0;
  for (auto _ : state) {
    before = liveBytes.load();
    peakBytes = before;
    const auto start = std::chrono::steady_clock::now();
    w.Run(true);
    const double seconds = Seconds(start);
    state.SetIterationTime(seconds);
    total += seconds;
  }
  Record("refresh", n, total / static_cast<double>(state.iterations()), before);
  if (!w.Charts() || w.Charts()->ElementCount() != n) state.SkipWithError("charts lost");
  if (n == 1000 && w.Charts()) digests["refresh"] = Digest(*w.Charts());
}

void BM_BareCursor(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World& w = WorldOf(n);
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto cursor = w.layer->SearchDisplayTable(nullptr, false);
    const auto& fields = w.layer->GetFeatureClass()->GetFields();
    std::vector<int32_t> indexes;
    for (const auto& name : kFields) indexes.push_back(fields.FindField(name));
    const int32_t keyIndex = fields.FindField("NAME");
    while (const auto feature = cursor->NextFeature()) {
      double sum = 0;
      for (const int32_t index : indexes) sum += feature->Value(index).ToDouble();
      std::string key = feature->Value(keyIndex).ToText();
      benchmark::DoNotOptimize(sum);
      benchmark::DoNotOptimize(key);
    }
    const double seconds = Seconds(start);
    state.SetIterationTime(seconds);
    total += seconds;
  }
  Record("bare", n, total / static_cast<double>(state.iterations()), liveBytes.load());
}

void Register() {
  for (const int n : {1000, 10000, 100000}) {
    const int repeats = n >= 100000 ? 1 : (n >= 10000 ? 3 : 10);
    benchmark::RegisterBenchmark("create", BM_Create)
        ->Arg(n)
        ->Iterations(repeats)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("refresh", BM_Refresh)
        ->Arg(n)
        ->Iterations(repeats)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("bare_cursor", BM_BareCursor)
        ->Arg(n)
        ->Iterations(repeats * 5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
}

void PrintSummary() {
  std::printf("\n%9s %13s %14s %11s %12s %15s %13s\n", "features", "create us/ft", "refresh us/ft",
              "bare us/ft", "create/bare", "refresh/create", "peak B/chart");
  for (const int n : {1000, 10000, 100000}) {
    const auto create = results[{"create", n}], refresh = results[{"refresh", n}],
               bare = results[{"bare", n}];
    if (create.secondsPerFeature == 0) continue;
    std::printf("%9d %13.2f %14.2f %11.3f %12.1f %15.2f %13.0f\n", n,
                create.secondsPerFeature * 1e6, refresh.secondsPerFeature * 1e6,
                bare.secondsPerFeature * 1e6, create.secondsPerFeature / bare.secondsPerFeature,
                refresh.secondsPerFeature / create.secondsPerFeature, create.peakBytesPerChart);
  }
  const double small = results[{"refresh", 1000}].secondsPerFeature;
  const double large = results[{"refresh", 100000}].secondsPerFeature;
  if (small > 0 && large > 0) {
    std::printf("refresh per feature, 100,000 against 1,000: %.2fx (linear when within 1.5x)\n",
                large / small);
  }

  std::printf("\nagainst the run before (us/ft measured then; now/before)\n");
  std::printf("%9s %14s %11s %15s %12s %22s\n", "features", "before create", "now/before",
              "before refresh", "now/before", "before refresh/create");
  for (const auto& before : kBefore) {
    const auto create = results[{"create", before.features}];
    const auto refresh = results[{"refresh", before.features}];
    if (create.secondsPerFeature == 0) continue;
    std::printf("%9d %14.1f %11.2f %15.1f %12.2f %22.2f\n", before.features, before.create,
                create.secondsPerFeature * 1e6 / before.create, before.refresh,
                refresh.secondsPerFeature * 1e6 / before.refresh, before.refresh / before.create);
  }
  for (const auto& [kind, digest] : digests) {
    std::printf("digest of the charts after %s, 1,000 features: %016llx\n", kind.c_str(),
                static_cast<unsigned long long>(digest));
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Register();
  benchmark::RunSpecifiedBenchmarks();
  world.reset();
  PrintSummary();
  benchmark::Shutdown();
  return 0;
}
