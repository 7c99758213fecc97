#pragma once
// Maps, the page layout, views, the map document and layer files.

#include <optional>
#include <string>
#include <vector>

#include "platform/carto/graphics.h"

namespace platform {

class IActiveView : public virtual Object {
 public:
  virtual Ref<IDisplay> ScreenDisplay() const = 0;
  virtual void Refresh() = 0;
  virtual void PartialRefresh(int32_t phase, const Variant& data, const Ref<Envelope>& area) = 0;
  // How many times the view was refreshed (Refresh and PartialRefresh alike).
  virtual int64_t RefreshCount() const = 0;
  // Draws the view's content onto the canvas.
  virtual void Draw(Canvas& canvas) const = 0;
};

class ViewBase : public virtual IActiveView {
 public:
  ViewBase() : display_(New<platform::ScreenDisplay>()) {}
  Ref<IDisplay> ScreenDisplay() const override { return display_; }
  const Ref<platform::ScreenDisplay>& Screen() const { return display_; }
  void Refresh() override { ++refreshes_; }
  void PartialRefresh(int32_t, const Variant&, const Ref<Envelope>&) override { ++refreshes_; }
  int64_t RefreshCount() const override { return refreshes_; }

 protected:
  Ref<platform::ScreenDisplay> display_;
  int64_t refreshes_ = 0;
};

class Map final : public ViewBase, public GraphicsSelection {
 public:
  Map();
  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }

  int32_t LayerCount() const { return static_cast<int32_t>(layers_.size()); }
  Ref<ILayer> Layer(int32_t index) const;   // raises 9
  void AddLayer(const Ref<ILayer>& layer);  // on top (index 0); empty raises 91
  // Removes the layer by identity; a layer that is not in the map (or none) changes nothing.
  void DeleteLayer(const Ref<ILayer>& layer);
  void ClearLayers() { layers_.clear(); }

  const Ref<CompositeGraphicsLayer>& BasicGraphicsLayer() const { return basicGraphics_; }
  // The layer new graphics go to: the basic graphics layer or one of its sub-layers; the basic
  // graphics layer again once the active sub-layer is deleted.
  Ref<IGraphicsLayer> ActiveGraphicsLayer() const;
  void SetActiveGraphicsLayer(const Ref<IGraphicsLayer>& l);  // empty raises 91

  // The current scale and the reference scale (0 = none); kept in the display transformation.
  double MapScale() const;
  void SetMapScale(double s);  // raises 5 when <= 0
  double ReferenceScale() const;
  void SetReferenceScale(double s);  // raises 5 when < 0
  Ref<platform::SpatialReference> SpatialReference() const {
    return CloneOf<platform::SpatialReference>(spatialReference_.get());
  }
  // Also sets the display's metres per map unit.
  void SetSpatialReference(const Ref<platform::SpatialReference>& sr);

  // The envelope of every visible layer's features and graphics (empty when there are none).
  Ref<Envelope> FullExtent() const;
  void Draw(Canvas& canvas) const override;  // layers bottom to top, then the graphics

 private:
  std::string name_ = "Layers";
  std::vector<Ref<ILayer>> layers_;  // index 0 on top
  Ref<CompositeGraphicsLayer> basicGraphics_;
  Ref<IGraphicsLayer> activeGraphics_;
  Owned<platform::SpatialReference> spatialReference_;
};

// The page layout: a graphics container on the page, in page units (centimetres). Its screen
// display shows the whole page at 96 dots per inch, so that bounds measured on it are those of
// the exported page.
class PageLayout final : public ViewBase, public GraphicsContainer, public GraphicsSelection {
 public:
  PageLayout();                                    // an A4 page, upright
  double PageWidth() const { return pageWidth_; }  // centimetres
  double PageHeight() const { return pageHeight_; }
  void SetPageSize(double width, double height);  // raises 5 unless both are > 0
  void Draw(Canvas& canvas) const override;

 private:
  double pageWidth_ = 21.0;
  double pageHeight_ = 29.7;
};

class MxDocument final : public virtual Object {
 public:
  // The margin round the focus map's frame on a new document's page, in centimetres.
  static constexpr double kPageMargin = 1.0;

  // One map, the focus map, which the page layout shows in a frame, its first element.
  MxDocument();
  const Ref<Map>& FocusMap() const { return focusMap_; }
  const std::vector<Ref<Map>>& Maps() const { return maps_; }
  void AddMap(const Ref<Map>& m);
  // Makes the map the focus map (adding it to the document); the data view, when shown, and
  // the page's frame of the focus map follow it.
  void SetFocusMap(const Ref<Map>& m);
  // The view shown: the focus map (data view) or the page layout.
  Ref<IActiveView> ActiveView() const;
  void SetActiveView(const Ref<IActiveView>& v);
  const Ref<platform::PageLayout>& PageLayout() const { return pageLayout_; }

 private:
  std::vector<Ref<Map>> maps_;
  Ref<Map> focusMap_;
  Ref<platform::PageLayout> pageLayout_;
  Ref<MapFrame> mapFrame_;  // follows the focus map
  Ref<IActiveView> activeView_;
};

// A layer file (*.lyr): one layer persisted through the object stream.
class LayerFile final : public virtual Object {
 public:
  // Reads the file when it exists; a missing file opens empty. A damaged file opens too, so
  // that it can be overwritten: asking it for its layer raises the reading's error.
  void Open(const std::string& path);
  // Replaces the contents by the layer and writes the file (atomically).
  void ReplaceContents(const Ref<ILayer>& layer);
  const Ref<ILayer>& Layer() const;
  const std::string& Filename() const { return path_; }

  // The layer a layer file's bytes hold; raises 321 for bytes that hold no whole layer.
  static Ref<ILayer> ReadLayer(const std::vector<uint8_t>& bytes);
  // The bytes of a layer file holding the layer; raises 5 for a layer that cannot be saved
  // (or read back).
  static std::vector<uint8_t> LayerBytes(const Ref<ILayer>& layer);

 private:
  std::string path_;
  Ref<ILayer> layer_;
  std::optional<Error> readError_;
};

}  // namespace platform
