// The value range and chart size through the dialog's boxes, under both decimal separators:
// the calculators between values, points and millimetres, the lock, the spin button, the
// range from the data, and the placement and create-or-refresh options.
#include "platform/forms/resources.h"
#include "platform/runtime/vb.h"
#include "tests/dialog/command_fixture.h"

namespace dialog_test {
namespace {

using namespace platform;

const char* SeparatorName(char separator) { return separator == '.' ? "point" : "comma"; }

// The name of a case of a table run under both separators.
constexpr auto CaseAndSeparator = [](const auto& info) {
  return std::string(std::get<0>(info.param).name) + "_" + SeparatorName(std::get<1>(info.param));
};

// Boxes typed with the separator that is not the locale's, to show that every number box reads
// either.
std::string WithOtherSeparator(const std::string& pointText) {
  std::string text = pointText;
  const char other = Locale::DecimalSeparator() == '.' ? ',' : '.';
  for (char& c : text)
    if (c == '.') c = other;
  return text;
}

struct CalcCase {
  const char* name;
  double ratio;  // of the reference scale to the map scale; 0 for none
  bool unlock;
  std::vector<std::pair<const char*, std::string>> typed;
  const char* box;
  const char* expected;  // with a point; the box shows the locale's separator
  int32_t spinTo = 0;    // the chart size set with the spin button's arrows first, when not 0
};
void PrintTo(const CalcCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const CalcCase kCalcCases[] = {
    {"ChartSizeFromTheDefaults", 0, false, {}, "TxtChartMarkerSize", "45"},
    {"ChartSizeInMillimetres", 0, false, {}, "TxtChartMarkerSizeMM", "15.9"},
    {"MinimumSizeInMillimetres", 0, true, {{"TxtMaxValue", "8"}}, "TxtMinValueMM", "0.992"},
    {"MinimumFromMillimetres", 0, true, {{"TxtMinValueMM", "1"}}, "TxtMinValue", "0.5039370079"},
    {"ChartSizeAtHalfTheScale", 0.5, false, {}, "TxtChartMarkerSize", "91"},
    {"MillimetresAtHalfTheScale", 0.5, true, {}, "TxtChartMarkerSizeMM", "7.9", 45},
    {"MinimumTypedWithTheOtherSeparator", 0, false, {{"TxtMinValue", "0.25"}}, "TxtChartMarkerSize", "91"},
    {"MinimumSizeTypedWithTheOtherSeparator", 0, false, {{"TxtMinValueMM", "0.5"}}, "TxtChartMarkerSize", "23"},
};
// clang-format on

class Calculators : public CommandTest,
                    public ::testing::WithParamInterface<std::tuple<CalcCase, char>> {};

TEST_P(Calculators, WriteTheLinkedSizesInTheLocalesNotation) {
  const auto& [c, separator] = GetParam();
  ScopedDecimalSeparator locale(separator);
  if (c.ratio > 0) {
    map->SetMapScale(10000);
    map->SetReferenceScale(10000 * c.ratio);
  }
  auto& form = Click();
  if (c.unlock) person::Click(form.Get<ToggleButton>("TglBtnLockMin"));
  auto& spin = form.Get<SpinButton>("SpinBtnChartSize");
  while (c.spinTo > 0 && spin.Value() > c.spinTo) person::SpinDown(spin);
  while (c.spinTo > 0 && spin.Value() < c.spinTo) person::SpinUp(spin);
  for (const auto& [box, text] : c.typed) TypeAndLeave(box, WithOtherSeparator(text));
  EXPECT_EQ(Box(c.box).Text(), Local(c.expected));
  for (const auto& call : services->CallsOf("MsgBox")) ADD_FAILURE() << call.text;
}

INSTANTIATE_TEST_SUITE_P(Table, Calculators,
                         ::testing::Combine(::testing::ValuesIn(kCalcCases),
                                            ::testing::Values('.', ',')),
                         CaseAndSeparator);

TEST_F(CommandTest, TheLockDecidesWhoFollows) {
  auto& form = Click();
  auto& lock = form.Get<ToggleButton>("TglBtnLockMin");
  // Pressed at start-up: the chart size follows the values and cannot be typed.
  EXPECT_TRUE(lock.Ticked());
  EXPECT_FALSE(Box("TxtChartMarkerSize").Enabled());
  EXPECT_FALSE(form.Get<SpinButton>("SpinBtnChartSize").Enabled());
  TypeAndLeave("TxtMaxValue", "16");
  EXPECT_EQ(Box("TxtChartMarkerSize").Text(), "91");
  EXPECT_EQ(Box("TxtMinValueMM").Text(), "1");

  person::Click(lock);
  EXPECT_FALSE(lock.Ticked());
  EXPECT_TRUE(Box("TxtChartMarkerSize").Enabled());
  EXPECT_TRUE(form.Get<SpinButton>("SpinBtnChartSize").Enabled());
  // The click itself recalculates nothing; now the minimum's size follows.
  EXPECT_EQ(Box("TxtChartMarkerSize").Text(), "91");
  TypeAndLeave("TxtMaxValue", "8");
  EXPECT_EQ(Box("TxtChartMarkerSize").Text(), "91");
  EXPECT_EQ(Box("TxtMinValueMM").Text(), "2.006");  // 0.5 / 8 x 91 / 72 x 25.4
  // Each state has its picture: the open padlock, then the closed one again.
  const auto locked = LoadResPicture("LOCKED");
  const auto Shows = [&lock](const Picture& expected) {
    const Picture& shown = lock.Picture()->Image();
    if (shown.Width() != expected.Width() || shown.Height() != expected.Height()) return false;
    for (int y = 0; y < shown.Height(); ++y)
      for (int x = 0; x < shown.Width(); ++x)
        if (shown.Pixel(x, y) != expected.Pixel(x, y)) return false;
    return true;
  };
  EXPECT_TRUE(Shows(LoadResPicture("UNLOCKED")->Image()));
  person::Click(lock);
  EXPECT_TRUE(Shows(locked->Image()));
}

TEST_F(CommandTest, TheChartSizeOnTheMapFollowsTheChartSizeAndIsNotTyped) {
  ScopedDecimalSeparator locale('.');
  auto& form = Click();
  person::Click(form.Get<ToggleButton>("TglBtnLockMin"));
  try {
    person::Edit(Box("TxtChartMarkerSizeMM"), "20");
    ADD_FAILURE() << "typed into a box that nothing reads";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), kErrInvalidCall);
  }
  EXPECT_EQ(Box("TxtChartMarkerSizeMM").Text(), "15.9");
  person::Edit(Box("TxtChartMarkerSize"), "90");
  EXPECT_EQ(Box("TxtChartMarkerSizeMM").Text(), "31.8");
}

TEST_F(CommandTest, TheSpinButtonTakesTheChartSizeRoundedHalvesToEven) {
  ScopedDecimalSeparator locale('.');
  auto& form = Click();
  person::Click(form.Get<ToggleButton>("TglBtnLockMin"));
  auto& spin = form.Get<SpinButton>("SpinBtnChartSize");
  EXPECT_EQ(spin.Value(), 45);
  struct Case {
    const char* typed;
    int32_t spin;
    const char* box;
    const char* millimetres;
  };
  for (const auto& c : {Case{"45.5", 46, "46", "16.2"}, Case{"44.5", 44, "44", "15.5"},
                        // Beyond a 16-bit number the spin button keeps its last value, also
                        // when the text passed through "4000" on the way.
                        Case{"40000", 44, "40000", "14111.1"}}) {
    SCOPED_TRACE(c.typed);
    services->ClearCalls();
    TypeAndLeave("TxtChartMarkerSize", c.typed);
    EXPECT_EQ(spin.Value(), c.spin);
    EXPECT_EQ(Box("TxtChartMarkerSize").Text(), c.box);
    EXPECT_EQ(Box("TxtChartMarkerSizeMM").Text(), c.millimetres);
    // Typing over the box empties it first: a step on the way is no failure to report.
    EXPECT_TRUE(services->CallsOf("MsgBox").empty());
  }
  services->ClearCalls();
  person::SpinUp(spin);
  EXPECT_EQ(Box("TxtChartMarkerSize").Text(), "45");
  EXPECT_EQ(Box("TxtChartMarkerSizeMM").Text(), "15.9");
  for (const auto& call : services->CallsOf("MsgBox")) ADD_FAILURE() << call.text;
}

// Sizes of 0 or less would draw nothing and make every later size 0: they are not written.
TEST_F(CommandTest, TheSizeCalculatorsNeverWriteANonPositiveSize) {
  struct Case {
    const char* name;
    bool unlock;
    const char* box;
    const char* typed;
    const char* kept;  // the box that keeps its value
    const char* value;
  };
  for (const auto& c :
       {Case{"zero minimum", false, "TxtMinValue", "0", "TxtChartMarkerSize", "45"},
        Case{"negative minimum", false, "TxtMinValue", "-0.5", "TxtChartMarkerSize", "45"},
        Case{"zero maximum", true, "TxtMaxValue", "0", "TxtMinValueMM", "1"},
        Case{"negative maximum", true, "TxtMaxValue", "-8", "TxtMinValueMM", "1"}}) {
    SCOPED_TRACE(c.name);
    ScopedDecimalSeparator locale('.');
    auto& form = Click();
    services->ClearCalls();
    if (c.unlock) person::Click(form.Get<ToggleButton>("TglBtnLockMin"));
    TypeAndLeave(c.box, c.typed);
    EXPECT_EQ(Box(c.kept).Text(), c.value);
    EXPECT_TRUE(services->CallsOf("MsgBox").empty());
    DefaultForm<FrmGrafuna>::Release();
  }
}

TEST_F(CommandTest, AFailingCalculatorIsReportedAndWritesNothing) {
  Click();
  TypeAndLeave("TxtMaxValue", "abc");
  EXPECT_TRUE(testing_support::ShowedOneReport(*services, 1, "CalcChartSize Line : 1", "13"));
  EXPECT_EQ(Box("TxtChartMarkerSize").Text(), "45");
}

// The leader width's design text "0,5" is half a point under either separator.
TEST_F(CommandTest, TheLeaderWidthReadsTheDesignTextUnderEitherSeparator) {
  for (const char separator : {'.', ','}) {
    SCOPED_TRACE(SeparatorName(separator));
    ScopedDecimalSeparator locale(separator);
    auto& form = Click();
    EXPECT_EQ(Box("TxtLeaderWidth").Text(), "0,5");
    SwitchTab(1);
    person::Focus(Box("TxtLeaderWidth"));
    person::Focus(Box("TxtChartWidth"));
    EXPECT_EQ(Box("TxtLeaderWidth").Text(), Local("0.5"));
    EXPECT_DOUBLE_EQ(Cast<ILineSymbol>(form.pLeaderLineSymbol)->Width(), 0.5);
    EXPECT_TRUE(Reports().empty());
    DefaultForm<FrmGrafuna>::Release();
  }
}

// ---- The range from the data --------------------------------------------------------------

// A layer on top of the map whose fields are all negative (N1, N2), of both signs (M), all
// positive (P) and all Null (E).
class RangeTest : public CommandTest {
 public:
  RangeTest() {
    depths = testing_support::MakePointLayer("Depths", {"N1", "N2", "M", "P", "E"},
                                             {{"D1", 0, 0, {-5.0, -8.0, -2.0, 2.5, Null}},
                                              {"D2", 10, 0, {-3.0, -2.0, 3.0, 40.0, Null}},
                                              {"D3", 20, 0, {-1.0, -4.0, 12.5, 7.0, Null}}});
    map->AddLayer(depths);
  }
  // Opens the dialog on Depths, charts every field and highlights those named.
  void Highlight(const std::vector<std::string>& fields) {
    Click();
    MoveIn({"N1", "N2", "M", "P", "E"});
    std::vector<int32_t> rows;
    const auto charted = Charted();
    for (size_t i = 0; i < charted.size(); ++i) {
      for (const auto& field : fields)
        if (charted[i] == field) rows.push_back(static_cast<int32_t>(i + 1));
    }
    SelectRows(rows);
  }
  Ref<FeatureLayer> depths;
};

struct RangeCase {
  const char* name;
  std::vector<std::string> fields;
  const char* max;  // what the box shows afterwards, with a point
  const char* min;
  bool maxRefused, minRefused;  // the calculator said why it wrote nothing
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

const RangeCase kRangeCases[] = {
    {"AllNegative", {"N1", "N2"}, "8", "0.5", true, true},
    {"Mixed", {"M"}, "12.5", "0.5", false, true},
    {"AllPositive", {"P"}, "40", "2.5", false, false},
    {"MixedAndPositive", {"M", "P"}, "40", "0.5", false, true},
    // A statistic that came back empty is no value of 0.
    {"AllNullAndPositive", {"E", "P"}, "40", "2.5", false, false},
    {"AllNull", {"E"}, "8", "0.5", false, false},
    {"NoneHighlighted", {}, "8", "0.5", false, false},
};

class RangeFromData : public RangeTest,
                      public ::testing::WithParamInterface<std::tuple<RangeCase, char>> {};

TEST_P(RangeFromData, NeverWritesARangeTheRunRefuses) {
  const auto& [c, separator] = GetParam();
  ScopedDecimalSeparator locale(separator);
  Highlight(c.fields);
  ASSERT_EQ(CmbLayers().Text(), "Depths");
  for (const bool maximum : {true, false}) {
    SCOPED_TRACE(maximum ? "maximum" : "minimum");
    services->ClearCalls();
    person::Click(Button(maximum ? "CmdCalcMax" : "CmdCalcMin"));
    // The range is always written with a point.
    EXPECT_EQ(Box(maximum ? "TxtMaxValue" : "TxtMinValue").Text(), maximum ? c.max : c.min);
    const auto messages = Messages();
    const bool refused = maximum ? c.maxRefused : c.minRefused;
    ASSERT_EQ(messages.size(), refused ? 1u : 0u);
    if (refused) {
      EXPECT_NE(messages[0].find(maximum ? "maximum" : "minimum"), std::string::npos)
          << messages[0];
      EXPECT_NE(messages[0].find("not greater than 0"), std::string::npos) << messages[0];
    }
    EXPECT_TRUE(Reports().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RangeFromData,
                         ::testing::Combine(::testing::ValuesIn(kRangeCases),
                                            ::testing::Values('.', ',')),
                         CaseAndSeparator);

TEST_F(RangeTest, TheChartSizeFollowsTheComputedRange) {
  Highlight({"P"});
  person::Click(Button("CmdCalcMax"));
  // 72 x 1 x 40 / (0.5 x 25.4) = 226.8
  EXPECT_EQ(Box("TxtChartMarkerSize").Text(), "227");
  person::Click(Button("CmdCalcMin"));
  EXPECT_EQ(Box("TxtChartMarkerSize").Text(), "45");  // 72 x 40 / (2.5 x 25.4)
}

TEST_F(RangeTest, TheMinimumFromMillimetresIsNotWrittenWhenItRoundsToZero) {
  ScopedDecimalSeparator locale('.');
  auto& form = Click();
  person::Click(form.Get<ToggleButton>("TglBtnLockMin"));
  // At this size a bar of 1 mm stands for less than the ten decimals the minimum keeps.
  person::Type(Box("TxtChartMarkerSize"), "10000000000000");
  services->ClearCalls();  // what retyping the size reported (see the spin button's test)
  TypeAndLeave("TxtMinValueMM", "1");
  EXPECT_EQ(Box("TxtMinValue").Text(), "0.5");
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("minimum"), std::string::npos) << messages[0];
  EXPECT_TRUE(Reports().empty());
}

TEST_F(RangeTest, TheRangeMessagesComeInTheDialogsLanguage) {
  Highlight({"N1"});
  person::Click(Button("CmdCalcMax"));
  SwitchTab(3);
  person::Choose(f().Get<ComboBox>("CmbLanguage"), 0);
  SwitchTab(0);
  person::Click(Button("CmdCalcMin"));
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("The maximum value is left as it was"), std::string::npos);
  EXPECT_NE(messages[1].find("Минимальное значение не изменено"), std::string::npos);
}

// ---- Placement and mode -------------------------------------------------------------------

TEST_F(CommandTest, ThePlacementFrameNamesTheChosenPlacement) {
  Click();
  ChooseMode(1);  // items 5 and 14 can be chosen only when refreshing
  const char* names[] = {
      "Center",    "E (right)", "NE",       "NE circle", "N (top)", "Old placement",
      "NW",        "NW circle", "W (left)", "SW cirkle", "SW",      "S (bottom)",
      "SE circle", "SE",        ""};
  for (int16_t item = 0; item <= 14; ++item) {
    SCOPED_TRACE(item);
    ChoosePlacement(item);
    EXPECT_EQ(f().Get<Frame>("FrameChartPosition").Caption(),
              std::string("Placement near marker - ") + names[item]);
  }
  // A reloaded dialog starts from the frame's own caption.
  f().Unload();
  Click();
  EXPECT_EQ(f().Get<Frame>("FrameChartPosition").Caption(), "placement about marker");
}

TEST_F(CommandTest, CreatingMovesAChartFromItsOldPlace) {
  Click();
  auto& oldPlace = f().Get<OptionButton>("OpChartPosition", 5);
  auto& overOld = f().Get<OptionButton>("OpChartPosition", 14);
  auto& oldLayer = f().Get<ComboBox>("CmbOldChartLayer");
  EXPECT_FALSE(oldPlace.Enabled());
  EXPECT_FALSE(overOld.Enabled());
  ChooseMode(1);
  EXPECT_TRUE(oldPlace.Enabled());
  EXPECT_TRUE(overOld.Enabled());
  EXPECT_TRUE(oldLayer.Enabled());

  for (const int16_t old : {5, 14}) {
    SCOPED_TRACE(old);
    ChooseMode(1);
    ChoosePlacement(old);
    services->ClearCalls();
    ChooseMode(0);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"It is possible only Recreate charts on the old placement"});
    EXPECT_TRUE(f().Get<OptionButton>("OpChartPosition", 1).Value());
    EXPECT_EQ(f().Get<Frame>("FrameChartPosition").Caption(), "Placement near marker - E (right)");
    EXPECT_FALSE(oldPlace.Enabled());
    EXPECT_FALSE(overOld.Enabled());
    EXPECT_FALSE(oldLayer.Enabled());
  }
  // Any other placement stays.
  ChooseMode(1);
  ChoosePlacement(8);
  services->ClearCalls();
  ChooseMode(0);
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(f().Get<OptionButton>("OpChartPosition", 8).Value());
}

}  // namespace
}  // namespace dialog_test
