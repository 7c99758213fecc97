#pragma once
// The controls of a form, named after the host's controls and members. A control belongs to
// its form, which makes it from the design when the form loads and destroys it when the form
// unloads. Code that changes a value raises the control's events only when the value really
// changes; a person's input comes through platform/forms/person.h. Every property a kind has
// can also be read and written by name (Property, SetProperty), as translation tables and
// parameter files do; a name the kind lacks raises 438.
//
// Indexes follow the host: list rows of combo and list boxes and tab numbers count from 0;
// list items, sub-items, column headers and images count from 1.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/color.h"
#include "platform/forms/common_dialog.h"
#include "platform/forms/design.h"
#include "platform/forms/picture.h"
#include "platform/runtime/variant.h"

namespace platform {

class Form;
class Control;
class ListItem;
class ColumnHeader;
class ImageList;
class PersonInput;  // person.cpp: a person's input

// Error numbers of the controls.
inline constexpr int32_t kErrInvalidPropertyValue = 380;
inline constexpr int32_t kErrInvalidPropertyIndex = 381;
inline constexpr int32_t kErrIndexOutOfBounds = 35600;
inline constexpr int32_t kErrElementNotFound = 35601;
inline constexpr int32_t kErrKeyNotUnique = 35602;
inline constexpr int32_t kErrImageListBound = 35617;

enum class Event : int16_t {
  Click,
  DblClick,
  Change,
  GotFocus,
  LostFocus,
  MouseDown,
  MouseUp,
  ItemClick,    // list view: Item
  ColumnClick,  // list view: Column
  SpinUp,
  SpinDown,
};
// "Click", "DblClick", ...: the second half of a handler's name, "CmdOK_Click".
const char* EventName(Event event);

// What a handler receives. Index is the element's index in its control array (-1 outside).
struct EventArgs {
  Control* control = nullptr;
  int16_t Index = -1;
  int16_t Button = 0;  // mouse: 1 left, 2 right, 4 middle
  int16_t Shift = 0;
  float X = 0, Y = 0;  // twips
  ListItem* Item = nullptr;
  ColumnHeader* Column = nullptr;
  int16_t PreviousTab = 0;  // tabbed dialog's Click
};

class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  ControlKind Kind() const { return kind_; }
  const std::string& Name() const { return name_; }
  int16_t Index() const { return index_; }  // -1 outside control arrays
  Form& Parent() const { return *form_; }
  Control* Container() const { return container_; }  // nullptr: the form itself
  int16_t TabPage() const { return tab_; }           // page of a tabbed-dialog container

  // Geometry in twips of the container.
  int32_t Left() const { return at_.left; }
  int32_t Top() const { return at_.top; }
  int32_t Width() const { return at_.width; }
  int32_t Height() const { return at_.height; }
  void Move(int32_t left, int32_t top, int32_t width, int32_t height);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  const std::string& ToolTipText() const { return toolTip_; }
  void SetToolTipText(std::string text);
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  // On the screen when its form is: visible itself, its containers visible, and each on its
  // tabbed dialog's current page.
  bool Shown() const;
  // Enabled with all its containers.
  bool EnabledInContext() const;
  // A kind that takes the focus, shown and enabled in context.
  bool CanFocus() const;
  // Moves the focus here (LostFocus on the control that had it, then GotFocus here); raises
  // 5 when the control cannot take the focus.
  void SetFocus();
  void Refresh();

  // Generic access by the host's property names (case-insensitive). Unknown names raise 438;
  // values convert as the host converts them (13 when they do not, 380 when out of range).
  Variant Property(std::string_view name) const;
  void SetProperty(std::string_view name, const Variant& value);

  // What a kind has of the properties kept here.
  enum Feature : uint32_t {
    kGeometry = 1u << 0,
    kVisible = 1u << 1,
    kEnabled = 1u << 2,
    kToolTip = 1u << 3,
    kCaption = 1u << 4,
    kBackColor = 1u << 5,
    kForeColor = 1u << 6,
    kFont = 1u << 7,
    kPicture = 1u << 8,
    kWindowed = kGeometry | kVisible | kEnabled | kToolTip,
  };

 protected:
  Control(Form& form, const ControlDesign& design, uint32_t features);

