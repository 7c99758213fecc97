// Feeds arbitrary bytes to the layer-file reader, as LayerFile::Open does with a file's
// content. Any input must end in a layer or in the reader's error; a layer that loads must
// copy, save again and read back to the same bytes, and its renderer's legend must be whole.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/carto/map.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Ref<ILayer> layer;
  try {
    layer = LayerFile::ReadLayer(std::vector<uint8_t>(data, data + size));
  } catch (const Error& e) {
    if (e.Number() != kErrBadFileFormat) std::abort();
    return 0;  // the reader's clear error
  }
  if (!layer) return 0;  // a file that holds no layer

  // Whatever was read is bounded by the file's size: copying it ends, and so does saving it.
  const std::vector<uint8_t> once = LayerFile::LayerBytes(CloneOf<ILayer>(layer));
  if (LayerFile::LayerBytes(LayerFile::ReadLayer(once)) != once) std::abort();

  // What the legend readers take from a chart layer file.
  if (auto featureLayer = As<IGeoFeatureLayer>(layer)) {
    if (auto chart = As<ChartRenderer>(featureLayer->Renderer())) {
      chart->CreateLegend();
      if (chart->Legend().size() != static_cast<size_t>(chart->FieldCount())) std::abort();
    }
  }
  return 0;
}
