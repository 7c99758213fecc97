/*
 * Tests the chart run from its settings to the elements it leaves on the map. The first two tests
 * call the value and tolerance functions directly. The fixture-based ones set dialog boxes, rows,
 * fields and symbols, call Run with a position code, a refresh flag and an optional selected-only
 * flag, then read back the groups in the chart sub-layer and the messages the scripted services
 * recorded. Dialog, layer and recorded calls persist between runs inside one test, so a test that
 * runs repeatedly restores the settings it spoiled and clears the calls before the next run.
 */
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "engine/chart_run.h"
#include "engine/state.h"
#include "platform/carto/map.h"
#include "tests/support/chart_fixture.h"

namespace {

using namespace platform;
using testing_support::ChartMarker;
using testing_support::ChartPoint;
using testing_support::ChartRunTest;
using testing_support::ShownReports;
using testing_support::StoredData;
using testing_support::TownRow;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(ChartValuesTest, ClampingNullValuesAndExtents) {
  struct Case {
    double min, max, nullValue;
    std::vector<Variant> raw;
    std::vector<double> bars;
    std::vector<std::string> labels;
    // The extents come from the drawn bars, always include 0 and stay within plus or minus the
    // maximum. The values -3 and -5 give upper 0 and lower -5; a Null drawn at 50 with maximum 8
    // gives upper 8 although its bar stays at 50.
    double upper, lower;
  } cases[] = {
      // Inside the range as they are, below the minimum at it, above the maximum at it.
      {0.5, 8, 0, {3.0, -20.0, 0.1}, {3, -8, 0.5}, {"3.0", "-20", "0.1"}, 3, -8},
      // A zero is drawn at a positive minimum, at 0 with minimum 0, and labelled from 0.
      {0.5, 8, 0, {0.0, 4.0}, {0.5, 4}, {"0.0", "4.0"}, 4, 0},
      {0, 8, 0, {0.0, 4.0}, {0, 4}, {"0.0", "4.0"}, 4, 0},
      // A Null is drawn at the Null value, unclamped, and takes part in the extremes.
      {0.5, 8, 50, {Null, 4.0}, {50, 4}, {"50.0", "4.0"}, 8, 0},
      {0.5, 8, -30, {Null, 4.0}, {-30, 4}, {"-30", "4.0"}, 4, -8},
      // Extents.
      {0, 8, 0, {3.0, 5.0}, {3, 5}, {"3.0", "5.0"}, 5, 0},
      {0, 8, 0, {3.0, 12.0}, {3, 8}, {"3.0", "12.0"}, 8, 0},
      {0.5, 8, 0, {-2.0, 4.0}, {-2, 4}, {"-2.0", "4.0"}, 4, -2},
      {0.5, 8, 0, {-0.1, 4.0}, {-0.5, 4}, {"-0.1", "4.0"}, 4, -0.5},
      {0, 8, 0, {-20.0, 4.0}, {-8, 4}, {"-20", "4.0"}, 4, -8},
      {0, 8, 0, {-3.0, -5.0}, {-3, -5}, {"-3.0", "-5.0"}, 0, -5},
      {0, 8, 0, {0.0, 0.0}, {0, 0}, {"0.0", "0.0"}, 0, 0},
      // NaN and the infinities are drawn as Null values and never reach the extents.
      {0.5,
       8,
       50,
       {std::nan(""), kInfinity, -kInfinity, 4.0},
       {50, 50, 50, 4},
       {"50.0", "50.0", "50.0", "4.0"},
       8,
       0},
      {0.5, 8, -3, {std::nan(""), 2.0f}, {-3, 2}, {"-3.0", "2.0"}, 2, -3},
      // Values of the field's own type.
      {0, 8, 0, {int16_t{2}, int32_t{-3}, 1.5f}, {2, -3, 1.5}, {"2.0", "-3.0", "1.5"}, 2, -3},
  };
  for (const auto& c : cases) {
    Plotvik::ChartSettings settings;
    settings.MinValue = c.min;
    settings.MaxValue = c.max;
    settings.NullValue = c.nullValue;
    settings.LabelDiagramm = true;
    // Four characters, with sign and decimal point counted: "12.0" just fits, while -20 loses its
    // decimal because "-20.0" would need five.
    settings.LabelBudget = 4;
    const auto values = Plotvik::ComputeChartValues(c.raw, settings);
    SCOPED_TRACE(testing::PrintToString(c.bars));
    // An exact comparison also proves that no NaN is left among the bars, since NaN is unequal
    // even to itself.
    EXPECT_EQ(values.bars, c.bars);
    EXPECT_EQ(values.labels, c.labels);
    EXPECT_DOUBLE_EQ(values.upper, c.upper);
    EXPECT_DOUBLE_EQ(values.lower, c.lower);
  }
}

TEST(ChartValuesTest, LeaderToleranceFromBarRowAndSize) {
  Plotvik::ChartParams params;
  params.Width = 4;
  params.Spacing = 1;
  params.Size = 40;
  // The 7.5 is half of 3 * (4 + 1) = 15, so the gap counts once per bar and not just between bars;
  // the 30 is three quarters of the size 40.
  EXPECT_NEAR(Plotvik::LeaderTolerance(params, 3), 30.9233, 1e-4);  // sqrt(7.5^2 + 30^2)
}

TEST_F(ChartRunTest, CreateDrawsOneGroupPerFeatureWithItsData) {
  // T1 covers a value beyond the maximum of 100, a Null and an ordinary value in one chart; T3
  // lies wholly inside the range, so its largest value and the range maximum differ.
  SetRows({{"T1", 0, 0, {150.0, Null, 30.0}}, {"T3", 0, 1000, {1.0, 2.0, 3.0}}});
  dialog().labelDiagramm = int16_t{1};
  // Taken before the run because the test compares the increase, not the absolute count.
  const auto refreshes = engine.doc->ActiveView()->RefreshCount();
  Run(0, false);

  ASSERT_EQ(Groups().size(), 2u);
  const auto t1 = GroupOf("T1");
  ASSERT_TRUE(t1);
  // The chart marker first, then per bar its label and its break mark: bar A has both, bar B
  // (Null drawn at 0) neither, bar C a label.
  ASSERT_EQ(t1->ElementCount(), 4);
  EXPECT_TRUE(As<TextElement>(t1->Element(1)));
  EXPECT_TRUE(As<LineElement>(t1->Element(2)));
  EXPECT_TRUE(As<TextElement>(t1->Element(3)));
  const auto marker = ChartMarker(t1);
  using Data = std::vector<std::pair<std::string, std::string>>;
  // The marker keeps the field values as read, while its symbol holds the drawn ones: A is stored
  // as 150 but drawn at 100, and B is stored as "<Null>" but drawn at 0. The upper extent is the
  // clamped 100.
  EXPECT_EQ(StoredData(marker), (Data{{"LayerName", "Towns"},
                                      {"#Vmax#", "100"},
                                      {"#Vmin#", "0"},
                                      {"A", "150"},
                                      {"B", "<Null>"},
                                      {"C", "30"}}));
  const auto symbol = As<BarChartSymbol>(marker->SymbolRef());
  ASSERT_TRUE(symbol);
  EXPECT_EQ(symbol->ValueCount(), 3);
  EXPECT_EQ(symbol->Value(0), 100);
  EXPECT_EQ(symbol->Value(1), 0);
  EXPECT_EQ(symbol->Value(2), 30);
  EXPECT_EQ(symbol->SymbolCount(), 3);

  // The symbol's maximum is the range maximum, the stored upper extent the largest value.
  const auto t3 = ChartMarker(GroupOf("T3"));
  EXPECT_EQ(As<BarChartSymbol>(t3->SymbolRef())->MaxValue(), 100);
  EXPECT_EQ(StoredData(t3)[1].second, "3");
  // Code 0: each chart stands on its feature.
  EXPECT_EQ(ChartPoint(t3).X(), 0);
  EXPECT_EQ(ChartPoint(t3).Y(), 1000);

  EXPECT_EQ(engine.map->ActiveGraphicsLayer(), Ref<IGraphicsLayer>(ChartLayer()));
  // One refresh for the whole run, not one per feature.
  EXPECT_EQ(engine.doc->ActiveView()->RefreshCount(), refreshes + 1);
  EXPECT_TRUE(services->Calls().empty());
}

TEST_F(ChartRunTest, CreateReplacesTheChartSubLayer) {
  const auto basic = engine.map->BasicGraphicsLayer();
  const auto old = basic->AddLayer("Towns_charts", layer);
  // Makes reuse of the old sub-layer visible: three new charts added beside this element would
  // give a count of 4 instead of 3.
  old->AddElement(New<MarkerElement>(), 0);
  basic->AddLayer("towns_charts", layer);  // another name: letter case counts

  Run(0, false);

  const auto charts = ChartLayer();
  ASSERT_TRUE(charts);
  EXPECT_NE(charts, old);
  EXPECT_EQ(charts->ElementCount(), 3);
  // The new "Towns_charts" took the place of the old one, and "towns_charts" was left alone; a
  // match that ignored case would have removed both.
  EXPECT_EQ(basic->Count(), 2);
  EXPECT_TRUE(basic->FindLayer("towns_charts"));
  EXPECT_EQ(charts->ReferenceScale(), testing_support::kPointScale);
}

TEST_F(ChartRunTest, SelectedOnlyChartsTheSelectionOrNothing) {
  Run(0, false);
  const auto before = ChartLayer();

  // No selection: the message, and the charts there stay untouched.
  Run(0, false, true);
  EXPECT_EQ(Messages(), std::vector<std::string>{"No selected objects"});
  EXPECT_TRUE(ShownReports(*services).empty());
  EXPECT_EQ(ChartLayer(), before);
  EXPECT_EQ(before->ElementCount(), 3);

  // Given out of ID order on purpose. The charts below come out as T3 then T1, so the run follows
  // the order of the selection and not that of the feature class.
  layer->SelectFeatures({3, 1});
  Run(0, false, true);
  ASSERT_EQ(Groups().size(), 2u);
  EXPECT_EQ(ChartMarker(Groups()[0])->Name(), "T3");
  EXPECT_EQ(ChartMarker(Groups()[1])->Name(), "T1");
}

// A person sees the run go on the status bar: the features charted of those to chart (of the
// selection when only it is charted), the bar hidden again at the end.
TEST_F(ChartRunTest, TheStatusBarCountsTheFeaturesCharted) {
  const auto& progressor = engine.app->StatusBar()->ProgressBar();
  std::vector<std::string> shown;
  bool hiddenLast = false;
  // The callback fires on changes of the bar and captures locals by reference. It notes the text
  // only while the bar is visible, so hiding it adds no entry, and the last call decides
  // hiddenLast.
  progressor->Changed = [&](const StepProgressor& p) {
    if (p.Visible) shown.push_back(p.Text());
    hiddenLast = !p.Visible;
  };
  Run(0, false);
  // Three features give four texts: the count starts at 0 before the first chart and ends at the
  // total.
  EXPECT_EQ(shown,
            (std::vector<std::string>{"Creating charts: 0 of 3", "Creating charts: 1 of 3",
                                      "Creating charts: 2 of 3", "Creating charts: 3 of 3"}));
  EXPECT_TRUE(hiddenLast);

  shown.clear();
  layer->SelectFeatures({3});
  // Refresh mode restricted to the selection: the total is 1, although the first run left three
  // charts.
  Run(-1, true, true);
  EXPECT_EQ(shown,
            (std::vector<std::string>{"Refreshing charts: 0 of 1", "Refreshing charts: 1 of 1"}));
  EXPECT_TRUE(hiddenLast);
  // Detach the callback before shown and hiddenLast go out of scope; the progress bar belongs to
  // the fixture's engine, which outlives this test body.
  progressor->Changed = nullptr;
}

TEST_F(ChartRunTest, UnsoundSettingsShowOneMessageAndChangeNothing) {
  // Valid charts must exist first, so that a rejected run can be seen to leave both the sub-layer
  // and its elements as they were.
  Run(0, false);
  const auto charts = ChartLayer();
  const auto elements = charts->Elements();
  // A copy, not a reference: the cases below change the live dialog, and this is what restores it.
  const testing_support::FakeChartDialog defaults = dialog();
  const auto defaultFields = fields;
  const auto defaultSymbols = symbols;
  const std::string notANumber = "This is not a number: ";
  const std::string dimensions =
      "The chart size and the bar width must be greater than 0, the bar gap and the 3D depth "
      "not negative";
  const std::string budget = "The number of label characters must lie between -32768 and 32767";
  const std::string fieldTaken =
      "A chart field must differ from the other chart fields and from LayerName, #Vmax#, #Vmin#: ";
  struct Case {
    // Applies one unsound setting to the fixture just before the run. Cases about the label
    // budget, label symbol or leader also switch that feature on, because the run does not look at
    // those settings otherwise.
    std::function<void()> spoil;
    std::string message;
  } cases[] = {
      {[&] { dialog().maxValue = "0"; }, "The maximum value must be greater than 0"},
      {[&] { dialog().maxValue = "-5"; }, "The maximum value must be greater than 0"},
      {[&] { dialog().minValue = "-1"; },
       "The minimum value must lie between 0 and the maximum value"},
      {[&] { dialog().minValue = "150"; },
       "The minimum value must lie between 0 and the maximum value"},
      {[&] { dialog().chartMarkerSize = "0"; }, dimensions},
      {[&] { dialog().chartWidth = "-2"; }, dimensions},
      {[&] { dialog().chartSpacing = "-1"; }, dimensions},
      {[&] { dialog().thickness3D = "-0,5"; }, dimensions},
      {[&] {
         dialog().labelDiagramm = int16_t{1};
         dialog().signNumber = "70000";
       },
       budget},
      {[&] {
         dialog().labelDiagramm = int16_t{1};
         // One below the smallest 16-bit integer, -32768.
         dialog().signNumber = "-32769";
       },
       budget},
      {[&] {
         dialog().labelDiagramm = int16_t{1};
         dialog().signNumber = "four";
       },
       notANumber + "\"four\" (TxtSignNumber)"},
      {[&] {
         dialog().showLeader = int16_t{1};
         dialog().leaderWidth = "1pt";
       },
       notANumber + "\"1pt\" (TxtLeaderWidth)"},
      {[&] { dialog().key = "NOPE"; }, "The layer has no key field NOPE"},
      {[&] { dialog().key = ""; }, "The layer has no key field "},
      {[&] { dialog().maxValue = "1O0"; }, notANumber + "\"1O0\" (TxtMaxValue)"},
      {[&] { dialog().nullValue = "1,000.5"; }, notANumber + "\"1,000.5\" (TxtNullValue)"},
      {[&] { dialog().labelDistance = ""; }, notANumber + "\"\" (TxtLabelDistance)"},
      {[&] { dialog().minLabelValue = "1e999"; }, notANumber + "\"1e999\" (TxtMinLabelValue)"},
      {[&] { dialog().zigZagLineSymbol = nullptr; },
       "A label, leader or break-mark symbol is missing"},
      {[&] {
         dialog().labelDiagramm = int16_t{1};
         dialog().labelTextSymbol = nullptr;
       },
       "A label, leader or break-mark symbol is missing"},
      {[&] {
         dialog().showLeader = int16_t{1};
         dialog().leaderLineSymbol = nullptr;
       },
       "A label, leader or break-mark symbol is missing"},
      {[&] { symbols = nullptr; }, "A label, leader or break-mark symbol is missing"},
      {[&] {
         fields = {"A", "X"};
       },
       "The layer has no numeric field X"},
      {[&] {
         fields = {"A", "NAME"};
       },
       "The layer has no numeric field NAME"},
      {[&] {
         // Field names are compared without regard to case here, and the message names the later
         // one of the pair, "B". The names must be distinct because they become keys of the data
         // stored on the chart marker, beside LayerName, #Vmax# and #Vmin#.
         fields = {"A", "b", "B"};
       },
       fieldTaken + "B"},
      {[&] {
         fields = {"A", "layername"};
       },
       fieldTaken + "layername"},
      {[&] { fields = {"#VMAX#"}; }, fieldTaken + "#VMAX#"},
      {[&] {
         fields = {"C", "#vmin#"};
       },
       fieldTaken + "#vmin#"},
      {[&] { fields = {}; }, "No chart fields are chosen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Restore everything before spoiling: a setting left over from the previous case could be
    // reported in place of the one under test.
    dialog() = defaults;
    fields = defaultFields;
    symbols = defaultSymbols;
    services->ClearCalls();
    c.spoil();
    Run(0, false);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    // Unsound settings are told in a plain message, not in the error report that a failure during
    // the run produces.
    EXPECT_TRUE(ShownReports(*services).empty());
    EXPECT_EQ(ChartLayer(), charts);
    EXPECT_EQ(charts->Elements(), elements);
  }
}

TEST_F(ChartRunTest, SettingsMessagesFollowTheLanguage) {
  dialog().language = "Русский";
  // The texts are set from the dialog's language, so this has to follow the change of language and
  // precede the run.
  Plotvik::SetMessageTexts();
  dialog().maxValue = "0";
  Run(0, false);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Максимальное значение должно быть больше 0"});
  EXPECT_FALSE(ChartLayer());
}

// The counterpart of the unsound settings: the same texts are accepted while labels and leaders
// are off, and the three charts are still made.
TEST_F(ChartRunTest, BoxesThatTheRunDoesNotReadDoNotStopIt) {
  const testing_support::FakeChartDialog defaults = dialog();
  const std::function<void()> cases[] = {
      [&] { dialog().leaderWidth = "1pt"; },  // no leaders
      [&] { dialog().signNumber = "four"; },  // no labels
      [&] { dialog().signNumber = "70000"; },
  };
  for (const auto& spoil : cases) {
    dialog() = defaults;
    services->ClearCalls();
    spoil();
    Run(0, false);
    EXPECT_TRUE(services->Calls().empty());
    EXPECT_EQ(Groups().size(), 3u);
  }
}

// The text is read as a number, with comma or point, rounded to an integer and then used as a
// character count that includes sign and point. "3,5" gives 3.5, rounded to 4, so 12.3456 becomes
// "12.3" and -3.14159 becomes "-3.1". A budget larger than needed adds no zeros, and one too small
// for a decimal gives a whole number: 0.98765 becomes "1" at 2.
TEST_F(ChartRunTest, TheLabelBudgetIsTheTextAsASixteenBitInteger) {
  SetRows({{"T1", 0, 0, {12.3456, -3.14159, 0.98765}}});
  dialog().labelDiagramm = int16_t{1};
  using Labels = std::vector<std::string>;
  const struct {
    std::string budget;
    Labels labels;
  } cases[] = {
      {"5", {"12.35", "-3.14", "0.988"}},
      {"4.5", {"12.3", "-3.1", "0.99"}},  // halves to even
      {"3,5", {"12.3", "-3.1", "0.99"}},
      {"23", {"12.3456", "-3.14159", "0.98765"}},
      {"2.5", {"12", "-3", "1"}},
      {"-3", {"12", "-3", "1"}},  // a negative budget: whole numbers
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.budget);
    services->ClearCalls();
    dialog().signNumber = c.budget;
    Run(0, false);
    EXPECT_TRUE(services->Calls().empty());
    ASSERT_TRUE(GroupOf("T1"));
    Labels labels;
    for (const auto& label : testing_support::ValueLabels(GroupOf("T1")))
      labels.push_back(label->Text());
    EXPECT_EQ(labels, c.labels);
  }
}

TEST_F(ChartRunTest, NonFiniteValuesAreChartedAndStoredAsNull) {
  const double nan = std::nan("");
  SetRows({{"T1", 0, 0, {nan, 20.0, 30.0}},
           {"T2", 1000, 0, {kInfinity, -kInfinity, 40.0}},
           {"T3", 0, 1000, {1.0, 2.0, 3.0}}});
  dialog().nullValue = "7";
  dialog().labelDiagramm = int16_t{1};
  // Position code and refresh flag: one creation, then two refreshes. The second refresh starts
  // from charts that a refresh itself made, so a position that drifted or became non-finite on the
  // way would show.
  const int16_t passes[][2] = {{0, 0}, {-1, 1}, {-1, 1}};
  for (const auto& pass : passes) {
    SCOPED_TRACE(pass[0]);
    Run(pass[0], pass[1] != 0);
    EXPECT_TRUE(ShownReports(*services).empty());
    ASSERT_EQ(Groups().size(), 3u);
    for (const auto& group : Groups()) {
      const auto marker = ChartMarker(group);
      EXPECT_TRUE(std::isfinite(ChartPoint(marker).X()) && std::isfinite(ChartPoint(marker).Y()));
      Envelope bounds;
      group->QueryBounds(*engine.map->Screen(), bounds);
      EXPECT_TRUE(std::isfinite(bounds.Width()) && std::isfinite(bounds.Height()));
    }
    using Data = std::vector<std::pair<std::string, std::string>>;
    const auto t1 = ChartMarker(GroupOf("T1")), t2 = ChartMarker(GroupOf("T2"));
    // The NaN is drawn at 7 but stored as "<Null>", so a later reader cannot mistake the
    // substitute for a real value.
    EXPECT_EQ(StoredData(t1), (Data{{"LayerName", "Towns"},
                                    {"#Vmax#", "30"},
                                    {"#Vmin#", "0"},
                                    {"A", "<Null>"},
                                    {"B", "20"},
                                    {"C", "30"}}));
    EXPECT_EQ(StoredData(t2)[1].second, "40");
    EXPECT_EQ(StoredData(t2)[2].second, "0");
    EXPECT_EQ(StoredData(t2)[3].second, "<Null>");
    EXPECT_EQ(StoredData(t2)[4].second, "<Null>");
    const auto symbol = As<BarChartSymbol>(t2->SymbolRef());
    // An infinity takes the Null value 7; it is not clamped to the maximum like a large finite
    // value.
    EXPECT_EQ(symbol->Value(0), 7);
    EXPECT_EQ(symbol->Value(1), 7);
    EXPECT_EQ(testing_support::ValueLabels(GroupOf("T2"))[1]->Text(), "7.0");
    // The refreshes keep each chart where it stood.
    EXPECT_NEAR(ChartPoint(t2).X(), 1000, 1e-9);
    EXPECT_NEAR(ChartPoint(t2).Y(), 0, 1e-9);
  }
}

TEST_F(ChartRunTest, BadFeaturesAreChartedOrSkippedAndCountedInOneMessage) {
  SetRows({
      {"T1", 0, 0, {10.0, 20.0, 30.0}},
      {"T2", 1000, 0, {5.0, 5.0, 5.0}, false},  // no shape
      {Null, 0, 1000, {1.0, 2.0, 3.0}},         // no key
  });
  // A renderer that draws the points with a fill symbol gives them no marker symbol.
  auto renderer = New<SimpleRenderer>();
  // Position code 1 places the chart beside the feature's symbol, so the run needs that symbol's
  // extent and has to manage without it here.
  renderer->SetSymbol(New<SimpleFillSymbol>());
  layer->SetRenderer(renderer);
  dialog().labelDistance = "5";

  Run(1, false);

  ASSERT_EQ(Groups().size(), 2u);
  const auto t1 = ChartMarker(Groups()[0]);
  const auto unnamed = ChartMarker(Groups()[1]);
  EXPECT_EQ(t1->Name(), "T1");
  EXPECT_EQ(unnamed->Name(), "");
  // Placed as beside a symbol without extent: half the chart's 20-point width and the
  // distance to the right.
  EXPECT_DOUBLE_EQ(ChartPoint(t1).X(), 15);
  EXPECT_DOUBLE_EQ(ChartPoint(t1).Y(), 0);
  // The three notes share one message. The symbol count is 2 and not 3 because T2, skipped for its
  // missing shape, is not counted again.
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "Features without a shape, skipped: 1\r\n"
                            "Features without a marker symbol, placed as if it had no extent: 2\r\n"
                            "Features with a Null key value, charted without a name: 1"});
  EXPECT_TRUE(ShownReports(*services).empty());
}

