// Sessions of a person's actions played against a small form and a map with a point layer:
// each action reaches the controls through a person's input, answers are taken in order,
// messages must be expected, a bad line names itself, and files stay in the output folder.
#include "host/session_player.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/carto/elements.h"
#include "platform/forms/form.h"
#include "platform/forms/person.h"
#include "platform/system/persist.h"
#include "tests/host/png_file.h"
#include "tests/support/chart_fixture.h"

namespace {

using namespace platform;
using namespace std::string_literals;
namespace fs = std::filesystem;
using K = ControlKind;

// The design is a local static, built on the first call and kept to the program's end, so the
// reference handed to each form stays valid. Places are in twips and count from the container,
// here the tab page. OpKind and CmdOK are given an index and so are control arrays; the other
// controls have none. Several tests rest on these places, rows and hidden controls, so a change
// here can change the error texts and pixels they expect.
const FormDesign& FrmSessionDesign() {
  static const FormDesign design{
      "FrmSession",
      "Session form",
      6000,
      4800,
      "",
      {
          Ctl(K::SSTab, "Tabs", {0, 0, 6000, 3900}).Tabs({"One", "Two"}),
          Ctl(K::Label, "LblName", {120, 480, 1000, 255}).In("Tabs", 0).Caption("Name"),
          Ctl(K::TextBox, "TxtName", {1200, 480, 2160, 315}).In("Tabs", 0).Text("abc"),
          Ctl(K::OptionButton, "OpKind", 0, {120, 960, 1500, 255})
              .In("Tabs", 0)
              .Caption("First")
              .Value(true),
          Ctl(K::OptionButton, "OpKind", 1, {1800, 960, 1500, 255}).In("Tabs", 0).Caption("Second"),
          Ctl(K::MSCheckBox, "ChkFlag", {120, 1440, 1500, 255}).In("Tabs", 0).Caption("Flag"),
          Ctl(K::MSSpinButton, "SpinSize", {1800, 1440, 255, 360})
              .In("Tabs", 0)
              .Set("Min", 1)
              .Set("Max", 10)
              .Value(5),
          Ctl(K::ComboBox, "CmbLayers", {2400, 1440, 2160, 315})
              .In("Tabs", 0)
              .Style(2)
              .Items({"Roads", "Towns"}),
          Ctl(K::CommandButton, "CmdWarn", {120, 2400, 900, 360}).In("Tabs", 0).Caption("Warn"),
          Ctl(K::CommandButton, "CmdAsk", {1080, 2400, 900, 360}).In("Tabs", 0).Caption("Ask"),
          Ctl(K::CommandButton, "CmdSave", {2040, 2400, 900, 360}).In("Tabs", 0).Caption("Save"),
          Ctl(K::CommandButton, "CmdWrite", {4920, 2400, 900, 360}).In("Tabs", 0).Caption("Write"),
          Ctl(K::CommandButton, "CmdOpen", {5880, 2400, 900, 360}).In("Tabs", 0).Caption("Open"),
          Ctl(K::CommandButton, "CmdColour", {3000, 2400, 900, 360})
              .In("Tabs", 0)
              .Caption("Colour"),
          Ctl(K::CommandButton, "CmdSymbol", {3960, 2400, 900, 360})
              .In("Tabs", 0)
              .Caption("Symbol"),
          Ctl(K::MSListBox, "LstFields", {120, 480, 2400, 2400})
              .In("Tabs", 1)
              .Set("ColumnCount", 2)
              .Set("ColumnWidths", "0 pt;72 pt")
              .Set("MultiSelect", 2),
          Ctl(K::ListView, "LvwRows", {2640, 480, 3240, 2400})
              .In("Tabs", 1)
              .Set("View", 3)
              .Set("MultiSelect", true)
              .Column("", "Name", 1200)
              .Column("Field", "Field", 1200),
          Ctl(K::CommandButton, "CmdModal", {4920, 2400, 900, 360}).In("Tabs", 0).Caption("Modal"),
          Ctl(K::CommandButton, "CmdOK", 0, {3000, 4080, 1200, 480}).Caption("OK"),
          Ctl(K::CommandButton, "CmdOK", 1, {4320, 4080, 1200, 480}).Caption("Cancel"),
          Ctl(K::CommandButton, "CmdHidden", {120, 4080, 480, 480}).Caption("H").Hidden(),
          Ctl(K::Menu, "mnuFile").Caption("File"),
          Ctl(K::Menu, "mnuOpen").In("mnuFile").Caption("Open"),
          Ctl(K::Menu, "mnuPopup").Hidden(),
          Ctl(K::Menu, "mnuOne").In("mnuPopup").Caption("One"),
          Ctl(K::Menu, "mnuTwo").In("mnuPopup").Caption("Two"),
      }};
  return design;
}

// A dialog that the session form shows modally: a word to type, a row to pick, and Done.
const FormDesign& FrmAskDesign() {
  // CmbPick has ten rows on purpose for one test: the error for an unknown row lists the first
  // eight and then says "... (10 rows)". With eight rows or fewer that shortened form would not be
  // reached.
  static const FormDesign design{
      "FrmAsk",
      "Ask",
      3000,
      1800,
      "",
      {
          Ctl(K::TextBox, "TxtWord", {120, 120, 2000, 315}).Text(""),
          Ctl(K::ComboBox, "CmbPick", {120, 600, 2000, 315})
              .Style(2)
              .Items({"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10"}),
          Ctl(K::CommandButton, "CmdDone", {120, 1200, 1200, 420}).Caption("Done"),
      }};
  return design;
}

// Done hides the form and does not unload it, so the word typed and the row picked can still be
// read by the code that showed it. That code then has to unload the form itself.
class FrmAsk final : public Form {
 public:
  FrmAsk() : Form(FrmAskDesign()) {
    On("CmdDone", Event::Click, [this](const EventArgs&) { Hide(); });
  }
};

// The form's handlers say what they heard, and what the user services answered them.
class FrmSession final : public Form {
 public:
  // One dialog object serves every click on CmdModal. A session can name it only while it is
  // loaded, which is why its lines stand in a modal block that plays during the click.
  FrmAsk ask;
  FrmSession() : Form(FrmSessionDesign()) {
    On("CmdModal", Event::Click, [this](const EventArgs&) {
      // Show with vbModal returns once the dialog is hidden, so the session's modal block has
      // played in full by the next line.
      ask.Show(vbModal);
      // The two values are read before Unload, which empties the controls: a second showing
      // without input logs "asked  ", an empty word and an empty pick around the space.
      log.push_back("asked " + ask.Get<TextBox>("TxtWord").Text() + " " +
                    ask.Get<ComboBox>("CmbPick").Text());
      ask.Unload();
    });
    // The loop's pointer is captured by value and points to a string literal, so it outlives the
    // loop. One registration for CmdOK hears both elements of the array; the event's Index tells
    // them apart.
    for (const char* control : {"CmdOK", "ChkFlag", "CmbLayers", "mnuOpen", "mnuOne", "mnuTwo"})
      On(control, Event::Click,
         [this, control](const EventArgs& e) { Heard(control, "Click", e); });
    On("LblName", Event::DblClick, [this](const EventArgs& e) { Heard("LblName", "DblClick", e); });
    // The log takes the header's text from the event, so a column named by its number in the
    // session still shows up here by its caption.
    On("LvwRows", Event::ColumnClick,
       [this](const EventArgs& e) { log.push_back("Column " + e.Column->Text()); });
    On("LvwRows", Event::MouseUp, [this](const EventArgs& e) {
      // Button 2 is the right button. The menu opens inside this handler, and the session's popup
      // answer decides whether an item's Click follows or nothing does.
      if (e.Button == 2) PopupMenu(Get<Menu>("mnuPopup"));
    });
    On("CmdWarn", Event::Click, [](const EventArgs&) {
      // An OK-only box plays without an answer line in the session; it still has to be met by an
      // expect message line, or the session fails.
      UserServices()->MsgBox("Choose a layer first", msgbox::OKOnly, "");
    });
    On("CmdAsk", Event::Click, [this](const EventArgs&) {
      // The answer is logged as its number: 6 for Yes and 7 for No. The handler catches nothing,
      // so when no answer fits, the error leaves it and is reported in a message box as Error 5 in
      // CmdAsk_Click.
      log.push_back("answer " + std::to_string(UserServices()->MsgBox("Delete the fields?",
                                                                      msgbox::YesNo, "")));
    });
    On("CmdSave", Event::Click, [this](const EventArgs&) {
      // A cancelled dialog comes back as error 32755 and a prompt without a fitting answer as
      // error 5. Both are caught here and logged, so the session plays on and the test reads the
      // number from the log.
      try {
        FileDialogRequest request;
        request.fileName = "towns.lyr";
        const std::string path = UserServices()->FileDialog(request);
        // The write follows the dialog in the same try, so the "file" entry is logged only once
        // the file has been written.
        WriteFileAtomically(path, {'s', 'a', 'v', 'e', 'd'});
        log.push_back("file " + path);
      } catch (const Error& e) {
        log.push_back("file error " + std::to_string(e.Number()));
      }
    });
    On("CmdOpen", Event::Click, [this](const EventArgs&) {
      try {
        FileDialogRequest request;
        // CmdSave leaves this flag at its default and is answered by a save line; false makes the
        // prompt take an open line. The path is logged and not read, so a name without a file
        // behind it can be tested too.
        request.save = false;
        log.push_back("file " + UserServices()->FileDialog(request));
      } catch (const Error& e) {
        log.push_back("file error " + std::to_string(e.Number()));
      }
    });
    // Writes to the path typed into the text box.
    On("CmdWrite", Event::Click, [this](const EventArgs&) {
      // This path comes from no dialog, so the check on it has to happen in the write itself. A
      // refusal arrives as error 75 and is logged, which lets the session finish without an error
      // of its own.
      try {
        WriteFileAtomically(TxtName().Text(), {'x'});
        log.push_back("write " + TxtName().Text());
      } catch (const Error& e) {
        log.push_back("write error " + std::to_string(e.Number()));
      }
    });
    On("CmdColour", Event::Click, [this](const EventArgs&) {
      auto colour = UserServices()->SelectColor(nullptr);
      // A cancelled prompt gives a null colour. RGB keeps red in the lowest byte, so 255 0 0 is
      // logged as 255.
      log.push_back(colour ? "colour " + std::to_string(colour->RGB()) : "no colour");
    });
    On("CmdSymbol", Event::Click, [this](const EventArgs&) {
      // The cast gives null for a symbol that is not a fill as well as for none at all; both log
      // "no fill". Blue sits in the third byte, so 0 0 255 is logged as 255 * 65536 = 16711680.
      auto fill = As<IFillSymbol>(UserServices()->SelectSymbol(nullptr));
      log.push_back(fill ? "fill " + std::to_string(fill->Color()->RGB()) : "no fill");
    });
  }
  // The log belongs to the form object and outlives an unload, so a test that plays several
  // sessions has to clear it between them.
  std::vector<std::string> log;

