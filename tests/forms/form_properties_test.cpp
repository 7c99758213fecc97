// Generic property access by name over the kinds, and the Controls collection.
#include <gtest/gtest.h>

#include "tests/forms/test_form.h"

namespace forms_test {
namespace {

// Checks that controls can be read and written through property names, that wrong names and values
// raise the expected error numbers, and that the Controls collection finds and orders controls as
// designed. Each test has its own form, shown in SetUp, but the rows of one table share that form,
// so what one row writes is still in force for the next. Most access goes through Controls().Item,
// and ErrorOf turns a raised error into a number that can be compared.
class Properties : public ::testing::Test {
 protected:
  void SetUp() override { f.Show(); }
  FrmTest f;
};

TEST_F(Properties, ReadAndWriteByNameAsTranslationsAndParameterFilesDo) {
  struct Case {
    const char* control;
    int16_t index;
    const char* property;
    // May have another type than the property: the text "255" written to BackColor is to read back
    // as the number 255.
    Variant value;
    Variant reads;  // Empty: reads back what was written
  };
  // Rows for the same control run in order. CmbLanguage first takes a text from its list,
  // "Русский" at index 0, and then ListIndex 1. ChkStd turns true into the number 1, while TglLock
  // turns the text "True" into a Boolean.
  const std::vector<Case> cases = {
      {"LblName", -1, "Caption", "Layer", {}},
      {"LblName", -1, "caption", "any case", {}},
      {"Frame1", -1, "Caption", "Features", {}},
      {"TxtName", -1, "Text", "0,5", {}},
      {"TxtName", -1, "ToolTipText", "tip", {}},
      {"TxtName", -1, "Enabled", false, {}},
      {"CmdOK", 0, "Caption", "Hide", {}},
      {"CmdOK", 0, "BackColor", "255", int32_t{255}},
      {"CmdRefresh", -1, "BackColor", int32_t{0xC0C0C0}, {}},
      {"OpChoice", 1, "Value", "True", true},
      {"OpChoice", 1, "Caption", "selected (3)", {}},
      {"ChkFlag", -1, "Value", "False", false},
      {"ChkStd", -1, "Value", true, int16_t{1}},
      {"TglLock", -1, "Value", "True", true},
      {"SpinSize", -1, "Value", "4", int32_t{4}},
      {"CmbLayers", -1, "Text", "roads", {}},
      {"CmbLanguage", -1, "Text", "Русский", {}},
      {"CmbLanguage", -1, "ListIndex", int32_t{1}, {}},
      {"Tabs", -1, "Tab", int16_t{1}, {}},
      {"Tabs", -1, "ToolTipText", "", {}},
      {"Line1", 0, "BorderColor", int32_t{255}, {}},
      {"Shape1", -1, "FillStyle", int32_t{0}, {}},
      {"mnuTwo", -1, "Caption", "SelectedElements", {}},
      {"mnuTwo", -1, "Visible", false, {}},
      {"ImageList1", -1, "MaskColor", int32_t{0xFF00FF}, {}},
      {"CommonDialog1", -1, "Filter", "Parameters (*.par)|*.par", {}},
      {"LvwRows", -1, "FontName", "Arial", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.control) + "." + c.property);
    // Index -1 stands for a control outside any array; OpChoice with 1 picks the second element.
    Control& control = f.Controls().Item(c.control, c.index);
    control.SetProperty(c.property, c.value);
    EXPECT_EQ(control.Property(c.property), c.reads.IsEmpty() ? c.value : c.reads);
  }
  // A write by name must also reach the objects behind the control: here the dialog that the
  // control wraps, and below the tab that the "Tabs" row switched to.
  EXPECT_EQ(f.CommonDialog1().Dialog().Filter, "Parameters (*.par)|*.par");
  EXPECT_EQ(f.Tabs().Tab(), 1);
}

TEST_F(Properties, APropertyAKindLacksRaises438) {
  // Each pair names an existing control and a property which its kind does not have, though other
  // kinds may: a Line is placed by its end points and so has no Left.
  const std::vector<std::pair<const char*, const char*>> missing = {
      {"TxtName", "Caption"},       {"Line1", "Left"},         {"Line1", "Enabled"},
      {"Shape1", "ToolTipText"},    {"ImageList1", "Visible"}, {"mnuOne", "ToolTipText"},
      {"CommonDialog1", "Visible"}, {"CmdOK", "ForeColor"},    {"SpinSize", "Caption"},
      {"LstFields", "Caption"},     {"LvwRows", "Text"},       {"LblName", "Text"},
      {"CmbLayers", "Caption"},     {"ChkStd", "GroupName"},   {"TglLock", "Nonsense"},
  };
  for (const auto& [name, property] : missing) {
    SCOPED_TRACE(std::string(name) + "." + property);
    Control& c = f.Controls().Item(name);
    // clang 14 captures no structured binding, so the lambdas take a copy of it.
    EXPECT_EQ(ErrorOf([&c, property = property] { c.Property(property); }), kErrNoSuchProperty);
    // Writing must fail for the same reason as reading: the unknown name is reported, not the
    // unsuitable value "x".
    EXPECT_EQ(ErrorOf([&c, property = property] { c.SetProperty(property, "x"); }),
              kErrNoSuchProperty);
  }
}

// The limits come from the design: SpinSize runs from 1 to 10, so 11 is refused; CmbLanguage has
// two items and Tabs two pages, so index 2 is one past the end. "Deutsch" is not among the items
// of the drop-down list, and there the error is read-only rather than an invalid value.
TEST_F(Properties, ValuesThatDoNotFitRaiseTheHostsErrors) {
  struct Case {
    const char* control;
    const char* property;
    Variant value;
    int32_t error;
  };
  const std::vector<Case> cases = {
      {"TxtName", "Visible", "maybe", kErrTypeMismatch},
      {"CmdOK", "BackColor", "red", kErrTypeMismatch},
      {"ChkStd", "Value", int16_t{3}, kErrInvalidPropertyValue},
      {"SpinSize", "Value", int32_t{11}, kErrInvalidPropertyValue},
      {"CmbLanguage", "Text", "Deutsch", kErrReadOnly},
      {"CmbLanguage", "ListIndex", int32_t{2}, kErrInvalidPropertyValue},
      {"Tabs", "Tab", int16_t{2}, kErrInvalidPropertyValue},
      {"LblName", "Name", "Other", kErrReadOnly},
      {"LstFields", "ListCount", int32_t{1}, kErrReadOnly},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.control) + "." + c.property);
    Control& control = f.Controls().Item(c.control);
    EXPECT_EQ(ErrorOf([&] { control.SetProperty(c.property, c.value); }), c.error);
  }
  // Index can be read only on an element of a control array, even one with a single element such
  // as CmdOK. Elsewhere it raises 343, the number Item also gives for an index on a plain control.
  EXPECT_EQ(f.CmdOK(0).Property("Index"), Variant(int16_t{0}));
  EXPECT_EQ(ErrorOf([&] { f.TxtName().Property("Index"); }), 343);
}

