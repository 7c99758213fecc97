#pragma once
// How far a new chart moves from the feature's anchor to stand at its place around the
// feature's symbol.

#include <array>
#include <cstdint>

#include "platform/geometry/geometry.h"

namespace Plotvik {

// Offsets (dx, dy) in map units for a position code; only the widths and heights of the two
// bounds are read. Negative codes, 0, 5 and codes above 13 give no offset.
std::array<double, 2> GetChartOffset(const platform::Envelope& symbolBounds,
                                     const platform::Envelope& chartBounds, int16_t code,
                                     double distance);

}  // namespace Plotvik
