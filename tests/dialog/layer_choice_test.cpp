// Choosing the source layer: the key-field and available-field lists, the chart rows starting
// afresh, the choice between all and selected features following the layer's selection, and
// the state of no chosen layer.
#include "tests/dialog/grafuna_fixture.h"

namespace dialog_test {
namespace {

using namespace platform;

std::vector<std::string> Rows(const ComboBox& combo) {
  std::vector<std::string> rows;
  for (int32_t r = 0; r < combo.ListCount(); ++r) rows.push_back(combo.List(r));
  return rows;
}

TEST_F(GrafunaTest, OpeningListsThePointLayersAndChoosesTheFirst) {
  Open();
  EXPECT_EQ(Rows(CmbLayers()), (std::vector<std::string>{"Towns", "Wells"}));
  EXPECT_EQ(CmbLayers().Text(), "Towns");
  EXPECT_EQ(Rows(CmbKey()), (std::vector<std::string>{"OBJECTID", "NAME", "A", "B", "C"}));
  EXPECT_EQ(CmbKey().Text(), "OBJECTID");
  EXPECT_EQ(Available(), (std::vector<std::string>{"OBJECTID", "A", "B", "C"}));
  EXPECT_TRUE(LstFields().Selected(0));
  EXPECT_EQ(LstFields().List(1, 1).ToLong(), 2);
  EXPECT_TRUE(Charted().empty());
  EXPECT_EQ(ImageList1().ListImages().Count(), 1);
  EXPECT_TRUE(Reports().empty());
}

}  // namespace
}  // namespace dialog_test
