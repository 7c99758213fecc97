// Every control kind through its widget: a property set on the model shows in the widget, and
// the person's mouse or keys on the widget raise the model's events.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "platform/forms/resources.h"
#include "tests/forms_qt/view_fixture.h"

namespace forms_qt_test {
namespace {

using Log = std::vector<std::string>;

// Takes each kind of control through the same round trip between the model and its Qt widget. A
// row of the table names the control and its tab, changes the model, checks the widget, sends
// mouse or key input to the widget and lists the events the model should raise. One parameterised
// test runs these steps in a fixed order on a form of its own for each row. Rows hold functions
// taking the form, since no form exists yet when the table is built.
struct KindCase {
  const char* name;
  std::function<Control&(FrmTest&)> control;
  int16_t tab;                                    // the tab the control lies on
  std::function<void(FrmTest&)> set;              // a property set on the model
  std::function<void(FrmTest&, QWidget*)> shows;  // what the widget shows then
  std::function<void(FrmTest&, QWidget*)> input;  // the person's mouse or keys
  Log heard;                                      // the model's events, in order
  std::function<void(FrmTest&, QWidget*)> after;  // the model and widget after the input
};

// Fills the steps a row does not need. An empty std::function would throw when the test calls it.
void Nothing(FrmTest&, QWidget*) {}

// Found by GoogleTest through the argument's namespace; without it a failing case would be printed
// as raw bytes.
void PrintTo(const KindCase& k, std::ostream* os) { *os << k.name; }

// Fails the test when the widget is of another class, and then returns null. ASSERT cannot be used
// here because it returns without a value.
template <class W>
W* As(QWidget* w) {
  auto* typed = qobject_cast<W*>(w);
  EXPECT_TRUE(typed) << "widget of another kind";
  return typed;
}

// The colour of a pixel of a widget as painted.
QColor PixelOf(QWidget* w, QPoint at) { return w->grab().toImage().pixelColor(at); }

// Takes a row counted from 0 and gives a point in the viewport's coordinates, so clicks at it must
// go to tree->viewport(), not to the tree.
QPoint RowCentre(QWidget* w, int row) {
  auto* tree = As<QTreeWidget>(w);
  return tree->visualItemRect(tree->topLevelItem(row)).center();
}

const std::vector<KindCase>& Cases() {
  // Kept for the whole run. Rows that share a control do not affect each other, as each gets a
  // fresh form.
  static const std::vector<KindCase> cases = {
      {"Label",
       [](FrmTest& f) -> Control& { return f.LblName(); },
       0,
       [](FrmTest& f) { f.LblName().SetCaption("Nom"); },
       [](FrmTest&, QWidget* w) { EXPECT_EQ(As<QLabel>(w)->text(), "Nom"); },
       [](FrmTest&, QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); },
       {"LblName_Click"},
       Nothing},
      {"Frame",
       [](FrmTest& f) -> Control& { return f.Get<Frame>("Frame1"); },
       0,
       [](FrmTest& f) { f.Get<Frame>("Frame1").SetCaption("Choices"); },
       [](FrmTest&, QWidget* w) { EXPECT_EQ(As<QGroupBox>(w)->title(), "Choices"); },
       [](FrmTest&, QWidget* w) {
         // The frame is 240 by 256 pixels at 15 twips to the pixel. Its centre, the default point
         // of a click, lies over CmbLayers, while this corner holds no control.
         QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() - 4, w->height() - 4));
       },
       {"Frame1_Click"},
       Nothing},
      {"TextBox",
       [](FrmTest& f) -> Control& { return f.TxtName(); },
       0,
       [](FrmTest& f) { f.TxtName().SetText("xyz"); },
       [](FrmTest&, QWidget* w) { EXPECT_EQ(As<QLineEdit>(w)->text(), "xyz"); },
       [](FrmTest&, QWidget* w) { QTest::keyClicks(w, "q"); },
       {"TxtName_GotFocus", "TxtName_Change"},
       [](FrmTest& f, QWidget*) {
         // The key is added at the end of the text the model had set, and counts as one Change.
         EXPECT_EQ(f.TxtName().Text(), "xyzq");
         EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "TxtName_Change"), 1);
       }},
      {"CommandButton",
       [](FrmTest& f) -> Control& { return f.CmdOK(0); },
       0,
       [](FrmTest& f) { f.CmdOK(0).SetCaption("Go"); },
       [](FrmTest&, QWidget* w) { EXPECT_EQ(As<QPushButton>(w)->text(), "Go"); },
       [](FrmTest&, QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); },
       {"CmdOK_GotFocus(0)", "CmdOK_Click(0)"},
       Nothing},
      {"CommandButton keys",
       [](FrmTest& f) -> Control& { return f.CmdOK(0); },
       0,
       [](FrmTest& f) { f.CmdOK(0).SetEnabled(true); },
       [](FrmTest&, QWidget* w) { EXPECT_TRUE(w->isEnabled()); },
       [](FrmTest&, QWidget* w) { QTest::keyClick(w, Qt::Key_Space); },
       {"CmdOK_Click(0)"},
       Nothing},
      {"picture button",
       [](FrmTest& f) -> Control& { return f.CmdRefresh(); },
       0,
       [](FrmTest& f) { f.CmdRefresh().SetPicture(LoadResPicture("LOCKED")); },
       [](FrmTest&, QWidget* w) {
         // A button with a picture is a QToolButton here, while the plain CmdOK is a QPushButton.
         auto* b = As<QToolButton>(w);
         // In a lambda ASSERT leaves only the lambda; the test goes on with the input step.
         ASSERT_TRUE(b);
         EXPECT_FALSE(b->icon().isNull());
         // The icon is shown at the picture's own size, not at Qt's default.
         EXPECT_EQ(b->iconSize(), QSize(16, 16));
       },
       [](FrmTest&, QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); },
       {"CmdRefresh_Click"},
       Nothing},
      {"OptionButton",
       [](FrmTest& f) -> Control& { return f.OpChoice(1); },
       0,
       [](FrmTest& f) { f.OpChoice(1).SetCaption("Zwei"); },
       [](FrmTest&, QWidget* w) {
         EXPECT_EQ(As<QRadioButton>(w)->text(), "Zwei");
         // The design chooses OpChoice(0), so the second option starts out unchosen and the click
         // below has something to change.
         EXPECT_FALSE(As<QRadioButton>(w)->isChecked());
       },
       [](FrmTest&, QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); },
       {"OpChoice_Click(1)"},
       [](FrmTest& f, QWidget* w) {
         EXPECT_TRUE(f.OpChoice(1).Value());
         EXPECT_TRUE(As<QRadioButton>(w)->isChecked());
       }},
      {"MSCheckBox",
       [](FrmTest& f) -> Control& { return f.ChkFlag(); },
       0,
       [](FrmTest& f) { f.ChkFlag().SetValue(false); },
       [](FrmTest&, QWidget* w) { EXPECT_EQ(As<QCheckBox>(w)->checkState(), Qt::Unchecked); },
       [](FrmTest&, QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); },
       {"ChkFlag_Change", "ChkFlag_Click"},
       [](FrmTest& f, QWidget* w) {
         // The design ticks the box, the set step clears it, and the click ticks it again. Change
         // comes before Click.
         EXPECT_TRUE(f.ChkFlag().Ticked());
         EXPECT_EQ(As<QCheckBox>(w)->checkState(), Qt::Checked);
       }},
      {"CheckBox",
       [](FrmTest& f) -> Control& { return f.ChkStd(); },
       0,
       [](FrmTest& f) { f.ChkStd().SetValue(int16_t{2}); },
       [](FrmTest&, QWidget* w) {
         // The numbers differ on the two sides: the model's 2 is the grey state and 1 is ticked,
         // while Qt counts PartiallyChecked as 1 and Checked as 2. Passing the number straight
         // through would swap them.
         EXPECT_EQ(As<QCheckBox>(w)->checkState(), Qt::PartiallyChecked);
       },
       [](FrmTest&, QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); },
       {"ChkStd_Click"},
       [](FrmTest& f, QWidget* w) {
         // A click on the grey box goes to ticked, not to empty.
         EXPECT_EQ(f.ChkStd().Value().ToLong(), 1);
         EXPECT_EQ(As<QCheckBox>(w)->checkState(), Qt::Checked);
       }},
      {"MSToggleButton",
       [](FrmTest& f) -> Control& { return f.TglLock(); },
       0,
       [](FrmTest& f) { f.TglLock().SetValue(true); },
       [](FrmTest&, QWidget* w) { EXPECT_TRUE(As<QToolButton>(w)->isChecked()); },
       [](FrmTest&, QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); },
       {"TglLock_Change", "TglLock_Click"},
       [](FrmTest& f, QWidget* w) {
         // The set step pressed the button in, so this click releases it.
         EXPECT_FALSE(f.TglLock().Ticked());
         EXPECT_FALSE(As<QToolButton>(w)->isChecked());
       }},
      {"MSSpinButton",
       [](FrmTest& f) -> Control& { return f.SpinSize(); },
       0,
       [](FrmTest& f) { f.SpinSize().SetValue(1); },
       [](FrmTest&, QWidget* w) {
         auto arrows = w->findChildren<QToolButton*>();
         // Guards the two subscripts below and the one in the input step, which all rely on up
         // coming before down.
         ASSERT_EQ(arrows.size(), 2);
         EXPECT_TRUE(arrows[0]->isEnabled());   // up
         EXPECT_FALSE(arrows[1]->isEnabled());  // down, at the minimum
       },
       [](FrmTest&, QWidget* w) {
         // The value goes from 1 to 2 by the arrow and from 2 to 3 by the key, which is sent to
         // the whole widget. Each step raises Change and then SpinUp.
         QTest::mouseClick(w->findChildren<QToolButton*>()[0], Qt::LeftButton);
         QTest::keyClick(w, Qt::Key_Up);
       },
       {"SpinSize_Change", "SpinSize_SpinUp", "SpinSize_Change", "SpinSize_SpinUp"},
       [](FrmTest& f, QWidget*) { EXPECT_EQ(f.SpinSize().Value(), 3); }},
      {"ComboBox drop-down list",
       [](FrmTest& f) -> Control& { return f.CmbLanguage(); },
       0,
       [](FrmTest& f) { f.CmbLanguage().SetListIndex(1); },
       [](FrmTest&, QWidget* w) {
         // The items are "Русский" and "English", so index 1 is the last one and the Up key moves
         // to index 0.
         EXPECT_EQ(As<QComboBox>(w)->currentText(), "English");
         EXPECT_FALSE(As<QComboBox>(w)->isEditable());
       },
       [](FrmTest&, QWidget* w) { QTest::keyClick(w, Qt::Key_Up); },
       {"CmbLanguage_Click"},
       [](FrmTest& f, QWidget*) { EXPECT_EQ(f.CmbLanguage().Text(), "Русский"); }},
      {"MSComboBox editable",
       [](FrmTest& f) -> Control& { return f.CmbLayers(); },
       0,
       [](FrmTest& f) {
         f.CmbLayers().AddItem("roads");
         f.CmbLayers().AddItem("towns");
         // "road" matches neither item, so no row is chosen until the typed "s" completes "roads".
         f.CmbLayers().SetText("road");
       },
       [](FrmTest&, QWidget* w) {
         auto* combo = As<QComboBox>(w);
         EXPECT_EQ(combo->count(), 2);
         // The list and the edit field are filled separately: two items, and a text that is not
         // one of them.
         EXPECT_EQ(combo->lineEdit()->text(), "road");
       },
       [](FrmTest&, QWidget* w) { QTest::keyClicks(As<QComboBox>(w)->lineEdit(), "s"); },
       {"CmbLayers_Change", "CmbLayers_Click"},
       [](FrmTest& f, QWidget*) {
         EXPECT_EQ(f.CmbLayers().Text(), "roads");
         // Typing the exact text of an item also chooses it, which is why a Click follows the
         // Change.
         EXPECT_EQ(f.CmbLayers().ListIndex(), 0);
       }},
      {"MSComboBox editable, typed inside its text",
       [](FrmTest& f) -> Control& { return f.CmbLayers(); },
       0,
       [](FrmTest& f) {
         f.CmbLayers().AddItem("towns");
         // Choosing the row puts "towns" into the edit field, so typing starts from a text that
         // belongs to an item.
         f.CmbLayers().SetListIndex(0);
       },
       [](FrmTest&, QWidget* w) { EXPECT_EQ(As<QComboBox>(w)->lineEdit()->text(), "towns"); },
       [](FrmTest&, QWidget* w) {
         QLineEdit* edit = As<QComboBox>(w)->lineEdit();
         // Moves the cursor to the front. After the first key the model's new text must not send
         // the cursor to the end, or the second key would give "atownsb" instead of "abtowns".
         QTest::keyClick(edit, Qt::Key_Home);
         QTest::keyClicks(edit, "ab");  // the first key leaves the row, the second types on
       },
       {"CmbLayers_Change", "CmbLayers_Change"},
       [](FrmTest& f, QWidget* w) {
         EXPECT_EQ(f.CmbLayers().Text(), "abtowns");
         // The text no longer equals an item, so no row is chosen.
         EXPECT_EQ(f.CmbLayers().ListIndex(), -1);
         EXPECT_EQ(As<QComboBox>(w)->lineEdit()->text(), "abtowns");
         // Just behind the two typed letters, where a person would go on typing.
         EXPECT_EQ(As<QComboBox>(w)->lineEdit()->cursorPosition(), 2);
       }},
      {"MSComboBox editable, the mouse in its text",
       [](FrmTest& f) -> Control& { return f.CmbLayers(); },
       0,
       [](FrmTest& f) { f.CmbLayers().SetText("road"); },
       [](FrmTest&, QWidget* w) { EXPECT_EQ(As<QComboBox>(w)->lineEdit()->text(), "road"); },
       [](FrmTest&, QWidget* w) {
         // An editable combo box has its own QLineEdit inside, and that child gets the mouse. Its
         // events must still reach the model under the combo box's name.
         QLineEdit* edit = As<QComboBox>(w)->lineEdit();
         QTest::mouseClick(edit, Qt::LeftButton);
         QTest::mouseClick(edit, Qt::RightButton, Qt::ShiftModifier, QPoint(4, 4));
       },
       {"CmbLayers_GotFocus", "CmbLayers_MouseUp{2}"},
       [](FrmTest& f, QWidget*) { EXPECT_EQ(f.CmbLayers().Text(), "road"); }},
      {"MSListBox",
       [](FrmTest& f) -> Control& { return f.LstFields(); },
       1,
       [](FrmTest& f) {
         // Each row has two columns; the design gives the first a width of 0 pt, so only the
         // second is seen.
         f.LstFields().SetTable({{"a", "Alpha"}, {"b", "Beta"}});
       },
       [](FrmTest&, QWidget* w) {
         auto* tree = As<QTreeWidget>(w);
         // Leaves the lambda before topLevelItem(1) could give null.
         ASSERT_EQ(tree->topLevelItemCount(), 2);
         EXPECT_EQ(tree->topLevelItem(1)->text(1), "Beta");
         EXPECT_TRUE(tree->isColumnHidden(0));  // width 0
       },
       [](FrmTest&, QWidget* w) {
         auto* tree = As<QTreeWidget>(w);
         // The plain click selects row 1, and the Ctrl click adds row 0 without dropping it. Each
         // raises one Change.
         QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, RowCentre(w, 1));
         QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier, RowCentre(w, 0));
       },
       {"LstFields_Change", "LstFields_Change"},
       [](FrmTest& f, QWidget* w) {
         EXPECT_TRUE(f.LstFields().Selected(0));
         EXPECT_TRUE(f.LstFields().Selected(1));
         // The widget must agree with the model after the input, or the person would see a
         // selection the code does not have.
         EXPECT_TRUE(As<QTreeWidget>(w)->topLevelItem(0)->isSelected());
         EXPECT_TRUE(As<QTreeWidget>(w)->topLevelItem(1)->isSelected());
       }},
      {"MSListBox keys",
       [](FrmTest& f) -> Control& { return f.LstFields(); },
       1,
       [](FrmTest& f) {
         f.LstFields().SetTable({{"a", "Alpha"}, {"b", "Beta"}, {"c", "Gamma"}});
         // A start with only the middle row chosen lets a wrong selection by any of the keys show
         // up: Ctrl+A would add rows 0 and 2, and G would go to Gamma.
         f.LstFields().SetSelected(1, true);
       },
       [](FrmTest&, QWidget* w) { EXPECT_TRUE(As<QTreeWidget>(w)->topLevelItem(1)->isSelected()); },
       [](FrmTest&, QWidget* w) {
         // The keys that follow are meant for the list, so it gets the focus first.
         w->setFocus();
         // What the model has no selection for selects nothing: all, by a letter, by Space.
         QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClick(w, Qt::Key_G);
         QTest::keyClick(w, Qt::Key_Space);
         // The one key of the four that moves the selection: from row 1 to the last row, 2, as a
         // single Change.
         QTest::keyClick(w, Qt::Key_End);
       },
       {"LstFields_Change"},
       [](FrmTest& f, QWidget* w) {
         auto* tree = As<QTreeWidget>(w);
         for (int r = 0; r < 3; ++r) {
           // Model and widget are compared row by row; only row 2 may be selected.
           EXPECT_EQ(f.LstFields().Selected(r), r == 2) << r;
           EXPECT_EQ(tree->topLevelItem(r)->isSelected(), r == 2) << r;
         }
         // Sent after the events have been compared, so its own Change is not part of the expected
         // list. Home must select row 0 and drop row 2.
         QTest::keyClick(w, Qt::Key_Home);
         EXPECT_TRUE(f.LstFields().Selected(0));
         EXPECT_TRUE(tree->topLevelItem(0)->isSelected());
         EXPECT_FALSE(tree->topLevelItem(2)->isSelected());
       }},
      {"ListView rows",
       [](FrmTest& f) -> Control& { return f.LvwRows(); },
       1,
       [](FrmTest& f) {
         ListItem& a = f.LvwRows().ListItems().Add(-1, "k1", "one");
         // Sub-item 1 is shown in the widget's column 1, because column 0 holds the row's own
         // text.
         a.SetSubItems(1, "POP");
         // A key in ImageList1, which the design names as the list view's source of small icons.
         // The second row gets none, so its icon must stay null.
         a.SetSmallIcon("dummy");
         f.LvwRows().ListItems().Add(-1, "k2", "two");
       },
       [](FrmTest&, QWidget* w) {
         auto* tree = As<QTreeWidget>(w);
         ASSERT_EQ(tree->topLevelItemCount(), 2);
         EXPECT_EQ(tree->topLevelItem(0)->text(1), "POP");
         EXPECT_FALSE(tree->topLevelItem(0)->icon(0).isNull());
         EXPECT_TRUE(tree->topLevelItem(1)->icon(0).isNull());
         // The widget counts columns from 0 and the model from 1: this is the model's second
         // header.
         EXPECT_EQ(tree->headerItem()->text(1), "Field");
         EXPECT_TRUE(tree->isColumnHidden(2));  // FID, width 0
       },
       [](FrmTest&, QWidget* w) {
         auto* tree = As<QTreeWidget>(w);
         // The widget's row 1 is the model's item 2, hence "[2]" in the log.
         QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, RowCentre(w, 1));
         // The "{2}" this logs is the right button, not a row. The click goes to the other row to
         // show that it leaves the selection alone.
         QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, RowCentre(w, 0));
       },
       {"LvwRows_ItemClick[2]", "LvwRows_Click", "LvwRows_MouseUp{2}"},
       [](FrmTest& f, QWidget* w) {
         // Still the item of the left click; the right click on the first row did not select it.
         EXPECT_EQ(f.LvwRows().SelectedItem()->Index(), 2);
         EXPECT_TRUE(As<QTreeWidget>(w)->topLevelItem(1)->isSelected());
       }},
      {"ListView headers",
       [](FrmTest& f) -> Control& { return f.LvwRows(); },
       1,
       [](FrmTest& f) { f.LvwRows().ColumnHeaders().Item(2).SetText("Feld"); },
       [](FrmTest&, QWidget* w) { EXPECT_EQ(As<QTreeWidget>(w)->headerItem()->text(1), "Feld"); },
       [](FrmTest&, QWidget* w) {
         QHeaderView* header = As<QTreeWidget>(w)->header();
         // The middle of the second header, measured in the header's viewport, where the click is
         // sent. It stays clear of the section's edges, where a press would start a resize.
         const int x = header->sectionViewportPosition(1) + header->sectionSize(1) / 2;
         QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
       },
       {"LvwRows_ColumnClick[2]"},
       Nothing},
      {"SSTab",
       [](FrmTest& f) -> Control& { return f.Tabs(); },
       0,
       [](FrmTest& f) { f.Tabs().SetTabCaption(1, "Deux"); },
       [](FrmTest&, QWidget* w) {
         // The tab bar is a child of the widget that stands for the control, so it has to be
         // searched for.
         auto* bar = w->findChild<QTabBar*>();
         ASSERT_TRUE(bar);
         EXPECT_EQ(bar->tabText(1), "Deux");
       },
       [](FrmTest&, QWidget* w) {
         auto* bar = w->findChild<QTabBar*>();
         // Page 1 is not the current one, so the click has a page to switch to.
         QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
       },
       {"Tabs_Click"},
       [](FrmTest& f, QWidget* w) {
         EXPECT_EQ(f.Tabs().Tab(), 1);
         // The first page's boxes went with their page.
         const auto boxes = w->findChildren<QLineEdit*>();
         // Without this the loop would pass on an empty list. The search goes down through the
         // frame on the first page.
         EXPECT_FALSE(boxes.isEmpty());
         for (QLineEdit* box : boxes) EXPECT_FALSE(box->isVisible());
         EXPECT_TRUE(w->findChild<QTreeWidget*>()->isVisible());
       }},
      {"Line",
       [](FrmTest& f) -> Control& { return f.Get<LineControl>("Line1", 0); },
       0,
       [](FrmTest& f) {
         // Red is the low byte in the model's colours, so 0x0000FF must be painted as QColor(255,
         // 0, 0).
         f.Get<LineControl>("Line1", 0).SetProperty("BorderColor", 0x0000FF);
         // Three pixels of width make sure the line covers the single pixel probed in the middle.
         f.Get<LineControl>("Line1", 0).SetProperty("BorderWidth", 3);
       },
       [](FrmTest&, QWidget* w) {
         // The line runs from corner to corner of its box, so it crosses the centre.
         EXPECT_EQ(PixelOf(w, QPoint(w->width() / 2, w->height() / 2)), QColor(255, 0, 0));
       },
       Nothing,
       {},
       Nothing},
      {"Shape",
       [](FrmTest& f) -> Control& { return f.Get<Shape>("Shape1"); },
       0,
       [](FrmTest& f) {
         // Turns on the solid fill; the fill colour below can only be seen at the centre with it.
         f.Get<Shape>("Shape1").SetProperty("FillStyle", 0);
         f.Get<Shape>("Shape1").SetProperty("FillColor", 0x00FF00);
       },
       [](FrmTest&, QWidget* w) {
         // The middle of the shape is well inside its border, so the pixel there shows the fill.
         EXPECT_EQ(PixelOf(w, QPoint(w->width() / 2, w->height() / 2)), QColor(0, 255, 0));
       },
       Nothing,
       {},
       Nothing},
      {"Image",
       [](FrmTest& f) -> Control& { return f.Get<Image>("Image1"); },
       0,
       [](FrmTest& f) { f.Get<Image>("Image1").SetPicture(LoadResPicture("LOCKED")); },
       [](FrmTest&, QWidget* w) { EXPECT_EQ(As<QLabel>(w)->pixmap().size(), QSize(16, 16)); },
       [](FrmTest&, QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, 4)); },
       {"Image1_Click"},
       Nothing},
      {"popup Menu",
       [](FrmTest& f) -> Control& { return f.mnuTwo(); },
       0,
       [](FrmTest& f) { f.mnuTwo().SetCaption("Zwei"); },
       Nothing,
       [](FrmTest& f, QWidget*) {
         // The menu opens in a loop of its own; the person picks its second item.
         QStringList shown;
         // Has to be set before PopupMenu, which does not return until the menu closes; the timer
         // then fires inside the menu's own loop. Capturing the list by reference works because
         // the call is still running at that time.
         QTimer::singleShot(0, [&shown] {
           auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
           ASSERT_TRUE(menu);
           // The texts are read while the menu is open, as Return closes it.
           for (QAction* a : menu->actions()) shown << a->text();
           // The first Down goes to "One", the second to "Zwei", and Return picks it.
           QTest::keyClick(menu, Qt::Key_Down);
           QTest::keyClick(menu, Qt::Key_Down);
           QTest::keyClick(menu, Qt::Key_Return);
         });
         f.PopupMenu(f.mnuPopup());
         // The items of mnuPopup in design order, the second with its new caption; mnuPopup itself
         // is not among them.
         EXPECT_EQ(shown, (QStringList{"One", "Zwei"}));
       },
       {"mnuTwo_Click"},
       Nothing},
  };
  return cases;
}

