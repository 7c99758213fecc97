// Points to map units, map units to device pixels, and what the transformation refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/display/display_transformation.h"
#include "platform/display/drawable_limits.h"

using namespace platform;

TEST(DisplayTransformation, FromPointsUsesReferenceScaleAndMapUnits) {
  struct Case {
    const char* name;
    double scale, referenceScale, metersPerUnit;
    double points, mapUnits;
  };
  const Case cases[] = {
      // 72 points are an inch: 0.0254 m on paper, times the scale on the ground.
      {"current scale", 1000, 0, 1, 72, 25.4},
      {"reference scale wins", 1000, 5000, 1, 72, 127},
      {"feet", 1000, 0, 0.3048, 72, 25.4 / 0.3048},
      {"kilometres, reference scale", 2000, 10000, 1000, 7.2, 0.0254},
      {"zero", 1000, 0, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayTransformation t;
    t.SetScale(c.scale);
    t.SetReferenceScale(c.referenceScale);
    t.SetMetersPerUnit(c.metersPerUnit);
    EXPECT_NEAR(t.FromPoints(c.points), c.mapUnits, 1e-12);
    EXPECT_NEAR(t.ToPoints(c.mapUnits), c.points, 1e-9);
    // Pixels follow the current scale, never the reference scale.
    EXPECT_NEAR(t.PixelsPerMapUnit(), 96 / 0.0254 * c.metersPerUnit / c.scale, 1e-12);
  }
}

TEST(DisplayTransformation, MapPointsAndDevicePixels) {
  DisplayTransformation t;
  t.SetDeviceFrame(200, 100);
  t.SetScale(96 / 0.0254);  // one map unit per pixel
  t.SetCenter(1000, 500);
  struct Case {
    double x, y, px, py;
  };
  const Case cases[] = {
      {1000, 500, 100, 50},  // the centre of the view is the centre of the frame
      {900, 550, 0, 0},      // top left: device y grows downwards
      {1100, 450, 200, 100},
      {1010, 490, 110, 60},
  };
  for (const auto& c : cases) {
    double px, py, x, y;
    t.FromMapPoint(c.x, c.y, px, py);
    EXPECT_NEAR(px, c.px, 1e-9);
    EXPECT_NEAR(py, c.py, 1e-9);
    t.ToMapPoint(c.px, c.py, x, y);
    EXPECT_NEAR(x, c.x, 1e-9);
    EXPECT_NEAR(y, c.y, 1e-9);
  }
  auto v = t.VisibleBounds();
  EXPECT_NEAR(v->XMin(), 900, 1e-9);
  EXPECT_NEAR(v->YMax(), 550, 1e-9);
  EXPECT_NEAR(t.PointsToPixels(72), 96, 1e-9);
}

TEST(DisplayTransformation, SetVisibleBoundsFitsTheEnvelope) {
  DisplayTransformation t;
  t.SetDeviceFrame(800, 600);
  t.SetMetersPerUnit(0.5);
  Envelope wide(100, 0, 900, 100), tall(0, 0, 10, 3000);
  for (const Envelope* e : {&wide, &tall}) {
    t.SetVisibleBounds(*e);
    auto v = t.VisibleBounds();
    EXPECT_NEAR((v->XMin() + v->XMax()) / 2, (e->XMin() + e->XMax()) / 2, 1e-9);
    EXPECT_NEAR((v->YMin() + v->YMax()) / 2, (e->YMin() + e->YMax()) / 2, 1e-9);
    // Whole, and touching the frame on one side.
    EXPECT_LE(v->XMin(), e->XMin() + 1e-9);
    EXPECT_LE(v->YMin(), e->YMin() + 1e-9);
    EXPECT_TRUE(std::abs(v->Width() - e->Width()) < 1e-6 ||
                std::abs(v->Height() - e->Height()) < 1e-6);
  }
  // A point has nothing to fit: the scale stays and the view centres on it.
  double scale = t.Scale();
  t.SetVisibleBounds(Envelope(7, 8, 7, 8));
  EXPECT_EQ(t.Scale(), scale);
  EXPECT_NEAR(t.VisibleBounds()->Centroid()->X(), 7, 1e-9);
}

// Bounds of any finite coordinates are shown: far apart, at the largest scale a map takes.
TEST(DisplayTransformation, SetVisibleBoundsTakesAnyFiniteBounds) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  const struct {
    const char* name;
    Envelope bounds;
    double scale;  // 0: fitted, below the largest
    double centreX;
  } cases[] = {
      {"a town", Envelope(0, 0, 8000, 6000), 0, 4000},
      {"0 to 1e308", Envelope(0, 0, 1e308, 1), DrawableLimits::kMaxMapScale, 5e307},
      {"-1e308 to 1e308", Envelope(-1e308, -1e308, 1e308, 1e308), DrawableLimits::kMaxMapScale, 0},
      {"the largest doubles", Envelope(-kLargest, 0, kLargest, 0), DrawableLimits::kMaxMapScale, 0},
      {"a point at 1e308", Envelope(1e308, 0, 1e308, 0), 1000, 1e308},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayTransformation t;
    t.SetDeviceFrame(800, 600);
    t.SetScale(1000);
    EXPECT_NO_THROW(t.SetVisibleBounds(c.bounds));
    if (c.scale != 0) {
      EXPECT_EQ(t.Scale(), c.scale);
    } else {
      EXPECT_LT(t.Scale(), DrawableLimits::kMaxMapScale);
    }
    const auto shown = t.VisibleBounds();
    EXPECT_DOUBLE_EQ(shown->XMin() / 2 + shown->XMax() / 2, c.centreX);
  }
}

TEST(DisplayTransformation, RejectsInvalidSettings) {
  const double nan = std::nan("");
  const std::vector<std::pair<const char*, std::function<void(DisplayTransformation&)>>> cases = {
      {"zero scale", [](auto& t) { t.SetScale(0); }},
      {"negative scale", [](auto& t) { t.SetScale(-5); }},
      {"NaN scale", [&](auto& t) { t.SetScale(nan); }},
      {"negative reference scale", [](auto& t) { t.SetReferenceScale(-1); }},
      {"zero metres per unit", [](auto& t) { t.SetMetersPerUnit(0); }},
      {"empty device frame", [](auto& t) { t.SetDeviceFrame(0, 10); }},
      {"infinite centre", [](auto& t) { t.SetCenter(INFINITY, 0); }},
      {"empty visible bounds", [](auto& t) { t.SetVisibleBounds(Envelope()); }},
  };
  for (const auto& [name, call] : cases) {
    SCOPED_TRACE(name);
    DisplayTransformation t;
    try {
      call(t);
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), kErrInvalidCall);
    }
    EXPECT_EQ(t.Scale(), 1);  // left as it was
    EXPECT_EQ(t.MetersPerUnit(), 1);
  }
}
