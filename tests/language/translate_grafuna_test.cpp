/*
 * Runs the dialogs' translation functions on fake forms and compares the outcome with the rows of
 * the translation table. Expected turns those rows into the texts a form should hold, while the
 * fake form supplies the design texts and a record of what was written. The failure tests make the
 * form refuse one write, then check the single report shown through the scripted services and how
 * far the walk got. The step in a report is part of the expectation: 10 for the dialog caption, 20
 * for control properties, 30 for tabs, 40 for column headers.
 */
#include "language/translate_grafuna.h"

#include <gtest/gtest.h>

#include "engine/error_handling.h"
#include "language/translation_table.h"
#include "platform/framework/framework.h"
#include "tests/language/fake_form.h"
#include "tests/support/fake_chart_dialog.h"

namespace {

using namespace TranslateGrafuna;
using testing_support::FakeForm;
using testing_support::FormKey;
using testing_support::kDesignText;

// The index of a collection entry whose control is not an array. Table rows say kWholeControl
// instead, which Expected resolves to the indexes of the entries it finds.
constexpr int16_t kNoIndex = ControlEntry::kNoIndex;

// Ties the name that selects a dialog's rows to the function that builds its design and the one
// that translates it, so one loop can serve all three dialogs.
struct Dialog {
  std::string_view name;
  FakeForm (*design)();
  void (*translate)(ITranslationTarget&, std::string_view);
  std::string location;  // of a report at step 0, without the line text
};

// The failure cases pick a dialog by its position here, 0 to 2, so reordering would pair them with
// the wrong form. Each location ends in a blank because a text such as "Line : 10" is appended to
// it.
const Dialog kDialogs[] = {
    {kMainForm, testing_support::MainFormDesign, TranslateMainForm,
     "TranslateMainForm TranslateGrafuna "},
    {kRelaFields, testing_support::RelaFieldsDesign, TranslateRelaFields,
     "TranslateRelaFields TranslateGrafuna "},
    {kMultyFieldsDelete, testing_support::MultyFieldsDeleteDesign, TranslateMultyFieldsDelete,
     "TranslateMultyFieldsDelete TranslateGrafuna "},
};

// What a row writes on a form: its own item, tab or column, or every element of the control
// that the collection holds.
std::map<FormKey, std::string> Expected(const FakeForm& form, std::string_view dialog,
                                        InterfaceLanguage language) {
  std::map<FormKey, std::string> expected;
  for (const Translation& row : TranslationTable(dialog)) {
    const std::string control(row.control);
    const std::string text(row.Text(language));
    switch (row.property) {
      case Property::DialogCaption:
        // The form keeps its own caption in a separate field and not among its texts, so the tests
        // compare it on their own.
        break;
      case Property::TabCaption:
        expected[{control, row.index, "TabCaption"}] = text;
        break;
      case Property::ColumnHeader:
        expected[{control, row.index, "Header"}] = text;
        break;
      case Property::Caption:
      case Property::ToolTipText: {
        int entries = 0;
        for (const auto& entry : form.Controls()) {
          if (entry.name != control) continue;
          // A whole-control row matches each entry of that name, while an item row matches one. A
          // caption row for OpKartov 1 yields only the key with index 1; a CmdUpDown row for the
          // whole control yields a key for each of its items.
          if (row.index != kWholeControl && row.index != entry.index) continue;
          expected[{control, entry.index, std::string(PropertyName(row.property))}] = text;
          ++entries;
        }
        // A row that matches no entry would otherwise drop out of the expectation unnoticed, for
        // instance after a control name is misspelled in the table or the design.
        EXPECT_GT(entries, 0) << dialog << " has no control " << control << " " << row.index;
        break;
      }
    }
  }
  return expected;
}

class TranslateTest : public ::testing::Test {
 protected:
  // The call stack window is released on both sides of a test, so a failure reported in one does
  // not carry over to the next. The services member is built before this body runs and destroyed
  // after the destructor's body, so it exists during both calls.
  TranslateTest() { ErrorHandling::ReleaseCallStackWindow(); }
  ~TranslateTest() override { ErrorHandling::ReleaseCallStackWindow(); }