  TextBox& TxtName() { return Get<TextBox>("TxtName"); }
  OptionButton& OpKind(int16_t i) { return Get<OptionButton>("OpKind", i); }
  CheckBox& ChkFlag() { return Get<CheckBox>("ChkFlag"); }
  // Starts at 5 in a range of 1 to 10. The spin case goes up 3 and then down without a count,
  // which is one click: 5 + 3 - 1 = 7.
  SpinButton& SpinSize() { return Get<SpinButton>("SpinSize"); }
  ComboBox& CmbLayers() { return Get<ComboBox>("CmbLayers"); }
  SSTab& Tabs() { return Get<SSTab>("Tabs"); }
  ListBox& LstFields() { return Get<ListBox>("LstFields"); }
  ListView& LvwRows() { return Get<ListView>("LvwRows"); }

 protected:
  void Form_Load() override {
    // The first column is 0 points wide, so a person sees only the names, and a session picks rows
    // by those names and not by the numbers before them.
    LstFields().SetTable({{int16_t{0}, "OBJECTID"}, {int16_t{1}, "POP"}, {int16_t{2}, "AREA"}});
    for (const char* name : {"T1", "T2", "T3"}) {
      auto& item = LvwRows().ListItems().Add(-1, "", name);
      // The comparison goes through std::string so that it compares the text and not two pointers.
      // T2 alone gets "B", which lets a session pick that row by its sub-item.
      item.SetSubItems(1, name == std::string("T2") ? "B" : "A");
    }
  }
  void Form_QueryUnload(int16_t&, int16_t mode) override {
    // Mode 0 stands for a close by the form's frame. As this adds to the log, tests clear the log
    // after unloading the form, not before.
    log.push_back("QueryUnload " + std::to_string(mode));
  }