  // Properties shared by several kinds; a kind lifts those it has into its public members.
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string text);
  int32_t BackColor() const { return backColor_; }
  void SetBackColor(int32_t oleColor);
  int32_t ForeColor() const { return foreColor_; }
  void SetForeColor(int32_t oleColor);
  const StdFont& Font() const { return font_; }
  void SetFont(const StdFont& font);
  const Ref<StdPicture>& Picture() const { return picture_; }
  void SetPicture(Ref<StdPicture> picture);

  // A kind's own properties by lower-case name: false when it has none of that name.
  virtual bool GetOwn(std::string_view name, Variant& value) const;
  virtual bool SetOwn(std::string_view name, const Variant& value);
  virtual bool TakesFocus() const { return false; }

  // Tells the observers of a change; and a handy setter that does so on a real change.
  void Notify(std::string_view property);
  template <class T, class U>
  bool Update(T& field, U&& value, std::string_view property) {
    if (field == value) return false;
    field = std::forward<U>(value);
    Notify(property);
    return true;
  }
  // Raises an event through the form's dispatcher (not while the design is applied).
  void RaiseEvent(Event event, EventArgs args = {});
  bool Has(uint32_t feature) const { return (features_ & feature) == feature; }

 private:
  friend class Form;
  friend class PersonInput;
  Form* form_;
  ControlKind kind_;
  std::string name_;
  int16_t index_;
  Control* container_ = nullptr;
  int16_t tab_;
  uint32_t features_;
  Twips at_;
  bool visible_ = true, enabled_ = true;
  std::string toolTip_, tag_, caption_;
  int32_t backColor_ = kSysButtonFace, foreColor_ = kSysButtonText;
  StdFont font_;
  Ref<StdPicture> picture_;
};

// ---- Simple controls ----------------------------------------------------------------------

class Label final : public Control {
 public:
  Label(Form& form, const ControlDesign& design);
  using Control::BackColor, Control::SetBackColor, Control::ForeColor, Control::SetForeColor;
  using Control::Caption, Control::SetCaption, Control::Font, Control::SetFont;
  int32_t Alignment() const { return alignment_; }  // 0 left, 1 right, 2 centre
  void SetAlignment(int32_t a) { Update(alignment_, a, "Alignment"); }
  int32_t BackStyle() const { return backStyle_; }  // 0 transparent, 1 opaque
  void SetBackStyle(int32_t s) { Update(backStyle_, s, "BackStyle"); }

 protected:
  bool GetOwn(std::string_view name, Variant& value) const override;
  bool SetOwn(std::string_view name, const Variant& value) override;

 private:
  int32_t alignment_ = 0, backStyle_ = 1;
};

class Frame final : public Control {
 public:
  Frame(Form& form, const ControlDesign& design);
  using Control::BackColor, Control::SetBackColor, Control::ForeColor, Control::SetForeColor;
  using Control::Caption, Control::SetCaption, Control::Font, Control::SetFont;
};

// Text box, standard or Microsoft Forms. Every change of Text raises Change.
class TextBox final : public Control {
 public:
  TextBox(Form& form, const ControlDesign& design);
  using Control::BackColor, Control::SetBackColor, Control::ForeColor, Control::SetForeColor;
  using Control::Font, Control::SetFont;
  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  bool Locked() const { return locked_; }
  void SetLocked(bool l) { Update(locked_, l, "Locked"); }
  bool MultiLine() const { return multiLine_; }

 protected:
  bool GetOwn(std::string_view name, Variant& value) const override;
  bool SetOwn(std::string_view name, const Variant& value) override;
  bool TakesFocus() const override { return true; }

 private:
  std::string text_;
  bool locked_ = false, multiLine_ = false;
};

// Command button; in graphical style (Style 1) it shows its Picture and BackColor.
class CommandButton final : public Control {
 public:
  CommandButton(Form& form, const ControlDesign& design);
  using Control::BackColor, Control::SetBackColor, Control::Caption, Control::SetCaption;
  using Control::Font, Control::SetFont, Control::Picture, Control::SetPicture;
  int32_t Style() const { return style_; }  // 0 standard, 1 graphical
  // Setting Value to True clicks the button.
  bool Value() const { return false; }
  void SetValue(bool value);
  // A picture's pixels of MaskColor are transparent when UseMaskColor is set.
  int32_t MaskColor() const { return maskColor_; }
  bool UseMaskColor() const { return useMaskColor_; }

