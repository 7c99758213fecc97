// The layer lists, the chosen layer's selection and the old chart sub-layers.
#include "dialog/frm_grafuna.h"
#include "dialog/traps.h"
#include "engine/map_layers.h"
#include "platform/runtime/vb.h"

namespace frmGrafuna_ListView {

using namespace platform;

Ref<IFeatureLayer> FrmGrafuna::ChosenLayer() {
  const int32_t row = Get<ComboBox>("CmbLayers").ListIndex();
  if (row < 0 || static_cast<size_t>(row) >= LayerColl.size()) return nullptr;
  return LayerColl[static_cast<size_t>(row)];
}

int32_t FrmGrafuna::SelectedObjects(const Ref<IFeatureLayer>& pLayer) {
  const auto selection = Cast<IDisplayTable>(pLayer)->DisplaySelectionSet();
  return selection ? selection->Count() : 0;
}

void FrmGrafuna::ChekSelectedOnLayer() {
  // No chosen layer is a state of its own: all features, and none selected.
  const auto layer = ChosenLayer();
  const int32_t n = layer ? SelectedObjects(layer) : 0;
  auto& all = Get<OptionButton>("OpAllObjects", 0);
  auto& selected = Get<OptionButton>("OpAllObjects", 1);
  if (n < 1) {
    all.SetValue(true);
    selected.SetEnabled(false);
    selected.SetCaption(Message(kMsgSelected));
  } else {
    selected.SetEnabled(true);
    selected.SetCaption(Message(kMsgSelected) + " (" + std::to_string(n) + ")");
  }
}

void FrmGrafuna::set_m_pFLayerWithEvent(const Ref<IFeatureLayer>& layer) {
  if (selectionLayer_) selectionLayer_->Unsubscribe(selectionToken_);
  selectionLayer_ = As<FeatureLayer>(layer);
  selectionToken_ = 0;
  if (selectionLayer_) {
    selectionToken_ = selectionLayer_->Subscribe([this] { OnSelectionChanged(); });
  }
}

void FrmGrafuna::OnSelectionChanged() {
  if (!Loaded()) return;
  RunHandler("m_pFLayerWithEvent_SelectionChanged", [this] { ChekSelectedOnLayer(); });
}

void FrmGrafuna::RefreshLayerList() {
  auto& layers = Get<ComboBox>("CmbLayers");
  const std::string remembered = layers.Text();
  int32_t position = -1;
  LayerColl = Plotvik::GetMapLayers(true);
  layers.Clear();
  for (size_t i = 0; i < LayerColl.size(); ++i) {
    layers.AddItem(LayerColl[i]->Name());
    // Among equal names the last one wins.
    if (LayerColl[i]->Name() == remembered) position = static_cast<int32_t>(i);
  }
  if (LayerColl.empty()) {
    // No layer is left: no layer text, no fields, no rows, no selection to follow.
    layers.SetText("");
    ShowNoLayer();
    return;
  }
  // A previously chosen first layer, or a name no longer present, both give the first row.
  layers.SetListIndex(position >= 1 ? position : 0);
}

void FrmGrafuna::PopulateGraphLayers(std::string& currFLayerName) {
  Trap("PopulateGraphLayers ", [&](int32_t& line) {
    line = 1;
    LayerGraphColl = Plotvik::GetGraphicsLayers();
    line = 2;
    auto& old = Get<ComboBox>("CmbOldChartLayer");
    old.Clear();
    line = 3;
    // The chosen layer's own chart sub-layer is never an old chart layer.
    const std::string own = UCase(currFLayerName + "_charts");
    for (const auto& subLayer : LayerGraphColl) {
      if (UCase(subLayer->Name()) != own) old.AddItem(subLayer->Name());
    }
    line = 4;
    if (old.ListCount() > 0) old.SetText(old.List(0));
  });
}

}  // namespace frmGrafuna_ListView
