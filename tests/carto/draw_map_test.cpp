// The map view and the page layout drawn in order, and their export to PNG and SVG.
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <string>

#include "platform/carto/export.h"
#include "platform/carto/ogr_layer.h"
#include "tests/display/draw_probe.h"
#include "tests/support/error_of.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using draw_probe::kWhite;

// Colours hold red in the low byte and blue in the high one, so red is 0x0000FF here, while
// cairo's own pixels hold it as 0xFF0000. A plain 0 in the tests below is black.
constexpr int32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kYellow = 0x00FFFF;

Ref<SimpleMarkerSymbol> Square(double size, int32_t rgb) {
  auto m = New<SimpleMarkerSymbol>();
  m->Style = MarkerStyle::Square;
  m->SetSize(size);
  auto c = New<RgbColor>();
  c->SetRGB(rgb);
  m->SetColor(c);
  return m;
}

Ref<MarkerElement> SquareAt(double x, double y, double size, int32_t rgb) {
  auto e = New<MarkerElement>();
  e->SetGeometry(New<Point>(x, y));
  e->SetSymbol(Square(size, rgb));
  return e;
}

// A square turned by a NaN angle: cairo's context fails on its invalid matrix.
Ref<MarkerElement> TurnedByNaN() {
  auto turned = Square(10, kBlue);
  turned->SetAngle(std::numeric_limits<double>::quiet_NaN());
  auto e = New<MarkerElement>();
  e->SetGeometry(New<Point>(0, 0));
  e->SetSymbol(turned);
  return e;
}

// A point layer of one feature at (x, y) drawn in a square of the given size and colour.
Ref<FeatureLayer> PointLayer(double x, double y, double size, int32_t rgb) {
  Fields fields;
  fields.AddField(Field("FID", FieldType::OID));
  fields.AddField(Field("Shape", FieldType::Geometry));
  auto fc = New<FeatureClass>("points", GeomType::Point, std::move(fields));
  // The shape goes in before Store, so that the stored feature has its point when the layer is
  // drawn.
  auto f = fc->CreateFeature();
  f->SetShape(New<Point>(x, y));
  fc->Store(f);
  auto layer = New<FeatureLayer>();
  layer->SetFeatureClass(fc);
  auto renderer = New<SimpleRenderer>();
  renderer->SetSymbol(Square(size, rgb));
  layer->SetRenderer(renderer);
  return layer;
}

// A map of 400 x 300 pixels at 1:10,000 around (0, 0): a pixel is 2.65 metres and a point
// 4/3 pixel.
Ref<Map> SmallMap() {
  auto map = New<Map>();
  auto& t = *map->Screen()->DisplayTransformation();
  t.SetDeviceFrame(400, 300);
  t.SetCenter(0, 0);
  map->SetMapScale(10000);
  return map;
}

// Reads the pixel under a map point through the map's own display transformation. The answer fits
// only a picture rendered at the size of the map's device frame. The casts cut off the fraction,
// so 200.5 reads column 200.
int32_t PixelAtMap(const Picture& p, const Map& map, double x, double y) {
  double px, py;
  map.Screen()->DisplayTransformation()->FromMapPoint(x, y, px, py);
  return p.Pixel(static_cast<int>(px), static_cast<int>(py));
}

