// Maps, the page layout, the map document and layer files.
#include "platform/carto/map.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace platform {

namespace {

// Holds the state of maps, the page layout, the map document and layer files. A map keeps its
// scales in its display's transformation and works out its full extent by a recursive walk over
// layers and graphics. The page layout sets its own transformation from the page size. The
// document ties the focus map, the page's frame and the shown view together, so a change of focus
// map moves all three. A layer file is read whole on opening, and a reading error is kept until
// the layer is asked for.
constexpr const char* kSource = "Map";

// Grows `extent` by a visible layer's features and graphics, through groups and sub-layers.
void ExtendBy(const ILayer& layer, const IDisplay& display, Envelope& extent) {
  // A hidden group or composite ends the walk here, so its visible members do not count either.
  if (!layer.Visible()) return;
  if (auto fl = dynamic_cast<const IFeatureLayer*>(&layer))
    if (auto fc = fl->GetFeatureClass()) extent.Union(*fc->Extent());
  // Not an alternative to the test below: a composite graphics layer passes both, giving its own
  // elements first and then its sub-layers.
  if (auto graphics = dynamic_cast<const IGraphicsContainer*>(&layer)) {
    Envelope bounds;
    for (const auto& e : graphics->Elements()) {
      e->QueryBounds(display, bounds);
      extent.Union(bounds);
    }
  }
  if (auto composite = dynamic_cast<const ICompositeLayer*>(&layer))
    for (int32_t i = 0; i < composite->Count(); ++i)
      ExtendBy(*composite->Layer(i), display, extent);
}

}  // namespace

// ---- Map ----------------------------------------------------------------------------------

Map::Map() : basicGraphics_(New<CompositeGraphicsLayer>()), activeGraphics_(basicGraphics_) {}

Ref<ILayer> Map::Layer(int32_t index) const {
  if (index < 0 || index >= LayerCount()) Raise(kErrSubscript, kSource);
  return layers_[static_cast<size_t>(index)];
}

void Map::AddLayer(const Ref<ILayer>& layer) {
  if (!layer) RaiseObjectNotSet();
  // Every layer already in the map moves down one index.
  layers_.insert(layers_.begin(), layer);
}

void Map::DeleteLayer(const Ref<ILayer>& layer) {
  auto it = std::find_if(layers_.begin(), layers_.end(),
                         [&](const Ref<ILayer>& l) { return l.get() == layer.get(); });
  // Only the first match goes; a layer added twice stays in the map once.
  if (layer && it != layers_.end()) layers_.erase(it);
}

Ref<IGraphicsLayer> Map::ActiveGraphicsLayer() const {
  const auto* subLayer = dynamic_cast<const GraphicsSubLayer*>(activeGraphics_.get());
  // Deleting a sub-layer does not tell the map, so its membership is checked on each call. The
  // stored reference is left alone.
  if (subLayer && !basicGraphics_->Holds(*subLayer)) return basicGraphics_;
  return activeGraphics_;
}

void Map::SetActiveGraphicsLayer(const Ref<IGraphicsLayer>& l) {
  if (!l) RaiseObjectNotSet();
  activeGraphics_ = l;
}

double Map::MapScale() const { return display_->DisplayTransformation()->Scale(); }

void Map::SetMapScale(double s) {
  // Written as a negation so that NaN is refused too.
  if (!(s > 0)) Raise(kErrInvalidCall, kSource, "The map scale must be positive");
  display_->DisplayTransformation()->SetScale(s);
}

double Map::ReferenceScale() const { return display_->DisplayTransformation()->ReferenceScale(); }

void Map::SetReferenceScale(double s) {
  if (!(s >= 0)) Raise(kErrInvalidCall, kSource, "The reference scale cannot be negative");
  display_->DisplayTransformation()->SetReferenceScale(s);
}

void Map::SetSpatialReference(const Ref<platform::SpatialReference>& sr) {
  auto copy = CloneOf<platform::SpatialReference>(sr);
  // Without a spatial reference one map unit counts as one metre.
  display_->DisplayTransformation()->SetMetersPerUnit(copy ? copy->MetersPerUnit() : 1.0);
  spatialReference_ = copy;
}

Ref<Envelope> Map::FullExtent() const {
  auto extent = New<Envelope>();
  for (const auto& l : layers_) ExtendBy(*l, *display_, *extent);
  // The basic graphics layer is not among layers_, so it is added separately.
  ExtendBy(*basicGraphics_, *display_, *extent);
  return extent;
}

// ---- PageLayout ---------------------------------------------------------------------------

