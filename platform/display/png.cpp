// PNG encoding through libpng with fast settings: zlib's run-length strategy at level 1 over
// rows filtered against the row above, which takes a map picture's empty areas almost for
// free, and a palette for pictures of few colours (a byte a pixel instead of three). Several
// times as fast as cairo's writer on a large map, at a similar size.
#include "platform/display/png.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <cstring>

#include "platform/runtime/error.h"

namespace platform {

namespace {

constexpr const char* kSource = "Picture";

// The colours of a picture that has few, by their pixel value.
class Palette {
 public:
  static constexpr size_t kMaxColours = 256;
  // The index of the pixel's colour, added when new; false when the palette is full.
  bool Find(uint32_t pixel, uint8_t& index) {
    for (size_t slot = Hash(pixel);; slot = (slot + 1) % kSlots) {
      if (slots_[slot] < 0) {
        if (colours_.size() == kMaxColours) return false;
        slots_[slot] = static_cast<int16_t>(colours_.size());
        colours_.push_back(pixel);
      }
      if (colours_[static_cast<size_t>(slots_[slot])] == pixel) {
        index = static_cast<uint8_t>(slots_[slot]);
        return true;
      }
    }
  }
  const std::vector<uint32_t>& Colours() const { return colours_; }

 private:
  static constexpr size_t kSlots = 1024;  // never more than a quarter full
  static size_t Hash(uint32_t pixel) { return (pixel * 2654435761u) >> 22; }
  static std::array<int16_t, kSlots> Empty() {
    std::array<int16_t, kSlots> slots;
    slots.fill(-1);
    return slots;
  }
  std::array<int16_t, kSlots> slots_ = Empty();
  std::vector<uint32_t> colours_;
};

// What the encoding takes from one look at the picture: the rows that repeat the row above
// (converted once, and zeros once filtered), whether every pixel is opaque, and the palette
// when there are at most 256 colours.
struct Image {
  const uint8_t* data = nullptr;
  int width = 0, height = 0, stride = 0;
  std::vector<bool> repeats;
  bool opaque = true;
  bool paletted = true;
  Palette palette;

  const uint32_t* Row(int y) const { return reinterpret_cast<const uint32_t*>(data + y * stride); }
  void Survey();
};

void Image::Survey() {
  repeats.assign(static_cast<size_t>(height), false);
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  uint8_t index = 0;
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = Row(y);
    if (y > 0 && std::memcmp(row, Row(y - 1), rowBytes) == 0) {
      repeats[static_cast<size_t>(y)] = true;
      continue;
    }
    // Without a branch per pixel, so that the compiler can vectorise it.
    uint32_t alphas = 0xFF000000;
    for (int x = 0; x < width; ++x) alphas &= row[x];
    opaque = opaque && alphas == 0xFF000000;
    for (int x = 0; x < width && paletted; ++x)
      if (x == 0 || row[x] != row[x - 1]) paletted = palette.Find(row[x], index);
  }
}

// cairo's pixels are premultiplied, PNG's are not: the same rounding as cairo's writer.
uint8_t Unpremultiplied(uint32_t channel, uint32_t alpha) {
  return static_cast<uint8_t>((channel * 255 + alpha / 2) / alpha);
}

// A pixel as PNG's red, green, blue and alpha.
void ToRgba(uint32_t p, uint8_t* out) {
  const uint32_t a = p >> 24;
  if (a == 0) {
    std::memset(out, 0, 4);
  } else if (a == 0xFF) {
    out[0] = static_cast<uint8_t>(p >> 16), out[1] = static_cast<uint8_t>(p >> 8);
    out[2] = static_cast<uint8_t>(p), out[3] = 0xFF;
  } else {
    out[0] = Unpremultiplied((p >> 16) & 0xFF, a), out[1] = Unpremultiplied((p >> 8) & 0xFF, a);
    out[2] = Unpremultiplied(p & 0xFF, a), out[3] = static_cast<uint8_t>(a);
  }
}

void ConvertRow(Image& image, int y, uint8_t* out) {
  const uint32_t* row = image.Row(y);
  uint8_t index = 0;
  for (int x = 0; x < image.width; ++x) {
    const uint32_t p = row[x];
    if (image.paletted) {
      if (x == 0 || p != row[x - 1]) image.palette.Find(p, index);
      *out++ = index;
    } else if (image.opaque) {
      *out++ = static_cast<uint8_t>(p >> 16);
      *out++ = static_cast<uint8_t>(p >> 8);
      *out++ = static_cast<uint8_t>(p);
    } else {
      ToRgba(p, out);
      out += 4;
    }
  }
}

void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bool appended = true;
  try {
    bytes->insert(bytes->end(), data, data + length);
  } catch (...) {
    appended = false;
  }
  if (!appended) png_error(png, "out of memory");
}

void NoFlush(png_structp) {}
// libpng's own handlers print; a failure here is raised by EncodePng instead.
[[noreturn]] void FailQuietly(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void NoWarning(png_structp, png_const_charp) {}

// Everything libpng may leave by its error jump lives here, below the frame that set it.
[[gnu::noinline]] void WriteImage(png_structp png, png_infop info, Image& image, uint8_t* row,
                                  std::vector<uint8_t>* bytes) {
  png_set_write_fn(png, bytes, AppendToBytes, NoFlush);
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  const int colourType = image.paletted ? PNG_COLOR_TYPE_PALETTE
                         : image.opaque ? PNG_COLOR_TYPE_RGB
                                        : PNG_COLOR_TYPE_RGB_ALPHA;
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  if (image.paletted) {
    // The colours unpremultiplied, with their alpha when any is not opaque.
    png_color colours[Palette::kMaxColours];
    png_byte alphas[Palette::kMaxColours];
    const auto& pixels = image.palette.Colours();
    for (size_t i = 0; i < pixels.size(); ++i) {
      uint8_t rgba[4];
      ToRgba(pixels[i], rgba);
      colours[i] = {rgba[0], rgba[1], rgba[2]};
      alphas[i] = rgba[3];
    }
    const int count = static_cast<int>(pixels.size());
    png_set_PLTE(png, info, colours, count);
    if (!image.opaque) png_set_tRNS(png, info, alphas, count, nullptr);
  }
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    if (!image.repeats[static_cast<size_t>(y)]) ConvertRow(image, y, row);
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
}

// False when libpng failed. Holds nothing that the error jump would skip destroying.
bool Write(png_structp png, png_infop info, Image& image, uint8_t* row,
           std::vector<uint8_t>* bytes) {
  if (setjmp(png_jmpbuf(png))) return false;
  WriteImage(png, info, image, row, bytes);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(cairo_surface_t* surface) {
  if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
    Raise(kErrInvalidCall, kSource, "Only 32-bit ARGB pictures are encoded as PNG");
  cairo_surface_flush(surface);
  Image image;
  image.data = cairo_image_surface_get_data(surface);
  image.width = cairo_image_surface_get_width(surface);
  image.height = cairo_image_surface_get_height(surface);
  image.stride = cairo_image_surface_get_stride(surface);
  if (!image.data || image.width < 1 || image.height < 1)
    Raise(kErrFileIo, kSource, "Cannot encode the picture as PNG");
  image.Survey();

  std::vector<uint8_t> bytes;
  std::vector<uint8_t> row(static_cast<size_t>(image.width) * 4);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, FailQuietly, NoWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool written = info && Write(png, info, image, row.data(), &bytes);
  png_destroy_write_struct(&png, &info);
  if (!written) Raise(kErrFileIo, kSource, "Cannot encode the picture as PNG");
  return bytes;
}

}  // namespace platform
