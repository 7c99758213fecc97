// The common controls: image list and list view with its column headers and items.
#include <algorithm>

#include "platform/forms/control_values.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace platform {

namespace {

// Marked noreturn, as are the two helpers below, so callers may go on as if the check passed: Item
// by key, for example, indexes with i - 1 right after it and relies on i not being 0.
[[noreturn]] void RaiseOutOfBounds() {
  Raise(kErrIndexOutOfBounds, "platform", "Index out of bounds");
}
[[noreturn]] void RaiseNotFound() { Raise(kErrElementNotFound, "platform", "Element not found"); }
[[noreturn]] void RaiseKeyNotUnique() {
  Raise(kErrKeyNotUnique, "platform", "Key is not unique in collection");
}

// Collections of the common controls count from 1; these find and check their positions.
template <class T>
T& At(const std::vector<std::unique_ptr<T>>& items, int32_t index) {
  // The check runs on the signed index before the cast; 0 or a negative number would otherwise
  // turn into a huge size_t. With 3 items, 1 to 3 pass and map to slots 0 to 2.
  if (index < 1 || index > static_cast<int32_t>(items.size())) RaiseOutOfBounds();
  return *items[static_cast<size_t>(index - 1)];
}

// Finds an item by address and returns its 1-based position, or 0 when the vector does not hold
// it. The Index methods call this on each read instead of storing a number, so inserts and
// removals need no renumbering, at the cost of a linear search.
template <class T>
int32_t PositionOf(const std::vector<std::unique_ptr<T>>& items, const T* item) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].get() == item) return static_cast<int32_t>(i) + 1;
  return 0;
}

// Returns the 1-based position of the key, or 0 when absent. Keys are compared exactly.
template <class T>
int32_t PositionOfKey(const std::vector<std::unique_ptr<T>>& items, std::string_view key) {
  // An empty key means no key. It matches nothing, so any number of keyless items can live in one
  // collection without failing the uniqueness check in InsertPosition.
  if (key.empty()) return 0;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i]->Key() == key) return static_cast<int32_t>(i) + 1;
  return 0;
}

// Where Add inserts: index -1 appends, 1 .. Count + 1 inserts before; a given key is new.
template <class T>
size_t InsertPosition(const std::vector<std::unique_ptr<T>>& items, int32_t index,
                      std::string_view key) {
  // The key is checked before the index, so a call with both wrong reports the duplicate key. The
  // result is a 0-based slot: with 3 items, index 2 gives slot 1, while 4 and -1 both give slot 3,
  // the end; 0 and 5 raise.
  if (PositionOfKey(items, key) != 0) RaiseKeyNotUnique();
  if (index == -1) return items.size();
  if (index < 1 || index > static_cast<int32_t>(items.size()) + 1) RaiseOutOfBounds();
  return static_cast<size_t>(index - 1);
}

}  // namespace

// ---- Image list ---------------------------------------------------------------------------

int32_t ListImage::Index() const { return PositionOf(owner_->images_, this); }

// The picture, key and index are all checked before anything is created, so a failing call leaves
// the collection as it was. The vector owns the image through a pointer, so the returned reference
// survives later inserts that shift the slots and ends when the image is removed.
ListImage& ListImageCollection::Add(int32_t index, std::string key, Ref<StdPicture> picture) {
  if (!picture) RaiseObjectNotSet();
  const size_t at = InsertPosition(images_, index, key);
  auto* image = new ListImage(this, std::move(key), std::move(picture));
  images_.insert(images_.begin() + static_cast<std::ptrdiff_t>(at),
                 std::unique_ptr<ListImage>(image));
  owner_.Notify("ListImages");
  return *image;
}

ListImage& ListImageCollection::Item(int32_t index) const { return At(images_, index); }

ListImage& ListImageCollection::Item(std::string_view key) const {
  const int32_t i = IndexOf(key);
  if (i == 0) RaiseNotFound();
  return *images_[static_cast<size_t>(i - 1)];
}

// Returns 0 for an unknown key instead of raising, which ListView::CheckIcon uses as its test for
// presence.
int32_t ListImageCollection::IndexOf(std::string_view key) const {
  return PositionOfKey(images_, key);
}

