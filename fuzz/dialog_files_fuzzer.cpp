// Loads a legend file, a parameter file and a graphics-layer file, cut from one input (see
// dialog_session.h), into the main dialog as a person does: the legend onto the chart rows,
// the parameters into the boxes, then the chart run with what they set, the graphics-layer
// file into the map, and the map drawn. Whatever the files hold, every step must end in the
// dialog's own messages or reports: nothing escapes, nothing waits for a person, and the
// map's picture is made.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/dialog_session.h"
#include "layerfiles/graphics_layer_file.h"
#include "platform/carto/export.h"

using namespace platform;

namespace {

// The files the prompts are answered with: one set per process, rewritten for every input.
struct InputFiles {
  std::string stem = "/tmp/dialog_files_fuzzer." + std::to_string(::getpid());
  std::string legend = stem + ".leg", parameters = stem + ".par", graphics = stem + ".obj";
  ~InputFiles() {
    for (const auto* path : {&legend, &parameters, &graphics}) std::remove(path->c_str());
  }
};

const InputFiles& Paths() {
  static const InputFiles files;
  return files;
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const dialog_fuzz::DialogFiles files = dialog_fuzz::Split(data, size);
  const InputFiles& paths = Paths();
  Write(paths.legend, files.legend);
  Write(paths.parameters, files.parameters);
  Write(paths.graphics, files.graphics);

  try {
    dialog_fuzz::DialogSession session;
    auto& dialog = session.Dialog();
    dialog.Get<CheckBox>("ChkAutoMapping").SetValue(true);
    session.services->Push(paths.legend);
    session.Click("CmdLoadLegend");
    session.services->Push(paths.parameters);
    session.Click("CmdLoadParam");
    session.Click("CmdOK", 0);

    static const auto texts = GraphicsLayerFiles::MessageTextsOf("English");
    session.services->Push(msgbox::ResultYes);  // restore on a prompt
    GraphicsLayerFiles::LoadGraphics(session.doc, "target", paths.graphics, texts);
    RenderMapView(*session.map);
  } catch (const std::exception& e) {
    // The dialog's handlers and the readers report their failures; none may escape them.
    std::fprintf(stderr, "escaped: %s\n", e.what());
    std::abort();
  }
  return 0;
}
