// grafuna_host: plays the desktop GIS for the chart command. It opens the sample map (a point
// dataset read through OGR into the focus map of a document), plays the main dialog with its
// design values, creates the charts, refreshes them keeping their placement while writing the
// chart layer file, and exports the map to PNG and SVG. It prints what it made and exits
// non-zero when anything failed: a message or error report shown, a chart or a file missing.
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "host/dialog_values/chart_dialog_values.h"
#include "engine/chart_run.h"
#include "engine/placement.h"
#include "engine/state.h"
#include "host/command_loader.h"
#include "host/console_services.h"
#include "platform/carto/export.h"
#include "platform/carto/ogr_layer.h"
#include "platform/runtime/vb.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

struct Options {
  std::string data = "samples/towns.geojson";
  std::string out = "out";
  std::string key = "NAME";
  std::vector<std::string> fields = {"POP_K", "SCHOOLS", "HOSPITALS", "PARKS", "LIBRARIES"};
  int width = 1600, height = 1300;  // map view, pixels
};

void Usage() {
  std::cout << "usage: grafuna_host [--data POINT_DATASET] [--out FOLDER]\n"
               "  --data  a point dataset OGR reads (default samples/towns.geojson)\n"
               "  --out   the folder the chart layer file and the map pictures go to "
               "(default out)\n";
}

// False after printing the usage (for --help, or for arguments it does not know).
bool ParseArguments(int argc, char** argv, Options& o, bool& help) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--data" || a == "--out") && i + 1 < argc) {
      (a == "--data" ? o.data : o.out) = argv[++i];
    } else {
      help = a == "--help" || a == "-h";
      Usage();
      return false;
    }
  }
  return true;
}

// The smallest scale of the series 1, 2, 2.5, 5, 7.5 x 10^k that is at least `scale`.
double NiceScale(double scale) {
  double decade = std::pow(10.0, std::floor(std::log10(scale)));
  for (double step : {1.0, 2.0, 2.5, 5.0, 7.5, 10.0}) {
    if (step * decade >= scale * (1 - 1e-9)) return step * decade;
  }
  return 10 * decade;
}

// The focus map shows the layer whole, with a margin, at a round scale that is also its
// reference scale, so that chart sizes in points hold at that scale.
void ShowLayer(Map& map, const OgrPointLayer& data, int width, int height) {
  if (data.spatialReference) map.SetSpatialReference(data.spatialReference);
  map.AddLayer(data.layer);
  auto& t = *map.Screen()->DisplayTransformation();
  t.SetDeviceFrame(width, height);
  Ref<Envelope> extent = map.FullExtent();
  if (!extent || extent->IsEmpty()) Raise(kErrInvalidCall, "grafuna_host", "The layer is empty");
  Envelope shown = *extent;
  double margin = std::max(shown.Width(), shown.Height()) * 0.04 + 1;
  shown.Expand(margin, margin);
  t.SetVisibleBounds(shown);
  double scale = NiceScale(map.MapScale());
  map.SetMapScale(scale);
  map.SetReferenceScale(scale);
}

Ref<ISymbolArray> FieldSymbols(size_t count) {
  // A fixed palette rather than the dialog's random colours, so that every run looks alike.
  static const int32_t palette[] = {RGB(215, 48, 39),  RGB(69, 117, 180),  RGB(102, 189, 99),
                                    RGB(253, 174, 97), RGB(153, 112, 171), RGB(77, 77, 77)};
  auto symbols = New<SymbolArray>();
  for (size_t i = 0; i < count; ++i) {
    auto fill = New<SimpleFillSymbol>();
    auto color = New<RgbColor>();
    color->SetRGB(palette[i % std::size(palette)]);
    fill->SetColor(color);
    auto outline = New<SimpleLineSymbol>();
    outline->SetWidth(0.5);
    outline->SetColor(MakeRgb(0, 0, 0));
    fill->SetOutline(outline);
    symbols->AddSymbol(fill);
  }
  return symbols;
}

int32_t ChartCount(const Map& map, const std::string& subLayer) {
  auto layer = map.BasicGraphicsLayer()->FindLayer(subLayer);
  return layer ? layer->ElementCount() : -1;
}

class Run {
 public:
  Run(std::ostream& out, const Ref<host::ConsoleUserServices>& services)
      : out_(out), services_(services) {}
  void Fail(const std::string& why) {
    out_ << "FAILED: " << why << "\n";
    ok_ = false;
  }
  // A step is sound when it showed nothing to the user.
  void CheckQuiet(const std::string& step) {
    int shown = services_->MessagesShown() + services_->ReportsShown();
    if (shown > shownBefore_)
      Fail(step + " showed " + std::to_string(shown - shownBefore_) + " message(s)");
    shownBefore_ = shown;
  }
  void CheckFile(const std::string& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec || size == 0) {
      Fail("missing file " + path);
    } else {
      out_ << "wrote " << path << " (" << size << " bytes)\n";
    }
  }
  bool Ok() const { return ok_; }

 private:
  std::ostream& out_;
  Ref<host::ConsoleUserServices> services_;
  int shownBefore_ = 0;
  bool ok_ = true;
};

