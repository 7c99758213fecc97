// The widgets of the control kinds: each shows its control's properties and turns the
// person's input on it into the model's entry points.
#include "platform/forms/qt/bindings.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

#include "platform/forms/form_picture.h"
#include "platform/forms/person.h"
#include "platform/forms/qt/qt_convert.h"

namespace platform::qt {

// ---- EventHook, Binding ---------------------------------------------------------------------

EventHook::EventHook(QObject* watched, std::function<bool(QObject*, QEvent*)> filter)
    : QObject(watched), filter_(std::move(filter)) {
  // The hook is a child of the object it watches, so it is deleted with it and callers need not
  // keep the pointer that new gives them.
  watched->installEventFilter(this);
}

// True from the filter ends the event here, before the watched object sees it; false lets it go on
// to the other filters and to the object.
bool EventHook::eventFilter(QObject* watched, QEvent* event) { return filter_(watched, event); }

// The way in for a person's input. Widgets hold the binding only weakly, as a signal may come when
// it is already gone. The lock keeps the binding itself in being through an action that unloads
// the form, and alive_ is read again afterwards because the control may not have survived. Errors
// end here, so that none unwinds through Qt's event loop; after a failed action Sync still runs
// and puts the widget back to what the model holds.
void Binding::Act(const std::weak_ptr<Binding>& weak, const std::function<void(Control&)>& action) {
  const std::shared_ptr<Binding> b = weak.lock();
  if (!b || !b->alive_) return;
  try {
    action(*b->control_);
  } catch (const Error& e) {
    qWarning("Grafuna: %s: error %d: %s", b->control_->Name().c_str(), e.Number(),
             e.Description().c_str());
  } catch (const std::exception& e) {
    qWarning("Grafuna: %s: %s", b->control_->Name().c_str(), e.what());
  }
  // The action may have unloaded the form, and the control with it.
  if (b->alive_) b->Sync();
}

// Copies the model into the widget. The blocker keeps these changes from coming back as a person's
// input, but it covers widget_ alone: a header, line edit or tab bar inside it needs a blocker of
// its own in SyncOwn. Visibility comes last, so a control that appears already has its place and
// content.
void Binding::Sync() {
  if (!widget_) return SyncOwn();
  const QSignalBlocker block(widget_);
  Control& c = *control_;
  // A line has end points in place of a box; LineBinding::SyncOwn places its widget from them.
  if (c.Kind() != ControlKind::Line)
    widget_->setGeometry(Pixels(c.Left()), Pixels(c.Top()), Pixels(c.Width()), Pixels(c.Height()));
  widget_->setEnabled(c.Enabled());
  widget_->setToolTip(Q(c.ToolTipText()));
  SyncOwn();
  widget_->setVisible(c.Visible());
}

namespace {

// The bits add up: Shift is 1, Ctrl 2 and Alt 4, so Shift with Alt gives 5.
int16_t ShiftOf(Qt::KeyboardModifiers m) {
  return static_cast<int16_t>((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                              (m & Qt::AltModifier ? 4 : 0));
}

// Any other button gives 0, which WatchMouse leaves to the widget.
int16_t ButtonOf(Qt::MouseButton b) {
  return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 0;
}

}  // namespace

// Watches a target that may lie inside the control's widget, such as a list's viewport or a combo
// box's line edit, and reports positions in the outer widget. With clicks true it also raises
// Click and DblClick, for widgets without a click signal of their own; with false the left button
// is left to the widget and its signals. widget_ must be set before the call, as it is captured
// here.
void Binding::WatchMouse(QWidget* target, bool clicks) {
  auto act = Actor();
  QWidget* outer = widget_;
  new EventHook(target, [act, outer, clicks, target](QObject*, QEvent* e) {
    // Presses pass through untouched; person::MouseUp raises MouseDown and MouseUp together when
    // the button is released.
    if (e->type() != QEvent::MouseButtonRelease && e->type() != QEvent::MouseButtonDblClick)
      return false;
    auto* m = static_cast<QMouseEvent*>(e);
    const QPoint at = target->mapTo(outer, m->position().toPoint());
    // Qt sends the release to the widget that got the press, even when the pointer has left it.
    // Such a release does not count: at x = 120 over a control 100 pixels wide nothing is raised.
    if (!outer->rect().contains(at)) return false;
    // A click on a control inside this one is that control's.
    if (clicks && target == outer && outer->childAt(at)) return false;
    const int16_t button = ButtonOf(m->button());
    // What a control acts on stops here, so that its container does not act on it too.
    if (e->type() == QEvent::MouseButtonDblClick) {
      if (!clicks || button != 1) return false;
      act([](Control& c) { person::DoubleClick(c); });
      return true;
    }
    if (button == 1) {
      // A button, text box or list needs this release itself; taking it here would leave a button
      // pressed down with no clicked signal.
      if (!clicks) return false;
      act([](Control& c) { person::Click(c); });
      return true;
    }
    if (button == 0) return false;
    const int16_t shift = ShiftOf(m->modifiers());
    // The position goes out in twips of the control: at 15 twips to a pixel, a release 10 pixels
    // from the left edge has X = 150.
    act([=](Control& c) { person::MouseUp(c, button, shift, Twips(at.x()), Twips(at.y())); });
    return true;
  });
}

// The roles differ by widget: Window and WindowText for labels and frames, Base and Text for edits
// and lists, Button for tool buttons. An empty list of roles leaves that colour unused, whatever
// value is passed with it. With fill false the widget does not paint its own background, as a
// transparent label needs.
void Binding::ShowColors(const std::vector<int>& backRoles, int32_t back,
                         const std::vector<int>& foreRoles, int32_t fore, bool fill) {
  QPalette p = widget_->palette();
  for (int r : backRoles) p.setColor(static_cast<QPalette::ColorRole>(r), ToColor(back));
  for (int r : foreRoles) p.setColor(static_cast<QPalette::ColorRole>(r), ToColor(fore));
  widget_->setPalette(p);
  widget_->setAutoFillBackground(fill);
}

void Binding::ShowFont(const StdFont& font) { widget_->setFont(ToFont(font)); }

namespace {

constexpr int kWindow = QPalette::Window, kWindowText = QPalette::WindowText;
constexpr int kBase = QPalette::Base, kText = QPalette::Text;
constexpr int kButton = QPalette::Button;

// A picture of a control as an icon, its mask colour transparent where the control asks.
QIcon IconOf(const Ref<StdPicture>& picture, int32_t mask = -1) {
  // No picture gives an empty icon, which also clears one shown before. The mask -1 stands for no
  // transparent colour.
  return picture ? QIcon(ToPixmap(*picture, mask)) : QIcon();
}

// Used as the icon size, so that a picture larger than the style's usual icon is not shrunk to it.
QSize SizeOf(const Ref<StdPicture>& picture) {
  return picture ? QSize(picture->Width(), picture->Height()) : QSize();
}

// ---- Label, frame, image ----------------------------------------------------------------

class LabelBinding final : public Binding {
 public:
  using Binding::Binding;
  void Build() override {
    auto* w = new QLabel;
    widget_ = w;
    // widget_ is set first because WatchMouse captures it. A QLabel has no clicked signal, so the
    // clicks come from the watch.
    WatchMouse(w, true);
  }
  bool Graphical() const override { return true; }
  bool Focusable() const override { return false; }

