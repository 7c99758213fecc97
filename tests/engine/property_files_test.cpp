// Property-set files and legend files, through files on disk.

#include "engine/property_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/chart_elements.h"
#include "engine/chart_run.h"
#include "engine/error_handling.h"
#include "engine/state.h"
#include "platform/carto/map.h"
#include "platform/runtime/vb.h"
#include "tests/support/chart_fixture.h"
#include "tests/support/fake_chart_dialog.h"
#include "tests/support/file_bytes.h"

namespace {

using namespace platform;
using Plotvik::FieldArray;
using testing_support::ShownReports;

namespace fs = std::filesystem;

using testing_support::FileBytes;
using testing_support::Persisted;
using testing_support::WriteBytes;

// Numbers compare bit for bit, so that NaN, -0 and denormals count as kept only when they are.
bool SameValue(const Variant& a, const Variant& b) {
  // Values of different types never match, even when they are numerically equal: an Integer 3 is
  // not a Long 3. The round trip must keep the type as well as the number.
  if (a.Type() != b.Type()) return false;
  // Plain == would fail here both ways: a NaN that was kept would not equal itself, and -0.0 that
  // came back as 0.0 would pass.
  if (a.Type() == VarType::Double)
    return std::bit_cast<uint64_t>(a.ToDouble()) == std::bit_cast<uint64_t>(b.ToDouble());
  if (a.Type() == VarType::Single)
    return std::bit_cast<uint32_t>(a.ToSingle()) == std::bit_cast<uint32_t>(b.ToSingle());
  // The other types use the Variant's own equality. For objects the round-trip test skips this
  // function, since loading builds new instances.
  return a == b;
}

// Builds one fill symbol of kind F with its own colour and an outline of its own colour and width,
// so that a reader which mixes up symbols, or drops an outline, gives different bytes.
template <class F>
Ref<F> MakeFill(int32_t rgb, int32_t outlineRgb, double outlineWidth) {
  auto fill = New<F>();
  auto colour = New<RgbColor>();
  colour->SetRGB(rgb);
  fill->SetColor(colour);
  auto outline = New<SimpleLineSymbol>();
  outline->SetWidth(outlineWidth);
  // The one colour object is set again for the outline after the fill has been given it. This
  // needs SetColor to keep a copy: were the reference kept, the fill would take on the outline's
  // colour.
  colour->SetRGB(outlineRgb);
  outline->SetColor(colour);
  fill->SetOutline(outline);
  return fill;
}

// One fill symbol of every kind, each with its own colour and outline.
std::vector<Ref<ISymbol>> EveryFillKind() {
  auto multiLayer = MakeFill<MultiLayerFillSymbol>(0x00FF00, 0x000040, 2);
  // The inner layer is a whole fill symbol with a colour and an outline of its own, so a symbol
  // nested within a symbol goes through the file too.
  multiLayer->AddLayer(MakeFill<SimpleFillSymbol>(0x123456, 0x000001, 1));
  auto picture = MakeFill<PictureFillSymbol>(0x808080, 0x000050, 3);
  // The first byte has its high bit set, so the picture data must travel as binary and not as
  // text.
  picture->PictureData = {0x89, 'P', 'N', 'G'};
  // The order is a contract: 0 simple, 1 multi-layer, 2 marker, 3 picture, 4 line. Tests pick
  // kinds by these indices, and kFillKindNames lists its names in the same order.
  return {MakeFill<SimpleFillSymbol>(0x0000FF, 0x000030, 1.5), multiLayer,
          MakeFill<MarkerFillSymbol>(0xFF0000, 0x000020, 0.5), picture,
          MakeFill<LineFillSymbol>(0x00FFFF, 0x000010, 4)};
}

// Entry i names the kind at index i of EveryFillKind. The text must equal both the SymbolType
// value in a legend file and the symbol's class tag, so a new kind has to be added to both lists
// at the same place.
const char* const kFillKindNames[] = {"SimpleFillSymbol", "MultiLayerFillSymbol",
                                      "MarkerFillSymbol", "PictureFillSymbol", "LineFillSymbol"};

// A chart marker element as the chart run leaves it: a bar chart of the fill symbols, with
// its stored data ("LayerName", "#Vmax#", "#Vmin#", then one value per field).
Ref<MarkerElement> ChartElement(const std::vector<Ref<ISymbol>>& fills,
                                const std::vector<std::string>& fields) {
  // The numbers of fills and of fields are independent, so a caller can make an element whose
  // stored names do not match its bars, such as five fills with two fields.
  auto chart = New<BarChartSymbol>();
  for (const auto& fill : fills) chart->AddSymbol(fill);
  auto element = New<MarkerElement>();
  element->SetGeometry(New<Point>(100, 200));
  element->SetSymbol(chart);
  // Three fixed entries come first, so field i has its name and value at index 3 + i: with fields
  // A and B, B is at index 4.
  std::vector<std::string> names = {"LayerName", "#Vmax#", "#Vmin#"};
  std::vector<Variant> values = {std::string("towns"), 10.0, 0.0};
  for (const auto& field : fields) {
    names.push_back(field);
    values.push_back(1.0);
  }
  // Names and values are parallel arrays, so the loop above pushes to both for each field.
  Plotvik::SetElementProperties(element, names, values);
  return element;
}

// The caller's symbol list before a read: one symbol of its own.
struct CallerSymbols {
  // Only `list` and `before` are set in the initializer list; `mine` has its default initializer
  // and exists by the time the body adds it.
  CallerSymbols() : list(New<SymbolArray>()), before(list) { list->AddSymbol(mine); }
  // The list is the caller's own and holds just its own symbol.
  bool Unchanged() const {
    // Each part catches another change: the caller's reference turned to another list, symbols
    // appended to or removed from the list, and its symbol swapped for another. All compare
    // identity, so an equal copy counts as a change.
    return list == before && list->SymbolCount() == 1 && list->Symbol(0) == mine;
  }
  // Members are initialized in the order of declaration, so `before` must stay after `list`:
  // declared earlier, it would copy a reference that had not been made yet.
  Ref<ISymbol> mine = New<SimpleFillSymbol>();
  Ref<ISymbolArray> list;
  const Ref<ISymbolArray> before;
};

// Gives each test a folder of its own on disk and helpers that write the legend and layer files it
// reads. The helpers write through the engine's and the platform's own writers, while damaged
// bytes are written by the tests themselves.
class PropertyFilesTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The process id and the test name make the folder's name, so test processes that run side by
    // side do not touch each other's files.
    folder_ = fs::temp_directory_path() /
              ("grafuna-property-files-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed never reaches TearDown, and process ids are used again, so a folder of
    // this name may already hold old files. Tests that count entries or expect a missing file need
    // it empty.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string File(const std::string& name) const { return (folder_ / name).string(); }

  // Message boxes only. Other calls to the user services, such as the beep of an error report, are
  // left out, so tests that want full silence look at Calls() instead.
  std::vector<ScriptedUserServices::Call> Messages() const { return services->CallsOf("MsgBox"); }

  // Writes a legend file whose symbols set is `symbols` (none when empty).
  std::string WriteLegendFile(const Ref<IPropertySet>& symbols) {
    // The path is the same on every call, so a second call replaces the first file. Read one
    // legend before writing the next.
    auto legend = New<PropertySet>();
    if (symbols) legend->SetProperty(Plotvik::kLegendSymbolsKey, symbols);
    // The values set is present even when the symbols set is left out, so a refused file is
    // refused for its symbols and not for missing values.
    legend->SetProperty(Plotvik::kLegendValuesKey, New<PropertySet>());
    Plotvik::SavePropertySetToFile(legend, File("l.leg"));
    return File("l.leg");
  }

  // Writes a chart layer file: a point layer whose chart renderer has the chart symbol and
  // the fields.
  std::string WriteLayerFile(const Ref<IFeatureRenderer>& renderer, const std::string& name) {
    Fields fields;
    // The feature class has just its object id. The chart fields named in the renderer are no
    // columns of it, so field names read back from the file must come from the renderer.
    fields.AddField(Field("OBJECTID", FieldType::OID));
    auto layer = New<FeatureLayer>();
    layer->SetName("towns");
    layer->SetFeatureClass(New<FeatureClass>("towns", GeomType::Point, fields));
    layer->SetRenderer(renderer);
    platform::LayerFile file;
    file.Open(File(name));
    file.ReplaceContents(layer);
    return File(name);
  }

  // Symbols and fields are added separately and need not be equal in number; the layer-file tests
  // use both fewer and more fields than symbols.
  static Ref<ChartRenderer> ChartRendererOf(const std::vector<Ref<ISymbol>>& fills,
                                            const std::vector<std::string>& fields) {
    auto chart = New<BarChartSymbol>();
    for (const auto& fill : fills) chart->AddSymbol(fill);
    auto renderer = New<ChartRenderer>();
    renderer->SetChartSymbol(chart);
    for (const auto& field : fields) renderer->AddField(field, "");
    return renderer;
  }

  fs::path folder_;
};

// ---- Property-set files -------------------------------------------------------------------

TEST_F(PropertyFilesTest, EveryValueTypeAndNestedSetsRoundTrip) {
  // This one object is stored under two names below, to show that sharing survives the file.
  auto colour = New<RgbColor>(10, 20, 30);
  auto inner = New<PropertySet>();
  inner->SetProperty("Deep", std::string("x"));
  auto nested = New<PropertySet>();
  nested->SetProperty("Inner", inner);
  nested->SetProperty("Count", int16_t{3});
  // Each row gives a name, a value and the type it must come back with. The rows cover the ends of
  // ranges (-32768, 2147483647, the smallest denormal), numbers that == cannot tell apart, and
  // both an empty string and an object value that holds no object, which must stay apart from
  // Empty and Null.
  const struct {
    const char* name;
    Variant value;
    VarType type;
  } cases[] = {
      {"Empty", Variant(), VarType::Empty},
      {"Null", Variant(Null), VarType::Null},
      {"True", true, VarType::Boolean},
      {"False", false, VarType::Boolean},
      {"Int16", int16_t{-32768}, VarType::Integer},
      {"Int32", int32_t{2147483647}, VarType::Long},
      {"Single", 0.1f, VarType::Single},
      {"Double", 0.1, VarType::Double},
      {"NegativeZero", -0.0, VarType::Double},
      {"NaN", std::numeric_limits<double>::quiet_NaN(), VarType::Double},
      {"Infinity", -std::numeric_limits<double>::infinity(), VarType::Double},
      {"Smallest", std::numeric_limits<double>::denorm_min(), VarType::Double},
      {"EmptyText", std::string(), VarType::String},
      {"Text", std::string("Обновление диаграмм \t\r\n\"|"), VarType::String},
      {"Colour", colour, VarType::Object},
      {"SameColour", colour, VarType::Object},
      {"Nothing", Ref<Object>(), VarType::Object},
      {"Nested", nested, VarType::Object},
  };
  auto set = New<PropertySet>();
  // The set is filled in table order, and the checks below match by position, so they also show
  // that the file keeps the order of the entries.
  for (const auto& c : cases) set->SetProperty(c.name, c.value);
  Plotvik::SavePropertySetToFile(set, File("all.par"));

  auto loaded = Plotvik::LoadPropertySetFromFile(File("all.par"));
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(Messages().empty());
  std::vector<std::string> names;
  std::vector<Variant> values;
  loaded->GetAllProperties(names, values);
  ASSERT_EQ(names.size(), std::size(cases));
  for (size_t i = 0; i < names.size(); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(names[i], c.name);
    // An assertion that stops the test, since the value comparison and the object casts below make
    // sense only for the right type.
    ASSERT_EQ(values[i].Type(), c.type) << c.name;
    // Loaded objects are new instances, so they are compared by content after the loop.
    if (c.type != VarType::Object) {
      EXPECT_TRUE(SameValue(values[i], c.value)) << c.name;
    }
  }
  auto loadedColour = Cast<RgbColor>(loaded->GetProperty("Colour").AsObject());
  EXPECT_EQ(loadedColour->RGB(), colour->RGB());
  // One object under two names stays one object.
  EXPECT_EQ(loaded->GetProperty("SameColour").AsObject(), loadedColour);
  // The loop has already shown that the type is still Object; here the reference inside it must be
  // empty.
  EXPECT_FALSE(loaded->GetProperty("Nothing").AsObject());
  auto loadedNested = Cast<IPropertySet>(loaded->GetProperty("Nested").AsObject());
  // Types must hold inside nested sets as well: the Count of 3 comes back as Integer, not widened
  // to Long.
  EXPECT_EQ(loadedNested->GetProperty("Count").Type(), VarType::Integer);
  auto loadedInner = Cast<IPropertySet>(loadedNested->GetProperty("Inner").AsObject());
  EXPECT_EQ(loadedInner->GetProperty("Deep").AsString(), "x");
  // Nothing was lost on the way: the loaded set persists to the same bytes.
  EXPECT_EQ(Persisted(loaded), Persisted(set));
}

TEST_F(PropertyFilesTest, UnreadableFileIsReportedOnceAndGivesNothing) {
  auto set = New<PropertySet>();
  set->SetProperty("Key", std::string("value"));
  Plotvik::SavePropertySetToFile(set, File("good.par"));
  // A valid file's bytes are the base for the truncated case, so that file is right up to the
  // point where it ends.
  const std::vector<uint8_t> good = FileBytes(File("good.par"));
  auto colourBlob = New<MemoryBlobStream>();
  // This stream is well formed, but its object is a colour and not a property set. It shows that
  // the loader checks what it has read and not just that it could read it.
  ObjectStream(colourBlob).SaveObject(RgbColor(1, 2, 3));

  const struct {
    const char* name;
    std::vector<uint8_t> bytes;  // none written for the missing file
    const char* location;
    const char* number;  // empty: any
  } cases[] = {
      {"missing.par", {}, "LoadPropertySetFromFile Line : 2", "53"},
      {"empty.par", {}, "LoadPropertySetFromFile Line : 3", "321"},
      {"text.par", {'h', 'e', 'l', 'l', 'o'}, "LoadPropertySetFromFile Line : 3", "321"},
      {"truncated.par", {good.begin(), good.end() - 3}, "LoadPropertySetFromFile Line : 3", "321"},
      {"colour.par", colourBlob->Data(), "LoadPropertySetFromFile Line : 3", ""},
  };
  for (const auto& c : cases) {
    // The services record calls across the whole test, so without this the second case would see
    // two reports.
    services->ClearCalls();
    // The case is picked by name and not by empty bytes, because empty.par has no bytes either,
    // yet must exist on disk with length zero.
    if (std::string(c.name) != "missing.par") WriteBytes(File(c.name), c.bytes);
    EXPECT_FALSE(Plotvik::LoadPropertySetFromFile(File(c.name))) << c.name;
    const auto reports = ShownReports(*services);
    ASSERT_EQ(reports.size(), 1u) << c.name;
    EXPECT_EQ(reports[0].mode, 1);
    EXPECT_EQ(reports[0].location, c.location) << c.name;
    if (*c.number) {
      EXPECT_EQ(reports[0].number, c.number) << c.name;
    }
  }
}

// Whatever the bytes, the reader ends in a set or in its own clear error: truncated at every
// length, every byte flipped, a huge number at every position, an unknown class tag.
TEST_F(PropertyFilesTest, HostileBytesGiveTheReadersError) {
  Ref<IPropertySet> values;
  // All five fill kinds go into one file, so the changes below reach the reading code of each
  // kind, along with nested sets, texts and numbers.
  Plotvik::SaveLegendFromMarkerElement(ChartElement(EveryFillKind(), {"A", "B", "C", "D", "E"}),
                                       File("l.leg"), values);
  const std::vector<uint8_t> good = FileBytes(File("l.leg"));
  // The loops below run over the file's length; a nearly empty file would let them pass without
  // testing much.
  ASSERT_GT(good.size(), 100u);

  // Truncations and an unknown tag must be rejected; the other changes may still read.
  std::vector<std::vector<uint8_t>> rejected;
  // Every proper prefix, from no bytes at all up to one byte short. The full length is left out,
  // as that file is valid.
  for (size_t n = 0; n < good.size(); ++n) rejected.emplace_back(good.begin(), good.begin() + n);
  const std::string tag = "SimpleFillSymbol";
  // The first match is the class tag inside Symbol0 and not the SymbolType0 text, because Symbol0
  // is written before SymbolType0. That matters: a changed text would still read as a set, while
  // the changed tag, "ZimpleFillSymbol", names no class.
  auto at = std::search(good.begin(), good.end(), tag.begin(), tag.end());
  ASSERT_NE(at, good.end());
  rejected.push_back(good);
  rejected.back()[static_cast<size_t>(at - good.begin())] = 'Z';
  std::vector<std::vector<uint8_t>> inputs;
  for (size_t i = 0; i < good.size(); ++i) {
    inputs.push_back(good);
    // The exclusive or inverts all eight bits, so the byte is certain to change: 0x01 becomes 0xFE
    // and 0x00 becomes 0xFF.
    inputs.back()[i] ^= 0xFF;
  }
  // Four bytes of 0xFF read as 4294967295, or as -1 when signed. Sliding them one byte at a time
  // hits each 32-bit count or length wherever it starts. Writing the bound as i + 4 <= size
  // includes the last window and cannot wrap below zero.
  for (size_t i = 0; i + 4 <= good.size(); ++i) {
    inputs.push_back(good);
    for (size_t k = 0; k < 4; ++k) inputs.back()[i + k] = 0xFF;
  }
  // True when the reader gives a set, false when it raises its error; anything else fails.
  auto reads = [](const std::vector<uint8_t>& bytes) {
    // The bytes go straight to ReadPropertySet, which raises its error to the caller.
    // LoadPropertySetFromFile would need a file on disk for each of these inputs and would turn
    // the error into a report.
    auto blob = New<MemoryBlobStream>();
    blob->Data() = bytes;
    try {
      return Plotvik::ReadPropertySet(blob) != nullptr;
    } catch (const Error&) {
      return false;
    }
  };
  for (size_t i = 0; i < rejected.size(); ++i) EXPECT_FALSE(reads(rejected[i])) << i;
  // The result is ignored on purpose: a flipped byte inside a text or a colour still gives a
  // readable set. What counts is that no crash and no other kind of exception comes out, such as
  // one from a huge allocation.
  for (const auto& bytes : inputs) reads(bytes);
  // Showing errors is the loader's task: the reader itself must neither beep nor open a box,
  // whatever it was given.
  EXPECT_TRUE(services->Calls().empty());
}

TEST_F(PropertyFilesTest, CyclicFileIsRejected) {
  // The writer never makes a cycle: a set whose second value refers back to its first object
  // (number 1) becomes one when that reference is turned to the set itself (number 0).
  auto set = New<PropertySet>();
  auto colour = New<RgbColor>(1, 2, 3);
  set->SetProperty("First", colour);
  // The same object under a second name is written as a reference to the first and not as a second
  // copy. That reference is what gets changed below.
  set->SetProperty("Again", colour);
  Plotvik::SavePropertySetToFile(set, File("cycle.par"));
  std::vector<uint8_t> bytes = FileBytes(File("cycle.par"));
  const std::string name = "Again";
  auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
  ASSERT_LT(at + 6, bytes.end());
  // From the start of the name, skip its 5 letters and the one tag byte that follows. With the
  // name at offset 40, the number starts at 40 + 5 + 1 = 46.
  const auto number = static_cast<size_t>(at - bytes.begin()) + name.size() + 1;
  // Checks the assumed layout before changing it. If the format moves, the test stops here and
  // does not go on to damage some other byte.
  ASSERT_EQ(bytes[number], 1);  // the reference's tag, then its number, little-endian
  // Changing the lowest byte is enough: a little-endian 1 has zeros in its other bytes, so the
  // number becomes 0.
  bytes[number] = 0;
  WriteBytes(File("cycle.par"), bytes);

  EXPECT_FALSE(Plotvik::LoadPropertySetFromFile(File("cycle.par")));
  const auto reports = ShownReports(*services);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].number, "321");
  // Other damage gives 321 as well, so only the description shows that the cycle itself was found.
  EXPECT_NE(reports[0].description.find("cycle"), std::string::npos) << reports[0].description;
}

