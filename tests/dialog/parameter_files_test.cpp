// Parameter files: what a saved file holds, round trips under both decimal separators that
// give the same dialog and the same charts, hostile files that leave the dialog exactly as it
// was with one message, and the file prompts.
#include <gtest/gtest.h>

#include <functional>

#include "dialog/default_symbols.h"
#include "engine/property_files.h"
#include "platform/runtime/vb.h"
#include "tests/dialog/file_fixture.h"
#include "tests/support/file_bytes.h"

namespace dialog_test {
namespace {

using namespace platform;

// The order is part of the contract: the first test compares a saved file's names with this list
// position by position. Tests also address settings by position, so index 1 is TxtMaxValue, 5
// OpChartPosition, 21 Chk3D and 22 CmdLeaderColor. Inserting or moving a name means changing those
// indexes too.
const std::vector<std::string> kSettingNames = {
    "TxtMinValue",      "TxtMaxValue",     "ChkAutoMapping",     "ChkSkipPropPage",
    "ChkSaveLyrFile",   "OpChartPosition", "TxtLabelDistance",   "ChkLabelDiagramm",
    "TxtMinLabelValue", "TxtSignNumber",   "TxtFontName",        "TxtFontSize",
    "TxtChartWidth",    "TxtOutlineWidth", "TxtChartMarkerSize", "ChkShowLeader",
    "TxtMinValueMM",    "TglBtnLockMin",   "TxtNullValue",       "TxtLeaderWidth",
    "Txt3DThickness",   "Chk3D",           "CmdLeaderColor",     "CmdOutlineColor"};

// The file keeps colours as decimal text, so this one is saved as "2113728" (32 * 65536 + 64 * 256
// + 192).
constexpr int32_t kLeaderRgb = 0x2040C0;
constexpr int32_t kOutlineRgb = 0x00A050;

// Tests drive the real buttons through Save and Load, and use Read and Write to inspect or build a
// file without the dialog. The settings live in the open form, so Reopen between a save and a load
// is what makes the load do visible work.
class ParameterFileTest : public DialogFilesTest {
 protected:
  // Settings a person changed away from the design's: every kind of the file's values.
  void ChangeSettings() {
    auto& form = f();
    // Commas and points are mixed on purpose: "35,5" and "0,8" stand beside "0.25" and "1.5", so
    // that under either system separator some texts use the other one.
    const std::vector<std::pair<const char*, const char*>> texts = {
        {"TxtMaxValue", "35,5"},     {"TxtMinValue", "0.25"},      {"TxtNullValue", "-1"},
        {"TxtLabelDistance", "150"}, {"TxtMinLabelValue", "0,5"},  {"TxtSignNumber", "4"},
        {"TxtFontName", "Arial"},    {"TxtFontSize", "9"},         {"TxtChartWidth", "6"},
        {"TxtOutlineWidth", "0,8"},  {"TxtChartMarkerSize", "40"}, {"TxtMinValueMM", "2"},
        {"TxtLeaderWidth", "1.5"},   {"Txt3DThickness", "7"}};
    for (const auto& [box, text] : texts) form.Get<TextBox>(box).SetText(text);
    // A press flips the flag, so the result depends on the design's value: Chk3D ends ticked,
    // while ChkAutoMapping ends unticked and is saved as "False".
    for (const char* flag : {"Chk3D", "ChkShowLeader", "ChkAutoMapping", "TglBtnLockMin"})
      Press(flag);
    form.Get<CheckBox>("ChkSkipPropPage").SetValue(false);
    Press("OpChartPosition", 3);
    // The colour that the press will receive has to be queued before the press. Queuing and
    // pressing in pairs keeps the leader's and the outline's colours from being swapped.
    services->Push(Ref<IColor>(basMakeSymbols::MakeRgbColor(kLeaderRgb)));
    Press("CmdLeaderColor");
    services->Push(Ref<IColor>(basMakeSymbols::MakeRgbColor(kOutlineRgb)));
    Press("CmdOutlineColor");
  }

