// The focus map's frame on a new document's page: the map drawn inside the frame as its view
// draws it, about the view's centre and at its scales, clipped to the frame, with a white
// margin round it; the frame follows the map's changes and the focus map.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/carto/export.h"
#include "tests/support/error_of.h"

namespace platform {
namespace {

using testing_support::ErrorOf;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;
constexpr double kPixelsPerCm = 96 / 2.54;
constexpr double kMetresPerPixel = 10000 * 0.0254 / 96;  // at 1:10,000

Ref<MarkerElement> Square(double x, double y, double points, int32_t rgb) {
  auto symbol = New<SimpleMarkerSymbol>();
  symbol->Style = MarkerStyle::Square;
  symbol->SetSize(points);
  symbol->SetColor(MakeRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
  auto e = New<MarkerElement>();
  e->SetGeometry(New<Point>(x, y));
  e->SetSymbol(symbol);
  return e;
}

// A document whose focus map is a view of 400 x 300 pixels at 1:10,000 about (0, 0), with
// squares in a chart sub-layer: blue at the centre, red 100 pixels east of it, and a large
// green one 380 pixels east, across the right edge of the page's frame (359 pixels from its
// centre).
class MapFrameTest : public ::testing::Test {
 protected:
  MapFrameTest() : doc(New<MxDocument>()), map(doc->FocusMap()) {
    auto& t = *map->Screen()->DisplayTransformation();
    t.SetDeviceFrame(400, 300);
    t.SetCenter(0, 0);
    map->SetMapScale(10000);
    auto charts = map->BasicGraphicsLayer()->AddLayer("towns_charts", nullptr);
    charts->AddElement(Square(0, 0, 24, kBlue), 0);
    charts->AddElement(Square(100 * kMetresPerPixel, 0, 12, kRed), 0);
    charts->AddElement(Square(380 * kMetresPerPixel, 0, 60, kGreen), 0);
  }
  Ref<MapFrame> Frame() const { return As<MapFrame>(doc->PageLayout()->Elements().front()); }
  // The page's pixel at so many pixels right of and above the frame's centre.
  static int32_t FromCentre(const Picture& page, double dx, double dy) {
    return page.Pixel(static_cast<int>(std::floor(page.Width() / 2.0 + dx)),
                      static_cast<int>(std::floor(page.Height() / 2.0 - dy)));
  }
  // The width in pixels of the run of the colour through the pixel (x, y).
  static int RunWidth(const Picture& p, int x, int y, int32_t rgb) {
    int left = x, right = x;
    while (left > 0 && p.Pixel(left - 1, y) == rgb) --left;
    while (right + 1 < p.Width() && p.Pixel(right + 1, y) == rgb) ++right;
    return p.Pixel(x, y) == rgb ? right - left + 1 : 0;
  }

  Ref<MxDocument> doc;
  Ref<Map> map;
};

TEST_F(MapFrameTest, ANewDocumentsPageHoldsTheFocusMapInAFrameInsideItsMargin) {
  const auto& layout = doc->PageLayout();
  ASSERT_EQ(layout->ElementCount(), 1);
  const auto frame = Frame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->Map(), map);
  const auto shape = Cast<Envelope>(frame->Geometry());
  const double m = MxDocument::kPageMargin;
  EXPECT_DOUBLE_EQ(shape->XMin(), m);
  EXPECT_DOUBLE_EQ(shape->YMin(), m);
  EXPECT_DOUBLE_EQ(shape->XMax(), layout->PageWidth() - m);
  EXPECT_DOUBLE_EQ(shape->YMax(), layout->PageHeight() - m);
  // Its bounds are the frame with its one-point border.
  Envelope bounds;
  frame->QueryBounds(*layout->ScreenDisplay(), bounds);
  const double halfPoint = 2.54 / 72 / 2;
  EXPECT_NEAR(bounds.XMin(), m - halfPoint, 1e-9);
  EXPECT_NEAR(bounds.YMax(), layout->PageHeight() - m + halfPoint, 1e-9);

  // The frame follows the focus map; a copy shows the same map; it takes no point.
  auto other = New<Map>();
  doc->SetFocusMap(other);
  EXPECT_EQ(frame->Map(), other);
  EXPECT_EQ(layout->ElementCount(), 1);
  EXPECT_EQ(CloneOf<MapFrame>(frame)->Map(), other);
  EXPECT_EQ(ErrorOf([&] { frame->SetGeometry(New<Point>(1, 1)); }), kErrInvalidCall);
  // It belongs to its page: no file holds one.
  ObjectOutStream out;
  EXPECT_EQ(ErrorOf([&] { out.WriteObject(frame); }), kErrInvalidCall);
}

TEST_F(MapFrameTest, DrawsTheMapAsItsViewDoesAboutItsCentreClippedToTheFrame) {
  const Picture page = RenderPageLayout(*doc->PageLayout());
  page.SavePng((std::filesystem::temp_directory_path() / "grafuna_map_frame.png").string());
  const Picture view = RenderMapView(*map);
  // The map's centre is the frame's, which is the page's: the squares lie where the view has
  // them relative to its centre, as large as there.
  EXPECT_EQ(FromCentre(page, 0.5, 0.5), kBlue);
  EXPECT_EQ(FromCentre(page, 100.5, 0.5), kRed);
  const int cx = page.Width() / 2, cy = page.Height() / 2;
  EXPECT_EQ(RunWidth(page, cx, cy, kBlue), RunWidth(view, 200, 150, kBlue));
  EXPECT_EQ(RunWidth(page, cx + 100, cy, kRed), RunWidth(view, 300, 150, kRed));
  EXPECT_EQ(RunWidth(page, cx, cy, kBlue), 32);  // 24 points

  // The green square crosses the frame's right edge: drawn up to it, the margin stays white.
  const int frameRight = static_cast<int>((21.0 - MxDocument::kPageMargin) * kPixelsPerCm);
  EXPECT_EQ(page.Pixel(frameRight - 5, cy), kGreen);
  int margin = 0, border = 0;
  for (int y = 0; y < page.Height(); ++y)
    for (int x = 0; x < page.Width(); ++x) {
      const bool inside = x >= 36 && x <= 40 + 718 && y >= 36 && y <= 40 + 1047;
      if (!inside) margin += page.Pixel(x, y) != kWhite;
    }
  EXPECT_EQ(margin, 0) << "nothing drawn outside the frame";
  // The border: dark at the frame's edges, white just outside.
  for (const auto& [x, y] : {std::pair{37, cy}, {frameRight, cy - 200}, {cx, 37}})
    border += (page.Pixel(x, y) & 0xFF) < 0x80;
  EXPECT_EQ(border, 3);
  EXPECT_EQ(page.Pixel(34, cy), kWhite);
}

// What is out of view is judged in the page's pixels: a square just inside the frame's left
// edge, far from the page's own left edge by the margin, is drawn.
TEST_F(MapFrameTest, ASymbolJustInsideTheFramesEdgeIsDrawn) {
  const double frameLeft = MxDocument::kPageMargin * kPixelsPerCm;
  const double redCentre = frameLeft + 3;  // the 16-pixel red square reaches 8 pixels either way
  const double fromPageCentre = redCentre - 794 / 2.0;
  map->Screen()->DisplayTransformation()->SetCenter((100 - fromPageCentre) * kMetresPerPixel, 0);
  const Picture page = RenderPageLayout(*doc->PageLayout());
  EXPECT_EQ(FromCentre(page, fromPageCentre + 3, 0.5), kRed);
  EXPECT_EQ(page.Pixel(static_cast<int>(frameLeft) - 3, page.Height() / 2), kWhite);
}

TEST_F(MapFrameTest, PanningZoomingAndTheReferenceScaleShowInTheFrame) {
  struct Case {
    const char* what;
    std::function<void(Map&)> change;
    double redAt;   // pixels right of the frame's centre
    int blueWidth;  // pixels
  };
  const std::vector<Case> cases = {
      {"panned east by 100 pixels",
       [](Map& m) { m.Screen()->DisplayTransformation()->SetCenter(100 * kMetresPerPixel, 0); },
       0.5, 32},
      {"zoomed in twice: sizes in points hold", [](Map& m) { m.SetMapScale(5000); }, 200.5, 32},
      {"a reference scale of 1:20,000", [](Map& m) { m.SetReferenceScale(20000); }, 100.5, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& t = *map->Screen()->DisplayTransformation();
    t.SetCenter(0, 0);
    map->SetMapScale(10000);
    map->SetReferenceScale(0);
    c.change(*map);
    const Picture page = RenderPageLayout(*doc->PageLayout());
    EXPECT_EQ(FromCentre(page, c.redAt, 0.5), kRed);
    const Picture view = RenderMapView(*map);
    double bx = 0, by = 0;
    t.FromMapPoint(0, 0, bx, by);
    const int cx = page.Width() / 2 + static_cast<int>(std::lround(bx - 200));
    EXPECT_EQ(RunWidth(page, cx, page.Height() / 2, kBlue), c.blueWidth);
    EXPECT_EQ(RunWidth(view, static_cast<int>(bx), 150, kBlue), c.blueWidth) << "as the view";
  }
}

TEST_F(MapFrameTest, TheExportedSvgPageDrawsTheFramedMap) {
  const auto path = std::filesystem::temp_directory_path() / "grafuna_map_frame_test.svg";
  ExportPageLayout(*doc->PageLayout(), path.string());
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove(path);
  EXPECT_NE(text.str().find("fill:rgb(0%,0%,100%)"), std::string::npos) << "the blue square";
  EXPECT_NE(text.str().find("clip"), std::string::npos) << "clipped to the frame";
}

}  // namespace
}  // namespace platform