 protected:
  bool GetOwn(std::string_view name, Variant& value) const override;
  bool SetOwn(std::string_view name, const Variant& value) override;
  bool TakesFocus() const override { return true; }

 private:
  int32_t style_ = 0, maskColor_ = 0xC0C0C0;
  bool useMaskColor_ = false;
};

// Option button, standard or Microsoft Forms. The buttons of one container (and, for the
// Microsoft Forms ones, one GroupName) form a group: setting one clears the others. Setting
// Value to True raises Click; the Microsoft Forms buttons raise Change on every button whose
// value changes.
class OptionButton final : public Control {
 public:
  OptionButton(Form& form, const ControlDesign& design);
  using Control::BackColor, Control::SetBackColor, Control::ForeColor, Control::SetForeColor;
  using Control::Caption, Control::SetCaption, Control::Font, Control::SetFont;
  bool Value() const { return value_; }
  void SetValue(bool value);
  const std::string& GroupName() const { return groupName_; }
  std::vector<OptionButton*> Group() const;

 protected:
  bool GetOwn(std::string_view name, Variant& value) const override;
  bool SetOwn(std::string_view name, const Variant& value) override;
  bool TakesFocus() const override { return true; }

 private:
  bool value_ = false;
  std::string groupName_;
};

// Check box (standard or Microsoft Forms) and the Microsoft Forms toggle button. The
// standard box's Value is 0, 1 or 2 (grey) and a change raises Click; the Microsoft Forms
// Value is True, False or Null and a change raises Change, then Click.
class CheckBox final : public Control {
 public:
  CheckBox(Form& form, const ControlDesign& design);
  using Control::BackColor, Control::SetBackColor, Control::ForeColor, Control::SetForeColor;
  using Control::Caption, Control::SetCaption, Control::Font, Control::SetFont;
  using Control::Picture, Control::SetPicture;  // toggle buttons
  const Variant& Value() const { return value_; }
  void SetValue(const Variant& value);
  // Ticked or pressed: a non-zero number or True.
  bool Ticked() const;

 protected:
  bool GetOwn(std::string_view name, Variant& value) const override;
  bool SetOwn(std::string_view name, const Variant& value) override;
  bool TakesFocus() const override { return true; }

 private:
  bool Standard() const { return Kind() == ControlKind::CheckBox; }
  Variant value_;
};
using ToggleButton = CheckBox;

// Microsoft Forms spin button: Value within Min and Max (380 outside); a change raises
// Change. A person's arrow click moves by SmallChange and raises SpinUp or SpinDown.
class SpinButton final : public Control {
 public:
  SpinButton(Form& form, const ControlDesign& design);
  using Control::BackColor, Control::SetBackColor, Control::ForeColor, Control::SetForeColor;
  int32_t Min() const { return min_; }
  int32_t Max() const { return max_; }
  void SetMin(int32_t v) { Update(min_, v, "Min"); }
  void SetMax(int32_t v) { Update(max_, v, "Max"); }
  int32_t Value() const { return value_; }
  void SetValue(int32_t value);
  int32_t SmallChange() const { return smallChange_; }

 protected:
  bool GetOwn(std::string_view name, Variant& value) const override;
  bool SetOwn(std::string_view name, const Variant& value) override;
  bool TakesFocus() const override { return true; }

 private:
  int32_t min_ = 0, max_ = 100, value_ = 0, smallChange_ = 1;
};

// ---- Lists --------------------------------------------------------------------------------

// Combo box, standard or Microsoft Forms. Styles: standard 0 drop-down combo, 1 simple
// combo, 2 drop-down list; Microsoft Forms 0 drop-down combo, 2 drop-down list. A new Text
// raises Change and chooses the row of that text, if any; a change of the chosen row raises
// Click (standard) or Change and Click (Microsoft Forms). A drop-down list takes only a text
// of one of its rows (383 standard, 380 Microsoft Forms).
class ComboBox final : public Control {
 public:
  ComboBox(Form& form, const ControlDesign& design);
  using Control::BackColor, Control::SetBackColor, Control::ForeColor, Control::SetForeColor;
  using Control::Font, Control::SetFont;
  int32_t Style() const { return style_; }
  bool DropDownList() const { return style_ == 2; }
  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  int32_t ListIndex() const { return listIndex_; }  // -1: no row chosen
  void SetListIndex(int32_t row);                   // 380 outside -1 .. ListCount - 1
  int32_t ListCount() const { return static_cast<int32_t>(rows_.size()); }
  const std::string& List(int32_t row) const;  // 381 outside the rows
  void SetList(int32_t row, std::string text);
  void AddItem(std::string item, int32_t index = -1);  // -1: at the end
  void RemoveItem(int32_t row);
  // Removes every row; a drop-down list also loses its text, an editable one keeps it.
  void Clear();

