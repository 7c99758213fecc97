// Symbol previews: 40 x 20 pictures on the grey, probed by pixels for each kind of symbol the
// dialog shows, and previews whose steps fail.
#include "dialog/symbol_preview.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "dialog/default_symbols.h"
#include "dialog/line_symbols.h"
#include "tests/display/draw_probe.h"

namespace {

using namespace platform;
using draw_probe::Near;

// Draws symbols into small pictures through basDrawSymbol and judges them by counting or sampling
// the pixels that differ from the grey background. The fixture supplies a screen context and the
// shared outline width, and its Preview helper runs the whole route from symbol to picture. Most
// tests follow that route; the recording context and the plain tests at the end call the steps
// beneath it directly, to pin which inputs each one refuses and what it leaves behind.
constexpr int32_t kGrey = 0xC0C0C0;
// Red sits in the low byte and blue in the high one, so this equals MakeRgb(255, 0, 0).
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kBlack = 0;

// The pixels of a box (inclusive) that are not the grey.
int InkIn(const Picture& p, int x0, int y0, int x1, int y1) {
  int ink = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) ink += p.Pixel(x, y) != kGrey;
  return ink;
}
int Ink(const Picture& p) { return InkIn(p, 0, 0, p.Width() - 1, p.Height() - 1); }

// The outline width the dialog starts with, for a scope.
class PreviewTest : public ::testing::Test {
 protected:
  // OutlineWidth is shared state outside the fixture, so the destructor sets it to 0 again and a
  // test may change it in between.
  PreviewTest() { basMakeSymbols::OutlineWidth = 1; }
  ~PreviewTest() override { basMakeSymbols::OutlineWidth = 0; }

  // The dialog's window context (its hDC): the screen's, at 96 dots per inch.
  Ref<DeviceContext> screen = New<DeviceContext>();

  Ref<StdPicture> Preview(const Ref<ISymbol>& symbol, int width = 40, int height = 20,
                          int gap = 0) {
    return basDrawSymbol::CreatePictureFromSymbol(screen, symbol, width, height, gap);
  }
};

// A line the dialog makes for its buttons: the cartographic line reshaped.
Ref<CartographicLineSymbol> DialogLine(double width, int32_t rgb, bool dashed) {
  auto line = basDrawSymbol::MakeCartographicLineSymbol();
  // A single pair of zero mark and zero gap replaces the dash pattern, which leaves the line
  // unbroken.
  if (!dashed) line->Template = {{0, 0}};
  line->SetWidth(width);
  line->SetColor(basMakeSymbols::MakeRgbColor(rgb));
  return line;
}