  void Save(const std::string& path) {
    // The path is queued first because the press opens the file prompt, which takes its answer
    // from the queue.
    AnswerPath(path);
    Press("CmdSaveParam");
  }
  void Load(const std::string& path) {
    AnswerPath(path);
    Press("CmdLoadParam");
  }
  // The dialog closed and opened afresh: the design's values again.
  void Reopen() {
    // Releasing the default form drops its settings and rows. A reference to the old form must not
    // be used afterwards, so tests fetch it again through f().
    DefaultForm<FrmGrafuna>::Release();
    Open();
  }
  // The rows the charts are made from, with the same random colours each time.
  void ChartFields() {
    // Seeding has to come before the fields are moved in, since the new rows draw their random
    // colours then. Without it, two runs over the same fields would give different charts.
    basMakeSymbols::SeedRandomColor(7);
    ShowTabOf("LstFields");
    MoveIn({"A", "C"});
  }
  Ref<IPropertySet> Read(const std::string& path) {
    auto set = Plotvik::LoadPropertySetFromFile(path);
    EXPECT_NE(set, nullptr);
    return set;
  }
  std::string Write(const Ref<IPropertySet>& set, const std::string& name) {
    // Returns the full path, so that the call can be passed straight to Load.
    Plotvik::SavePropertySetToFile(set, File(name));
    return File(name);
  }
};

TEST_F(ParameterFileTest, HoldsTheTwentyFourSettingsInTheirOrder) {
  Open();
  ChangeSettings();
  // Starts from a folder other than the test's own, to tell two things apart: the prompt opens in
  // the folder remembered so far, and a completed save then makes the chosen file's folder the
  // remembered one.
  f().initDir = "/maps/";
  Save(File("towns.par"));

  const auto prompts = FilePrompts();
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_TRUE(prompts[0].file.save);
  EXPECT_EQ(prompts[0].file.flags, 2306);
  EXPECT_EQ(prompts[0].file.filter, "Parameters (*.par)|*.par");
  EXPECT_EQ(prompts[0].file.title, "Save parameters");
  EXPECT_EQ(prompts[0].file.fileName, "Towns.par");
  EXPECT_EQ(prompts[0].file.initDir, "/maps/");
  EXPECT_EQ(f().initDir, Folder());

  std::vector<std::string> names;
  std::vector<Variant> values;
  Read(File("towns.par"))->GetAllProperties(names, values);
  EXPECT_EQ(names, kSettingNames);
  ASSERT_EQ(values.size(), 24u);
  for (size_t i = 0; i < values.size(); ++i) {
    // The placement is the one setting stored as a 16-bit number; flags, colours and sizes are
    // stored as text. The loader depends on this: the hostile case PlacementAsText shows that the
    // text "3" is refused.
    if (names[i] == "OpChartPosition") {
      EXPECT_EQ(values[i], Variant(int16_t{3}));
    } else {
      EXPECT_TRUE(values[i].IsString()) << names[i];
    }
  }
  EXPECT_EQ(values[1], Variant("35,5"));   // as typed
  EXPECT_EQ(values[2], Variant("False"));  // ChkAutoMapping, unticked
  EXPECT_EQ(values[21], Variant("True"));  // Chk3D
  EXPECT_EQ(values[22], Variant(std::to_string(kLeaderRgb)));
  EXPECT_TRUE(TakeShown().empty());
}

TEST_F(ParameterFileTest, NoPlacementChosenSavesTheDesignChoice) {
  Open();
  // Clears every option of the array, a state in which no index could be read from the buttons.
  // The save must still write a valid placement, and it writes 1.
  for (Control* item : f().Array("OpChartPosition"))
    static_cast<OptionButton*>(item)->SetValue(false);
  Save(File("none.par"));
  EXPECT_EQ(Read(File("none.par"))->GetProperty("OpChartPosition"), Variant(int16_t{1}));
}

// Saved and loaded under one separator: the same dialog and the same charts.
class ParameterRoundTrip : public ParameterFileTest, public ::testing::WithParamInterface<char> {};

TEST_P(ParameterRoundTrip, GivesTheSameDialogAndTheSameCharts) {
  // The separator is set before the dialog opens, so that it covers opening, typing, saving,
  // loading and charting alike.
  ScopedDecimalSeparator separator(GetParam());
  Open();
  ChangeSettings();
  Save(File("round.par"));
  // The rows are made after the save because they are not among the file's settings. The same call
  // after the load rebuilds them with the same seed, so any difference in the charts comes from
  // the settings.
  ChartFields();
  const DialogSnapshot saved = Snapshot();
  const std::vector<std::string> charts = Charts();
  // Guards the later comparison: two empty lists of charts would also be equal.
  ASSERT_EQ(charts.size(), 3u);

  Reopen();
  ShowTabOf("CmdLoadParam");
  // If the reopened dialog already matched the saved one, the equality after the load would prove
  // nothing.
  ASSERT_NE(Snapshot(), saved);
  Load(File("round.par"));
  ChartFields();
  EXPECT_TRUE(Same(Snapshot(), saved));
  EXPECT_EQ(Charts(), charts);
  EXPECT_TRUE(TakeShown().empty());
}

INSTANTIATE_TEST_SUITE_P(Separators, ParameterRoundTrip, ::testing::Values('.', ','),
                         [](const auto& info) { return info.param == '.' ? "point" : "comma"; });

// The settings as a file saved from the dialog holds them.
std::vector<std::pair<std::string, Variant>> Settings(const Ref<IPropertySet>& set) {
  std::vector<std::string> names;
  std::vector<Variant> values;
  set->GetAllProperties(names, values);
  std::vector<std::pair<std::string, Variant>> settings;
  // Keeps the file's order and the values' types, so comparing two results also catches a
  // reordered setting or a number that turned into text.
  for (size_t i = 0; i < names.size(); ++i) settings.emplace_back(names[i], values[i]);
  return settings;
}

TEST_F(ParameterFileTest, ASavedFileLoadsTheSameSettingsUnderTheOtherSeparator) {
  // The inner block ends the first separator's scope before the second one is set, so the file is
  // written wholly under one and read wholly under the other.
  for (const auto& [from, to] : {std::pair{',', '.'}, std::pair{'.', ','}}) {
    {
      ScopedDecimalSeparator separator(from);
      Reopen();
      ChangeSettings();
      Save(File("saved.par"));
    }
    ScopedDecimalSeparator separator(to);
    Reopen();
    Load(File("saved.par"));
    Save(File("again.par"));
    // Saving again right after the load compares all settings at once. The texts must come back as
    // typed: "35,5" keeps its comma even when the point is the separator.
    EXPECT_EQ(Settings(Read(File("again.par"))), Settings(Read(File("saved.par"))));
    EXPECT_EQ(Box("TxtMaxValue").Text(), "35,5");
    EXPECT_EQ(Box("TxtLeaderWidth").Text(), "1.5");
  }
  EXPECT_TRUE(TakeShown().empty());
}

TEST_F(ParameterFileTest, ALoadReachesTheSymbolsTheBoxesShow) {
  Open();
  ChangeSettings();
  Save(File("look.par"));
  Reopen();
  // Taken before the load, as the design's look to compare with. The last digest check then shows
  // that the drawn symbol changed, not only its properties.
  const auto outlinePicture = DigestOf(f().pDiagrOutLineSymbol);
  Load(File("look.par"));

  const auto outline = Cast<ILineSymbol>(f().pDiagrOutLineSymbol);
  EXPECT_EQ(outline->Color()->RGB(), kOutlineRgb);
  // The box text "0,8" must be read as 0.8 whatever the separator. The shared OutlineWidth has to
  // follow as well as the form's own symbol.
  EXPECT_DOUBLE_EQ(outline->Width(), 0.8);
  EXPECT_DOUBLE_EQ(basMakeSymbols::OutlineWidth, 0.8);
  const auto leader = Cast<ILineSymbol>(f().pLeaderLineSymbol);
  EXPECT_EQ(leader->Color()->RGB(), kLeaderRgb);
  EXPECT_DOUBLE_EQ(leader->Width(), 1.5);
  const auto label = Cast<ITextSymbol>(f().pLabelTextSymbol);
  EXPECT_EQ(label->Font()->Name, "Arial");
  EXPECT_DOUBLE_EQ(label->Size(), 9);
  EXPECT_NE(DigestOf(f().pDiagrOutLineSymbol), outlinePicture);
  // New rows are outlined in the loaded colour and width.
  ShowTabOf("LstFields");
  MoveIn({"B"});
  const auto fill = Cast<IFillSymbol>(f().FieldRows().Rows().at(0).symbol);
  EXPECT_EQ(fill->Outline()->Color()->RGB(), kOutlineRgb);
  EXPECT_DOUBLE_EQ(fill->Outline()->Width(), 0.8);
  EXPECT_TRUE(TakeShown().empty());
}

TEST_F(ParameterFileTest, ALoadOfSomeSettingsLeavesTheOthers) {
  Open();
  ChangeSettings();
  Save(File("before.par"));
  auto set = New<PropertySet>();
  set->SetProperty("TxtMaxValue", "77");
  set->SetProperty("opchartposition", int16_t{14});  // names in any letter case
  Load(Write(set, "some.par"));
  EXPECT_TRUE(f().Get<OptionButton>("OpChartPosition", 14).Value());
  Save(File("after.par"));

  auto expected = Settings(Read(File("before.par")));
  // Indexes 1 and 5 are TxtMaxValue and OpChartPosition in the saved order. The other 22 settings
  // must equal those saved before the partial load.
  expected[1].second = "77";
  expected[5].second = int16_t{14};
  EXPECT_EQ(Settings(Read(File("after.par"))), expected);
  EXPECT_TRUE(TakeShown().empty());
}

TEST_F(ParameterFileTest, KeysBesideTheSettingsAreIgnoredAndReportedOnce) {
  Open();
  ChangeSettings();
  Save(File("base.par"));
  const DialogSnapshot saved = Snapshot();
  auto set = Read(File("base.par"));
  // This key names a real label of the form, so a loader that wrote to whatever control a file
  // names would change its caption. The caption check below rules that out.
  set->SetProperty("LblNullValue", "changed");
  set->SetProperty("TxtLegendFile", "/elsewhere.leg");
  Reopen();
  Load(Write(set, "extra.par"));
  ShowTabOf("CmdSaveParam");
  EXPECT_TRUE(Same(Snapshot(), saved));
  EXPECT_EQ(f().Get<Label>("LblNullValue").Caption(), "NULL =");
  // The rest loaded: a plain notice names what was left out, no error box.
  const auto shown = TakeShown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text,
            "The parameter file's settings that the dialog does not keep were ignored: "
            "LblNullValue, TxtLegendFile");
  EXPECT_EQ(shown[0].style, msgbox::Information);
  EXPECT_EQ(shown[0].title, "Load Parameters");
}

TEST_F(ParameterFileTest, TheNoticeOfIgnoredKeysIsInTheDialogsLanguage) {
  Open("Русский");
  Save(File("base.par"));
  auto set = Read(File("base.par"));
  // The key asks for English while the dialog is in Russian. It is only reported as ignored, so
  // the notice itself stays in Russian.
  set->SetProperty("CmbLanguage", "English");
  Load(Write(set, "extra.par"));
  const auto shown = TakeShown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Параметры файла, которых нет в диалоге, пропущены: CmbLanguage");
  EXPECT_EQ(shown[0].title, "Загрузить параметры");
}

// ---- Hostile files ------------------------------------------------------------------------

struct HostileCase {
  // Becomes the test's name suffix, so it must be unique and hold only letters and digits.
  std::string name;
  // Writes the file from the saved one (its path) into the test's folder; returns its path.
  std::function<std::string(ParameterFileTest&, const std::string& saved)> write;
  std::string location;  // of the one report; empty for a plain notice in place of a report
  std::string says;      // in its description
};

std::string Changed(ParameterFileTest& t, const std::string& saved, const char* name,
                    const Variant& value) {
  // Starting from a valid file leaves a single wrong value. The other settings are good and differ
  // from the design's, so a load that applied some of them before refusing would show in the
  // dialog.
  auto set = Plotvik::LoadPropertySetFromFile(saved);
  set->SetProperty(name, value);
  const std::string path = t.File("hostile.par");
  Plotvik::SavePropertySetToFile(set, path);
  return path;
}

std::string Bytes(ParameterFileTest& t, const std::vector<uint8_t>& bytes) {
  const std::string path = t.File("hostile.par");
  testing_support::WriteBytes(path, bytes);
  return path;
}

// The two locations separate the stages: here the file was read but a value was refused, whereas
// kUnread means that reading the content failed. A file that does not exist is reported one step
// earlier, at 2.
const char* const kChecked = "PopulateControls frmGrafunaLine : 2";
const char* const kUnread = "LoadPropertySetFromFile Line : 3";

std::vector<HostileCase> HostileCases() {
  const auto value = [](const char* name, Variant v) {
    // The name and value are captured by copy because the writer runs inside the test, long after
    // this function has returned.
    return [name, v](ParameterFileTest& t, const std::string& saved) {
      return Changed(t, saved, name, v);
    };
  };
  return {
      {"ForeignKeysOnly",
       [](ParameterFileTest& t, const std::string&) {
         auto set = New<PropertySet>();
         set->SetProperty("LblMinValueMM2", "cm");
         set->SetProperty("TxtLegendFile", "/etc/passwd");
         set->SetProperty("CmbLanguage", "Русский");
         const std::string path = t.File("hostile.par");
         Plotvik::SavePropertySetToFile(set, path);
         return path;
       },
       "", "ignored: LblMinValueMM2, TxtLegendFile, CmbLanguage"},
      {"ColourAboveRgb", value("CmdOutlineColor", "16777216"), kChecked, "CmdOutlineColor"},
      {"NegativeColour", value("CmdLeaderColor", "-1"), kChecked, "CmdLeaderColor"},
      {"ColourThatIsNoNumber", value("CmdLeaderColor", "&HFF"), kChecked, "CmdLeaderColor"},
      {"PlacementOutOfRange", value("OpChartPosition", int16_t{15}), kChecked, "OpChartPosition"},
      {"PlacementAsText", value("OpChartPosition", "3"), kChecked, "OpChartPosition"},
      {"FlagThatIsNoWord", value("Chk3D", "Yes"), kChecked, "Chk3D"},
      {"TextThatIsAnObject", value("TxtMaxValue", Ref<Object>(New<PropertySet>())), kChecked,
       "TxtMaxValue"},
      // Sizes and widths no map can draw, in boxes the labels, bars and outlines are made from,
      // even while the box is disabled.
      {"FontSizeBeyondAMap", value("TxtFontSize", "1e308"), kChecked, "TxtFontSize"},
      {"FontSizeBeyondADouble", value("TxtFontSize", "1e999"), kChecked, "TxtFontSize"},
      {"BarWidthBeyondAMap", value("TxtChartWidth", "2000,5"), kChecked, "TxtChartWidth"},
      {"OutlineOfAMillionPoints", value("TxtOutlineWidth", "1e6"), kChecked, "TxtOutlineWidth"},
      {"NegativeOutline", value("TxtOutlineWidth", "-1"), kChecked, "TxtOutlineWidth"},
      {"LeaderBeyondAMap", value("TxtLeaderWidth", "101"), kChecked, "TxtLeaderWidth"},
      {"ChartSizeBeyondAMap", value("TxtChartMarkerSize", "1e30"), kChecked, "TxtChartMarkerSize"},
      {"MillimetresBeyondAMap", value("TxtMinValueMM", "1000"), kChecked, "TxtMinValueMM"},
      {"DepthBeyondAMap", value("Txt3DThickness", "1e60"), kChecked, "Txt3DThickness"},
      {"FontNameOf32Characters", value("TxtFontName", std::string(32, 'A')), kChecked,
       "TxtFontName"},
      {"FontNameOf10MB", value("TxtFontName", std::string(10'000'000, 'A')), kChecked,
       "TxtFontName"},
      {"Truncated",
       [](ParameterFileTest& t, const std::string& saved) {
         auto bytes = testing_support::FileBytes(saved);
         // Half of a valid file: it begins correctly and breaks off, so the failure comes while
         // its content is being read.
         bytes.resize(bytes.size() / 2);
         return Bytes(t, bytes);
       },
       kUnread, ""},
      {"ALegendFile",
       [](ParameterFileTest& t, const std::string&) {
         // A legend file is a readable property set too, so it passes the reading stage. Its two
         // top-level keys are no settings, which gives the plain notice and not an error.
         auto symbols = New<PropertySet>();
         symbols->SetProperty(Plotvik::kLegendCountKey, int32_t{0});
         auto legend = New<PropertySet>();
         legend->SetProperty(Plotvik::kLegendSymbolsKey, symbols);
         legend->SetProperty(Plotvik::kLegendValuesKey, New<PropertySet>());
         const std::string path = t.File("hostile.par");
         Plotvik::SavePropertySetToFile(legend, path);
         return path;
       },
       "", "ignored: SymbolsPropertis, ValsPropertis"},
      {"NoPropertySetFile",
       [](ParameterFileTest& t, const std::string&) {
         return Bytes(t, {'T', 'x', 't', 'M', 'a', 'x', '=', '9'});
       },
       kUnread, ""},
      {"Missing", [](ParameterFileTest& t, const std::string&) { return t.File("gone.par"); },
       "LoadPropertySetFromFile Line : 2", ""},
  };
}

class HostileParameterFile : public ParameterFileTest,
                             public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileParameterFile, LeavesTheDialogAsItWasWithOneMessage) {
  const HostileCase& c = GetParam();
  Open();
  ChangeSettings();
  Save(File("saved.par"));
  const std::string path = c.write(*this, File("saved.par"));
  Reopen();
  // Adds a chart row on top of the design's values, so the snapshot would also show a failed load
  // that disturbed the field list.
  MoveIn({"B"});
  ShowTabOf("CmdLoadParam");
  const DialogSnapshot before = Snapshot();
  // Drops the calls made while saving and preparing, so the count of one message covers the load
  // alone.
  services->ClearCalls();

  Load(path);
  EXPECT_TRUE(Same(Snapshot(), before));
  const auto shown = TakeShown();
  ASSERT_EQ(shown.size(), 1u);
  // The error title must appear exactly when the case names a location. For a plain notice the
  // location is empty, and the search for it below then always succeeds, as it does for an empty
  // description.
  EXPECT_EQ(shown[0].title == "Unexpected Program Error", !c.location.empty()) << shown[0].text;
  EXPECT_NE(shown[0].text.find(c.location), std::string::npos) << shown[0].text;
  EXPECT_NE(shown[0].text.find(c.says), std::string::npos) << shown[0].text;
}