 protected:
  bool GetOwn(std::string_view name, Variant& value) const override;
  bool SetOwn(std::string_view name, const Variant& value) override;
  bool TakesFocus() const override { return true; }

 private:
  bool Ms() const { return Kind() == ControlKind::MSComboBox; }
  // The new row and text; events as the box raises them for a change by text or by row.
  void Choose(int32_t row, std::string text, bool byText);
  int32_t style_ = 0;
  int32_t showDropButtonWhen_ = 2;  // always
  std::string text_;
  int32_t listIndex_ = -1;
  std::vector<std::string> rows_;
};

// A list box's rows as a table: one row per entry, one cell per column.
using ListTable = std::vector<std::vector<Variant>>;

// List box, standard or Microsoft Forms: rows of ColumnCount cells (the first shown as the
// row's text; a column of width 0 in ColumnWidths is hidden), single or multi-select
// (MultiSelect 0 single, 1 simple, 2 extended). Code changes of the selection raise Click
// (standard) or Change, and Click for a single-select Microsoft Forms list.
class ListBox final : public Control {
 public:
  ListBox(Form& form, const ControlDesign& design);
  using Control::BackColor, Control::SetBackColor, Control::ForeColor, Control::SetForeColor;
  using Control::Font, Control::SetFont;
  int32_t ColumnCount() const { return columnCount_; }
  void SetColumnCount(int32_t n);
  // "0 pt;72 pt": widths in points, separated by ";"; a missing width shares what is left.
  const std::string& ColumnWidths() const { return columnWidths_; }
  void SetColumnWidths(std::string widths) {
    Update(columnWidths_, std::move(widths), "ColumnWidths");
  }
  int32_t MultiSelect() const { return multiSelect_; }

  int32_t ListCount() const { return static_cast<int32_t>(rows_.size()); }
  int32_t ListIndex() const { return listIndex_; }
  void SetListIndex(int32_t row);  // 380 outside -1 .. ListCount - 1
  // A cell; 381 outside the rows or columns. Cells not yet written read Null.
  const Variant& List(int32_t row, int32_t column = 0) const;
  void SetList(int32_t row, int32_t column, Variant value);
  // The whole content, rows by columns, and its transposed form (the host's Column).
  ListTable Table() const;
  void SetTable(const ListTable& rows);
  void SetColumn(const ListTable& columns);
  bool Selected(int32_t row) const;
  void SetSelected(int32_t row, bool selected);
  void AddItem(Variant item, int32_t index = -1);
  void RemoveItem(int32_t row);
  void Clear();
  // The current row's first cell as text, empty when no row is current.
  std::string Text() const;

 protected:
  bool GetOwn(std::string_view name, Variant& value) const override;
  bool SetOwn(std::string_view name, const Variant& value) override;
  bool TakesFocus() const override { return true; }

 private:
  friend class PersonInput;
  struct Row {
    std::vector<Variant> cells;
    bool selected = false;
  };
  bool Ms() const { return Kind() == ControlKind::MSListBox; }
  void CheckRow(int32_t row) const;
  void SelectionChanged(bool rowChanged);
  // Applies a new selection (and current row), raising the events once when it changed.
  void ApplySelection(const std::vector<bool>& selection, int32_t current);
  int32_t columnCount_ = 1, multiSelect_ = 0, listIndex_ = -1;
  std::string columnWidths_;
  std::vector<Row> rows_;
};

// ---- Image list ---------------------------------------------------------------------------

class ListImage {
 public:
  int32_t Index() const;  // from 1
  const std::string& Key() const { return key_; }
  const Ref<StdPicture>& Picture() const { return picture_; }