// A label symbol that cannot be copied for a label below a bar, as a symbol of a damaged
// document might fail.
class FailingTextSymbol final : public ITextSymbol {
 public:
  // Fails only once the vertical alignment is Top, the setting for a label below a negative bar. A
  // copy takes over the alignment and text, so it behaves like its source.
  Ref<IClone> Clone() const override {
    if (valign_ == VAlign::Top) Raise(kErrInvalidCall, "test", "label symbol failed");
    return New<FailingTextSymbol>(*this);
  }
  void QueryBoundary(const DisplayTransformation&, const IGeometry&, Envelope&) const override {}
  void Draw(Canvas&, const IGeometry&) const override {}
  std::string_view ClassTag() const override { return "FailingTextSymbol"; }
  void Save(ObjectOutStream&) const override {}
  void Load(ObjectInStream&) override {}
  Ref<StdFont> Font() const override { return New<StdFont>(); }
  void SetFont(const Ref<StdFont>&) override {}
  double Size() const override { return 8; }
  void SetSize(double) override {}
  Ref<IColor> Color() const override { return MakeRgb(0, 0, 0); }
  void SetColor(const Ref<IColor>&) override {}
  HAlign HorizontalAlignment() const override { return halign_; }
  void SetHorizontalAlignment(HAlign a) override { halign_ = a; }
  VAlign VerticalAlignment() const override { return valign_; }
  // Must really store the value, since Clone decides by it; the setters for font, size, colour and
  // angle can ignore theirs.
  void SetVerticalAlignment(VAlign a) override { valign_ = a; }
  double Angle() const override { return 0; }
  void SetAngle(double) override {}
  const std::string& Text() const override { return text_; }
  void SetText(std::string text) override { text_ = std::move(text); }