TEST_F(Properties, TheControlsCollectionFollowsTheDesignWithEveryArrayElement) {
  std::vector<std::string> names;
  // A negative Index marks a control outside an array, so only elements get a suffix: Line1
  // becomes "Line1(0)" although it is alone in its array.
  for (const Control* c : f.Controls())
    names.push_back(c->Name() + (c->Index() >= 0 ? "(" + std::to_string(c->Index()) + ")" : ""));
  EXPECT_EQ(names, (std::vector<std::string>{
                       "Tabs",         "Frame1",    "LblName",  "TxtName",    "OpChoice(0)",
                       "OpChoice(1)",  "ChkFlag",   "ChkStd",   "TglLock",    "SpinSize",
                       "CmbLanguage",  "CmbLayers", "Shape1",   "Line1(0)",   "LblHidden",
                       "Image1",       "LstFields", "LvwRows",  "ImageList1", "CmdOK(0)",
                       "CmdRefresh",   "CmdHidden", "mnuPopup", "mnuOne",     "mnuTwo",
                       "CommonDialog1"}));
  // Addresses are compared to show that lookup ignores case and gives the form's own control.
  EXPECT_EQ(&f.Controls().Item("opchoice", 1), &f.OpChoice(1));
  EXPECT_EQ(f.Array("OpChoice"), (std::vector<Control*>{&f.OpChoice(0), &f.OpChoice(1)}));
  // Positions count from 0 over single elements: Tabs, Frame1, LblName and TxtName take 0 to 3, so
  // 4 is the first OpChoice.
  EXPECT_EQ(f.Controls().Item(4).Name(), "OpChoice");
  // The three failed lookups have their own numbers: 730 for an unknown name, 340 for an element
  // the array lacks, 343 for an index on a control that is no array.
  EXPECT_EQ(ErrorOf([&] { f.Controls().Item("Nope"); }), 730);
  EXPECT_EQ(ErrorOf([&] { f.Controls().Item("OpChoice", 5); }), 340);
  EXPECT_EQ(ErrorOf([&] { f.Controls().Item("TxtName", 1); }), 343);
  EXPECT_EQ(ErrorOf([&] { f.Controls().Item(99); }), kErrSubscript);
  // The typed accessor checks the kind as well as the name, since LblName exists but is a Label.
  EXPECT_EQ(ErrorOf([&] { f.Get<TextBox>("LblName"); }), kErrTypeMismatch);
  EXPECT_EQ(f.TxtName().Container()->Name(), "Frame1");
  EXPECT_EQ(f.Get<Frame>("Frame1").TabPage(), 0);
}

TEST_F(Properties, ATabsPageShowsOnlyItsOwnControlsAndTheRestStaysShown) {
  // TxtName lies on the first page only through Frame1, so Shown has to follow the whole chain of
  // containers. CmdOK lies outside the tabs and is not affected by them.
  EXPECT_TRUE(f.TxtName().Shown());
  EXPECT_FALSE(f.LstFields().Shown());
  EXPECT_TRUE(f.CmdOK(0).Shown());
  EXPECT_FALSE(f.Controls().Item("LblHidden").Shown());
  f.Tabs().SetTab(1);
  EXPECT_FALSE(f.TxtName().Shown());
  // Visible is the control's own setting and survives the change of tab; Shown also depends on the
  // current page.
  EXPECT_TRUE(f.TxtName().Visible());
  EXPECT_TRUE(f.LstFields().Shown());
  EXPECT_TRUE(f.CmdOK(0).Shown());
}

}  // namespace
}  // namespace forms_test