 private:
  friend class ListImageCollection;
  ListImage(class ListImageCollection* owner, std::string key, Ref<StdPicture> picture)
      : owner_(owner), key_(std::move(key)), picture_(std::move(picture)) {}
  class ListImageCollection* owner_;
  std::string key_;
  Ref<StdPicture> picture_;
};

class ListImageCollection {
 public:
  // Inserts at index (from 1; -1 appends). Keys, when given, are unique (35602); the
  // picture must be given (91). Adding is allowed while a list view uses the list.
  ListImage& Add(int32_t index, std::string key, Ref<StdPicture> picture);
  ListImage& Add(std::string key, Ref<StdPicture> picture) {
    return Add(-1, std::move(key), std::move(picture));
  }
  int32_t Count() const { return static_cast<int32_t>(images_.size()); }
  ListImage& Item(int32_t index) const;         // 35600 outside 1 .. Count
  ListImage& Item(std::string_view key) const;  // 35601 for an unknown key
  // The position of a key, 0 when absent.
  int32_t IndexOf(std::string_view key) const;
  // Removing and clearing raise 35617 while a list view uses the list.
  void Remove(int32_t index);
  void Remove(std::string_view key);
  void Clear();

 private:
  friend class ImageList;
  friend class ListImage;
  explicit ListImageCollection(ImageList& owner) : owner_(owner) {}
  void CheckUnbound() const;
  ImageList& owner_;
  std::vector<std::unique_ptr<ListImage>> images_;
};

class ImageList final : public Control {
 public:
  ImageList(Form& form, const ControlDesign& design);
  ~ImageList() override;
  using Control::BackColor, Control::SetBackColor;
  ListImageCollection& ListImages() { return images_; }
  const ListImageCollection& ListImages() const { return images_; }
  int32_t ImageWidth() const { return imageWidth_; }
  int32_t ImageHeight() const { return imageHeight_; }
  int32_t MaskColor() const { return maskColor_; }
  bool UseMaskColor() const { return useMaskColor_; }
  // The list views that show this list's images (as Icons or SmallIcons).
  int BoundCount() const { return bound_; }

 protected:
  bool GetOwn(std::string_view name, Variant& value) const override;
  bool SetOwn(std::string_view name, const Variant& value) override;

 private:
  friend class ListView;
  friend class ListImageCollection;
  ListImageCollection images_{*this};
  int32_t imageWidth_ = 16, imageHeight_ = 16, maskColor_ = 0xC0C0C0;
  bool useMaskColor_ = true;
  int bound_ = 0;
};

// ---- List view ----------------------------------------------------------------------------

class ListView;

class ColumnHeader {
 public:
  int32_t Index() const;  // from 1
  const std::string& Key() const { return key_; }
  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  int32_t Width() const { return width_; }  // twips; 0 hides the column
  void SetWidth(int32_t twips);

 private:
  friend class ColumnHeaderCollection;
  ColumnHeader(ListView& owner, std::string key, std::string text, int32_t width)
      : owner_(owner), key_(std::move(key)), text_(std::move(text)), width_(width) {}
  ListView& owner_;
  std::string key_, text_;
  int32_t width_;
};

class ColumnHeaderCollection {
 public:
  ColumnHeader& Add(int32_t index = -1, std::string key = {}, std::string text = {},
                    int32_t width = 1440);
  int32_t Count() const { return static_cast<int32_t>(columns_.size()); }
  ColumnHeader& Item(int32_t index) const;  // from 1; 35600 outside
  ColumnHeader& Item(std::string_view key) const;
  void Remove(int32_t index);
  void Clear();

 private:
  friend class ListView;
  friend class ColumnHeader;
  explicit ColumnHeaderCollection(ListView& owner) : owner_(owner) {}
  ListView& owner_;
  std::vector<std::unique_ptr<ColumnHeader>> columns_;
};