  platform::ScopedScriptedServices services;
};

TEST_F(TranslateTest, EveryRowLandsAndNothingElseIsTouched) {
  for (const Dialog& dialog : kDialogs) {
    for (auto language : {kRussian, kEnglish}) {
      SCOPED_TRACE(std::string(dialog.name) + " in " + std::string(language));
      FakeForm form = dialog.design();
      // Copied before translation, as the reference for the texts that no row addresses.
      const FakeForm design = form;
      const auto expected = Expected(form, dialog.name, ChooseLanguage(language));
      dialog.translate(form, language);

      EXPECT_EQ(form.caption, DialogCaptionOf(dialog.name).Text(ChooseLanguage(language)));
      for (const auto& [key, text] : expected)
        EXPECT_EQ(form.Text(key), text) << key.control << " " << key.index << " " << key.property;
      // The reverse check: a design text without a row must survive. The keys come from the design
      // copy, and at() throws if translation removed one.
      for (const auto& [key, text] : design.texts) {
        if (expected.contains(key)) continue;
        EXPECT_EQ(form.texts.at(key), text)
            << key.control << " " << key.index << " " << key.property << " was touched";
      }
      EXPECT_TRUE(testing_support::ShownReports(*services).empty());
    }
  }
}

TEST_F(TranslateTest, MainFormArraysHiddenColumnsAndDesignTextsWithoutRows) {
  // Texts start as "design" unless the design names them, so an expected "" proves that an empty
  // row was written, not skipped. Where both languages expect the same design text, such as "FID"
  // or " min", the property must be left alone.
  struct Case {
    FormKey key;
    std::string russian;
    std::string english;
  } cases[] = {
      // Rows addressed to an item, and rows for every item of an array.
      {{"OpKartov", 0, "Caption"}, "Создать", "New"},
      {{"OpChartPosition", 5, "Caption"}, "Старое местоположение", "Old placement"},
      {{"OpChartPosition", 5, "ToolTipText"}, "", ""},
      {{"OpChartPosition", 0, "ToolTipText"}, "Центр", "Center"},
      {{"OpChartPosition", 1, "ToolTipText"}, "В (направо)", "E (right)"},
      {{"OpChartPosition", 13, "ToolTipText"}, "ЮВ", "SE"},
      {{"CmdOK", 0, "Caption"}, "ОК", "OK"},
      {{"CmdUpDown", 1, "ToolTipText"}, "", ""},
      // The list views' headers; the hidden data columns keep theirs.
      {{"LstViewFields", 1, "Header"}, "Легенда", "Symbol"},
      {{"LstViewFields", 3, "Header"}, "FID", "FID"},
      {{"LstViewFields", 5, "Header"}, "FIDOld", "FIDOld"},
      {{"LstViewFields", 6, "Header"}, "SymbolID", "SymbolID"},
      {{"LstViewLegend", 1, "Header"}, "Подпись в легенде", "Legend label"},
      // Controls without rows keep their design.
      {{"ChkAddLegendMax", kNoIndex, "Caption"}, "max", "max"},
      {{"ChkAddLegendMin", kNoIndex, "Caption"}, " min", " min"},
      {{"Label7", 2, "Caption"}, kDesignText, kDesignText},
      {{"mnuAllElements", kNoIndex, "Caption"}, kDesignText, kDesignText},
      // The tabs.
      {{"SSTab", 1, "TabCaption"}, "Диаграмма", "Chart"},
      {{"SSTab", kNoIndex, "ToolTipText"}, "", ""},
  };
  for (auto language : {kRussian, kEnglish}) {
    // A fresh form for each language, so that a text left over from the Russian run cannot pass
    // for an English result.
    FakeForm form = testing_support::MainFormDesign();
    TranslateMainForm(form, language);
    for (const auto& c : cases)
      EXPECT_EQ(form.Text(c.key), language == kRussian ? c.russian : c.english)
          << c.key.control << " " << c.key.index << " " << c.key.property << " in " << language;
  }
}

TEST_F(TranslateTest, SwitchingLanguagesBackAndForthGivesTheTablesTexts) {
  FakeForm form = testing_support::MainFormDesign();
  TranslateMainForm(form, kRussian);
  // The whole map is kept, so the later comparisons cover every text of the form, including those
  // without rows. An English text left behind by the switch back would show up as a difference.
  const auto russian = form.texts;
  TranslateMainForm(form, kRussian);
  EXPECT_EQ(form.texts, russian) << "the same language twice";
  TranslateMainForm(form, kEnglish);
  EXPECT_EQ(form.Text({"OpChartPosition", 14, "Caption"}), "Over old charts on Layer");
  EXPECT_EQ(form.caption, "Create charts v 4.0");
  TranslateMainForm(form, kRussian);
  EXPECT_EQ(form.texts, russian) << "back to Russian";
  EXPECT_EQ(form.caption, "Построение диаграмм v 4.0");
}

TEST_F(TranslateTest, TheCurrentTabIsTheSameAfterwardsWhicheverItWas) {
  for (int16_t tab = 0; tab < 4; ++tab) {
    FakeForm form = testing_support::MainFormDesign();
    form.currentTab = tab;
    TranslateMainForm(form, kEnglish);
    EXPECT_EQ(form.currentTab, tab);
    // SetTabCaption takes no tab number, so each tab has to be made current before its caption is
    // written, and the user's tab is put back last. Starting on tab 2 gives 0, 1, 2, 3, 2;
    // starting on tab 3 still ends with a second 3.
    EXPECT_EQ(form.tabsMadeCurrent, (std::vector<int16_t>{0, 1, 2, 3, tab}));
    EXPECT_EQ(form.Text({"SSTab", 3, "TabCaption"}), "Tools");
  }
}

TEST_F(TranslateTest, AFailedTabCaptionIsReportedAndTheUserStaysOnTheirTab) {
  FakeForm form = testing_support::MainFormDesign();
  // The user's tab differs from the refused tab 2, so a walk that stopped without restoring the
  // tab would leave 2 here and fail the check.
  form.currentTab = 3;
  form.refuse = FormKey{"SSTab", 2, "TabCaption"};
  TranslateMainForm(form, kRussian);

  EXPECT_TRUE(testing_support::ShowedOneReport(*services, ErrorHandling::kModeCallStack,
                                               "TranslateMainForm TranslateGrafuna Line : 30",
                                               "438"));
  EXPECT_EQ(form.currentTab, 3);
  EXPECT_EQ(form.Text({"SSTab", 1, "TabCaption"}), "Диаграмма");
  EXPECT_EQ(form.Text({"SSTab", 3, "TabCaption"}), kDesignText);
  // The walk ended there: controls before the tabbed dialog are translated, those after not.
  EXPECT_EQ(form.Text({"CmdCancel", kNoIndex, "Caption"}), "Скрыть");
  EXPECT_EQ(form.Text({"LblLayers", kNoIndex, "Caption"}), kDesignText);
}

TEST_F(TranslateTest, AFailureEndsTheWalkWithOneReportAtItsStep) {
  // Each case names the refused write, a write that must already have happened and one that must
  // not. Together they fix the order of the walk: item 0 before item 1, and a control's caption
  // before its tool tip.
  struct Case {
    const char* why;
    size_t dialog;
    FormKey refuse;
    std::string line;
    FormKey setBefore;  // empty control: nothing is set before the failure
    FormKey keptAfter;
  } cases[] = {
      {"dialog caption",
       0,
       {"frmGrafuna", kNoIndex, "Caption"},
       "Line : 10",
       {},
       {"OpKartov", 0, "Caption"}},
      {"a control's tool tip",
       0,
       {"LblKey", kNoIndex, "ToolTipText"},
       "Line : 20",
       {"LblKey", kNoIndex, "Caption"},
       {"Frame7", kNoIndex, "Caption"}},
      {"an array item",
       0,
       {"OpAllObjects", 1, "Caption"},
       "Line : 20",
       {"OpAllObjects", 0, "Caption"},
       {"LstFields", kNoIndex, "ToolTipText"}},
      {"a column header",
       0,
       {"LstViewFields", 2, "Header"},
       "Line : 40",
       {"LstViewFields", 1, "Header"},
       {"CmdUpDown", 0, "Caption"}},
      {"the relation dialog's caption",
       1,
       {"FrmRelaFields", kNoIndex, "Caption"},
       "Line : 10",
       {},
       {"LblFields1", kNoIndex, "Caption"}},
      {"the relation dialog's OK",
       1,
       {"CmdOK", kNoIndex, "Caption"},
       "Line : 20",
       {"Label3", kNoIndex, "Caption"},
       {"CmdAuto", kNoIndex, "Caption"}},
      {"the deletion dialog's button",
       2,
       {"CmdDel", kNoIndex, "ToolTipText"},
       "Line : 20",
       {"CmdDel", kNoIndex, "Caption"},
       {"CmdCancel", kNoIndex, "Caption"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // All cases share one fixture, so earlier calls are dropped and the window released; otherwise
    // the reports of previous cases would count against the single one expected here.
    services->ClearCalls();
    ErrorHandling::ReleaseCallStackWindow();
    const Dialog& dialog = kDialogs[c.dialog];
    FakeForm form = dialog.design();
    form.refuse = c.refuse;
    // The refusal must end inside the translation function and surface only as a report, without
    // reaching the caller.
    EXPECT_NO_THROW(dialog.translate(form, kEnglish));
    EXPECT_TRUE(testing_support::ShowedOneReport(*services, ErrorHandling::kModeCallStack,
                                                 dialog.location + c.line, "438"));
    if (!c.setBefore.control.empty()) {
      EXPECT_TRUE(form.written.contains(c.setBefore));
    }
    // Checks both the record of writes and the text. The second check needs a keptAfter key whose
    // design text is "design"; one such as ChkAddLegendMax, which starts as "max", would fail it.
    EXPECT_FALSE(form.written.contains(c.keptAfter));
    EXPECT_EQ(form.Text(c.keptAfter), kDesignText);
  }
}

TEST_F(TranslateTest, ARowForAControlArrayItemTheFormLacksIsReported) {
  // A form whose placement grid has fewer options than the rows address.
  FakeForm form("frmGrafuna");
  // Five options give items 0 to 4, while the table has rows up to item 14. Nothing is refused
  // here, so the 9 in the report comes from the missing item.
  form.AddControl("OpChartPosition", {"Caption", "ToolTipText"}, 5);
  TranslateMainForm(form, kEnglish);
  EXPECT_TRUE(testing_support::ShowedOneReport(*services, ErrorHandling::kModeCallStack,
                                               "TranslateMainForm TranslateGrafuna Line : 20",
                                               "9"));
  // The caption is step 10, ahead of the controls, so it is already translated when step 20 fails.
  EXPECT_EQ(form.caption, "Create charts v 4.0");
}

}  // namespace
