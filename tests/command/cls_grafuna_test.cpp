// The command class: its button properties, when it is enabled, the order of its click
// through the main dialog, its failures and its release.
#include "command/cls_grafuna.h"

#include <gtest/gtest.h>

#include "engine/state.h"
#include "platform/forms/resources.h"
#include "tests/command/button_properties.h"
#include "tests/support/error_of.h"

namespace {

using namespace platform;
using testing_support::ErrorOf;

// The main dialog as the command sees it: every call in order, with the members as they stood
// when the dialog was shown, and a step that can be made to fail.
class FakeGrafunaDialog final : public IGrafunaDialog {
 public:
  std::vector<std::string> calls;
  // Compared with the whole recorded name, so a step with an argument is written as
  // "WindowState=0". Empty means that no step fails, as no recorded name is empty.
  std::string failIn;  // the call that raises
  bool loaded = false;
  Ref<MxDocument> pMxDoc;
  Ref<Map> pMap;
  Ref<Application> m_pApp;
  std::string language;
  // What a Form_Load would have read: the members at the first show.
  Ref<MxDocument> loadedDoc;
  Ref<Map> loadedMap;
  Ref<Application> loadedApp;
  std::string loadedLanguage;
  // The engine's references at each show.
  std::vector<Ref<MxDocument>> engineDocAtShow;

  // In this and the other setters the call is recorded before the member is assigned, so a setter
  // made to fail leaves its member as it was.
  void set_pMxDoc(const Ref<MxDocument>& d) override { Call("pMxDoc"), pMxDoc = d; }
  void set_pMap(const Ref<Map>& m) override { Call("pMap"), pMap = m; }
  void set_m_pApp(const Ref<Application>& a) override { Call("m_pApp"), m_pApp = a; }
  // Reads of the language and of the loaded state are not recorded: the expected lists hold only
  // the calls that change or show the dialog.
  std::string Language() const override { return language; }
  void set_Language(const std::string& l) override { Call("Language"), language = l; }
  bool Loaded() const override { return loaded; }
  // Notes the engine's document at each show, but copies the members only when the dialog was not
  // loaded. The loaded copies therefore tell what was set before the first show and are not
  // refreshed by later ones.
  void Show() override {
    Call("Show");
    engineDocAtShow.push_back(Plotvik::pMxDoc);
    if (loaded) return;
    loaded = true;
    loadedDoc = pMxDoc, loadedMap = pMap, loadedApp = m_pApp, loadedLanguage = language;
  }
  void set_WindowState(int32_t state) override { Call("WindowState=" + std::to_string(state)); }
  void ChekSelectedOnLayer() override { Call("ChekSelectedOnLayer"); }
  void RefreshLayerLists() override { Call("RefreshLayerLists"); }
  // A failing Unload raises before the flag is cleared, so the fake still counts as loaded.
  void Unload() override {
    Call("Unload");
    loaded = false;
  }

 private:
  // Records first and raises after, so the failing step is itself in the list: a failure in Show,
  // the fifth step, leaves five calls.
  int Call(const std::string& name) {
    calls.push_back(name);
    if (name == failIn) Raise(kErrInvalidCall, "frmGrafuna", "failed in " + name);
    return 0;
  }
};

// The full order of a click that needs no refresh of the lists. Later clicks on the same map are
// held to it too.
const std::vector<std::string> kFirstClick = {
    "pMxDoc", "pMap", "m_pApp", "Language", "Show", "WindowState=0", "ChekSelectedOnLayer"};

// Fills the focus map with empty group layers, which is enough for Enabled. With 0 there is a
// document whose focus map is empty.
Ref<Application> AppWithLayers(int layers) {
  auto app = New<Application>();
  app->SetDocument(New<MxDocument>());
  for (int i = 0; i < layers; ++i) app->Document()->FocusMap()->AddLayer(New<GroupLayer>());
  return app;
}

// A command whose dialog is a fake, with a scripted host; the engine's references are
// cleared after each test.
class ClsGrafunaTest : public ::testing::Test {
 protected:
  ClsGrafunaTest() {
    // The factory counts its runs, so tests can tell when the dialog is made and that it is made
    // once. It reads the dialog member only when it runs.
    command = std::make_unique<ClsGrafuna>([this] {
      ++dialogsMade;
      return dialog;
    });
  }
  // The engine's references are static and would outlive the test. They are dropped here, before
  // the members, the application among them, are destroyed.
  ~ClsGrafunaTest() override { Plotvik::DetachEngine(); }

  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& call : services->CallsOf("MsgBox")) texts.push_back(call.text);
    return texts;
  }

  // Declared first and so destroyed last: when the command is released and unloads its dialog, the
  // scripted services are still in place to record what it shows.
  ScopedScriptedServices services;
  std::shared_ptr<FakeGrafunaDialog> dialog = std::make_shared<FakeGrafunaDialog>();
  int dialogsMade = 0;
  std::unique_ptr<ClsGrafuna> command;
  Ref<Application> app = AppWithLayers(1);
};

