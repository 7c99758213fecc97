#pragma once
// Graphics containers and graphics layers: the basic graphics layer of a map with its named
// sub-layers.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/carto/elements.h"
#include "platform/carto/layers.h"

namespace platform {

// Elements in order by identity: adding appends; removal by identity is O(1) amortised;
// Reset, then Next until it returns empty, yields every element in order.
class IGraphicsContainer : public virtual Object {
 public:
  virtual void AddElement(const Ref<IElement>& e, int32_t zorder) = 0;
  virtual void AddElements(const std::vector<Ref<IElement>>& elements, int32_t zorder) = 0;
  virtual void DeleteElement(const Ref<IElement>& e) = 0;  // raises 5 when absent
  virtual void DeleteAllElements() = 0;
  // Tells the container that the element changed; accepts any element.
  virtual void UpdateElement(const Ref<IElement>& e) = 0;
  virtual void Reset() = 0;
  virtual Ref<IElement> Next() = 0;
  // Takes the element out of the container where it is in it and appends it to the group's
  // members, also when it was never added.
  virtual void MoveElementToGroup(const Ref<IElement>& e, const Ref<IGroupElement>& group) = 0;
  virtual bool Contains(const IElement* e) const = 0;
  virtual int32_t ElementCount() const = 0;
  // The elements in order (a snapshot).
  virtual std::vector<Ref<IElement>> Elements() const = 0;
};

class GraphicsContainer : public virtual IGraphicsContainer {
 public:
  void AddElement(const Ref<IElement>& e, int32_t zorder) override;
  void AddElements(const std::vector<Ref<IElement>>& elements, int32_t zorder) override;
  void DeleteElement(const Ref<IElement>& e) override;
  void DeleteAllElements() override;
  void UpdateElement(const Ref<IElement>& e) override;
  void Reset() override { cursor_ = 0; }
  Ref<IElement> Next() override;
  void MoveElementToGroup(const Ref<IElement>& e, const Ref<IGroupElement>& group) override;
  bool Contains(const IElement* e) const override { return index_.count(e) != 0; }
  int32_t ElementCount() const override { return static_cast<int32_t>(index_.size()); }
  std::vector<Ref<IElement>> Elements() const override;
  // How many times UpdateElement was called (views use it to know what to redraw).
  int64_t UpdateCount() const { return updates_; }

 private:
  void Compact();
  std::vector<Ref<IElement>> slots_;  // empty slots are removed elements
  std::unordered_map<const IElement*, size_t> index_;
  size_t cursor_ = 0;
  size_t holes_ = 0;
  int64_t updates_ = 0;
};

class IGraphicsLayerScale : public virtual Object {
 public:
  virtual double ReferenceScale() const = 0;
  virtual void SetReferenceScale(double s) = 0;
};

class IGraphicsLayer : public virtual ILayer, public virtual IGraphicsContainer {
 public:
  // The feature layer the sub-layer is tied to (empty when none).
  virtual Ref<ILayer> AssociatedLayer() const = 0;
};

// A named graphics sub-layer of a map's basic graphics layer.
class GraphicsSubLayer final : public LayerBase,
                               public GraphicsContainer,
                               public IGraphicsLayer,
                               public IGraphicsLayerScale {
 public:
  GraphicsSubLayer(std::string name, Ref<ILayer> associated) : associated_(std::move(associated)) {
    SetName(std::move(name));
  }
  Ref<ILayer> AssociatedLayer() const override { return associated_; }
  double ReferenceScale() const override { return referenceScale_; }
  void SetReferenceScale(double s) override { referenceScale_ = s; }
  void Draw(Canvas& canvas) const override;

 private:
  Ref<ILayer> associated_;
  double referenceScale_ = 0;  // a new sub-layer's reference scale is 0
};

// The basic graphics layer: a graphics container of its own and a composite of named
// sub-layers. Names match exactly, letter case included; duplicates are allowed and the first
// of a name is the one found.
class CompositeGraphicsLayer final : public LayerBase,
                                     public GraphicsContainer,
                                     public IGraphicsLayer,
                                     public ICompositeLayer {
 public:
  CompositeGraphicsLayer() { SetName("<Default>"); }
  int32_t Count() const override { return static_cast<int32_t>(subLayers_.size()); }
  Ref<ILayer> Layer(int32_t index) const override;
  Ref<GraphicsSubLayer> SubLayer(int32_t index) const;
  Ref<GraphicsSubLayer> AddLayer(std::string name, const Ref<ILayer>& featureLayer);
  Ref<GraphicsSubLayer> FindLayer(std::string_view name) const;  // empty when none
  void DeleteLayer(std::string_view name);                       // raises 5 when none has that name
  bool Holds(const GraphicsSubLayer& subLayer) const;            // by identity
  Ref<ILayer> AssociatedLayer() const override { return nullptr; }
  void Draw(Canvas& canvas) const override;  // its own elements, then each sub-layer

 private:
  std::vector<Ref<GraphicsSubLayer>> subLayers_;
};

// The map's (or page layout's) selection of graphic elements.
class IGraphicsContainerSelect : public virtual Object {
 public:
  virtual int32_t ElementSelectionCount() const = 0;
  virtual Ref<IElement> SelectedElement(int32_t index) const = 0;  // raises 9
  virtual void SelectElement(const Ref<IElement>& e) = 0;
  virtual void UnselectAllElements() = 0;
};

class GraphicsSelection : public virtual IGraphicsContainerSelect {
 public:
  int32_t ElementSelectionCount() const override { return static_cast<int32_t>(selected_.size()); }
  Ref<IElement> SelectedElement(int32_t index) const override;
  void SelectElement(const Ref<IElement>& e) override;
  void UnselectAllElements() override { selected_.clear(); }

 private:
  std::vector<Ref<IElement>> selected_;
};

}  // namespace platform