 protected:
  void SyncOwn() override {
    auto& l = static_cast<Label&>(Model());
    auto* w = static_cast<QLabel*>(Widget());
    w->setText(Q(l.Caption()));
    // Without this Qt guesses the format, and a caption holding tags such as <b> would show as
    // rich text and not as written.
    w->setTextFormat(Qt::PlainText);
    const Qt::Alignment h = l.Alignment() == 1   ? Qt::AlignRight
                            : l.Alignment() == 2 ? Qt::AlignHCenter
                                                 : Qt::AlignLeft;
    w->setAlignment(h | Qt::AlignTop);
    // The font must be set before the wrap test below, which measures it. With a font 13 pixels
    // high, a label of 26 pixels wraps and one of 25 does not.
    ShowFont(l.Font());
    // A label of two lines or more wraps at blanks; one of a line keeps it and is cut.
    w->setWordWrap(Pixels(l.Height()) >= 2 * QFontMetrics(w->font()).height());
    // Only BackStyle 1 is opaque; with any other value what lies behind the label shows through.
    ShowColors({kWindow}, l.BackColor(), {kWindowText}, l.ForeColor(), l.BackStyle() == 1);
  }
};

class FrameBinding final : public Binding {
 public:
  using Binding::Binding;
  void Build() override {
    widget_ = new QGroupBox;
    WatchMouse(widget_, true);
  }
  bool Focusable() const override { return false; }

 protected:
  void SyncOwn() override {
    auto& f = static_cast<Frame&>(Model());
    static_cast<QGroupBox*>(Widget())->setTitle(Q(f.Caption()));
    ShowFont(f.Font());
    ShowColors({kWindow}, f.BackColor(), {kWindowText}, f.ForeColor(), true);
  }
};

class ImageBinding final : public Binding {
 public:
  using Binding::Binding;
  void Build() override {
    widget_ = new QLabel;
    WatchMouse(widget_, true);
  }
  bool Graphical() const override { return true; }
  bool Focusable() const override { return false; }

 protected:
  void SyncOwn() override {
    auto& image = static_cast<Image&>(Model());
    auto* w = static_cast<QLabel*>(Widget());
    w->setPixmap(image.Picture() ? ToPixmap(*image.Picture()) : QPixmap());
    // Stretch scales the picture to the control's box; without it the picture keeps its size from
    // the top left corner and what does not fit is cut off.
    w->setScaledContents(image.Stretch());
    w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
};

// ---- Text box ---------------------------------------------------------------------------

class TextBinding final : public Binding {
 public:
  using Binding::Binding;
  void Build() override {
    auto& t = static_cast<TextBox&>(Model());
    auto act = Actor();
    // The kind of widget is settled here once, from MultiLine at the time of building. SyncOwn
    // finds out by cast which of the two it has.
    if (t.MultiLine()) {
      auto* w = new QPlainTextEdit;
      // textChanged also fires when the program sets the text, unlike QLineEdit's textEdited
      // below, which fires for a person's edits alone. The blocker in Sync is what keeps
      // setPlainText from being taken for a keystroke.
      QObject::connect(w, &QPlainTextEdit::textChanged, w, [act, w] {
        act([text = S(w->toPlainText())](Control& c) { person::Edit(c, text); });
      });
      widget_ = w;
    } else {
      auto* w = new QLineEdit;
      QObject::connect(w, &QLineEdit::textEdited, w, [act](const QString& text) {
        act([text = S(text)](Control& c) { person::Edit(c, text); });
      });
      widget_ = w;
    }
    WatchMouse(widget_, false);
  }

