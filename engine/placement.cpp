#include "engine/placement.h"

#include <cmath>

namespace Plotvik {

std::array<double, 2> GetChartOffset(const platform::Envelope& symbolBounds,
                                     const platform::Envelope& chartBounds, int16_t code,
                                     double distance) {
  const double wp = symbolBounds.Width(), hp = symbolBounds.Height();
  const double wc = chartBounds.Width(), hc = chartBounds.Height();
  const double d = distance;
  const double diagonal = 4 * std::atan(1.0) * 45 / 180;
  const double c = std::cos(diagonal), s = std::sin(diagonal);
  // The corner codes leave the symbol's corner along the chart's own diagonal. atan2 keeps a
  // chart of no height defined (straight up or down) instead of dividing by its height.
  const double a = std::atan2(wc, hc);
  const double ca = d * std::cos(a), sa = d * std::sin(a);

  switch (code) {
    case kPlaceEast:
      return {(wp + wc) / 2 + d, 0};
    case kPlaceNorthEastCorner:
      return {(wp + wc) / 2 + ca, hp / 2 + sa};
    case kPlaceNorthEastCircle:
      return {(c * wp + wc) / 2 + c * d, s * wp / 2 + s * d};
    case kPlaceNorth:
      return {0, hp / 2 + d};
    case kPlaceNorthWestCorner:
      return {-(wp + wc) / 2 - ca, hp / 2 + sa};
    case kPlaceNorthWestCircle:
      return {-(c * wp + wc) / 2 - c * d, s * wp / 2 + s * d};
    case kPlaceWest:
      return {-(wp + wc) / 2 - d, 0};
    case kPlaceSouthWestCircle:
      return {-(c * wp + wc) / 2 - c * d, -s * wp / 2 - hc - s * d};
    case kPlaceSouthWestCorner:
      return {-(wp + wc) / 2 - ca, -hp / 2 - hc - sa};
    case kPlaceSouth:
      return {0, -hp / 2 - hc - d};
    case kPlaceSouthEastCircle:
      return {(c * wp + wc) / 2 + c * d, -s * wp / 2 - hc - s * d};
    case kPlaceSouthEastCorner:
      return {(wp + wc) / 2 + ca, -hp / 2 - hc - sa};
    default:  // kPlaceNoOffset, kPlaceCentre, negative codes and codes above 13
      return {0, 0};
  }
}

}  // namespace Plotvik