TEST_F(PropertyFilesTest, FailedWriteLeavesTheOldFileWhole) {
  auto old = New<PropertySet>();
  old->SetProperty("Version", int32_t{1});
  Plotvik::SavePropertySetToFile(old, File("p.par"));
  // Kept as bytes and not as a loaded set, so that even a rewrite with equal content but other
  // bytes would be noticed.
  const std::vector<uint8_t> before = FileBytes(File("p.par"));

  // A value that cannot be persisted fails the write before the file is touched.
  auto unpersistable = New<PropertySet>();
  unpersistable->SetProperty("Version", int32_t{2});
  // The bad value comes second, after a Version of 2 that can be written. A writer that streamed
  // directly into the file would already have overwritten the old one by the time it failed.
  unpersistable->SetProperty("List", New<SymbolArray>());
  EXPECT_THROW(Plotvik::SavePropertySetToFile(unpersistable, File("p.par")), Error);
  EXPECT_EQ(FileBytes(File("p.par")), before);

  // A write that cannot finish (a folder stands where the file goes) leaves no file behind
  // and nothing half-written beside it.
  fs::create_directories(folder_ / "taken.par" / "inside");
  EXPECT_THROW(Plotvik::SavePropertySetToFile(old, File("taken.par")), Error);
  EXPECT_TRUE(fs::is_directory(folder_ / "taken.par"));
  // Counting the folder's entries catches a leftover temporary file whatever its name is.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++entries;
  EXPECT_EQ(entries, 2u);  // p.par and the folder

  // A missing folder is an error for the caller; the writer does not create it. The older p.par
  // must still load after all three failures.
  EXPECT_THROW(Plotvik::SavePropertySetToFile(old, File("no-such-folder/p.par")), Error);
  auto loaded = Plotvik::LoadPropertySetFromFile(File("p.par"));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->GetProperty("Version").ToLong(), 1);
}

