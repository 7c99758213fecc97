// A session of the host.
#include "host/session.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "engine/chart_run.h"
#include "engine/placement.h"
#include "engine/state.h"
#include "host/command_loader.h"
#include "host/console_services.h"
#include "host/dialog_values/chart_dialog_values.h"
#include "platform/carto/export.h"
#include "platform/carto/ogr_layer.h"
#include "platform/runtime/vb.h"

namespace host {

namespace {

using namespace platform;
namespace fs = std::filesystem;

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
  Run(std::ostream& out, const Ref<ConsoleUserServices>& services)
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
  // An output is sound when its step wrote it: a file left from an earlier session is not.
  void CheckWritten(const OutputCheck& output) {
    std::error_code ec;
    if (!output.Written()) {
      Fail(output.Path() + " was not written");
    } else {
      out_ << "wrote " << output.Path() << " (" << fs::file_size(output.Path(), ec) << " bytes)\n";
    }
  }
  // Writes one output; a failure is said and the session goes on with the next.
  void Write(const std::string& path, const std::function<void(const std::string&)>& write) {
    const OutputCheck output(path);
    try {
      write(path);
    } catch (const std::exception& e) {
      Fail("cannot write " + path + ": " + e.what());
      return;
    }
    CheckWritten(output);
  }
  bool Ok() const { return ok_; }

 private:
  std::ostream& out_;
  Ref<ConsoleUserServices> services_;
  int shownBefore_ = 0;
  bool ok_ = true;
};

int Session(const Options& o, std::ostream& out, const Ref<ConsoleUserServices>& services) {
  fs::create_directories(o.out);
  Run run(out, services);

  // The document with the sample map. A person at a terminal sees a long load, chart run or
  // export being made.
  auto app = New<Application>();
  const Ref<StepProgressor>& progressor = app->StatusBar()->ProgressBar();
  if (::isatty(STDERR_FILENO)) ShowProgress(*progressor, std::cerr);
  OgrPointLayer data = OpenOgrPointLayer(o.data, {}, progressor->Reporter("Loading " + o.data));
  progressor->Hide();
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

  const auto& layerFile = services->LastSave();
  if (!layerFile) {
    run.Fail("no chart layer file was asked for");
  } else {
    run.CheckWritten(*layerFile);
    if (layerFile->Written()) {
      LayerFile file;
      file.Open(layerFile->Path());
      auto saved = As<IGeoFeatureLayer>(file.Layer());
      auto renderer = saved ? As<ChartRenderer>(saved->Renderer()) : nullptr;
      if (!renderer || renderer->FieldCount() != static_cast<int32_t>(o.fields.size())) {
        run.Fail("the layer file holds no chart renderer of the chart fields");
      }
    }
  }

  for (const char* ext : {".png", ".svg"}) {
    run.Write((fs::path(o.out) / SafeFileName(layerName + "_map" + ext)).string(),
              [&](const std::string& path) {
                ExportMapView(*map, path, progressor->Reporter("Exporting " + path));
                progressor->Hide();
              });
  }

  // The command library, as the application loads, shows and clicks its button.
  if (!host::ShowCommands(out, app, o.out, GRAFUNA_COMMAND_LIBRARY,
                          o.registry.empty() ? UserRegistryFile() : o.registry, *services))
    run.Fail("the command library");

  out << (run.Ok() ? "done" : "done, with failures") << "\n";
  return run.Ok() ? 0 : 1;
}

}  // namespace

int RunSession(const Options& options, std::ostream& out) {
  return RunWithConsoleServices(out, options.out, [&](const Ref<ConsoleUserServices>& services) {
    // The engine lets go of the document whatever happens.
    struct DetachEngine {
      ~DetachEngine() { Plotvik::DetachEngine(); }
    } detach;
    return Session(options, out, services);
  });
}

}  // namespace host
