// List boxes, combo boxes, list views and image lists: their rows, selections, keys and the
// errors of their collections.
#include <gtest/gtest.h>

#include "platform/forms/resources.h"
#include "tests/forms/test_form.h"

namespace forms_test {
namespace {

// The list box lies on tab 1, and a person's click is refused on a tab that is not in front. The
// log is cleared last because showing the form and changing the tab both raise events.
class Lists : public ::testing::Test {
 protected:
  void SetUp() override {
    f.Show();
    f.Tabs().SetTab(1);
    f.log.clear();
  }
  // One picture serves every image entry, since these tests look at keys and positions and not at
  // the image.
  static Ref<StdPicture> Pic() { return LoadResPicture("DUMMY"); }
  FrmTest f;
};

TEST_F(Lists, AListBoxKeepsCellsOfItsColumnsAndAnExtendedSelection) {
  ListBox& l = f.LstFields();
  l.SetTable({{"OBJECTID", int16_t{0}}, {"POP", int16_t{2}}, {"AREA", int16_t{5}}});
  EXPECT_EQ(l.ListCount(), 3);
  // Row and column both count from 0, so this is the second cell of "POP".
  EXPECT_EQ(l.List(1, 1), Variant(int16_t{2}));
  // AddItem fills the first column only; the other cell stays Null until SetList writes it.
  l.AddItem("NEW");
  EXPECT_TRUE(l.List(3, 1).IsNull());
  l.SetList(3, 1, int16_t{7});
  // With four rows and two columns, row 4 and column 2 are the first indexes past the end.
  EXPECT_EQ(ErrorOf([&] { l.List(4, 0); }), kErrInvalidPropertyIndex);
  EXPECT_EQ(ErrorOf([&] { l.List(0, 2); }), kErrInvalidPropertyIndex);

  person::ClickRow(l, 1);
  person::ClickRow(l, 3, true);
  EXPECT_EQ(l.ListIndex(), 3);
  EXPECT_TRUE(l.Selected(1) && l.Selected(3) && !l.Selected(0));
  person::ClickRow(l, 2);  // a plain click selects only that row
  EXPECT_TRUE(l.Selected(2) && !l.Selected(1) && !l.Selected(3));

  // Selecting row 0 from code leaves ListIndex at 2. Removing row 1 then moves "AREA" from row 2
  // to row 1, and both its selection and ListIndex move with it.
  l.SetSelected(0, true);
  l.RemoveItem(1);
  EXPECT_EQ(l.ListIndex(), 1);
  EXPECT_TRUE(l.Selected(0) && l.Selected(1));
  EXPECT_EQ(l.Text(), "AREA");
  EXPECT_EQ(l.Table(),
            (ListTable{{"OBJECTID", int16_t{0}}, {"AREA", int16_t{5}}, {"NEW", int16_t{7}}}));

  // The transposed form: one row per column.
  l.SetColumn({{"a", "b"}, {int16_t{1}, int16_t{2}}});
  EXPECT_EQ(l.Table(), (ListTable{{"a", int16_t{1}}, {"b", int16_t{2}}}));
  // Replacing the whole table leaves no current row.
  EXPECT_EQ(l.ListIndex(), -1);
  l.Clear();
  EXPECT_EQ(l.ListCount(), 0);
  EXPECT_EQ(ErrorOf([&] { l.RemoveItem(0); }), kErrInvalidCall);
}

TEST_F(Lists, ComboBoxesChooseRowsByTextAndKeepOrDropTheirTextAsTheirStyleSays) {
  ComboBox& editable = f.CmbLayers();
  editable.AddItem("roads");
  editable.AddItem("towns");
  editable.SetText("towns");
  EXPECT_EQ(editable.ListIndex(), 1);
  // The new row goes in at 0, so "towns" moves from 1 to 2 and the chosen index follows it.
  editable.AddItem("airports", 0);
  EXPECT_EQ(editable.ListIndex(), 2);
  EXPECT_EQ(editable.List(2), "towns");
  // Removing the chosen row ends the choice, but an editable combo box keeps its text.
  editable.RemoveItem(2);
  EXPECT_EQ(editable.ListIndex(), -1);
  EXPECT_EQ(editable.Text(), "towns");
  editable.Clear();
  EXPECT_EQ(editable.Text(), "towns");
  EXPECT_EQ(editable.ListCount(), 0);
  // Refilled under the text it kept, the same text chooses its row again (a Change).
  editable.AddItem("towns");
  f.log.clear();
  editable.SetText("towns");
  EXPECT_EQ(editable.ListIndex(), 0);
  EXPECT_EQ(f.log, (std::vector<std::string>{"CmbLayers_Change", "CmbLayers_Click"}));

  // CmbLanguage is a drop-down list, so its text must be one of its rows. A refused SetText leaves
  // the old text, and Clear empties it, unlike in the editable box above.
  ComboBox& list = f.CmbLanguage();
  list.SetText("English");
  EXPECT_EQ(ErrorOf([&] { list.SetText("Deutsch"); }), kErrReadOnly);
  EXPECT_EQ(list.Text(), "English");
  list.Clear();
  EXPECT_EQ(list.Text(), "");
  EXPECT_EQ(ErrorOf([&] { person::Type(list, "x"); }), kErrInvalidCall);
}

TEST_F(Lists, AnMsDropDownListRefusesATextNotInItsRows) {
  Control& c = f.Controls().Item("CmbLayers");
  // Style 2 turns the editable box into a drop-down list. The MS control refuses a foreign text
  // with a different error from the kErrReadOnly that CmbLanguage raises.
  c.SetProperty("Style", 2);
  EXPECT_EQ(ErrorOf([&] { c.SetProperty("Text", "x"); }), kErrInvalidPropertyValue);
}

TEST_F(Lists, AListViewHasHeadersItemsSubItemsAndIconsFromItsImageList) {
  ListView& v = f.LvwRows();
  auto& images = f.ImageList1().ListImages();
  images.Add("2key", Pic());
  EXPECT_EQ(v.ColumnHeaders().Count(), 4);
  EXPECT_EQ(v.ColumnHeaders().Item("FieldsID").Width(), 0);
  EXPECT_EQ(v.ColumnHeaders().Item(2).Text(), "Field");

  ListItem& row = v.ListItems().Add();
  row.SetSubItems(1, "POP");
  row.SetSubItems(3, "x");
  // Writing sub-item 3 extends the row to three sub-items, so the skipped second one reads as
  // empty. Four headers leave room for sub-items 1 to 3, which is why 4 is refused below.
  EXPECT_EQ(row.SubItems(2), "");
  EXPECT_EQ(row.SubItemCount(), 3);
  EXPECT_EQ(ErrorOf([&] { row.SetSubItems(4, "no column"); }), kErrInvalidPropertyValue);
  row.SetSmallIcon("2key");
  EXPECT_EQ(ErrorOf([&] { row.SetIcon("9key"); }), 0);  // no Icons list set
  EXPECT_EQ(ErrorOf([&] { row.SetSmallIcon("9key"); }), kErrElementNotFound);
  // The image list holds the design's "dummy" and the added "2key", so index 3 is one too many.
  EXPECT_EQ(ErrorOf([&] { row.SetSmallIcon(int32_t{3}); }), kErrIndexOutOfBounds);
  row.SetSmallIcon("");  // a row without an icon

  // Inserting at 1 pushes the earlier row to 2, and the reference to it must stay valid.
  ListItem& first = v.ListItems().Add(1, "k", "first");
  EXPECT_EQ(row.Index(), 2);
  EXPECT_EQ(&v.ListItems().Item("k"), &first);
  EXPECT_EQ(ErrorOf([&] { v.ListItems().Add(-1, "k"); }), kErrKeyNotUnique);
  EXPECT_EQ(ErrorOf([&] { v.ListItems().Item(3); }), kErrIndexOutOfBounds);
  EXPECT_EQ(ErrorOf([&] { v.ListItems().Item("none"); }), kErrElementNotFound);
}

TEST_F(Lists, AListViewsSelectionFollowsItsItems) {
  ListView& v = f.LvwRows();
  for (const char* t : {"a", "b", "c"}) v.ListItems().Add(-1, "", t);
  EXPECT_EQ(v.SelectedItem(), nullptr);  // nothing is chosen until someone chooses
  person::ClickItem(v, 1);
  person::ClickItem(v, 3, true);
  EXPECT_EQ(v.SelectedItem(), &v.ListItems().Item(3));
  EXPECT_TRUE(v.ListItems().Item(1).Selected());
  // Removing the selected item hands the selection to item 1, which was still marked from the
  // first click.
  v.ListItems().Remove(3);
  EXPECT_EQ(v.SelectedItem(), &v.ListItems().Item(1));
  v.ListItems().Item(1).SetSelected(false);
  EXPECT_EQ(v.SelectedItem(), nullptr);
  v.SetSelectedItem(&v.ListItems().Item(2));
  EXPECT_TRUE(v.ListItems().Item(2).Selected());
  v.ListItems().Clear();
  EXPECT_EQ(v.SelectedItem(), nullptr);
  // Only the person's clicks are logged; removing, clearing and selecting from code raise no
  // events.
  EXPECT_EQ(f.log,
            (std::vector<std::string>{"LvwRows_GotFocus", "LvwRows_ItemClick[1]", "LvwRows_Click",
                                      "LvwRows_ItemClick[3]", "LvwRows_Click"}));
}

TEST_F(Lists, AnImageListInsertsAndRemovesByPositionOrKeyButNotWhileAListViewShowsIt) {
  ImageList& il = f.ImageList1();
  auto& images = il.ListImages();
  EXPECT_EQ(images.Item(1).Key(), "dummy");
  images.Add("3key", Pic());
  // Inserting at 2 gives the order dummy, 1key, 3key.
  images.Add(2, "1key", Pic());
  EXPECT_EQ(images.Item(3).Key(), "3key");
  EXPECT_EQ(images.Item("1key").Index(), 2);
  EXPECT_EQ(ErrorOf([&] { images.Add("1key", Pic()); }), kErrKeyNotUnique);
  EXPECT_EQ(ErrorOf([&] { images.Add("x", nullptr); }), kErrObjectNotSet);
  EXPECT_EQ(ErrorOf([&] { images.Add(9, "x", Pic()); }), kErrIndexOutOfBounds);
  EXPECT_EQ(ErrorOf([&] { il.SetProperty("ImageWidth", 16); }), 35611);

  // The list view holds it as small icons: removing waits until it lets go.
  EXPECT_EQ(il.BoundCount(), 1);
  EXPECT_EQ(ErrorOf([&] { images.Remove(2); }), kErrImageListBound);
  EXPECT_EQ(ErrorOf([&] { images.Clear(); }), kErrImageListBound);
  f.LvwRows().SetSmallIcons(nullptr);
  images.Remove("1key");
  // With "1key" gone, "3key" has moved to position 2, so this leaves only "dummy".
  images.Remove(2);
  EXPECT_EQ(images.Count(), 1);
  EXPECT_EQ(ErrorOf([&] { images.Remove("none"); }), kErrElementNotFound);
  f.LvwRows().SetIcons(&il);
  f.LvwRows().SetSmallIcons(&il);
  // Each use counts, so one list view holding the list as both icons and small icons makes two.
  EXPECT_EQ(il.BoundCount(), 2);
  EXPECT_EQ(f.LvwRows().Property("SmallIcons"), Variant("ImageList1"));
}

}  // namespace
}  // namespace forms_test
