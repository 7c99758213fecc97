// Feeds arbitrary bytes to the graphics-layer file reader: the property-set reader, the check
// of the file's content, and the whole load into a map. Any input must end in the reader's
// error or a checked content; a load must succeed exactly for a complete file, add all of its
// elements, and leave the map untouched otherwise.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/property_files.h"
#include "layerfiles/graphics_layer_file.h"
#include "platform/framework/framework.h"

using namespace platform;
using namespace GraphicsLayerFiles;

namespace {

ScriptedUserServices& Services() {
  // Nothing here may wait for a user; the scripted services answer at once.
  static Ref<ScriptedUserServices> services = [] {
    auto s = New<ScriptedUserServices>();
    SetUserServices(s);
    return s;
  }();
  return *services;
}

// The load reads a file: one per process, rewritten for every input and removed at exit.
struct InputFile {
  std::string path = "/tmp/graphics_layer_file_fuzzer." + std::to_string(::getpid()) + ".obj";
  ~InputFile() { std::remove(path.c_str()); }
};

const std::string& InputPath() {
  static const InputFile file;
  return file.path;
}

void WriteInput(const uint8_t* data, size_t size) {
  std::ofstream out(InputPath(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScriptedUserServices& services = Services();
  services.ClearCalls();

  GraphicsLayerFileCheck file;
  try {
    auto blob = New<MemoryBlobStream>();
    blob->Data().assign(data, data + size);
    file = CheckGraphicsLayerFile(Plotvik::ReadPropertySet(blob));
  } catch (const Error&) {
    // The reader's clear error: the load stops on it.
  }
  // The reader and the check talk to nobody.
  if (!services.Calls().empty()) std::abort();
  const bool complete = file.state == GraphicsLayerFileCheck::State::Complete;
  if (complete && (!file.content.graphics || !file.content.spatialReference)) std::abort();

  static const MessageTable texts = MessageTextsOf("English");
  WriteInput(data, size);
  auto doc = New<MxDocument>();
  const Map& map = *doc->FocusMap();
  if (services.PendingAnswers() == 0) services.Push(msgbox::ResultYes);  // restore on a prompt
  const bool loaded = LoadGraphics(doc, "target", InputPath(), texts);

  if (loaded != complete) std::abort();
  const auto target = map.BasicGraphicsLayer()->FindLayer("target");
  if (!complete) {
    if (target || map.RefreshCount() != 0) std::abort();
    return 0;
  }
  if (!target || target->ElementCount() != file.content.graphics->ElementCount()) std::abort();
  return 0;
}
