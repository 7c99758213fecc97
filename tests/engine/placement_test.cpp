#include "engine/placement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::Envelope;

constexpr double kR2 = 1.4142135623730951;    // 2 sin 45 = 2 cos 45
constexpr double kCosA = 0.4472135954999579;  // angle of a chart twice as wide as high
constexpr double kSinA = 0.8944271909999159;

struct Case {
  int16_t code;
  double wp, hp, wc, hc, d;
  double dx, dy;
};

// Symbol 2 x 2 and chart 6 x 3 at distance 1 unless a row says otherwise.
const Case kCases[] = {
    {0, 2, 2, 6, 3, 1, 0, 0},
    {5, 2, 2, 6, 3, 1, 0, 0},
    {14, 2, 2, 6, 3, 1, 0, 0},
    {-1, 2, 2, 6, 3, 1, 0, 0},
    {-2, 2, 2, 6, 3, 1, 0, 0},
    {-7, 2, 2, 6, 3, 1, 0, 0},
    {1, 2, 2, 6, 3, 1, 5, 0},
    {2, 2, 2, 6, 3, 1, 4 + kCosA, 1 + kSinA},
    {3, 2, 2, 6, 3, 1, 3 + kR2, kR2},
    {4, 2, 2, 6, 3, 1, 0, 2},
    {6, 2, 2, 6, 3, 1, -4 - kCosA, 1 + kSinA},
    {7, 2, 2, 6, 3, 1, -3 - kR2, kR2},
    {8, 2, 2, 6, 3, 1, -5, 0},
    {9, 2, 2, 6, 3, 1, -3 - kR2, -3 - kR2},
    {10, 2, 2, 6, 3, 1, -4 - kCosA, -4 - kSinA},
    {11, 2, 2, 6, 3, 1, 0, -5},
    {12, 2, 2, 6, 3, 1, 3 + kR2, -3 - kR2},
    {13, 2, 2, 6, 3, 1, 4 + kCosA, -4 - kSinA},
    // No distance: the chart's left edge on the symbol box's right edge.
    {1, 2, 2, 6, 3, 0, 4, 0},
    // A negative distance moves the chart over the symbol.
    {1, 2, 2, 6, 3, -1, 3, 0},
    {11, 2, 2, 6, 3, -1, 0, -3},
    // A square chart leaves the corner at 45 degrees.
    {2, 2, 2, 4, 4, 2, 3 + kR2, 1 + kR2},
    // A symbol without extent: the circle shrinks to the distance.
    {3, 0, 0, 6, 3, 2, 3 + kR2, kR2},
    // A chart of no height: the corner codes go straight up or down from the corner.
    {2, 2, 2, 6, 0, 1, 4, 2},
    {6, 2, 2, 6, 0, 1, -4, 2},
    {10, 2, 2, 6, 0, 1, -4, -2},
    {13, 2, 2, 6, 0, 1, 4, -2},
};

TEST(GetChartOffsetTest, EveryCode) {
  for (const auto& c : kCases) {
    // Only the sizes count, not where the boxes lie.
    const Envelope symbol(100, 200, 100 + c.wp, 200 + c.hp);
    const Envelope chart(-50, 7, -50 + c.wc, 7 + c.hc);
    const auto offset = Plotvik::GetChartOffset(symbol, chart, c.code, c.d);
    EXPECT_NEAR(offset[0], c.dx, 1e-9) << "code " << c.code << " d " << c.d << " hc " << c.hc;
    EXPECT_NEAR(offset[1], c.dy, 1e-9) << "code " << c.code << " d " << c.d << " hc " << c.hc;
  }
}

}  // namespace