 protected:
  void SyncOwn() override {
    auto& t = static_cast<TextBox&>(Model());
    const QString text = Q(t.Text());
    if (auto* line = qobject_cast<QLineEdit*>(Widget())) {
      // Act syncs after each keystroke, and setText puts the cursor at the end. Setting an equal
      // text would throw the cursor there each time: a letter typed in the middle of a word would
      // send the next one to its end.
      if (line->text() != text) line->setText(text);
      // person::Edit raises an error for a locked box, so the widget refuses the keystroke before
      // it gets that far.
      line->setReadOnly(t.Locked());
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(Widget())) {
      if (edit->toPlainText() != text) edit->setPlainText(text);
      edit->setReadOnly(t.Locked());
    }
    ShowFont(t.Font());
    ShowColors({kBase}, t.BackColor(), {kText}, t.ForeColor(), false);
  }
};

// ---- Buttons ----------------------------------------------------------------------------

void ConnectClick(QAbstractButton* button, const std::function<void(Control&)>& action,
                  const std::function<void(const std::function<void(Control&)>&)>& act) {
  // clicked comes from the mouse and from the keyboard, but not from setChecked, so showing the
  // model's value does not click the button again.
  QObject::connect(button, &QAbstractButton::clicked, button, [act, action] { act(action); });
}

void ClickIt(Control& c) { person::Click(c); }

// Option buttons and check boxes take a click anywhere on the control, as the host's do, not
// only on their mark and caption.
template <class B>
class WholeButton final : public B {
 protected:
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

// A command button: a push button, or in graphical style a tool button with its picture
// (and its caption under the picture).
class CommandBinding final : public Binding {
 public:
  using Binding::Binding;
  void Build() override {
    auto& b = static_cast<CommandButton&>(Model());
    QAbstractButton* w = nullptr;
    // The style is read at building only. SyncOwn asks the widget for its class, not the control
    // for its style.
    if (b.Style() == 1) {
      auto* tool = new QToolButton;
      tool->setFocusPolicy(Qt::StrongFocus);
      w = tool;
    } else {
      w = new QPushButton;
      // In a QDialog an auto-default button can be pressed by Enter without having been chosen as
      // the default one.
      static_cast<QPushButton*>(w)->setAutoDefault(false);
    }
    ConnectClick(w, ClickIt, Actor());
    widget_ = w;
    // The left button already arrives through clicked. The watch adds only the other buttons, so
    // one click is not raised twice.
    WatchMouse(w, false);
  }

 protected:
  void SyncOwn() override {
    auto& b = static_cast<CommandButton&>(Model());
    auto* w = static_cast<QAbstractButton*>(Widget());
    w->setText(Q(b.Caption()));
    w->setIcon(IconOf(b.Picture(), b.UseMaskColor() ? b.MaskColor() : -1));
    w->setIconSize(SizeOf(b.Picture()));
    if (auto* tool = qobject_cast<QToolButton*>(w)) {
      // Without a picture this line picks the icon-only style, and the next statement replaces it
      // by text only, so their order matters. A caption with a picture gives text under the icon,
      // and a picture alone gives the icon.
      tool->setToolButtonStyle(b.Caption().empty() || !b.Picture() ? Qt::ToolButtonIconOnly
                                                                   : Qt::ToolButtonTextUnderIcon);
      if (!b.Picture()) tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
      // Only the graphical style shows BackColor; a push button keeps the colours of the
      // platform's style.
      ShowColors({kButton}, b.BackColor(), {}, 0, false);
    }
    ShowFont(b.Font());
  }
};

class OptionBinding final : public Binding {
 public:
  using Binding::Binding;
  void Build() override {
    auto* w = new WholeButton<QRadioButton>;
    // Qt would otherwise uncheck the other buttons of the same parent by itself, and would refuse
    // setChecked(false) on the one that is checked, so the widget could not follow the model.
    w->setAutoExclusive(false);  // the model keeps the groups
    ConnectClick(w, ClickIt, Actor());
    widget_ = w;
    WatchMouse(w, false);
  }

 protected:
  void SyncOwn() override {
    auto& o = static_cast<OptionButton&>(Model());
    auto* w = static_cast<QRadioButton*>(Widget());
    w->setText(Q(o.Caption()));
    // A click on an option that is already on turns the widget off, as it is not exclusive.
    // person::Click then sets the model to True, and the sync after it checks the widget again
    // here.
    w->setChecked(o.Value());
    ShowFont(o.Font());
    ShowColors({kWindow}, o.BackColor(), {kWindowText}, o.ForeColor(), true);
  }
};

// Check boxes (a grey value shows partly checked) and toggle buttons.
class CheckBinding final : public Binding {
 public:
  using Binding::Binding;
  void Build() override {
    QAbstractButton* w = nullptr;
    if (Model().Kind() == ControlKind::MSToggleButton) {
      auto* tool = new QToolButton;
      tool->setCheckable(true);
      tool->setFocusPolicy(Qt::StrongFocus);
      w = tool;
    } else {
      auto* box = new WholeButton<QCheckBox>;
      // Qt steps a tristate box through unchecked, grey and checked, but that step lasts only
      // until the sync. The value comes from person::Click: for a CheckBox 0 and 2 become 1, and 1
      // becomes 0.
      box->setTristate(true);
      w = box;
    }
    ConnectClick(w, ClickIt, Actor());
    widget_ = w;
    WatchMouse(w, false);
  }

