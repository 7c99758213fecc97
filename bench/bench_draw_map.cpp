// Drawing a map to a 2000 x 2000 PNG, the picture encoded and written as the export does.
//
// - The fixed cost of an empty map, with the picture encoder the export uses and with cairo's
//   own PNG writer (the encoder it replaced) measured in the same run.
// - Maps of 1,000, 10,000 and 30,000 charts of 5 bars with their zero line and value axis over
//   the features' markers, made by the chart run, beside a plain cairo loop that draws the same
//   bars, axes and markers from the same numbers into a picture and writes it the same way: the
//   cost the drawing adds over cairo's own is the ratio of the two.
// - Maps of 1,000, 10,000 and 30,000 charts with value labels, break marks and leaders, and
//   the SVG export of 10,000 of them beside the same drawing held whole in memory, as the
//   export was before it wrote its file in parts.
//
// Every map's picture is digested (its pixels, FNV-1a) and compared with the digest the same
// map had when these figures were first taken (kBefore), and the plain loop's picture with the
// system's: the drawing may get faster, never different.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <cairo-svg.h>
#include "engine/chart_run.h"
#include "engine/placement.h"
#include "engine/state.h"
#include "host/dialog_values/chart_dialog_values.h"
#include "platform/carto/export.h"
#include "platform/display/canvas.h"
#include "platform/display/png.h"
#include "platform/system/persist.h"

namespace {

using namespace platform;

const std::vector<std::string> kFields = {"F1", "F2", "F3", "F4", "F5"};
constexpr int kPixels = 2000;
constexpr double kFeatureMarkerSize = 4;
constexpr int kSizes[] = {1000, 10000, 30000};

int32_t FieldRgb(int k) { return (50 * k) | ((200 - 30 * k) << 8) | (120 << 16); }

// A point layer of n features on a square grid 2 km apart, with values of 0 to 30.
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
  marker->SetSize(kFeatureMarkerSize);
  renderer->SetSymbol(marker);
  layer->SetRenderer(renderer);
  return layer;
}

Ref<ISymbolArray> FieldSymbols() {
  auto symbols = New<SymbolArray>();
  for (int k = 0; k < 5; ++k) {
    auto fill = New<SimpleFillSymbol>();
    auto color = New<RgbColor>();
    color->SetRGB(FieldRgb(k));
    fill->SetColor(color);
    symbols->AddSymbol(fill);
  }
  return symbols;
}

// What the plain loop draws one chart from: its point and its bar values.
struct PlainChart {
  double x, y;
  std::array<double, 5> values;
};

// The charts without labels, break marks and leaders ("bars"), or with them ("labelled").
enum class Kind { Bars, Labelled };
const char* KindName(Kind kind) { return kind == Kind::Bars ? "bars" : "labelled"; }

// A document whose focus map shows n charts (none: an empty map) on kPixels x kPixels.
struct ChartMap {
  Ref<Application> app = New<Application>();
  Ref<Map> map;
  bool whole = true;
  // For the plain loop: the features' points, the charts, and the chart symbols' sizes.
  std::vector<Point> features;
  std::vector<PlainChart> charts;
  double barWidth = 0, barSpacing = 0, barSize = 0, maxValue = 0;

