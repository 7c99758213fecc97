#pragma once
// A drawing target: a cairo context with the display transformation that maps map units to
// its device pixels.

#include <cairo.h>

#include "platform/display/display_transformation.h"

namespace platform {

class Canvas {
 public:
  Canvas(cairo_t* cr, const DisplayTransformation& transformation)
      : cr_(cr), transformation_(transformation) {}
  cairo_t* Cairo() const { return cr_; }
  const DisplayTransformation& Transformation() const { return transformation_; }

 private:
  cairo_t* cr_;
  const DisplayTransformation& transformation_;
};

}  // namespace platform