TEST(DrawMap, DrawsLayersBottomFirstThenGraphicsInContainerOrder) {
  auto map = SmallMap();
  const double px = 10000 * 0.0254 / 96;  // metres per pixel
  // Squares of 60, 48, 36, 24 and 12 points (80 ... 16 pixels) on one spot; each later one is
  // drawn over the earlier, so rings of every colour show around the centre.
  auto bottom = PointLayer(0, 0, 60, kYellow);
  auto top = PointLayer(0, 0, 48, kRed);
  map->AddLayer(bottom);
  map->AddLayer(top);  // index 0: on top
  map->BasicGraphicsLayer()->AddElement(SquareAt(0, 0, 36, kGreen), 0);
  // The sub-layer is tied to the top feature layer, yet its elements are expected above the basic
  // layer's own element, which was added before it.
  auto sub = map->BasicGraphicsLayer()->AddLayer("towns_charts", top);
  sub->AddElement(SquareAt(0, 0, 24, kBlue), 0);
  sub->AddElement(SquareAt(0, 0, 12, 0), 0);
  Picture p = RenderMapView(*map);
  ASSERT_EQ(p.Width(), 400);
  ASSERT_EQ(p.Height(), 300);
  struct Probe {
    // The squares reach 8, 16, 24, 32 and 40 pixels from the centre, half of their widths. Each
    // offset falls inside one ring: 20.5 lies between 16 and 24 and must be green, 45.5 lies past
    // 40 and must be background. A change of a square's size needs new offsets.
    double pixels;  // right of the centre
    int32_t color;
    const char* what;
  };
  for (const Probe& probe :
       {Probe{0.5, 0, "last element of the sub-layer"},
        Probe{10.5, kBlue, "first element of the sub-layer"},
        Probe{20.5, kGreen, "the basic graphics layer's own element"},
        Probe{28.5, kRed, "the top layer"}, Probe{36.5, kYellow, "the bottom layer"},
        Probe{45.5, kWhite, "the background"}}) {
    // The map centre falls on the corner between four pixels, at (200, 150). The offsets of half a
    // pixel put each probe in the middle of a pixel, so a small rounding error can't tip the cast
    // into the neighbour.
    EXPECT_EQ(PixelAtMap(p, *map, probe.pixels * px, 0.5 * px), probe.color) << probe.what;
  }

  // Hidden layers and sub-layers are not drawn.
  top->SetVisible(false);
  // With both hidden, the black, blue and red squares must go. The centre then shows the green
  // element of the basic layer, and the spot at 28.5 pixels, red before, shows the yellow layer
  // underneath.
  sub->SetVisible(false);
  Picture hidden = RenderMapView(*map);
  EXPECT_EQ(PixelAtMap(hidden, *map, 0.5 * px, 0.5 * px), kGreen);
  EXPECT_EQ(PixelAtMap(hidden, *map, 28.5 * px, 0.5 * px), kYellow);
}

// Gives each test an own folder under the system's temporary directory, named after the test, so
// that files of one test can't be mistaken for those of another.
class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("draw_export_test_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was broken off may have left its folder behind. It is removed first, because the
    // tests check that certain files don't exist; a missing folder is no error here.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

// Returns the whole file as text. A file that can't be opened gives an empty string, so a missing
// export shows up as a failed comparison in the caller.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using testing_support::ErrorOf;

TEST_F(ExportTest, WritesTheMapViewAsPngAndSvg) {
  auto map = SmallMap();
  map->AddLayer(PointLayer(0, 0, 30, kRed));
  ExportMapView(*map, Path("map.png"));
  // The upper-case ending checks that the format is chosen without regard to case, and that the
  // file keeps the name exactly as given.
  ExportMapView(*map, Path("map.SVG"));

  cairo_surface_t* png = cairo_image_surface_create_from_png(Path("map.png").c_str());
  // On failure cairo returns a surface in an error state, not null, so the status has to be
  // checked before the pixels are touched.
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 400);
  EXPECT_EQ(cairo_image_surface_get_height(png), 300);
  // Cairo asks for a flush before its pixel memory is read directly.
  cairo_surface_flush(png);
  auto* data = cairo_image_surface_get_data(png);
  int stride = cairo_image_surface_get_stride(png);
  auto pixel = [&](int x, int y) {
    // The stride counts bytes and may exceed four times the width, so the row is found on the byte
    // pointer before the cast to 32-bit pixels. The mask drops the top byte, which holds alpha or
    // is unused.
    return reinterpret_cast<uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
  };
  EXPECT_EQ(pixel(200, 150), 0xFF0000u) << "the red marker in the middle (cairo's ARGB)";
  EXPECT_EQ(pixel(10, 10), 0xFFFFFFu) << "the white background";
  cairo_surface_destroy(png);

  std::string svg = ReadText(Path("map.SVG"));
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // text begins with the XML declaration.
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("width=\"400px\""), std::string::npos);
  EXPECT_NE(svg.find("fill:rgb(100%,0%,0%)"), std::string::npos) << "the red marker";
  EXPECT_FALSE(fs::exists(Path("map.png.tmp")));
}

