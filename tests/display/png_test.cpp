// The PNG of a picture reads back to the very pixels cairo's own writer gives: opaque pictures
// as RGB, pictures with transparency as RGBA.
#include "platform/display/png.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/display/symbol_picture.h"

namespace platform {
namespace {

// The premultiplied pixels of a PNG, as cairo reads it.
std::vector<uint32_t> Decoded(const std::vector<uint8_t>& png) {
  struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
  } reader{png};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(
      [](void* closure, unsigned char* data, unsigned int length) {
        auto* r = static_cast<Reader*>(closure);
        if (length > r->bytes.size() - r->at) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, r->bytes.data() + r->at, length);
        r->at += length;
        return CAIRO_STATUS_SUCCESS;
      },
      &reader);
  std::vector<uint32_t> pixels;
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    const int width = cairo_image_surface_get_width(surface);
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(
          cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface));
      // An RGB picture reads as opaque 24-bit pixels: compare them with their alpha.
      for (int x = 0; x < width; ++x)
        pixels.push_back(cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24
                             ? row[x] | 0xFF000000u
                             : row[x]);
    }
  }
  cairo_surface_destroy(surface);
  return pixels;
}

std::vector<uint32_t> Raw(const Picture& picture) {
  cairo_surface_flush(picture.Surface());
  std::vector<uint32_t> pixels;
  for (int y = 0; y < picture.Height(); ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(picture.Surface()) +
                                          y * cairo_image_surface_get_stride(picture.Surface()));
    pixels.insert(pixels.end(), row, row + picture.Width());
  }
  return pixels;
}

std::vector<uint8_t> CairoPng(const Picture& picture) {
  std::vector<uint8_t> bytes;
  EXPECT_EQ(cairo_surface_write_to_png_stream(picture.Surface(), AppendToBytes, &bytes),
            CAIRO_STATUS_SUCCESS);
  return bytes;
}

// Random premultiplied pixels, with the given share of opaque ones, drawn from `colours`
// colours (any when 0); every fifth row repeats the row above.
Picture Noise(double opaqueShare, size_t colours) {
  std::mt19937 random(11);
  std::uniform_int_distribution<uint32_t> byte(0, 255);
  std::bernoulli_distribution opaque(opaqueShare);
  const auto pixel = [&] {
    const uint32_t a = opaque(random) ? 255 : byte(random);
    // Premultiplied: no channel above its alpha.
    auto channel = [&] { return a == 0 ? 0 : byte(random) % (a + 1); };
    return a << 24 | channel() << 16 | channel() << 8 | channel();
  };
  std::vector<uint32_t> palette;
  while (palette.size() < colours) {
    const uint32_t p = pixel();
    if (std::find(palette.begin(), palette.end(), p) == palette.end()) palette.push_back(p);
  }
  Picture picture(61, 37, 0xFFFFFF);
  cairo_surface_flush(picture.Surface());
  uint8_t* data = cairo_image_surface_get_data(picture.Surface());
  const int stride = cairo_image_surface_get_stride(picture.Surface());
  size_t drawn = 0;  // the first pixels take each colour once, so that all of them are used
  for (int y = 0; y < picture.Height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    const auto* above = reinterpret_cast<const uint32_t*>(data + (y - 1) * stride);
    for (int x = 0; x < picture.Width(); ++x) {
      if (y % 5 == 4) {
        row[x] = above[x];
      } else {
        row[x] = colours == 0 ? pixel() : palette[drawn < colours ? drawn : random() % colours];
        ++drawn;
      }
    }
  }
  cairo_surface_mark_dirty(picture.Surface());
  return picture;
}

TEST(EncodePng, ReadsBackAsCairosOwnWriterDoes) {
  const struct {
    const char* what;
    double opaqueShare;
    size_t colours;
    uint8_t colorType;  // byte 25 of the file: 2 RGB, 3 palette, 6 RGBA
  } cases[] = {
      {"opaque", 1.0, 0, 2},
      {"partly transparent", 0.7, 0, 6},
      {"mostly transparent", 0, 0, 6},
      {"few opaque colours", 1.0, 5, 3},
      {"few colours, some transparent", 0.5, 7, 3},
      {"as many colours as a palette holds", 0.9, 256, 3},
      {"one colour more", 1.0, 257, 2},
  };
  for (const auto& c : cases) {
    const Picture picture = Noise(c.opaqueShare, c.colours);
    const std::vector<uint8_t> png = picture.ToPng();
    ASSERT_GT(png.size(), 25u) << c.what;
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG") << c.what;
    EXPECT_EQ(png[25], c.colorType) << c.what;
    const auto pixels = Decoded(png);
    ASSERT_EQ(pixels.size(), 61u * 37u) << c.what;
    EXPECT_EQ(pixels, Decoded(CairoPng(picture))) << c.what;
    if (c.opaqueShare == 1.0) {
      EXPECT_EQ(pixels, Raw(picture)) << "lossless";
    }
  }
}

}  // namespace
}  // namespace platform