 protected:
  void SyncOwn() override {
    auto& c = static_cast<CheckBox&>(Model());
    const Variant& v = c.Value();
    if (auto* box = qobject_cast<QCheckBox*>(Widget())) {
      // Null is tested first, so ToLong is not asked of it. The value 2 means grey only for the
      // CheckBox kind; for MSCheckBox only Null does, and other values follow Ticked.
      const bool grey = v.IsNull() || (c.Kind() == ControlKind::CheckBox && v.ToLong() == 2);
      box->setCheckState(grey ? Qt::PartiallyChecked : c.Ticked() ? Qt::Checked : Qt::Unchecked);
      box->setText(Q(c.Caption()));
      ShowColors({kWindow}, c.BackColor(), {kWindowText}, c.ForeColor(), true);
    } else {
      auto* tool = static_cast<QToolButton*>(Widget());
      tool->setChecked(c.Ticked());
      tool->setText(Q(c.Caption()));
      tool->setIcon(IconOf(c.Picture()));
      tool->setIconSize(SizeOf(c.Picture()));
      // A toggle button with a picture hides its caption, unlike a command button, which shows it
      // beneath.
      tool->setToolButtonStyle(c.Picture() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
    }
    ShowFont(c.Font());
  }
};

// A spin button: two arrows, one above the other (side by side when wider than high).
class SpinBinding final : public Binding {
 public:
  using Binding::Binding;
  void Build() override {
    auto* w = new QWidget;
    // The outer widget takes the focus and the arrows do not, so a click on an arrow leaves the
    // keys with the hook below.
    w->setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QBoxLayout(QBoxLayout::TopToBottom, w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QToolButton(w);
    down_ = new QToolButton(w);
    for (QToolButton* b : {up_, down_}) {
      b->setFocusPolicy(Qt::NoFocus);
      // Ignored size policies let the layout give both arrows an equal share of the box, even
      // where it is smaller than the size a tool button asks for.
      b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
      layout->addWidget(b);
    }
    auto act = Actor();
    QObject::connect(up_, &QToolButton::clicked, up_, [act] {
      act([](Control& c) { person::SpinUp(static_cast<SpinButton&>(c)); });
    });
    QObject::connect(down_, &QToolButton::clicked, down_, [act] {
      act([](Control& c) { person::SpinDown(static_cast<SpinButton&>(c)); });
    });
    // Up and Right step up, Down and Left step down, whichever way the arrows lie. Other keys, Tab
    // among them, go on to Qt.
    new EventHook(w, [act](QObject*, QEvent* e) {
      if (e->type() != QEvent::KeyPress) return false;
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Up || key == Qt::Key_Right) {
        act([](Control& c) { person::SpinUp(static_cast<SpinButton&>(c)); });
      } else if (key == Qt::Key_Down || key == Qt::Key_Left) {
        act([](Control& c) { person::SpinDown(static_cast<SpinButton&>(c)); });
      } else {
        return false;
      }
      return true;
    });
    widget_ = w;
    WatchMouse(w, false);
  }

 protected:
  void SyncOwn() override {
    auto& s = static_cast<SpinButton&>(Model());
    // A square button counts as vertical. When it is wider than high, the layout runs from right
    // to left, so up_, which was added first, stands on the right with the right arrow.
    const bool vertical = s.Height() >= s.Width();
    static_cast<QBoxLayout*>(Widget()->layout())
        ->setDirection(vertical ? QBoxLayout::TopToBottom : QBoxLayout::RightToLeft);
    up_->setArrowType(vertical ? Qt::UpArrow : Qt::RightArrow);
    down_->setArrowType(vertical ? Qt::DownArrow : Qt::LeftArrow);
    // An arrow is disabled at its limit, where a step could not change the value: with Value 10
    // and Max 10 only the down arrow can be clicked.
    up_->setEnabled(s.Value() < s.Max());
    down_->setEnabled(s.Value() > s.Min());
  }

 private:
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
};

// ---- Combo box --------------------------------------------------------------------------

class ComboBinding final : public Binding {
 public:
  using Binding::Binding;
  void Build() override {
    auto& c = static_cast<ComboBox&>(Model());
    auto* w = new QComboBox;
    w->setEditable(!c.DropDownList());
    // Otherwise Enter in the edit field would add the typed text as a row of the widget, a row the
    // model does not have.
    w->setInsertPolicy(QComboBox::NoInsert);
    auto act = Actor();
    // activated fires only for a person's choice, also when the row chosen is the current one; a
    // change of row made by the program does not raise it.
    QObject::connect(w, &QComboBox::activated, w, [act](int row) {
      act([row](Control& c) { person::Choose(static_cast<ComboBox&>(c), row); });
    });
    widget_ = w;  // before the watches, which place the mouse in it
    if (QLineEdit* edit = w->lineEdit()) {
      QObject::connect(edit, &QLineEdit::textEdited, w, [act](const QString& text) {
        act([text = S(text)](Control& c) { person::Edit(c, text); });
      });
      // The line edit covers the text part of the combo box and gets the mouse there itself, so it
      // needs its own watch. A combo box that is only a list has no line edit.
      WatchMouse(edit, false);
    }
    WatchMouse(w, false);
  }

 protected:
  void SyncOwn() override {
    auto& c = static_cast<ComboBox&>(Model());
    auto* w = static_cast<QComboBox*>(Widget());
    // Sync blocks only the combo box, not the line edit within it. For a list without one the
    // pointer is null, which QSignalBlocker accepts.
    const QSignalBlocker block(w->lineEdit());
    // The rows are rebuilt only when they differ, as the sync runs after each keystroke and
    // clearing the list resets the current row. Equal counts are required first, so each row
    // compared exists on both sides.
    bool same = w->count() == c.ListCount();
    for (int32_t r = 0; same && r < c.ListCount(); ++r) same = w->itemText(r) == Q(c.List(r));
    if (!same) {
      w->clear();
      for (int32_t r = 0; r < c.ListCount(); ++r) w->addItem(Q(c.List(r)));
    }
    QLineEdit* edit = w->lineEdit();
    // A change of the current row may clear the text the person is typing; the text comes back
    // with the cursor where the person left it.
    const QString typed = edit ? edit->text() : QString();
    const int cursor = edit ? edit->cursorPosition() : 0;
    w->setCurrentIndex(c.ListIndex());
    // With "abc" typed and the cursor after "b", a cleared field gets "abc" again, which puts the
    // cursor at 3, and it is then set back to 2. If a handler changed the text, the old position
    // has no meaning and the cursor stays at the end.
    if (edit && edit->text() != Q(c.Text())) {
      edit->setText(Q(c.Text()));
      if (edit->text() == typed) edit->setCursorPosition(cursor);
    }
    ShowFont(c.Font());
    ShowColors({kBase}, c.BackColor(), {kText}, c.ForeColor(), false);
  }
};

// ---- Lists ------------------------------------------------------------------------------

// A tree widget as a flat list whose selection only the model changes: the person's presses
// on rows go to the model (consumed here), and the rows show the model's selection.
class ListBinding : public Binding {
 public:
  using Binding::Binding;

