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
    case 1:  // east
      return {(wp + wc) / 2 + d, 0};
    case 2:  // north-east, from the corner
      return {(wp + wc) / 2 + ca, hp / 2 + sa};
    case 3:  // north-east, on the circle
      return {(c * wp + wc) / 2 + c * d, s * wp / 2 + s * d};
    case 4:  // north
      return {0, hp / 2 + d};
    case 6:  // north-west, from the corner
      return {-(wp + wc) / 2 - ca, hp / 2 + sa};
    case 7:  // north-west, on the circle
      return {-(c * wp + wc) / 2 - c * d, s * wp / 2 + s * d};
    case 8:  // west
      return {-(wp + wc) / 2 - d, 0};
    case 9:  // south-west, on the circle
      return {-(c * wp + wc) / 2 - c * d, -s * wp / 2 - hc - s * d};
    case 10:  // south-west, from the corner
      return {-(wp + wc) / 2 - ca, -hp / 2 - hc - sa};
    case 11:  // south
      return {0, -hp / 2 - hc - d};
    case 12:  // south-east, on the circle
      return {(c * wp + wc) / 2 + c * d, -s * wp / 2 - hc - s * d};
    case 13:  // south-east, from the corner
      return {(wp + wc) / 2 + ca, -hp / 2 - hc - sa};
    default:  // 0, 5, negative codes and codes above 13: no offset
      return {0, 0};
  }
}

}  // namespace Plotvik
