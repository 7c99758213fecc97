// Saving and loading a property-set file that holds a whole chart sub-layer, as the
// graphics-layer file does: 10,000 and 100,000 charts of 5 fields, each a group holding its
// chart marker (a bar chart symbol with its leader callout, and its stored chart data).
// Reports the time per chart of the save and of the load, and the file's bytes per chart; and
// the time per row of reading a legend file.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/chart_elements.h"
#include "engine/property_files.h"

namespace {

using namespace platform;

constexpr int kFields = 5;

// The property set of a sub-layer of `count` charts, made once per size.
Ref<PropertySet> SubLayerSet(int64_t count) {
  static std::map<int64_t, Ref<PropertySet>> made;
  auto& set = made[count];
  if (set) return set;
  std::vector<Ref<ISymbol>> fills;
  for (int i = 0; i < kFields; ++i) {
    auto fill = New<SimpleFillSymbol>();
    fill->SetColor(MakeRgb(40 * i, 255 - 40 * i, 128));
    fills.push_back(fill);
  }
  std::vector<std::string> names = {"LayerName", "#Vmax#", "#Vmin#"};
  for (int i = 0; i < kFields; ++i) names.push_back("FIELD" + std::to_string(i));

  auto graphics = New<GroupElement>();
  for (int64_t c = 0; c < count; ++c) {
    const double x = static_cast<double>(c % 1000) * 100, y = static_cast<double>(c / 1000) * 100;
    auto chart = New<BarChartSymbol>();
    std::vector<Variant> values = {std::string("towns"), 90.0, 0.0};
    for (int i = 0; i < kFields; ++i) {
      const double v = static_cast<double>((c * 7 + i * 13) % 90);
      chart->AddSymbol(fills[static_cast<size_t>(i)]);
      chart->SetValue(i, v);
      values.push_back(v);
    }
    chart->SetMaxValue(100);
    auto marker = New<MarkerElement>();
    marker->SetGeometry(New<Point>(x, y));
    marker->SetSymbol(chart);
    marker->SetName(std::to_string(c));
    Plotvik::SetElementProperties(marker, names, values);
    auto group = New<GroupElement>();
    group->AddElement(marker);
    graphics->AddElement(group);
  }
  set = New<PropertySet>();
  set->SetProperty("Graphics", graphics);
  set->SetProperty("Scale", 25000.0);
  set->SetProperty("ReferenceScale", 10000.0);
  set->SetProperty("GraphicsLayerReferenceScale", 10000.0);
  return set;
}

std::string FilePath(int64_t count) {
  return (std::filesystem::temp_directory_path() /
          ("bench-property-files-" + std::to_string(getpid()) + "-" + std::to_string(count) +
           ".obj"))
      .string();
}

// Time per chart (the counter's rate, inverted) and the file's bytes per chart.
void Report(benchmark::State& state, int64_t count, const std::string& path) {
  state.counters["per_chart"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
  state.counters["bytes_per_chart"] =
      static_cast<double>(std::filesystem::file_size(path)) / static_cast<double>(count);
}

void BM_Save(benchmark::State& state) {
  const int64_t count = state.range(0);
  auto set = SubLayerSet(count);
  const std::string path = FilePath(count);
  for (auto _ : state) Plotvik::SavePropertySetToFile(set, path);
  Report(state, count, path);
  std::filesystem::remove(path);
}

void BM_Load(benchmark::State& state) {
  const int64_t count = state.range(0);
  const std::string path = FilePath(count);
  Plotvik::SavePropertySetToFile(SubLayerSet(count), path);
  for (auto _ : state) {
    auto loaded = Plotvik::LoadPropertySetFromFile(path);
    if (!loaded) state.SkipWithError("the file did not load");
    benchmark::DoNotOptimize(loaded);
  }
  Report(state, count, path);
  std::filesystem::remove(path);
}

// A property set written as PropertySet writes itself, from entries taken as they come: a
// legend of many rows is made in linear time, where setting each entry looks up its name.
class EntriesAsSet final : public IPersistStream {
 public:
  std::vector<std::pair<std::string, Variant>> entries;
  std::string_view ClassTag() const override { return "PropertySet"; }
  void Save(ObjectOutStream& out) const override {
    out.WriteUInt32(static_cast<uint32_t>(entries.size()));
    for (const auto& [name, value] : entries) out.WriteString(name), out.WriteVariant(value);
  }
  void Load(ObjectInStream&) override {}
};

// A legend file of `rows` rows, each a simple fill symbol.
std::string LegendFile(int64_t rows) {
  auto symbols = New<EntriesAsSet>();
  symbols->entries.emplace_back(std::string(Plotvik::kLegendCountKey), static_cast<int32_t>(rows));
  const auto fill = New<SimpleFillSymbol>();
  for (int64_t i = 0; i < rows; ++i) {
    const std::string n = std::to_string(i);
    symbols->entries.emplace_back(std::string(Plotvik::kLegendFieldKey) + n, "F" + n);
    symbols->entries.emplace_back(std::string(Plotvik::kLegendSymbolKey) + n, Ref<Object>(fill));
    symbols->entries.emplace_back(std::string(Plotvik::kLegendTypeKey) + n,
                                  std::string("SimpleFillSymbol"));
  }
  EntriesAsSet legend;
  legend.entries.emplace_back(std::string(Plotvik::kLegendSymbolsKey), Ref<Object>(symbols));
  legend.entries.emplace_back(std::string(Plotvik::kLegendValuesKey),
                              Ref<Object>(New<PropertySet>()));
  auto blob = New<MemoryBlobStream>();
  ObjectStream(blob).SaveObject(legend);
  const std::string path = FilePath(rows) + ".leg";
  blob->SaveToFile(path);
  return path;
}

// Reading a legend of 1,000 and of 32,767 rows (the most a legend holds): time per row.
void BM_ReadLegend(benchmark::State& state) {
  const int64_t rows = state.range(0);
  const std::string path = LegendFile(rows);
  for (auto _ : state) {
    Plotvik::FieldArray fields;
    Ref<ISymbolArray> symbols = New<SymbolArray>();
    if (!Plotvik::LoadLegend(path, fields, symbols)) state.SkipWithError("the legend did not load");
    benchmark::DoNotOptimize(fields);
  }
  state.counters["per_row"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
  std::filesystem::remove(path);
}

BENCHMARK(BM_Save)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_Load)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ReadLegend)->Arg(1'000)->Arg(32'767)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