 protected:
  QTreeWidget* Tree() const { return static_cast<QTreeWidget*>(Widget()); }
  QTreeWidget* MakeTree() {
    auto* w = new QTreeWidget;
    w->setRootIsDecorated(false);
    w->setItemsExpandable(false);
    w->setSelectionMode(QAbstractItemView::MultiSelection);
    w->setAllColumnsShowFocus(true);
    // Rows are passed to the model by number, so the tree must keep them in the model's order.
    w->setSortingEnabled(false);
    w->setEditTriggers(QAbstractItemView::NoEditTriggers);
    w->setDragEnabled(false);
    return w;
  }
  // Presses on rows: row from 0 and whether Ctrl was held; -1 for no row. Double clicks raise
  // DblClick; Up and Down keys step the current row, Home and End go to the first and last.
  void WatchRows(QTreeWidget* tree, std::function<void(Control&, int, bool)> press,
                 std::function<int(const Control&)> current) {
    auto act = Actor();
    // An item view gets its mouse events on the viewport and its keys on the view itself, hence
    // the two hooks.
    QWidget* viewport = tree->viewport();
    new EventHook(viewport, [act, tree, press](QObject*, QEvent* e) {
      switch (e->type()) {
        case QEvent::MouseButtonPress: {
          auto* m = static_cast<QMouseEvent*>(e);
          // Other buttons are stopped too, since the tree would change its selection on their
          // press.
          if (m->button() != Qt::LeftButton) return true;
          // A press below the last row gives an invalid index, whose row is -1; it is consumed and
          // the selection stays.
          const int row = tree->indexAt(m->position().toPoint()).row();
          const bool ctrl = m->modifiers() & Qt::ControlModifier;
          if (row >= 0) act([=](Control& c) { press(c, row, ctrl); });
          return true;
        }
        // Qt sends this in place of the second press, so the row is not pressed twice: the first
        // press has already selected it, and with Ctrl a second one would undo that.
        case QEvent::MouseButtonDblClick:
          if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            act([](Control& c) { person::DoubleClick(c); });
          return true;
        case QEvent::MouseButtonRelease:
          return static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
        // Dragging would let the tree select rows that the model does not know of.
        case QEvent::MouseMove:
          return true;
        default:
          return false;
      }
    });
    new EventHook(tree, [act, tree, press, current](QObject*, QEvent* e) {
      if (e->type() != QEvent::KeyPress) return false;
      const auto* k = static_cast<QKeyEvent*>(e);
      const int key = k->key();
      // Tab and Alt keys move the focus, which is the window's.
      if (key == Qt::Key_Tab || key == Qt::Key_Backtab || (k->modifiers() & Qt::AltModifier))
        return false;
      const int rows = tree->topLevelItemCount();
      std::function<int(int)> to;
      if (key == Qt::Key_Up) to = [](int row) { return row - 1; };
      if (key == Qt::Key_Down) to = [](int row) { return row + 1; };
      if (key == Qt::Key_Home) to = [](int) { return 0; };
      if (key == Qt::Key_End) to = [rows](int) { return rows - 1; };
      // The tree selects by other keys too (Ctrl+A, a row's first letter, Space): the model
      // has no such selection, and the rows would show one it does not hold.
      if (!to) return true;
      // The new row is kept within the list and pressed as by a plain click. With no current row
      // (-1), Down gives 0, and Up gives -2, which becomes 0. The test for rows comes first
      // because std::clamp needs its upper bound not to lie below its lower one, and for an empty
      // list that would be -1.
      act([=](Control& c) {
        if (rows > 0) press(c, std::clamp(to(current(c)), 0, rows - 1), false);
      });
      return true;
    });
    // Qt runs the filter installed last first, so this one sees a release before the hook above.
    // It takes the right and middle buttons for MouseUp and passes the left one on.
    WatchMouse(viewport, false);
  }
  // Shows the rows' selection: whole rows, or only the first cell.
  void ShowSelection(const std::vector<bool>& selected, int current, bool wholeRow) {
    QTreeWidget* tree = Tree();
    QItemSelection selection;
    // At least column 0, so that the range stays valid for a tree without columns.
    const int last = std::max(0, tree->columnCount() - 1);
    for (size_t r = 0; r < selected.size(); ++r) {
      if (!selected[r]) continue;
      const int row = static_cast<int>(r);
      selection.select(tree->model()->index(row, 0),
                       tree->model()->index(row, wholeRow ? last : 0));
    }
    // The rows must already be in the tree, since the ranges are indexes into its model.
    // ClearAndSelect replaces the former selection in one step.
    tree->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // The current row is set apart from the selection: NoUpdate leaves the selected rows as they
    // are, and an invalid index means no current row.
    tree->selectionModel()->setCurrentIndex(
        current >= 0 ? tree->model()->index(current, 0) : QModelIndex(),
        QItemSelectionModel::NoUpdate);
  }
};

// A list box: rows of cells without headers, a column of width 0 hidden.
class ListBoxBinding final : public ListBinding {
 public:
  using ListBinding::ListBinding;
  void Build() override {
    QTreeWidget* w = MakeTree();
    w->setHeaderHidden(true);
    w->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Set before WatchRows, which ends in WatchMouse and so needs widget_.
    widget_ = w;
    WatchRows(
        w,
        [](Control& c, int row, bool ctrl) {
          person::ClickRow(static_cast<ListBox&>(c), row, ctrl);
        },
        [](const Control& c) { return static_cast<const ListBox&>(c).ListIndex(); });
  }