 private:
  HAlign halign_ = HAlign::Center;
  // Starts at Bottom so that labels above positive bars can be copied and the failure comes midway
  // through a chart.
  VAlign valign_ = VAlign::Bottom;
  std::string text_;
};

TEST_F(ChartRunTest, AFailingFeatureLeavesNothingBehindAndKeepsItsOldChart) {
  Run(0, false);
  const auto oldT2 = GroupOf("T2");
  const auto oldT3 = GroupOf("T3");
  services->ClearCalls();

  // T2's second bar is negative: its label fails after the first label was made.
  dialog().labelDiagramm = int16_t{1};
  dialog().labelTextSymbol = New<FailingTextSymbol>();
  // Refreshes over the good charts of the first run, so there is an old chart for T2 to fall back
  // on.
  Run(0, true);

  EXPECT_TRUE(testing_support::ShowedOneReport(*services, 4,
                                               "PlotviksGraphElement Grafuna_v9_2 Line : 221"));
  const auto charts = ChartLayer();
  EXPECT_EQ(charts->ElementCount(), 3);  // no stray label, no half-built group
  EXPECT_EQ(GroupOf("T2"), oldT2);
  EXPECT_EQ(GroupOf("T3"), oldT3);
  // T1 was finished before the failure, so its old group was replaced by a new one at the end of
  // the layer, behind the untouched T2 and T3.
  EXPECT_EQ(Groups().back(), GroupOf("T1"));  // the new T1 chart
}

