#pragma once
// The chart run's graphics sub-layer and its feature cursor.

#include <cstdint>
#include <string>

#include "platform/carto/graphics.h"

namespace Plotvik {

// Provides the sub-layer named after the layer plus `suffix`: in create mode (refresh off) a
// new, empty one replacing any of that name; in refresh mode the existing one, or a new one.
// It becomes the map's active graphics layer. For position code -2 the old chart sub-layer
// `oldChartLayerName` (the dialog's CmbOldChartLayer) must exist; it is looked up first, so
// that a missing one changes nothing. Returns false after a message (nothing to chart with)
// or a mode-4 report.
bool KartovGraphicsLayer(platform::Ref<platform::GraphicsSubLayer>& chartLayer,
                         platform::Ref<platform::GraphicsSubLayer>& oldChartLayer,
                         const platform::Ref<platform::IFeatureLayer>& layer, bool refresh,
                         const std::string& suffix, int16_t positionCode,
                         const std::string& oldChartLayerName);

// A cursor over the layer's features, or over its selected ones; empty after the message "No
// selected objects" (nothing selected) or a mode-4 report.
platform::Ref<platform::IFeatureCursor> KartovCursor(
    const platform::Ref<platform::IFeatureLayer>& layer, bool selectedOnly);

}  // namespace Plotvik
