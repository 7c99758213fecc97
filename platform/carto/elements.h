#pragma once
// Graphic elements: marker, text, line, polygon and group elements and map frames, with names
// and custom properties. Reading or setting an element's geometry or symbol copies it.

#include <string>
#include <vector>

#include "platform/display/symbols.h"
#include "platform/runtime/variant.h"

namespace platform {

class IElement : public virtual IClone, public virtual IPersistStream {
 public:
  virtual Ref<IGeometry> Geometry() const = 0;  // a copy
  virtual void SetGeometry(const Ref<IGeometry>& g) = 0;
  // Sets `bounds` to what the element covers when drawn on the display (map units); empty
  // when it draws nothing.
  virtual void QueryBounds(const IDisplay& display, Envelope& bounds) const = 0;
  virtual void Draw(Canvas& canvas) const = 0;
};

class IElementProperties : public virtual Object {
 public:
  virtual const std::string& Name() const = 0;
  virtual void SetName(std::string name) = 0;
  // Any value; the system stores a property set there.
  virtual const Variant& CustomProperty() const = 0;
  virtual void SetCustomProperty(Variant v) = 0;
};

// State that every element has: name, custom property, and its geometry.
class ElementBase : public virtual IElement,
                    public virtual IElementProperties,
                    public virtual ITransform2D {
 public:
  ElementBase() = default;
  // A copy owns its own copy of a cloneable custom property (a property set), so changing the
  // stored data of one element never changes another's.
  ElementBase(const ElementBase& o);
  ElementBase& operator=(const ElementBase&) = delete;
  Ref<IGeometry> Geometry() const override { return CloneOf<IGeometry>(geometry_.get()); }
  void SetGeometry(const Ref<IGeometry>& g) override;  // raises 5 for a kind it cannot take
  const Ref<IGeometry>& GeometryRef() const { return geometry_.get(); }

  const std::string& Name() const override { return name_; }
  void SetName(std::string name) override { name_ = std::move(name); }
  const Variant& CustomProperty() const override { return custom_; }
  void SetCustomProperty(Variant v) override { custom_ = std::move(v); }
  void Move(double dx, double dy) override;

 protected:
  virtual bool Accepts(const IGeometry& g) const = 0;
  // As SetGeometry, taking the geometry itself when the caller hands over the only reference
  // to it: geometries share no parts, so no one else can tell that from a copy. Offered as
  // TakeGeometry by the elements that keep their geometry (a group places its members instead).
  void TakeOwnGeometry(Ref<IGeometry>&& g);
  void SaveBase(ObjectOutStream& out) const;
  void LoadBase(ObjectInStream& in);
  Owned<IGeometry> geometry_;
  std::string name_;
  Variant custom_;
};

class IMarkerElement : public virtual IElement {
 public:
  virtual Ref<IMarkerSymbol> Symbol() const = 0;  // a copy
  virtual void SetSymbol(const Ref<IMarkerSymbol>& s) = 0;
};

// A marker symbol at a point.
class MarkerElement final : public Cloneable<MarkerElement, ElementBase, IMarkerElement> {
 public:
  MarkerElement();
  // With a copy of the symbol in place of the default one.
  explicit MarkerElement(const Ref<IMarkerSymbol>& symbol);
  void TakeGeometry(Ref<IGeometry>&& g) { TakeOwnGeometry(std::move(g)); }
  Ref<IMarkerSymbol> Symbol() const override { return CloneOf<IMarkerSymbol>(symbol_.get()); }
  void SetSymbol(const Ref<IMarkerSymbol>& s) override;
  const Ref<IMarkerSymbol>& SymbolRef() const { return symbol_.get(); }
  void QueryBounds(const IDisplay& display, Envelope& bounds) const override;
  void Draw(Canvas& canvas) const override;
  std::string_view ClassTag() const override { return "MarkerElement"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 protected:
  bool Accepts(const IGeometry& g) const override;

 private:
  Owned<IMarkerSymbol> symbol_;
};

class ITextElement : public virtual IElement {
 public:
  virtual const std::string& Text() const = 0;
  virtual void SetText(std::string t) = 0;
  virtual bool ScaleText() const = 0;
  virtual void SetScaleText(bool b) = 0;
  virtual Ref<ITextSymbol> Symbol() const = 0;  // a copy
  virtual void SetSymbol(const Ref<ITextSymbol>& s) = 0;
};

// A text at a point, drawn with its symbol's alignments.
class TextElement final : public Cloneable<TextElement, ElementBase, ITextElement> {
 public:
  TextElement();
  // With a copy of the symbol in place of the default one.
  explicit TextElement(const Ref<ITextSymbol>& symbol);
  void TakeGeometry(Ref<IGeometry>&& g) { TakeOwnGeometry(std::move(g)); }
  const std::string& Text() const override { return text_; }
  void SetText(std::string t) override { text_ = std::move(t); }
  bool ScaleText() const override { return scaleText_; }
  void SetScaleText(bool b) override { scaleText_ = b; }
  Ref<ITextSymbol> Symbol() const override { return CloneOf<ITextSymbol>(symbol_.get()); }
  void SetSymbol(const Ref<ITextSymbol>& s) override;
  const Ref<ITextSymbol>& SymbolRef() const { return symbol_.get(); }
  void QueryBounds(const IDisplay& display, Envelope& bounds) const override;
  void Draw(Canvas& canvas) const override;
  std::string_view ClassTag() const override { return "TextElement"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 protected:
  bool Accepts(const IGeometry& g) const override;

 private:
  std::string text_;
  bool scaleText_ = true;
  Owned<ITextSymbol> symbol_;
};

class ILineElement : public virtual IElement {
 public:
  virtual Ref<ILineSymbol> Symbol() const = 0;
  virtual void SetSymbol(const Ref<ILineSymbol>& s) = 0;
};

class LineElement final : public Cloneable<LineElement, ElementBase, ILineElement> {
 public:
  LineElement();
  // With a copy of the symbol in place of the default one.
  explicit LineElement(const Ref<ILineSymbol>& symbol);
  void TakeGeometry(Ref<IGeometry>&& g) { TakeOwnGeometry(std::move(g)); }
  Ref<ILineSymbol> Symbol() const override { return CloneOf<ILineSymbol>(symbol_.get()); }
  void SetSymbol(const Ref<ILineSymbol>& s) override;
  const Ref<ILineSymbol>& SymbolRef() const { return symbol_.get(); }
  void QueryBounds(const IDisplay& display, Envelope& bounds) const override;
  void Draw(Canvas& canvas) const override;
  std::string_view ClassTag() const override { return "LineElement"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 protected:
  bool Accepts(const IGeometry& g) const override;

 private:
  Owned<ILineSymbol> symbol_;
};

class IFillShapeElement : public virtual IElement {
 public:
  virtual Ref<IFillSymbol> Symbol() const = 0;
  virtual void SetSymbol(const Ref<IFillSymbol>& s) = 0;
};

// A polygon (or rectangle) element.
class PolygonElement final : public Cloneable<PolygonElement, ElementBase, IFillShapeElement> {
 public:
  PolygonElement();
  // With a copy of the symbol in place of the default one.
  explicit PolygonElement(const Ref<IFillSymbol>& symbol);
  void TakeGeometry(Ref<IGeometry>&& g) { TakeOwnGeometry(std::move(g)); }
  Ref<IFillSymbol> Symbol() const override { return CloneOf<IFillSymbol>(symbol_.get()); }
  void SetSymbol(const Ref<IFillSymbol>& s) override;
  const Ref<IFillSymbol>& SymbolRef() const { return symbol_.get(); }
  void QueryBounds(const IDisplay& display, Envelope& bounds) const override;
  void Draw(Canvas& canvas) const override;
  std::string_view ClassTag() const override { return "PolygonElement"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 protected:
  bool Accepts(const IGeometry& g) const override;

 private:
  Owned<IFillSymbol> symbol_;
};

class IGroupElement : public virtual IElement {
 public:
  virtual int32_t ElementCount() const = 0;
  virtual Ref<IElement> Element(int32_t index) const = 0;  // the member itself; raises 9
  virtual void AddElement(const Ref<IElement>& e) = 0;     // appends, keeps the reference
  virtual void DeleteElement(const Ref<IElement>& e) = 0;  // by identity; absent is a no-op
  virtual void ClearElements() = 0;
};

// Members in order; its geometry is the envelope of its members, and moving it moves them.
class GroupElement final : public Cloneable<GroupElement, ElementBase, IGroupElement> {
 public:
  GroupElement() = default;
  GroupElement(const GroupElement& o);  // copies the members deeply
  GroupElement& operator=(const GroupElement&) = delete;
  int32_t ElementCount() const override { return static_cast<int32_t>(members_.size()); }
  Ref<IElement> Element(int32_t index) const override;
  void AddElement(const Ref<IElement>& e) override;
  void DeleteElement(const Ref<IElement>& e) override;
  void ClearElements() override { members_.clear(); }
  const std::vector<Ref<IElement>>& Members() const { return members_; }

