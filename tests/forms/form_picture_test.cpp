// Pictures of a form as a person sees it, probed by pixels: each shown control's ink at its
// place, the current tab's page only, pictures with their mask colour left out.
#include "platform/forms/form_picture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/display/canvas.h"
#include "platform/forms/resources.h"
#include "tests/forms/test_form.h"

namespace forms_test {
namespace {

constexpr int32_t kWindow = 0xFFFFFF;

// A control's box on the picture, in pixels of the client area.
struct Place {
  int x, y, w, h;
};

Place PlaceOf(const Control& c) {
  int x = c.Left() / kTwipsPerPixel, y = c.Top() / kTwipsPerPixel;
  for (const Control* p = c.Container(); p; p = p->Container())
    x += p->Left() / kTwipsPerPixel, y += p->Top() / kTwipsPerPixel;
  return {x, y, c.Width() / kTwipsPerPixel, c.Height() / kTwipsPerPixel};
}

// How many pixels of the box have the colour, and how many differ from it.
int Count(const Picture& p, const Place& b, int32_t rgb, bool equal = true) {
  int n = 0;
  for (int y = b.y; y < b.y + b.h; ++y)
    for (int x = b.x; x < b.x + b.w; ++x) n += (p.Pixel(x, y) == rgb) == equal;
  return n;
}

std::string PicturePath(const std::string& name) {
  std::filesystem::create_directories("pictures");
  return "pictures/" + name + ".png";
}

class FormPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    f.Show();
    f.LstFields().SetTable({{"OBJECTID", int16_t{0}}, {"POP", int16_t{2}}, {"AREA", int16_t{5}}});
    f.LstFields().SetSelected(1, true);
    auto& images = f.ImageList1().ListImages();
    // A symbol preview: a red box on the previews' grey.
    Picture preview(40, 20, 0xC0C0C0);
    {
      CairoContext cr(preview.Surface());
      cairo_set_source_rgb(cr.get(), 1, 0, 0);
      cairo_rectangle(cr.get(), 10, 4, 20, 12);
      cairo_fill(cr.get());
    }
    images.Add("2key", New<StdPicture>(std::move(preview)));
    auto& row = f.LvwRows().ListItems().Add(-1, "", "", {}, "2key");
    row.SetSubItems(1, "POP");
    row.SetSubItems(2, "2");
    f.LvwRows().ListItems().Add(-1, "", "").SetSubItems(1, "AREA");
    f.CmbLanguage().SetText("English");
  }
  FrmTest f;
  const int32_t face = ResolveColor(kSysButtonFace);
};

TEST_F(FormPicture, ShowsTheCurrentTabsControlsWithTheirInkAtTheirPlaces) {
  Picture p = DrawForm(f);
  p.SavePng(PicturePath("test_form_tab0"));
  EXPECT_EQ(p.Width(), 7200 / 15);
  EXPECT_EQ(p.Height(), 5400 / 15);

  // The text box: a white field with its text's ink at the left.
  const Place text = PlaceOf(f.TxtName());
  const Place inside{text.x + 3, text.y + 3, text.w - 6, text.h - 6};
  EXPECT_GT(Count(p, inside, kWindow), inside.w * inside.h / 2);
  EXPECT_GT(Count(p, {inside.x, inside.y, 30, inside.h}, kWindow, false), 10);
  EXPECT_EQ(Count(p, {inside.x + 40, inside.y, inside.w - 40, inside.h}, kWindow, false), 0);
  // The label's caption and the button's caption are ink on the face.
  for (const Control* c : std::initializer_list<const Control*>{&f.LblName(), &f.CmdOK(0)}) {
    SCOPED_TRACE(c->Name());
    const Place b = PlaceOf(*c);
    EXPECT_GT(Count(p, {b.x + 3, b.y + 3, b.w - 6, b.h - 6}, face, false), 10);
  }
  // The ticked box has its tick, the chosen option its dot, the others none.
  auto markInk = [&](const Control& c) {
    const Place b = PlaceOf(c);
    return Count(p, {b.x + 4, b.y + b.h / 2 - 2, 5, 5}, kWindow, false);
  };
  EXPECT_GT(markInk(f.ChkFlag()), 4);
  EXPECT_EQ(markInk(f.ChkStd()), 0);
  EXPECT_GT(markInk(f.OpChoice(0)), 4);
  EXPECT_EQ(markInk(f.OpChoice(1)), 0);
  // The logo's bars; nothing of tab 1 (its list's highlighted row); nothing hidden.
  EXPECT_GT(Count(p, PlaceOf(f.Get<Image>("Image1")), 0x0000FF), 50);
  EXPECT_EQ(Count(p, {0, 0, p.Width(), p.Height()}, 0x6A240A), 0);
  EXPECT_EQ(Count(p, PlaceOf(f.CmdHidden()), face, false), 0);
  // The refresh picture shows without its magenta.
  const Place refresh = PlaceOf(f.CmdRefresh());
  EXPECT_EQ(Count(p, refresh, kMagenta), 0);
  EXPECT_GT(Count(p, refresh, 0x008000), 10);
}

TEST_F(FormPicture, AnotherTabShowsItsOwnPageAndHidesTheFirst) {
  f.Tabs().SetTab(1);
  Picture p = DrawForm(f);
  p.SavePng(PicturePath("test_form_tab1"));
  EXPECT_EQ(Count(p, PlaceOf(f.Get<Image>("Image1")), 0x0000FF), 0);

  // The list box: white, its selected row highlighted, the hidden first column not shown.
  const Place list = PlaceOf(f.LstFields());
  EXPECT_GT(Count(p, {list.x + 3, list.y + 3, list.w - 6, list.h - 6}, kWindow),
            list.w * list.h / 2);
  EXPECT_GT(Count(p, {list.x + 3, list.y + 3, list.w - 6, 40}, 0x6A240A), 100);

  // The list view: raised headers above the white rows, the row's icon in column 1.
  const Place view = PlaceOf(f.LvwRows());
  EXPECT_GT(Count(p, {view.x + 3, view.y + 3, view.w - 6, 12}, face), view.w * 4);
  // The row's icon, its grey (the image list's mask colour) left out.
  const Place icon{view.x + 4, view.y + 24, 40, 20};
  EXPECT_GT(Count(p, icon, 0x0000FF), 100);
  EXPECT_EQ(Count(p, icon, 0xC0C0C0), 0);
  // Column 2 holds the field names: ink to the right of the icon column.
  const int column2 = view.x + 2 + Himetric(1101) / kTwipsPerPixel;
  EXPECT_GT(Count(p, {column2 + 2, view.y + 22, 60, 40}, kWindow, false), 10);
}

TEST_F(FormPicture, ShowsWhatCodeChangesAndALoadedFormAgainItsDesign) {
  const Place text = PlaceOf(f.TxtName());
  const Place inside{text.x + 3, text.y + 3, text.w - 6, text.h - 6};
  const int inkBefore = Count(DrawForm(f), inside, kWindow, false);
  f.TxtName().SetText("a much longer text");
  EXPECT_GT(Count(DrawForm(f), inside, kWindow, false), inkBefore);
  f.TxtName().SetVisible(false);
  EXPECT_EQ(Count(DrawForm(f), inside, kWindow), 0);
  f.Unload();
  EXPECT_EQ(Count(DrawForm(f), inside, kWindow, false), inkBefore);  // loads the design
}

}  // namespace
}  // namespace forms_test
