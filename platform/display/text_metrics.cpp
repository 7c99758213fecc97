// Text measuring through a scratch cairo context with the font text is drawn with.
#include "platform/display/text_metrics.h"

#include "platform/display/symbols.h"
#include "platform/runtime/vb.h"

namespace platform {

void SelectTextFont(cairo_t* cr, const StdFont& font, double sizeInDeviceUnits) {
  cairo_select_font_face(cr, ToValidUtf8(font.Name).c_str(),
                         font.Italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         font.Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, sizeInDeviceUnits);
  // Unhinted metrics: a text measured in points and drawn in pixels keeps its proportions.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

namespace {

// One scratch context for every measurement (texts are measured on the UI thread, often).
cairo_t* ScratchContext() {
  struct Scratch {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    ~Scratch() {
      cairo_destroy(cr);
      cairo_surface_destroy(surface);
    }
  };
  thread_local Scratch scratch;
  return scratch.cr;
}

}  // namespace

TextMetrics MeasureText(const StdFont& font, double sizePoints, const std::string& text) {
  TextMetrics m;
  if (!(sizePoints > 0)) return m;
  cairo_t* cr = ScratchContext();
  SelectTextFont(cr, font, sizePoints);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  m.ascent = fe.ascent, m.descent = fe.descent;
  if (!text.empty()) {
    cairo_text_extents_t te;
    cairo_text_extents(cr, ToValidUtf8(text).c_str(), &te);
    m.width = te.x_advance;
  }
  return m;
}

TextLayout LayoutText(const TextSymbol& symbol, const DisplayTransformation& t, const Point& at) {
  TextMetrics m = MeasureText(*symbol.FontRef(), symbol.Size(), symbol.Text());
  TextLayout l;
  l.width = t.FromPoints(m.width);
  l.ascent = t.FromPoints(m.ascent);
  l.descent = t.FromPoints(m.descent);
  switch (symbol.HorizontalAlignment()) {
    case HAlign::Center:
      l.originX = at.X() - l.width / 2;
      break;
    case HAlign::Right:
      l.originX = at.X() - l.width;
      break;
    default:  // Left and Full start at the point
      l.originX = at.X();
      break;
  }
  switch (symbol.VerticalAlignment()) {
    case VAlign::Top:
      l.originY = at.Y() - l.ascent;
      break;
    case VAlign::Center:
      l.originY = at.Y() + (l.descent - l.ascent) / 2;
      break;
    case VAlign::Bottom:
      l.originY = at.Y() + l.descent;
      break;
    default:  // Baseline
      l.originY = at.Y();
      break;
  }
  l.box.PutCoords(l.originX, l.originY - l.descent, l.originX + l.width, l.originY + l.ascent);
  return l;
}

}  // namespace platform

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps its configuration and font patterns for the life of the process and frees
// them only on an explicit FcFini, which is unsafe while any cairo font is alive. LeakSanitizer
// would report that one-time memory in every program that measures or draws text.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