  ChartMap(int n, Kind kind) {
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
    dialog.chartMarkerSize = "16";
    dialog.chartWidth = "3";
    dialog.labelDistance = "300";
    if (kind == Kind::Bars) {
      dialog.maxValue = "40";  // above every value: no break marks
      dialog.labelDiagramm = int16_t{0};
      dialog.showLeader = int16_t{0};
    } else {
      dialog.maxValue = "20";  // some values beyond it get break marks
    }
    Plotvik::AttachEngine(app, &dialog);
    SetUserServices(New<ScriptedUserServices>());
    Plotvik::PlotviksGraphElement(layer, Plotvik::kPlaceEast, false, false, kFields,
                                  FieldSymbols());
    Plotvik::DetachEngine();
    auto chartLayer = map->BasicGraphicsLayer()->FindLayer("grid_charts");
    whole = chartLayer && chartLayer->ElementCount() == n;
    if (!whole || kind != Kind::Bars) return;

    auto cursor = layer->GetFeatureClass()->Search(nullptr, false);
    while (auto f = cursor->NextFeature()) features.push_back(*As<Point>(f->ShapeRef()));
    // The zero line and value axis on, and the numbers the plain loop draws from.
    for (const auto& element : chartLayer->Elements()) {
      const auto group = As<GroupElement>(element);
      const auto marker = group ? As<MarkerElement>(group->Members().front()) : nullptr;
      const auto symbol = marker ? As<BarChartSymbol>(marker->SymbolRef()) : nullptr;
      const auto* at = marker ? dynamic_cast<const Point*>(marker->GeometryRef().get()) : nullptr;
      if (!symbol || !at || symbol->ValueCount() != 5) {
        whole = false;
        return;
      }
      symbol->SetShowAxes(true);
      PlainChart chart{at->X(), at->Y(), {}};
      for (int k = 0; k < 5; ++k) chart.values[k] = symbol->Value(k);
      charts.push_back(chart);
      barWidth = symbol->Width();
      barSpacing = symbol->Spacing();
      barSize = symbol->Size();
      maxValue = symbol->MaxValue();
    }
  }
};

// The same picture as the map of bars, drawn with cairo alone: the white ground, every
// feature's round marker, then every chart's axes and its bars, filled and outlined.
Picture DrawPlain(const ChartMap& m) {
  const DisplayTransformation& t = *m.map->Screen()->DisplayTransformation();
  Picture picture(kPixels, kPixels, 0xFFFFFF);
  CairoContext context(picture.Surface());
  cairo_t* cr = context.get();
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);

  const double radius = t.PointsToPixels(kFeatureMarkerSize) / 2;
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  for (const Point& p : m.features) {
    double cx, cy;
    t.FromMapPoint(p.X(), p.Y(), cx, cy);
    cairo_translate(cr, cx, cy);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, radius, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_identity_matrix(cr);
  }

  const double w = t.FromPoints(m.barWidth), gap = t.FromPoints(m.barSpacing),
               size = t.FromPoints(m.barSize);
  const double faceWidth = 5 * w + 4 * gap;
  cairo_set_line_width(cr, std::max(1.0, t.PointsToPixels(1)));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const auto moveTo = [&](double x, double y) {
    double px, py;
    t.FromMapPoint(x, y, px, py);
    cairo_move_to(cr, px, py);
  };
  const auto lineTo = [&](double x, double y) {
    double px, py;
    t.FromMapPoint(x, y, px, py);
    cairo_line_to(cr, px, py);
  };
  double heights[5];
  for (const PlainChart& chart : m.charts) {
    const double zeroY = chart.y, left = chart.x - faceWidth / 2;
    double low = zeroY, high = zeroY;
    for (int i = 0; i < 5; ++i) {
      const double v = chart.values[i];
      heights[i] = std::abs(v) / m.maxValue * size;
      low = std::min(low, v < 0 ? zeroY - heights[i] : zeroY);
      high = std::max(high, v < 0 ? zeroY : zeroY + heights[i]);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_new_path(cr);
    moveTo(left, zeroY);
    lineTo(left + faceWidth, zeroY);
    moveTo(left, low);
    lineTo(left, high);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
      const double x0 = left + i * (w + gap), x1 = x0 + w;
      const bool negative = chart.values[i] < 0;
      const double y0 = negative ? zeroY - heights[i] : zeroY,
                   y1 = negative ? zeroY : zeroY + heights[i];
      cairo_new_path(cr);
      moveTo(x0, y0);
      lineTo(x0, y1);
      lineTo(x1, y1);
      lineTo(x1, y0);
      cairo_close_path(cr);
      const int32_t rgb = FieldRgb(i);
      cairo_set_source_rgba(cr, (rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                            ((rgb >> 16) & 0xFF) / 255.0, 1);
      cairo_fill_preserve(cr);
      cairo_set_source_rgba(cr, 0, 0, 0, 1);
      cairo_stroke(cr);
    }
  }
  return picture;
}