// Remove and Clear call this before touching the images. The count in bound_ is kept by
// ListView::Bind, one for each Icons or SmallIcons slot that points at this list.
void ListImageCollection::CheckUnbound() const {
  if (owner_.bound_ > 0)
    Raise(kErrImageListBound, "platform",
          "ImageList cannot be modified while another control is bound to it");
}

void ListImageCollection::Remove(int32_t index) {
  CheckUnbound();
  // Called only for its range check; the erase below would be undefined for an index outside the
  // vector.
  At(images_, index);
  images_.erase(images_.begin() + (index - 1));
  owner_.Notify("ListImages");
}

void ListImageCollection::Remove(std::string_view key) {
  const int32_t i = IndexOf(key);
  if (i == 0) RaiseNotFound();
  // Goes through the index version so that the bound check and the notification apply here too.
  // The key is looked up first, so an unknown key raises not found even while the list is bound.
  Remove(i);
}

void ListImageCollection::Clear() {
  CheckUnbound();
  images_.clear();
  owner_.Notify("ListImages");
}

ImageList::ImageList(Form& form, const ControlDesign& design) : Control(form, design, kBackColor) {}

ImageList::~ImageList() = default;

// Names are matched in lower case. Each return assigns the value and then yields true through the
// comma operator; false means the name is not one of the properties handled here.
bool ImageList::GetOwn(std::string_view name, Variant& value) const {
  if (name == "imagewidth") return value = imageWidth_, true;
  if (name == "imageheight") return value = imageHeight_, true;
  if (name == "maskcolor") return value = maskColor_, true;
  if (name == "usemaskcolor") return value = useMaskColor_, true;
  return false;
}

bool ImageList::SetOwn(std::string_view name, const Variant& value) {
  if (name == "imagewidth" || name == "imageheight") {
    // The image size is fixed once the list holds images.
    if (images_.Count() > 0)
      Raise(35611, "platform", "Property is read-only if image list contains images");
    if (name == "imagewidth") return Update(imageWidth_, value.ToLong(), "ImageWidth"), true;
    return Update(imageHeight_, value.ToLong(), "ImageHeight"), true;
  }
  if (name == "maskcolor") return Update(maskColor_, value.ToLong(), "MaskColor"), true;
  if (name == "usemaskcolor") return Update(useMaskColor_, value.ToBool(), "UseMaskColor"), true;
  return false;
}

// ---- Column headers -----------------------------------------------------------------------

int32_t ColumnHeader::Index() const { return PositionOf(owner_.columns_.columns_, this); }

void ColumnHeader::SetText(std::string text) {
  owner_.Update(text_, std::move(text), "ColumnHeaders");
}

void ColumnHeader::SetWidth(int32_t twips) {
  // Zero is allowed; only a negative width raises, and it does so before the stored width changes.
  if (twips < 0) RaiseInvalidValue(owner_.Name());
  owner_.Update(width_, twips, "ColumnHeaders");
}

ColumnHeader& ColumnHeaderCollection::Add(int32_t index, std::string key, std::string text,
                                          int32_t width) {
  const size_t at = InsertPosition(columns_, index, key);
  auto* column = new ColumnHeader(owner_, std::move(key), std::move(text), width);
  columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(at),
                  std::unique_ptr<ColumnHeader>(column));
  owner_.Notify("ColumnHeaders");
  return *column;
}

ColumnHeader& ColumnHeaderCollection::Item(int32_t index) const { return At(columns_, index); }

ColumnHeader& ColumnHeaderCollection::Item(std::string_view key) const {
  const int32_t i = PositionOfKey(columns_, key);
  if (i == 0) RaiseNotFound();
  return *columns_[static_cast<size_t>(i - 1)];
}

void ColumnHeaderCollection::Remove(int32_t index) {
  // Raises for a bad index before the erase; the returned header is not needed.
  At(columns_, index);
  columns_.erase(columns_.begin() + (index - 1));
  owner_.Notify("ColumnHeaders");
}

void ColumnHeaderCollection::Clear() {
  columns_.clear();
  owner_.Notify("ColumnHeaders");
}

