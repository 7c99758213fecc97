// The windowed host's services answer with what the person does in Qt's dialogs and in the
// symbol selector; a cancel is a cancel in each.
#include <QAbstractButton>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/forms/qt/qt_convert.h"
#include "platform/forms/qt/symbol_selector.h"
#include "platform/forms/qt/user_services.h"
#include "platform/runtime/vb.h"
#include "tests/forms_qt/view_fixture.h"
#include "tests/support/error_of.h"

namespace forms_qt_test {
namespace {

using qt::S;
using testing_support::ErrorOf;

// Acts on the next modal dialog, of the type D, once it is shown.
template <class D>
void WhenShown(std::function<void(D*)> act) {
  // The zero timer fires only once an event loop runs, so call WhenShown before the blocking call
  // that opens the dialog; the callback then runs inside that dialog's own loop. The lambda copies
  // act because WhenShown has returned by then, while whatever act captured by reference must
  // still be alive.
  QTimer::singleShot(0, [act] {
    // The cast gives null both when no modal window is up and when it is of another kind, so one
    // check covers both.
    auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog) << "no modal dialog of the kind expected";
    act(dialog);
  });
}

// Each test runs with fresh Qt services installed process-wide, and the former ones come back
// afterwards, even when an assertion ends the test early.
class Services : public ::testing::Test {
 protected:
  // Members are initialized before the body runs, so previous_ reads the old services before
  // SetUserServices replaces them.
  Services() : previous_(UserServices()) { SetUserServices(services_); }
  ~Services() override { SetUserServices(previous_); }
  Ref<qt::UserServices> services_ = New<qt::UserServices>();

 private:
  // Holding a reference keeps the former services alive until the destructor reinstalls them.
  Ref<IUserServices> previous_;
};

// MsgBox blocks, so each case first schedules the press and then reads what the box showed from
// the captured variables.
TEST_F(Services, AMessageBoxAnswersWithTheButtonPressed) {
  using B = QMessageBox::StandardButton;
  struct Case {
    const char* name;
    // Buttons and icon share one integer: YesNo | Question asks for two buttons and the question
    // icon, while OKOnly alone leaves NoIcon.
    int32_t style;
    std::function<void(QMessageBox*)> press;
    int32_t result;
    QMessageBox::Icon icon;
  };
  // Builds one closure per button, which looks the button up in the box only when it is shown.
  auto click = [](B b) { return [b](QMessageBox* box) { box->button(b)->click(); }; };
  const std::vector<Case> cases = {
      {"OK only", msgbox::OKOnly, click(B::Ok), msgbox::ResultOK, QMessageBox::NoIcon},
      {"Yes No, No", msgbox::YesNo | msgbox::Question, click(B::No), msgbox::ResultNo,
       QMessageBox::Question},
      {"Yes No Cancel, Yes", msgbox::YesNoCancel | msgbox::Exclamation, click(B::Yes),
       msgbox::ResultYes, QMessageBox::Warning},
      {"OK Cancel, Escape", msgbox::OKCancel | msgbox::Critical,
       [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, msgbox::ResultCancel,
       QMessageBox::Critical},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Copied out while the box is up, since the test has no pointer to it once MsgBox returns.
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      c.press(box);
    });
    EXPECT_EQ(services_->MsgBox("Symbol is nothing", c.style, ""), c.result);
    EXPECT_EQ(title, "Grafuna");  // no title given
    EXPECT_EQ(text, "Symbol is nothing");
    EXPECT_EQ(icon, c.icon);
  }
}

// One dialog object goes through save, open and font in turn, so each step starts from the fields
// the one before it left.
TEST_F(Services, TheCommonDialogPromptsThroughQtsFileAndFontDialogs) {
  QTemporaryDir dir;
  CommonDialog dialog;
  // Descriptions and patterns alternate between the bars, so four parts make two filters. The
  // pattern is appended in parentheses even if the description already shows it, hence "Legend
  // files (*.leg) (*.leg)" below.
  dialog.Filter = "Legend files (*.leg)|*.leg|All|*.*";
  dialog.InitDir = S(dir.path());
  dialog.FileName = "charts.leg";
  dialog.CancelError = true;
  QStringList filters;
  WhenShown<QFileDialog>([&](QFileDialog* d) {
    filters = d->nameFilters();
    // QFileDialog declares accept protected, QDialog has it public; the call is virtual, so the
    // file dialog's own version still runs.
    static_cast<QDialog*>(d)->accept();
  });
  dialog.ShowSave();
  EXPECT_EQ(filters, (QStringList{"Legend files (*.leg) (*.leg)", "All (*.*)"}));
  // The bare name went in and comes back as a full path, joined to InitDir.
  EXPECT_EQ(dialog.FileName, S(QDir(dir.path()).filePath("charts.leg")));

  // A cancel: 32755 when the dialog asks for it, else the name stays.
  WhenShown<QFileDialog>([](QFileDialog* d) { d->reject(); });
  // CancelError is still true from the setup above, so the rejected dialog surfaces as an error.
  EXPECT_EQ(ErrorOf([&] { dialog.ShowOpen(); }), kErrCancel);
  dialog.CancelError = false;
  WhenShown<QFileDialog>([](QFileDialog* d) { d->reject(); });
  dialog.ShowOpen();
  // Still the path that ShowSave stored, as neither cancelled open touched it.
  EXPECT_EQ(dialog.FileName, S(QDir(dir.path()).filePath("charts.leg")));

  // Family and size both differ from what the person picks, so the values checked afterwards can
  // only come from the dialog.
  dialog.FontName = "DejaVu Sans";
  dialog.FontSize = 8;
  WhenShown<QFontDialog>([](QFontDialog* d) {
    QFont f("DejaVu Serif");
    f.setPointSizeF(14);
    d->setCurrentFont(f);
    d->accept();
  });
  dialog.ShowFont();
  EXPECT_EQ(dialog.FontName, "DejaVu Serif");
  EXPECT_FLOAT_EQ(dialog.FontSize, 14);
}

