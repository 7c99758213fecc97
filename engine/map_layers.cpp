/*
 * Lists the map's feature layers by walking group layers recursively, and finds, creates and
 * deletes named graphics sub-layers. The layer walk and CreateGraphicsLayer use the stored pMap,
 * while lookup and deletion ask the document for its focus map on each call. Both therefore
 * concern the same sub-layers only while the focus map is still the one held in pMap.
 */
#include "engine/map_layers.h"

#include "engine/error_handling.h"
#include "engine/state.h"

namespace Plotvik {

using namespace platform;

namespace {

// The basic graphics layer of the document's focus map of the moment.
Ref<CompositeGraphicsLayer> FocusBasicGraphics() {
  return pMxDoc->FocusMap()->BasicGraphicsLayer();
}

}  // namespace

std::vector<Ref<IFeatureLayer>> GetMapLayers(bool pointLayersOnly) {
  std::vector<Ref<IFeatureLayer>> collection;
  // A marker of the stage reached, not a source line; the catch block reports it to show which
  // step failed.
  int32_t line = 0;
  try {
    line = 10;
    const int32_t count = pMap->LayerCount();
    line = 20;
    for (int32_t i = 0; i < count; ++i)
      CollectFeatureLayers(pMap->Layer(i), collection, pointLayersOnly);
  } catch (...) {
    ErrorHandling::ReportEngineException("GetMapLayers ", line);
  }
  return collection;
}

void CollectFeatureLayers(const Ref<ILayer>& layer, std::vector<Ref<IFeatureLayer>>& collection,
                          bool pointLayersOnly) {
  int32_t line = 30;
  // A layer that cannot be read (a feature layer without its feature class, say) is reported
  // and left out; the layers after it are still listed.
  try {
    if (As<IGroupLayer>(layer)) {
      auto group = Cast<ICompositeLayer>(layer);
      // If group->Layer(i) itself raises, the rest of this group is skipped, but layers after the
      // group are still listed.
      for (int32_t i = 0; i < group->Count(); ++i)
        CollectFeatureLayers(group->Layer(i), collection, pointLayersOnly);
      return;
    }
    line = 40;
    auto featureLayer = As<IGeoFeatureLayer>(layer);
    if (!featureLayer) return;
    // The feature class is read only when filtering, so a layer without one is still listed when
    // pointLayersOnly is false.
    if (pointLayersOnly && featureLayer->GetFeatureClass()->ShapeType() != GeomType::Point) return;
    collection.push_back(featureLayer);
  } catch (...) {
    ErrorHandling::ReportEngineException("GetMapLayers ", line);
  }
}

std::vector<Ref<GraphicsSubLayer>> GetGraphicsLayers() {
  auto basic = FocusBasicGraphics();
  std::vector<Ref<GraphicsSubLayer>> collection;
  for (int32_t i = 0; i < basic->Count(); ++i) collection.push_back(basic->SubLayer(i));
  return collection;
}

bool GraphicLayerExists(const std::string& name) {
  for (const auto& subLayer : GetGraphicsLayers())
    if (subLayer->Name() == name) return true;
  return false;
}

bool DeleteGraphicLayer(const std::string& name) {
  int32_t line = 0;
  try {
    auto basic = FocusBasicGraphics();
    line = 10;
    for (int32_t i = 0; i < basic->Count(); ++i) {
      line = 20;
      if (basic->SubLayer(i)->Name() == name) {
        line = 30;
        basic->DeleteLayer(name);
        // Returning at once keeps the loop from stepping through a list that has just changed;
        // only the first match is deleted.
        return true;
      }
    }
    return false;
  } catch (...) {
    ErrorHandling::ReportEngineException("DeleteGraphicLayer ", line);
    return false;
  }
}

Ref<GraphicsSubLayer> CreateGraphicsLayer(const std::string& name, const Ref<ILayer>& featureLayer,
                                          bool makeActive) {
  try {
    auto subLayer = pMap->BasicGraphicsLayer()->AddLayer(name, featureLayer);
    const double referenceScale = pMap->ReferenceScale();
    // A reference scale of 0 means none is set: a map shown at 1:25000 without one gives the
    // sub-layer 25000.
    subLayer->SetReferenceScale(referenceScale != 0 ? referenceScale : pMap->MapScale());
    if (makeActive) pMap->SetActiveGraphicsLayer(subLayer);
    return subLayer;
  } catch (...) {
    UserServices()->MsgBox(ErrorHandling::CurrentErrorInfo().description + "\r\n" +
                               MessageTexts[kMsgLayerNotCreated] + name,
                           msgbox::Exclamation | msgbox::OKOnly, "");
    return nullptr;
  }
}

}  // namespace Plotvik
