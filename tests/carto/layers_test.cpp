/*
 * Checks that layers and renderers hand out copies where they must, share where they must, and
 * survive a trip to the disk. The builders at the top make one set of cities and one chart
 * renderer, which the in-memory tests and the file tests both use, so the numbers expected at the
 * end of a round trip are the ones set here. The file tests write through one LayerFile and read
 * through another, so that what is compared comes from the disk and not from the writer's own
 * layer. Damaged input, refused layers and heavily shared symbols are covered last.
 */
#include "platform/carto/layers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/carto/map.h"
#include "tests/geodatabase/test_helpers.h"
#include "tests/geometry/forged_object.h"

namespace platform {
namespace {

using testing_helpers::ErrorOf;

// Three cities; the third has a Null population.
Ref<FeatureClass> MakeCities() {
  // A row is x, y, name, POP and AREA. Object IDs follow the row order from 1, so feature 2 is
  // Tomsk at x 10 and feature 3 is the one with the Null; the tests below count on that order.
  return testing_helpers::MakeCities(
      {{0, 0, "Omsk", 1.5, 10}, {10, 5, "Tomsk", 0.5, 20}, {-3, 8, "Tara", Null, 30}});
}

// Its two fill symbols differ in colour, so a test can tell which one went to which field: index 0
// has 0x0000FF and index 1 has 0x00FF00. It holds no values yet; the renderer puts those into its
// copies.
Ref<BarChartSymbol> MakeChartSymbol() {
  auto chart = New<BarChartSymbol>();
  chart->SetMaxValue(8);
  chart->SetWidth(5);
  for (int rgb : {0x0000FF, 0x00FF00}) {
    auto fill = New<SimpleFillSymbol>();
    auto color = New<RgbColor>();
    color->SetRGB(rgb);
    fill->SetColor(color);
    chart->AddSymbol(fill);
  }
  return chart;
}

// POP has an alias and AREA has an empty one, which lets the legend test see both ways of naming
// an entry. The fields are added in the order of the chart's fill symbols, and that order pairs
// them.
Ref<ChartRenderer> MakeChartRenderer() {
  auto r = New<ChartRenderer>();
  r->SetChartSymbol(MakeChartSymbol());
  r->AddField("POP", "Population");
  r->AddField("AREA", "");
  r->SetLabel("Label");
  r->SetUseOverposter(false);
  return r;
}

TEST(ChartRenderer, SymbolByFeatureCarriesTheFeaturesValues) {
  auto fc = MakeCities();
  auto r = MakeChartRenderer();
  struct Case {
    int32_t oid;
    double pop, area;
  } cases[] = {{1, 1.5, 10}, {2, 0.5, 20}, {3, 0, 30}};  // Null draws as 0
  for (const auto& c : cases) {
    auto s = Cast<BarChartSymbol>(r->SymbolByFeature(*fc->GetFeature(c.oid)));
    // Stops the test if a value is missing, since the two reads below need indexes 0 and 1. Values
    // stand in the order of AddField: POP, then AREA.
    ASSERT_EQ(s->ValueCount(), 2);
    EXPECT_EQ(s->Value(0), c.pop);
    EXPECT_EQ(s->Value(1), c.area);
    EXPECT_EQ(s->MaxValue(), 8);
  }
  // Each call gives a copy; the renderer's own symbol keeps no values.
  EXPECT_EQ(Cast<BarChartSymbol>(r->ChartSymbol())->ValueCount(), 0);
  // Adding a field the class lacks raises nothing; the error comes when a feature's values are
  // looked up. The renderer now has fields 0 to 2, so index 3 below is the first one past the end.
  r->AddField("NOPE", "");
  EXPECT_EQ(ErrorOf([&] { r->SymbolByFeature(*fc->GetFeature(1)); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([&] { r->Field(3); }), kErrSubscript);
}

TEST(ChartRenderer, LegendHasOneEntryPerFieldWithItsFillSymbol) {
  auto r = MakeChartRenderer();
  // Three fields now stand against two fill symbols. The third still gets its legend entry, but
  // with a null symbol, so code that draws a legend has to check for it.
  r->AddField("EXTRA", "Extra");  // no fill symbol of its own
  r->CreateLegend();
  const auto& legend = r->Legend();
  ASSERT_EQ(legend.size(), 3u);
  EXPECT_EQ(legend[0].first, "Population");
  // The alias is empty, so the entry takes the field's own name.
  EXPECT_EQ(legend[1].first, "AREA");
  EXPECT_EQ(legend[2].first, "Extra");
  EXPECT_EQ(Cast<IFillSymbol>(legend[0].second)->Color()->RGB(), 0x0000FF);
  EXPECT_EQ(Cast<IFillSymbol>(legend[1].second)->Color()->RGB(), 0x00FF00);
  EXPECT_FALSE(legend[2].second);
}

TEST(SimpleRenderer, GivesACopyOfItsSymbol) {
  SimpleRenderer r;
  auto s = New<SimpleMarkerSymbol>();
  r.SetSymbol(s);
  auto fc = MakeCities();
  auto a = r.SymbolByFeature(*fc->GetFeature(1));
  EXPECT_NE(a.get(), s.get());
  // The first copy is still held in a, so the second cannot land on the same address by chance and
  // the comparison is meaningful.
  EXPECT_NE(a.get(), r.SymbolByFeature(*fc->GetFeature(1)).get());
  EXPECT_TRUE(As<SimpleMarkerSymbol>(a));
}

TEST(FeatureLayer, SelectionStartsEmptyAndChangesAreAnnounced) {
  FeatureLayer layer;
  layer.SetFeatureClass(MakeCities());
  ASSERT_TRUE(layer.DisplaySelectionSet());
  EXPECT_EQ(layer.DisplaySelectionSet()->Count(), 0);

  // Two listeners are needed to show that Unsubscribe removes one and leaves the other: the first
  // hears the selection only (1), the second hears the selection and the clearing (2).
  int calls = 0, other = 0;
  int token = layer.Subscribe([&] { ++calls; });
  layer.Subscribe([&] { ++other; });
  layer.SelectFeatures({3, 1, 42});  // 42 is no feature
  // The IDs keep the order they were given in, 3 before 1, and the unknown 42 is dropped without
  // an error.
  EXPECT_EQ(layer.DisplaySelectionSet()->IDs(), (std::vector<int32_t>{3, 1}));
  layer.Unsubscribe(token);
  layer.ClearSelection();
  EXPECT_EQ(layer.DisplaySelectionSet()->Count(), 0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(other, 2);

  // With no filter the search gives all three features, although the selection has just been
  // cleared: an empty selection does not narrow it.
  auto cursor = layer.SearchDisplayTable(nullptr, false);
  int n = 0;
  while (cursor->NextFeature()) ++n;
  EXPECT_EQ(n, 3);
  EXPECT_EQ(ErrorOf([] { FeatureLayer().SearchDisplayTable(nullptr, false); }), kErrObjectNotSet);
}

// A clone points to the same feature class, so edits to the data show in both layers, while its
// renderer and selection set are objects of its own. The selection is carried over by content:
// another set, the same ID 2.
TEST(FeatureLayer, CopySharesTheClassAndCopiesTheRenderer) {
  auto layer = New<FeatureLayer>();
  layer->SetName("Cities");
  layer->SetFeatureClass(MakeCities());
  layer->SetRenderer(MakeChartRenderer());
  layer->SelectFeatures({2});
  auto copy = CloneOf<FeatureLayer>(layer);
  EXPECT_EQ(copy->Name(), "Cities");
  EXPECT_EQ(copy->GetFeatureClass(), layer->GetFeatureClass());
  EXPECT_NE(copy->Renderer().get(), layer->Renderer().get());
  EXPECT_TRUE(As<ChartRenderer>(copy->Renderer()));
  EXPECT_NE(copy->DisplaySelectionSet().get(), layer->DisplaySelectionSet().get());
  EXPECT_EQ(copy->DisplaySelectionSet()->IDs(), (std::vector<int32_t>{2}));
}

// With one layer, 0 is the sole valid index; 1 and -1 test the two edges, and both give the
// subscript error.
TEST(GroupLayer, IndexesItsLayers) {
  GroupLayer g;
  auto a = New<FeatureLayer>();
  g.Add(a);
  EXPECT_EQ(g.Layer(0), Ref<ILayer>(a));
  EXPECT_EQ(ErrorOf([&] { g.Layer(1); }), kErrSubscript);
  EXPECT_EQ(ErrorOf([&] { g.Layer(-1); }), kErrSubscript);
}

class LayerFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder bears the running test's name, so tests of this fixture do not meet each other's
    // files.
    dir = std::filesystem::path(::testing::TempDir()) /
          ("layerfile_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted run may have left. An old Cities.lyr, for one, would break the
    // check that a new file opens empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string PathOf(const char* name) const { return (dir / name).string(); }
  std::filesystem::path dir;
};

TEST_F(LayerFileTest, FeatureLayerWithChartRendererRoundTripsThroughTheDisk) {
  auto layer = New<FeatureLayer>();
  layer->SetName("Cities");
  layer->SetVisible(false);
  layer->SetFeatureClass(MakeCities());
  auto renderer = MakeChartRenderer();
  // The legend has to be made before the save, because the check after reading expects its two
  // entries to come from the file.
  renderer->CreateLegend();
  layer->SetRenderer(renderer);

  const std::string path = PathOf("Cities.lyr");
  LayerFile writer;
  writer.Open(path);
  EXPECT_FALSE(writer.Layer());  // a new file opens empty
  writer.ReplaceContents(layer);
  // The writer is still open at this point: ReplaceContents itself puts the file on the disk, with
  // no separate save or close.
  ASSERT_TRUE(std::filesystem::exists(path));

  LayerFile reader;
  reader.Open(path);
  EXPECT_EQ(reader.Filename(), path);
  auto back = Cast<FeatureLayer>(reader.Layer());
  EXPECT_EQ(back->Name(), "Cities");
  EXPECT_FALSE(back->Visible());

  auto r = Cast<ChartRenderer>(back->Renderer());
  ASSERT_EQ(r->FieldCount(), 2);
  EXPECT_EQ(r->Field(0), "POP");
  EXPECT_EQ(r->FieldAlias(0), "Population");
  EXPECT_EQ(r->Field(1), "AREA");
  EXPECT_EQ(r->FieldAlias(1), "");
  EXPECT_EQ(r->Label(), "Label");
  EXPECT_FALSE(r->UseOverposter());
  EXPECT_EQ(r->Legend().size(), 2u);
  auto chart = Cast<BarChartSymbol>(r->ChartSymbol());
  EXPECT_EQ(chart->MaxValue(), 8);
  EXPECT_EQ(chart->Width(), 5);
  ASSERT_EQ(chart->SymbolCount(), 2);
  EXPECT_EQ(Cast<IFillSymbol>(chart->Symbol(1))->Color()->RGB(), 0x00FF00);

  auto fc = back->GetFeatureClass();
  ASSERT_EQ(fc->FeatureCount(), 3);
  EXPECT_EQ(fc->GetFeature(2)->Value(fc->FindField("NAME")), Variant("Tomsk"));
  EXPECT_EQ(Cast<Point>(fc->GetFeature(2)->Shape())->X(), 10);
  // The Null is stored as a Null. It becomes 0 only in the values a chart symbol is given.
  EXPECT_TRUE(fc->GetFeature(3)->Value(fc->FindField("POP")).IsNull());
  EXPECT_EQ(back->DisplaySelectionSet()->Count(), 0);
}

TEST_F(LayerFileTest, DamagedFilesRaiseAndUnsavableLayersAreRefused) {
  const std::string path = PathOf("bad.lyr");
  {
    std::ofstream f(path, std::ios::binary);
    f << "GRFS not really a layer";
  }
  LayerFile file;
  // Opens the path anew at each call, so the same lambda serves for both kinds of damage after the
  // file has changed.
  const auto layerOf = [&] { file.Open(path), file.Layer(); };
  EXPECT_EQ(ErrorOf(layerOf), kErrBadFileFormat);

  // A truncated copy of a good file is damaged too.
  LayerFile good;
  good.Open(PathOf("good.lyr"));
  auto layer = New<FeatureLayer>();
  layer->SetFeatureClass(MakeCities());
  good.ReplaceContents(layer);
  auto size = std::filesystem::file_size(PathOf("good.lyr"));
  std::filesystem::copy_file(PathOf("good.lyr"), path,
                             std::filesystem::copy_options::overwrite_existing);
  // Losing three bytes leaves the beginning of the file as it was, so this damage shows only at
  // the end, unlike the bad text above.
  std::filesystem::resize_file(path, size - 3);
  EXPECT_EQ(ErrorOf(layerOf), kErrBadFileFormat);

  // A damaged file can still be overwritten, as a save prompt's overwrite allows.
  file.Open(path);
  // The Open before this did not raise on the damaged file; the error belongs to Layer, which is
  // what makes overwriting possible.
  file.ReplaceContents(layer);
  // After a write, Layer returns the very object that was passed in. This proves nothing about the
  // disk, hence the second LayerFile below.
  EXPECT_EQ(file.Layer(), layer);
  LayerFile again;
  again.Open(path);
  ASSERT_TRUE(again.Layer());
  EXPECT_EQ(As<FeatureLayer>(again.Layer())->GetFeatureClass()->FeatureCount(),
            layer->GetFeatureClass()->FeatureCount());

  LayerFile fresh;
  fresh.Open(PathOf("group.lyr"));
  EXPECT_EQ(ErrorOf([&] { fresh.ReplaceContents(New<GroupLayer>()); }), kErrInvalidCall);
  // The refusal must come before the file is created, so no empty or partial file stays behind.
  EXPECT_FALSE(std::filesystem::exists(PathOf("group.lyr")));
  EXPECT_EQ(ErrorOf([&] { LayerFile().ReplaceContents(layer); }), kErrInvalidCall);
}

// The shape is the first field of type Geometry: a second one holds no shape of its own, and
// the file the layer makes reads back, to the same file again.
TEST_F(LayerFileTest, SecondGeometryFieldBesideTheShapeRoundTrips) {
  // Positions matter below: FID is 0, Shape 1, Outline 2 and NAME 3, so SetValue(3) sets the name
  // and Value(2) reads the second geometry field.
  Fields fields;
  fields.AddField(Field("FID", FieldType::OID));
  fields.AddField(Field("Shape", FieldType::Geometry));
  fields.AddField(Field("Outline", FieldType::Geometry));
  fields.AddField(Field("NAME", FieldType::String));
  auto fc = New<FeatureClass>("towns", GeomType::Point, std::move(fields));
  auto feature = fc->CreateFeature();
  feature->SetShape(New<Point>(3, 4));
  feature->SetValue(3, std::string("Omsk"));
  fc->Store(feature);
  auto layer = New<FeatureLayer>();
  layer->SetFeatureClass(fc);

  LayerFile first;
  first.Open(PathOf("first.lyr"));
  first.ReplaceContents(layer);
  LayerFile reader;
  reader.Open(PathOf("first.lyr"));
  auto back = Cast<FeatureLayer>(reader.Layer())->GetFeatureClass();
  EXPECT_EQ(back->ShapeFieldName(), "Shape");
  const auto backFeature = back->GetFeature(1);
  ASSERT_TRUE(backFeature);
  EXPECT_EQ(Cast<Point>(backFeature->Shape())->X(), 3);
  EXPECT_TRUE(backFeature->Value(2).IsNull());
  EXPECT_EQ(backFeature->Value(3), Variant("Omsk"));

  LayerFile second;
  second.Open(PathOf("second.lyr"));
  // Saves the layer that was read, not the one built above, so anything lost or reordered by the
  // first trip shows up as a difference in bytes.
  second.ReplaceContents(reader.Layer());
  LayerFile again;
  again.Open(PathOf("second.lyr"));
  EXPECT_TRUE(again.Layer());
  const auto bytes = [this](const char* name) {
    std::ifstream in(PathOf(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(bytes("second.lyr"), bytes("first.lyr"));
}

// A layer file of a few kilobytes whose fill symbol is one object referenced 2^22 times
// through nesting: any copy, bound or drawing of it would walk four million objects (some
// 200 MB of content). What sharing may add to a file's content is bounded by its size (1 MiB
// for 6 KB): beyond it the read is refused, at a cost of the file's size; sharing within it
// reads and copies.
TEST_F(LayerFileTest, SharingBeyondWhatTheFileSizeAllowsIsRefused) {
  // Builds a chain in which a level refers twice to the one below. It takes levels + 1 objects but
  // has 2^levels paths to the innermost symbol: 9 objects and 256 paths for 8 levels.
  const auto nested = [](int levels) {
    Ref<IFillSymbol> shared = New<SimpleFillSymbol>();
    for (int level = 0; level < levels; ++level) {
      auto twice = New<MultiLayerFillSymbol>();
      twice->AddLayer(shared);  // by reference: the same object twice
      twice->AddLayer(shared);
      shared = twice;
    }
    return shared;
  };
  // Written as a feature layer and its simple renderer write themselves, but with the symbol
  // itself where the renderer would keep a copy of it.
  const auto layerFile = [this](const Ref<IFillSymbol>& symbol, const char* name) {
    auto renderer =
        std::make_shared<forged::ForgedObject>("SimpleRenderer", [symbol](ObjectOutStream& out) {
          out.WriteObject(symbol);
          out.WriteString("");
        });
    auto layer = std::make_shared<forged::ForgedObject>(
        "FeatureLayer", [renderer, cities = MakeCities()](ObjectOutStream& out) {
          // The order of these writes is the order in which a feature layer is read back. If that
          // format changes, this must follow, or within.lyr will no longer load.
          out.WriteString("Cities");
          out.WriteBool(true);
          out.WriteObject(cities);
          out.WriteObject(renderer);
        });
    ObjectOutStream out;
    out.WriteObject(layer);
    WriteFileAtomically(PathOf(name), out.Bytes());
    return PathOf(name);
  };

  const std::string shared = layerFile(nested(22), "shared.lyr");
  const auto size = std::filesystem::file_size(shared);
  EXPECT_LT(size, 6 * 1024u);
  EXPECT_EQ(ObjectInStream::ExpansionLimit(size), uint64_t{1} << 20);
  LayerFile file;
  // Open stands outside ErrorOf, so the test also requires that the refusal comes from reading the
  // layer.
  file.Open(shared);
  EXPECT_EQ(ErrorOf([&] { file.Layer(); }), kErrBadFileFormat);

  LayerFile within;
  within.Open(layerFile(nested(8), "within.lyr"));
  auto layer = Cast<FeatureLayer>(within.Layer());
  auto copy = CloneOf<FeatureLayer>(layer);
  // Goes through the clone's renderer, so the nested symbol has been both read and copied by now.
  // Its outermost level still holds two layers.
  auto symbol = Cast<MultiLayerFillSymbol>(Cast<SimpleRenderer>(copy->Renderer())->Symbol());
  EXPECT_EQ(symbol->LayerCount(), 2);
}

}  // namespace
}  // namespace platform