TEST_F(ChartRunTest, NeverRaisesAndEndsWithOneRefresh) {
  const auto view = engine.doc->ActiveView();
  struct Case {
    std::function<void()> spoil;
    std::string location;
  } cases[] = {
      {[&] { layer = nullptr; }, "PlotviksGraphElement Grafuna_v9_2 Line : 102"},
      {[&] { Plotvik::frmGrafuna = nullptr; }, "PlotviksGraphElement Grafuna_v9_2 Line : 101"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    services->ClearCalls();
    // The cases null the fixture's layer or the global dialog pointer; both are put back at the
    // end of the loop so that the next case fails for its own reason alone.
    const auto layerBefore = layer;
    const auto refreshes = view->RefreshCount();
    c.spoil();
    EXPECT_NO_THROW(Run(0, false));
    EXPECT_TRUE(testing_support::ShowedOneReport(*services, 4, c.location, "91"));
    // The view is refreshed once even when the run fails before making any chart.
    EXPECT_EQ(view->RefreshCount(), refreshes + 1);
    layer = layerBefore;
    Plotvik::frmGrafuna = &dialog();
  }

  // Without a document there is no view to refresh either: one report only.
  services->ClearCalls();
  Plotvik::pMxDoc = nullptr;
  EXPECT_NO_THROW(Run(0, false));
  EXPECT_TRUE(testing_support::ShowedOneReport(*services, 4,
                                               "PlotviksGraphElement Grafuna_v9_2 Line : 101"));
}

}  // namespace
