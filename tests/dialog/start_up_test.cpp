// The dialog's start-up from the command's click, its phases each standing on its own, the
// language switch while it is open, and pictures of its tabs in both languages.
#include <filesystem>

#include "engine/state.h"
#include "platform/forms/form_picture.h"
#include "platform/runtime/vb.h"
#include "tests/dialog/command_fixture.h"

namespace dialog_test {
namespace {

using namespace platform;

// A view of the windows that fails once, when the control's property changes.
class FailOnce final : public IFormObserver {
 public:
  FailOnce(std::string control, std::string property)
      : control_(std::move(control)), property_(std::move(property)) {
    AttachFormObserver(this);
  }
  ~FailOnce() override { DetachFormObserver(this); }
  FailOnce(const FailOnce&) = delete;
  FailOnce& operator=(const FailOnce&) = delete;

  void FormChanged(Form&, FormChange, std::string_view) override {}
  void ControlChanged(Control& control, std::string_view property) override {
    if (!armed_ || control.Name() != control_ || property != property_) return;
    armed_ = false;
    Raise(kErrInvalidCall, "view", "The view failed");
  }

 private:
  std::string control_, property_;
  bool armed_ = true;
};

struct LanguageCase {
  const char* language;
  const char* caption;
  const char* suffixMin;
  const char* suffixMax;
  const char* legendSample;
  const char* noFields;     // a message of the dialog
  const char* noSelection;  // a message of the engine
  const char* selected;     // the caption of "selected features"
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.language; }

const LanguageCase kEnglish = {"English",
                               "Create charts v 4.0",
                               "min.",
                               "max.",
                               "field",
                               "No selected fields for chart",
                               "No selected objects",
                               "selected"};
const LanguageCase kRussian = {"Русский",
                               "Построение диаграмм v 4.0",
                               "мин.",
                               "макс.",
                               "поле",
                               "Не выбраны поля для диаграммы",
                               "Нет выбранных объектов",
                               "выбранные"};

class StartUp : public CommandTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(StartUp, SetsTheSizeDefaultsAndTheLanguage) {
  const auto& c = GetParam();
  command->set_Language(c.language);
  auto& form = Click();
  EXPECT_EQ(Box("TxtMaxValue").Text(), "8");
  EXPECT_EQ(Box("TxtMinValue").Text(), "0.5");
  EXPECT_EQ(Box("TxtMinValueMM").Text(), "1");
  EXPECT_EQ(Box("TxtChartMarkerSize").Text(), "45");
  EXPECT_EQ(Box("TxtChartMarkerSizeMM").Text(), Local("15.9"));
  EXPECT_EQ(form.Get<SpinButton>("SpinBtnChartSize").Value(), 45);
  EXPECT_TRUE(form.Get<ToggleButton>("TglBtnLockMin").Ticked());
  EXPECT_FALSE(Box("TxtChartMarkerSize").Enabled());
  EXPECT_EQ(Box("txtLegendSuffixMin").Text(), c.suffixMin);
  EXPECT_EQ(Box("txtLegendSuffixMax").Text(), c.suffixMax);
  EXPECT_EQ(Cast<ITextSymbol>(form.pLegendTextSymbol)->Text(), c.legendSample);
  EXPECT_EQ(form.Get<ComboBox>("CmbLanguage").Text(), c.language);
  EXPECT_EQ(form.Caption(), c.caption);
  EXPECT_EQ(form.MessageTexts()[9], c.noFields);
  EXPECT_EQ(Plotvik::MessageTexts[Plotvik::kMsgNoSelection], c.noSelection);
  EXPECT_EQ(OpAllObjects(1).Caption(), c.selected);
  EXPECT_EQ(form.Get<SSTab>("SSTab").Tab(), 0);
  EXPECT_TRUE(services->CallsOf("MsgBox").empty());
  EXPECT_TRUE(Reports().empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, StartUp, ::testing::Values(kEnglish, kRussian),
                         [](const auto& info) {
                           return info.param.language == kEnglish.language ? "English" : "Russian";
                         });

// A failure listing the layers ends that phase only: the symbols, the folder, the language,
// both message tables and the size defaults are all in place.
TEST_F(CommandTest, EachPhaseOfTheLoadStandsOnItsOwn) {
  app->Templates = {"/maps/Normal.mxt", "/maps/work/towns.mxd"};
  FailOnce fail("CmbLayers", "List");
  auto& form = Click();
  EXPECT_TRUE(testing_support::ShowedOneReport(*services, 1, "Form Grafuna LoadLine : 7", "5"));
  EXPECT_TRUE(form.Visible());
  EXPECT_NE(form.pLabelTextSymbol, nullptr);
  EXPECT_NE(form.pLeaderLineSymbol, nullptr);
  EXPECT_NE(Button("CmdLegendTextSymbol").Picture(), nullptr);
  EXPECT_EQ(form.initDir, "/maps/work");
  EXPECT_EQ(form.Get<ComboBox>("CmbLanguage").Text(), "English");
  EXPECT_EQ(form.MessageTexts()[9], "No selected fields for chart");
  EXPECT_EQ(Plotvik::MessageTexts[Plotvik::kMsgNoSelection], "No selected objects");
  EXPECT_EQ(Box("TxtChartMarkerSize").Text(), "45");
  EXPECT_EQ(Box("txtLegendSuffixMax").Text(), "max.");
  EXPECT_EQ(form.Get<SSTab>("SSTab").Tab(), 0);
}

TEST_F(CommandTest, AHiddenDialogComesBackAsItWasLeft) {
  auto& form = Click();
  TypeAndLeave("TxtMaxValue", "12");
  SwitchTab(3);
  person::Choose(form.Get<ComboBox>("CmbLanguage"), 0);
  person::Click(Button("CmdCancel"));
  EXPECT_FALSE(form.Visible());
  EXPECT_TRUE(form.Loaded());
  Click();
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(Box("TxtMaxValue").Text(), "12");
  EXPECT_EQ(form.Language, "Русский");
  // The command keeps the language the user chose for its later clicks.
  EXPECT_EQ(command->Language(), "Русский");
  EXPECT_EQ(form.MessageTexts()[9], "Не выбраны поля для диаграммы");
  EXPECT_TRUE(Reports().empty());
}

// ---- The language switch while the dialog is open -------------------------------------------

class LanguageSwitch : public CommandTest {
 public:
  // Opens the dialog with a feature selected and a placement chosen, so that both dynamic
  // captions carry state.
  FrmGrafuna& OpenWithState() {
    auto& form = Click();
    towns->SelectFeatures({1, 3});
    ChoosePlacement(4);
    SwitchTab(3);
    return form;
  }
  void Switch(const char* language) {
    auto& list = f().Get<ComboBox>("CmbLanguage");
    for (int32_t r = 0; r < list.ListCount(); ++r)
      if (list.List(r) == language) person::Choose(list, r);
  }
  std::string FrameCaption() { return f().Get<Frame>("FrameChartPosition").Caption(); }
};

TEST_F(LanguageSwitch, ChangesCaptionsMessagesAndTheCaptionsThatCarryState) {
  auto& form = OpenWithState();
  ASSERT_EQ(FrameCaption(), "Placement near marker - N (top)");
  ASSERT_EQ(OpAllObjects(1).Caption(), "selected (2)");
  struct Case {
    const char* language;
    const char* caption;
    const char* label;
    const char* tab;
    const char* header;
    const char* frame;
    const char* selected;
    const LanguageCase& texts;
  };
  for (const auto& c :
       {Case{"Русский", "Построение диаграмм v 4.0", "Размер диаграммы", "Диаграмма", "Поля",
             "положение относительно маркера - С (наверх)", "выбранные (2)", kRussian},
        Case{"English", "Create charts v 4.0", "Chart size", "Chart", "Fields",
             "Placement near marker - N (top)", "selected (2)", kEnglish}}) {
    SCOPED_TRACE(c.language);
    Switch(c.language);
    EXPECT_EQ(form.Language, c.language);
    EXPECT_EQ(form.Caption(), c.caption);
    EXPECT_EQ(form.Get<Label>("LblChartMarkerSize").Caption(), c.label);
    EXPECT_EQ(form.Get<SSTab>("SSTab").TabCaption(1), c.tab);
    EXPECT_EQ(LstViewFields().ColumnHeaders().Item(2).Text(), c.header);
    EXPECT_EQ(FrameCaption(), c.frame);
    EXPECT_EQ(OpAllObjects(1).Caption(), c.selected);
    EXPECT_EQ(form.MessageTexts()[9], c.texts.noFields);
    EXPECT_EQ(Plotvik::MessageTexts[Plotvik::kMsgNoSelection], c.texts.noSelection);
    // The person stays on the tab they switched from.
    EXPECT_EQ(form.Get<SSTab>("SSTab").Tab(), 3);
    // The messages shown from now on are in the new language.
    services->ClearCalls();
    PressOK();
    EXPECT_EQ(Messages(), std::vector<std::string>{c.texts.noFields});
  }
  EXPECT_TRUE(Reports().empty());
}

TEST_F(LanguageSwitch, AFailingTranslationLeavesThePersonOnTheirTab) {
  auto& form = OpenWithState();
  FailOnce fail("SSTab", "TabCaption");
  Switch("Русский");
  EXPECT_TRUE(testing_support::ShowedOneReport(*services, 4,
                                               "TranslateMainForm TranslateGrafuna Line : 30"));
  EXPECT_EQ(form.Get<SSTab>("SSTab").Tab(), 3);
  // The switch went on past the translation's failure.
  EXPECT_EQ(form.MessageTexts()[9], kRussian.noFields);
  EXPECT_EQ(Plotvik::MessageTexts[Plotvik::kMsgNoSelection], kRussian.noSelection);
  EXPECT_EQ(FrameCaption(), "положение относительно маркера - С (наверх)");
  EXPECT_EQ(OpAllObjects(1).Caption(), "выбранные (2)");
}

// ---- Pictures -----------------------------------------------------------------------------

// How many pixels of the rows from y0 to y1 have the colour.
int CountColor(const Picture& p, int y0, int y1, int32_t rgb) {
  int n = 0;
  for (int y = y0; y < std::min(y1, p.Height()); ++y)
    for (int x = 0; x < p.Width(); ++x) n += p.Pixel(x, y) == rgb;
  return n;
}

bool SameRows(const Picture& a, const Picture& b, int y0, int y1) {
  for (int y = y0; y < std::min(y1, a.Height()); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

TEST_F(CommandTest, PicturesOfTheTabsInBothLanguages) {
  std::filesystem::create_directories("dialog_pictures");
  std::vector<std::vector<Picture>> pictures;
  for (const char* language : {"English", "Русский"}) {
    command->set_Language(language);
    auto& form = Click();
    const std::string name = std::string(language) == "English" ? "English" : "Russian";
    pictures.emplace_back();
    for (int16_t tab = 0; tab < 4; ++tab) {
      SwitchTab(tab);
      pictures.back().push_back(DrawForm(form));
      pictures.back().back().SavePng("dialog_pictures/frmGrafuna_" + name + "_tab" +
                                     std::to_string(tab) + ".png");
    }
    DefaultForm<FrmGrafuna>::Release();
  }
  constexpr int kTabStrip = 24;                        // pixels from the top
  constexpr int32_t padlock = RGB(128, 128, 0);        // the closed padlock's body
  const int lockTop = (4440 + 1178) / kTwipsPerPixel;  // the lock, on the first tab
  for (int16_t tab = 0; tab < 4; ++tab) {
    SCOPED_TRACE(tab);
    const Picture& english = pictures[0][static_cast<size_t>(tab)];
    const Picture& russian = pictures[1][static_cast<size_t>(tab)];
    EXPECT_FALSE(SameRows(english, russian, 0, kTabStrip)) << "the tab captions are translated";
    // The closed padlock shows on the first tab only, alike in both languages.
    const int body = CountColor(english, lockTop, lockTop + 17, padlock);
    EXPECT_EQ(body > 0, tab == 0);
    EXPECT_EQ(CountColor(russian, lockTop, lockTop + 17, padlock), body);
  }
}

}  // namespace
}  // namespace dialog_test