// A row of a list view: its Text (column 1), SubItems (columns 2 on, numbered from 1), the
// icon and small icon (an image list key, or an image's index), and its selection.
class ListItem {
 public:
  int32_t Index() const;  // from 1
  const std::string& Key() const { return key_; }
  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  // Sub-item i, 1 .. column count - 1 (380 outside); not yet written reads empty.
  std::string SubItems(int32_t i) const;
  void SetSubItems(int32_t i, std::string text);
  // How many sub-items have been written (the host's ListSubItems.Count).
  int32_t SubItemCount() const { return static_cast<int32_t>(subItems_.size()); }
  // An icon is a key or an index of the list's image list; a key it does not hold raises
  // 35601 while an image list is set.
  const Variant& Icon() const { return icon_; }
  void SetIcon(const Variant& icon);
  const Variant& SmallIcon() const { return smallIcon_; }
  void SetSmallIcon(const Variant& icon);
  bool Selected() const { return selected_; }
  void SetSelected(bool selected);
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

 private:
  friend class ListItemCollection;
  friend class ListView;
  ListItem(ListView& owner, std::string key, std::string text)
      : owner_(owner), key_(std::move(key)), text_(std::move(text)) {}
  ListView& owner_;
  std::string key_, text_, tag_;
  std::vector<std::string> subItems_;
  Variant icon_, smallIcon_;
  bool selected_ = false;
};

class ListItemCollection {
 public:
  // Inserts at index (from 1; -1 appends). A key, when given, is unique (35602).
  ListItem& Add(int32_t index = -1, std::string key = {}, std::string text = {},
                const Variant& icon = {}, const Variant& smallIcon = {});
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  ListItem& Item(int32_t index) const;         // from 1; 35600 outside
  ListItem& Item(std::string_view key) const;  // 35601 for an unknown key
  void Remove(int32_t index);
  void Clear();

 private:
  friend class ListView;
  friend class ListItem;
  explicit ListItemCollection(ListView& owner) : owner_(owner) {}
  ListView& owner_;
  std::vector<std::unique_ptr<ListItem>> items_;
};

// List view of the common controls. The report view (View 3) shows column headers and rows
// with their small icons. Code changes raise no events; a person's click on a row raises
// ItemClick and Click, on a header ColumnClick.
class ListView final : public Control {
 public:
  ListView(Form& form, const ControlDesign& design);
  ~ListView() override;
  using Control::BackColor, Control::SetBackColor, Control::ForeColor, Control::SetForeColor;
  using Control::Font, Control::SetFont;
  ColumnHeaderCollection& ColumnHeaders() { return columns_; }
  ListItemCollection& ListItems() { return items_; }
  const ColumnHeaderCollection& ColumnHeaders() const { return columns_; }
  const ListItemCollection& ListItems() const { return items_; }
  // The current row; nullptr when none. Setting one selects it.
  ListItem* SelectedItem() const { return selected_; }
  void SetSelectedItem(ListItem* item);
  // The image lists of icons and small icons; nullptr: none.
  ImageList* Icons() const { return icons_; }
  void SetIcons(ImageList* list);
  ImageList* SmallIcons() const { return smallIcons_; }
  void SetSmallIcons(ImageList* list);
  int32_t View() const { return view_; }  // 0 icons, 1 small icons, 2 list, 3 report
  bool MultiSelect() const { return multiSelect_; }
  bool FullRowSelect() const { return fullRowSelect_; }

 protected:
  bool GetOwn(std::string_view name, Variant& value) const override;
  bool SetOwn(std::string_view name, const Variant& value) override;
  bool TakesFocus() const override { return true; }

 private:
  friend class ListItem;
  friend class ListItemCollection;
  friend class ColumnHeader;
  friend class ColumnHeaderCollection;
  friend class PersonInput;
  void Bind(ImageList*& slot, ImageList* list, std::string_view property);
  void CheckIcon(const Variant& icon, const ImageList* list) const;
  ColumnHeaderCollection columns_{*this};
  ListItemCollection items_{*this};
  ListItem* selected_ = nullptr;
  ImageList* icons_ = nullptr;
  ImageList* smallIcons_ = nullptr;
  int32_t view_ = 3;
  bool multiSelect_ = false, fullRowSelect_ = false;
};

// ---- Tabbed dialog ------------------------------------------------------------------------