// A view of thousands of elements is written to its SVG in parts as it is drawn; the file is
// still one document whose every reference names an id it defines once, and it holds every
// glyph and marker drawn, in order.
TEST_F(ExportTest, ALargeSvgIsOneDocumentWithItsOwnIds) {
  auto map = SmallMap();
  constexpr int kLabels = 4500;
  for (int i = 0; i < kLabels; ++i) {
    auto label = New<TextElement>();
    label->SetGeometry(New<Point>((i % 90) * 10.0 - 450, (i / 90) * 10.0 - 250));
    label->SetText(i % 2 ? "AB" : "C");
    map->BasicGraphicsLayer()->AddElement(label, 0);
  }
  map->BasicGraphicsLayer()->AddElement(SquareAt(0, 0, 30, kRed), 0);
  ExportMapView(*map, Path("many.svg"));
  const std::string svg = ReadText(Path("many.svg"));

  const auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_EQ(count("<?xml"), 1u);
  EXPECT_EQ(count("<svg"), 1u);
  EXPECT_EQ(count("</svg>"), 1u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  EXPECT_EQ(count("<use "), static_cast<size_t>(kLabels / 2 * 3)) << "every glyph drawn";
  EXPECT_EQ(svg.rfind("fill:rgb(100%,0%,0%)") > svg.rfind("<use "), true) << "the marker last";

  std::set<std::string> ids;
  for (size_t at = svg.find(" id=\""); at != std::string::npos; at = svg.find(" id=\"", at + 1)) {
    const size_t from = at + 5;
    EXPECT_TRUE(ids.insert(svg.substr(from, svg.find('"', from) - from)).second)
        << "one definition of " << svg.substr(from, svg.find('"', from) - from);
  }
  for (const std::string mark : {"href=\"#", "url(#"}) {
    for (size_t at = svg.find(mark); at != std::string::npos; at = svg.find(mark, at + 1)) {
      const size_t from = at + mark.size();
      const std::string id = svg.substr(from, svg.find_first_of("\")", from) - from);
      EXPECT_TRUE(ids.count(id)) << "a reference to " << id << " that nothing defines";
    }
  }
}

// The export counts what it has drawn of all it draws: the features of the layers and the
// elements of the graphics layers, hidden ones left out.
TEST_F(ExportTest, ReportsTheItemsDrawnOfTheTotal) {
  auto map = SmallMap();
  map->AddLayer(PointLayer(0, 0, 10, kRed));
  auto hidden = PointLayer(0, 0, 10, kRed);
  hidden->SetVisible(false);
  map->AddLayer(hidden);
  map->BasicGraphicsLayer()->AddElement(SquareAt(10, 10, 5, kBlue), 0);
  const auto sub = map->BasicGraphicsLayer()->AddLayer("more", nullptr);
  sub->AddElement(SquareAt(20, 20, 5, kGreen), 0);
  sub->AddElement(SquareAt(30, 30, 5, kGreen), 0);
  for (const char* name : {"count.png", "count.svg"}) {
    std::vector<std::pair<int64_t, int64_t>> reports;
    ExportMapView(*map, Path(name),
                  [&](int64_t done, int64_t total) { reports.emplace_back(done, total); });
    EXPECT_EQ(reports, (std::vector<std::pair<int64_t, int64_t>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}))
        << name;
  }
}

