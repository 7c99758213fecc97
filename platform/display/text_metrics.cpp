// Text measuring through a scratch cairo context with the font text is drawn with.
#include "platform/display/text_metrics.h"

#include <algorithm>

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

cairo_path_t* TextOutline(const StdFont& font, const std::string& line) {
  cairo_t* cr = ScratchContext();
  SelectTextFont(cr, font, kMaxGlyphPixels);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_text_path(cr, ToValidUtf8(line).c_str());
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_new_path(cr);
  return path;
}

std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

TextMetrics MeasureText(const StdFont& font, double sizePoints, const std::string& text) {
  TextMetrics m;
  m.lines = TextLines(text);
  m.lineWidths.assign(m.lines.size(), 0.0);
  if (!(sizePoints > 0)) return m;
  cairo_t* cr = ScratchContext();
  SelectTextFont(cr, font, sizePoints);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  m.ascent = fe.ascent, m.descent = fe.descent, m.lineHeight = fe.height;
  for (size_t i = 0; i < m.lines.size(); ++i) {
    if (m.lines[i].empty()) continue;
    cairo_text_extents_t te;
    cairo_text_extents(cr, ToValidUtf8(m.lines[i]).c_str(), &te);
    m.lineWidths[i] = te.x_advance;
    m.width = std::max(m.width, te.x_advance);
  }
  return m;
}

namespace {

// Where a line of that width starts, aligned on the point's x.
double LineStart(HAlign align, double at, double width) {
  switch (align) {
    case HAlign::Center:
      return at - width / 2;
    case HAlign::Right:
      return at - width;
    default:  // Left and Full start at the point
      return at;
  }
}

}  // namespace

TextLayout LayoutText(const TextSymbol& symbol, const DisplayTransformation& t, const Point& at) {
  const TextMetrics m = MeasureText(*symbol.FontRef(), symbol.Size(), symbol.Text());
  TextLayout l;
  l.width = t.FromPoints(m.width);
  l.ascent = t.FromPoints(m.ascent);
  l.descent = t.FromPoints(m.descent);
  const double lineHeight = t.FromPoints(m.lineHeight);
  const double below = lineHeight * static_cast<double>(m.lines.size() - 1);
  switch (symbol.VerticalAlignment()) {
    case VAlign::Top:
      l.originY = at.Y() - l.ascent;
      break;
    case VAlign::Center:
      l.originY = at.Y() + (l.ascent + l.descent + below) / 2 - l.ascent;
      break;
    case VAlign::Bottom:
      l.originY = at.Y() + l.descent + below;
      break;
    default:  // Baseline
      l.originY = at.Y();
      break;
  }
  const HAlign align = symbol.HorizontalAlignment();
  for (size_t i = 0; i < m.lines.size(); ++i) {
    l.lines.push_back({m.lines[i], LineStart(align, at.X(), t.FromPoints(m.lineWidths[i])),
                       l.originY - lineHeight * static_cast<double>(i)});
  }
  l.originX = l.lines.front().originX;
  const double left = LineStart(align, at.X(), l.width);
  l.box.PutCoords(left, l.originY - below - l.descent, left + l.width, l.originY + l.ascent);
  return l;
}

}  // namespace platform

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps its configuration and font patterns for the life of the process and frees
// them only on an explicit FcFini, which is unsafe while any cairo font is alive. LeakSanitizer
// would report that one-time memory in every program that measures or draws text. The same
// holds for D-Bus, which Qt's platform plugins connect to once and keep until the process ends.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
#endif
