#pragma once
// Font selection and text measuring shared by text bounds and text drawing, so that text is
// measured with exactly the font it is drawn with: cairo's text API on fontconfig, with the
// font's family name, bold and italic, and unhinted metrics (sizes scale linearly).

#include <cairo.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/display/color.h"
#include "platform/display/display_transformation.h"
#include "platform/geometry/geometry.h"

namespace platform {

class TextSymbol;

// Makes the font cairo's current font at the given size in the context's user units.
void SelectTextFont(cairo_t* cr, const StdFont& font, double sizeInDeviceUnits);

// Text larger than this many device pixels is drawn from its outlines instead of through the
// font engine, which refuses sizes past 16 bits of pixels and would render huge glyph images.
inline constexpr double kMaxGlyphPixels = 1024;
// The outline of one line of text set at kMaxGlyphPixels (unhinted, so that it scales up
// exactly), its baseline starting at the origin; the caller owns it (cairo_path_destroy).
cairo_path_t* TextOutline(const StdFont& font, const std::string& line);

// The lines of a text: it breaks at every "\r\n" and every "\n", which are not drawn. A text
// without breaks is one line, an empty text one empty line.
std::vector<std::string> TextLines(std::string_view text);

// A text measured in points: the advance of each line and of the widest, the font's ascent and
// descent (so that an empty text still has a height) and the distance from one line's
// baseline to the next.
struct TextMetrics {
  double width = 0;
  double ascent = 0;
  double descent = 0;
  double lineHeight = 0;
  std::vector<std::string> lines;
  std::vector<double> lineWidths;
};
TextMetrics MeasureText(const StdFont& font, double sizePoints, const std::string& text);

// Where a text symbol's text goes when drawn at a point, in map units: the start of its first
// line's baseline (drawing moves there, then rotates by the symbol's angle about it), the
// start of every line's baseline, and the box of the text before rotation, placed by the
// symbol's alignments. Lines run downwards, each aligned on its own; the vertical alignment
// places the block of lines as a whole (baseline: the first line's).
struct TextLayout {
  struct Line {
    std::string text;
    double originX = 0, originY = 0;
  };
  double originX = 0, originY = 0;
  double width = 0, ascent = 0, descent = 0;
  std::vector<Line> lines;
  Envelope box;
};
TextLayout LayoutText(const TextSymbol& symbol, const DisplayTransformation& t, const Point& at);

}  // namespace platform
