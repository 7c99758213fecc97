// What a stream may hold of symbols a map must draw: sizes, line widths, picture scales,
// picture sizes and font names beyond what a map can draw are refused at load; and a picture
// fill decodes its picture once, for all of its copies.
#include "platform/display/drawable_limits.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/display/symbol_picture.h"
#include "platform/display/symbols.h"
#include "tests/display/draw_probe.h"

using namespace platform;

namespace {

// The symbol written and read back; the error's description, empty when it loads.
std::string LoadError(const Ref<Object>& symbol) {
  ObjectOutStream out;
  out.WriteObject(symbol);
  try {
    ObjectInStream in(out.Bytes());
    in.ReadObject();
    return {};
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), kErrBadFileFormat) << e.Description();
    return e.Description();
  }
}

template <class T>
Ref<Object> With(const std::function<void(T&)>& change) {
  auto symbol = New<T>();
  change(*symbol);
  return symbol;
}

Ref<Object> Outlined(double width) {
  return With<SimpleFillSymbol>([width](SimpleFillSymbol& fill) {
    auto outline = New<SimpleLineSymbol>();
    outline->SetWidth(width);
    fill.SetOutline(outline);
  });
}

Ref<Object> Font(const std::string& name, double size) {
  return With<TextSymbol>([&](TextSymbol& text) {
    auto font = New<StdFont>();
    font->Name = name;
    font->Size = size;
    text.SetFont(font);
    text.SetSize(10);
  });
}

// A PNG's signature and header chunk, declaring a picture of that size; no pixels follow.
std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                              0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(v >> shift));
  png.insert(png.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  return png;
}

Ref<Object> PictureFill(std::vector<uint8_t> png, double xScale, double yScale) {
  return With<PictureFillSymbol>([&](PictureFillSymbol& fill) {
    fill.PictureData = std::move(png);
    fill.XScale = xScale;
    fill.YScale = yScale;
  });
}

TEST(DrawableLimits, StreamsRefuseWhatAMapCannotDraw) {
  struct Case {
    const char* name;
    Ref<Object> symbol;
    const char* refused;  // in the error's description; null: it loads
  };
  const std::string longName(32, 'F');
  const Case cases[] = {
      {"text of 10 points", Font("Arial", 10), nullptr},
      {"text of a million points", With<TextSymbol>([](TextSymbol& t) { t.SetSize(1e6); }),
       "text size"},
      {"text of 1e308 points", With<TextSymbol>([](TextSymbol& t) { t.SetSize(1e308); }),
       "text size"},
      {"font of 1e308 points", Font("Arial", 1e308), "font size"},
      {"font name of 31 characters", Font(std::string(31, 'F'), 10), nullptr},
      {"font name of 32 characters", Font(longName, 10), "font name"},
      {"font name of 10 MB", Font(std::string(10'000'000, 'F'), 10), "font name"},
      {"outline of 1 point", Outlined(1), nullptr},
      {"outline of a million points", Outlined(1e6), "line width"},
      {"outline of -1 point", Outlined(-1), "line width"},
      {"marker of 1e30 points",
       With<SimpleMarkerSymbol>([](SimpleMarkerSymbol& m) { m.SetSize(1e30); }), "marker size"},
      {"bar of 1e308 points", With<BarChartSymbol>([](BarChartSymbol& b) { b.SetWidth(1e308); }),
       "bar width"},
      {"picture scaled 2 by 0.5", PictureFill({}, 2, 0.5), nullptr},
      {"picture scaled 1e-300", PictureFill({}, 1e-300, 1), "picture scale"},
      {"picture scaled 1e300", PictureFill({}, 1, 1e300), "picture scale"},
      {"picture of 4096 x 4096", PictureFill(PngHeader(4096, 4096), 1, 1), nullptr},
      {"picture of 8000 x 8000", PictureFill(PngHeader(8000, 8000), 1, 1), "picture of"},
      {"picture of 65536 x 65536", PictureFill(PngHeader(65536, 65536), 1, 1), "picture of"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string error = LoadError(c.symbol);
    if (!c.refused) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(c.refused), std::string::npos) << error;
    }
  }
}

TEST(DrawableLimits, APictureFillDecodesOnceForAllItsCopies) {
  const auto fill = New<PictureFillSymbol>();
  fill->PictureData = Picture(4, 4, draw_probe::kWhite).ToPng();
  const auto decoded = [](const Ref<PictureFillSymbol>& symbol) {
    cairo_surface_t* surface = symbol->DecodedPicture();
    if (surface) cairo_surface_destroy(surface);  // the symbol keeps its own reference
    return surface;
  };

  cairo_surface_t* first = decoded(fill);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(first), 4);
  EXPECT_EQ(decoded(fill), first) << "a second draw";
  const auto copy = CloneOf(fill);
  ASSERT_NE(copy, fill);
  EXPECT_EQ(decoded(copy), first) << "a copy";

  // A copy given another picture decodes its own; the original keeps its picture.
  copy->PictureData = Picture(2, 3, draw_probe::kWhite).ToPng();
  cairo_surface_t* changed = decoded(copy);
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(cairo_image_surface_get_height(changed), 3);
  EXPECT_EQ(decoded(fill), first);

  copy->PictureData = {1, 2, 3};
  EXPECT_EQ(decoded(copy), nullptr) << "bytes that are no picture";
  copy->PictureData = PngHeader(8000, 8000);
  EXPECT_EQ(decoded(copy), nullptr) << "a picture too large to decode";
}

}  // namespace