 private:
  void Heard(const std::string& control, const char* event, const EventArgs& e) {
    // Index is negative for a control outside an array, which leaves the brackets out:
    // "ChkFlag_Click" against "CmdOK_Click(1)".
    log.push_back(control + "_" + event +
                  (e.Index >= 0 ? "(" + std::to_string(e.Index) + ")" : ""));
  }
};

using host_test::kWhite;
using host_test::PngFile;

// Plays the session; empty when it played through, else the error's text.
std::string PlayText(host::SessionPlayer& player, const std::string& text, const fs::path& input) {
  // Parsing stands inside the try as well, so a line that cannot be read and a line that fails in
  // play come back in the same form. Other kinds of exception pass through and fail the test.
  try {
    player.Play(host::Session::Parse(text, input.string()));
  } catch (const host::SessionError& e) {
    return e.what();
  }
  return {};
}

// Holds one document, one form and one player for a test. Members are built in the order declared,
// so app exists when the player takes it, and are destroyed in reverse, so the player goes before
// the form and document its actions work on.
class SessionPlayerTest : public ::testing::Test {
 protected:
  SessionPlayerTest() {
    app->SetDocument(doc);
    // T1 and T3 share the value 1 in A, so a selection by that value has two hits, while a
    // selection by name has one. T3's B is null.
    layer = testing_support::MakePointLayer("Towns", {"A", "B"},
                                            {{"T1", 100, 100, {1.0, 2.0}},
                                             {"T2", 900, 500, {3.0, 4.0}},
                                             {"T3", 500, 900, {1.0, Null}}});
    doc->FocusMap()->AddLayer(layer);
    // Chart groups named by their key, as the chart run makes them.
    auto charts = doc->FocusMap()->BasicGraphicsLayer()->AddLayer("Towns_charts", layer);
    // One group for each town, so the sub-layer holds three charts, the number the expect charts
    // lines count. The actions on charts are given "Towns" and add "_charts" to it themselves.
    for (const char* key : {"T1", "T2", "T3"}) {
      auto marker = New<MarkerElement>();
      // The name is set on the marker inside the group and not on the group, yet select-elements
      // with T2 must select the whole group.
      marker->SetName(key);
      auto group = New<GroupElement>();
      group->AddElement(marker);
      charts->AddElement(group, 0);
    }
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folders carry the test's name so that tests do not meet in one another's files, and are
    // made absolute so that the paths compared in logs and errors are whole.
    out = fs::absolute(fs::path("session_out") / test->name());
    input = fs::absolute(fs::path("session_in") / test->name());
    // Both folders are emptied of what an earlier run left. Only the input folder is made again;
    // the output folder comes into being when a play writes, or by the hand of a test that needs
    // it sooner.
    fs::remove_all(out);
    fs::remove_all(input);
    fs::create_directories(input);
    // Stands in for the command's button: the count shows whether a session got as far as its
    // command line, and the form is shown without vbModal, so the call returns and the next lines
    // can act on the form.
    player.ClickCommand = [this] {
      ++commandClicks;
      form.Show();
    };
  }

  std::string Play(const std::string& text) { return PlayText(player, text, input); }

