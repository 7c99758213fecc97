// Loading on first touch, loading once, unloading back to the design, default instances and
// modal display through scripts that fail fast.
#include <gtest/gtest.h>

#include "platform/framework/framework.h"
#include "tests/forms/test_form.h"

namespace forms_test {
namespace {

TEST(FormLifeCycle, DeclaredMembersDoNotLoadButTheFirstTouchOfAControlDoesOnce) {
  FrmTest f;
  // Language and cancelUnload are plain members of FrmTest, so writing them bypasses loading.
  // Asking Loaded() does not load the form either; the TxtName() accessor below does.
  f.Language = "English";
  f.cancelUnload = 0;
  EXPECT_FALSE(f.Loaded());
  EXPECT_EQ(f.TxtName().Text(), "abc");
  EXPECT_TRUE(f.Loaded());
  f.LblName().SetCaption("x");
  f.Controls();
  EXPECT_EQ(f.loads, 1);
  EXPECT_EQ(f.log, std::vector<std::string>{"Form_Load"});
}

TEST(FormLifeCycle, EveryBuiltInMemberLoadsTheForm) {
  const std::vector<std::pair<const char*, std::function<void(FrmTest&)>>> members = {
      {"Show", [](FrmTest& f) { f.Show(); }},
      {"Hide", [](FrmTest& f) { f.Hide(); }},
      {"hDC", [](FrmTest& f) { EXPECT_EQ(f.hDC()->GetDeviceCaps(kLogPixelsY), 96); }},
      {"Caption", [](FrmTest& f) { EXPECT_EQ(f.Caption(), "Test form"); }},
      {"Controls", [](FrmTest& f) { EXPECT_GT(f.Controls().Count(), 0); }},
      {"Load", [](FrmTest& f) { f.Load(); }},
  };
  for (const auto& [name, touch] : members) {
    SCOPED_TRACE(name);
    // Each row needs a new form, because one that is already loaded would pass whatever the member
    // does.
    FrmTest f;
    touch(f);
    EXPECT_TRUE(f.Loaded());
    EXPECT_EQ(f.loads, 1);
  }
}

TEST(FormLifeCycle, UnloadRunsItsHandlersAndALaterTouchStartsFromTheDesign) {
  FrmTest f;
  f.Show();
  f.TxtName().SetText("changed");
  f.Tabs().SetTab(1);
  f.SetCaption("Other");
  f.log.clear();
  f.Unload();
  EXPECT_FALSE(f.Loaded());
  // The argument is the reason for unloading: 1 when code calls Unload, 0 when the person closes
  // the frame.
  EXPECT_EQ(f.log, (std::vector<std::string>{"Form_QueryUnload(1)", "Form_Unload"}));
  EXPECT_EQ(f.unloads, 1);
  f.Unload();  // not loaded: nothing
  EXPECT_EQ(f.unloads, 1);

  // This read loads the form for the second time, so the checks below see the design's values and
  // not "changed", tab 1 or "Other".
  EXPECT_EQ(f.TxtName().Text(), "abc");
  EXPECT_EQ(f.Tabs().Tab(), 0);
  EXPECT_EQ(f.Caption(), "Test form");
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(f.loads, 2);
}

TEST(FormLifeCycle, EitherUnloadHandlerCanCancelAndTheCloseBoxIsItsOwnReason) {
  FrmTest f;
  f.Show();
  f.cancelQueryUnload = 1;
  f.Unload();
  EXPECT_TRUE(f.Loaded());
  f.cancelQueryUnload = 0;
  f.cancelUnload = 1;
  f.log.clear();
  person::CloseByFrame(f);
  EXPECT_TRUE(f.Loaded());
  // Form_QueryUnload lets the close pass this time, so Form_Unload runs and is the one that
  // refuses it.
  EXPECT_EQ(f.log, (std::vector<std::string>{"Form_QueryUnload(0)", "Form_Unload"}));
  f.cancelUnload = 0;
  person::CloseByFrame(f);
  EXPECT_FALSE(f.Loaded());
}

TEST(FormLifeCycle, HandlersMayUnloadTheirOwnForm) {
  FrmTest f;
  f.Show();
  f.actIn = "CmdOK_Click";
  f.act = [&] { f.Unload(); };
  person::Click(f.CmdOK(0));  // the button outlives its handler
  EXPECT_FALSE(f.Loaded());
  EXPECT_EQ(f.unloads, 1);
}

TEST(FormLifeCycle, TheLoadedFormsAreThoseLoadedNowInLoadOrderAndFoundByName) {
  // The design must be static because the local class below uses it, and a local class cannot use
  // automatic variables of its function.
  static const FormDesign otherDesign{"frmOther", "Other", 1440, 1440, "", {}};
  struct FrmOther final : Form {
    FrmOther() : Form(otherDesign) {}
  };
  // Forms other tests left loaded stay before ours.
  const std::vector<Form*> before = LoadedForms();
  // Builds the expected list: the forms found at the start, then ours in load order.
  auto loadedNow = [&](std::vector<Form*> ours) {
    std::vector<Form*> all = before;
    all.insert(all.end(), ours.begin(), ours.end());
    return all;
  };
  FrmOther other;
  auto test = std::make_unique<FrmTest>();
  test->Language = "English";  // a declared member does not load
  EXPECT_EQ(LoadedForms(), before);

  test->Show();
  other.Load();
  EXPECT_EQ(LoadedForms(), loadedNow({test.get(), &other}));
  // The name is matched without regard to case: the design says frmOther.
  EXPECT_EQ(FindLoadedForm("FRMOTHER"), &other);
  EXPECT_EQ(FindLoadedForm("frmNone"), nullptr);

  test->cancelUnload = 1;  // a cancelled unload keeps the form loaded
  test->Unload();
  EXPECT_EQ(LoadedForms(), loadedNow({test.get(), &other}));
  test->cancelUnload = 0;
  test->Unload();
  EXPECT_EQ(LoadedForms(), loadedNow({&other}));
  test->Load();  // loads again, after the other
  EXPECT_EQ(LoadedForms(), loadedNow({&other, test.get()}));
  // Destroying a loaded form must also take it off the list, or the list would keep a dangling
  // pointer.
  test.reset();  // gone while loaded
  EXPECT_EQ(LoadedForms(), loadedNow({&other}));
  other.Unload();
  EXPECT_EQ(LoadedForms(), before);
}

TEST(FormLifeCycle, TheDefaultInstanceIsMadeOnTheFirstReferenceAndReleasedWithAnUnload) {
  using Default = DefaultForm<FrmTest>;
  // The default instance is shared by the whole program, so an earlier test may have left one
  // behind.
  Default::Release();
  EXPECT_FALSE(Default::Exists());
  Default::Get().Language = "Русский";
  EXPECT_TRUE(Default::Exists());
  // Get makes the object, but setting a declared member still does not load it.
  EXPECT_FALSE(Default::Get().Loaded());
  FrmTest* first = &Default::Get();
  Default::Get().Show();
  EXPECT_EQ(&Default::Get(), first);
  Default::Release();
  EXPECT_FALSE(Default::Exists());
  // Get makes a new instance here, so the Language set on the first one is gone.
  EXPECT_EQ(Default::Get().Language, "");
  Default::Release();
}

TEST(FormLifeCycle, AModalShowRunsItsScriptAndReturnsWhenTheFormIsHidden) {
  ScopedModalScripts scripts;
  FrmTest f;
  f.actIn = "CmdOK_Click";
  f.act = [&] { f.Hide(); };
  bool modalInside = false;
  // The script is queued before Show(vbModal) and runs inside that call. Its click on CmdOK
  // triggers the act that hides the form, and this lets Show return.
  ScriptModal("FrmTest", [&](Form& form) {
    modalInside = form.ShownModal();
    person::Type(static_cast<FrmTest&>(form).TxtName(), "x");
    person::Click(static_cast<FrmTest&>(form).CmdOK(0));
  });
  f.Show(vbModal);
  EXPECT_TRUE(modalInside);
  EXPECT_FALSE(f.ShownModal());
  EXPECT_FALSE(f.Visible());
  EXPECT_TRUE(f.Loaded());
  // Hiding leaves the form loaded, so the caller can still read what was typed.
  EXPECT_EQ(f.TxtName().Text(), "x");
  EXPECT_EQ(PendingModalScripts(), 0u);
}

TEST(FormLifeCycle, AModalShowFailsFastWithoutAScriptOrWhenTheScriptLeavesTheFormShown) {
  ScopedModalScripts scripts;
  FrmTest f;
  EXPECT_EQ(ErrorOf([&] { f.Show(vbModal); }), kErrInvalidCall);
  EXPECT_FALSE(f.Visible());
  EXPECT_FALSE(f.ShownModal());

  // Scripts are matched by form name, so the one queued first for "Other" is passed over. The
  // empty FrmTest script then leaves the form open; Show raises an error and hides the form
  // itself.
  ScriptModal("Other", [](Form&) {});
  ScriptModal("FrmTest", [](Form&) {});
  EXPECT_EQ(ErrorOf([&] { f.Show(vbModal); }), kErrInvalidCall);
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(PendingModalScripts(), 1u);  // the other form's script stays queued

  f.Show();
  // A form already shown without vbModal cannot be shown again as modal.
  EXPECT_EQ(ErrorOf([&] { f.Show(vbModal); }), 400);
}

TEST(FormLifeCycle, ClosingAModalFormByItsFrameEndsTheModalShow) {
  ScopedModalScripts scripts;
  FrmTest f;
  ScriptModal("FrmTest", [](Form& form) { person::CloseByFrame(form); });
  f.Show(vbModal);
  // Closing by the frame unloads the form, unlike Hide, so its typed values would be lost to the
  // caller.
  EXPECT_FALSE(f.Loaded());
}

TEST(FormLifeCycle, APopupMenuRunsItsScriptedChoiceAndFailsFastWithoutOne) {
  ScopedModalScripts scripts;
  FrmTest f;
  f.Show();
  // Items() counts from 0, so at(1) is the second entry, mnuTwo.
  ScriptPopup("mnuPopup", [](Menu& menu) { person::ChooseMenu(*menu.Items().at(1)); });
  f.PopupMenu(f.mnuPopup());
  EXPECT_EQ(f.log.back(), "mnuTwo_Click");
  // The first PopupMenu used up the script, so this call finds none and raises instead of waiting
  // for a choice.
  EXPECT_EQ(ErrorOf([&] { f.PopupMenu(f.mnuPopup()); }), kErrInvalidCall);
  f.mnuTwo().SetEnabled(false);
  ScriptPopup("mnuPopup", [](Menu& menu) { person::ChooseMenu(*menu.Items().at(1)); });
  // A script is queued this time; the error comes from choosing a disabled item and leaves through
  // PopupMenu.
  EXPECT_EQ(ErrorOf([&] { f.PopupMenu(f.mnuPopup()); }), kErrInvalidCall);
}

TEST(FormLifeCycle, ALoadFailureReachesTheCodeWhoseTouchLoadedTheForm) {
  ScopedScriptedServices services;
  FrmTest f;
  f.actIn = "Form_Load";
  f.act = [] { Raise(kErrObjectNotSet); };
  EXPECT_EQ(ErrorOf([&] { f.TxtName(); }), kErrObjectNotSet);
  EXPECT_TRUE(services->Calls().empty());  // nothing reported: the code's own trap does
}

}  // namespace
}  // namespace forms_test