TEST_F(PreviewTest, DrawsEachKindTheDialogShowsOnItsPreviewGeometry) {
  auto square = New<SimpleMarkerSymbol>();
  square->Style = MarkerStyle::Square;
  // Six points at 96 dots per inch are 6 x 96 / 72 = 8 pixels, so the square covers columns 16 to
  // 23 and rows 6 to 13. The grey boxes of its case leave a column or two of room on either side.
  square->SetSize(6);  // 8 pixels around the centre (20, 10)
  square->SetColor(MakeRgb(255, 0, 0));

  struct Probe {
    int x, y;
    int32_t color;  // -1: any colour but the grey
  };
  using Box = std::array<int, 4>;  // x0, y0, x1, y1, inclusive
  struct Case {
    const char* file;  // the picture, written for a person to look at
    const char* what;
    Ref<ISymbol> symbol;
    std::vector<Probe> probes;
    std::vector<Box> grey;   // boxes that stay grey
    std::vector<Box> inked;  // boxes that hold ink
  };
  // Solid shapes are probed at exact points, while the text cases name only boxes that must hold
  // ink or stay grey, since the pixels of a glyph depend on the font in use.
  const std::vector<Case> cases = {
      {"preview_fill.png",
       "fill: the whole preview, outlined at its edge",
       basMakeSymbols::MakeSimpleFillSymbol(kRed, kBlack),
       {{20, 10, kRed}, {3, 3, kRed}, {36, 16, kRed}, {0, 0, -1}, {39, 19, -1}, {20, 0, -1}},
       {},
       {}},
      {"preview_line.png",
       "solid line: the rising diagonal",
       DialogLine(2, kBlack, false),
       {{20, 10, kBlack}, {2, 18, kBlack}, {37, 1, kBlack}},
       {{0, 0, 8, 3}, {31, 16, 39, 19}},
       {}},
      {"preview_marker.png",
       "marker: at the centre",
       square,
       {{20, 10, kRed}, {17, 7, kRed}, {22, 12, kRed}},
       {{0, 0, 14, 19}, {26, 0, 39, 19}},
       {}},
      {"preview_label_text.png",
       "value-label text: from the centre rightwards on the middle line",
       basMakeSymbols::MakeTextSymbol(MakeRgb(0, 0, 0), "Arial Narrow", 6, "2.8", 1, 0),
       {},
       {{0, 0, 18, 19}, {20, 0, 39, 3}, {20, 17, 39, 19}},
       {{20, 7, 39, 13}}},
      {"preview_legend_text.png",
       "legend text",
       basMakeSymbols::MakeTextSymbol(MakeRgb(0, 0, 0), "Arial", 10, "field", 1, 0),
       {},
       {{0, 0, 18, 19}},
       {{20, 2, 39, 18}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto picture = Preview(c.symbol);
    // Fatal, because the picture is dereferenced right after; the cases that follow a missing
    // picture do not run.
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), 40);
    ASSERT_EQ(picture->Height(), 20);
    const Picture& p = picture->Image();
    p.SavePng(c.file);
    EXPECT_GT(Ink(p), 0);
    for (const Probe& probe : c.probes) {
      const int32_t got = p.Pixel(probe.x, probe.y);
      if (probe.color < 0) {
        EXPECT_NE(got, kGrey) << probe.x << "," << probe.y;
      } else {
        EXPECT_TRUE(Near(got, probe.color, 24))
            << probe.x << "," << probe.y << ": " << std::hex << got;
      }
    }
    for (const auto& [x0, y0, x1, y1] : c.grey) {
      EXPECT_EQ(InkIn(p, x0, y0, x1, y1), 0) << x0 << "," << y0 << "-" << x1 << "," << y1;
    }
    for (const auto& [x0, y0, x1, y1] : c.inked) {
      EXPECT_GT(InkIn(p, x0, y0, x1, y1), 0) << x0 << "," << y0 << "-" << x1 << "," << y1;
    }
  }
}

TEST_F(PreviewTest, DashedLineLeavesGapsAlongItsDiagonal) {
  // Set before the lines are made, so that the dash pattern can follow it. A mark and a gap
  // together are 6 points, or 8 pixels at 96 dots per inch, so the columns sampled below cross
  // more than four repeats.
  basMakeSymbols::OutlineWidth = 2;  // marks of 2 points, gaps of 4
  auto dashed = DialogLine(2, kBlack, true);
  auto solid = DialogLine(2, kBlack, false);
  // Pixels on the diagonal from (0, 20) to (40, 0), away from its ends.
  auto onDiagonal = [&](const Ref<ISymbol>& s) {
    auto picture = Preview(s);
    int grey = 0, dark = 0;
    for (int x = 4; x < 36; ++x) {
      // The diagonal is y = 20 - x / 2, and the integer division finds the row it crosses: in
      // column 10 the line runs from 15 to 14.5, which is inside row 19 - 5 = 14.
      const int32_t c = picture->Image().Pixel(x, 19 - x / 2);
      grey += c == kGrey;
      // A pixel partly covered at the end of a mark can be neither grey nor dark, so the two
      // counts need not add up to 32.
      dark += Near(c, kBlack, 40);
    }
    return std::pair{grey, dark};
  };
  auto [dashGrey, dashDark] = onDiagonal(dashed);
  EXPECT_GT(dashGrey, 4);
  EXPECT_GT(dashDark, 4);
  EXPECT_EQ(onDiagonal(solid).first, 0);
}

TEST_F(PreviewTest, TakesTheImageListsSizeAndTheDevicesResolution) {
  auto square = New<SimpleMarkerSymbol>();
  square->Style = MarkerStyle::Square;
  square->SetSize(6);
  square->SetColor(MakeRgb(255, 0, 0));
  struct Case {
    int dpi, width, height;
    int side;  // of the square in pixels: 6 points at the device's resolution
  };
  // The side follows the resolution and not the picture's size: 6 x 96 / 72 = 8 and 6 x 192 / 72 =
  // 16. Each square fits inside its picture, so the ink is exactly side times side.
  for (const Case& c : {Case{96, 40, 20, 8}, Case{96, 32, 16, 8}, Case{192, 40, 20, 16}}) {
    SCOPED_TRACE(c.dpi);
    screen->LogPixelsY = c.dpi;
    auto picture = Preview(square, c.width, c.height);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), c.width);
    EXPECT_EQ(picture->Height(), c.height);
    EXPECT_EQ(Ink(picture->Image()), c.side * c.side);
    EXPECT_EQ(picture->Image().Pixel(c.width / 2, c.height / 2), kRed);
  }
}

