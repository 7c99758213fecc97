// The resource bitmaps: every one loads at its size, the picture buttons' ones on magenta,
// and a contact sheet of them is written for a person to look at.
#include "platform/forms/resources.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/display/canvas.h"
#include "tests/support/error_of.h"

namespace platform {
namespace {

using testing_support::ErrorOf;

TEST(Resources, EveryBitmapLoadsAtItsSizeOnItsBackground) {
  struct Case {
    Variant id;
    int size;
    bool magenta;
  };
  // The magenta flag is tested both ways: a case marked false fails if its sampled pixel is
  // magenta.
  const std::vector<Case> cases = {
      {int32_t{101}, 32, false},   {"LOCKED", 16, false},       {"UNLOCKED", 16, false},
      {"UP", 16, false},           {"DOWN", 16, false},         {"CALCULATOR", 16, false},
      {"REFRESH", 16, true},       {"IDENTIFY", 16, true},      {"REMOVE_LABELS", 16, true},
      {"SAVE_GRAPHICS", 16, true}, {"LOAD_GRAPHICS", 16, true}, {"SAVE_LEGEND", 16, true},
      {"FIELDS_DELETE", 16, true}, {"SAVE_PARAM", 16, true},    {"LOAD_PARAM", 16, true},
      {"DUMMY", 16, false},        {"ICON", 32, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id.ToText());
    auto picture = LoadResPicture(c.id);
    // A fatal assertion, since the lines below dereference the picture; a null one ends the whole
    // test, not just this case.
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), c.size);
    EXPECT_EQ(picture->Height(), c.size);
    // Column 0, row 15 is the bottom left corner of a 16 pixel bitmap, but a point halfway down
    // the left edge of a 32 pixel one. The ink count below takes the same pixel as background, so
    // no drawing may reach it.
    EXPECT_EQ(picture->Image().Pixel(0, 15) == kMagenta, c.magenta);
    // Something is drawn on the background.
    int ink = 0;
    const int32_t background = picture->Image().Pixel(0, 15);
    for (int y = 0; y < c.size; ++y)
      for (int x = 0; x < c.size; ++x) ink += picture->Image().Pixel(x, y) != background;
    EXPECT_GT(ink, 12);
  }
  // With the 17 cases above this expects 18 names, so a newly added bitmap fails here until it
  // gets a case.
  EXPECT_EQ(ResourceNames().size(), cases.size() + 1);  // and the logo
  EXPECT_EQ(ErrorOf([] { LoadResPicture("NONE"); }), kErrResourceNotFound);
  // The two lock pictures differ: a person sees which state the toggle is in.
  auto locked = LoadResPicture("LOCKED"), unlocked = LoadResPicture("UNLOCKED");
  int differ = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      differ += locked->Image().Pixel(x, y) != unlocked->Image().Pixel(x, y);
  EXPECT_GT(differ, 10);
}

TEST(Resources, TheCommandButtonShowsFourBarsOnAnAxisOverARuledGrid) {
  const auto picture = LoadResPicture(int32_t{101});
  // Fatal size checks, because the probes reach x = 30 and y = 30 and must stay inside the
  // picture.
  ASSERT_EQ(picture->Width(), 32);
  ASSERT_EQ(picture->Height(), 32);
  const Picture& image = picture->Image();
  // Colours hold red in the low byte and blue in the high one, so 0x0000FF is red and 0xFF0000 is
  // blue.
  constexpr int32_t kWhite = 0xFFFFFF, kSilver = 0xC0C0C0, kBlack = 0;
  struct Probe {
    int x, y;
    int32_t colour;
    const char* what;
  };
  const std::vector<Probe> probes = {
      {1, 1, kWhite, "grid cell"},
      {29, 30, kWhite, "grid cell below the axis"},
      {3, 1, kSilver, "grid rule across"},
      {30, 11, kSilver, "grid rule down"},
      {4, 2, kBlack, "vertical axis"},
      {2, 3, kBlack, "tick"},
      {2, 5, kWhite, "between ticks"},
      {30, 27, kBlack, "horizontal axis"},
      {9, 20, 0x0000FF, "red bar"},
      {15, 10, 0xFF0000, "blue bar"},
      {21, 22, 0xFF00FF, "magenta bar"},
      {27, 15, 0x008000, "green bar"},
      {21, 13, kWhite, "above the magenta bar"},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(image.Pixel(p.x, p.y), p.colour) << p.what << " at " << p.x << ", " << p.y;
}

TEST(Resources, ThePadlocksStandOnTeal) {
  constexpr int32_t kTeal = 0x808000;
  for (const char* name : {"LOCKED", "UNLOCKED"}) {
    SCOPED_TRACE(name);
    const auto picture = LoadResPicture(name);
    const Picture& image = picture->Image();
    // The first element names std::pair so that the list's element type can be deduced; the bare
    // braces then convert to it.
    for (const auto& [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}, {1, 8}})
      EXPECT_EQ(image.Pixel(x, y), kTeal) << x << ", " << y;
    EXPECT_NE(image.Pixel(5, 11), kTeal) << "the padlock's body";
  }
}

TEST(Resources, AContactSheetShowsThemEnlarged) {
  const auto names = ResourceNames();
  // A 32 pixel bitmap enlarged 4 times takes 128 pixels, which leaves a margin of 4 on each side
  // of the 136 pixel cell.
  const int cell = 4 * 34;
  // Adding 5 before dividing rounds the rows up: 18 names give 3 rows, 19 would give 4.
  Picture sheet(cell * 6, cell * static_cast<int>((names.size() + 5) / 6), 0xFFFFFF);
  CairoContext cr(sheet.Surface());
  for (size_t i = 0; i < names.size(); ++i) {
    auto picture = LoadResPicture(names[i]);
    const double scale = picture->Width() > 32 ? 1 : 4;
    // Translate and scale build on the current matrix, while the offsets below are measured from
    // the sheet's corner, so each pass must start from the unchanged matrix.
    CairoSave save(cr.get());
    cairo_translate(cr.get(), static_cast<double>(i % 6) * cell + 4,
                    static_cast<double>(i / 6) * cell + 4);
    cairo_scale(cr.get(), scale, scale);
    cairo_set_source_surface(cr.get(), picture->Image().Surface(), 0, 0);
    // The filter belongs to the current source pattern, so it is set after the source; nearest
    // keeps the enlarged pixels sharp-edged.
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_NEAREST);
    cairo_paint(cr.get());
  }
  // Cairo may hold back drawing, so it is flushed before the surface's pixels are read for the
  // file.
  cairo_surface_flush(sheet.Surface());
  std::filesystem::create_directories("pictures");
  sheet.SavePng("pictures/resources.png");
  EXPECT_TRUE(std::filesystem::exists("pictures/resources.png"));
}

}  // namespace
}  // namespace platform
