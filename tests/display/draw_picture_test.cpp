// Symbol previews: 40 x 20 pictures on the grey background, each symbol kind on its preview
// geometry.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/symbol_picture.h"

namespace platform {
namespace {

// Renders symbols into small pictures and compares single pixels with exact colour numbers. A
// table of symbols is drawn with the default background and gap, then one fill with both given,
// and at the end a Picture is used directly for its PNG bytes and its errors. Pixel rows count
// downwards from the top.
constexpr int32_t kGrey = kPreviewBackground;  // RGB(192, 192, 192)
// Red sits in the lowest byte, so 0x0000FF is pure red and 0x00FFFF is yellow.
constexpr int32_t kRed = 0x0000FF;

Ref<IColor> Red() { return MakeRgb(255, 0, 0); }

struct Pixel {
  int x, y;  // from the top left
  bool grey;
  const char* what;
};

TEST(DrawSymbolPicture, DrawsEachKindOnItsPreviewGeometryOverGrey) {
  auto marker = New<SimpleMarkerSymbol>();
  marker->Style = MarkerStyle::Square;
  marker->SetSize(6);  // 8 pixels around the centre (20, 10)
  marker->SetColor(Red());
  auto line = New<SimpleLineSymbol>();
  line->SetWidth(3);  // 4 pixels
  line->SetColor(Red());
  auto fill = New<SimpleFillSymbol>();
  fill->SetColor(Red());
  fill->SetOutline(nullptr);
  auto hidden = New<SimpleLineSymbol>();
  hidden->Style = LineStyle::Null;

  struct Case {
    const char* what;
    Ref<ISymbol> symbol;
    std::vector<Pixel> pixels;
  };
  std::vector<Case> cases = {
      {"marker at the centre",
       marker,
       {{20, 10, false, "centre"}, {17, 7, false, "inside the box"}, {10, 10, true, "left"}}},
      {"line from the lower left to the upper right",
       line,
       {{20, 10, false, "middle"},
        {2, 18, false, "near the lower left"},
        {37, 1, false, "near the upper right"},
        {5, 3, true, "upper left"},
        {35, 17, true, "lower right"}}},
      {"fill over the whole picture",
       fill,
       {{0, 0, false, "top left"}, {39, 19, false, "bottom right"}, {20, 10, false, "middle"}}},
      {"nothing drawn", hidden, {{20, 10, true, "middle"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture p = DrawSymbolPicture(*c.symbol, 40, 20);
    // The size must hold before any probe, because Pixel throws for a position outside the
    // picture.
    ASSERT_EQ(p.Width(), 40);
    ASSERT_EQ(p.Height(), 20);
    for (const Pixel& px : c.pixels) {
      int32_t got = p.Pixel(px.x, px.y);
      if (px.grey) {
        EXPECT_EQ(got, kGrey) << px.what;
      } else {
        EXPECT_EQ(got, kRed) << px.what << ": got " << std::hex << got;
      }
    }
    // The fill has to reach (0, 0) and (39, 19) itself, so only the other kinds must leave them
    // grey.
    if (c.symbol != fill) {
      // The corners away from the line's diagonal.
      for (auto [x, y] : {std::pair{0, 0}, std::pair{39, 19}}) EXPECT_EQ(p.Pixel(x, y), kGrey);
    }
    EXPECT_EQ(p.Alpha(20, 10), 255);
  }
}

TEST(DrawSymbolPicture, InsetsThePreviewByTheGapAndTakesAnyBackground) {
  auto fill = New<SimpleFillSymbol>();
  fill->SetColor(Red());
  fill->SetOutline(nullptr);
  // A gap of 5 leaves x 5 to 35 and y 5 to 15 for the fill, so (5, 5) is its first pixel and (34,
  // 14) its last.
  Picture p = DrawSymbolPicture(*fill, 40, 20, 0x00FFFF /* yellow */, 5);
  EXPECT_EQ(p.Pixel(2, 2), 0x00FFFF);
  EXPECT_EQ(p.Pixel(5, 5), kRed);
  EXPECT_EQ(p.Pixel(34, 14), kRed);
  EXPECT_EQ(p.Pixel(36, 16), 0x00FFFF);
}

TEST(DrawSymbolPicture, GivesPngBytesAndRejectsSizesAndPixelsOutside) {
  Picture p(40, 20, kGrey);
  std::vector<uint8_t> png = p.ToPng();
  // A PNG begins with an 8-byte signature whose bytes 1 to 3 spell "PNG"; the check also keeps the
  // iterators below within the vector.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  // Gives 0 when nothing is thrown, so a missing error shows up as a wrong number.
  auto errorOf = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const Error& e) {
      return e.Number();
    }
    return 0;
  };
  EXPECT_EQ(errorOf([&] { p.Pixel(40, 0); }), kErrSubscript);
  EXPECT_EQ(errorOf([&] { p.Pixel(0, -1); }), kErrSubscript);
  EXPECT_EQ(errorOf([] { Picture(0, 20, kGrey); }), kErrInvalidCall);
}

}  // namespace
}  // namespace platform
