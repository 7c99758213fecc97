// Memory device contexts: one bitmap selected at a time, symbols set up and reset in pairs,
// nothing usable once deleted.
#include "platform/display/memory_dc.h"

#include <gtest/gtest.h>

#include "tests/support/error_of.h"

namespace platform {
namespace {

using testing_support::ErrorOf;

// Each SelectObject returns what the call before it left selected: the first gives back the stock
// bitmap, the second gives back `bitmap` and restores the stock one.
TEST(MemoryDC, SelectingHandsBackTheBitmapHeldBefore) {
  MemoryDC dc(96);
  auto stock = dc.SelectedBitmap();
  ASSERT_TRUE(stock);
  auto bitmap = New<Picture>(40, 20, 0);
  EXPECT_EQ(dc.SelectObject(bitmap), stock);
  EXPECT_EQ(dc.SelectObject(stock), bitmap);
  // Null is refused rather than taken as a way to deselect, and the context still answers
  // afterwards.
  EXPECT_EQ(ErrorOf([&] { dc.SelectObject(nullptr); }), kErrInvalidCall);
  EXPECT_EQ(dc.LogPixelsY(), 96);
}

TEST(MemoryDC, SymbolIsSetUpAndResetInPairs) {
  MemoryDC dc(96);
  dc.SelectObject(New<Picture>(10, 10, 0));
  Point at(5, 5);
  EXPECT_EQ(ErrorOf([&] { dc.Draw(at); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([&] { dc.ResetDC(); }), kErrInvalidCall);
  auto marker = New<SimpleMarkerSymbol>();
  marker->SetColor(MakeRgb(255, 0, 0));
  dc.SetupDC(marker, PreviewTransformation(10, 10));
  // A second SetupDC needs a ResetDC first. The refused call leaves the first set-up in force,
  // since Draw and ResetDC still work below.
  EXPECT_EQ(ErrorOf([&] { dc.SetupDC(marker, PreviewTransformation(10, 10)); }), kErrInvalidCall);
  dc.Draw(at);
  dc.ResetDC();
  EXPECT_FALSE(dc.IsSetUp());
  // Red sits in the lowest byte, so MakeRgb(255, 0, 0) reads back as 0x0000FF.
  EXPECT_EQ(dc.SelectedBitmap()->Pixel(5, 5), 0x0000FF);
}

TEST(MemoryDC, NothingWorksOnceDeleted) {
  MemoryDC dc(96);
  dc.DeleteDC();
  // Unlike the calls below, this getter reports a deleted context by an empty result, not an
  // error.
  EXPECT_FALSE(dc.SelectedBitmap());
  EXPECT_EQ(ErrorOf([&] { dc.LogPixelsY(); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([&] { dc.FillRect(0, 0, 1, 1, SolidBrush{}); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([&] { dc.DeleteDC(); }), kErrInvalidCall);
}

TEST(CreateSolidBrush, OnlyOfAnRgbColour) {
  EXPECT_TRUE(CreateSolidBrush(0));
  EXPECT_TRUE(CreateSolidBrush(0xFFFFFF));
  // The valid range is 0 to 0xFFFFFF; one step outside either end yields an empty brush and raises
  // nothing.
  EXPECT_FALSE(CreateSolidBrush(-1));
  EXPECT_FALSE(CreateSolidBrush(0x1000000));
}

}  // namespace
}  // namespace platform
