#pragma once
// Layers: feature layers with their renderers and selection, group layers, and renderers
// (simple and chart).

#include <functional>
#include <string>
#include <vector>

#include "platform/display/symbols.h"
#include "platform/geodatabase/geodatabase.h"

namespace platform {

class ILayer : public virtual Object {
 public:
  virtual const std::string& Name() const = 0;
  virtual void SetName(std::string name) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool v) = 0;
  virtual void Draw(Canvas& canvas) const = 0;
};

class LayerBase : public virtual ILayer {
 public:
  const std::string& Name() const override { return name_; }
  void SetName(std::string name) override { name_ = std::move(name); }
  bool Visible() const override { return visible_; }
  void SetVisible(bool v) override { visible_ = v; }

 protected:
  std::string name_;
  bool visible_ = true;
};

// ---- Renderers ----------------------------------------------------------------------------

class IFeatureRenderer : public virtual IClone, public virtual IPersistStream {
 public:
  // The symbol the feature is drawn with (empty when the renderer draws it with none).
  virtual Ref<ISymbol> SymbolByFeature(const Feature& f) const = 0;
  virtual void Draw(Canvas& canvas, const FeatureClass& fc) const = 0;
};

// Every feature in one symbol.
class SimpleRenderer final : public Cloneable<SimpleRenderer, IFeatureRenderer> {
 public:
  Ref<ISymbol> Symbol() const { return CloneOf<ISymbol>(symbol_.get()); }
  void SetSymbol(const Ref<ISymbol>& s) { symbol_ = CloneOf<ISymbol>(s); }
  std::string Label;
  Ref<ISymbol> SymbolByFeature(const Feature& f) const override;
  void Draw(Canvas& canvas, const FeatureClass& fc) const override;
  std::string_view ClassTag() const override { return "SimpleRenderer"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 private:
  Owned<ISymbol> symbol_;
};

class IRendererFields : public virtual Object {
 public:
  virtual int32_t FieldCount() const = 0;
  virtual const std::string& Field(int32_t index) const = 0;  // raises 9
  virtual const std::string& FieldAlias(int32_t index) const = 0;
  virtual void AddField(std::string name, std::string alias) = 0;
  virtual void ClearFields() = 0;
};

class IChartRenderer : public virtual Object {
 public:
  virtual Ref<ISymbol> ChartSymbol() const = 0;  // a copy
  virtual void SetChartSymbol(const Ref<ISymbol>& s) = 0;
  virtual const std::string& Label() const = 0;
  virtual void SetLabel(std::string l) = 0;
  virtual bool UseOverposter() const = 0;
  virtual void SetUseOverposter(bool b) = 0;
  // Builds the legend groups from the chart symbol's fill symbols and the fields.
  virtual void CreateLegend() = 0;
};

// One bar chart per feature from the renderer's fields.
class ChartRenderer final
    : public Cloneable<ChartRenderer, IFeatureRenderer, IRendererFields, IChartRenderer> {
 public:
  int32_t FieldCount() const override { return static_cast<int32_t>(fields_.size()); }
  const std::string& Field(int32_t index) const override;
  const std::string& FieldAlias(int32_t index) const override;
  void AddField(std::string name, std::string alias) override;
  void ClearFields() override { fields_.clear(); }

  Ref<ISymbol> ChartSymbol() const override { return CloneOf<ISymbol>(chartSymbol_.get()); }
  void SetChartSymbol(const Ref<ISymbol>& s) override { chartSymbol_ = CloneOf<ISymbol>(s); }
  const std::string& Label() const override { return label_; }
  void SetLabel(std::string l) override { label_ = std::move(l); }
  bool UseOverposter() const override { return useOverposter_; }
  void SetUseOverposter(bool b) override { useOverposter_ = b; }
  void CreateLegend() override;
  // The legend made by CreateLegend: one (label, symbol) per field.
  const std::vector<std::pair<std::string, Ref<ISymbol>>>& Legend() const { return legend_; }

  Ref<ISymbol> SymbolByFeature(const Feature& f) const override;
  void Draw(Canvas& canvas, const FeatureClass& fc) const override;
  std::string_view ClassTag() const override { return "ChartRenderer"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
  Owned<ISymbol> chartSymbol_;
  std::string label_;
  bool useOverposter_ = true;
  std::vector<std::pair<std::string, Ref<ISymbol>>> legend_;
};

// ---- Feature layers -----------------------------------------------------------------------

class IFeatureLayer : public virtual ILayer {
 public:
  virtual Ref<FeatureClass> GetFeatureClass() const = 0;
  virtual void SetFeatureClass(const Ref<FeatureClass>& fc) = 0;
};

class IGeoFeatureLayer : public virtual IFeatureLayer {
 public:
  virtual Ref<IFeatureRenderer> Renderer() const = 0;  // the renderer itself
  virtual void SetRenderer(const Ref<IFeatureRenderer>& r) = 0;
};

// The layer as a table of its features (with joined fields, where there are any).
class IDisplayTable : public virtual Object {
 public:
  virtual Ref<IFeatureCursor> SearchDisplayTable(const QueryFilter* filter,
                                                 bool recycling) const = 0;
  virtual Ref<SelectionSet> DisplaySelectionSet() const = 0;
};

class FeatureLayer final : public LayerBase,
                           public IGeoFeatureLayer,
                           public IDisplayTable,
                           public IClone,
                           public IPersistStream {
 public:
  FeatureLayer() = default;
  FeatureLayer(const FeatureLayer& o);  // shares the feature class, copies the renderer

  Ref<FeatureClass> GetFeatureClass() const override { return featureClass_; }
  void SetFeatureClass(const Ref<FeatureClass>& fc) override;
  Ref<IFeatureRenderer> Renderer() const override { return renderer_; }
  void SetRenderer(const Ref<IFeatureRenderer>& r) override { renderer_ = r; }

  Ref<IFeatureCursor> SearchDisplayTable(const QueryFilter* filter, bool recycling) const override;
  Ref<SelectionSet> DisplaySelectionSet() const override { return selection_; }
  // Replaces the selection and raises the selection-changed event.
  void SelectFeatures(const std::vector<int32_t>& oids);
  void ClearSelection();
  // Selection-changed subscribers (the main dialog keeps its choice current through it).
  int Subscribe(std::function<void()> onSelectionChanged);
  void Unsubscribe(int token);

  void Draw(Canvas& canvas) const override;
  Ref<IClone> Clone() const override;
  std::string_view ClassTag() const override { return "FeatureLayer"; }
  // The feature class is saved with its schema and features, so a layer file is whole.
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 private:
  Ref<FeatureClass> featureClass_;
  Ref<IFeatureRenderer> renderer_;
  Ref<SelectionSet> selection_;
  std::vector<std::pair<int, std::function<void()>>> subscribers_;
  int nextToken_ = 1;
};

class ICompositeLayer : public virtual Object {
 public:
  virtual int32_t Count() const = 0;
  virtual Ref<ILayer> Layer(int32_t index) const = 0;  // raises 9 out of range
};

class IGroupLayer : public virtual ILayer {
 public:
  virtual void Add(const Ref<ILayer>& layer) = 0;
  virtual void Clear() = 0;
};

class GroupLayer final : public LayerBase, public IGroupLayer, public ICompositeLayer {
 public:
  void Add(const Ref<ILayer>& layer) override { layers_.push_back(layer); }
  void Clear() override { layers_.clear(); }
  int32_t Count() const override { return static_cast<int32_t>(layers_.size()); }
  Ref<ILayer> Layer(int32_t index) const override;
  void Draw(Canvas& canvas) const override;

 private:
  std::vector<Ref<ILayer>> layers_;
};

}  // namespace platform
