/*
 * Checks the number labels, the text replacement and the field statistics that the charts rely on.
 * The labels come from one table that is run under both decimal separators. The statistics run
 * over a small point layer with one Null value, for the whole layer or its selection. A failing
 * statistic returns an Empty value and shows a report, so those tests look at the result and at
 * the recorded user services together.
 */
#include "engine/numbers.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/error_handling.h"
#include "platform/runtime/vb.h"
#include "tests/support/fake_chart_dialog.h"

namespace {

using namespace platform;
using testing_support::ShowedOneReport;
using testing_support::ShownReports;

struct CutCase {
  double value;
  int16_t budget;
  const char* label;
};

const CutCase kCutCases[] = {
    // The worked examples.
    {12.3456, 5, "12.35"},
    {7, 4, "7.0"},
    {7, 2, "7"},
    {100, 6, "100.0"},
    {1234.5678, 3, "1235"},
    {0.98765, 4, "0.99"},
    {-3.14159, 5, "-3.14"},
    {-0.25, 4, "-0.2"},
    {-12, 5, "-12.0"},
    {0.5, 1, "0"},
    {2.5, 1, "2"},
    {12.5, 6, "12.5"},
    // Ties to even, and exactly 1 against just below 1.
    {3.5, 1, "4"},
    {1, 2, "1"},
    {0.999, 2, "1"},
    {0.999, 3, "1.0"},
    // No budget: a whole number and never ".0".
    {12.75, 0, "13"},
    {7, -3, "7"},
    // Zero is never written with a minus sign.
    {-0.04, 4, "0.0"},
    {-0.4, 1, "0"},
    {-0.004, 3, "0.0"},
    {-0.0, 3, "0.0"},
    {0, 4, "0.0"},
    // A budget beyond what rounding can give keeps every digit the number has.
    {12.3456, 100, "12.3456"},
    {-1.5, 32767, "-1.5"},
    {7, 32767, "7.0"},
    // A text in exponent form or of a non-finite value takes no ".0".
    {1e-5, 7, "1E-05"},
    {1e20, 25, "1E+20"},
    {-3e-9, 12, "-3E-09"},
    {std::numeric_limits<double>::quiet_NaN(), 6, "NaN"},
    {std::numeric_limits<double>::infinity(), 10, "Infinity"},
    {-std::numeric_limits<double>::infinity(), 12, "-Infinity"},
};

// The expected label has a point under both separators, so a system set to the comma must not
// change the text.
TEST(CutNumberStringTest, LabelsUnderEitherDecimalSeparator) {
  ScopedScriptedServices services;
  for (char separator : {'.', ','}) {
    ScopedDecimalSeparator locale(separator);
    for (const auto& c : kCutCases)
      EXPECT_EQ(Plotvik::CutNumberString(c.value, c.budget), c.label)
          << c.value << " in " << c.budget << " with '" << separator << "'";
  }
  EXPECT_TRUE(services->Calls().empty());
}

// Replaced text is not searched again, so putting "aa" for "a" ends after one pass. An empty
// search text leaves the input as it is, and a letter of more than one byte is replaced whole.
TEST(ReplaceStringTest, ReplacesEveryOccurrenceOnce) {
  struct Case {
    const char *find, *text, *replacement, *result;
  } cases[] = {
      {",", "1,2,3", ".", "1.2.3"}, {",", "123", ".", "123"}, {",", "", ".", ""},
      {"a", "aXa", "aa", "aaXaa"},  {"ab", "abab", "", ""},   {"", "text", ".", "text"},
      {"ж", "ёжж", "z", "ёzz"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Plotvik::ReplaceString(c.find, c.text, c.replacement), c.result) << c.text;
}

class DataStatisticTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    Fields fields;
    fields.AddField(Field("OBJECTID", FieldType::OID));
    fields.AddField(Field("V", FieldType::Double));
    fields.AddField(Field("NAME", FieldType::String));
    auto featureClass = New<FeatureClass>("pts", GeomType::Point, fields);
    // The Null is there to be left out: of four rows three count, with sum 12 and mean 4, where
    // counting it as zero would give a mean of 3.
    for (const Variant& v : {Variant(1.0), Variant(4.0), Variant(Null), Variant(7.0)}) {
      auto feature = featureClass->CreateFeature();
      feature->SetValue(featureClass->FindField("V"), v);
      feature->SetShape(New<Point>(0, 0));
      featureClass->Store(feature);
      oids.push_back(feature->OID());
    }
    layer = New<FeatureLayer>();
    layer->SetFeatureClass(featureClass);
  }

  Ref<FeatureLayer> layer;
  std::vector<int32_t> oids;
};

TEST_F(DataStatisticTest, NamedStatisticsOverAllOrSelectedFeatures) {
  struct Case {
    const char* name;
    bool selectedOnly;
    Variant result;
  } cases[] = {
      {"MAX", false, 7.0},  {"min", false, 1.0},          {"Mean", false, 4.0},
      {"SUM", false, 12.0}, {"COUNT", false, int32_t{3}}, {"MEDIAN", false, Variant()},
      {"MAX", true, 4.0},   {"MIN", true, 1.0},           {"COUNT", true, int32_t{2}},
  };
  // Selects the rows with 1 and 4 for the whole table. Rows with the flag false still expect 7 as
  // the maximum, so they also show that the selection is ignored there.
  layer->SelectFeatures({oids[0], oids[1]});
  for (const auto& c : cases)
    EXPECT_EQ(Plotvik::DataStatistic(layer, "V", c.name, c.selectedOnly), c.result)
        << c.name << " " << c.selectedOnly;
  // Only the type is checked here, as the table already covers the computed values. An unknown
  // name such as MEDIAN gives an Empty value without a report.
  EXPECT_EQ(Plotvik::DataStatistic(layer, "V", "STDEV", false).Type(), VarType::Double);
  EXPECT_TRUE(ShownReports(*services).empty());
}

// With nothing selected the answer is a count of 0, not the 3 values of the whole layer.
TEST_F(DataStatisticTest, EmptySelectionGivesTheStatisticsOfNoRows) {
  layer->ClearSelection();
  EXPECT_EQ(Plotvik::DataStatistic(layer, "V", "COUNT", true), Variant(int32_t{0}));
  EXPECT_TRUE(ShownReports(*services).empty());
}

// Also where the cursor yields no row: a statistic of nothing is not a real 0.
TEST_F(DataStatisticTest, FailuresAreReportedInTheMessageBox) {
  // With the selection empty, the rows that ask for selected features meet no row at all, yet a
  // missing or a text field still has to be reported as an error.
  layer->ClearSelection();
  struct Case {
    Ref<FeatureLayer> layer;
    const char* field;
    bool selectedOnly;
    const char* location;
  } cases[] = {
      {layer, "NOPE", false, "DataStatistic Line : 30"},
      {layer, "NAME", false, "DataStatistic Line : 30"},
      {layer, "NOPE", true, "DataStatistic Line : 30"},
      {layer, "NAME", true, "DataStatistic Line : 30"},
      {nullptr, "V", false, "DataStatistic "},
  };
  for (const auto& c : cases) {
    // Clears the calls of the case before, since exactly one report is expected per case.
    services->ClearCalls();
    EXPECT_TRUE(Plotvik::DataStatistic(c.layer, c.field, "MAX", c.selectedOnly).IsEmpty())
        << c.field << " " << c.selectedOnly;
    EXPECT_TRUE(ShowedOneReport(*services, 1, c.location)) << c.field << " " << c.selectedOnly;
  }
}

}  // namespace