// ---- List items ---------------------------------------------------------------------------

int32_t ListItem::Index() const { return PositionOf(owner_.items_.items_, this); }

void ListItem::SetText(std::string text) { owner_.Update(text_, std::move(text), "ListItems"); }

std::string ListItem::SubItems(int32_t i) const {
  // Sub-items number one fewer than the columns: with 3 columns i may be 1 or 2, and with one
  // column or none every i raises. A valid i beyond the stored texts reads as empty, since storage
  // grows only when SetSubItems writes.
  if (i < 1 || i >= owner_.columns_.Count()) RaiseInvalidValue(owner_.Name());
  return static_cast<size_t>(i) <= subItems_.size() ? subItems_[static_cast<size_t>(i - 1)]
                                                    : std::string();
}

void ListItem::SetSubItems(int32_t i, std::string text) {
  if (i < 1 || i >= owner_.columns_.Count()) RaiseInvalidValue(owner_.Name());
  // Grows just far enough for slot i - 1 to exist before it is referenced. Writing sub-item 2 of a
  // fresh item makes two slots and leaves the first empty.
  if (subItems_.size() < static_cast<size_t>(i)) subItems_.resize(static_cast<size_t>(i));
  owner_.Update(subItems_[static_cast<size_t>(i - 1)], std::move(text), "ListItems");
}

void ListItem::SetIcon(const Variant& icon) {
  // The check comes first, so an icon the bound list lacks raises and the item keeps its old one.
  owner_.CheckIcon(icon, owner_.icons_);
  owner_.Update(icon_, icon, "ListItems");
}

void ListItem::SetSmallIcon(const Variant& icon) {
  owner_.CheckIcon(icon, owner_.smallIcons_);
  owner_.Update(smallIcon_, icon, "ListItems");
}

// Keeps the item flags and the list view's current row in step. Selecting makes this item current;
// in a single-select list the other flags are cleared directly, so one call sends one notification
// however many items change.
void ListItem::SetSelected(bool selected) {
  if (selected == selected_) return;
  if (selected && !owner_.multiSelect_)
    for (auto& other : owner_.items_.items_) other->selected_ = false;
  // Must be set before the search below, or a deselected item would find itself again. Example:
  // with A, B and C selected and C current, deselecting C makes A current, the first selected one
  // in list order.
  selected_ = selected;
  if (selected) {
    owner_.selected_ = this;
  } else if (owner_.selected_ == this) {
    // The current row moves to another selected one, if any.
    owner_.selected_ = nullptr;
    for (auto& other : owner_.items_.items_)
      if (other->selected_) {
        owner_.selected_ = other.get();
        break;
      }
  }
  owner_.Notify("Selected");
}

ListItem& ListItemCollection::Add(int32_t index, std::string key, std::string text,
                                  const Variant& icon, const Variant& smallIcon) {
  // Position, key and both icons are checked before the item is created, so a failure adds
  // nothing.
  const size_t at = InsertPosition(items_, index, key);
  owner_.CheckIcon(icon, owner_.icons_);
  owner_.CheckIcon(smallIcon, owner_.smallIcons_);
  auto* item = new ListItem(owner_, std::move(key), std::move(text));
  item->icon_ = icon;
  item->smallIcon_ = smallIcon;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::unique_ptr<ListItem>(item));
  owner_.Notify("ListItems");
  return *item;
}

ListItem& ListItemCollection::Item(int32_t index) const { return At(items_, index); }

ListItem& ListItemCollection::Item(std::string_view key) const {
  const int32_t i = PositionOfKey(items_, key);
  if (i == 0) RaiseNotFound();
  return *items_[static_cast<size_t>(i - 1)];
}

void ListItemCollection::Remove(int32_t index) {
  ListItem& item = At(items_, index);
  // Deselecting while the item still exists lets SetSelected hand the current row to another
  // selected item. The erase destroys the item, so selected_ must no longer point at it by then.
  if (item.selected_) item.SetSelected(false);
  if (owner_.selected_ == &item) owner_.selected_ = nullptr;
  items_.erase(items_.begin() + (index - 1));
  owner_.Notify("ListItems");
}