 protected:
  void SyncOwn() override {
    auto& l = static_cast<ListBox&>(Model());
    QTreeWidget* w = Tree();
    const int columns = std::max(1, l.ColumnCount());
    w->setColumnCount(columns);
    const std::vector<double> widths = ListColumnPixels(l, Pixels(l.Width()) - 4);
    for (int c = 0; c < columns; ++c) {
      // A column for which no width was given back counts as 0 and is hidden.
      const double px = c < static_cast<int>(widths.size()) ? widths[static_cast<size_t>(c)] : 0;
      w->setColumnHidden(c, px <= 0);
      if (px > 0) w->setColumnWidth(c, static_cast<int>(std::lround(px)));
    }
    // The rows are built anew at each sync. Their selection is collected on the way and shown
    // after the loop, when all of them exist.
    w->clear();
    std::vector<bool> selected;
    for (int32_t r = 0; r < l.ListCount(); ++r) {
      auto* item = new QTreeWidgetItem(w);
      for (int c = 0; c < columns; ++c) {
        const Variant& v = l.List(r, c);
        item->setText(c, v.IsNull() || v.IsEmpty() ? QString() : Q(v.ToText()));
      }
      selected.push_back(l.Selected(r));
    }
    ShowSelection(selected, l.ListIndex(), true);
    ShowFont(l.Font());
    ShowColors({kBase}, l.BackColor(), {kText}, l.ForeColor(), false);
  }
};

// A list view in report view: column headers, rows with their small icons.
class ListViewBinding final : public ListBinding {
 public:
  using ListBinding::ListBinding;
  void Build() override {
    QTreeWidget* w = MakeTree();
    w->setSelectionBehavior(QAbstractItemView::SelectItems);
    w->header()->setSectionsClickable(true);
    w->header()->setSectionsMovable(false);
    // A tree's last column otherwise stretches to the right edge, which would not be the width the
    // model gives it.
    w->header()->setStretchLastSection(false);
    auto act = Actor();
    // The header counts columns from 0 and the model from 1, so a click on the first header is
    // ClickColumn 1.
    QObject::connect(w->header(), &QHeaderView::sectionClicked, w, [act](int column) {
      act([column](Control& c) { person::ClickColumn(static_cast<ListView&>(c), column + 1); });
    });
    // A width the person drags is the column's width in the model too.
    QObject::connect(
        w->header(), &QHeaderView::sectionResized, w,
        [weak = weak_from_this()](int column, int, int px) {
          auto self = std::static_pointer_cast<ListViewBinding>(weak.lock());
          // Writes nothing once the binding or its control is gone, while SyncOwn sets the widths
          // itself, or for the width 0 of a column being hidden. The width goes straight to the
          // model and not through Act, whose sync would rebuild the rows at each step of the drag.
          if (!self || !self->Alive() || self->syncing_ || px <= 0) return;
          auto& v = static_cast<ListView&>(self->Model());
          // The tree keeps one column even when the model has no headers, so the column must be
          // checked before Item is called.
          if (column < v.ColumnHeaders().Count())
            v.ColumnHeaders().Item(column + 1).SetWidth(static_cast<int32_t>(Twips(px)));
        });
    widget_ = w;
    WatchRows(
        w,
        [](Control& c, int row, bool ctrl) {
          person::ClickItem(static_cast<ListView&>(c), row + 1, ctrl);
        },
        [](const Control& c) {
          const ListItem* item = static_cast<const ListView&>(c).SelectedItem();
          return item ? item->Index() - 1 : -1;
        });
  }

 protected:
  void SyncOwn() override {
    auto& v = static_cast<ListView&>(Model());
    QTreeWidget* w = Tree();
    syncing_ = true;
    // The header is an object of its own, which the blocker in Sync does not cover.
    const QSignalBlocker blockHeader(w->header());
    const auto& columns = v.ColumnHeaders();
    w->setColumnCount(std::max(1, columns.Count()));
    QStringList headers;
    for (int32_t c = 1; c <= columns.Count(); ++c) headers << Q(columns.Item(c).Text());
    w->setHeaderLabels(headers);
    for (int32_t c = 1; c <= columns.Count(); ++c) {
      const int px = Pixels(columns.Item(c).Width());
      w->setColumnHidden(c - 1, px <= 0);
      if (px > 0) w->setColumnWidth(c - 1, px);
    }
    const ImageList* icons = v.SmallIcons();
    const int32_t mask = icons && icons->UseMaskColor() ? icons->MaskColor() : -1;
    if (icons) w->setIconSize(QSize(icons->ImageWidth(), icons->ImageHeight()));
    w->clear();
    std::vector<bool> selected;
    const auto& items = v.ListItems();
    for (int32_t i = 1; i <= items.Count(); ++i) {
      const ListItem& item = items.Item(i);
      auto* row = new QTreeWidgetItem(w);
      row->setText(0, Q(item.Text()));
      // Column 1 is the item's own text and the sub items follow: column 3 shows SubItems(2), in
      // the tree's column 2.
      for (int32_t c = 2; c <= columns.Count(); ++c) row->setText(c - 1, Q(item.SubItems(c - 1)));
      if (const StdPicture* icon = ListIconPicture(icons, item.SmallIcon()))
        row->setIcon(0, QIcon(ToPixmap(*icon, mask)));
      selected.push_back(item.Selected());
    }
    const ListItem* current = v.SelectedItem();
    ShowSelection(selected, current ? current->Index() - 1 : -1, v.FullRowSelect());
    // FullRowSelect may change while the form is shown, so this is set at each sync and not just
    // when building.
    w->setSelectionBehavior(v.FullRowSelect() ? QAbstractItemView::SelectRows
                                              : QAbstractItemView::SelectItems);
    ShowFont(v.Font());
    ShowColors({kBase}, v.BackColor(), {kText}, v.ForeColor(), false);
    syncing_ = false;
  }