TEST_F(PreviewTest, GapInsetsThePreviewEnvelope) {
  auto fill = basMakeSymbols::MakeSimpleFillSymbol(kRed, kBlack);
  // Without an outline nothing spills over the envelope's edge, so the ink can be counted exactly.
  fill->SetOutline(nullptr);
  auto picture = Preview(fill, 40, 20, 4);
  ASSERT_TRUE(picture);
  // The gap is taken from all four sides: 40 - 2 x 4 = 32 wide and 20 - 2 x 4 = 12 high.
  EXPECT_EQ(Ink(picture->Image()), 32 * 12);
  EXPECT_EQ(picture->Image().Pixel(3, 3), kGrey);
  EXPECT_EQ(picture->Image().Pixel(4, 4), kRed);
}

// ---- Failures -------------------------------------------------------------------------------

// A symbol that draws its left half red and then fails.
class FailingSymbol final : public Cloneable<FailingSymbol, ISymbol> {
 public:
  void QueryBoundary(const DisplayTransformation&, const IGeometry&, Envelope&) const override {}
  // The fill is finished before the error is raised, so 20 x 20 = 400 pixels are already on the
  // surface when the exception leaves.
  void Draw(Canvas& canvas, const IGeometry&) const override {
    cairo_set_source_rgb(canvas.Cairo(), 1, 0, 0);
    cairo_rectangle(canvas.Cairo(), 0, 0, 20, 20);
    cairo_fill(canvas.Cairo());
    Raise(kErrInvalidCall, "FailingSymbol", "Cannot draw");
  }
  std::string_view ClassTag() const override { return "FailingSymbol"; }
  void Save(ObjectOutStream&) const override {}
  void Load(ObjectInStream&) override {}
};

// A memory context that counts its set-ups and resets.
class RecordingDC final : public MemoryDC {
 public:
  using MemoryDC::MemoryDC;
  int setups = 0, resets = 0, resetsWithoutSetup = 0;

  void SetupDC(const Ref<ISymbol>& s, const DisplayTransformation& t) override {
    MemoryDC::SetupDC(s, t);
    ++setups;
  }
  void ResetDC() override {
    ++resets;
    // Read before the base call, which ends the set-up; asked afterwards, a properly paired reset
    // would look unpaired too.
    if (!IsSetUp()) ++resetsWithoutSetup;
    MemoryDC::ResetDC();
  }
};