PageLayout::PageLayout() { SetPageSize(pageWidth_, pageHeight_); }

void PageLayout::SetPageSize(double width, double height) {
  // Checked before anything changes, so a refused size leaves the page as it was.
  if (!(width > 0 && height > 0)) Raise(kErrInvalidCall, "PageLayout", "Invalid page size");
  auto& t = *display_->DisplayTransformation();
  t.SetMetersPerUnit(0.01);  // page units are centimetres
  t.SetScale(1);
  const auto pixels = [](double cm) {
    return std::max(1, static_cast<int>(std::lround(cm / 2.54 * kDevicePixelsPerInch)));
  };
  // At 96 pixels per inch, 21 cm gives 793.7, rounded to 794 pixels, and 29.7 cm gives 1123. A
  // tiny page still gets one pixel each way.
  t.SetDeviceFrame(pixels(width), pixels(height));
  t.SetCenter(width / 2, height / 2);
  pageWidth_ = width;
  pageHeight_ = height;
}

// ---- MxDocument ---------------------------------------------------------------------------

MxDocument::MxDocument()
    : focusMap_(New<Map>()), pageLayout_(New<platform::PageLayout>()), activeView_(focusMap_) {
  maps_.push_back(focusMap_);
  // A new document's page holds the focus map in a frame inside the page's margin.
  const double m = kPageMargin;
  // On a 21 by 29.7 page the frame runs from (1, 1) to (20, 28.7).
  mapFrame_ = New<MapFrame>(
      focusMap_, Envelope(m, m, pageLayout_->PageWidth() - m, pageLayout_->PageHeight() - m));
  pageLayout_->AddElement(mapFrame_, 0);
}

void MxDocument::SetFocusMap(const Ref<Map>& m) {
  if (!m) RaiseObjectNotSet();
  AddMap(m);
  // In the data view the view shown follows the focus map.
  if (activeView_.get() == static_cast<IActiveView*>(focusMap_.get())) activeView_ = m;
  // So does the page's frame that showed the focus map.
  if (mapFrame_->Map() == focusMap_) mapFrame_->SetMap(m);
  // Assigned last, because both tests above compare with the old focus map.
  focusMap_ = m;
}

void MxDocument::AddMap(const Ref<Map>& m) {
  if (!m) RaiseObjectNotSet();
  // A map already listed is not added again.
  if (std::find(maps_.begin(), maps_.end(), m) == maps_.end()) maps_.push_back(m);
}

Ref<IActiveView> MxDocument::ActiveView() const { return activeView_; }

void MxDocument::SetActiveView(const Ref<IActiveView>& v) {
  if (!v) RaiseObjectNotSet();
  activeView_ = v;
}

// ---- LayerFile ----------------------------------------------------------------------------

void LayerFile::Open(const std::string& path) {
  path_ = path;
  layer_ = nullptr;
  readError_.reset();
  // The path stays set, so ReplaceContents can still create the file.
  if (PathMissing(path)) return;
  try {
    auto blob = New<MemoryBlobStream>();
    blob->LoadFromFile(path);
    layer_ = ReadLayer(blob->Data());
  } catch (const Error& e) {
    readError_ = e;
  }
}

Ref<ILayer> LayerFile::ReadLayer(const std::vector<uint8_t>& bytes) {
  ObjectInStream in(bytes);
  auto layer = in.ReadObjectAs<ILayer>();
  if (!in.AtEnd()) in.Fail("data after the layer");
  return layer;
}

std::vector<uint8_t> LayerFile::LayerBytes(const Ref<ILayer>& layer) {
  if (!layer) RaiseObjectNotSet();
  if (!As<IPersistStream>(layer))
    Raise(kErrInvalidCall, "LayerFile", "The layer cannot be saved in a layer file");
  ObjectOutStream out;
  out.WriteObject(layer);
  out.CheckExpansion();
  return out.Bytes();
}

const Ref<ILayer>& LayerFile::Layer() const {
  if (readError_) throw *readError_;
  return layer_;
}

void LayerFile::ReplaceContents(const Ref<ILayer>& layer) {
  if (!layer) RaiseObjectNotSet();
  if (path_.empty()) Raise(kErrInvalidCall, "LayerFile", "The layer file is not open");
  auto blob = New<MemoryBlobStream>();
  blob->Data() = LayerBytes(layer);
  blob->SaveToFile(path_);
  // Reached only once the file is written; if saving raises, the old layer and any reading error
  // remain. The layer is shared, not copied.
  layer_ = layer;
  readError_.reset();
}

}  // namespace platform
