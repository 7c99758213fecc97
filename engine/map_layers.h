#pragma once
// The map's feature layers and the named graphics sub-layers of its basic graphics layer.

#include <string>
#include <vector>

#include "platform/carto/map.h"

namespace Plotvik {

// The stored map's feature layers, depth first through group layers; with pointLayersOnly,
// only layers of point features.
std::vector<platform::Ref<platform::IFeatureLayer>> GetMapLayers(bool pointLayersOnly);
void CollectFeatureLayers(const platform::Ref<platform::ILayer>& layer,
                          std::vector<platform::Ref<platform::IFeatureLayer>>& collection,
                          bool pointLayersOnly);

// Sub-layers of the document's focus map's basic graphics layer, in order.
std::vector<platform::Ref<platform::GraphicsSubLayer>> GetGraphicsLayers();
bool GraphicLayerExists(const std::string& name);
bool DeleteGraphicLayer(const std::string& name);
// A new sub-layer of the stored map, tied to the feature layer, with the map's reference
// scale (its current scale when it has none). Empty after a failure (with a message).
platform::Ref<platform::GraphicsSubLayer> CreateGraphicsLayer(
    const std::string& name, const platform::Ref<platform::ILayer>& featureLayer, bool makeActive);

}  // namespace Plotvik
