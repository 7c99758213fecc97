// The host's whole path on a point dataset of 10,000 and 100,000 towns: grafuna_host
// --engine-only reads the GeoJSON through OGR, creates and refreshes the charts (writing the
// chart layer file), exports the map to PNG and SVG and shows the command's button. Each run
// is a process of its own, so that its peak resident memory (what the system reports for it)
// is the path's alone; the summary gives it per chart beside the figures of the host before
// its memory was bounded (kBefore), measured by this program on the development machine.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kSizes[] = {10000, 100000};

// Peak resident kilobytes of the whole host run before (the SVG held whole by cairo and by
// the export, the chart run at its old size).
const std::map<int, double> kBeforeKb = {{10000, 310600}, {100000, 2596000}};

fs::path Folder() {
  return fs::temp_directory_path() / ("bench_host_memory." + std::to_string(::getpid()));
}

// n towns with unique names and five numeric fields, scattered over 300 x 250 km.
fs::path TownsFile(int n) {
  const fs::path path = Folder() / ("towns_" + std::to_string(n) + ".geojson");
  std::ofstream out(path);
  out << "{\n\"type\": \"FeatureCollection\",\n\"name\": \"towns\",\n"
         "\"crs\": { \"type\": \"name\", \"properties\": { \"name\": "
         "\"urn:ogc:def:crs:EPSG::32633\" } },\n\"features\": [\n";
  uint32_t seed = 5;
  const auto next = [&seed](uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  for (int i = 0; i < n; ++i) {
    char line[400];
    std::snprintf(line, sizeof line,
                  "%s{\"type\": \"Feature\", \"properties\": {\"NAME\": \"T%d\", \"POP_K\": %.1f, "
                  "\"SCHOOLS\": %u, \"HOSPITALS\": %u, \"PARKS\": %u, \"LIBRARIES\": %u}, "
                  "\"geometry\": {\"type\": \"Point\", \"coordinates\": [%.1f, %.1f]}}\n",
                  i ? "," : "", i, next(300) / 10.0, next(13), next(5), next(16), next(7),
                  400000 + next(3000000) / 10.0, 5500000 + next(2500000) / 10.0);
    out << line;
  }
  out << "]\n}\n";
  return path;
}

struct Run {
  bool ok = false;
  double seconds = 0;
  long peakKb = 0;
};

// Runs the host on the dataset in a process of its own; its output goes to a log beside.
Run RunHost(const fs::path& data, const fs::path& out) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const std::string log = (out.string() + ".log");
    std::FILE* f = std::freopen(log.c_str(), "w", stdout);
    if (!f || !std::freopen(log.c_str(), "a", stderr)) ::_exit(126);
    ::execl(GRAFUNA_HOST, GRAFUNA_HOST, "--engine-only", "--data", data.c_str(), "--out",
            out.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Run run;
  int status = 0;
  rusage usage{};
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.peakKb = usage.ru_maxrss;  // kilobytes on Linux
  return run;
}

std::map<int, Run> results;

void BM_Host(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  fs::create_directories(Folder());
  const fs::path data = TownsFile(n);
  const fs::path out = Folder() / ("out_" + std::to_string(n));
  Run run;
  for (auto _ : state) {
    run = RunHost(data, out);
    state.SetIterationTime(run.seconds);
  }
  if (!run.ok) state.SkipWithError("the host run failed (see its log)");
  state.counters["peak_MB"] = static_cast<double>(run.peakKb) / 1024;
  state.counters["KB_per_chart"] = static_cast<double>(run.peakKb) / n;
  results[n] = run;
  if (run.ok) fs::remove_all(Folder());
}

void PrintSummary() {
  std::printf("\npeak resident memory of the whole host run (grafuna_host --engine-only)\n");
  std::printf("%9s %12s %14s %16s %18s %11s\n", "features", "peak MB", "KB per chart",
              "before peak MB", "before KB/chart", "now/before");
  for (const int n : kSizes) {
    const auto r = results.find(n);
    if (r == results.end() || !r->second.ok) continue;
    const double now = static_cast<double>(r->second.peakKb), before = kBeforeKb.at(n);
    std::printf("%9d %12.0f %14.2f %16.0f %18.2f %11.2f\n", n, now / 1024, now / n, before / 1024,
                before / n, now / before);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (const int n : kSizes) {
    benchmark::RegisterBenchmark("host_engine_only", BM_Host)
        ->Arg(n)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  PrintSummary();
  benchmark::Shutdown();
  return 0;
}