INSTANTIATE_TEST_SUITE_P(Files, HostileParameterFile, ::testing::ValuesIn(HostileCases()),
                         [](const auto& info) { return info.param.name; });

// ---- Prompts --------------------------------------------------------------------------------

TEST_F(ParameterFileTest, ACancelledPromptReadsWritesAndForgetsNothing) {
  Open();
  for (const char* button : {"CmdSaveParam", "CmdLoadParam"}) {
    f().initDir = "/maps/";
    // The tab is brought forward before the snapshot, so that this change is not taken for an
    // effect of the cancelled prompt.
    ShowTabOf(button);
    const DialogSnapshot before = Snapshot();
    AnswerCancel();
    Press(button);
    EXPECT_EQ(f().initDir, "/maps/") << button;
    EXPECT_TRUE(Same(Snapshot(), before)) << button;
  }
  const auto prompts = FilePrompts();
  ASSERT_EQ(prompts.size(), 2u);
  // The prompts are listed in the order of the loop: index 0 is the save's and index 1 the load's.
  EXPECT_FALSE(prompts[1].file.save);
  EXPECT_EQ(prompts[1].file.title, "Load Parameters");
  EXPECT_EQ(prompts[1].file.fileName, "Towns.par");
  EXPECT_TRUE(TakeShown().empty());
}

}  // namespace
}  // namespace dialog_test