TEST_F(PreviewTest, SymbolThatCannotBeDrawnStillGivesAPictureAndResetsOnlyWhatWasSetUp) {
  auto fill = basMakeSymbols::MakeSimpleFillSymbol(kRed, kBlack);
  struct Case {
    const char* what;
    int dpi;
    Ref<ISymbol> symbol;
    bool drawn;
    int setups;  // = resets
    int ink;     // pixels of the picture drawn over the grey
  };
  // The second and third cases stop before SetupDC, so nothing may be reset. The last one stops
  // after it, so the reset must happen although the drawing failed.
  const std::vector<Case> cases = {
      {"drawn", 96, fill, true, 1, 40 * 20},
      {"a device without a resolution: no transformation", 0, fill, false, 0, 0},
      {"no symbol: no geometry", 96, nullptr, false, 0, 0},
      {"a symbol failing halfway keeps what it drew", 96, New<FailingSymbol>(), false, 1, 20 * 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto memory = New<RecordingDC>(c.dpi);
    memory->SelectObject(New<Picture>(40, 20, 0));
    EXPECT_EQ(basDrawSymbol::DrawToDC(memory, 40, 20, c.symbol, 0), c.drawn);
    EXPECT_EQ(memory->setups, c.setups);
    EXPECT_EQ(memory->resets, c.setups);
    EXPECT_EQ(memory->resetsWithoutSetup, 0);
    EXPECT_FALSE(memory->IsSetUp());

    // The same case through the whole route: a false result from DrawToDC does not cost the caller
    // the picture, which stays plain grey or keeps what was drawn.
    screen->LogPixelsY = c.dpi;
    auto picture = Preview(c.symbol);
    ASSERT_TRUE(picture);
    EXPECT_EQ(Ink(picture->Image()), c.ink);
  }
}

TEST_F(PreviewTest, PreviewWhoseOwnStepsFailGivesNoPicture) {
  auto fill = basMakeSymbols::MakeSimpleFillSymbol(kRed, kBlack);
  // Unlike a symbol that cannot be drawn, a missing context or a size of zero or less gives a null
  // result.
  EXPECT_FALSE(basDrawSymbol::CreatePictureFromSymbol(nullptr, fill, 40, 20, 0));
  EXPECT_FALSE(Preview(fill, 0, 20));
  EXPECT_FALSE(Preview(fill, 40, -1));
}

TEST(DrawToDC, NeedsAContextAndClearNeedsAColour) {
  auto dc = New<MemoryDC>(96);
  dc->SelectObject(New<Picture>(40, 20, 0));
  auto fill = New<SimpleFillSymbol>();
  EXPECT_FALSE(basDrawSymbol::DrawToDC(nullptr, 40, 20, fill, 0));
  EXPECT_TRUE(basDrawSymbol::DrawToDC(dc, 40, 20, fill, 0));

  // A colour must lie within 0 to 0xFFFFFF; the values just below and just above that range are
  // refused.
  EXPECT_FALSE(basDrawSymbol::Clear(dc, -1, 0, 0, 40, 20));
  EXPECT_FALSE(basDrawSymbol::Clear(dc, 0x1000000, 0, 0, 40, 20));
  EXPECT_FALSE(basDrawSymbol::Clear(nullptr, 0, 0, 0, 40, 20));
  ASSERT_TRUE(basDrawSymbol::Clear(dc, 0xFF0000, 10, 5, 20, 15));
  const Picture& p = *dc->SelectedBitmap();
  // The box is half open, from (10, 5) up to but not including (20, 15), so (19, 14) is the last
  // pixel filled.
  EXPECT_EQ(p.Pixel(10, 5), 0xFF0000);
  EXPECT_EQ(p.Pixel(19, 14), 0xFF0000);
  EXPECT_NE(p.Pixel(20, 15), 0xFF0000);
  EXPECT_NE(p.Pixel(9, 5), 0xFF0000);
}

TEST(CreateTransFromDC, MapsAUnitOnAPixelWithYUpwards) {
  auto t = basDrawSymbol::CreateTransFromDC(New<MemoryDC>(96), 40, 20);
  ASSERT_TRUE(t);
  double px, py;
  // Map y grows upwards and pixel y downwards, so the row is 20 minus the map y and the map's
  // origin lands at the bottom left.
  t->FromMapPoint(0, 0, px, py);
  EXPECT_NEAR(px, 0, 1e-9);
  EXPECT_NEAR(py, 20, 1e-9);
  t->FromMapPoint(40, 20, px, py);
  EXPECT_NEAR(px, 40, 1e-9);
  EXPECT_NEAR(py, 0, 1e-9);
  EXPECT_DOUBLE_EQ(t->PointsToPixels(3), 4);
  EXPECT_FALSE(basDrawSymbol::CreateTransFromDC(New<MemoryDC>(0), 40, 20));
  EXPECT_FALSE(basDrawSymbol::CreateTransFromDC(nullptr, 40, 20));
}

TEST(CreatePreviewGeometry, NeedsASymbolAndAnEnvelope) {
  auto envelope = New<Envelope>(0, 0, 40, 20);
  EXPECT_FALSE(basDrawSymbol::CreatePreviewGeometry(nullptr, envelope));
  EXPECT_FALSE(basDrawSymbol::CreatePreviewGeometry(New<SimpleFillSymbol>(), nullptr));
  // Text lies on a level line at half the envelope's height, y = 20 / 2 = 10, and not on the
  // rising diagonal that line symbols get.
  auto text = basDrawSymbol::CreatePreviewGeometry(New<TextSymbol>(), envelope);
  auto line = As<Polyline>(text);
  ASSERT_TRUE(line);
  auto e = line->GetEnvelope();
  EXPECT_EQ(e->XMin(), 0);
  EXPECT_EQ(e->XMax(), 40);
  EXPECT_EQ(e->YMin(), 10);
  EXPECT_EQ(e->YMax(), 10);
}

}  // namespace
