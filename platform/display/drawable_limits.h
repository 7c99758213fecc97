#pragma once
// What a map can draw: the bounds against which every reader of a stranger's file (symbols
// and elements in any object stream, parameter files, the map parameters a graphics-layer
// file restores) checks sizes, widths, scales, pictures and font names. A value beyond them
// loads with success and then leaves no picture of the map to be made, or one that takes
// hours and gigabytes: such a file is refused with one message and changes nothing.

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/system/persist.h"

namespace platform {

struct DrawableLimits {
  // Sizes in points: text and marker sizes, bar widths, chart sizes, depths, gaps, dash and
  // fill separations. 2000 points are 70 cm on paper, larger than any page.
  static constexpr double kMaxSizePoints = 2000;
  // Line widths in points (lines, outlines, leaders): wider lines hide what they outline.
  static constexpr double kMaxLineWidthPoints = 100;
  // Map scales (1 : scale) and reference scales (0: none): from a view of a room's corner to
  // one of the whole earth in a finger's width.
  static constexpr double kMinMapScale = 1;
  static constexpr double kMaxMapScale = 1e10;
  // A picture fill's scale of its picture, both ways.
  static constexpr double kMinPictureScale = 1e-3;
  static constexpr double kMaxPictureScale = 1e3;
  // A picture fill's picture decodes to 4 bytes a pixel: 64 MB at most.
  static constexpr uint64_t kMaxPicturePixels = uint64_t{1} << 24;
  // Characters of a font name: the host's face names hold 31 (32 with the terminating NUL).
  static constexpr int64_t kMaxFontNameLength = 31;

  static bool SizeOk(double points) {
    return std::isfinite(points) && points >= 0 && points <= kMaxSizePoints;
  }
  // A signed length in points (an offset, a gap): its magnitude is a size.
  static bool OffsetOk(double points) {
    return std::isfinite(points) && std::abs(points) <= kMaxSizePoints;
  }
  static bool LineWidthOk(double points) {
    return std::isfinite(points) && points >= 0 && points <= kMaxLineWidthPoints;
  }
  static bool MapScaleOk(double scale) {
    return std::isfinite(scale) && scale >= kMinMapScale && scale <= kMaxMapScale;
  }
  static bool ReferenceScaleOk(double scale) { return scale == 0 || MapScaleOk(scale); }
  static bool PictureScaleOk(double scale) {
    return std::isfinite(scale) && scale >= kMinPictureScale && scale <= kMaxPictureScale;
  }
  static bool FontNameOk(const std::string& name);
};

// Stream readers of the bounded kinds: each rejects the stream (321) naming what and why.
double ReadSize(ObjectInStream& in, const char* what);
double ReadOffset(ObjectInStream& in, const char* what);
double ReadLineWidth(ObjectInStream& in, const char* what);
double ReadPictureScale(ObjectInStream& in, const char* what);

}  // namespace platform