  Ref<IGeometry> Geometry() const override;            // the members' envelope
  void SetGeometry(const Ref<IGeometry>& g) override;  // moves the members to the envelope
  void Move(double dx, double dy) override;
  void QueryBounds(const IDisplay& display, Envelope& bounds) const override;
  void Draw(Canvas& canvas) const override;
  std::string_view ClassTag() const override { return "GroupElement"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 protected:
  bool Accepts(const IGeometry& g) const override;

 private:
  std::vector<Ref<IElement>> members_;
};

class Map;

class IMapFrame : public virtual IElement {
 public:
  virtual Ref<platform::Map> Map() const = 0;  // the map itself; empty when none
  virtual void SetMap(const Ref<platform::Map>& map) = 0;
};

// A map's frame on the page: the map drawn inside the frame's rectangle (page units) as its
// view draws it, about the view's centre and at the view's scale and reference scale, so that
// a length in points measures the same on the page as on the screen; a one-point border goes
// round it. Copies show the same map. The frame belongs to its document's page and is never
// saved: saving one raises 5.
class MapFrame final : public Cloneable<MapFrame, ElementBase, IMapFrame> {
 public:
  MapFrame() = default;
  MapFrame(Ref<platform::Map> map, const Envelope& onPage);
  Ref<platform::Map> Map() const override { return map_; }
  void SetMap(const Ref<platform::Map>& map) override { map_ = map; }
  void QueryBounds(const IDisplay& display, Envelope& bounds) const override;
  void Draw(Canvas& canvas) const override;
  std::string_view ClassTag() const override { return "MapFrame"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 protected:
  bool Accepts(const IGeometry& g) const override;

 private:
  Ref<platform::Map> map_;
};

}  // namespace platform