  Ref<Application> app = New<Application>();
  Ref<MxDocument> doc = New<MxDocument>();
  Ref<FeatureLayer> layer;
  FrmSession form;
  fs::path out, input;
  // Its output folder is a mere placeholder, as the sessions given to this player write nothing;
  // the writing tests use the derived fixture's player.
  host::SessionPlayer player{app, (fs::path("session_out") / "unused").string()};
  int commandClicks = 0;
};

// A player writing below the test's output folder.
class SessionPlayerOutTest : public SessionPlayerTest {
 protected:
  // The writer can be built here and not in the base because out gets its value in the base's
  // constructor body, which has finished by now. The copied hook still points to this same object,
  // so both players share the form and the click count.
  SessionPlayerOutTest() : writer(app, out.string()) { writer.ClickCommand = player.ClickCommand; }
  std::string PlayWriting(const std::string& text) { return PlayText(writer, text, input); }
  host::SessionPlayer writer;
};

struct ActionCase {
  const char* name;
  const char* session;  // after "command", which shows the form
  // Runs after the session has played without error. It is given the player as well as the form,
  // for what shows only in the player's record of prompts.
  std::function<void(FrmSession&, const host::SessionPlayer&)> check;
};

TEST_F(SessionPlayerTest, EachActionReachesTheControlsAsAPersonDoes) {
  // All the cases run in order on one form and one document. Only the form and its log are reset
  // between them, so a case that changed the map would pass that change on to the next.
  const std::vector<ActionCase> cases = {
      {"type replaces the text", "type FrmSession TxtName \"new name\"",
       [](FrmSession& f, auto&) { EXPECT_EQ(f.TxtName().Text(), "new name"); }},
      {"click an array element", "click FrmSession CmdOK(1)  # the second",
       [](FrmSession& f, auto&) { EXPECT_EQ(f.log, std::vector<std::string>{"CmdOK_Click(1)"}); }},
      {"click an option button", "click FrmSession OpKind(1)",
       [](FrmSession& f, auto&) {
         // The design starts with OpKind(0) on, so the second check shows that clicking one button
         // turned its neighbour off.
         EXPECT_TRUE(f.OpKind(1).Value());
         EXPECT_FALSE(f.OpKind(0).Value());
       }},
      {"tick clicks only when the box is not so",
       "tick FrmSession ChkFlag on\ntick FrmSession ChkFlag on",
       [](FrmSession& f, auto&) {
         EXPECT_TRUE(f.ChkFlag().Ticked());
         // Two tick lines leave one Click: the second finds the box on already and does not click,
         // since a click would turn it off again.
         EXPECT_EQ(f.log, std::vector<std::string>{"ChkFlag_Click"});
       }},
      {"tick off", "tick FrmSession ChkFlag on\ntick FrmSession ChkFlag off",
       [](FrmSession& f, auto&) { EXPECT_FALSE(f.ChkFlag().Ticked()); }},
      {"spin", "spin FrmSession SpinSize up 3\nspin FrmSession SpinSize down",
       [](FrmSession& f, auto&) { EXPECT_EQ(f.SpinSize().Value(), 7); }},
      {"choose a combo row by its text", "choose FrmSession CmbLayers Towns",
       [](FrmSession& f, auto&) {
         // Rows of a combo box count from 0, so Towns, the second, is 1. The choice must also
         // raise Click once, as a person's choice does.
         EXPECT_EQ(f.CmbLayers().ListIndex(), 1);
         EXPECT_EQ(f.log, std::vector<std::string>{"CmbLayers_Click"});
       }},
      {"tab by caption and by number", "tab FrmSession Tabs Two",
       [](FrmSession& f, auto&) { EXPECT_EQ(f.Tabs().Tab(), 1); }},
      {"tab by number", "tab FrmSession Tabs 1\ntab FrmSession Tabs 0",
       [](FrmSession& f, auto&) { EXPECT_EQ(f.Tabs().Tab(), 0); }},
      {"select list box rows by their shown cells",
       "tab FrmSession Tabs 1\nselect FrmSession LstFields AREA POP",
       [](FrmSession& f, auto&) {
         // Rows count from 0 here: OBJECTID 0, POP 1, AREA 2. The session names AREA and then POP,
         // and the order of the names matters only for the current row, checked last.
         EXPECT_FALSE(f.LstFields().Selected(0));
         EXPECT_TRUE(f.LstFields().Selected(1));
         EXPECT_TRUE(f.LstFields().Selected(2));
         EXPECT_EQ(f.LstFields().ListIndex(), 1);  // the last clicked
       }},
      {"a new selection replaces the old",
       "tab FrmSession Tabs 1\nselect FrmSession LstFields AREA POP\nselect FrmSession LstFields "
       "OBJECTID",
       [](FrmSession& f, auto&) {
         // The first select leaves rows 1 and 2 selected; the second names row 0 alone, and the
         // earlier two must be given up although the list allows several.
         EXPECT_TRUE(f.LstFields().Selected(0));
         EXPECT_FALSE(f.LstFields().Selected(1));
         EXPECT_FALSE(f.LstFields().Selected(2));
       }},
      {"select list view rows by text and by sub-item",
       "tab FrmSession Tabs 1\nselect FrmSession LvwRows T3 B",
       [](FrmSession& f, auto&) {
         // List view items count from 1, unlike list box rows. T3 is found by its text as item 3,
         // and "B" by the sub-item of T2 as item 2.
         EXPECT_FALSE(f.LvwRows().ListItems().Item(1).Selected());
         EXPECT_TRUE(f.LvwRows().ListItems().Item(2).Selected());
         EXPECT_TRUE(f.LvwRows().ListItems().Item(3).Selected());
       }},
      {"column by text and by number",
       "tab FrmSession Tabs 1\ncolumn FrmSession LvwRows Field\ncolumn FrmSession LvwRows 1",
       [](FrmSession& f, auto&) {
         // Column numbers in a session count from 1, so 1 is the Name column, whereas the tab
         // action counts its pages from 0.
         EXPECT_EQ(f.log, (std::vector<std::string>{"Column Field", "Column Name"}));
       }},
      {"menu", "menu FrmSession mnuOpen",
       [](FrmSession& f, auto&) { EXPECT_EQ(f.log, std::vector<std::string>{"mnuOpen_Click"}); }},
      {"a popup answered with an item",
       "tab FrmSession Tabs 1\nanswer popup mnuPopup mnuTwo\nright-click FrmSession LvwRows",
       [](FrmSession& f, auto&) { EXPECT_EQ(f.log, std::vector<std::string>{"mnuTwo_Click"}); }},
      {"a popup dismissed",
       "tab FrmSession Tabs 1\nanswer popup mnuPopup none\nright-click FrmSession LvwRows",
       [](FrmSession& f, auto&) { EXPECT_TRUE(f.log.empty()); }},
      {"double-click", "double-click FrmSession LblName",
       [](FrmSession& f, auto&) {
         EXPECT_EQ(f.log, std::vector<std::string>{"LblName_DblClick"});
       }},
      {"close by the frame", "close FrmSession",
       [](FrmSession& f, auto&) {
         // Closing by the frame must unload the form and not merely hide it, and must ask
         // QueryUnload first, with mode 0.
         EXPECT_FALSE(f.Loaded());
         EXPECT_EQ(f.log, std::vector<std::string>{"QueryUnload 0"});
       }},
      {"an expected message", "click FrmSession CmdWarn\nexpect message \"a layer\"",
       [](FrmSession&, const host::SessionPlayer& player) {
         // No case before this one opens a message box, so the one call on record is that of
         // CmdWarn.
         EXPECT_EQ(player.Services().CallsOf("MsgBox").size(), 1u);
       }},
      {"expect rows",
       "expect rows FrmSession CmbLayers 2\nexpect rows FrmSession LstFields 3\nexpect rows "
       "FrmSession LvwRows 3",
       [](FrmSession&, auto&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the unload a case would start with the ticks, text and tab of the one before. The
    // log is cleared after it, so that an entry made by the unloading does not count for the new
    // case.
    if (form.Loaded()) form.Unload();
    form.log.clear();
    // An ASSERT, as the checks mean nothing after a session that stopped halfway; the remaining
    // cases are then not run.
    ASSERT_EQ(Play(std::string("command\n") + c.session), "");
    c.check(form, player);
  }
  // Each case's session begins with one command line, so the clicks must equal the number of
  // cases.
  EXPECT_EQ(commandClicks, static_cast<int>(cases.size()));
}

TEST_F(SessionPlayerTest, MapActionsSelectFeaturesAndElementsAndCountThem) {
  Map& map = *doc->FocusMap();
  EXPECT_EQ(Play("select-features Towns A 1\nexpect selected Towns 2"), "");
  // Feature IDs count from 1 in the order the points were given, so the two towns with A = 1 are 1
  // and 3.
  EXPECT_EQ(layer->DisplaySelectionSet()->IDs(), (std::vector<int32_t>{1, 3}));
  // The same two are found by 1.0, so the value is compared as a number and not by its spelling.
  EXPECT_EQ(Play("select-features Towns A 1.0\nexpect selected Towns 2"), "");
  EXPECT_EQ(Play("select-features Towns NAME T2"), "");
  EXPECT_EQ(layer->DisplaySelectionSet()->IDs(), std::vector<int32_t>{2});
  EXPECT_EQ(Play("select-features Towns all\nexpect selected Towns 3"), "");
  EXPECT_EQ(Play("select-features Towns none\nexpect selected Towns 0"), "");
  // The play before left nothing selected; the selection lives in the layer and carries over from
  // one play to the next.
  EXPECT_EQ(Play("expect selected Towns 1"),
            "line 1: expected 1 features selected in 'Towns', found 0");

  EXPECT_EQ(Play("select-elements Towns_charts T2"), "");
  ASSERT_EQ(map.ElementSelectionCount(), 1);
  const auto charts = map.BasicGraphicsLayer()->FindLayer("Towns_charts")->Elements();
  // Element lists count from 0, so T2's group is number 1. The comparison is of the object itself,
  // which shows that the group was selected and not the marker in it.
  EXPECT_EQ(map.SelectedElement(0), charts[1]);
  EXPECT_EQ(Play("select-elements Towns_charts all"), "");
  EXPECT_EQ(map.ElementSelectionCount(), 3);
  EXPECT_EQ(Play("select-elements Towns_charts none"), "");
  EXPECT_EQ(map.ElementSelectionCount(), 0);

  EXPECT_EQ(Play("expect charts Towns 3"), "");
  EXPECT_EQ(Play("expect charts Towns 2"), "line 1: expected 2 charts in 'Towns_charts', found 3");
  // A sub-layer that does not exist counts as holding no charts, so expecting 0 passes; expecting
  // 1 fails, and the error adds that the sub-layer is not there.
  EXPECT_EQ(Play("expect charts Roads 0"), "");
  // The two empty lines in front count too, so the failing line is number 3.
  EXPECT_EQ(Play("\n\nexpect charts Roads 1"),
            "line 3: expected 1 charts in 'Roads_charts', found 0 (no such sub-layer)");
}

TEST_F(SessionPlayerOutTest, OpensADatasetSetsTheViewAndScalesAndExportsWhatItShows) {
  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before the session opens it.
  std::ofstream(input / "points.geojson") << R"({"type": "FeatureCollection", "name": "points",
    "features": [
    {"type": "Feature", "properties": {"N": 1}, "geometry": {"type": "Point", "coordinates": [0, 0]}},
    {"type": "Feature", "properties": {"N": 2}, "geometry": {"type": "Point", "coordinates": [2000, 1000]}}
    ]})";
  Map& map = *doc->FocusMap();
  // The fixture's towns and their charts are taken away, or their ink would show in the pictures
  // below, one of which must be wholly white.
  map.ClearLayers();
  map.BasicGraphicsLayer()->DeleteLayer("Towns_charts");
  // The order of the lines matters: the first picture is exported before the scale is set, so it
  // shows the view that opening the dataset gave, and the later ones show the view at 1:500.
  ASSERT_EQ(PlayWriting("view 400 300\nopen points.geojson\nexport map start.png\n"
                        "scale 500\nreference-scale 250\nexport map map.png\n"
                        "export map map.svg\nexport layout layout.png"),
            "");
  ASSERT_EQ(map.LayerCount(), 1);
  EXPECT_EQ(map.Layer(0)->Name(), "points");
  EXPECT_DOUBLE_EQ(map.MapScale(), 500);
  EXPECT_DOUBLE_EQ(map.ReferenceScale(), 250);

  // The first picture shows both points whole, inside the view's margin.
  PngFile start(out / "start.png");
  ASSERT_TRUE(start.Ok());
  EXPECT_EQ(start.Width(), 400);
  EXPECT_EQ(start.Height(), 300);
  int ink = 0, inkAtEdge = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      if (start.Pixel(x, y) == kWhite) continue;
      ++ink;
      // Counts ink on the outermost rows and columns. A symbol cut off by the edge of the picture
      // would leave some there, so 0 means that both points fit.
      inkAtEdge += x == 0 || y == 0 || x == 399 || y == 299;
    }
  EXPECT_GT(ink, 20);
  EXPECT_EQ(inkAtEdge, 0);
  // At 1:500 the view is 53 m wide around the middle, and both points lie beyond it.
  PngFile scaled(out / "map.png");
  // At 96 dots per inch 400 pixels are about 0.106 m, times 500 about 53 m. The middle between the
  // points is 1000, 500, so each lies 1000 m to the side and 500 m up or down, well out of view.
  ASSERT_TRUE(scaled.Ok());
  // An ASSERT, so the first coloured pixel ends the test instead of each of the 120000 being
  // reported.
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) ASSERT_EQ(scaled.Pixel(x, y), kWhite) << x << ", " << y;
  EXPECT_GT(fs::file_size(out / "map.svg"), 0u);
  PngFile layout(out / "layout.png");
  EXPECT_TRUE(layout.Ok());
}