void ExportPlain(const ChartMap& m, const std::string& path) {
  WriteFileAtomically(path, EncodePng(DrawPlain(m).Surface()));
}

// FNV-1a over the picture's pixels, row by row.
uint64_t Digest(const Picture& picture) {
  cairo_surface_t* s = picture.Surface();
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  uint64_t hash = 14695981039346656037ull;
  for (int y = 0; y < picture.Height(); ++y) {
    const unsigned char* row = data + static_cast<ptrdiff_t>(y) * stride;
    for (int x = 0; x < picture.Width() * 4; ++x) hash = (hash ^ row[x]) * 1099511628211ull;
  }
  return hash;
}

// The digests of the maps' pictures when these figures were first taken, by kind and size.
const std::map<std::pair<std::string, int>, uint64_t> kBefore = {
    {{"bars", 1000}, 0xf73dcf9ce33de175ull},      {{"bars", 10000}, 0x71d9b2b8ac3459dcull},
    {{"bars", 30000}, 0x3691ded376a1bc6bull},     {{"labelled", 1000}, 0xae9360e0ba889b3cull},
    {{"labelled", 10000}, 0x3213ef3e865fa2e9ull}, {{"labelled", 30000}, 0x26704771e51f20f9ull}};

std::string PicturePath(const std::string& name) {
  const std::string file = "bench_draw_map_" + name + (name.rfind("svg", 0) == 0 ? ".svg" : ".png");
  return (std::filesystem::temp_directory_path() / file).string();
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

// The SVG export as it was: the whole document drawn into memory, then written.
void ExportSvgWhole(const Map& map, const std::string& path) {
  const DisplayTransformation& t = *map.Screen()->DisplayTransformation();
  std::vector<uint8_t> bytes;
  cairo_surface_t* surface =
      cairo_svg_surface_create_for_stream(AppendToBytes, &bytes, t.DeviceWidth(), t.DeviceHeight());
  cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  {
    CairoContext cr(surface);
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    Canvas canvas(cr.get(), t);
    map.Draw(canvas);
  }
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  WriteFileAtomically(path, bytes);
}

// Seconds per export and picture digests, by what was drawn and the number of charts.
std::map<std::pair<std::string, int>, double> results;
std::map<std::pair<std::string, int>, uint64_t> digests;

// Times `exportMap` writing the map of n charts; the first map of its kind and size is kept
// for the benchmarks that follow.
template <typename Export>
void Measure(benchmark::State& state, const std::string& name, Kind kind, Export exportMap) {
  const int n = static_cast<int>(state.range(0));
  static std::map<std::pair<Kind, int>, std::unique_ptr<ChartMap>> maps;
  if (!maps.count({kind, n})) {
    maps.clear();  // one map at a time
    auto& chartMap = maps[{kind, n}];
    chartMap = std::make_unique<ChartMap>(n, kind);
    if (chartMap->whole && n > 0)
      digests[{KindName(kind), n}] = Digest(RenderMapView(*chartMap->map));
  }
  const auto& chartMap = maps[{kind, n}];
  if (!chartMap->whole) {
    state.SkipWithError("the chart run did not make every chart");
    return;
  }
  const std::string path = PicturePath(name + "_" + std::to_string(n));
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    exportMap(*chartMap, path);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
  }
  state.counters["charts"] = n;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  if (!std::getenv("BENCH_DRAW_MAP_KEEP")) std::filesystem::remove(path);
  results[{name, n}] = total / static_cast<double>(state.iterations());
  if (name == "plain") digests[{"plain", n}] = Digest(DrawPlain(*chartMap));
}

