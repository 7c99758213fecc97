// The Qt modal runner waits for the person and returns when the form is hidden or unloaded;
// the keyboard focus of the window and the model's active control follow each other.
#include <QTimer>

#include "tests/forms_qt/view_fixture.h"

namespace forms_qt_test {
namespace {

using Modal = ViewFixture;

TEST_F(Modal, AModalFormReturnsWhenThePersonHidesOrClosesIt) {
  struct Case {
    const char* name;
    std::function<void(Modal&)> end;  // what the person does in the modal window
    bool loadedAfter;
  };
  const std::vector<Case> cases = {
      {"OK button whose handler hides the form",
       [](Modal& t) {
         t.form.actIn = "CmdOK_Click";
         t.form.act = [&t] { t.form.Hide(); };
         QTest::mouseClick(t.view.Widget(t.form.CmdOK(0)), Qt::LeftButton);
       },
       true},
      {"the window's close box", [](Modal& t) { t.view.Window(t.form)->close(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool modalWhileShown = false;
    QTimer::singleShot(0, [&] {
      QWidget* w = view.Window(form);
      modalWhileShown = w && w->isVisible() && w->isModal() && form.ShownModal();
      c.end(*this);
    });
    form.Show(vbModal);
    EXPECT_TRUE(modalWhileShown);
    EXPECT_EQ(form.Loaded(), c.loadedAfter);
    EXPECT_FALSE(form.ShownModal());
    if (QWidget* w = view.Window(form)) {
      EXPECT_FALSE(w->isVisible());
      EXPECT_FALSE(w->isModal());
    }
    if (form.Loaded()) form.Unload();
    QApplication::processEvents();
  }
}

using Focus = ViewFixture;

TEST_F(Focus, TheWindowsFocusAndTheActiveControlFollowEachOther) {
  QWidget* window = ShowForm();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QWidget* text = view.Widget(form.TxtName());
  QWidget* ok = view.Widget(form.CmdOK(0));

  // The person moves the focus: the model's handlers hear it.
  form.log.clear();
  text->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(form.ActiveControl(), &form.TxtName());
  EXPECT_TRUE(Heard(form.log, {"TxtName_GotFocus"}));

  // Code moves the focus: the window follows.
  form.CmdOK(0).SetFocus();
  EXPECT_EQ(QApplication::focusWidget(), ok);
  EXPECT_TRUE(Heard(form.log, {"TxtName_LostFocus", "CmdOK_GotFocus(0)"}));

  // A LostFocus handler keeps the focus where it was: the window goes back there too.
  form.actIn = "CmdOK_LostFocus";
  form.act = [&] { form.CmdOK(0).SetFocus(); };
  text->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(form.ActiveControl(), &form.CmdOK(0));
  EXPECT_EQ(QApplication::focusWidget(), ok);
}

}  // namespace
}  // namespace forms_qt_test
