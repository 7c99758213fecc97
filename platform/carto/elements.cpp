// Graphic elements: geometry and symbol kept as copies, bounds measured through the symbols.
#include "platform/carto/elements.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>

#include "platform/carto/map.h"
#include "platform/display/canvas.h"

namespace platform {

namespace {

constexpr const char* kSource = "Element";

bool IsKind(const IGeometry& g, GeomType a, GeomType b) {
  return g.GeometryType() == a || g.GeometryType() == b;
}

// Grows `bounds` by what the symbol covers on the geometry; nothing for a missing symbol or an
// empty geometry.
void SymbolBounds(const ISymbol* symbol, const Ref<IGeometry>& geometry, const IDisplay& display,
                  Envelope& bounds) {
  // Emptied before the tests, so an early return leaves an empty envelope and nothing the caller
  // had in it survives.
  bounds.SetEmpty();
  if (!symbol || !geometry || geometry->IsEmpty()) return;
  symbol->QueryBoundary(*display.DisplayTransformation(), *geometry, bounds);
}

// The clone is made before the caller assigns it, so a setter given an empty reference raises and
// the element keeps the symbol it had.
template <class T>
Ref<T> CopyOrRaise(const Ref<T>& s) {
  if (!s) RaiseObjectNotSet();
  return CloneOf<T>(s);
}

}  // namespace

// ---- ElementBase --------------------------------------------------------------------------

// The interfaces it derives from hold no state; only the most derived class initialises them.
ElementBase::ElementBase(const ElementBase& o)
    : geometry_(o.geometry_), name_(o.name_), custom_(o.custom_) {
  // Plain values were already copied with the variant. An object that cannot be cloned stays
  // shared by both elements.
  if (custom_.IsObject() && As<IClone>(custom_.AsObject()))
    custom_ = Variant(CloneOf<Object>(custom_.AsObject()));
}

// Both tests come before the assignment, so a refused geometry leaves the old one in place.
// Accepts is virtual: the concrete element decides.
void ElementBase::SetGeometry(const Ref<IGeometry>& g) {
  if (!g) RaiseObjectNotSet();
  if (!Accepts(*g)) Raise(kErrInvalidCall, kSource, "The element cannot take this geometry");
  geometry_ = CloneOf<IGeometry>(g);
}

void ElementBase::TakeOwnGeometry(Ref<IGeometry>&& g) {
  // With a second reference about, the count is 2 and the geometry is cloned as usual, since its
  // other holder could still change it. An empty reference also goes this way and raises there.
  if (!g || g.use_count() != 1) return ElementBase::SetGeometry(g);
  if (!Accepts(*g)) Raise(kErrInvalidCall, kSource, "The element cannot take this geometry");
  geometry_ = std::move(g);
}

// Shifts the stored geometry itself; Geometry() would hand out a clone and the move would be lost.
void ElementBase::Move(double dx, double dy) {
  if (auto t = As<ITransform2D>(geometry_.get())) t->Move(dx, dy);
}

// LoadBase reads these three in the same order, and the derived elements put their own fields
// after them. A change here needs the same change there.
void ElementBase::SaveBase(ObjectOutStream& out) const {
  out.WriteObject(geometry_.get());
  out.WriteString(name_);
  out.WriteVariant(custom_);
}

void ElementBase::LoadBase(ObjectInStream& in) {
  auto g = in.ReadObjectAs<IGeometry>();
  // Loading does not pass through SetGeometry, so the kind is tested here as well. An element
  // without a geometry is accepted.
  if (g && !Accepts(*g)) in.Fail("element geometry of the wrong kind");
  geometry_ = g;
  name_ = in.ReadString();
  custom_ = in.ReadVariant();
}

// ---- Marker, line and polygon elements -----------------------------------------------------

// The three elements that draw one symbol on their geometry share everything but the symbol's
// interface, its default and the kinds of geometry they take.
#define PLATFORM_SYMBOL_ELEMENT(Element, SymbolInterface, DefaultSymbol)               \
  Element::Element() : symbol_(New<DefaultSymbol>()) {}                                \
  Element::Element(const Ref<SymbolInterface>& s) : symbol_(CopyOrRaise(s)) {}         \
  void Element::SetSymbol(const Ref<SymbolInterface>& s) { symbol_ = CopyOrRaise(s); } \
  void Element::QueryBounds(const IDisplay& display, Envelope& bounds) const {         \
    SymbolBounds(symbol_.get().get(), geometry_.get(), display, bounds);               \
  }                                                                                    \
  void Element::Save(ObjectOutStream& out) const {                                     \
    SaveBase(out);                                                                     \
    out.WriteObject(symbol_.get());                                                    \
  }                                                                                    \
  void Element::Load(ObjectInStream& in) {                                             \
    LoadBase(in);                                                                      \
    symbol_ = in.ReadObjectAs<SymbolInterface>(false);                                 \
  }

// After these expansions only Accepts is left to write by hand for each element. A new element
// starts with a default symbol, and its bounds stay empty until it is given a geometry.
PLATFORM_SYMBOL_ELEMENT(MarkerElement, IMarkerSymbol, SimpleMarkerSymbol)
PLATFORM_SYMBOL_ELEMENT(LineElement, ILineSymbol, SimpleLineSymbol)
PLATFORM_SYMBOL_ELEMENT(PolygonElement, IFillSymbol, SimpleFillSymbol)
#undef PLATFORM_SYMBOL_ELEMENT

bool MarkerElement::Accepts(const IGeometry& g) const {
  return g.GeometryType() == GeomType::Point;
}

bool LineElement::Accepts(const IGeometry& g) const {
  return IsKind(g, GeomType::Polyline, GeomType::Line);
}

bool PolygonElement::Accepts(const IGeometry& g) const {
  // An envelope is kept as it is, not turned into a polygon, so Geometry() can return either kind.
  return IsKind(g, GeomType::Polygon, GeomType::Envelope);
}

// ---- TextElement --------------------------------------------------------------------------

TextElement::TextElement() : symbol_(New<TextSymbol>()) {}
TextElement::TextElement(const Ref<ITextSymbol>& s) : symbol_(CopyOrRaise(s)) {}

void TextElement::SetSymbol(const Ref<ITextSymbol>& s) { symbol_ = CopyOrRaise(s); }

// QueryBounds relies on this when it casts the geometry to Point.
bool TextElement::Accepts(const IGeometry& g) const { return g.GeometryType() == GeomType::Point; }

void TextElement::QueryBounds(const IDisplay& display, Envelope& bounds) const {
  bounds.SetEmpty();
  const auto& g = geometry_.get();
  if (!symbol_ || !g || g->IsEmpty()) return;
  // The symbol measures the text it draws: the element's own, on a copy of the symbol.
  auto symbol = CloneOf<ITextSymbol>(symbol_.get());
  symbol->SetText(text_);
  // Works on a copy, so that setting the reference scale below does not alter the display's own
  // transformation.
  DisplayTransformation t = *display.DisplayTransformation();
  // Text that does not scale with the map keeps its size in points at any reference scale.
  if (!scaleText_) t.SetReferenceScale(0);
  // A TextSymbol measures its text directly; other text symbols go through the general boundary
  // query.
  if (auto text = As<TextSymbol>(symbol)) {
    bounds.Union(*text->TextBounds(t, dynamic_cast<const Point&>(*g)));
    return;
  }
  symbol->QueryBoundary(t, *g, bounds);
}

void TextElement::Save(ObjectOutStream& out) const {
  SaveBase(out);
  out.WriteString(text_);
  out.WriteBool(scaleText_);
  out.WriteObject(symbol_.get());
}

void TextElement::Load(ObjectInStream& in) {
  LoadBase(in);
  text_ = in.ReadString();
  scaleText_ = in.ReadBool();
  symbol_ = in.ReadObjectAs<ITextSymbol>(false);
}

// ---- GroupElement -------------------------------------------------------------------------

GroupElement::GroupElement(const GroupElement& o)
    : Cloneable<GroupElement, ElementBase, IGroupElement>(o) {
  // Nested groups are copied in depth: a group of three members, one of them holding two, gives
  // five new elements. A member held twice becomes two separate copies.
  members_.reserve(o.members_.size());
  for (const auto& m : o.members_) members_.push_back(CloneOf<IElement>(m));
}

Ref<IElement> GroupElement::Element(int32_t index) const {
  // Tested while still signed, so that -1 raises instead of turning into a huge index.
  if (index < 0 || index >= ElementCount()) Raise(kErrSubscript, kSource);
  return members_[static_cast<size_t>(index)];
}

namespace {

// True when `e` is `group` or holds it at any depth (adding `e` to it would make a cycle).
bool Reaches(const IElement* e, const IElement* group) {
  if (e == group) return true;
  // GroupElement is final: an element of any other type holds no members, which its type
  // tells at once.
  if (typeid(*e) != typeid(GroupElement)) return false;
  // IElement is a virtual base, which rules out a static_cast here.
  for (const auto& m : dynamic_cast<const GroupElement&>(*e).Members())
    if (Reaches(m.get(), group)) return true;
  return false;
}

}  // namespace

void GroupElement::AddElement(const Ref<IElement>& e) {
  if (!e) RaiseObjectNotSet();
  // If A holds B, adding A to B is refused: the search goes from A to its member B and finds the
  // group itself. A cycle would make drawing, measuring and saving recurse without end.
  if (Reaches(e.get(), static_cast<const IElement*>(this)))
    Raise(kErrInvalidCall, kSource, "A group cannot hold itself");
  // The member is shared, not copied, so later changes to it show in the group. Adding the same
  // element again is not refused.
  members_.push_back(e);
}

void GroupElement::DeleteElement(const Ref<IElement>& e) {
  for (auto it = members_.begin(); it != members_.end(); ++it)
    if (it->get() == e.get()) {
      // Removes the first occurrence only, and returns at once because erasing invalidates the
      // iterator.
      members_.erase(it);
      return;
    }
}

// Worked out afresh from the members at each call, without their symbols. A group with no members
// gives an empty envelope, not an empty reference.
Ref<IGeometry> GroupElement::Geometry() const {
  auto e = New<Envelope>();
  for (const auto& m : members_)
    if (auto g = m->Geometry(); g && !g->IsEmpty()) e->Union(*g->GetEnvelope());
  return e;
}

void GroupElement::SetGeometry(const Ref<IGeometry>& g) {
  if (!g) RaiseObjectNotSet();
  auto target = g->GetEnvelope();
  auto current = Cast<Envelope>(Geometry());
  if (target->IsEmpty() || current->IsEmpty()) return;
  // Only the lower left corners are matched; the size stays. Members spanning (10,10) to (20,30),
  // given a target from (0,5) to (100,100), move by (-10,-5) and then span (0,5) to (10,25).
  Move(target->XMin() - current->XMin(), target->YMin() - current->YMin());
}

bool GroupElement::Accepts(const IGeometry&) const { return true; }

void GroupElement::Move(double dx, double dy) {
  for (const auto& m : members_)
    if (auto t = As<ITransform2D>(m)) t->Move(dx, dy);
}

void GroupElement::QueryBounds(const IDisplay& display, Envelope& bounds) const {
  bounds.SetEmpty();
  // One envelope serves all members in turn, which works because QueryBounds sets its result and
  // does not add to it.
  Envelope member;
  for (const auto& m : members_) {
    m->QueryBounds(display, member);
    bounds.Union(member);
  }
}

void GroupElement::Save(ObjectOutStream& out) const {
  SaveBase(out);
  // The count goes ahead of the members, as Load needs it to know how many objects to read.
  out.WriteUInt32(static_cast<uint32_t>(members_.size()));
  for (const auto& m : members_) out.WriteObject(m);
}

void GroupElement::Load(ObjectInStream& in) {
  LoadBase(in);
  uint32_t n = in.ReadCount(1);
  // Read into a local list, so the members held so far are replaced only once all the new ones
  // have been read.
  std::vector<Ref<IElement>> members;
  members.reserve(n);
  for (uint32_t i = 0; i < n; ++i) members.push_back(in.ReadObjectAs<IElement>(false));
  members_ = std::move(members);
}

// ---- MapFrame -----------------------------------------------------------------------------

namespace {

// The frame's border, drawn and measured with the display's line symbol.
const SimpleLineSymbol& FrameBorder() {
  static const SimpleLineSymbol border;
  return border;
}

// A frame wider or higher than this many pixels at 96 dots per inch draws no map: no page
// holds one.
constexpr double kMaxFramePixels = 1 << 20;

// Draws the map into the frame's rectangle of the page. The map keeps its own centre and
// scales; it is drawn in the page's own pixels (both at 96 dots per inch), its centre at the
// frame's, and clipped to the frame. The canvas's device space stays cairo's own, which the
// display's clipping and culling of what lies out of view rely on. Returns the first of what
// the map could not draw (empty when it is whole).
std::string DrawFramedMap(Canvas& page, const Envelope& frame, const Map& map) {
  const DisplayTransformation& onPage = page.Transformation();
  double left = 0, top = 0, right = 0, bottom = 0;
  page.ToDevice(frame.XMin(), frame.YMax(), left, top);
  page.ToDevice(frame.XMax(), frame.YMin(), right, bottom);
  const double width = right - left, height = bottom - top;
  if (!(width >= 1 && height >= 1 && width <= kMaxFramePixels && height <= kMaxFramePixels))
    return {};

  DisplayTransformation t = *map.Screen()->DisplayTransformation();
  const Ref<Envelope> shown = t.VisibleBounds();
  const double ppu = t.PixelsPerMapUnit();
  t.SetDeviceFrame(onPage.DeviceWidth(), onPage.DeviceHeight());
  t.SetCenter(
      (shown->XMin() + shown->XMax()) / 2 - ((left + right) / 2 - onPage.DeviceWidth() / 2.0) / ppu,
      (shown->YMin() + shown->YMax()) / 2 +
          ((top + bottom) / 2 - onPage.DeviceHeight() / 2.0) / ppu);

  cairo_t* cr = page.Cairo();
  CairoSave saved(cr);
  cairo_rectangle(cr, left, top, width, height);
  cairo_clip(cr);
  Canvas inside(cr, t);
  inside.DrawPart([&] { map.Draw(inside); }, [] { return std::string("the map"); });
  return inside.Failures().empty() ? std::string() : inside.Failures().front();
}

}  // namespace

MapFrame::MapFrame(Ref<platform::Map> map, const Envelope& onPage) : map_(std::move(map)) {
  SetGeometry(New<Envelope>(onPage));
}

bool MapFrame::Accepts(const IGeometry& g) const {
  return IsKind(g, GeomType::Envelope, GeomType::Polygon);
}

void MapFrame::QueryBounds(const IDisplay& display, Envelope& bounds) const {
  bounds.SetEmpty();
  const auto& g = geometry_.get();
  if (!g || g->IsEmpty()) return;
  FrameBorder().QueryBoundary(*display.DisplayTransformation(), *g->GetEnvelope(), bounds);
}

void MapFrame::Draw(Canvas& canvas) const {
  const auto& g = geometry_.get();
  if (!g || g->IsEmpty()) return;
  const Ref<Envelope> frame = g->GetEnvelope();
  const std::string failed = map_ ? DrawFramedMap(canvas, *frame, *map_) : std::string();
  FrameBorder().Draw(canvas, *frame);
  // What the map could not draw is the frame's failure on the page; its border is drawn still.
  if (!failed.empty()) Raise(kErrInvalidCall, kSource, failed);
}

void MapFrame::Save(ObjectOutStream&) const {
  Raise(kErrInvalidCall, kSource, "A map frame belongs to its page and cannot be saved");
}

void MapFrame::Load(ObjectInStream& in) { in.Fail("a map frame cannot be read"); }

PLATFORM_REGISTER_CLASS(MarkerElement);
PLATFORM_REGISTER_CLASS(TextElement);
PLATFORM_REGISTER_CLASS(LineElement);
PLATFORM_REGISTER_CLASS(PolygonElement);
PLATFORM_REGISTER_CLASS(GroupElement);

}  // namespace platform
