/*
 * Prepares what a chart run needs: the graphics sub-layer that receives the charts and the cursor
 * that supplies the features. Both functions turn exceptions into a report and signal failure by
 * their result, false or an empty cursor, so a caller must test it before going on.
 */
#include "engine/chart_layer.h"

#include "engine/error_handling.h"
#include "engine/map_layers.h"
#include "engine/placement.h"
#include "engine/state.h"

namespace Plotvik {

using namespace platform;

bool KartovGraphicsLayer(Ref<GraphicsSubLayer>& chartLayer, Ref<GraphicsSubLayer>& oldChartLayer,
                         const Ref<IFeatureLayer>& layer, bool refresh, const std::string& suffix,
                         int16_t positionCode, const std::string& oldChartLayerName) {
  // Declared outside the try block so that the handler can report the last step reached.
  int line = 0;
  try {
    line = 1;
    const std::string name = layer->Name() + suffix;
    const auto basic = pMxDoc->FocusMap()->BasicGraphicsLayer();

    // The old chart sub-layer is looked up before the chart sub-layer is touched, so that a
    // missing one leaves the map as it was.
    line = 2;
    if (positionCode == kPlaceOverOldChartLayer) {
      if (!GraphicLayerExists(oldChartLayerName)) {
        UserServices()->MsgBox(MessageTexts[kMsgLayerNotExist] + oldChartLayerName,
                               msgbox::OKOnly | msgbox::Exclamation,
                               MessageTexts[kMsgRefreshCharts]);
        return false;
      }
      // Assigned for this position code only; otherwise the caller's reference stays as it was.
      oldChartLayer = basic->FindLayer(oldChartLayerName);
    }

    line = 3;
    if (refresh && GraphicLayerExists(name)) {
      chartLayer = basic->FindLayer(name);
      pMap->SetActiveGraphicsLayer(chartLayer);
      return true;
    }
    line = 4;
    // The deletion is part of the condition: it runs only in create mode for an existing
    // sub-layer, and only its failure enters the block. In refresh mode a missing sub-layer falls
    // through to creation.
    if (!refresh && GraphicLayerExists(name) && !DeleteGraphicLayer(name)) {
      UserServices()->MsgBox(MessageTexts[kMsgCantDeleteLayer] + name, msgbox::OKOnly, "");
      return false;
    }
    line = 5;
    // CreateGraphicsLayer has shown its own message when it gives none.
    chartLayer = CreateGraphicsLayer(name, layer, true);
    return static_cast<bool>(chartLayer);
  } catch (...) {
    ErrorHandling::ReportEngineException("KartovGraphicsLayer ", line);
    return false;
  }
}

Ref<IFeatureCursor> KartovCursor(const Ref<IFeatureLayer>& layer, bool selectedOnly) {
  int line = 0;
  try {
    line = 1;
    QueryFilter filter;
    const auto table = Cast<IDisplayTable>(layer);
    if (selectedOnly) {
      line = 2;
      const auto selection = table->DisplaySelectionSet();
      // The null test must come first, because Count is called through the same reference.
      if (!selection || selection->Count() == 0) {
        UserServices()->MsgBox(MessageTexts[kMsgNoSelection], msgbox::OKOnly, "");
        return nullptr;
      }
      line = 3;
      return selection->Search(nullptr, false);
    }
    line = 4;
    return table->SearchDisplayTable(&filter, false);
  } catch (...) {
    ErrorHandling::ReportEngineException("KartovCursor ", line);
    return nullptr;
  }
}

}  // namespace Plotvik