int Main(const Options& o) {
  std::ostream& out = std::cout;
  fs::create_directories(o.out);
  auto services = New<host::ConsoleUserServices>(out, o.out);
  SetUserServices(services);
  Run run(out, services);

  // The document with the sample map.
  OgrPointLayer data = OpenOgrPointLayer(o.data);
  auto app = New<Application>();
  auto doc = New<MxDocument>();
  app->SetDocument(doc);
  Ref<Map> map = doc->FocusMap();
  ShowLayer(*map, data, o.width, o.height);
  const std::string layerName = data.layer->Name();
  int32_t features = data.layer->GetFeatureClass()->FeatureCount();
  out << "opened " << o.data << ": layer \"" << layerName << "\", " << features << " point features"
      << (data.spatialReference ? ", " + data.spatialReference->Name() : std::string()) << "\n";
  out << "map: " << o.width << " x " << o.height << " pixels at 1:" << std::fixed
      << std::setprecision(0) << map->MapScale() << ", reference scale 1:" << map->ReferenceScale()
      << "\n"
      << std::defaultfloat;

  // The main dialog, loaded: the engine works on its document, map and settings.
  Plotvik::ChartDialogValues dialog;
  dialog.key = o.key;
  dialog.initialDir = o.out;
  Plotvik::AttachEngine(app, &dialog);

  auto symbols = FieldSymbols(o.fields.size());
  const std::string chartLayer = layerName + "_charts";
  Ref<IFeatureLayer> layer = data.layer;

  // OK in create mode, the chart placed to the right of each town (the dialog's default).
  Plotvik::PlotviksGraphElement(layer, Plotvik::kPlaceEast, false, false, o.fields, symbols);
  int32_t created = ChartCount(*map, chartLayer);
  out << "create: " << created << " charts in \"" << chartLayer << "\"\n";
  run.CheckQuiet("create");
  if (created != features) run.Fail("expected " + std::to_string(features) + " charts");

  // OK in refresh mode with the old placement, writing the chart layer file.
  dialog.saveLyrFile = int16_t{1};
  Plotvik::PlotviksGraphElement(layer, Plotvik::kPlaceKeepOldPlacement, false, true, o.fields,
                                symbols);
  dialog.saveLyrFile = int16_t{0};
  int32_t refreshed = ChartCount(*map, chartLayer);
  out << "refresh: " << refreshed << " charts in \"" << chartLayer << "\"\n";
  run.CheckQuiet("refresh");
  if (refreshed != features) run.Fail("expected " + std::to_string(features) + " charts");
  if (!dialog.visible) run.Fail("the dialog stayed hidden after the layer file");

  const std::string layerFile = services->LastSavePath();
  if (layerFile.empty()) run.Fail("no chart layer file was asked for");
  run.CheckFile(layerFile);
  if (!layerFile.empty() && fs::exists(layerFile)) {
    LayerFile file;
    file.Open(layerFile);
    auto saved = As<IGeoFeatureLayer>(file.Layer());
    auto renderer = saved ? As<ChartRenderer>(saved->Renderer()) : nullptr;
    if (!renderer || renderer->FieldCount() != static_cast<int32_t>(o.fields.size())) {
      run.Fail("the layer file holds no chart renderer of the chart fields");
    }
  }

  for (const char* ext : {".png", ".svg"}) {
    const std::string path = (fs::path(o.out) / (layerName + "_map" + ext)).string();
    ExportMapView(*map, path);
    run.CheckFile(path);
  }

  // The command library, as the application loads, shows and clicks its button.
  if (!host::ShowCommands(out, app, o.out, GRAFUNA_COMMAND_LIBRARY, *services))
    run.Fail("the command library");

  Plotvik::DetachEngine();
  out << (run.Ok() ? "done" : "done, with failures") << "\n";
  return run.Ok() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  bool help = false;
  if (!ParseArguments(argc, argv, options, help)) return help ? 0 : 2;
  try {
    return Main(options);
  } catch (const Error& e) {
    std::cout << "FAILED: error " << e.Number() << " (" << e.Source() << "): " << e.Description()
              << "\n";
  } catch (const std::exception& e) {
    std::cout << "FAILED: " << e.what() << "\n";
  }
  return 1;
}
