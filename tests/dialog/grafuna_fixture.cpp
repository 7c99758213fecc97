/*
 * Builds a small map, opens the dialog on it and gives tests ways to work the dialog and read it
 * back. The constructor makes the layers and the fixed random start, Open hands the document, map
 * and application to the dialog, and the destructor releases the dialog so that the next test gets
 * a fresh one. MoveIn and SelectRows act through simulated clicks, while Available, Charted and
 * RowColor read the outcome. RowsArePaired cross-checks the controls, the symbol list and the row
 * model, which have to stay in step.
 */
#include "tests/dialog/grafuna_fixture.h"

#include <algorithm>
#include <map>

#include "dialog/default_symbols.h"
#include "engine/error_handling.h"

namespace dialog_test {

using namespace platform;

// The caller's fields start at index 2, behind OBJECTID and Shape. Features lie on a slanting
// line: a count of 3 gives points (0, 0), (10, 5) and (20, 10). No values are set for the caller's
// fields.
Ref<FeatureLayer> MakeLayer(const std::string& name,
                            const std::vector<std::pair<std::string, FieldType>>& fields,
                            int featureCount) {
  Fields schema;
  schema.AddField(Field("OBJECTID", FieldType::OID));
  schema.AddField(Field("Shape", FieldType::Geometry));
  for (const auto& [field, type] : fields) schema.AddField(Field(field, type));
  auto featureClass = New<FeatureClass>(name, GeomType::Point, schema);
  for (int i = 0; i < featureCount; ++i) {
    auto feature = featureClass->CreateFeature();
    feature->SetShape(New<Point>(10.0 * i, 5.0 * i));
    featureClass->Store(feature);
  }
  auto layer = New<FeatureLayer>();
  layer->SetName(name);
  layer->SetFeatureClass(featureClass);
  layer->SetRenderer(New<SimpleRenderer>());
  return layer;
}

GrafunaTest::GrafunaTest() : app(New<Application>()), doc(New<MxDocument>()) {
  ErrorHandling::ReleaseCallStackWindow();
  // With a fixed seed the colours repeat from run to run, as long as the same number of them is
  // drawn in the same order.
  basMakeSymbols::SeedRandomColor(20261226);
  app->SetDocument(doc);
  map = doc->FocusMap();
  towns = testing_support::MakePointLayer("Towns", {"A", "B", "C"},
                                          {{"T1", 0, 0, {1.0, 2.0, 3.0}},
                                           {"T2", 10, 0, {4.0, 5.0, 6.0}},
                                           {"T3", 20, 0, {7.0, 8.0, 9.0}}});
  wells = MakeLayer("Wells", {{"W1", FieldType::Integer}, {"W2", FieldType::Single}});
  Fields lineSchema;
  lineSchema.AddField(Field("OBJECTID", FieldType::OID));
  rivers = New<FeatureLayer>();
  rivers->SetName("Rivers");
  // A line layer without features, there to show that only point layers are offered by the dialog.
  rivers->SetFeatureClass(New<FeatureClass>("Rivers", GeomType::Polyline, lineSchema));
  // Each new layer goes on top.
  map->AddLayer(wells);
  map->AddLayer(rivers);
  map->AddLayer(towns);
}

// The default form outlives a single test, so its rows and choices would carry over if it weren't
// released. Releasing it here, in the destructor's body, happens while the services, document and
// map are still alive, since members are destroyed afterwards.
GrafunaTest::~GrafunaTest() {
  DefaultForm<FrmGrafuna>::Release();
  ErrorHandling::ReleaseCallStackWindow();
}

// The members must be set before Show, which loads the dialog from them. They are taken from the
// fixture at the time of the call, so a test can replace doc and map first. Calling this again
// after the dialog was hidden is needed to give it back the references it dropped.
FrmGrafuna& GrafunaTest::Open(const std::string& language) {
  auto& form = f();
  form.pMxDoc = doc;
  form.pMap = map;
  form.m_pApp = app;
  form.Language = language;
  form.Show();
  // As the command does once the dialog shows.
  form.ChekSelectedOnLayer();
  return form;
}

// Column 0 of the list holds the field's name; column 1 holds its index in the feature class.
std::vector<std::string> GrafunaTest::Available() {
  std::vector<std::string> names;
  for (int32_t r = 0; r < LstFields().ListCount(); ++r)
    names.push_back(LstFields().List(r, 0).ToText());
  return names;
}

// Reads the row model, not the list view; RowsArePaired checks that the two agree.
std::vector<std::string> GrafunaTest::Charted() {
  std::vector<std::string> names;
  for (const auto& row : f().FieldRows().Rows()) names.push_back(row.field);
  return names;
}

void GrafunaTest::MoveIn(const std::vector<std::string>& names) {
  auto& list = LstFields();
  // The dialog highlights the first entry by itself when it fills the list, so without this step
  // OBJECTID would be moved along with the wanted names. A name that isn't in the list is passed
  // over silently.
  for (int32_t r = 0; r < list.ListCount(); ++r) list.SetSelected(r, false);
  for (int32_t r = 0; r < list.ListCount(); ++r) {
    for (const auto& name : names) {
      if (list.List(r, 0).ToText() == name) person::ClickRow(list, r, true);
    }
  }
  person::Click(Button("CmdFieldsTo"));
}

void GrafunaTest::SelectRows(const std::vector<int32_t>& rows) {
  auto& list = LstViewFields();
  for (int32_t k = 1; k <= list.ListItems().Count(); ++k)
    list.ListItems().Item(k).SetSelected(false);
  bool first = true;
  for (int32_t k : rows) {
    // The first click replaces the selection and later ones add to it: rows {1, 3} give a plain
    // click on 1 and an adding click on 3.
    person::ClickItem(list, k, !first);
    first = false;
  }
}

// Rows count from 1 here and from 0 in the model. A row of 0 or one past the end makes at() throw
// std::out_of_range.
int32_t GrafunaTest::RowColor(int32_t row) {
  const auto& rows = f().FieldRows().Rows();
  return Cast<IFillSymbol>(rows.at(static_cast<size_t>(row - 1)).symbol)->Color()->RGB();
}

std::vector<testing_support::ShownReport> GrafunaTest::Reports() const {
  return testing_support::ShownReports(*services);
}

std::vector<std::string> GrafunaTest::Messages() const {
  std::vector<std::string> texts;
  for (const auto& call : services->CallsOf("MsgBox")) {
    // Message boxes with this title are error reports, which Reports covers.
    if (call.title != "Unexpected Program Error") texts.push_back(call.text);
  }
  return texts;
}

namespace {

// The fields of the chosen layer that can be charted, by field index.
std::map<int16_t, std::string> Chartable(const FeatureLayer& layer) {
  std::map<int16_t, std::string> fields;
  const Fields& all = layer.GetFeatureClass()->GetFields();
  for (int32_t i = 0; i < all.FieldCount(); ++i) {
    const Field& f = all.GetField(i);
    // The object ID counts as chartable besides the numeric types; text and geometry fields don't.
    if (IsNumericFieldType(f.Type) || f.Type == FieldType::OID) fields[int16_t(i)] = f.Name;
  }
  return fields;
}

}  // namespace

::testing::AssertionResult RowsArePaired(GrafunaTest& t, FrmGrafuna& f, const FeatureLayer& layer) {
  auto fail = [](const std::string& what) { return ::testing::AssertionFailure() << what; };
  const auto& items = t.LstViewFields().ListItems();
  const auto& captions = t.LstViewLegend().ListItems();
  const auto& images = t.ImageList1().ListImages();
  const auto& symbols = *f.pFieldsSymbolArray;
  const auto& rows = f.FieldRows().Rows();
  // The number of rows in LstViewFields is the measure for the other collections. The image list
  // has one more, because its first image is "dummy": two rows need three images.
  const int32_t n = items.Count();
  if (symbols.SymbolCount() != n) return fail("symbols " + std::to_string(symbols.SymbolCount()));
  if (captions.Count() != n) return fail("captions " + std::to_string(captions.Count()));
  if (images.Count() != n + 1) return fail("images " + std::to_string(images.Count()));
  if (static_cast<int32_t>(rows.size()) != n) return fail("model rows");
  if (images.Item(1).Key() != "dummy") return fail("image 1 is " + images.Item(1).Key());
  for (int32_t k = 1; k <= n; ++k) {
    const ListItem& item = items.Item(k);
    const std::string where = "row " + std::to_string(k) + ": ";
    // Subitem 2 holds the field index and subitem 5 the image key made from it, so the field at
    // index 2 must have the key "2key". Both icons of the row and its image have to carry the same
    // key.
    const std::string key = item.SubItems(5);
    if (key != item.SubItems(2) + "key") return fail(where + "key " + key);
    if (item.Icon().ToText() != key || item.SmallIcon().ToText() != key)
      return fail(where + "icon");
    if (images.Item(k + 1).Key() != key)
      return fail(where + "image key " + images.Item(k + 1).Key());
    if (captions.Item(k).SubItems(1) != item.SubItems(1)) return fail(where + "caption's field");
    // The list views count from 1, the symbols and model rows from 0, and images are shifted by
    // the dummy: row 1 goes with image 2, symbol 0 and model row 0. Symbols and pictures must be
    // the very same objects, not equal copies.
    if (symbols.Symbol(k - 1) != rows[size_t(k - 1)].symbol) return fail(where + "symbol");
    if (images.Item(k + 1).Picture() != rows[size_t(k - 1)].picture) return fail(where + "picture");
    // The picture is the preview of the row's own fill: its colour fills the middle.
    const int32_t fill = Cast<IFillSymbol>(symbols.Symbol(k - 1))->Color()->RGB();
    if (images.Item(k + 1).Picture()->Image().Pixel(20, 10) != fill)
      return fail(where + "picture of another colour");
  }
  // Every chartable field stands once, either available or charted.
  std::map<int16_t, int> seen;
  std::vector<int16_t> availableOrder;
  for (int32_t r = 0; r < t.LstFields().ListCount(); ++r) {
    const int16_t index = t.LstFields().List(r, 1).ToInteger();
    availableOrder.push_back(index);
    ++seen[index];
  }
  // Charted fields are counted into the same map as the available ones. A field on both sides
  // counts 2, one on neither side is absent, and both differ from the expected single count.
  for (int32_t k = 1; k <= n; ++k) ++seen[int16_t(std::stoi(items.Item(k).SubItems(2)))];
  std::map<int16_t, int> expected;
  for (const auto& [index, name] : Chartable(layer)) expected[index] = 1;
  if (seen != expected) return fail("fields not each once");
  // Repeated indexes were ruled out just above, so sorted here means strictly rising.
  if (!std::is_sorted(availableOrder.begin(), availableOrder.end()))
    return fail("available fields out of order");
  return ::testing::AssertionSuccess();
}

}  // namespace dialog_test