// ---- Legend files -------------------------------------------------------------------------

TEST_F(PropertyFilesTest, LegendKeepsEveryFillKindInRowOrder) {
  const auto fills = EveryFillKind();
  const std::vector<std::string> fields = {"POP", "AREA", "Доля", "X", "Y"};
  // Left null on purpose: the save has to make the set and hand it back through this reference.
  Ref<IPropertySet> values;
  Plotvik::SaveLegendFromMarkerElement(ChartElement(fills, fields), File("every.leg"), values);
  ASSERT_TRUE(values);  // a new empty set was made and handed back
  EXPECT_EQ(values->Count(), 0);
  EXPECT_TRUE(Messages().empty());

  // The file's keys, in the order written.
  auto file = Plotvik::LoadPropertySetFromFile(File("every.leg"));
  ASSERT_TRUE(file);
  std::vector<std::string> names;
  std::vector<Variant> stored;
  file->GetAllProperties(names, stored);
  // The keys are spelled out here and not taken from the constants, so a change to a constant,
  // which would stop older files from being read, fails this test.
  EXPECT_EQ(names, (std::vector<std::string>{"SymbolsPropertis", "ValsPropertis"}));
  // The output vectors are reused: the cast makes its own reference to the inner set before
  // `stored`, which held it, is overwritten.
  Cast<IPropertySet>(stored[0].AsObject())->GetAllProperties(names, stored);
  // The count comes first, then three entries for each row: Field0, Symbol0, SymbolType0, Field1
  // and so on, 16 names for five rows.
  std::vector<std::string> expected = {"SymbolCount"};
  for (size_t i = 0; i < fills.size(); ++i)
    for (const char* key : {"Field", "Symbol", "SymbolType"})
      expected.push_back(key + std::to_string(i));
  EXPECT_EQ(names, expected);
  EXPECT_EQ(stored[0].Type(), VarType::Long);
  EXPECT_EQ(stored[0].ToLong(), 5);
  for (size_t i = 0; i < fills.size(); ++i) {
    // Row i starts at index 1 + 3 * i, after the count: its field, then its symbol, then its kind.
    // For row 4 the field is at 13 and the kind at 15.
    EXPECT_EQ(stored[1 + 3 * i].AsString(), fields[i]);
    EXPECT_EQ(stored[3 + 3 * i].AsString(), kFillKindNames[i]);
  }

  // Read back: symbol i belongs to row i, each whole.
  FieldArray legendFields;
  Ref<ISymbolArray> symbols = New<SymbolArray>();
  Plotvik::LoadLegend(File("every.leg"), legendFields, symbols);
  ASSERT_EQ(legendFields.size(), fills.size());
  ASSERT_EQ(symbols->SymbolCount(), 5);
  for (size_t i = 0; i < fills.size(); ++i) {
    EXPECT_EQ(legendFields[i], (Plotvik::FieldRow{fields[i], static_cast<int16_t>(i)}));
    // Persisted bytes are compared because loading makes new symbols; equal bytes mean that
    // colour, outline, layers and picture data all match.
    EXPECT_EQ(Persisted(symbols->Symbol(static_cast<int32_t>(i))), Persisted(fills[i])) << i;
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PropertyFilesTest, SymbolThatIsNoFillGetsNoLegendEntry) {
  const auto fills = EveryFillKind();
  // A marker symbol stands between two fills. Entries are numbered by place in the chart, so the
  // last fill stays number 2 and number 1 is left out; renumbering it to 1 would tie it to field
  // B.
  auto set = Plotvik::GetChartMarkerSymbols(
      ChartElement({fills[0], New<SimpleMarkerSymbol>(), fills[4]}, {"A", "B", "C"}));
  ASSERT_TRUE(set);
  std::vector<std::string> names;
  std::vector<Variant> stored;
  set->GetAllProperties(names, stored);
  EXPECT_EQ(names, (std::vector<std::string>{"SymbolCount", "Field0", "Symbol0", "SymbolType0",
                                             "Field2", "Symbol2", "SymbolType2"}));
  // The count covers the chart's symbols and not the entries written: 3 here, with two rows
  // stored. A reader needs it to know of rows that have no entry.
  EXPECT_EQ(stored[0].ToLong(), 3);
  EXPECT_EQ(stored[4].AsString(), "C");
  EXPECT_EQ(stored[6].AsString(), "LineFillSymbol");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PropertyFilesTest, ReadingAppendsToTheCallersSymbols) {
  Ref<IPropertySet> values = New<PropertySet>();
  // A set passed in by the caller is stored as it is. A new one is made only when the reference is
  // empty, as the test above shows.
  values->SetProperty("Mine", int16_t{1});
  const auto fills = EveryFillKind();
  // The fills go in out of their usual order, marker before simple, so that a reader which sorted
  // by kind would be noticed.
  Plotvik::SaveLegendFromMarkerElement(ChartElement({fills[2], fills[0]}, {"A", "B"}),
                                       File("two.leg"), values);
  auto file = Plotvik::LoadPropertySetFromFile(File("two.leg"));
  auto stored = Cast<IPropertySet>(file->GetProperty("ValsPropertis").AsObject());
  EXPECT_EQ(stored->GetProperty("Mine").ToLong(), 1);

  auto first = fills[4];
  Ref<ISymbolArray> symbols = New<SymbolArray>();
  symbols->AddSymbol(first);
  // Rows and symbols are treated differently: the old row is thrown away, while the symbols are
  // added after those already there.
  FieldArray legendFields = {{"old", 7}};
  Plotvik::LoadLegend(File("two.leg"), legendFields, symbols);
  // Row numbers count from 0 within the file and not within the list: row 0 has its symbol at
  // index 1 here, behind the caller's own.
  EXPECT_EQ(legendFields, (FieldArray{{"A", 0}, {"B", 1}}));
  ASSERT_EQ(symbols->SymbolCount(), 3);
  EXPECT_EQ(symbols->Symbol(0), first);
  EXPECT_TRUE(As<IMarkerFillSymbol>(symbols->Symbol(1)));
  EXPECT_TRUE(As<ISimpleFillSymbol>(symbols->Symbol(2)));
}

TEST_F(PropertyFilesTest, SavingWithoutChartDataWritesNothing) {
  // This marker has no stored data at all, which gives two boxes: one from GetChartMarkerSymbols
  // and a second from the save that called it.
  auto plainMarker = New<MarkerElement>();
  plainMarker->SetGeometry(New<Point>(1, 1));
  plainMarker->SetSymbol(New<SimpleMarkerSymbol>());
  // This element does have stored data, but its symbol is no chart, so GetChartMarkerSymbols stays
  // silent and only the save speaks.
  auto notAChart = ChartElement({}, {});
  notAChart->SetSymbol(New<SimpleMarkerSymbol>());
  auto shortData = ChartElement(EveryFillKind(), {"A", "B"});  // five bars, two names

  const struct {
    const char* language;
    Ref<MarkerElement> element;
    std::vector<std::pair<std::string, std::string>> messages;  // text, title
  } cases[] = {
      {"English",
       plainMarker,
       {{"No data was saved with this graphic element", "GetChartMarkerSymbols"},
        {"No data for legend", "SaveLegendFromMarkerElement"}}},
      {"Русский",
       plainMarker,
       {{"С данным графическим элементом не сохранены требуемые данные", "GetChartMarkerSymbols"},
        {"Нет данных для сохранения легенды", "SaveLegendFromMarkerElement"}}},
      {"English", notAChart, {{"No data for legend", "SaveLegendFromMarkerElement"}}},
      {"English", shortData, {{"No data for legend", "SaveLegendFromMarkerElement"}}},
  };
  for (const auto& c : cases) {
    services->ClearCalls();
    engine.dialog.language = c.language;
    // The texts are filled in for the language set on the line above, so the two must stay in this
    // order; otherwise the messages would be those of the case before.
    Plotvik::SetMessageTexts();
    Ref<IPropertySet> values;
    Plotvik::SaveLegendFromMarkerElement(c.element, File("none.leg"), values);
    EXPECT_FALSE(fs::exists(File("none.leg")));
    // With nothing saved, the caller's empty reference stays empty: no values set is made when the
    // save gives up.
    EXPECT_FALSE(values);
    const auto shown = Messages();
    ASSERT_EQ(shown.size(), c.messages.size()) << c.language;
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].text, c.messages[i].first);
      EXPECT_EQ(shown[i].title, c.messages[i].second);
      EXPECT_EQ(shown[i].style, msgbox::Exclamation);
    }
  }
}

