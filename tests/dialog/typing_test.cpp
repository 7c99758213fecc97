// The number boxes as a person types them: a text typed one key at a time (every prefix
// raising Change, as a window's edit field does) leaves what the same text in one change
// leaves, under both decimal separators; nothing is said while typing, and what the box's
// check says on leaving it or at OK names the box by its caption.
#include <cmath>
#include <map>

#include "dialog/default_symbols.h"
#include "platform/runtime/vb.h"
#include "tests/dialog/command_fixture.h"

namespace dialog_test {
namespace {

using namespace platform;

struct NumberBox {
  const char* name;
  int16_t tab;
  bool unlocked;  // the size lock released first
};
void PrintTo(const NumberBox& b, std::ostream* os) { *os << b.name; }

// clang-format off
const NumberBox kBoxes[] = {
    {"TxtChartMarkerSize", 0, true},
    {"TxtMaxValue", 0, false},   {"TxtMaxValue", 0, true},
    {"TxtMinValue", 0, false},   {"TxtMinValue", 0, true},
    {"TxtMinValueMM", 0, false}, {"TxtMinValueMM", 0, true},
    {"TxtNullValue", 0, false},
    {"TxtMinLabelValue", 1, false}, {"TxtSignNumber", 1, false},
    {"TxtChartWidth", 1, false},    {"txtChartSpacing", 1, false},
    {"TxtOutlineWidth", 1, false},  {"TxtLeaderWidth", 1, false},
    {"Txt3DThickness", 1, false},   {"TxtLabelDistance", 1, false},
};
// clang-format on

// "4x" and "1x" pass through a number on their way to a text that is none.
const char* const kTexts[] = {"",      "-",     "4.", "-0",  "-0.5", "44.5", "44,5",
                              "32768", "40000", "0",  "1e3", "abc",  "4x",   "1x"};

// Everything a number box can change: every number box, the spin button, the symbols whose
// widths the width boxes give and the shared outline width.
struct DialogState {
  std::map<std::string, std::string> boxes;
  int32_t spin = 0;
  double outlineWidth = 0, outlineSymbol = 0, leaderSymbol = 0;
  bool operator==(const DialogState&) const = default;
};

std::ostream& operator<<(std::ostream& os, const DialogState& s) {
  for (const auto& [box, text] : s.boxes) os << box << "=\"" << text << "\" ";
  return os << "spin=" << s.spin << " outline=" << s.outlineWidth << "/" << s.outlineSymbol
            << " leader=" << s.leaderSymbol;
}

class TypingTest : public CommandTest,
                   public ::testing::WithParamInterface<std::tuple<NumberBox, char>> {
 public:
  DialogState State() {
    DialogState s;
    for (const auto& b : kBoxes) s.boxes[b.name] = Box(b.name).Text();
    s.boxes["TxtChartMarkerSizeMM"] = Box("TxtChartMarkerSizeMM").Text();
    s.spin = f().Get<SpinButton>("SpinBtnChartSize").Value();
    s.outlineWidth = basMakeSymbols::OutlineWidth;
    s.outlineSymbol = Cast<ILineSymbol>(f().pDiagrOutLineSymbol)->Width();
    s.leaderSymbol = Cast<ILineSymbol>(f().pLeaderLineSymbol)->Width();
    return s;
  }
  // A fresh dialog, the box's tab shown and the box focused.
  void Prepare(const NumberBox& box) {
    if (f().Loaded()) DefaultForm<FrmGrafuna>::Release();
    auto& form = Click();
    if (box.unlocked) person::Click(form.Get<ToggleButton>("TglBtnLockMin"));
    SwitchTab(box.tab);
    person::Focus(Box(box.name));
    services->ClearCalls();
  }
  // Another box on the same tab, to leave the box for.
  static const char* Elsewhere(const NumberBox& box) {
    if (box.tab == 0)
      return std::string_view(box.name) == "TxtNullValue" ? "TxtMaxValue" : "TxtNullValue";
    return std::string_view(box.name) == "TxtChartWidth" ? "txtChartSpacing" : "TxtChartWidth";
  }
  struct Outcome {
    DialogState typed, left;
    std::vector<std::string> onLeaving;
  };
  template <class Input>
  Outcome Run(const NumberBox& box, Input&& input) {
    Prepare(box);
    Outcome o;
    input(Box(box.name));
    for (const auto& call : services->CallsOf("MsgBox"))
      ADD_FAILURE() << "said while typing: " << call.title << ": " << call.text;
    o.typed = State();
    person::Focus(Box(Elsewhere(box)));
    for (const auto& call : services->CallsOf("MsgBox")) o.onLeaving.push_back(call.text);
    o.left = State();
    return o;
  }
};

TEST_P(TypingTest, KeyByKeyLeavesWhatOneChangeLeaves) {
  const auto& [box, separator] = GetParam();
  ScopedDecimalSeparator locale(separator);
  for (const char* text : kTexts) {
    SCOPED_TRACE(std::string("typed \"") + text + "\"");
    const auto keys = Run(box, [text](Control& c) { person::Type(c, text); });
    const auto once = Run(box, [text](Control& c) { person::Edit(c, text); });
    EXPECT_EQ(keys.typed, once.typed);
    EXPECT_EQ(keys.left, once.left);
    EXPECT_EQ(keys.onLeaving, once.onLeaving);
    // Leaving the box says once at most what is wrong.
    EXPECT_LE(keys.onLeaving.size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, TypingTest,
                         ::testing::Combine(::testing::ValuesIn(kBoxes),
                                            ::testing::Values('.', ',')),
                         [](const auto& info) {
                           const NumberBox& b = std::get<0>(info.param);
                           return std::string(b.name) + (b.unlocked ? "_unlocked" : "") +
                                  (std::get<1>(info.param) == '.' ? "_point" : "_comma");
                         });

// What the typed chart size ends with, once left: the spin button's conversion of the whole
// text, never of a prefix, and the millimetres of the size the box then holds.
TEST_F(TypingTest, TheChartSizeEndsAsItsWholeTextGives) {
  ScopedDecimalSeparator locale('.');
  struct Case {
    const char* typed;
    const char* box;
    int32_t spin;
    const char* millimetres;
  };
  // The size before is 45 (15.9 mm); a text that is no number leaves it.
  for (const auto& c : {Case{"44.5", "44", 44, "15.5"}, Case{"32768", "32768", 45, "11559.8"},
                        Case{"4.", "4", 4, "1.4"}, Case{"-", "-", 45, "15.9"},
                        Case{"", "", 45, "15.9"}, Case{"198", "198", 198, "69.9"}}) {
    SCOPED_TRACE(c.typed);
    const NumberBox box{"TxtChartMarkerSize", 0, true};
    const auto o = Run(box, [&c](Control& b) { person::Type(b, c.typed); });
    EXPECT_EQ(o.left.boxes.at("TxtChartMarkerSize"), c.box);
    EXPECT_EQ(o.left.spin, c.spin);
    EXPECT_EQ(o.left.boxes.at("TxtChartMarkerSizeMM"), c.millimetres);
    EXPECT_TRUE(o.onLeaving.empty());
  }
}

// A refused outline width keeps the width from before the edit: in the box, the symbol and the
// shared width.
TEST_F(TypingTest, ARefusedOutlineWidthKeepsTheWidthBefore) {
  ScopedDecimalSeparator locale('.');
  const NumberBox box{"TxtOutlineWidth", 1, false};
  for (const char* text : {"-0.5", "-0.25", "-0", "-1"}) {
    SCOPED_TRACE(text);
    const auto o = Run(box, [text](Control& b) { person::Type(b, text); });
    EXPECT_EQ(o.left.boxes.at("TxtOutlineWidth"), "0.5");
    EXPECT_DOUBLE_EQ(o.left.outlineWidth, 0.5);
    EXPECT_DOUBLE_EQ(o.left.outlineSymbol, 0.5);
    EXPECT_EQ(o.onLeaving, std::vector<std::string>{"The outline width cannot be negative"});
  }
}

// A box that is no number is named by the caption beside it, in the dialog's language.
TEST_F(TypingTest, ANumberThatIsNoneIsNamedByItsBoxsCaption) {
  struct Case {
    const char* box;
    int16_t tab;
    const char* english;
    const char* russian;
  };
  for (const auto& c :
       {Case{"TxtNullValue", 0, "NULL =", "NULL ="},
        Case{"TxtChartWidth", 1, "Bars width", "Ширина столбца"},
        Case{"TxtLabelDistance", 1, "Distance from marker", "Удаление от маркера"}}) {
    for (const bool russian : {false, true}) {
      SCOPED_TRACE(std::string(c.box) + (russian ? " in Russian" : ""));
      if (f().Loaded()) DefaultForm<FrmGrafuna>::Release();
      Click();
      if (russian) {
        SwitchTab(3);
        person::Choose(f().Get<ComboBox>("CmbLanguage"), 0);
      }
      SwitchTab(0);
      MoveIn({"A"});
      SwitchTab(c.tab);
      person::Type(Box(c.box), "");
      services->ClearCalls();
      PressOK();
      const std::string expected =
          std::string(russian ? "Это не число: " : "This is not a number: ") + "\"\" (" +
          (russian ? c.russian : c.english) + ")";
      EXPECT_EQ(Messages(), std::vector<std::string>{expected});
      EXPECT_TRUE(Reports().empty());
    }
  }
  // A calculator that reads a box that is no number names it too.
  DefaultForm<FrmGrafuna>::Release();
  Click();
  services->ClearCalls();
  TypeAndLeave("TxtMaxValue", "abc");
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].description.find("\"abc\" (Max value modulo)"), std::string::npos)
      << reports[0].description;
}

}  // namespace
}  // namespace dialog_test