 private:
  // True while SyncOwn sets the columns. Without it a width could come back altered by rounding to
  // pixels: 1000 twips are not a whole number of pixels at 15 twips each.
  bool syncing_ = false;
};

// ---- Tabbed dialog ----------------------------------------------------------------------

// The tab strip along the top and one page per tab over the whole control, as the design
// places the controls of a tab in the control's own coordinates; only the current tab's page
// shows.
class TabBinding final : public Binding {
 public:
  using Binding::Binding;
  void Build() override {
    auto* w = new QWidget;
    panel_ = new QFrame(w);
    panel_->setFrameShape(QFrame::StyledPanel);
    bar_ = new EqualTabs(w);
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    bar_->setElideMode(Qt::ElideNone);
    bar_->setUsesScrollButtons(false);
    // Focus given to the control goes to the tab bar, whose arrow keys then switch the tabs.
    w->setFocusProxy(bar_);
    auto act = Actor();
    // Qt has already moved to the new tab when this fires. If the model does not follow, the sync
    // at the end of the action puts the bar back. The index is -1 when the bar has no tabs.
    QObject::connect(bar_, &QTabBar::currentChanged, w, [act](int tab) {
      if (tab < 0) return;
      act([tab](Control& c) {
        person::SwitchTab(static_cast<SSTab&>(c), static_cast<int16_t>(tab));
      });
    });
    widget_ = w;
    WatchMouse(bar_, false);
  }
  // The parent widget for controls of a tab; a negative tab means the control itself and not one
  // of its pages. The page is made on demand, so it may be asked for before the first sync, and it
  // stays valid because pages are not removed when the number of tabs falls.
  QWidget* Area(int16_t tab) override {
    if (tab < 0) return widget_;
    Pages(tab + 1);
    return pages_[static_cast<size_t>(tab)];
  }

 protected:
  void SyncOwn() override {
    auto& t = static_cast<SSTab&>(Model());
    // Adding and removing tabs changes the current one, which would otherwise count as a person's
    // switch.
    const QSignalBlocker block(bar_);
    while (bar_->count() > t.Tabs()) bar_->removeTab(bar_->count() - 1);
    while (bar_->count() < t.Tabs()) bar_->addTab(QString());
    for (int16_t i = 0; i < t.Tabs(); ++i) bar_->setTabText(i, Q(t.TabCaption(i)));
    bar_->setCurrentIndex(t.Tab());
    ShowFont(t.Font());
    bar_->setFont(Widget()->font());
    const int w = Pixels(t.Width()), h = Pixels(t.Height());
    // A control 300 pixels wide with 3 tabs to a row gives each tab 100 pixels. The lower bound of
    // 1 guards the division.
    bar_->tabWidth = w / std::max<int>(1, t.TabsPerRow());
    // Read after the captions, font and tab width are set, as the bar's size follows from them.
    const int barHeight = bar_->sizeHint().height();
    bar_->setGeometry(0, 0, w, barHeight);
    panel_->setGeometry(0, barHeight, w, std::max(0, h - barHeight));
    Pages(t.Tabs());
    for (size_t i = 0; i < pages_.size(); ++i) {
      pages_[i]->setGeometry(0, 0, w, h);
      // Pages beyond the present number of tabs stay in the vector and are hidden here with the
      // others.
      pages_[i]->setVisible(static_cast<int>(i) == t.Tab());
    }
    // The pages cover the whole control, the strip included, so the bar must lie on top to be seen
    // and clicked.
    bar_->raise();
    ShowColors({kWindow}, t.BackColor(), {kWindowText}, t.ForeColor(), false);
  }

 private:
  void Pages(int count) {
    while (static_cast<int>(pages_.size()) < count) {
      auto* page = new QWidget(Widget());
      // A new child widget is placed above its siblings and would cover the tab strip.
      page->stackUnder(bar_);
      pages_.push_back(page);
    }
  }
  // The tabs share the control's width, as the tabbed dialog lays them out, not each as wide
  // as its caption.
  class EqualTabs final : public QTabBar {
   public:
    using QTabBar::QTabBar;
    // 0 leaves each tab as wide as its caption asks, until the first sync sets a width.
    int tabWidth = 0;

   protected:
    QSize tabSizeHint(int index) const override {
      QSize size = QTabBar::tabSizeHint(index);
      if (tabWidth > 0) size.setWidth(tabWidth);
      return size;
    }
  };
  QFrame* panel_ = nullptr;
  EqualTabs* bar_ = nullptr;
  std::vector<QWidget*> pages_;
};

// ---- Graphical controls -----------------------------------------------------------------

// A widget that paints through a function and lets the mouse through to what lies beneath.
class Painted final : public QWidget {
 public:
  explicit Painted(std::function<void(QPainter&)> paint) : paint_(std::move(paint)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paint_(p);
  }

 private:
  std::function<void(QPainter&)> paint_;
};

QPen BorderPen(int32_t color, int32_t width) {
  QPen pen(ToColor(color));
  // A border width of 0 still draws a line of one pixel.
  pen.setWidth(std::max(1, width));
  return pen;
}

class LineBinding final : public Binding {
 public:
  using Binding::Binding;
  void Build() override {
    // The function reads the model at each painting, so a changed colour or width needs only an
    // update. It holds a plain this and relies on the binding being there whenever the widget
    // paints.
    widget_ = new Painted([this](QPainter& p) {
      auto& l = static_cast<LineControl&>(Model());
      p.setPen(BorderPen(l.BorderColor(), l.BorderWidth()));
      p.drawLine(QPointF(Pixels(l.X1()) - origin_.x(), Pixels(l.Y1()) - origin_.y()),
                 QPointF(Pixels(l.X2()) - origin_.x(), Pixels(l.Y2()) - origin_.y()));
    });
  }
  bool Graphical() const override { return true; }
  bool Focusable() const override { return false; }

