// The chart run over a dataset whose field names differ only in letter case: each chart field
// reads the field of exactly its name.
#include <gtest/gtest.h>

#include "engine/chart_run.h"
#include "tests/support/chart_fixture.h"

namespace {

using namespace platform;
using testing_support::ChartMarker;
using testing_support::StoredData;

class ExactFieldNamesTest : public testing_support::ChartRunTest {
 protected:
  ExactFieldNamesTest() {
    fields = {"pop_k", "POP_K"};
    SetRows({{std::string("T1"), 0, 0, {1.0, 2.0}}, {std::string("T2"), 100, 0, {3.0, 4.0}}});
  }
};

TEST_F(ExactFieldNamesTest, ChartsTheFieldOfExactlyTheChosenName) {
  const struct {
    const char* chosen;
    std::vector<std::string> values;  // the stored value of T1, then of T2
  } cases[] = {{"POP_K", {"2", "4"}}, {"pop_k", {"1", "3"}}, {"Pop_K", {"1", "3"}}};
  for (const auto& c : cases) {
    Plotvik::PlotviksGraphElement(layer, 0, false, false, {c.chosen},
                                  testing_support::MakeFillSymbols(1));
    EXPECT_TRUE(Messages().empty()) << c.chosen;
    const auto groups = Groups();
    ASSERT_EQ(groups.size(), 2u) << c.chosen;
    for (size_t i = 0; i < groups.size(); ++i) {
      const auto data = StoredData(ChartMarker(groups[i]));
      ASSERT_EQ(data.size(), 4u);
      EXPECT_EQ(data[3], std::make_pair(std::string(c.chosen), c.values[i])) << c.chosen;
    }
  }
}

}  // namespace