void ListItemCollection::Clear() {
  // Reset before the items are destroyed, so the current row never points at a dead item.
  owner_.selected_ = nullptr;
  items_.clear();
  owner_.Notify("ListItems");
}

// ---- List view ----------------------------------------------------------------------------

ListView::ListView(Form& form, const ControlDesign& design)
    : Control(form, design, kWindowed | kBackColor | kForeColor | kFont) {
  SetBackColor(kSysWindow);
  SetForeColor(kSysWindowText);
}

// The list views and image lists of a form go together when it unloads, so neither touches
// the other on the way out.
ListView::~ListView() = default;

// Null clears the whole selection, in a multi-select list too. With an item, other selected rows
// stay selected only when MultiSelect is on.
void ListView::SetSelectedItem(ListItem* item) {
  if (!item) {
    for (auto& i : items_.items_) i->selected_ = false;
    selected_ = nullptr;
    Notify("Selected");
    return;
  }
  // Checked before SetSelected, which works on the item's own list view and would otherwise change
  // the selection of a different one.
  if (&item->owner_ != this) Raise(kErrInvalidCall, "platform", "The item is not in " + Name());
  item->SetSelected(true);
  // SetSelected returns early for an item that is already selected, so the current row is moved
  // here; in a multi-select list this is how it passes from one selected item to another.
  Update(selected_, item, "Selected");
}

// Shared by Icons and SmallIcons; slot is the member to change. The old list's count drops and the
// new one's rises, and null on either side is skipped. A list used in both slots counts 2, so it
// stays locked against removal until both let go.
void ListView::Bind(ImageList*& slot, ImageList* list, std::string_view property) {
  if (slot == list) return;
  if (slot) --slot->bound_;
  slot = list;
  if (slot) ++slot->bound_;
  Notify(property);
}

void ListView::SetIcons(ImageList* list) { Bind(icons_, list, "Icons"); }
void ListView::SetSmallIcons(ImageList* list) { Bind(smallIcons_, list, "SmallIcons"); }

void ListView::CheckIcon(const Variant& icon, const ImageList* list) const {
  // Without a bound list there is nothing to check against, so any icon passes; an Empty value
  // means no icon.
  if (!list || icon.IsEmpty()) return;
  // A string is always taken as a key, so "2" looks for an image with that key, not the second
  // image. Other values are converted to a number and must lie in 1 to Count.
  if (icon.IsString()) {
    if (!icon.AsString().empty() && list->ListImages().IndexOf(icon.AsString()) == 0)
      RaiseNotFound();
    return;
  }
  const int32_t i = icon.ToLong();
  if (i < 1 || i > list->ListImages().Count()) RaiseOutOfBounds();
}

bool ListView::GetOwn(std::string_view name, Variant& value) const {
  if (name == "view") return value = view_, true;
  if (name == "multiselect") return value = multiSelect_, true;
  if (name == "fullrowselect") return value = fullRowSelect_, true;
  // The image list is reported by its control name, the same form SetOwn accepts.
  if (name == "icons") return value = icons_ ? icons_->Name() : std::string(), true;
  if (name == "smallicons") return value = smallIcons_ ? smallIcons_->Name() : std::string(), true;
  return false;
}

bool ListView::SetOwn(std::string_view name, const Variant& value) {
  if (name == "view") return Update(view_, value.ToLong(), "View"), true;
  if (name == "multiselect") return Update(multiSelect_, value.ToBool(), "MultiSelect"), true;
  if (name == "fullrowselect") return Update(fullRowSelect_, value.ToBool(), "FullRowSelect"), true;
  if (name == "icons" || name == "smallicons") {
    // By the image list's name, as a design names it; empty for none.
    ImageList* list = nullptr;
    if (const std::string n = value.ToText(); !n.empty()) list = &Parent().Get<ImageList>(n);
    // The conditional runs one of the two setters, then the comma yields true; both setters go
    // through Bind, which keeps the bound counts right.
    return name == "icons" ? SetIcons(list) : SetSmallIcons(list), true;
  }
  return false;
}

}  // namespace platform