TEST_F(SessionPlayerOutTest, AnswersAreTakenInTheOrderGiven) {
  // All answers are given ahead of the clicks that use them. Each prompt takes the next in line,
  // so the answers must stand in the order in which the clicks open their prompts: two boxes, two
  // file dialogs, two colours, one symbol.
  ASSERT_EQ(PlayWriting("command\n"
                        "answer message Yes\n"
                        "answer message No\n"
                        "answer file save saved/towns.lyr\n"
                        "answer file cancel\n"
                        "answer colour 255 0 0\n"
                        "answer colour cancel\n"
                        "answer symbol fill 0 0 255\n"
                        "click FrmSession CmdAsk\nexpect message \"Delete\"\n"
                        "click FrmSession CmdAsk\nexpect message \"Delete\"\n"
                        "click FrmSession CmdSave\nclick FrmSession CmdSave\n"
                        "click FrmSession CmdColour\nclick FrmSession CmdColour\n"
                        "click FrmSession CmdSymbol"),
            "");
  const std::string saved = (out / "saved" / "towns.lyr").string();
  // In order: Yes and No as 6 and 7, the saved path, the cancel as error 32755, red, no colour for
  // the second cancel, and blue. The path is the answer's relative name set below the output
  // folder.
  EXPECT_EQ(form.log,
            (std::vector<std::string>{"answer 6", "answer 7", "file " + saved, "file error 32755",
                                      "colour 255", "no colour", "fill 16711680"}));
  EXPECT_TRUE(fs::exists(saved));

  // An answer of another kind is not taken for a message box: the box fails, and its report
  // is a message the session did not expect.
  form.log.clear();
  EXPECT_EQ(PlayWriting("answer file cancel\nclick FrmSession CmdAsk\nexpect message Delete"),
            "line 2: unexpected message \"Error 5 in CmdAsk_Click: No scripted answer for "
            "MsgBox: Delete the fields? (the next answer is a cancel)\"");
  // An answer left untaken fails its own line, also after the actions played.
  EXPECT_EQ(PlayWriting("answer message Yes\nanswer message No\nclick FrmSession CmdAsk\n"
                        "expect message Delete"),
            "line 2: answer message No: never asked for");
  // Yes was taken by the one box shown and No was left over, so the play failed although the
  // handler itself had run to its end.
  EXPECT_EQ(form.log.back(), "answer 6");
  EXPECT_EQ(PlayWriting("answer popup mnuPopup mnuOne"),
            "line 1: answer popup mnuPopup mnuOne: the menu never opened");
}

// The error is compared as a whole, with its line number and wording. Lines count from 1, and
// empty lines and comments count with them.
struct BadLine {
  const char* session;
  const char* error;
};

