#pragma once
// The test form shown through the Qt view, with the Qt modal runner and scripted services.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>

#include "platform/forms/qt/form_view.h"
#include "platform/framework/framework.h"
#include "tests/forms/test_form.h"

namespace forms_qt_test {

using namespace platform;
using forms_test::FrmTest;

class ViewFixture : public ::testing::Test {
 public:
  ViewFixture() { SetModalRunner(std::make_shared<qt::ModalRunner>(view)); }
  ~ViewFixture() override {
    if (form.Loaded()) form.Unload();
    SetModalRunner(nullptr);
    QApplication::processEvents();  // the windows of unloaded forms go
  }
  // Shows the form and waits until its window is on the (offscreen) screen.
  QWidget* ShowForm() {
    form.Show();
    QWidget* w = view.Window(form);
    EXPECT_TRUE(w && QTest::qWaitForWindowExposed(w));
    form.log.clear();
    return w;
  }
  template <class W>
  W* WidgetOf(const Control& c) {
    return qobject_cast<W*>(view.Widget(c));
  }

  ScopedScriptedServices services;
  qt::FormView view;
  FrmTest form;
};

// The log holds the entries in this order (others may come between).
inline ::testing::AssertionResult Heard(const std::vector<std::string>& log,
                                        const std::vector<std::string>& entries) {
  size_t at = 0;
  for (const std::string& entry : log)
    if (at < entries.size() && entry == entries[at]) ++at;
  if (at == entries.size()) return ::testing::AssertionSuccess();
  std::string text;
  for (const std::string& entry : log) text += entry + " ";
  return ::testing::AssertionFailure() << "missing " << entries[at] << " in: " << text;
}

}  // namespace forms_qt_test