TEST_F(ClsGrafunaTest, ButtonProperties) {
  testing_support::ExpectButtonProperties(*command);
  EXPECT_EQ(command->Language(), "English");
  EXPECT_FALSE(command->m_pApp());
  EXPECT_TRUE(services->Calls().empty()) << "creation and the properties show nothing";
}

TEST_F(ClsGrafunaTest, EnabledWhileTheFocusMapHoldsALayer) {
  auto noDocument = New<Application>();
  auto point = AppWithLayers(0);
  point->Document()->FocusMap()->AddLayer(New<FeatureLayer>());
  // The flag hooked tells a command that never got OnCreate from one that got it with a null hook;
  // both must be disabled.
  struct Case {
    const char* what;
    Ref<Application> hook;
    bool hooked;
    bool enabled;
  } cases[] = {
      {"before OnCreate", app, false, false},
      {"an empty hook", nullptr, true, false},
      {"no document", noDocument, true, false},
      {"an empty focus map", AppWithLayers(0), true, false},
      {"a layer of another kind than point features", AppWithLayers(1), true, true},
      {"a feature layer", point, true, true},
      {"two layers", AppWithLayers(2), true, true},
  };
  for (const auto& c : cases) {
    // The factory gives no dialog, yet the cases pass: Enabled depends on the application's
    // document and layers alone.
    ClsGrafuna fresh([] { return nullptr; });
    if (c.hooked) fresh.OnCreate(c.hook);
    EXPECT_EQ(fresh.Enabled(), c.enabled) << c.what;
  }
  EXPECT_TRUE(services->Calls().empty());
}

TEST_F(ClsGrafunaTest, OnCreateKeepsTheApplicationAndRefusesAnotherHook) {
  command->OnCreate(app);
  EXPECT_EQ(command->m_pApp(), app);
  EXPECT_EQ(ErrorOf([&] { command->OnCreate(New<MxDocument>()); }), kErrTypeMismatch);
  // Without an application the command is disabled again, just as before OnCreate.
  command->set_m_pApp(nullptr);
  EXPECT_FALSE(command->Enabled());
}

TEST_F(ClsGrafunaTest, FirstClickSetsTheMembersBeforeTheShowLoadsTheDialog) {
  command->OnCreate(app);
  command->set_Language("Русский");
  command->OnClick();
  // The four members come before Show, because Show loads the dialog and the load reads them.
  EXPECT_EQ(dialog->calls, kFirstClick);
  EXPECT_EQ(dialog->loadedDoc, app->Document());
  EXPECT_EQ(dialog->loadedMap, app->Document()->FocusMap());
  EXPECT_EQ(dialog->loadedApp, app);
  EXPECT_EQ(dialog->loadedLanguage, "Русский");
  // A dialog that was not loaded hands the engine its references itself.
  ASSERT_EQ(dialog->engineDocAtShow.size(), 1u);
  EXPECT_FALSE(dialog->engineDocAtShow[0]);
  EXPECT_FALSE(Plotvik::pMap);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ClsGrafunaTest, LaterClicksHandTheEngineTheReferencesBeforeTheShow) {
  command->OnCreate(app);
  command->OnClick();
  // Forgets the first click, so that the list compared next belongs to the second alone.
  dialog->calls.clear();
  command->OnClick();
  EXPECT_EQ(dialog->calls, kFirstClick) << "the same map: no refresh of the lists";
  // The second click reuses the dialog of the first; the factory is not run again.
  EXPECT_EQ(dialogsMade, 1);
  ASSERT_EQ(dialog->engineDocAtShow.size(), 2u);
  EXPECT_EQ(dialog->engineDocAtShow[1], app->Document());
  EXPECT_EQ(Plotvik::pMap, app->Document()->FocusMap());
  EXPECT_EQ(Plotvik::m_pApp, app);

  // A hidden dialog (cancelled: its references dropped) takes them again.
  dialog->pMxDoc = nullptr, dialog->pMap = nullptr, dialog->m_pApp = nullptr;
  // The members were nulled above while the dialog stayed loaded. The click must set them again
  // and not assume that a loaded dialog still has them.
  command->OnClick();
  EXPECT_EQ(dialog->pMxDoc, app->Document());
  EXPECT_EQ(dialog->m_pApp, app);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ClsGrafunaTest, AClickAfterTheFocusMapChangedRefreshesTheLayerLists) {
  command->OnCreate(app);
  command->OnClick();
  const auto oldMap = app->Document()->FocusMap();
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"another map of the document", [&] { app->Document()->SetFocusMap(New<Map>()); }},
      {"another document", [&] { app->SetDocument(New<MxDocument>()); }},
  };
  // The cases build on each other: the first changes the map within the document, the second
  // replaces the whole document. Either way the lists are refreshed once, after the members are
  // set and before the show.
  for (const auto& c : cases) {
    c.change();
    dialog->calls.clear();
    command->OnClick();
    EXPECT_EQ(dialog->calls,
              (std::vector<std::string>{"pMxDoc", "pMap", "m_pApp", "Language", "RefreshLayerLists",
                                        "Show", "WindowState=0", "ChekSelectedOnLayer"}))
        << c.what;
    EXPECT_EQ(dialog->pMap, app->Document()->FocusMap()) << c.what;
    EXPECT_EQ(Plotvik::pMap, app->Document()->FocusMap()) << c.what;
  }
  EXPECT_NE(Plotvik::pMap, oldMap);
  // The lists are of the new map now.
  dialog->calls.clear();
  command->OnClick();
  // A refresh is owed once per change of map. This click finds the same map as the one before and
  // goes back to the short order.
  EXPECT_EQ(dialog->calls, kFirstClick);
}

