#pragma once
// The chart run: one bar chart per feature of a point layer, created anew or refreshed in the
// layer's "_charts" graphics sub-layer, optionally followed by a chart layer file.
//
// The run reads the main dialog once, into a ChartSettings record, and checks it (and the
// chart fields against the layer) before it changes anything; it never goes back to the
// dialog's controls halfway.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/chart_settings.h"
#include "engine/chart_values.h"
#include "platform/carto/layers.h"

namespace Plotvik {

// Draws the charts of `layer` (all features, or only the selected ones) into its "_charts"
// sub-layer: anew (refresh off: the sub-layer is replaced) or in place of the charts of the
// same key (refresh on), placed by `position` (a ChartPositionCode). Everything else comes
// from the dialog installed as Plotvik::frmGrafuna and the engine's state. Never raises:
// failures are shown or reported, and the view is refreshed at the end.
void PlotviksGraphElement(const platform::Ref<platform::IFeatureLayer>& layer, int16_t position,
                          bool selectedOnly, bool refresh,
                          const std::vector<std::string>& fieldNames,
                          const platform::Ref<platform::ISymbolArray>& fieldSymbols);

}  // namespace Plotvik