TEST_F(PropertyFilesTest, LegendEndingsInAnyLetterCase) {
  Ref<IPropertySet> values;
  Plotvik::SaveLegendFromMarkerElement(ChartElement(EveryFillKind(), {"A", "B", "C", "D", "E"}),
                                       File("l.leg"), values);
  WriteLayerFile(ChartRendererOf(EveryFillKind(), {"A", "B", "C", "D", "E"}), "l.lyr");
  // The copies hold valid content, so a refusal can only come from the name. One .leg and one .lyr
  // copy end in a space, and g.txt is a true legend under another ending.
  const std::pair<const char*, const char*> copies[] = {
      {"l.leg", "a.LEG"}, {"l.leg", "b.Leg"},  {"l.leg", "c.leg "}, {"l.lyr", "d.LYR"},
      {"l.lyr", "e.lYr"}, {"l.lyr", "f.lyr "}, {"l.leg", "g.txt"}};
  for (const auto& [from, to] : copies) fs::copy_file(File(from), File(to));

  // Letter case does not matter, but a trailing space does: "c.leg " does not count as a .leg
  // name.
  const struct {
    const char* path;
    bool read;
  } cases[] = {{"l.leg", true},   {"a.LEG", true},   {"b.Leg", true},
               {"c.leg ", false}, {"l.lyr", true},   {"d.LYR", true},
               {"e.lYr", true},   {"f.lyr ", false}, {"g.txt", false}};
  for (const auto& c : cases) {
    CallerSymbols symbols;
    FieldArray legendFields = {{"old", 0}};
    Plotvik::LoadLegend(File(c.path), legendFields, symbols.list);
    // The caller's rows are cleared even when the name is not accepted, so the old row is gone and
    // the size is 0, not 1.
    EXPECT_EQ(legendFields.size(), c.read ? 5u : 0u) << c.path;
    // Both kinds of file change the symbols when read, a legend by appending and a layer file by
    // putting in another list. Unchanged() is false for either.
    EXPECT_EQ(symbols.Unchanged(), !c.read) << c.path;
  }
  // A file with an unknown ending is passed over in silence, with neither a box nor a beep.
  EXPECT_TRUE(services->Calls().empty());
}

