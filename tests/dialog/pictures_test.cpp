// Pictures of the main dialog's four tabs as a person sees them just after it opened, written
// into the build tree (dialog_pictures/frmGrafuna_tab0.png ...) and probed for each shown
// control's ink at its place.
#include <filesystem>

#include "platform/forms/form_picture.h"
#include "tests/dialog/grafuna_fixture.h"

namespace dialog_test {
namespace {

using namespace platform;

constexpr int32_t kHighlight = 0x6A240A;  // a highlighted list row

// A control's box on the picture, in pixels of the client area.
struct Place {
  int x, y, w, h;
};

Place PlaceOf(const Control& c) {
  int x = 0, y = 0, w = c.Width(), h = c.Height();
  if (c.Kind() == ControlKind::Line) {
    const auto& line = static_cast<const LineControl&>(c);
    x = std::min(line.X1(), line.X2()), y = std::min(line.Y1(), line.Y2());
    w = std::abs(line.X2() - line.X1()) + kTwipsPerPixel;
    h = std::abs(line.Y2() - line.Y1()) + kTwipsPerPixel;
  } else {
    x = c.Left(), y = c.Top();
  }
  for (const Control* p = c.Container(); p; p = p->Container()) x += p->Left(), y += p->Top();
  return {x / kTwipsPerPixel, y / kTwipsPerPixel, std::max(1, w / kTwipsPerPixel),
          std::max(1, h / kTwipsPerPixel)};
}

// How many pixels of the box have the colour (or, with equal false, differ from it).
int Count(const Picture& p, const Place& b, int32_t rgb, bool equal = true) {
  int n = 0;
  for (int y = std::max(0, b.y); y < std::min(p.Height(), b.y + b.h); ++y)
    for (int x = std::max(0, b.x); x < std::min(p.Width(), b.x + b.w); ++x)
      n += (p.Pixel(x, y) == rgb) == equal;
  return n;
}

bool Drawn(const Control& c) {
  switch (c.Kind()) {
    case ControlKind::ImageList:
    case ControlKind::CommonDialog:
    case ControlKind::Menu:
      return false;
    default:
      return c.Shown();
  }
}

std::string PicturePath(int16_t tab) {
  std::filesystem::create_directories("dialog_pictures");
  return "dialog_pictures/frmGrafuna_tab" + std::to_string(tab) + ".png";
}

class TabPicture : public GrafunaTest, public ::testing::WithParamInterface<int16_t> {};

TEST_P(TabPicture, ShowsThePagesControlsWithTheirInkAtTheirPlaces) {
  auto& form = Open();
  const int16_t tab = GetParam();
  auto& tabs = form.Get<SSTab>("SSTab");
  if (tab > 0) person::SwitchTab(tabs, tab);
  const Picture p = DrawForm(form);
  p.SavePng(PicturePath(tab));
  EXPECT_EQ(p.Width(), 9108 / kTwipsPerPixel);
  EXPECT_EQ(p.Height(), 6828 / kTwipsPerPixel);

  const int32_t face = ResolveColor(kSysButtonFace);
  int drawn = 0;
  for (Control* c : form.Controls()) {
    if (!Drawn(*c)) continue;
    SCOPED_TRACE(c->Name() + "(" + std::to_string(c->Index()) + ")");
    const Place b = PlaceOf(*c);
    EXPECT_GE(b.x, 0);
    EXPECT_GE(b.y, 0);
    EXPECT_LE(b.x + b.w, p.Width());
    EXPECT_LE(b.y + b.h, p.Height());
    EXPECT_GT(Count(p, b, face, false), 0);
    ++drawn;
  }
  EXPECT_GT(drawn, 15);
  // The run's strip shows on every tab.
  EXPECT_TRUE(form.Get<Frame>("Frame4").Shown());
  EXPECT_GT(Count(p, PlaceOf(Button("CmdOK", 0)), face, false), 20);
  // The highlighted field of the first tab's field list shows there only.
  const int highlighted = Count(p, {0, 0, p.Width(), p.Height()}, kHighlight);
  if (tab == 0) {
    EXPECT_GT(highlighted, 100);
  } else {
    EXPECT_EQ(highlighted, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Tabs, TabPicture, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return "tab" + std::to_string(info.param); });

TEST_F(GrafunaTest, HiddenControlsLeaveTheirPlacesEmpty) {
  auto& form = Open();
  person::SwitchTab(form.Get<SSTab>("SSTab"), 3);
  const Picture p = DrawForm(form);
  const int32_t face = ResolveColor(kSysButtonFace);
  const auto& hidden = form.Get<CommandButton>("CmdMultyFieldsDelete");
  EXPECT_FALSE(hidden.Shown());
  EXPECT_EQ(Count(p, PlaceOf(hidden), face, false), 0);
  // The buttons above and below it show.
  EXPECT_GT(Count(p, PlaceOf(Button("CmdSaveLegend")), face, false), 20);
  EXPECT_GT(Count(p, PlaceOf(Button("CmdSaveParam")), face, false), 20);
}

TEST_F(GrafunaTest, ChartRowsShowTheirPicturesInTheFieldList) {
  auto& form = Open();
  MoveIn({"A", "B"});
  const Picture p = DrawForm(form);
  const Place list = PlaceOf(LstViewFields());
  // Each row's fill colour shows in the list, in its row.
  for (int32_t k = 1; k <= 2; ++k) EXPECT_GT(Count(p, list, RowColor(k)), 100) << k;
}

}  // namespace
}  // namespace dialog_test
