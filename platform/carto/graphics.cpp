// Graphics containers, the basic graphics layer with its sub-layers, and element selections.
#include "platform/carto/graphics.h"

#include <algorithm>

namespace platform {

namespace {
// Keeps graphic elements by identity in the order they were added, and manages named sub-layers
// and a selection of elements. GraphicsContainer stores elements in slots_ and finds them through
// index_; a delete leaves an empty slot, which Compact later squeezes out without disturbing the
// order or the place Next has reached. Sub-layers and selected elements sit in plain vectors
// searched from the front.
constexpr const char* kSource = "GraphicsContainer";
}

// ---- GraphicsContainer --------------------------------------------------------------------

void GraphicsContainer::AddElement(const Ref<IElement>& e, int32_t) {
  if (!e) RaiseObjectNotSet();
  if (Contains(e.get())) Raise(kErrInvalidCall, kSource, "The element is already in the container");
  slots_.push_back(e);
  // The position counts empty slots too: after A, a hole and B, a new element gets 3. Each filled
  // slot has exactly one entry here, which is why index_.size() serves as the element count.
  index_.emplace(e.get(), slots_.size() - 1);
}

void GraphicsContainer::AddElements(const std::vector<Ref<IElement>>& elements, int32_t zorder) {
  // Not all or nothing: if the third element is empty or already held, the first two stay added.
  for (const auto& e : elements) AddElement(e, zorder);
}

void GraphicsContainer::DeleteElement(const Ref<IElement>& e) {
  if (!e) RaiseObjectNotSet();
  auto it = index_.find(e.get());
  if (it == index_.end()) Raise(kErrInvalidCall, kSource, "The element is not in the container");
  // Emptied, not erased, so the positions in index_ and cursor_ stay valid.
  slots_[it->second] = nullptr;
  index_.erase(it);
  ++holes_;
  // With 4 slots, the second delete gives 4 > 4 and leaves the holes; the third gives 6 > 4 and
  // compacts. The linear pass is thus paid for by the deletes before it.
  if (holes_ * 2 > slots_.size()) Compact();
}

void GraphicsContainer::DeleteAllElements() {
  slots_.clear();
  index_.clear();
  cursor_ = 0;
  holes_ = 0;
}

// Removes the holes, keeping the order; the iteration cursor keeps its place among the
// remaining elements.
void GraphicsContainer::Compact() {
  size_t out = 0;
  size_t cursor = 0;
  for (size_t i = 0; i < slots_.size(); ++i) {
    // The new cursor is the number of elements kept before the old one. For A, hole, B, hole, hole
    // with cursor_ 2, out is 1 here, so Next goes on with B. The test precedes the skip because
    // the cursor may stand on a hole.
    if (i == cursor_) cursor = out;
    if (!slots_[i]) continue;
    index_[slots_[i].get()] = out;
    slots_[out++] = std::move(slots_[i]);
  }
  // A cursor at the end matches no i above; it moves to the new end, so a finished walk does not
  // start over.
  if (cursor_ >= slots_.size()) cursor = out;
  slots_.resize(out);
  cursor_ = cursor;
  holes_ = 0;
}

void GraphicsContainer::UpdateElement(const Ref<IElement>& e) {
  if (!e) RaiseObjectNotSet();
  ++updates_;
}

Ref<IElement> GraphicsContainer::Next() {
  while (cursor_ < slots_.size()) {
    const auto& e = slots_[cursor_++];
    if (e) return e;
  }
  return nullptr;
}

void GraphicsContainer::MoveElementToGroup(const Ref<IElement>& e,
                                           const Ref<IGroupElement>& group) {
  if (!e || !group) RaiseObjectNotSet();
  // Into the group first: when the group refuses it, the container keeps it.
  group->AddElement(e);
  // DeleteElement raises for an element that is not held, and e may never have been added here.
  if (Contains(e.get())) DeleteElement(e);
}

std::vector<Ref<IElement>> GraphicsContainer::Elements() const {
  std::vector<Ref<IElement>> out;
  out.reserve(index_.size());
  for (const auto& e : slots_)
    if (e) out.push_back(e);
  return out;
}

// ---- CompositeGraphicsLayer ---------------------------------------------------------------

Ref<GraphicsSubLayer> CompositeGraphicsLayer::SubLayer(int32_t index) const {
  if (index < 0 || index >= Count()) Raise(kErrSubscript, "CompositeGraphicsLayer");
  return subLayers_[static_cast<size_t>(index)];
}

Ref<ILayer> CompositeGraphicsLayer::Layer(int32_t index) const { return SubLayer(index); }

Ref<GraphicsSubLayer> CompositeGraphicsLayer::AddLayer(std::string name,
                                                       const Ref<ILayer>& featureLayer) {
  auto layer = New<GraphicsSubLayer>(std::move(name), featureLayer);
  subLayers_.push_back(layer);
  return layer;
}

Ref<GraphicsSubLayer> CompositeGraphicsLayer::FindLayer(std::string_view name) const {
  for (const auto& l : subLayers_)
    if (l->Name() == name) return l;
  return nullptr;
}

void CompositeGraphicsLayer::DeleteLayer(std::string_view name) {
  // Only the first match goes; a later layer of the same name stays and is the one found next.
  for (auto it = subLayers_.begin(); it != subLayers_.end(); ++it)
    if ((*it)->Name() == name) {
      subLayers_.erase(it);
      return;
    }
  Raise(kErrInvalidCall, "CompositeGraphicsLayer",
        "No graphics layer is named " + std::string(name));
}

bool CompositeGraphicsLayer::Holds(const GraphicsSubLayer& subLayer) const {
  return std::any_of(subLayers_.begin(), subLayers_.end(),
                     [&](const Ref<GraphicsSubLayer>& l) { return l.get() == &subLayer; });
}

// ---- GraphicsSelection --------------------------------------------------------------------

Ref<IElement> GraphicsSelection::SelectedElement(int32_t index) const {
  if (index < 0 || index >= ElementSelectionCount()) Raise(kErrSubscript, "GraphicsSelection");
  return selected_[static_cast<size_t>(index)];
}

void GraphicsSelection::SelectElement(const Ref<IElement>& e) {
  if (!e) RaiseObjectNotSet();
  // Selecting an element again is no error; it keeps its first place.
  for (const auto& s : selected_)
    if (s.get() == e.get()) return;
  selected_.push_back(e);
}

}  // namespace platform