// The selector's colour seeds the dialog, an accept replaces it and a reject leaves it.
TEST_F(Services, TheColourSelectorTakesTheChosenColourOrNothing) {
  ColorSelector selector;
  selector.SetColor(MakeRgb(10, 20, 30));
  QColor start;
  WhenShown<QColorDialog>([&](QColorDialog* d) {
    // Read before setCurrentColor, or it would give the new colour instead of the one the dialog
    // opened with.
    start = d->currentColor();
    d->setCurrentColor(QColor(0, 128, 255));
    d->accept();
  });
  ASSERT_TRUE(selector.DoModal(0));
  EXPECT_EQ(start, QColor(10, 20, 30));
  EXPECT_EQ(selector.Color()->RGB(), RGB(0, 128, 255));
  WhenShown<QColorDialog>([](QColorDialog* d) { d->reject(); });
  EXPECT_FALSE(selector.DoModal(0));
  // The cancel keeps the last accepted colour, not the 10, 20, 30 set at the start.
  EXPECT_EQ(selector.Color()->RGB(), RGB(0, 128, 255));
}

// Makes a new symbol on every call, so no step sees a change made by another.
Ref<SimpleFillSymbol> RedFill() {
  auto fill = New<SimpleFillSymbol>();
  fill->SetColor(MakeRgb(255, 0, 0));
  return fill;
}

// Picking a kind changes the style only: each case gives its symbol a colour, width or size and
// expects it back on the chosen one.
TEST_F(Services, TheSymbolSelectorOffersTheKindsOfTheSymbolsFamilyWithPreviews) {
  struct Case {
    const char* name;
    Ref<ISymbol> symbol;
    QString pick;  // the kind the person picks
    // Checks the symbol the selector returns, after SelectSymbol is done.
    std::function<void(const Ref<ISymbol>&)> chosen;
  };
  auto line = New<SimpleLineSymbol>();
  line->SetWidth(2);
  line->SetColor(MakeRgb(0, 0, 255));
  auto marker = New<SimpleMarkerSymbol>();
  marker->SetSize(10);
  const std::vector<Case> cases = {
      {"fill", RedFill(), "Horizontal",
       [](const Ref<ISymbol>& s) {
         auto fill = As<SimpleFillSymbol>(s);
         ASSERT_TRUE(fill);
         EXPECT_EQ(fill->Style, FillStyle::Horizontal);
         EXPECT_EQ(fill->Color()->RGB(), RGB(255, 0, 0));
       }},
      {"line", line, "Dash",
       [](const Ref<ISymbol>& s) {
         auto l = As<SimpleLineSymbol>(s);
         ASSERT_TRUE(l);
         EXPECT_EQ(l->Style, LineStyle::Dash);
         EXPECT_DOUBLE_EQ(l->Width(), 2);
         EXPECT_EQ(l->Color()->RGB(), RGB(0, 0, 255));
       }},
      {"marker", marker, "Square",
       [](const Ref<ISymbol>& s) {
         auto m = As<SimpleMarkerSymbol>(s);
         ASSERT_TRUE(m);
         EXPECT_EQ(m->Style, MarkerStyle::Square);
         EXPECT_DOUBLE_EQ(m->Size(), 10);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SymbolSelector selector;
    ASSERT_TRUE(selector.AddSymbol(c.symbol));
    WhenShown<qt::SymbolSelectorDialog>([&](qt::SymbolSelectorDialog* d) {
      QListWidget* list = d->List();
      const auto found = list->findItems(c.pick, Qt::MatchExactly);
      // Exactly one match also makes found.front() valid below.
      ASSERT_EQ(found.size(), 1);
      // visualItemRect is in viewport coordinates, so the click has to go to the viewport and not
      // to the list itself.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                        list->visualItemRect(found.front()).center());
      d->accept();
    });
    ASSERT_TRUE(selector.SelectSymbol(0));
    c.chosen(selector.GetSymbolAt(0));
  }
  // The previews are the platform's: the solid fill's is red in its middle.
  qt::SymbolSelectorDialog dialog(RedFill());
  const auto solid = dialog.List()->findItems("Solid", Qt::MatchExactly);
  ASSERT_EQ(solid.size(), 1);
  // In a 60 by 30 image the pixel at 30, 15 is the centre, well away from any outline.
  const QImage icon = solid.front()->icon().pixmap(60, 30).toImage();
  EXPECT_EQ(icon.pixelColor(30, 15), QColor(255, 0, 0));
  // The colour the person sets goes into every candidate.
  dialog.SetColor(RGB(0, 255, 0));
  // This dialog is never shown; its list, colour and choice are used without an event loop.
  EXPECT_EQ(As<IFillSymbol>(dialog.Chosen())->Color()->RGB(), RGB(0, 255, 0));

  // Cancelled: nothing chosen.
  SymbolSelector selector;
  selector.AddSymbol(RedFill());
  WhenShown<qt::SymbolSelectorDialog>([](qt::SymbolSelectorDialog* d) { d->reject(); });
  EXPECT_FALSE(selector.SelectSymbol(0));
}

}  // namespace
}  // namespace forms_qt_test
