#pragma once
// Font selection and text measuring shared by text bounds and text drawing, so that text is
// measured with exactly the font it is drawn with: cairo's text API on fontconfig, with the
// font's family name, bold and italic, and unhinted metrics (sizes scale linearly).

#include <cairo.h>

#include <string>

#include "platform/display/color.h"
#include "platform/display/display_transformation.h"
#include "platform/geometry/geometry.h"

namespace platform {

class TextSymbol;

// Makes the font cairo's current font at the given size in the context's user units.
void SelectTextFont(cairo_t* cr, const StdFont& font, double sizeInDeviceUnits);

// Width (advance), ascent and descent of a text, in points. Ascent and descent are those of
// the font, so that an empty text still has a height.
struct TextMetrics {
  double width = 0;
  double ascent = 0;
  double descent = 0;
};
TextMetrics MeasureText(const StdFont& font, double sizePoints, const std::string& text);

// Where a text symbol's text goes when drawn at a point, in map units: the start of its
// baseline (drawing moves there, then rotates by the symbol's angle about it) and the box of
// the text before rotation, placed by the symbol's alignments.
struct TextLayout {
  double originX = 0, originY = 0;
  double width = 0, ascent = 0, descent = 0;
  Envelope box;
};
TextLayout LayoutText(const TextSymbol& symbol, const DisplayTransformation& t, const Point& at);

}  // namespace platform