TEST_F(ClsGrafunaTest, LaterClicksKeepTheLanguageChosenInTheDialog) {
  command->OnCreate(app);
  command->OnClick();
  EXPECT_EQ(dialog->language, "English");
  dialog->language = "Русский";  // the user's choice in the dialog's language list
  // A click does set the dialog's language, so the command has to take over the dialog's choice
  // first. Otherwise this click would put "English" back.
  command->OnClick();
  EXPECT_EQ(dialog->language, "Русский");
  EXPECT_EQ(command->Language(), "Русский");
}

TEST_F(ClsGrafunaTest, AFailingStepEndsTheClickInAMessageBox) {
  struct Case {
    // failIn names the step that raises, and callsMade counts the calls up to and including it.
    // The first row has no hook, so the click fails before it reaches the dialog and makes none.
    const char* failIn;
    bool hooked;
    size_t callsMade;
    const char* says;
  } cases[] = {
      {"", false, 0, "ICommand_OnClick Object variable or With block variable not set"},
      {"pMxDoc", true, 1, "ICommand_OnClick failed in pMxDoc"},
      {"Show", true, 5, "ICommand_OnClick failed in Show"},
      {"WindowState=0", true, 6, "ICommand_OnClick failed in WindowState=0"},
      {"ChekSelectedOnLayer", true, 7, "ICommand_OnClick failed in ChekSelectedOnLayer"},
  };
  for (const auto& c : cases) {
    // A new dialog for each case; with a shared one the recorded calls and the loaded flag would
    // carry over and spoil the counts.
    auto fake = std::make_shared<FakeGrafunaDialog>();
    fake->failIn = c.failIn;
    services->ClearCalls();
    ClsGrafuna fresh([fake] { return fake; });
    if (c.hooked) fresh.OnCreate(app);
    EXPECT_NO_THROW(fresh.OnClick()) << c.failIn;
    EXPECT_EQ(fake->calls.size(), c.callsMade) << c.failIn << ": nothing after the failure";
    const auto shown = services->CallsOf("MsgBox");
    ASSERT_EQ(shown.size(), 1u) << c.failIn;
    EXPECT_EQ(shown[0].text, c.says);
    EXPECT_EQ(shown[0].style, msgbox::OKOnly);
    EXPECT_EQ(shown[0].title, "") << "no title of its own";
  }
}

TEST_F(ClsGrafunaTest, AFailingRefreshOfTheListsIsTriedAgainOnTheNextClick) {
  command->OnCreate(app);
  command->OnClick();
  // A new document makes a refresh due, and the next click makes it fail.
  app->SetDocument(New<MxDocument>());
  dialog->failIn = "RefreshLayerLists";
  command->OnClick();
  EXPECT_EQ(Messages(), std::vector<std::string>{"ICommand_OnClick failed in RefreshLayerLists"});
  dialog->failIn.clear();
  dialog->calls.clear();
  command->OnClick();
  // The map has not changed since the failed click, so the refresh happens only if the command did
  // not take the failed one as done.
  EXPECT_EQ(std::count(dialog->calls.begin(), dialog->calls.end(), "RefreshLayerLists"), 1);
}