// Joins the fixture that holds the form, its view and the services with the row to run.
class ControlKinds : public ViewFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ControlKinds, ShowTheModelAndRaiseItsEvents) {
  const KindCase& k = GetParam();
  ShowForm();
  // Comes before the widget is looked at, because a control on the other page would not be
  // visible.
  form.Tabs().SetTab(k.tab);
  Control& control = k.control(form);
  // Changes the model while the form is already on screen, so the widget has to follow a live
  // change, not just take its first state.
  k.set(form);
  QWidget* w = view.Widget(control);
  // A menu has no widget lasting beyond its popup, so its row works without one and its steps
  // ignore the pointer.
  if (control.Kind() != ControlKind::Menu) {
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
  }
  k.shows(form, w);
  // Showing the form, changing the tab and the set step can all raise events; only those caused by
  // the input are to be compared.
  form.log.clear();
  k.input(form, w);
  EXPECT_TRUE(Heard(form.log, k.heard));
  // Runs after the comparison, so a row may send more input here without listing its events.
  k.after(form, w);
  // No step may have put up a message box, which the scripted services would have recorded.
  EXPECT_EQ(services->CallsOf("MsgBox").size(), 0u);
}

// Test names may hold only letters, digits and underscores, so "CommandButton keys" becomes
// "CommandButton_keys". Names must still differ after this replacement.
INSTANTIATE_TEST_SUITE_P(Kinds, ControlKinds, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                           std::string name = info.param.name;
                           // The cast matters as isalnum is undefined for the negative values a
                           // plain char can have.
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace forms_qt_test
