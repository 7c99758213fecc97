#include "command/button_bitmap.h"

#include <cairo.h>

#include "platform/runtime/vb.h"

namespace {

// Bitmap 101, 32 x 32 pixels: four bars (red, blue, magenta, green) on a black horizontal axis
// beside a black vertical axis with tick marks, over a white grid ruled in grey.
platform::Picture DrawBitmap101() {
  platform::Picture picture(32, 32, platform::RGB(255, 255, 255));
  cairo_t* cr = cairo_create(picture.Surface());
  const auto fill = [cr](int x, int y, int w, int h, int r, int g, int b) {
    cairo_set_source_rgb(cr, r / 255.0, g / 255.0, b / 255.0);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
  };
  for (int i = 0; i < 32; i += 4) {
    fill(i, 0, 1, 32, 192, 192, 192);
    fill(0, i, 32, 1, 192, 192, 192);
  }
  const struct {
    int x, top, r, g, b;
  } bars[] = {{7, 12, 255, 0, 0}, {13, 6, 0, 0, 255}, {19, 16, 255, 0, 255}, {25, 9, 0, 128, 0}};
  for (const auto& bar : bars) fill(bar.x, bar.top, 5, 28 - bar.top, bar.r, bar.g, bar.b);
  fill(3, 28, 29, 1, 0, 0, 0);  // horizontal axis
  fill(4, 2, 1, 27, 0, 0, 0);   // vertical axis
  for (int y = 4; y < 28; y += 4) fill(2, y, 2, 1, 0, 0, 0);
  cairo_destroy(cr);
  cairo_surface_flush(picture.Surface());
  return picture;
}

}  // namespace

platform::Ref<platform::StdPicture> LoadButtonBitmap() {
  return platform::New<platform::StdPicture>(DrawBitmap101());
}