TEST_F(ClsGrafunaTest, AMissingDialogOrABrokenMessageBoxNeverEscapesTheClick) {
  ClsGrafuna noDialog([] { return nullptr; });
  noDialog.OnCreate(app);
  noDialog.OnClick();
  EXPECT_EQ(Messages(), std::vector<std::string>{"ICommand_OnClick The main dialog is missing"});

  // Services that cannot show a message box.
  class Broken final : public IUserServices {
   public:
    int32_t MsgBox(const std::string&, int32_t, const std::string&) override {
      // Raise does not return, which is why this function needs no return statement.
      Raise(kErrInvalidCall, "host", "no screen");
    }
    void Beep() override {}
    Ref<ICallStackWindow> CreateCallStackWindow() override { Raise(429, "host"); }
    std::string FileDialog(const FileDialogRequest&) override { Raise(429, "host"); }
    Ref<ISymbol> SelectSymbol(const Ref<ISymbol>&) override { return nullptr; }
    Ref<IColor> SelectColor(const Ref<IColor>&) override { return nullptr; }
    bool ShellOpen(const std::string&) override { return false; }
  };
  SetUserServices(New<Broken>());
  dialog->failIn = "Show";
  command->OnCreate(app);
  // Two failures in a row: Show raises, then the message box meant to report it raises as well.
  // Neither may leave OnClick.
  EXPECT_NO_THROW(command->OnClick());
}

TEST_F(ClsGrafunaTest, ReleaseUnloadsTheDialogItMadeEvenWhenTheUnloadFails) {
  for (const char* failIn : {"", "Unload"}) {
    auto fake = std::make_shared<FakeGrafunaDialog>();
    auto clicked = std::make_unique<ClsGrafuna>([fake] { return fake; });
    clicked->OnCreate(app);
    clicked->OnClick();
    // Set after the click, so the dialog is loaded normally and only its release can fail.
    fake->failIn = failIn;
    fake->calls.clear();
    services->ClearCalls();
    EXPECT_NO_THROW(clicked.reset());
    EXPECT_EQ(fake->calls, std::vector<std::string>{"Unload"}) << failIn;
    // The factory's capture and the command's own reference are both gone, which leaves the local
    // one. A count above 1 would mean that something still holds the dialog.
    EXPECT_EQ(fake.use_count(), 1) << "the command let its dialog go";
    EXPECT_TRUE(services->Calls().empty()) << failIn;
  }
}

TEST_F(ClsGrafunaTest, AMissingBitmapIsReportedAtCreationAndAtEachRead) {
  ClsGrafuna noBitmap([] { return nullptr; },
                      []() -> Ref<StdPicture> {
                        Raise(kErrResourceNotFound, "LoadResPicture",
                              "Resource with identifier '101' not found");
                      });
  // A failed load gives the handle 0 and raises nothing, and the other properties still answer.
  EXPECT_EQ(noBitmap.Bitmap(), 0);
  EXPECT_EQ(noBitmap.Caption(), "Plotvik_4(eng)");
  const auto reports = services->CallsOf("CallStack.SetText");
  // One report comes from the creation and one from the read of Bitmap. The read of Caption adds
  // none.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].text.find("\tClass_Initialize clsGrafuna Line : 1\r\n"), std::string::npos)
      << reports[0].text;
  EXPECT_NE(reports[0].text.find("\t326\r\n"), std::string::npos);
  EXPECT_NE(reports[1].text.find("\tICommand_Bitmap clsGrafuna Line : 1\r\n"), std::string::npos)
      << reports[1].text;
  EXPECT_TRUE(services->CallsOf("MsgBox").empty()) << "reported in the call-stack window only";
}

TEST_F(ClsGrafunaTest, ReleasingACommandNeverClickedMakesNoDialogAndShowsNothing) {
  command->OnCreate(app);
  command.reset();
  // The dialog is made by a click and not by OnCreate, so a release without a click must not make
  // one just to unload it.
  EXPECT_EQ(dialogsMade, 0);
  EXPECT_TRUE(dialog->calls.empty());
  EXPECT_TRUE(services->Calls().empty());
}

}  // namespace