TEST_F(PropertyFilesTest, UnreadableLegendIsReportedOnceAndChangesNothing) {
  WriteBytes(File("bad.leg"), {'n', 'o', 't'});
  for (const char* name : {"bad.leg", "missing.leg"}) {
    services->ClearCalls();
    CallerSymbols symbols;
    FieldArray legendFields;
    // The reader has already reported the failure, so LoadLegend must not let an error out or add
    // a box of its own, neither for bad contents nor for a missing file.
    EXPECT_NO_THROW(Plotvik::LoadLegend(File(name), legendFields, symbols.list));
    EXPECT_EQ(services->Calls().size(), 2u) << name;  // the reader's beep and its box
    EXPECT_EQ(ShownReports(*services).size(), 1u) << name;
    EXPECT_TRUE(symbols.Unchanged()) << name;
    EXPECT_TRUE(legendFields.empty());
  }
}

TEST_F(PropertyFilesTest, DamagedLegendIsRefused) {
  const auto fills = EveryFillKind();
  // A symbols set with `rows` whole rows and SymbolCount `count` (none when Empty).
  auto symbolsSet = [&fills](Variant count, int rows) {
    auto set = New<PropertySet>();
    if (!count.IsEmpty()) set->SetProperty("SymbolCount", count);
    for (int i = 0; i < rows; ++i) {
      const std::string n = std::to_string(i);
      set->SetProperty("Field" + n, "F" + n);
      set->SetProperty("Symbol" + n, fills[static_cast<size_t>(i)]);
      set->SetProperty("SymbolType" + n, kFillKindNames[i]);
    }
    return set;
  };
  // Changes one entry of the set it is given, or removes the entry when the value is Empty. The
  // same set is returned, so each case below builds a new one.
  auto with = [](Ref<PropertySet> set, const char* key, Variant value) {
    if (value.IsEmpty())
      set->RemoveProperty(key);
    else
      set->SetProperty(key, value);
    return set;
  };
  // Each case breaks one rule. The count must be a number, not negative and not below the rows
  // present; a symbol and its kind come together and must agree to the letter; a field name is
  // text; and "Field01" is not accepted as another spelling of row 1. Cases without a message of
  // their own expect the shared text.
  const struct {
    const char* what;
    Ref<PropertySet> symbols;  // empty: no "SymbolsPropertis"
    const char* language;
    const char* message;
  } cases[] = {
      {"no symbols set", nullptr, "English",
       "This file does not hold one fill symbol for each of its fields"},
      {"no count", symbolsSet(Variant(), 2), "Русский",
       "Этот файл не содержит по одному символу заливки на каждое своё поле"},
      {"count as text", symbolsSet(std::string("2"), 2), "English", nullptr},
      {"negative count", symbolsSet(int32_t{-1}, 0), "English", nullptr},
      {"count below the rows", symbolsSet(int16_t{1}, 2), "English", nullptr},
      {"row without its symbol", with(symbolsSet(int32_t{2}, 2), "Symbol1", Variant()), "English",
       nullptr},
      {"row with its kind but no symbol", with(symbolsSet(int32_t{2}, 2), "SymbolType1", Variant()),
       "English", nullptr},
      {"field name that is no text", with(symbolsSet(int32_t{2}, 2), "Field0", int32_t{5}),
       "English", nullptr},
      {"type in other letter case",
       with(symbolsSet(int32_t{2}, 2), "SymbolType0", std::string("simplefillsymbol")), "English",
       nullptr},
      {"type of another kind",
       with(symbolsSet(int32_t{2}, 2), "SymbolType1", std::string("LineFillSymbol")), "English",
       nullptr},
      {"symbol that is no symbol",
       with(symbolsSet(int32_t{2}, 2), "Symbol0", Variant(New<RgbColor>(1, 1, 1))), "English",
       nullptr},
      {"entry with a leading zero", with(symbolsSet(int32_t{2}, 2), "Field01", "X"), "English",
       nullptr},
  };
  for (const auto& c : cases) {
    services->ClearCalls();
    engine.dialog.language = c.language;
    Plotvik::SetMessageTexts();
    const std::string path = WriteLegendFile(c.symbols);
    CallerSymbols symbols;
    FieldArray legendFields = {{"old", 0}};
    EXPECT_NO_THROW(Plotvik::LoadLegend(path, legendFields, symbols.list)) << c.what;
    const auto shown = Messages();
    ASSERT_EQ(shown.size(), 1u) << c.what;
    // Entry 15 is read after SetMessageTexts, so it is in the case's language. The first two cases
    // spell the text out and so pin what is shown.
    EXPECT_EQ(shown[0].text, c.message ? c.message : Plotvik::MessageTexts[15]) << c.what;
    EXPECT_EQ(shown[0].style, msgbox::OKOnly);
    EXPECT_EQ(shown[0].title, "");
    EXPECT_TRUE(legendFields.empty()) << c.what;
    // In several cases row 0 is good and row 1 is bad, so the whole file has to be checked before
    // the first symbol is added. Appending row by row would leave one symbol of a refused file in
    // the caller's list.
    EXPECT_TRUE(symbols.Unchanged()) << c.what;
  }
}