void Register() {
  const auto add = [](const std::string& name, int n, auto fn) {
    benchmark::RegisterBenchmark(name.c_str(), fn)
        ->Arg(n)
        ->Iterations(n == 0 ? 20 : 3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  };
  add("export_png", 0, [](benchmark::State& s) {
    Measure(s, "png", Kind::Bars,
            [](const ChartMap& m, const std::string& p) { ExportMapView(*m.map, p); });
  });
  add("export_png_cairo_writer", 0, [](benchmark::State& s) {
    Measure(s, "cairo writer", Kind::Bars,
            [](const ChartMap& m, const std::string& p) { ExportWithCairoWriter(*m.map, p); });
  });
  for (const int n : kSizes) {
    add("bars_system", n, [](benchmark::State& s) {
      Measure(s, "bars", Kind::Bars,
              [](const ChartMap& m, const std::string& p) { ExportMapView(*m.map, p); });
    });
    add("bars_plain_cairo", n, [](benchmark::State& s) {
      Measure(s, "plain", Kind::Bars,
              [](const ChartMap& m, const std::string& p) { ExportPlain(m, p); });
    });
  }
  for (const int n : kSizes) {
    add("labelled_system", n, [](benchmark::State& s) {
      Measure(s, "labelled", Kind::Labelled,
              [](const ChartMap& m, const std::string& p) { ExportMapView(*m.map, p); });
    });
  }
  add("labelled_svg", 10000, [](benchmark::State& s) {
    Measure(s, "svg", Kind::Labelled,
            [](const ChartMap& m, const std::string& p) { ExportMapView(*m.map, p); });
  });
  add("labelled_svg_whole", 10000, [](benchmark::State& s) {
    Measure(s, "svg whole", Kind::Labelled,
            [](const ChartMap& m, const std::string& p) { ExportSvgWhole(*m.map, p); });
  });
}

std::string Verdict(const std::string& kind, int n) {
  const auto now = digests.find({kind, n});
  if (now == digests.end()) return "-";
  char text[64];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(now->second));
  const auto before = kBefore.find({kind, n});
  if (before == kBefore.end()) return std::string(text) + " (no figure before)";
  return std::string(text) + (before->second == now->second ? " (as before)" : " (CHANGED)");
}

// The map of 1,000 charts with their labels at the dataset's own scale (its reference scale,
// the whole map shown), and zoomed in to 1:1 on the middle chart, where its bars and labels are
// thousands of times their size: what lies outside the view is skipped, so the zoomed-in view
// costs no more than the whole map.
void BM_ExportZoomedIn(benchmark::State& state) {
  const bool zoomed = state.range(0) == 1;
  const ChartMap chartMap(1000, Kind::Labelled);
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
  const double empty = results[{"png", 0}], emptyCairo = results[{"cairo writer", 0}];
  if (empty > 0 && emptyCairo > 0)
    std::printf("\nempty map: %.1f ms; with cairo's writer %.1f ms (%.2f of it)\n", empty * 1e3,
                emptyCairo * 1e3, empty / emptyCairo);
  std::printf("\nper chart, PNG encoding and writing included\n");
  std::printf("%7s %18s %18s %8s %22s\n", "charts", "system us/chart", "plain cairo us", "ratio",
              "labelled us/chart");
  for (const int n : kSizes) {
    const double system = results[{"bars", n}], plain = results[{"plain", n}],
                 labelled = results[{"labelled", n}];
    if (system == 0 || plain == 0) continue;
    std::printf("%7d %18.2f %18.2f %8.2f %22.2f\n", n, system / n * 1e6, plain / n * 1e6,
                system / plain, labelled / n * 1e6);
  }
  const double svg = results[{"svg", 10000}], whole = results[{"svg whole", 10000}];
  if (svg > 0 && whole > 0)
    std::printf(
        "\nSVG of 10,000 labelled charts: written in parts %.0f ms, held whole %.0f ms "
        "(%.2f of it)\n",
        svg * 1e3, whole * 1e3, svg / whole);
  std::printf("\npicture digests\n");
  for (const int n : kSizes) {
    const bool same = digests.count({"bars", n}) && digests[{"bars", n}] == digests[{"plain", n}];
    std::printf("%7d bars %s, plain cairo %s\n", n, Verdict("bars", n).c_str(),
                same ? "the same pixels" : "DIFFERENT pixels");
    std::printf("%7d labelled %s\n", n, Verdict("labelled", n).c_str());
  }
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
