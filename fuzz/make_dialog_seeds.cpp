// Writes seeds for the dialog files fuzzer: the dialog's parameter file, the legend of a chart
// its run made and the graphics-layer file of its charts, joined in one input and each alone.

#include <fstream>
#include <iterator>

#include "engine/property_files.h"
#include "fuzz/dialog_session.h"
#include "fuzz/seed_main.h"
#include "layerfiles/graphics_layer_file.h"

namespace {

std::vector<uint8_t> Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("no seed " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  return SeedMain(argc, argv, "make_dialog_seeds", [](const std::filesystem::path& folder) {
    // The dialog's own files: its parameters, the charts its run made, and the legend of one
    // of them, so that the legend's fields are the chart fields.
    std::vector<uint8_t> parameters, legend, graphics;
    {
      dialog_fuzz::DialogSession session;
      session.services->Push((folder / "dialog.par").string());
      session.Click("CmdSaveParam");
      session.Click("CmdOK", 0);
      const auto charts = session.map->BasicGraphicsLayer()->FindLayer("Towns_charts");
      if (!charts || charts->ElementCount() == 0) throw std::runtime_error("no charts");
      const auto group = platform::Cast<platform::IGroupElement>(charts->Elements().front());
      platform::Ref<platform::IPropertySet> noValues;
      if (!Plotvik::SaveLegendFromMarkerElement(group->Element(0), (folder / "dialog.leg").string(),
                                                noValues))
        throw std::runtime_error("no legend of the charts");
      if (!GraphicsLayerFiles::SaveGraphics(session.doc, "Towns_charts",
                                            (folder / "dialog.obj").string()))
        throw std::runtime_error("no graphics-layer file of the charts");
      parameters = Read(folder / "dialog.par");
      legend = Read(folder / "dialog.leg");
      graphics = Read(folder / "dialog.obj");
    }
    Write(folder / "dialog_all.bundle", dialog_fuzz::Join({legend, parameters, graphics}));
    Write(folder / "dialog_legend.bundle", dialog_fuzz::Join({legend, {}, {}}));
    Write(folder / "dialog_parameters.bundle", dialog_fuzz::Join({{}, parameters, {}}));
    Write(folder / "dialog_graphics.bundle", dialog_fuzz::Join({{}, {}, graphics}));
  });
}