 protected:
  // The widget covers the line's box, grown by its width.
  void SyncOwn() override {
    auto& l = static_cast<LineControl&>(Model());
    const int m = std::max(1, l.BorderWidth());
    // The line may run in any direction, so its box is normalized first. The margin gives a level
    // or upright line some area and leaves room for the pen's width.
    const QRect box =
        QRect(QPoint(Pixels(l.X1()), Pixels(l.Y1())), QPoint(Pixels(l.X2()), Pixels(l.Y2())))
            .normalized()
            .adjusted(-m, -m, m, m);
    // The end points are in the container's coordinates and the painter's in the widget's. With X1
    // at 10 pixels, the left end of a line of width 1, the box starts at 9 and the line is drawn
    // from x = 1.
    origin_ = box.topLeft();
    Widget()->setGeometry(box);
    Widget()->update();
  }

 private:
  QPoint origin_;
};

class ShapeBinding final : public Binding {
 public:
  using Binding::Binding;
  void Build() override {
    widget_ = new Painted([this](QPainter& p) {
      auto& s = static_cast<Shape&>(Model());
      QRectF box = QRectF(Widget()->rect());
      const int kind = s.ShapeKind();
      // These kinds keep equal sides: the box becomes the largest square in the middle. For 100 by
      // 60 the side is 60, starting at x = 20.
      if (kind == 1 || kind == 3 || kind == 5) {
        const double side = std::min(box.width(), box.height());
        box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
      }
      // A pen draws half its width on each side of the path, so the path moves inwards by that
      // half: 1.5 pixels for a border of 3. Otherwise the widget's edge would cut the border.
      const double half = std::max(1, s.BorderWidth()) / 2.0;
      box.adjust(half, half, -half, -half);
      QPainterPath path;
      // Kind 3 is a circle and kind 5 a rounded square only because the box was made square above.
      if (kind == 2 || kind == 3) {
        path.addEllipse(box);
      } else if (kind == 4 || kind == 5) {
        const double r = std::min(box.width(), box.height()) / 6;
        path.addRoundedRect(box, r, r);
      } else {
        path.addRect(box);
      }
      // Background, then fill, then outline: a solid fill covers the background, and the outline
      // comes last so that neither covers its inner half.
      if (s.BackStyle() == 1) p.fillPath(path, ToColor(s.BackColor()));
      if (s.FillStyle() == 0) p.fillPath(path, ToColor(s.FillColor()));
      p.setPen(BorderPen(s.BorderColor(), s.BorderWidth()));
      p.drawPath(path);
    });
  }
  bool Graphical() const override { return true; }
  bool Focusable() const override { return false; }

 protected:
  // Sync has set the geometry; everything else is read from the model when painting.
  void SyncOwn() override { Widget()->update(); }
};

// Image lists, menus and common dialogs have no appearance of their own.
class NoWidget final : public Binding {
 public:
  using Binding::Binding;
  // widget_ stays null, so Sync goes straight to SyncOwn and MakeBinding sets no focus policy.
  void Build() override {}
  bool Focusable() const override { return false; }
};

}  // namespace

// Makes the binding for a control and builds its widget, not yet synced with the model. Each
// control kind needs a case, since Build is called on whatever the switch chose.
std::shared_ptr<Binding> MakeBinding(Control& control) {
  std::shared_ptr<Binding> b;
  switch (control.Kind()) {
    case ControlKind::Label:
      b = std::make_shared<LabelBinding>(control);
      break;
    case ControlKind::Frame:
      b = std::make_shared<FrameBinding>(control);
      break;
    case ControlKind::TextBox:
    case ControlKind::MSTextBox:
      b = std::make_shared<TextBinding>(control);
      break;
    case ControlKind::CommandButton:
      b = std::make_shared<CommandBinding>(control);
      break;
    case ControlKind::OptionButton:
    case ControlKind::MSOptionButton:
      b = std::make_shared<OptionBinding>(control);
      break;
    case ControlKind::CheckBox:
    case ControlKind::MSCheckBox:
    case ControlKind::MSToggleButton:
      b = std::make_shared<CheckBinding>(control);
      break;
    case ControlKind::MSSpinButton:
      b = std::make_shared<SpinBinding>(control);
      break;
    case ControlKind::ComboBox:
    case ControlKind::MSComboBox:
      b = std::make_shared<ComboBinding>(control);
      break;
    case ControlKind::ListBox:
    case ControlKind::MSListBox:
      b = std::make_shared<ListBoxBinding>(control);
      break;
    case ControlKind::ListView:
      b = std::make_shared<ListViewBinding>(control);
      break;
    case ControlKind::SSTab:
      b = std::make_shared<TabBinding>(control);
      break;
    case ControlKind::Line:
      b = std::make_shared<LineBinding>(control);
      break;
    case ControlKind::Shape:
      b = std::make_shared<ShapeBinding>(control);
      break;
    case ControlKind::Image:
      b = std::make_shared<ImageBinding>(control);
      break;
    case ControlKind::ImageList:
    case ControlKind::Menu:
    case ControlKind::CommonDialog:
      b = std::make_shared<NoWidget>(control);
      break;
  }
  // Build runs once a shared_ptr owns the binding, not in the constructor, where weak_from_this
  // would still be empty and the derived Build could not be reached.
  b->Build();
  // This replaces any focus policy that Build gave the outer widget; widgets inside it, such as
  // the spin arrows, keep theirs.
  if (QWidget* w = b->Widget()) w->setFocusPolicy(b->Focusable() ? Qt::StrongFocus : Qt::NoFocus);
  return b;
}

}  // namespace platform::qt