// Controls placed in it name a tab page; only the current tab's page shows. A new Tab
// raises Click with the previous tab.
class SSTab final : public Control {
 public:
  SSTab(Form& form, const ControlDesign& design);
  using Control::BackColor, Control::SetBackColor, Control::ForeColor, Control::SetForeColor;
  using Control::Font, Control::SetFont;
  int16_t Tabs() const { return static_cast<int16_t>(captions_.size()); }
  void SetTabs(int16_t count);
  int16_t Tab() const { return tab_; }
  void SetTab(int16_t tab);                          // 380 outside 0 .. Tabs - 1
  const std::string& TabCaption(int16_t tab) const;  // 381 outside
  void SetTabCaption(int16_t tab, std::string caption);
  int16_t TabsPerRow() const { return tabsPerRow_; }
  // The current tab's caption.
  const std::string& Caption() const { return TabCaption(tab_); }

 protected:
  bool GetOwn(std::string_view name, Variant& value) const override;
  bool SetOwn(std::string_view name, const Variant& value) override;
  bool TakesFocus() const override { return true; }

 private:
  std::vector<std::string> captions_{""};
  int16_t tab_ = 0, tabsPerRow_ = 4;
};

// ---- Graphical controls -------------------------------------------------------------------

// The host's Line control (named apart from the geometry's Line).
class LineControl final : public Control {
 public:
  LineControl(Form& form, const ControlDesign& design);
  int32_t X1() const { return x1_; }
  int32_t Y1() const { return y1_; }
  int32_t X2() const { return x2_; }
  int32_t Y2() const { return y2_; }
  int32_t BorderColor() const { return borderColor_; }
  int32_t BorderWidth() const { return borderWidth_; }  // pixels

 protected:
  bool GetOwn(std::string_view name, Variant& value) const override;
  bool SetOwn(std::string_view name, const Variant& value) override;

 private:
  int32_t x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  int32_t borderColor_ = kSysWindowText, borderWidth_ = 1, borderStyle_ = 1;
};

class Shape final : public Control {
 public:
  Shape(Form& form, const ControlDesign& design);
  using Control::BackColor, Control::SetBackColor;
  // 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle, 5 rounded square.
  int32_t ShapeKind() const { return shape_; }
  int32_t BorderColor() const { return borderColor_; }
  int32_t BorderWidth() const { return borderWidth_; }
  int32_t FillColor() const { return fillColor_; }
  int32_t FillStyle() const { return fillStyle_; }  // 0 solid, 1 transparent
  int32_t BackStyle() const { return backStyle_; }  // 0 transparent, 1 opaque

 protected:
  bool GetOwn(std::string_view name, Variant& value) const override;
  bool SetOwn(std::string_view name, const Variant& value) override;

 private:
  int32_t shape_ = 0, borderColor_ = kSysWindowText, borderWidth_ = 1, borderStyle_ = 1;
  int32_t fillColor_ = 0, fillStyle_ = 1, backStyle_ = 0;
};

class Image final : public Control {
 public:
  Image(Form& form, const ControlDesign& design);
  using Control::Picture, Control::SetPicture;
  bool Stretch() const { return stretch_; }

 protected:
  bool GetOwn(std::string_view name, Variant& value) const override;
  bool SetOwn(std::string_view name, const Variant& value) override;

 private:
  bool stretch_ = false;
};

// A menu or menu item; its items are the menus whose container it is. A popup menu is a
// top-level menu the form opens with PopupMenu.
class Menu final : public Control {
 public:
  Menu(Form& form, const ControlDesign& design);
  using Control::Caption, Control::SetCaption;
  bool Checked() const { return checked_; }
  void SetChecked(bool c) { Update(checked_, c, "Checked"); }
  std::vector<Menu*> Items() const;

 protected:
  bool GetOwn(std::string_view name, Variant& value) const override;
  bool SetOwn(std::string_view name, const Variant& value) override;

 private:
  bool checked_ = false;
};

// The common dialog as a control of a form: no appearance; its dialog does the prompting.
class CommonDialogControl final : public Control {
 public:
  CommonDialogControl(Form& form, const ControlDesign& design);
  platform::CommonDialog& Dialog() { return dialog_; }

 protected:
  bool GetOwn(std::string_view name, Variant& value) const override;
  bool SetOwn(std::string_view name, const Variant& value) override;

 private:
  platform::CommonDialog dialog_;
};

// Makes the control of a design row (the form calls it while it loads).
std::unique_ptr<Control> MakeControl(Form& form, const ControlDesign& design);

}  // namespace platform