// A chart whose symbols are not all fill symbols: each row keeps a slot of its own, empty
// where the chart held no fill symbol, so that later rows keep their symbols.
TEST_F(PropertyFilesTest, LegendRowsWithoutASymbolReadAsEmptySlots) {
  const auto fills = EveryFillKind();
  Ref<IPropertySet> values;
  Plotvik::SaveLegendFromMarkerElement(
      ChartElement({fills[0], New<SimpleMarkerSymbol>(), fills[4]}, {"A", "B", "C"}),
      File("marker.leg"), values);
  // Rows written by hand: one with its field name only, and rows beyond the last entry.
  auto partial = New<PropertySet>();
  // Three rows are counted: row 0 has just a field, row 1 has a symbol and its kind but no field,
  // and row 2 has nothing. All are accepted, unlike a row that has just one of symbol and kind.
  partial->SetProperty("SymbolCount", int32_t{3});
  partial->SetProperty("Field0", "Named");
  partial->SetProperty("Symbol1", fills[1]);
  partial->SetProperty("SymbolType1", kFillKindNames[1]);
  const std::string partialPath = WriteLegendFile(partial);

  const struct {
    std::string path;
    FieldArray rows;
    std::vector<int> kinds;  // the fill kind of each slot, -1 for an empty slot
  } cases[] = {
      {File("marker.leg"), {{"A", 0}, {"", 1}, {"C", 2}}, {0, -1, 4}},
      {partialPath, {{"Named", 0}, {"", 1}, {"", 2}}, {-1, 1, -1}},
  };
  for (const auto& c : cases) {
    CallerSymbols symbols;
    FieldArray legendFields;
    Plotvik::LoadLegend(c.path, legendFields, symbols.list);
    EXPECT_EQ(legendFields, c.rows) << c.path;
    // Appended after the caller's own symbol.
    ASSERT_EQ(symbols.list->SymbolCount(), 1 + static_cast<int32_t>(c.kinds.size())) << c.path;
    EXPECT_EQ(symbols.list->Symbol(0), symbols.mine);
    for (size_t i = 0; i < c.kinds.size(); ++i) {
      // The caller's own symbol is at index 0, so row i sits at i + 1. A row without a symbol must
      // still take up its slot, or row 2 would be found where row 1 belongs.
      const auto slot = symbols.list->Symbol(static_cast<int32_t>(i + 1));
      if (c.kinds[i] < 0)
        EXPECT_FALSE(slot) << c.path << " row " << i;
      else
        EXPECT_EQ(Persisted(slot), Persisted(fills[static_cast<size_t>(c.kinds[i])]))
            << c.path << " row " << i;
    }
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PropertyFilesTest, EmptyLegendReadsNoRows) {
  auto set = New<PropertySet>();
  // Zero is a valid count, unlike -1: the file reads as a legend with no rows, and no message is
  // shown.
  set->SetProperty("SymbolCount", int32_t{0});
  Ref<ISymbolArray> symbols = New<SymbolArray>();
  FieldArray legendFields = {{"old", 0}};
  Plotvik::LoadLegend(WriteLegendFile(set), legendFields, symbols);
  EXPECT_TRUE(legendFields.empty());
  EXPECT_EQ(symbols->SymbolCount(), 0);
  EXPECT_TRUE(Messages().empty());
}

// A symbols set that counts its lookups by name, each of which walks every entry, as a
// property set of many entries may.
class CountingSet final : public IPropertySet {
 public:
  int32_t Count() const override { return static_cast<int32_t>(names_.size()); }
  void SetProperty(std::string_view name, const Variant& value) override {
    // Appends without looking for an equal name, so filling the set stays quick even with many
    // thousands of entries. Names must therefore be distinct: with duplicates, GetProperty would
    // find the first.
    names_.emplace_back(name), values_.push_back(value);
  }
  void SetProperties(const std::vector<std::string>&, const std::vector<Variant>&) override {}
  Variant GetProperty(std::string_view name) const override {
    ++lookups;
    for (size_t i = 0; i < names_.size(); ++i)
      if (EqualsIgnoreCase(names_[i], name)) return values_[i];
    return Variant();
  }
  std::vector<Variant> GetProperties(const std::vector<std::string>& names) const override {
    std::vector<Variant> values;
    // Goes through GetProperty, so a bulk read by name counts as one lookup for each name and
    // cannot slip past the counter.
    for (const auto& name : names) values.push_back(GetProperty(name));
    return values;
  }
  void GetAllProperties(std::vector<std::string>& names,
                        std::vector<Variant>& values) const override {
    // Not counted as a lookup: this is the single walk that the reader is meant to use.
    names = names_, values = values_;
  }
  void RemoveProperty(std::string_view) override {}
  // Mutable, because the lookups are counted from within const methods.
  mutable int64_t lookups = 0;

 private:
  std::vector<std::string> names_;
  std::vector<Variant> values_;
};

TEST_F(PropertyFilesTest, LegendRowsAreReadInOnePass) {
  const auto fill = MakeFill<SimpleFillSymbol>(0x808080, 0, 1);
  // Row numbers are int16_t, so 32767 rows is the largest size tried here, with the last row
  // numbered 32766.
  for (const int rows : {1, 2000, int{std::numeric_limits<int16_t>::max()}}) {
    SCOPED_TRACE(rows);
    const auto set = New<CountingSet>();
    set->SetProperty("SymbolCount", int32_t{rows});
    // The largest set has 1 + 3 * 32767 = 98302 entries. Looking up three names for each row would
    // take 98301 walks over them, which is billions of comparisons.
    for (int i = 0; i < rows; ++i) {
      const std::string n = std::to_string(i);
      set->SetProperty("Field" + n, "F" + n);
      set->SetProperty("Symbol" + n, fill);
      set->SetProperty("SymbolType" + n, std::string("SimpleFillSymbol"));
    }
    Ref<ISymbolArray> symbols = New<SymbolArray>();
    FieldArray legendFields;
    // Called directly, since a counting set cannot come out of a file: LoadLegend would build a
    // set of its own.
    ASSERT_TRUE(Plotvik::ReadLegendSymbols(set, symbols, legendFields));
    ASSERT_EQ(legendFields.size(), static_cast<size_t>(rows));
    EXPECT_EQ(legendFields.back(),
              (Plotvik::FieldRow{"F" + std::to_string(rows - 1), static_cast<int16_t>(rows - 1)}));
    EXPECT_EQ(symbols->SymbolCount(), rows);
    // The count alone is looked up by name: the rows come from one walk over the entries.
    EXPECT_EQ(set->lookups, 1);
  }
}

// ---- Chart layer files --------------------------------------------------------------------

TEST_F(PropertyFilesTest, LayerFileReplacesTheSymbolsByTheChartSymbols) {
  const auto fills = EveryFillKind();
  const struct {
    std::vector<std::string> fields;
    FieldArray rows;
  } cases[] = {
      {{"A", "B", "C", "D", "E"}, {{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}, {"E", 4}}},
      // Fewer fields than symbols: the rows without a field keep an empty name.
      {{"A", "B"}, {{"A", 0}, {"B", 1}, {"", 2}, {"", 3}, {"", 4}}},
  };
  for (const auto& c : cases) {
    const std::string path = WriteLayerFile(ChartRendererOf(fills, c.fields), "chart.lyr");
    Ref<ISymbolArray> symbols = New<SymbolArray>();
    // This symbol must be gone afterwards: the count expected below is 5, not 6, because a layer
    // file replaces the list where a legend file adds to it.
    symbols->AddSymbol(New<SimpleFillSymbol>());
    FieldArray legendFields;
    Plotvik::ReadLayerFileSymbols(path, symbols, legendFields);
    EXPECT_EQ(legendFields, c.rows);
    ASSERT_EQ(symbols->SymbolCount(), 5);
    // The caller's reference now points to the chart symbol itself, which serves as the symbol
    // list. The list made above is no longer the one in use.
    EXPECT_TRUE(As<BarChartSymbol>(symbols));
    for (int32_t i = 0; i < 5; ++i)
      EXPECT_EQ(Persisted(symbols->Symbol(i)), Persisted(fills[static_cast<size_t>(i)]));
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PropertyFilesTest, LayerFileWithoutASymbolPerFieldIsRefused) {
  auto simple = New<SimpleRenderer>();
  simple->SetSymbol(New<SimpleMarkerSymbol>());
  // Two ways to be refused: a renderer that is no chart renderer, and a chart with six fields for
  // its five symbols. The opposite, fewer fields than symbols, is accepted in the test above.
  const struct {
    const char* language;
    Ref<IFeatureRenderer> renderer;
    const char* message;
  } cases[] = {
      {"English", simple, "This is not a file of chart layer"},
      {"Русский", simple, "Это не файл слоя диаграмм"},
      {"English", ChartRendererOf(EveryFillKind(), {"A", "B", "C", "D", "E", "F"}),
       "This file does not hold one fill symbol for each of its fields"},
  };
  for (const auto& c : cases) {
    services->ClearCalls();
    engine.dialog.language = c.language;
    Plotvik::SetMessageTexts();
    const std::string path = WriteLayerFile(c.renderer, "other.lyr");
    CallerSymbols symbols;
    FieldArray legendFields;
    Plotvik::LoadLegend(path, legendFields, symbols.list);
    const auto shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, c.message);
    EXPECT_EQ(shown[0].style, msgbox::OKOnly);
    EXPECT_EQ(shown[0].title, "");
    // The same reference as before the read: the chart's list may be put in its place only once
    // the file has been accepted.
    EXPECT_TRUE(symbols.Unchanged());
    EXPECT_TRUE(legendFields.empty());
  }
}

// ---- Charts made by the chart run ---------------------------------------------------------

const std::vector<std::string> kTownFields = {"POP", "AREA", "SHARE", "RANK", "GROWTH"};

// Three towns whose values are of every numeric type; one is Null, one lies beyond the
// dialog's maximum (a break mark) and one is negative.
Ref<FeatureLayer> Towns() {
  // Values follow the order of kTownFields, so Beta's 150 is its POP, the one beyond the maximum,
  // and its Null is AREA. Beta being second matters too, as a test below looks for it at index 1.
  return testing_support::MakePointLayer(
      "towns", kTownFields,
      {{std::string("Alpha"), 1000, 2000, {int32_t{40}, 12.5, 0.25f, int16_t{3}, -7.5}},
       {std::string("Beta"), 5000, 2500, {int32_t{150}, Variant(Null), 99.5f, int16_t{1}, 0.0}},
       {std::string("Гамма"), 3000, 8000, {int32_t{0}, 100.0, 1.0f, int16_t{-2}, 64.0}}});
}

// Adds real charts to the file tests: elements built by the chart run itself, with labels, leaders
// and marks, in place of the hand-made marker element.
class ChartPropertyFilesTest : public PropertyFilesTest {
 protected:
  // Runs the chart run over the towns, with value labels, leaders and 3D, one fill symbol of
  // every kind, and returns its chart sub-layer.
  Ref<GraphicsSubLayer> DrawCharts() {
    // The dialog settings have to be in place before the run starts, as it is given just the
    // layer, the fields and the symbols as arguments.
    engine.dialog.labelDiagramm = int16_t{1};
    engine.dialog.showLeader = int16_t{1};
    engine.dialog.check3D = int16_t{1};
    layer_ = Towns();
    engine.map->AddLayer(layer_);
    auto symbols = New<SymbolArray>();
    for (const auto& fill : fills_) symbols->AddSymbol(fill);
    Plotvik::PlotviksGraphElement(layer_, 0, false, false, kTownFields, symbols);
    EXPECT_TRUE(ShownReports(*services).empty());
    // The chart sub-layer is found by the layer's name with "_charts" added.
    auto charts = engine.map->BasicGraphicsLayer()->FindLayer("towns_charts");
    EXPECT_TRUE(charts);
    // ASSERT macros cannot be used in a function that returns a value, and EXPECT_TRUE goes on
    // after a failure. Hence this check before the use, and an ASSERT on the result in each
    // caller.
    if (charts) {
      EXPECT_EQ(charts->ElementCount(), 3);
    }
    return charts;
  }

  // Kept by the fixture so that a test can compare what it loads with the symbols that were handed
  // to the run.
  const std::vector<Ref<ISymbol>> fills_ = EveryFillKind();
  Ref<FeatureLayer> layer_;
};

TEST_F(ChartPropertyFilesTest, LegendOfAChartRoundTrips) {
  auto charts = DrawCharts();
  ASSERT_TRUE(charts);
  auto group = Cast<IGroupElement>(charts->Elements().front());
  // Each town's chart is a group, and its first member is the marker that carries both the chart
  // symbol and the stored data. The legend is saved from that member, not from the group.
  auto chart = Cast<IMarkerElement>(group->Element(0));
  auto chartSymbols = Cast<ISymbolArray>(chart->Symbol());
  ASSERT_EQ(chartSymbols->SymbolCount(), 5);

  Ref<IPropertySet> values;
  Plotvik::SaveLegendFromMarkerElement(chart, File("chart.leg"), values);
  ASSERT_TRUE(fs::exists(File("chart.leg")));
  FieldArray legendFields;
  Ref<ISymbolArray> symbols = New<SymbolArray>();
  Plotvik::LoadLegend(File("chart.leg"), legendFields, symbols);

  ASSERT_EQ(legendFields.size(), kTownFields.size());
  ASSERT_EQ(symbols->SymbolCount(), 5);
  for (size_t i = 0; i < kTownFields.size(); ++i) {
    const int32_t bar = static_cast<int32_t>(i);
    EXPECT_EQ(legendFields[i], (Plotvik::FieldRow{kTownFields[i], static_cast<int16_t>(i)}));
    auto original = Cast<IFillSymbol>(fills_[i]);
    auto loaded = Cast<IFillSymbol>(symbols->Symbol(bar));
    EXPECT_TRUE(kFillKindNames[i] == std::string(Cast<IPersistStream>(loaded)->ClassTag()));
    EXPECT_EQ(loaded->Color()->RGB(), original->Color()->RGB()) << i;
    EXPECT_EQ(loaded->Outline()->Color()->RGB(), original->Outline()->Color()->RGB()) << i;
    EXPECT_EQ(loaded->Outline()->Width(), original->Outline()->Width()) << i;
    // The lines above compare with the symbols given to the run, and this one with those the chart
    // carries, so a change on either side of the save would be seen.
    EXPECT_EQ(Persisted(loaded), Persisted(chartSymbols->Symbol(bar))) << i;
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ChartPropertyFilesTest, ChartSubLayerRoundTripsWithItsStoredData) {
  auto charts = DrawCharts();
  ASSERT_TRUE(charts);
  // As the graphics-layer file keeps a sub-layer: all its elements in one group.
  const auto elements = charts->Elements();
  auto graphics = New<GroupElement>();
  // One group for all charts makes them a single object in the set, with the towns in their order
  // as its elements.
  for (const auto& element : elements) graphics->AddElement(element);
  auto set = New<PropertySet>();
  set->SetProperty("Graphics", graphics);
  set->SetProperty("Scale", engine.map->MapScale());
  set->SetProperty("SpatialReference", engine.map->SpatialReference());
  set->SetProperty("ReferenceScale", engine.map->ReferenceScale());
  set->SetProperty("GraphicsLayerReferenceScale", charts->ReferenceScale());
  Plotvik::SavePropertySetToFile(set, File("charts.obj"));

  auto loaded = Plotvik::LoadPropertySetFromFile(File("charts.obj"));
  ASSERT_TRUE(loaded);
  auto loadedGraphics = Cast<IGroupElement>(loaded->GetProperty("Graphics").AsObject());
  ASSERT_EQ(loadedGraphics->ElementCount(), static_cast<int32_t>(elements.size()));
  EXPECT_EQ(loaded->GetProperty("Scale").ToDouble(), engine.map->MapScale());
  EXPECT_EQ(loaded->GetProperty("GraphicsLayerReferenceScale").ToDouble(),
            charts->ReferenceScale());

  auto display = engine.map->ScreenDisplay();
  // Counts of the text and line elements met in the loop. They are checked after it, because a run
  // that drew no labels or marks would otherwise pass without those kinds having been compared.
  size_t labels = 0, marks = 0;
  for (size_t g = 0; g < elements.size(); ++g) {
    auto group = Cast<IGroupElement>(elements[g]);
    auto loadedGroup = Cast<IGroupElement>(loadedGraphics->Element(static_cast<int32_t>(g)));
    ASSERT_EQ(loadedGroup->ElementCount(), group->ElementCount());
    for (int32_t m = 0; m < group->ElementCount(); ++m) {
      auto member = group->Element(m);
      auto loadedMember = loadedGroup->Element(m);
      ASSERT_EQ(std::string(loadedMember->ClassTag()), std::string(member->ClassTag()));
      labels += As<ITextElement>(member) ? 1 : 0;
      marks += As<ILineElement>(member) ? 1 : 0;
      EXPECT_EQ(Cast<IElementProperties>(loadedMember)->Name(),
                Cast<IElementProperties>(member)->Name());
      Envelope bounds, loadedBounds;
      member->QueryBounds(*display, bounds);
      loadedMember->QueryBounds(*display, loadedBounds);
      // Persisting both envelopes compares their coordinates exactly, without the tolerance that a
      // drawing test might allow.
      EXPECT_EQ(Persisted(New<Envelope>(loadedBounds)), Persisted(New<Envelope>(bounds)));
      // Geometry, symbols and stored data, to the last bit.
      EXPECT_EQ(Persisted(loadedMember), Persisted(member)) << g << " " << m;
    }
    // The chart marker's stored data, key by key.
    std::vector<std::string> names, loadedNames;
    std::vector<Variant> values, loadedValues;
    ASSERT_TRUE(Plotvik::GetElementProperties(group->Element(0), names, values));
    // Asserted for both sides, since the comparison by index below needs two filled arrays of
    // equal length.
    ASSERT_TRUE(Plotvik::GetElementProperties(loadedGroup->Element(0), loadedNames, loadedValues));
    EXPECT_EQ(loadedNames, names);
    ASSERT_EQ(loadedValues.size(), values.size());
    for (size_t k = 0; k < values.size(); ++k)
      EXPECT_TRUE(SameValue(loadedValues[k], values[k])) << names[k];
  }
  EXPECT_GT(labels, 0u);
  EXPECT_GT(marks, 0u);  // the value beyond the maximum
  // Index 1 is the second town, Beta, the one with the Null and with the value beyond the maximum.
  auto beta = Cast<IGroupElement>(loadedGraphics->Element(1))->Element(0);
  EXPECT_EQ(Cast<IElementProperties>(beta)->Name(), "Beta");
  std::vector<std::string> names;
  std::vector<Variant> values;
  Plotvik::GetElementProperties(beta, names, values);
  EXPECT_EQ(names, (std::vector<std::string>{"LayerName", "#Vmax#", "#Vmin#", "POP", "AREA",
                                             "SHARE", "RANK", "GROWTH"}));
  EXPECT_EQ(values[0].AsString(), "towns");
  // Index 3 is the first field after the three fixed entries. The stored value is the true 150,
  // not cut down to the maximum as the drawn bar is marked to show.
  EXPECT_EQ(values[3].ToLong(), 150);
  // A Null field is stored as the text "<Null>" and not as a Null value, so code that reads this
  // data must expect text among the numbers.
  EXPECT_EQ(values[4].AsString(), "<Null>");
  EXPECT_TRUE(As<BarChartSymbol>(Cast<IMarkerElement>(beta)->Symbol()));
}

}  // namespace
