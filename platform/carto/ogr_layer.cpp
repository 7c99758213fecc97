// Point feature layers of datasets read through OGR.
#include "platform/carto/ogr_layer.h"

namespace platform {

// Reads a point layer through OGR and wraps its feature class in a named feature layer drawn with
// one simple marker.
Ref<SimpleMarkerSymbol> DefaultPointMarker() {
  auto marker = New<SimpleMarkerSymbol>();
  marker->Style = MarkerStyle::Circle;
  marker->SetSize(6);
  marker->SetColor(MakeRgb(64, 64, 64));
  marker->Outline = true;
  // The stroke is centred on the circle's edge, so 5 points of grey show inside 7 points overall.
  marker->OutlineSize = 1;
  marker->SetOutlineColor(MakeRgb(255, 255, 255));
  return marker;
}

OgrPointLayer OpenOgrPointLayer(const std::string& path, const std::string& layerName,
                                const Progress& progress) {
  OgrLayerData data = ReadOgrPointLayer(path, layerName, progress);
  auto layer = New<FeatureLayer>();
  layer->SetFeatureClass(data.featureClass);
  layer->SetName(data.featureClass->AliasName());
  auto renderer = New<SimpleRenderer>();
  // Each layer gets a marker of its own, so restyling one leaves the others unchanged.
  renderer->SetSymbol(DefaultPointMarker());
  layer->SetRenderer(renderer);
  return {layer, data.spatialReference};
}

}  // namespace platform
