// The symbol and colour selectors and the font prompt, answered by the scripted services.
#include <gtest/gtest.h>

#include "platform/display/symbols.h"
#include "platform/forms/common_dialog.h"
#include "tests/support/error_of.h"

namespace platform {
namespace {

using testing_support::ErrorOf;

// Runs the symbol selector, the colour selector and the font prompt without a real dialog. A test
// pushes the answer first and then makes the call that uses it up; a pushed Cancel stands for the
// person closing the dialog. The scripted services also record the calls, so a test can check what
// was asked and how often.
TEST(Selectors, TheSymbolSelectorGivesTheChosenSymbolAtIndexZero) {
  ScopedScriptedServices s;
  SymbolSelector selector;
  // A null symbol is refused and takes no place, so the next one added lands at index 0.
  EXPECT_FALSE(selector.AddSymbol(nullptr));
  auto start = New<SimpleLineSymbol>();
  ASSERT_TRUE(selector.AddSymbol(start));
  EXPECT_EQ(selector.GetSymbolAt(0), Ref<ISymbol>(start));

  s->Push(ScriptedUserServices::Cancel{});
  // Cancel gives false and leaves the symbol at index 0 as it was.
  EXPECT_FALSE(selector.SelectSymbol(0));
  EXPECT_EQ(selector.GetSymbolAt(0), Ref<ISymbol>(start));

  auto chosen = New<SimpleLineSymbol>();
  s->Push(Ref<ISymbol>(chosen));
  EXPECT_TRUE(selector.SelectSymbol(0));
  EXPECT_EQ(selector.GetSymbolAt(0), Ref<ISymbol>(chosen));
  EXPECT_EQ(ErrorOf([&] { selector.GetSymbolAt(5); }), kErrSubscript);
  // With the queue of answers empty the call raises an error, yet it is still recorded. That is
  // why three calls are counted below: the cancelled one, the chosen one and this one.
  EXPECT_EQ(ErrorOf([&] { selector.SelectSymbol(0); }), kErrInvalidCall);  // nothing scripted
  EXPECT_EQ(s->CallsOf("SelectSymbol").size(), 3u);
}

TEST(Selectors, TheColourSelectorKeepsItsColourOnCancelAndTakesTheChoiceOnOk) {
  ScopedScriptedServices s;
  ColorSelector selector;
  auto start = MakeRgb(255, 0, 0);
  selector.SetColor(start);
  start->SetRGB(0);  // the selector keeps its own copy
  s->Push(ScriptedUserServices::Cancel{});
  EXPECT_FALSE(selector.DoModal(0));
  // The low byte is red, so pure red is 255; blue sits in the third byte, so pure blue below is
  // 0xFF0000.
  EXPECT_EQ(selector.Color()->RGB(), 255);
  s->Push(Ref<IColor>(MakeRgb(0, 0, 255)));
  EXPECT_TRUE(selector.DoModal(0));
  EXPECT_EQ(selector.Color()->RGB(), 0xFF0000);
}

TEST(Selectors, TheFontPromptPassesTheFontAndTakesTheChoice) {
  ScopedScriptedServices s;
  CommonDialog d;
  // Must arrive unchanged as the style of the recorded call, just as the font name arrives as its
  // text.
  d.Flags = 65539;
  d.FontName = "Arial Narrow";
  d.FontSize = 6;
  auto chosen = New<StdFont>();
  chosen->Name = "Arial";
  chosen->Size = 9.5;
  s->Push(Ref<StdFont>(chosen));
  d.ShowFont();
  EXPECT_EQ(d.FontName, "Arial");
  EXPECT_FLOAT_EQ(d.FontSize, 9.5f);
  auto calls = s->CallsOf("FontDialog");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Arial Narrow");
  EXPECT_EQ(calls[0].style, 65539);

  // CancelError decides whether a cancelled prompt raises kErrCancel or returns quietly, which
  // ErrorOf reports as 0. The font name stays as it was in both cases.
  for (bool cancelError : {false, true}) {
    SCOPED_TRACE(cancelError);
    d.CancelError = cancelError;
    s->Push(ScriptedUserServices::Cancel{});
    EXPECT_EQ(ErrorOf([&] { d.ShowFont(); }), cancelError ? kErrCancel : 0);
    EXPECT_EQ(d.FontName, "Arial");
  }
}

TEST(Selectors, ServicesWithoutAFontDialogSayItPlainly) {
  // Overrides the services it needs to be created but not FontDialog, so the call below reaches
  // the behaviour inherited from IUserServices.
  class NoFonts final : public IUserServices {
    int32_t MsgBox(const std::string&, int32_t, const std::string&) override { return 1; }
    void Beep() override {}
    Ref<ICallStackWindow> CreateCallStackWindow() override { return nullptr; }
    std::string FileDialog(const FileDialogRequest&) override { return {}; }
    Ref<ISymbol> SelectSymbol(const Ref<ISymbol>&) override { return nullptr; }
    Ref<IColor> SelectColor(const Ref<IColor>&) override { return nullptr; }
    bool ShellOpen(const std::string&) override { return false; }
  };
  NoFonts services;
  EXPECT_EQ(ErrorOf([&] { services.FontDialog({}); }), kErrInvalidCall);
}

}  // namespace
}  // namespace platform
