/*
 * Exercises MakeBarChartSymbol and CreateLeader directly, without a chart run. Each test hands a
 * builder its fills, values or leader line, then reads the properties of the resulting symbol back
 * through its concrete class. The builders trap their own errors, so a failure shows as a report
 * in mode 4 together with a null or unchanged result, and the tests check both sides.
 */
#include "engine/chart_symbol.h"

#include <gtest/gtest.h>

#include "engine/error_handling.h"
#include "platform/runtime/vb.h"
#include "tests/support/fake_chart_dialog.h"

namespace {

using namespace platform;
using testing_support::ShowedOneReport;
using testing_support::ShownReports;

class ChartSymbolTest : public testing_support::EngineTest {
 protected:
  // Fill i gets red 10 * i, so three fills carry reds 0, 10 and 20 and a swapped or repeated
  // symbol shows up. A count of 0 gives an empty array, which the builder accepts, unlike a null
  // one.
  static Ref<SymbolArray> Fills(int count) {
    auto fills = New<SymbolArray>();
    for (int i = 0; i < count; ++i) {
      auto fill = New<SimpleFillSymbol>();
      fill->SetColor(MakeRgb(10 * i, 0, 0));
      fills->AddSymbol(fill);
    }
    return fills;
  }
};

TEST_F(ChartSymbolTest, BuildsTheSymbolFromValuesFillsAndParameters) {
  // The four numbers differ from each other, so a parameter stored under the wrong property fails
  // a check.
  const Plotvik::ChartParams params{.ShowAxes = true,
                                    .Spacing = 1.5,
                                    .VerticalBars = false,
                                    .Width = 4,
                                    .Display3D = true,
                                    .Thickness = 3,
                                    .Size = 40};
  auto fills = Fills(3);
  auto symbol = Cast<BarChartSymbol>(Plotvik::MakeBarChartSymbol({3, -8, 0.5}, fills, 8, params));

  EXPECT_TRUE(symbol->ShowAxes());
  EXPECT_DOUBLE_EQ(symbol->Spacing(), 1.5);
  EXPECT_FALSE(symbol->VerticalBars());
  EXPECT_DOUBLE_EQ(symbol->Width(), 4);
  EXPECT_TRUE(symbol->Display3D());
  EXPECT_DOUBLE_EQ(symbol->Thickness(), 3);
  EXPECT_DOUBLE_EQ(symbol->Size(), 40);
  EXPECT_DOUBLE_EQ(symbol->MaxValue(), 8);
  ASSERT_EQ(symbol->ValueCount(), 3);
  EXPECT_DOUBLE_EQ(symbol->Value(0), 3);
  EXPECT_DOUBLE_EQ(symbol->Value(1), -8);  // the sign goes to the symbol
  EXPECT_DOUBLE_EQ(symbol->Value(2), 0.5);
  ASSERT_EQ(symbol->SymbolCount(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Cast<IFillSymbol>(symbol->Symbol(i))->Color()->RGB(), RGB(10 * i, 0, 0)) << i;
  EXPECT_TRUE(ShownReports(*services).empty());
}

TEST_F(ChartSymbolTest, EmptyArraysAddNothing) {
  auto noFills = Cast<BarChartSymbol>(Plotvik::MakeBarChartSymbol({1, 2}, Fills(0), 5, {}));
  EXPECT_EQ(noFills->SymbolCount(), 0);
  EXPECT_EQ(noFills->ValueCount(), 2);

  // Values and fills are counted independently: neither list is padded or cut to the length of the
  // other.
  auto noValues = Cast<BarChartSymbol>(Plotvik::MakeBarChartSymbol({}, Fills(2), 5, {}));
  EXPECT_EQ(noValues->ValueCount(), 0);
  EXPECT_EQ(noValues->SymbolCount(), 2);
  EXPECT_TRUE(ShownReports(*services).empty());
}

TEST_F(ChartSymbolTest, FailureIsReportedAndGivesNoSymbol) {
  // A null fill array ends in error 91 inside the builder; the caller gets a null symbol, not an
  // exception.
  EXPECT_FALSE(Plotvik::MakeBarChartSymbol({1}, nullptr, 5, {}));
  EXPECT_TRUE(ShowedOneReport(*services, 4, "MakeBarChartSymbolGrafuna_v9_2 Line : 30", "91"));
}

TEST_F(ChartSymbolTest, LeaderTakesTheDialogLineWithItsWidthAndColour) {
  auto dialogLine = New<SimpleLineSymbol>();
  dialogLine->SetWidth(2.5);
  dialogLine->SetColor(MakeRgb(200, 10, 20));
  engine.dialog.leaderLineSymbol = dialogLine;

  auto symbol = New<BarChartSymbol>();
  // Neither the 7 nor the blue passed here turns up in the result: the dialog's line decides both
  // width and colour.
  Plotvik::CreateLeader(symbol, 7, RGB(0, 0, 255), 3.0, 30.9, engine.dialog.pLeaderLineSymbol());

  // The callout comes with a new BarChartSymbol; CreateLeader only fills it in and, as the next
  // test shows, does not make one when it is missing.
  auto callout = Cast<LineCallout>(symbol->Background());
  EXPECT_DOUBLE_EQ(callout->LeaderLine()->Width(), 2.5);
  EXPECT_EQ(callout->LeaderLine()->Color()->RGB(), RGB(200, 10, 20));
  EXPECT_DOUBLE_EQ(callout->Gap(), 3.0);
  EXPECT_DOUBLE_EQ(callout->LeaderTolerance(), 30.9);
  EXPECT_FALSE(callout->AnchorPoint());  // the chart run sets it afterwards
  EXPECT_TRUE(ShownReports(*services).empty());
}

TEST_F(ChartSymbolTest, LeaderWithoutBackgroundIsReportedOncePerCall) {
  auto symbol = New<BarChartSymbol>();
  symbol->SetBackground(nullptr);
  for (int call = 0; call < 2; ++call) {
    // Each round counts its own report, which shows that a first failure does not silence the
    // second.
    services->ClearCalls();
    Plotvik::CreateLeader(symbol, 1, 0, 3.0, 10, engine.dialog.pLeaderLineSymbol());
    EXPECT_FALSE(symbol->Background());
    EXPECT_TRUE(ShowedOneReport(*services, 4, "CreateLeaderGrafuna_v9_2 Line : 30", "91"));
  }
}

// A marker background that is not a line callout.
class PlainBackground final : public Cloneable<PlainBackground, IMarkerBackground> {
 public:
  // Identifies the background by content instead of by pointer; a freshly made one would have 0,
  // not 42.
  int tag = 0;
  void QueryBoundary(const DisplayTransformation&, const Point&, const Envelope&,
                     Envelope&) const override {}
  void Draw(Canvas&, const Point&, const Envelope&) const override {}
  std::string_view ClassTag() const override { return "PlainBackground"; }
  void Save(ObjectOutStream&) const override {}
  void Load(ObjectInStream&) override {}
};

TEST_F(ChartSymbolTest, LeaderOnAnotherBackgroundKeepsIt) {
  auto symbol = New<BarChartSymbol>();
  auto plain = New<PlainBackground>();
  plain->tag = 42;
  symbol->SetBackground(plain);
  Plotvik::CreateLeader(symbol, 1, 0, 3.0, 10, engine.dialog.pLeaderLineSymbol());

  auto kept = As<PlainBackground>(symbol->Background());
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->tag, 42);
  EXPECT_TRUE(ShowedOneReport(*services, 4, "CreateLeaderGrafuna_v9_2 Line : 20", "13"));
}

}  // namespace