// The cases cover lines that cannot be read, controls and rows that do not exist, controls a
// person could not reach, messages not met, paths outside the output folder and modal blocks not
// used or not closed. Sessions without a command line need no form for their error to arise.
TEST_F(SessionPlayerTest, ABadLineStopsTheSessionNamingItsLineAndWhy) {
  const std::vector<BadLine> cases = {
      {"command\nclik FrmSession CmdOK(0)", "line 2: unknown action 'clik'"},
      {"command\nclick frmNone CmdOK(0)",
       "line 2: unknown form 'frmNone' (no form of that name is loaded)"},
      {"command\n\n# the buttons\nclick FrmSession CmdOKK",
       "line 4: unknown control 'CmdOKK' on FrmSession; the nearest: CmdOK(0), CmdOK(1), "
       "CmdAsk"},
      {"command\nclick FrmSession CmdOK(2)",
       "line 2: unknown control 'CmdOK(2)' on FrmSession; the nearest: CmdOK(0), CmdOK(1)"},
      {"command\nclick FrmSession lblnam",
       "line 2: unknown control 'lblnam' on FrmSession; the nearest: LblName"},
      {"command\nclick FrmSession CmdOK",
       "line 2: CmdOK on FrmSession is a control array: name the element, as CmdOK(0)"},
      {"command\nclick FrmSession CmdWarn(0)",
       "line 2: CmdWarn on FrmSession is not a control array"},
      {"command\nclick FrmSession CmdOK(x)", "line 2: bad control index in 'CmdOK(x)'"},
      {"command\nspin FrmSession SpinSize up x", "line 2: bad number 'x' for the clicks"},
      {"view 400 3o0", "line 1: bad number '3o0' for the height"},
      {"scale 0", "line 1: the scale 0 is out of range (1e-09 to 1e+12)"},
      {"answer colour 256 0 0", "line 1: red 256 is out of range (0 to 255)"},
      {"command\ntype FrmSession TxtName", "line 2: missing argument: type <form> <box> <text>"},
      {"command\nclose FrmSession now", "line 2: too many arguments: close <form>"},
      {"command\ntick FrmSession ChkFlag yes", "line 2: 'yes' is not one of off|on"},
      {"answer message Maybe", "line 1: 'Maybe' is not one of OK|Cancel|Abort|Retry|Ignore|Yes|No"},
      {"command\ntype FrmSession \"TxtName", "line 2: a quote is not closed"},
      {"command\ntype FrmSession LblName abc",
       "line 2: LblName on FrmSession is a Label, not a text box or combo box"},
      {"command\nchoose FrmSession CmbLayers Rivers",
       "line 2: CmbLayers on FrmSession has no row 'Rivers'; it holds 'Roads', 'Towns'"},
      {"command\ntab FrmSession Tabs 1\nselect FrmSession LstFields POP Area",
       "line 3: LstFields on FrmSession has no row 'Area'; it holds 'OBJECTID', 'POP', 'AREA'"},
      {"command\ntab FrmSession Tabs 1\nselect FrmSession LvwRows t1",
       "line 3: LvwRows on FrmSession has no row 't1'; it holds 'T1', 'T2', 'T3'"},
      {"command\nmodal FrmAsk\nchoose FrmAsk CmbPick R1\nend\nclick FrmSession CmdModal",
       "line 3: CmbPick on FrmAsk has no row 'R1'; it holds 'r1', 'r2', 'r3', 'r4', 'r5', 'r6', "
       "'r7', 'r8', ... (10 rows)"},
      {"command\nselect FrmSession LstFields POP",
       "line 2: select failed: A person cannot reach LstFields: it is not shown"},
      {"command\nclick FrmSession CmdHidden",
       "line 2: click failed: A person cannot reach CmdHidden: it is not shown"},
      {"command\nclick FrmSession CmdWarn\nclick FrmSession CmdOK(0)",
       "line 2: unexpected message \"Choose a layer first\""},
      {"command\nclick FrmSession CmdWarn", "line 2: unexpected message \"Choose a layer first\""},
      {"command\nclick FrmSession CmdWarn\nexpect message Delete",
       "line 3: the message shown was \"Choose a layer first\", not \"Delete\""},
      {"command\nexpect message Delete", "line 2: no message was shown (expected \"Delete\")"},
      {"command\nexpect rows FrmSession TxtName 1",
       "line 2: TxtName on FrmSession is a TextBox, not a list"},
      {"select-features Roads all", "line 1: no feature layer 'Roads' in the focus map"},
      {"select-features Towns POP 1", "line 1: the layer 'Towns' has no field 'POP'"},
      {"select-elements Towns_charts T9", "line 1: no element named 'T9' in 'Towns_charts'"},
      {"picture FrmSession ../up.png",
       "line 1: the path '../up.png' is not below the output folder"},
      {"export map /tmp/map.png", "line 1: the path '/tmp/map.png' is not below the output folder"},
      {"answer file save a/../../x.lyr",
       "line 1: the path 'a/../../x.lyr' is not below the output folder"},
      {"picture FrmSession form.bmp", "line 1: a picture of a form is a .png file: 'form.bmp'"},
      {"export layout page.pdf", "line 1: an export is a .png or .svg file: 'page.pdf'"},
      {"command\nmodal FrmAsk\nclick FrmAsk CmdDone\nend",
       "line 2: modal FrmAsk: the form was never shown modally"},
      // A failing line of the modal form fails the session, though the handler that showed
      // the form reports the error it got and goes on.
      {"command\nmodal FrmAsk\nclick FrmAsk CmdDon\nend\nclick FrmSession CmdModal",
       "line 3: unknown control 'CmdDon' on FrmAsk; the nearest: CmdDone"},
      {"command\nmodal FrmAsk\nclick FrmAsk CmdDone\nclick FrmSession CmdModal",
       "line 2: modal FrmAsk: no end line closes it"},
      {"command\nend", "line 2: end without a modal line"},
      {"modal", "line 1: modal <form> takes the form's name alone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.session);
    // Many cases stop with the form still shown, so it is unloaded here, and each command line
    // then starts from a freshly loaded form.
    if (form.Loaded()) form.Unload();
    EXPECT_EQ(Play(c.session), c.error);
  }
  // A line that cannot be read stops the session before anything plays.
  commandClicks = 0;
  EXPECT_EQ(Play("command\nclick FrmSession CmdOK(0)\nclick FrmSession"),
            "line 3: missing argument: click <form> <control>");
  EXPECT_EQ(commandClicks, 0);
  // Without the host's hook there is no command to click.
  host::SessionPlayer bare(app, out.string());
  try {
    // This player's ClickCommand was left unset, so the command line must fail as a line of the
    // session with a reason, not by calling an empty function.
    bare.Play(host::Session::Parse("\ncommand"));
    ADD_FAILURE() << "played without a command";
  } catch (const host::SessionError& e) {
    EXPECT_EQ(e.Line(), 2);
    EXPECT_EQ(e.Message(), "the host gives no command to click");
  }
}

TEST_F(SessionPlayerOutTest, PicturesShowTheFormAsTheSessionLeftItInsideTheOutputFolderOnly) {
  ASSERT_EQ(PlayWriting("command\npicture FrmSession tabs/one.png\ntab FrmSession Tabs 1\n"
                        "picture FrmSession tabs/two.png"),
            "");
  PngFile one(out / "tabs" / "one.png"), two(out / "tabs" / "two.png");
  ASSERT_TRUE(one.Ok());
  ASSERT_TRUE(two.Ok());
  // The design's size is in twips, so the picture's size in pixels is that size divided by
  // kTwipsPerPixel.
  EXPECT_EQ(one.Width(), 6000 / kTwipsPerPixel);
  EXPECT_EQ(one.Height(), 4800 / kTwipsPerPixel);
  // The text box's white field is on the first tab's page only.
  // (Between the list box and the list view of the second.)
  const int x = 2580 / kTwipsPerPixel, y = (480 + 160) / kTwipsPerPixel;
  // The point 2580, 640 in twips lies in the text box of the first page, which spans 1200 to 3360
  // and 480 to 795. On the second page it falls between the list box, ending at 2520, and the list
  // view, starting at 2640, where the form's own background shows.
  EXPECT_EQ(one.Pixel(x, y), kWhite);
  EXPECT_NE(two.Pixel(x, y), kWhite);

  // A link inside the output folder is not written through, to the folder it leads to.
  const fs::path outside = input / "outside";
  fs::create_directories(outside);
  // The output folder exists by now, made by the first play; the link can be put in it only after
  // that.
  fs::create_directory_symlink(outside, out / "link");
  EXPECT_EQ(PlayWriting("picture FrmSession link/three.png"),
            "line 1: '" + (out / "link").string() + "' is a link: not written through");
  // Nothing exists at the place this link leads to, so a test that merely followed it would find
  // the name free. The export must look at the link itself and refuse.
  fs::create_symlink(outside / "four.png", out / "four.png");
  EXPECT_EQ(PlayWriting("export map four.png"),
            "line 1: '" + (out / "four.png").string() + "' is not a file that can be written");
  // Checked after both plays, as an error alone would not show that nothing had been written
  // before it was raised.
  EXPECT_TRUE(fs::is_empty(outside));
}

TEST_F(SessionPlayerTest, AModalFormPlaysItsLinesWhileItIsShown) {
  // A modal block is kept back until its form is shown, so it has to come before the click that
  // shows it: that click does not return until Done is pressed. Each showing uses up one block,
  // hence a second block for the second click.
  ASSERT_EQ(Play("command\n"
                 "modal frmask  # the form's name in any case\n"
                 "  type FrmAsk TxtWord hello\n"
                 "  choose FrmAsk CmbPick r3\n"
                 "  click FrmAsk CmdDone\n"
                 "end\n"
                 "click FrmSession CmdModal\n"
                 "modal FrmAsk\n"
                 "  click FrmAsk CmdDone\n"
                 "end\n"
                 "click FrmSession CmdModal"),
            "");
  // The second entry is "asked", a space for the empty word and a space before the empty pick, as
  // the dialog was unloaded after its first use and nothing was entered again.
  EXPECT_EQ(form.log, (std::vector<std::string>{"asked hello r3", "asked  "}));
}

TEST_F(SessionPlayerOutTest, AFileNotInTheSessionsFolderIsReadFromTheOutputFolder) {
  const char* points = R"({"type": "FeatureCollection", "name": "points", "features": [
    {"type": "Feature", "properties": {"N": 1}, "geometry": {"type": "Point", "coordinates": [0, 0]}}
    ]})";
  fs::create_directories(out / "made");
  std::ofstream(out / "made" / "points.geojson") << points;
  // The fixture's own layer is removed so that the count of 1 below can only be the layer opened
  // from the output folder.
  doc->FocusMap()->ClearLayers();
  ASSERT_EQ(PlayWriting("open made/points.geojson"), "");
  EXPECT_EQ(doc->FocusMap()->LayerCount(), 1);

  // The session's own folder comes first; a name not found in either is named in the first.
  std::ofstream(out / "both.par") << "out";
  std::ofstream(input / "both.par") << "in";
  std::ofstream(out / "written.par") << "out";
  // Each open answer is followed by its click, so the log lists the paths in the same order. The
  // handler does not read the files, which is why even a name that exists nowhere gives a path and
  // not an error.
  ASSERT_EQ(PlayWriting("command\nanswer file open both.par\nclick FrmSession CmdOpen\n"
                        "answer file open written.par\nclick FrmSession CmdOpen\n"
                        "answer file open none.par\nclick FrmSession CmdOpen\n"
                        "answer file open ../written.par\nclick FrmSession CmdOpen"),
            "");
  // both.par exists in both folders and is taken from the input folder; written.par exists in the
  // output folder alone and is found there; the last two are found in neither and keep their path
  // below the input folder.
  EXPECT_EQ(form.log, (std::vector<std::string>{
                          "file " + (input / "both.par").string(),
                          "file " + (out / "written.par").string(),
                          "file " + (input / "none.par").string(),
                          "file " + (input / "../written.par").string(),
                      }));
}

