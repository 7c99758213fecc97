// Choosing the source layer: the key-field and available-field lists, the chart rows starting
// afresh, the choice between all and selected features following the layer's selection, and
// the state of no chosen layer.
#include "tests/dialog/grafuna_fixture.h"

namespace dialog_test {
namespace {

using namespace platform;

// The texts of the drop-down in list order, so a test can compare a whole list at once.
std::vector<std::string> Rows(const ComboBox& combo) {
  std::vector<std::string> rows;
  for (int32_t r = 0; r < combo.ListCount(); ++r) rows.push_back(combo.List(r));
  return rows;
}

// Towns is on top of the map and so comes first; Rivers is missing because it is a line layer. The
// text field NAME may serve as a key but not as a chart value.
TEST_F(GrafunaTest, OpeningListsThePointLayersAndChoosesTheFirst) {
  Open();
  EXPECT_EQ(Rows(CmbLayers()), (std::vector<std::string>{"Towns", "Wells"}));
  EXPECT_EQ(CmbLayers().Text(), "Towns");
  EXPECT_EQ(Rows(CmbKey()), (std::vector<std::string>{"OBJECTID", "NAME", "A", "B", "C"}));
  EXPECT_EQ(CmbKey().Text(), "OBJECTID");
  EXPECT_EQ(Available(), (std::vector<std::string>{"OBJECTID", "A", "B", "C"}));
  EXPECT_TRUE(LstFields().Selected(0));
  // The second column is the field's index in the class, not its row in the list: A stands in row
  // 1 but is field 2.
  EXPECT_EQ(LstFields().List(1, 1).ToLong(), 2);
  EXPECT_TRUE(Charted().empty());
  // The one image is the placeholder that stays in the list when there are no chart rows.
  EXPECT_EQ(ImageList1().ListImages().Count(), 1);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(GrafunaTest, ALayerOffersItsKeysAndItsNumericFields) {
  // Object ID, shape, an integer A and a text B, in this order.
  auto edge = MakeLayer("Edge", {{"A", FieldType::Integer}, {"B", FieldType::String}});
  // A new layer goes on top of the map, which makes Edge the first in the list and thus the one
  // chosen on opening.
  map->AddLayer(edge);
  Open();
  ASSERT_EQ(CmbLayers().Text(), "Edge");
  EXPECT_EQ(Rows(CmbKey()), (std::vector<std::string>{"OBJECTID", "A", "B"}));
  EXPECT_EQ(CmbKey().Text(), "OBJECTID");
  // The rows are read by number below, so the test stops here if the list is different.
  ASSERT_EQ(Available(), (std::vector<std::string>{"OBJECTID", "A"}));
  EXPECT_EQ(LstFields().List(0, 1).ToLong(), 0);
  // Shape takes index 1 and isn't offered, so list row 1 points to field 2.
  EXPECT_EQ(LstFields().List(1, 1).ToLong(), 2);
  EXPECT_TRUE(LstFields().Selected(0));
  EXPECT_FALSE(LstFields().Selected(1));
}

TEST_F(GrafunaTest, AnotherLayerStartsTheChartFieldsAfresh) {
  Open();
  // Two charted fields give the change of layer something to clear; otherwise the empty lists
  // below would prove nothing.
  MoveIn({"A", "B"});
  ASSERT_EQ(Charted().size(), 2u);
  person::Choose(CmbLayers(), 1);
  EXPECT_EQ(Rows(CmbKey()), (std::vector<std::string>{"OBJECTID", "W1", "W2"}));
  EXPECT_EQ(Available(), (std::vector<std::string>{"OBJECTID", "W1", "W2"}));
  EXPECT_TRUE(Charted().empty());
  // The row model, both list views, the symbols and the images are separate stores, so each is
  // checked for leftovers. The image list goes back to its single placeholder.
  EXPECT_EQ(LstViewFields().ListItems().Count(), 0);
  EXPECT_EQ(LstViewLegend().ListItems().Count(), 0);
  EXPECT_EQ(f().pFieldsSymbolArray->SymbolCount(), 0);
  EXPECT_EQ(ImageList1().ListImages().Count(), 1);
}

// A layer whose class has no object-ID field gives no key, not the previous layer's.
TEST_F(GrafunaTest, ALayerWithoutObjectIdLeavesNoKey) {
  // NAME is text and V is a number, so both can be keys but only V can be charted.
  Fields schema;
  schema.AddField(Field("NAME", FieldType::String));
  schema.AddField(Field("V", FieldType::Double));
  auto plain = New<FeatureLayer>();
  plain->SetName("Plain");
  plain->SetFeatureClass(New<FeatureClass>("Plain", GeomType::Point, schema));
  map->AddLayer(plain);
  Open();
  person::Choose(CmbLayers(), 1);  // Towns, keyed by its object ID
  ASSERT_EQ(CmbKey().Text(), "OBJECTID");
  // Plain was added last and stands at position 0. The key was OBJECTID until now, so an empty
  // text shows that it wasn't carried over.
  person::Choose(CmbLayers(), 0);
  EXPECT_EQ(CmbKey().Text(), "");
  EXPECT_EQ(Rows(CmbKey()), (std::vector<std::string>{"NAME", "V"}));
  EXPECT_EQ(Available(), (std::vector<std::string>{"V"}));
}

// No chosen layer is a state of its own, never an error.
TEST_F(GrafunaTest, ANameOfNoLayerOffersNoFields) {
  Open();
  // A charted field is needed here to see that losing the layer also empties the chart rows.
  MoveIn({"A"});
  person::Type(CmbLayers(), "Nowhere");
  // A typed text that matches no entry leaves the list index at -1, which the dialog takes as no
  // chosen layer. The key list is emptied and the feature choice falls back to all objects.
  EXPECT_EQ(CmbLayers().ListIndex(), -1);
  EXPECT_TRUE(Available().empty());
  EXPECT_TRUE(Charted().empty());
  EXPECT_EQ(CmbKey().ListCount(), 0);
  EXPECT_EQ(CmbKey().Text(), "");
  EXPECT_TRUE(OpAllObjects(0).Value());
  EXPECT_FALSE(OpAllObjects(1).Enabled());
  EXPECT_TRUE(Reports().empty());
  // Typing the name of a layer chooses it again.
  person::Type(CmbLayers(), "Wells");
  EXPECT_EQ(Available(), (std::vector<std::string>{"OBJECTID", "W1", "W2"}));
}

TEST_F(GrafunaTest, AMapWithoutPointLayersOpensWithNoLayer) {
  auto empty = New<MxDocument>();
  // Open passes on the fixture's doc and map, so both are replaced before it is called. Only the
  // line layer is added, which leaves the list of point layers empty.
  doc = empty;
  app->SetDocument(empty);
  map = empty->FocusMap();
  map->AddLayer(rivers);
  Open();
  EXPECT_EQ(CmbLayers().ListCount(), 0);
  EXPECT_TRUE(Available().empty());
  EXPECT_TRUE(OpAllObjects(0).Value());
  EXPECT_FALSE(OpAllObjects(1).Enabled());
  EXPECT_TRUE(Reports().empty());
}

TEST_F(GrafunaTest, TheFeatureChoiceFollowsTheLayersSelection) {
  Open();
  EXPECT_FALSE(OpAllObjects(1).Enabled());
  EXPECT_EQ(OpAllObjects(1).Caption(), "selected");
  // No dialog method is called between selecting and checking: the dialog hears of the change from
  // the layer itself.
  towns->SelectFeatures({1, 2, 3});
  EXPECT_TRUE(OpAllObjects(1).Enabled());
  EXPECT_EQ(OpAllObjects(1).Caption(), "selected (3)");
  EXPECT_TRUE(OpAllObjects(0).Value()) << "the choice stays";
  // From here on "selected" is the active choice, so the next steps show that it survives a
  // smaller selection and gives way only when nothing is selected.
  person::Click(OpAllObjects(1));
  towns->SelectFeatures({2});
  EXPECT_EQ(OpAllObjects(1).Caption(), "selected (1)");
  EXPECT_TRUE(OpAllObjects(1).Value());
  // With no selected features the second option can't stay chosen, so the dialog returns to all
  // objects, disables the option and drops the count from its caption.
  towns->ClearSelection();
  EXPECT_TRUE(OpAllObjects(0).Value());
  EXPECT_FALSE(OpAllObjects(1).Enabled());
  EXPECT_EQ(OpAllObjects(1).Caption(), "selected");
}

TEST_F(GrafunaTest, OnlyTheChosenLayersSelectionIsFollowed) {
  Open();
  person::Choose(CmbLayers(), 1);
  // Towns was followed until Wells was chosen. Its selection must no longer enable the option,
  // while that of Wells must.
  towns->SelectFeatures({1, 2});
  EXPECT_FALSE(OpAllObjects(1).Enabled());
  wells->SelectFeatures({1, 2});
  EXPECT_EQ(OpAllObjects(1).Caption(), "selected (2)");
}

TEST_F(GrafunaTest, TheRussianCaptionOfSelectedFeatures) {
  // The language is set before the dialog is shown, and the caption built later from the selection
  // has to use it too.
  Open("Русский");
  towns->SelectFeatures({1, 2, 3});
  EXPECT_EQ(OpAllObjects(1).Caption(), "выбранные (3)");
}

TEST_F(GrafunaTest, RefreshingKeepsTheChosenLayerTheLastOfItsName) {
  Open();
  person::Choose(CmbLayers(), 1);  // Wells
  auto twin = MakeLayer("Wells", {{"T", FieldType::Double}});
  map->AddLayer(rivers);  // unchanged list order below
  doc->FocusMap()->AddLayer(twin);
  // Layers now, top first: Wells (twin), Rivers, Towns, Rivers, Wells.
  person::Click(Button("CmdRefreshLayers"));
  // Rivers is in the map twice and is left out both times. Of the two layers named Wells, the twin
  // is at 0 and the older one at 2, and the last one wins.
  EXPECT_EQ(Rows(CmbLayers()), (std::vector<std::string>{"Wells", "Towns", "Wells"}));
  EXPECT_EQ(CmbLayers().ListIndex(), 2);
  // The twin has a field T, so W1 and W2 prove that the older layer is the chosen one.
  EXPECT_EQ(Available(), (std::vector<std::string>{"OBJECTID", "W1", "W2"}));
}

TEST_F(GrafunaTest, RefreshingWithoutTheChosenNameChoosesTheFirst) {
  Open();
  person::Choose(CmbLayers(), 1);
  // The chosen layer is still in the map, but it is looked up by name. "Wells" is no longer found,
  // so the choice falls to position 0.
  wells->SetName("Springs");
  person::Click(Button("CmdRefreshLayers"));
  EXPECT_EQ(CmbLayers().Text(), "Towns");
  EXPECT_EQ(Available(), (std::vector<std::string>{"OBJECTID", "A", "B", "C"}));
}

TEST_F(GrafunaTest, RefreshingWithNoLayerLeftClearsTheChoice) {
  Open();
  MoveIn({"A"});
  towns->SetName("Gone");
  auto empty = New<MxDocument>();
  map = empty->FocusMap();
  // The dialog and Plotvik each hold a reference to the map, so both are pointed at the empty one
  // before refreshing.
  f().pMap = map;
  Plotvik::pMap = map;
  person::Click(Button("CmdRefreshLayers"));
  EXPECT_EQ(CmbLayers().ListCount(), 0);
  EXPECT_EQ(CmbLayers().Text(), "");
  EXPECT_TRUE(Available().empty());
  EXPECT_TRUE(Charted().empty());
  EXPECT_EQ(CmbKey().ListCount(), 0);
  // The old layer's selection no longer reaches the dialog.
  towns->SelectFeatures({1});
  EXPECT_FALSE(OpAllObjects(1).Enabled());
  EXPECT_TRUE(Reports().empty());
}

TEST_F(GrafunaTest, OldChartLayersLeaveOutTheChosenLayersOwn) {
  auto basic = map->BasicGraphicsLayer();
  basic->AddLayer("Towns_charts", towns);
  // The different case shows that the name is compared without regard to case: this layer is also
  // taken as belonging to Towns.
  basic->AddLayer("towns_CHARTS", towns);
  basic->AddLayer("Wells_charts", wells);
  basic->AddLayer("Notes", nullptr);
  Open();
  auto& old = f().Get<ComboBox>("CmbOldChartLayer");
  EXPECT_EQ(Rows(old), (std::vector<std::string>{"Wells_charts", "Notes"}));
  EXPECT_EQ(old.Text(), "Wells_charts");
  // Only the drop-down leaves out the two layers of Towns; the collection behind it still holds
  // all four.
  EXPECT_EQ(f().LayerGraphColl.size(), 4u);
}

TEST_F(GrafunaTest, HiddenColumnsStayHidden) {
  Open();
  auto& headers = LstViewFields().ColumnHeaders();
  // Makes all six columns visible first, as if a person had dragged them open, so that a width of
  // 0 afterwards can only come from the dialog.
  for (int32_t c = 1; c <= 6; ++c) headers.Item(c).SetWidth(500);
  for (int32_t c = 1; c <= 6; ++c) person::ClickColumn(LstViewFields(), c);
  // Columns 3, 5 and 6 go back to 0. Column c shows subitem c - 1, so these include the field
  // index in subitem 2 and the image key in subitem 5.
  const std::vector<int32_t> widths = {500, 500, 0, 500, 0, 0};
  for (int32_t c = 1; c <= 6; ++c) EXPECT_EQ(headers.Item(c).Width(), widths[size_t(c - 1)]) << c;
}

TEST_F(GrafunaTest, HidingKeepsTheDialogAndDropsTheDocument) {
  Open();
  MoveIn({"B"});
  // Cancel hides the dialog without unloading it. The references to the application, document and
  // map are dropped, but the chart rows stay.
  person::Click(Button("CmdCancel"));
  EXPECT_FALSE(f().Visible());
  EXPECT_TRUE(f().Loaded());
  EXPECT_EQ(f().pMap, nullptr);
  EXPECT_EQ(f().pMxDoc, nullptr);
  EXPECT_EQ(f().m_pApp, nullptr);
  EXPECT_EQ(Plotvik::pMap, map) << "the engine keeps its references";
  // Opening again sets the dropped references anew, and the row charted before is still there.
  Open();
  EXPECT_EQ(Charted(), (std::vector<std::string>{"B"}));
}

TEST_F(GrafunaTest, UnloadingLetsGoAndAReloadStartsFromTheDesign) {
  Open();
  MoveIn({"B"});
  // Leaves the first tab, so that tab 0 after the reload shows the dialog starting from its design
  // and not from where it was left.
  person::SwitchTab(f().Get<SSTab>("SSTab"), 2);
  // Unlike hiding, unloading also lets go of the references held in Plotvik and of the symbol
  // list, so the charted B is gone on the next opening.
  f().Unload();
  EXPECT_EQ(Plotvik::pMap, nullptr);
  EXPECT_EQ(Plotvik::frmGrafuna, nullptr);
  EXPECT_EQ(f().pFieldsSymbolArray, nullptr);
  towns->SelectFeatures({1});  // no longer followed
  Open();
  EXPECT_TRUE(Charted().empty());
  EXPECT_EQ(f().Get<SSTab>("SSTab").Tab(), 0);
  EXPECT_EQ(Available(), (std::vector<std::string>{"OBJECTID", "A", "B", "C"}));
}

// Needs no dialog or map, so it is a plain test without the fixture. Column 1 is the key, counted
// from 0.
TEST(GrafunaSort, SortsRowsByTheirKeyAndKeepsEqualKeysInOrder) {
  using frmGrafuna_ListView::SortTable;
  using platform::Variant;
  const SortTable table = {{"a", 3}, {"b", 1}, {"c", 2}, {"d", 1}};
  SortTable ascending = table;
  frmGrafuna_ListView::Array2Sort(ascending, 1, true);
  EXPECT_EQ(ascending, (SortTable{{"b", 1}, {"d", 1}, {"c", 2}, {"a", 3}}));
  SortTable descending = table;
  // The rows are sorted in place and also returned. Rows b and d share key 1 and keep their order
  // in both directions, so the descending result isn't simply the ascending one reversed.
  const SortTable returned = frmGrafuna_ListView::Array2Sort(descending, 1, false);
  EXPECT_EQ(descending, (SortTable{{"a", 3}, {"c", 2}, {"b", 1}, {"d", 1}}));
  EXPECT_EQ(returned, descending);
  SortTable one = {{"x", 5}};
  frmGrafuna_ListView::Array2Sort(one, 1, true);
  EXPECT_EQ(one, (SortTable{{"x", 5}}));
  // Numbers compare by value, not as text.
  SortTable numbers = {{"p", 10}, {"q", 9}};
  // As text "10" comes before "9" and p would stay first; by value 9 is smaller, so q moves to the
  // front.
  frmGrafuna_ListView::Array2Sort(numbers, 1, true);
  EXPECT_EQ(numbers[0][0].ToText(), "q");
}

}  // namespace
}  // namespace dialog_test
