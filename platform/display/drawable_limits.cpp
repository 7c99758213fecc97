/*
 * Reads one number from a stream and refuses it when its check in DrawableLimits says no, with a
 * message naming the quantity, the value and the allowed range. The public readers share one
 * helper and differ only in the check and range they pass to it.
 */
#include "platform/display/drawable_limits.h"

#include "platform/runtime/vb.h"

namespace platform {

namespace {

double ReadChecked(ObjectInStream& in, const char* what, bool (*ok)(double), double low,
                   double high) {
  const double v = in.ReadDouble();
  // The check alone decides; low and high only fill the message, so a changed limit must reach
  // both. NaN is refused too, since the checks passed here begin with isfinite.
  if (!ok(v)) {
    in.Fail(std::string(what) + " " + Trim(NumberToText(v)) + " is beyond what a map can draw (" +
            Trim(NumberToText(low)) + " to " + Trim(NumberToText(high)) + ")");
  }
  return v;
}

}  // namespace

bool DrawableLimits::FontNameOk(const std::string& name) { return Len(name) <= kMaxFontNameLength; }

double ReadSize(ObjectInStream& in, const char* what) {
  return ReadChecked(in, what, &DrawableLimits::SizeOk, 0, DrawableLimits::kMaxSizePoints);
}

double ReadOffset(ObjectInStream& in, const char* what) {
  return ReadChecked(in, what, &DrawableLimits::OffsetOk, -DrawableLimits::kMaxSizePoints,
                     DrawableLimits::kMaxSizePoints);
}

double ReadLineWidth(ObjectInStream& in, const char* what) {
  return ReadChecked(in, what, &DrawableLimits::LineWidthOk, 0,
                     DrawableLimits::kMaxLineWidthPoints);
}

double ReadPictureScale(ObjectInStream& in, const char* what) {
  return ReadChecked(in, what, &DrawableLimits::PictureScaleOk, DrawableLimits::kMinPictureScale,
                     DrawableLimits::kMaxPictureScale);
}

}  // namespace platform