// Whatever answers a prompt or is typed into a box, nothing is written outside the output
// folder: a file to open does not answer a save prompt, and a write elsewhere is refused.
TEST_F(SessionPlayerOutTest, NothingIsWrittenOutsideTheOutputFolder) {
  const fs::path outside = input / "outside";
  fs::create_directories(outside);
  // Made by hand because the link has to be in place before the first play, when nothing has yet
  // created this folder.
  fs::create_directories(out);
  fs::create_directory_symlink(outside, out / "link");
  // A refused write shows in the form's log and not in the play's error, since the handler catches
  // it; hence the empty errors. The first case has both: the save prompt fails with error 5, and
  // the open answer it did not take then fails its own line.
  const struct {
    const char* name;
    std::string session;  // after "command"
    std::string logged;
    std::string error;  // the play's
  } cases[] = {
      {"a file to open answers a save prompt",
       "answer file open " + (outside / "a.lyr").string() + "\nclick FrmSession CmdSave",
       "file error 5",
       "line 2: answer file open " + (outside / "a.lyr").string() + ": never asked for"},
      {"an absolute path typed",
       "type FrmSession TxtName " + (outside / "b.txt").string() + "\nclick FrmSession CmdWrite",
       "write error 75", ""},
      {"a path up from the working folder",
       "type FrmSession TxtName ../c.txt\nclick FrmSession CmdWrite", "write error 75", ""},
      {"a link inside the output folder",
       "type FrmSession TxtName " + (out / "link" / "d.txt").string() +
           "\nclick FrmSession CmdWrite",
       "write error 75", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (form.Loaded()) form.Unload();
    form.log.clear();
    EXPECT_EQ(PlayWriting("command\n" + c.session), c.error);
    // The log must hold this one entry and no more, so a write that was refused and yet logged as
    // made would be noticed.
    EXPECT_EQ(form.log, std::vector<std::string>{c.logged});
  }
  EXPECT_TRUE(fs::is_empty(outside));
  // The typed name goes to the write as it is, so it counts from the working folder of the test
  // and not from the output folder.
  EXPECT_FALSE(fs::exists("../c.txt"));
  // Below the output folder, the same writes are made; after the play, writes go anywhere.
  form.log.clear();
  const std::string inside = (out / "e.txt").string();
  // The form is still shown from the last case, so the session needs no command line. The same
  // handler and the same call now succeed, which shows that the place decides and not the way the
  // path was given.
  EXPECT_EQ(PlayWriting("type FrmSession TxtName " + inside + "\nclick FrmSession CmdWrite"), "");
  EXPECT_EQ(form.log, std::vector<std::string>{"write " + inside});
  // The limit on writes lasts only while a session plays. This line must stay below the check that
  // the outside folder is empty, as it puts a file there.
  WriteFileAtomically((outside / "f.txt").string(), {'f'});
  EXPECT_TRUE(fs::exists(outside / "f.txt"));
}

// A session file is text as editors write it; a word holding NUL is refused, and only a
// regular file is read.
TEST(SessionRead, TextAsEditorsWriteItAndNothingButText) {
  const struct {
    const char* name;
    // A std::string and not a char pointer, because two texts hold a NUL, at which a pointer's
    // text would end; their literals carry the s suffix for the same reason. The byte-order mark
    // is a literal apart, or the c of command would be read as one more hex digit.
    std::string text;
    std::vector<int> lines;  // of the actions read
    std::string error;
  } cases[] = {
      {"a byte-order mark",
       "\xEF\xBB\xBF"
       "command\nscale 5\n",
       {1, 2},
       ""},
      {"CR line ends", "# a job\rcommand\r\rscale 5\r", {2, 4}, ""},
      {"mixed line ends", "command\r\nscale 5\rview 10 10\n", {1, 2, 3}, ""},
      {"NUL in a quoted word",
       "export map \"e2\0.png\""s,
       {},
       "line 1: a word holds a NUL character"},
      {"NUL in a word",
       "command\nexport map e2\0.png"s,
       {},
       "line 2: a word holds a NUL character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      const host::Session session = host::Session::Parse(c.text);
      std::vector<int> lines;
      for (const auto& action : session.Actions()) lines.push_back(action.line);
      EXPECT_EQ(lines, c.lines);
      // Reached when the text was read without error, so a case that names an error fails here
      // instead of passing unnoticed.
      EXPECT_EQ(c.error, "");
    } catch (const host::SessionError& e) {
      EXPECT_EQ(e.what(), c.error);
    }
  }

  const fs::path folder = fs::absolute("session_kinds");
  // Cleared first because mkfifo fails when the name exists already, as it would after a run that
  // was cut short.
  fs::remove_all(folder);
  fs::create_directories(folder / "job.session");
  ASSERT_EQ(::mkfifo((folder / "pipe.session").c_str(), 0600), 0);
  // Nothing writes to the pipe, and opening a pipe to read waits for a writer, so the kind of file
  // has to be found out before it is opened, or the test would hang here.
  for (const auto& [file, kind] :
       {std::pair{"job.session", "a folder"}, std::pair{"pipe.session", "a named pipe"}}) {
    SCOPED_TRACE(file);
    const std::string path = (folder / file).string();
    try {
      host::Session::Read(path);
      ADD_FAILURE() << "read " << path;
    } catch (const host::SessionError& e) {
      EXPECT_EQ(e.Line(), 0);
      EXPECT_EQ(e.Message(), "cannot read the session file '" + path + "': it is " + kind +
                                 ", not a file of text");
    }
  }
  fs::remove_all(folder);
}

TEST(SessionRead, AFileIsReadWholeWithItsFolderAsTheFolderOfWhatItReads) {
  const fs::path folder = fs::absolute("session_read");
  fs::create_directories(folder);
  std::ofstream(folder / "job.session") << "# a job\r\nopen data.geojson\r\n";
  host::Session session = host::Session::Read((folder / "job.session").string());
  ASSERT_EQ(session.Actions().size(), 1u);
  EXPECT_EQ(session.Actions()[0].line, 2);
  EXPECT_EQ(session.Actions()[0].text, "open data.geojson");
  // Names in the session are looked up from the folder the session file lies in, whatever folder
  // the program was started from.
  EXPECT_EQ(session.InputFolder(), folder.string());
  try {
    host::Session::Read((folder / "missing.session").string());
    ADD_FAILURE() << "read a missing file";
  } catch (const host::SessionError& e) {
    EXPECT_EQ(e.Line(), 0);
  }
}

TEST(SampleSession, TheMainJobReadsWholeAndPlaysUpToTheDialog) {
  const fs::path samples = GRAFUNA_SAMPLES;
  const host::Session session = host::Session::Read((samples / "main_job.session").string());
  auto app = New<Application>();
  app->SetDocument(New<MxDocument>());
  host::SessionPlayer player(app, fs::absolute("session_out/sample").string());
  bool clicked = false;
  // The hook only notes the click and shows no form, so the next line that names the dialog has
  // nothing to act on.
  player.ClickCommand = [&] { clicked = true; };
  // No dialog answers the click here: the job stops at its first line on the dialog.
  try {
    player.Play(session);
    ADD_FAILURE() << "played without the dialog";
  } catch (const host::SessionError& e) {
    // This error and no earlier one shows that the whole sample was read and that each line before
    // the dialog played.
    EXPECT_EQ(e.Message(), "unknown form 'frmGrafuna' (no form of that name is loaded)");
  }
  EXPECT_TRUE(clicked);
  // The lines before the click did their work on the document and it stays after the error, so the
  // map can be checked for what they set: the towns opened, both scales and a view 1600 pixels
  // wide.
  const Map& map = *app->Document()->FocusMap();
  ASSERT_EQ(map.LayerCount(), 1);
  EXPECT_EQ(As<FeatureLayer>(map.Layer(0))->GetFeatureClass()->FeatureCount(), 40);
  EXPECT_DOUBLE_EQ(map.MapScale(), 750000);
  EXPECT_DOUBLE_EQ(map.ReferenceScale(), 750000);
  EXPECT_EQ(map.Screen()->DisplayTransformation()->DeviceWidth(), 1600);
}

}  // namespace
