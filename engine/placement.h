#pragma once
// How far a new chart moves from the feature's anchor to stand at its place around the
// feature's symbol.

#include <array>
#include <cstdint>

#include "platform/geometry/geometry.h"

namespace Plotvik {

// ChartPositionCode: where the run puts each chart. A code not named here (a negative one
// reaching the offset, or one above 14) places the chart with no offset.
enum ChartPositionCode : int16_t {
  // Refresh only: on the anchor of the old chart of the same key, in another sub-layer (-2)
  // or in the chart sub-layer itself (-1); with no offset when the key has no old chart.
  kPlaceOverOldChartLayer = -2,
  kPlaceKeepOldPlacement = -1,
  kPlaceNoOffset = 0,
  // Around the feature's symbol: the four sides, and each diagonal from the corner of the
  // symbol's box and on the circle around the symbol.
  kPlaceEast = 1,
  kPlaceNorthEastCorner = 2,
  kPlaceNorthEastCircle = 3,
  kPlaceNorth = 4,
  kPlaceCentre = 5,  // no offset
  kPlaceNorthWestCorner = 6,
  kPlaceNorthWestCircle = 7,
  kPlaceWest = 8,
  kPlaceSouthWestCircle = 9,
  kPlaceSouthWestCorner = 10,
  kPlaceSouth = 11,
  kPlaceSouthEastCircle = 12,
  kPlaceSouthEastCorner = 13,
  // Create mode with the placement over the old charts (from a parameter file): no offset.
  kPlaceOverOldChartLayerCreating = 14,
};

// Offsets (dx, dy) in map units for a position code; only the widths and heights of the two
// bounds are read. Negative codes, 0, 5 and codes above 13 give no offset.
std::array<double, 2> GetChartOffset(const platform::Envelope& symbolBounds,
                                     const platform::Envelope& chartBounds, int16_t code,
                                     double distance);

}  // namespace Plotvik
