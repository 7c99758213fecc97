// Conversions between the platform's pictures, colours and fonts and Qt's.
#include "platform/forms/qt/qt_convert.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "platform/forms/design.h"
#include "platform/forms/form_picture.h"
#include "platform/runtime/vb.h"

namespace platform::qt {

// Copies pictures, colours, fonts and lengths between the platform's form and Qt's. Platform
// colour numbers keep red in the low byte, so 0x0000FF is red, while Qt's pixel words keep red
// above green and blue; the conversions therefore go channel by channel. ToPixmap builds on
// ToImage, and FromImage goes the other way by writing straight into the memory of the picture's
// cairo surface.
QImage ToImage(const Picture& picture, int32_t maskRgb) {
  QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
  for (int y = 0; y < picture.Height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < picture.Width(); ++x) {
      const int32_t rgb = picture.Pixel(x, y);
      row[x] = rgb == maskRgb
                   ? qRgba(0, 0, 0, 0)
                   : qRgba(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF, picture.Alpha(x, y));
    }
  }
  return image;
}

QPixmap ToPixmap(const StdPicture& picture, int32_t maskRgb) {
  return QPixmap::fromImage(ToImage(picture.Image(), maskRgb));
}

Picture FromImage(const QImage& image) {
  // An empty image still gives a picture of one pixel, which keeps the fill colour because the
  // loops below do not run.
  Picture picture(std::max(1, image.width()), std::max(1, image.height()), 0xFFFFFF);
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Cairo must finish pending drawing before its pixel memory is touched directly.
  cairo_surface_flush(picture.Surface());
  unsigned char* data = cairo_image_surface_get_data(picture.Surface());
  const int stride = cairo_image_surface_get_stride(picture.Surface());
  for (int y = 0; y < argb.height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    auto* to = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < argb.width(); ++x) {
      // Composed over the white page: both layouts are premultiplied 0xAARRGGBB words.
      const QRgb p = from[x];
      const uint32_t a = static_cast<uint32_t>(qAlpha(p));
      // A premultiplied channel already holds its share of the colour, so only the white's share
      // is added. Half-transparent red with alpha 128 has red 128 and gives 128 + 127 = 255, with
      // green and blue at 127. A channel never exceeds alpha, so the sum stays within 255 and
      // cannot spill into its neighbour.
      auto over = [a](int c) { return static_cast<uint32_t>(c) + (255 - a); };
      to[x] = 0xFF000000u | (over(qRed(p)) << 16) | (over(qGreen(p)) << 8) | over(qBlue(p));
    }
  }
  // Tells cairo that the pixels changed behind its back, so that it drops anything it cached.
  cairo_surface_mark_dirty(picture.Surface());
  return picture;
}

QColor ToColor(int32_t oleColor) {
  const int32_t rgb = ResolveColor(oleColor);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

int32_t ToRgb(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

QFont ToFont(const StdFont& font) {
  // The pictures' face at the pictures' pixel size, whatever dots per inch the screen claims,
  // so that a caption takes the room on screen that it takes in the design.
  QFont f(Q(FormFontFace(font)));
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi =
      screen && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 96;
  // Qt turns points back into pixels by the same dpi, which cancels out: 16 pixels are 12 points
  // at 96 dpi and 8 points at 144.
  f.setPointSizeF(FormFontPixels(font) * 72 / dpi);
  f.setBold(font.Bold);
  f.setItalic(font.Italic);
  f.setUnderline(font.Underline);
  f.setStrikeOut(font.Strikethrough);
  return f;
}

StdFont FromFont(const QFont& font) {
  StdFont f;
  f.Name = S(font.family());
  f.Size = font.pointSizeF();
  f.Bold = font.bold();
  f.Italic = font.italic();
  f.Underline = font.underline();
  f.Strikethrough = font.strikeOut();
  return f;
}

int Pixels(int32_t twips) {
  // Divides as double so that the fraction survives until rounding; halves go away from zero, so
  // 1.5 pixels become 2 and -1.5 become -2.
  return static_cast<int>(std::lround(twips / static_cast<double>(kTwipsPerPixel)));
}

float Twips(double pixels) { return static_cast<float>(pixels * kTwipsPerPixel); }

}  // namespace platform::qt
