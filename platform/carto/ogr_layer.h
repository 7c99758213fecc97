#pragma once
// Point feature layers of real datasets: a layer read through OGR (ogr_reader.h), drawn with
// a simple marker.

#include <string>

#include "platform/carto/layers.h"
#include "platform/geodatabase/ogr_reader.h"

namespace platform {

struct OgrPointLayer {
  Ref<FeatureLayer> layer;                 // named after the dataset's layer
  Ref<SpatialReference> spatialReference;  // empty when the dataset has none
};

// Reads a point layer of a dataset (the first layer when the name is empty) into a feature
// layer whose simple renderer draws each feature with DefaultPointMarker. Raises as
// ReadOgrPointLayer: 53 for a missing dataset, 321 for one OGR cannot read, 5 for a missing
// layer or one that does not hold points.
OgrPointLayer OpenOgrPointLayer(const std::string& path, const std::string& layerName = {},
                                const Progress& progress = {});

// The marker of such layers: a 6-point dark grey circle with a white outline.
Ref<SimpleMarkerSymbol> DefaultPointMarker();

}  // namespace platform