TEST_F(ExportTest, RejectsUnknownFormatsAndPathsItCannotWrite) {
  auto map = SmallMap();
  // An unknown or missing ending is the caller's mistake and gives kErrInvalidCall. A known ending
  // in a folder that doesn't exist gives kErrFileIo.
  EXPECT_EQ(ErrorOf([&] { ExportMapView(*map, Path("map.jpg")); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([&] { ExportMapView(*map, Path("map")); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([&] { ExportMapView(*map, Path("no/such/folder/map.png")); }), kErrFileIo);
  // The refusal must come without leaving a file at the rejected path.
  EXPECT_FALSE(fs::exists(Path("map.jpg")));
}

// A bad element costs only itself: the rest of the view is drawn (cairo's context, once in an
// error state, would silently drop everything after it), and the export names the element and
// the reason instead of writing a picture with it missing. An old file at the path stays as it
// was.
TEST_F(ExportTest, DrawingThatFailsIsAnErrorWithItsReason) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto invalidTransform = TurnedByNaN();
  const struct {
    const char* what;
    Ref<IElement> bad;
    const char* reason;
  } cases[] = {
      {"NaN coordinate", SquareAt(nan, nan, 10, kBlue), "a coordinate is not a finite number"},
      {"invalid transform", invalidTransform, "invalid matrix (not invertible)"},
  };
  for (const auto& c : cases) {
    auto map = SmallMap();
    map->BasicGraphicsLayer()->AddElement(SquareAt(-60, 0, 30, kGreen), 0);
    map->BasicGraphicsLayer()->AddElement(c.bad, 0);
    map->BasicGraphicsLayer()->AddElement(SquareAt(60, 0, 30, kRed), 0);
    for (const char* name : {"map.png", "map.svg"}) {
      std::ofstream(Path(name)) << "old";
      std::string description;
      try {
        ExportMapView(*map, Path(name));
      } catch (const Error& e) {
        EXPECT_EQ(e.Number(), kErrFileIo) << c.what << " " << name;
        description = e.Description();
      }
      EXPECT_EQ(description,
                std::string("Cannot draw the view: element 2 of the basic graphics: ") + c.reason)
          << c.what << " " << name;
      EXPECT_EQ(ReadText(Path(name)), "old") << c.what << " " << name;
    }
    EXPECT_EQ(ErrorOf([&] { RenderMapView(*map); }), kErrFileIo) << c.what;
    // Drawn for a window, the picture holds everything else; the failure is told apart.
    std::vector<std::string> failures;
    const Picture picture = RenderMapView(*map, failures);
    ASSERT_EQ(failures.size(), 1u) << c.what;
    EXPECT_EQ(failures[0], std::string("element 2 of the basic graphics: ") + c.reason);
    EXPECT_EQ(PixelAtMap(picture, *map, -60, 0), kGreen) << c.what;
    EXPECT_EQ(PixelAtMap(picture, *map, 60, 0), kRed) << c.what;
  }
}

// A position whose pixels are beyond a double (a finite coordinate far out, zoomed in) lies out
// of the view: it is left out, not a failure, and a line through the view from there is drawn.
TEST_F(ExportTest, WhatLiesBeyondTheDevicesReachIsOutOfViewNotAFailure) {
  auto map = SmallMap();
  map->SetMapScale(1);  // 3,780 pixels a metre: 1e306 metres is beyond a double of pixels
  auto line = New<SimpleLineSymbol>();
  line->SetColor(MakeRgb(255, 0, 0));
  line->SetWidth(4);
  auto through = New<LineElement>();
  auto path = New<Polyline>();
  path->AddPath({Point(-1e306, 0.01), Point(1e306, 0.01)});
  through->SetGeometry(path);
  through->SetSymbol(line);
  map->BasicGraphicsLayer()->AddElement(SquareAt(1e306, 0, 30, kBlue), 0);
  map->BasicGraphicsLayer()->AddElement(SquareAt(-1e306, -1e306, 30, kBlue), 0);
  map->BasicGraphicsLayer()->AddElement(through, 0);
  map->BasicGraphicsLayer()->AddElement(SquareAt(0, 0, 3, kGreen), 0);
  for (const char* name : {"far.png", "far.svg"}) {
    EXPECT_EQ(ErrorOf([&] { ExportMapView(*map, Path(name)); }), 0) << name;
  }
  const Picture picture = RenderMapView(*map);
  EXPECT_EQ(PixelAtMap(picture, *map, 0, 0), kGreen);
  EXPECT_EQ(PixelAtMap(picture, *map, 0.03, 0.01), kRed);
  EXPECT_EQ(PixelAtMap(picture, *map, 0.03, -0.01), kWhite);
}

// An SVG is written in parts as it is drawn: a part whose element fails is written on, and the
// export names the element. A map in the page's frame names its element on the page.
TEST_F(ExportTest, AFailureInAnEarlySvgPartOrInAFramedMapIsNamed) {
  const auto invalidTransform = TurnedByNaN();
  auto map = SmallMap();
  map->BasicGraphicsLayer()->AddElement(SquareAt(-60, 0, 30, kGreen), 0);
  map->BasicGraphicsLayer()->AddElement(invalidTransform, 0);
  // Enough elements after it for several parts.
  for (int i = 0; i < 600; ++i) map->BasicGraphicsLayer()->AddElement(SquareAt(60, 0, 30, kRed), 0);
  const std::string reason = "invalid matrix (not invertible)";
  std::ofstream(Path("parts.svg")) << "old";
  try {
    ExportMapView(*map, Path("parts.svg"));
    ADD_FAILURE() << "exported";
  } catch (const Error& e) {
    EXPECT_EQ(e.Description(), "Cannot draw the view: element 2 of the basic graphics: " + reason);
  }
  EXPECT_EQ(ReadText(Path("parts.svg")), "old");

  PageLayout layout;
  layout.AddElement(New<MapFrame>(map, Envelope(1, 1, 10, 10)), 0);
  try {
    ExportPageLayout(layout, Path("page.svg"));
    ADD_FAILURE() << "exported";
  } catch (const Error& e) {
    EXPECT_NE(
        e.Description().find("element 1 of the page: element 2 of the basic graphics: " + reason),
        std::string::npos)
        << e.Description();
  }
}

TEST_F(ExportTest, DrawsThePageLayoutWithItsElements) {
  PageLayout layout;
  auto box = New<PolygonElement>();
  box->SetGeometry(New<Envelope>(2, 3, 5, 6));  // centimetres from the page's lower left
  auto fill = New<SimpleFillSymbol>();
  fill->SetColor(MakeRgb(0, 0, 255));
  // Without an outline nothing is painted beyond the box's edges, so the white probes outside it
  // are not disturbed.
  fill->SetOutline(nullptr);
  box->SetSymbol(fill);
  layout.AddElement(box, 0);
  Picture page = RenderPageLayout(layout);
  // A4 at 96 dots per inch.
  EXPECT_EQ(page.Width(), 794);
  // The page is 21 by 29.7 cm: 21 / 2.54 * 96 is 793.7 and 29.7 / 2.54 * 96 is 1122.5, both
  // rounded to whole pixels.
  EXPECT_EQ(page.Height(), 1123);
  const double perCm = 96 / 2.54;
  // Page coordinates grow upwards and pixel rows downwards, hence the subtraction from the height.
  // The point (3.5, 4.5) becomes column 132 and row 952.
  auto at = [&](double xcm, double ycm) {
    return page.Pixel(static_cast<int>(xcm * perCm), static_cast<int>(page.Height() - ycm * perCm));
  };
  EXPECT_EQ(at(3.5, 4.5), kBlue);
  // Half a centimetre left of the box; the next probe is half a centimetre above it.
  EXPECT_EQ(at(1.5, 4.5), kWhite);
  EXPECT_EQ(at(3.5, 6.5), kWhite);
  ExportPageLayout(layout, Path("page.svg"));
  EXPECT_NE(ReadText(Path("page.svg")).find("<svg"), std::string::npos);
}

// Bounds measured on the layout's own display are those of the exported page: a text of 24
// points there is 24 points on the page, and its ink lies inside its bounds.
TEST_F(ExportTest, PageLayoutBoundsEncloseWhatThePageShows) {
  PageLayout layout;
  auto text = New<TextElement>();
  text->SetText("Legend");
  auto symbol = New<TextSymbol>();
  symbol->SetSize(24);
  text->SetSymbol(symbol);
  text->SetGeometry(New<Point>(10, 10));
  layout.AddElement(text, 0);

  Envelope bounds;
  text->QueryBounds(*layout.ScreenDisplay(), bounds);
  const DisplayTransformation t = PageTransformation(layout);
  double left, top, right, bottom;
  // The upper edge in page units is the smaller pixel row, so YMax goes with top and YMin with
  // bottom.
  t.FromMapPoint(bounds.XMin(), bounds.YMax(), left, top);
  t.FromMapPoint(bounds.XMax(), bounds.YMin(), right, bottom);
  // 24 points are 32 pixels. The tolerance of 60 percent accepts 12.8 to 51.2, as the line height
  // depends on the font.
  EXPECT_NEAR(bottom - top, 24 * 96 / 72.0, 24 * 96 / 72.0 * 0.6);  // about a line of 24 pt

  Picture page = RenderPageLayout(layout);
  // The ink box starts inside out, so the first inked pixel sets all four sides. If there is none,
  // x1 stays -1 and the assertion after the loops stops the test.
  int x0 = page.Width(), y0 = page.Height(), x1 = -1, y1 = -1;
  for (int y = 0; y < page.Height(); ++y) {
    for (int x = 0; x < page.Width(); ++x) {
      if (page.Pixel(x, y) == kWhite) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  ASSERT_GE(x1, 0) << "nothing drawn";
  // Leaves room for antialiased edges and rounding. The + 1 below turns the index of the last
  // inked pixel into its outer edge.
  const double margin = 1.5;
  EXPECT_GE(x0, left - margin);
  EXPECT_LE(x1 + 1, right + margin);
  EXPECT_GE(y0, top - margin);
  EXPECT_LE(y1 + 1, bottom + margin);
  EXPECT_GT(x1 - x0, (right - left) * 0.7);  // the bounds are the text's, not a larger box
}

TEST_F(ExportTest, DrawsAPointDatasetWithItsSimpleMarker) {
  // The stream is a temporary that closes with this statement, so the file is complete before it
  // is opened as a layer.
  std::ofstream(Path("towns.geojson"))
      << R"({"type": "FeatureCollection", "name": "towns", "features": [
{"type": "Feature", "properties": {"NAME": "Velovo", "POP": 12.5},
 "geometry": {"type": "Point", "coordinates": [0, 0]}},
{"type": "Feature", "properties": {"NAME": "Korinka", "POP": null},
 "geometry": {"type": "Point", "coordinates": [100, 50]}}]})";
  OgrPointLayer data = OpenOgrPointLayer(Path("towns.geojson"));
  EXPECT_EQ(data.layer->Name(), "towns");
  ASSERT_TRUE(data.spatialReference);
  EXPECT_EQ(data.spatialReference->Name(), "WGS 84") << "GeoJSON's own, without a crs member";
  auto renderer = As<SimpleRenderer>(data.layer->Renderer());
  ASSERT_TRUE(renderer);
  EXPECT_TRUE(As<SimpleMarkerSymbol>(renderer->Symbol()));
  auto map = SmallMap();
  map->AddLayer(data.layer);
  Picture p = RenderMapView(*map);
  // The colour is taken from the default marker itself, so the test keeps working if that default
  // changes.
  int32_t marker = DefaultPointMarker()->Color()->RGB();
  EXPECT_EQ(PixelAtMap(p, *map, 0, 0), marker);
  // The point (100, 50) is about 38 pixels right of the centre and 19 above it. Its null POP must
  // not keep it from being drawn.
  EXPECT_EQ(PixelAtMap(p, *map, 100, 50), marker);
  EXPECT_EQ(PixelAtMap(p, *map, 50, 25), kWhite);
}

}  // namespace
}  // namespace platform
