// Deleting fields of a feature class: the refusals of a class held in memory, and classes
// read from datasets, whose fields are deleted in the dataset itself.

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/geodatabase/ogr_reader.h"
#include "tests/geodatabase/test_helpers.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing_helpers::ErrorOf;
using testing_helpers::MakeCities;

// Lists the names in index order, so comparing two lists checks the positions of the fields as
// well as their presence.
std::vector<std::string> FieldNames(const FeatureClass& fc) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < fc.GetFields().FieldCount(); ++i)
    names.push_back(fc.GetFields().GetField(i).Name);
  return names;
}

// The description of the error a call raises, empty when it raises none.
template <class F>
std::string DescriptionOf(F&& f) {
  // Only the platform's own errors are caught; any other exception passes through and fails the
  // test.
  try {
    f();
  } catch (const Error& e) {
    return e.Description();
  }
  return {};
}

// The rows get object IDs 1 and 2, and their values follow OBJECTID and Shape. NAME is therefore
// field 2, POP field 3 and AREA field 4, the indexes used throughout these tests.
Ref<FeatureClass> TwoCities() {
  return MakeCities({{0, 0, "Velovo", 1200.0, int32_t{3}}, {5, 5, "Kamensk", 800.0, int32_t{7}}});
}

TEST(FieldDeletion, TheClassRefusesWhileItsSchemaCannotChange) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*prepare)(FeatureClass&);
    std::string field;
    std::string says;
  };
  const Case cases[] = {
      {"being edited", [](FeatureClass& fc) { fc.StartEditing(); }, "POP", "being edited"},
      {"schema locked", [](FeatureClass& fc) { fc.AcquireSchemaLock(); }, "POP", "lock"},
      {"one of two locks released",
       [](FeatureClass& fc) {
         // Locks are counted: two taken and one released leave one, which still blocks the
         // deletion.
         fc.AcquireSchemaLock();
         fc.AcquireSchemaLock();
         fc.ReleaseSchemaLock();
       },
       "POP", "lock"},
      {"the object-ID field", [](FeatureClass&) {}, "OBJECTID", "object ID and shape"},
      {"the shape field", [](FeatureClass&) {}, "Shape", "object ID and shape"},
      {"a field it does not have", [](FeatureClass&) {}, "DEPTH", "no field named DEPTH"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto fc = TwoCities();
    c.prepare(*fc);
    // Taken after the preparation, so that only an effect of the refused deletions could show up
    // as a difference.
    const auto before = FieldNames(*fc);
    // The field passed in is a new object that merely bears the name, so the class has to find its
    // own field by name.
    const std::string said =
        DescriptionOf([&] { fc->DeleteField(New<Field>(c.field, FieldType::Double)); });
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_EQ(ErrorOf([&] { fc->DeleteField(New<Field>(c.field, FieldType::Double)); }),
              kErrInvalidCall);
    // By index too, where the class has the field.
    if (fc->FindField(c.field) >= 0) {
      EXPECT_EQ(ErrorOf([&] { fc->DeleteField(fc->FindField(c.field)); }), kErrInvalidCall);
    }
    EXPECT_EQ(FieldNames(*fc), before);
    // The values must survive a refusal too: the first city still has its population at index 3.
    EXPECT_EQ(fc->GetFeature(1)->Value(3), Variant(1200.0));
  }
}

// Stopping the edit and releasing the lock together lift the refusal, and the order in which the
// two were begun does not have to be mirrored.
TEST(FieldDeletion, TheClassDeletesOnceEditingStopsAndTheLocksAreReleased) {
  auto fc = TwoCities();
  fc->StartEditing();
  fc->AcquireSchemaLock();
  fc->StopEditing();
  fc->ReleaseSchemaLock();
  EXPECT_FALSE(fc->IsBeingEdited());
  EXPECT_FALSE(fc->IsSchemaLocked());

  fc->DeleteField(fc->GetFields().FieldRef(fc->FindField("pop")));  // names ignore case

  EXPECT_EQ(FieldNames(*fc), (std::vector<std::string>{"OBJECTID", "Shape", "NAME", "AREA"}));
  // With POP gone, AREA moves from index 4 to 3, so the second city shows its 7 there.
  EXPECT_EQ(fc->GetFeature(2)->Value(3), Variant(int32_t{7}));
  // Both calls need a counterpart: stopping without a running edit, or releasing without a lock,
  // is an error.
  EXPECT_EQ(ErrorOf([&] { fc->StopEditing(); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([&] { fc->ReleaseSchemaLock(); }), kErrInvalidCall);
}

// A dataset that refuses: the class keeps the field too.
class RefusingStore final : public ISchemaStore {
 public:
  // The name is noted before the error is raised, so a test can see that the dataset was asked
  // although the deletion failed.
  void DeleteField(const std::string& name) override {
    asked.push_back(name);
    Raise(kErrInvalidCall, "test", "refused");
  }
  std::vector<std::string> asked;
};

TEST(FieldDeletion, TheDatasetDeletesFirst) {
  auto fc = TwoCities();
  auto store = New<RefusingStore>();
  fc->SetSchemaStore(store);
  // The class turns index 3 into the name POP before asking the store, and the store's error
  // reaches the caller unchanged.
  EXPECT_EQ(DescriptionOf([&] { fc->DeleteField(3); }), "refused");
  EXPECT_EQ(store->asked, std::vector<std::string>{"POP"});
  // The class removes its own field only after the store has succeeded, so an error from the store
  // leaves both sides alike.
  EXPECT_EQ(fc->FindField("POP"), 3);
  // The refusals of the class come before the dataset is asked.
  fc->StartEditing();
  EXPECT_EQ(ErrorOf([&] { fc->DeleteField(3); }), kErrInvalidCall);
  // Still the single request from before: the running edit stopped this deletion before it reached
  // the store.
  EXPECT_EQ(store->asked.size(), 1u);
}

// Gives each test a folder of its own for real datasets, which MakeTowns fills through GDAL
// directly. The platform's reader thus meets files that it did not write itself.
class OgrFieldDeletion : public ::testing::Test {
 protected:
  OgrFieldDeletion() {
    // Drivers can only be looked up by name once they are registered. Registering them again for
    // each test does no harm.
    GDALAllRegister();
    dir_ = fs::temp_directory_path() /
           ("grafuna-field-deletion-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~OgrFieldDeletion() override { fs::remove_all(dir_); }

  // Two towns with the fields NAME (text), POP (real) and AREA (integer).
  std::string MakeTowns(const std::string& driverName, const std::string& file) {
    const std::string path = (dir_ / file).string();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName.c_str());
    EXPECT_NE(driver, nullptr) << driverName;
    // Zero size, zero bands and an unknown pixel type are how GDAL is asked for a dataset that
    // holds only vector layers.
    GDALDataset* ds = driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    EXPECT_NE(ds, nullptr) << path;
    OGRLayer* layer = ds->CreateLayer("towns", nullptr, wkbPoint, nullptr);
    // The first element is written as a std::pair so that the list has a type; the others can then
    // be bare braces.
    for (auto [name, type] :
         {std::pair{"NAME", OFTString}, {"POP", OFTReal}, {"AREA", OFTInteger}}) {
      OGRFieldDefn defn(name, type);
      EXPECT_EQ(layer->CreateField(&defn), OGRERR_NONE) << name;
    }
    for (int i = 0; i < 2; ++i) {
      OGRFeature feature(layer->GetLayerDefn());
      feature.SetField(0, i == 0 ? "Velovo" : "Kamensk");
      feature.SetField(1, 100.5 * (i + 1));
      // The areas are 3 and 4. The test that reopens the dataset relies on the 4 of the second
      // town.
      feature.SetField(2, 3 + i);
      OGRPoint point(i, 2 * i);
      // SetGeometry stores a copy, so the point may go out of scope with the loop body.
      feature.SetGeometry(&point);
      EXPECT_EQ(layer->CreateFeature(&feature), OGRERR_NONE);
    }
    // Closing flushes the dataset to disk and frees it. A test must not read the path before this
    // has happened.
    GDALClose(ds);
    return path;
  }

  fs::path dir_;
};

TEST_F(OgrFieldDeletion, TheFieldsAreGoneWhenTheDatasetIsOpenedAgain) {
  struct Case {
    const char* driver;
    const char* file;
  };
  for (const Case& c : {Case{"GPKG", "towns.gpkg"}, Case{"ESRI Shapefile", "towns.shp"},
                        Case{"GeoJSON", "towns.geojson"}}) {
    SCOPED_TRACE(c.driver);
    const std::string path = MakeTowns(c.driver, c.file);
    auto fc = ReadOgrLayer(path).featureClass;
    // The names of the first two fields depend on the format, so they are taken from the class
    // rather than written out.
    const std::string oid = FieldNames(*fc)[0], shape = FieldNames(*fc)[1];

    // Each field is looked up again by name just before it is deleted, because every deletion
    // shifts the fields behind it.
    for (const char* name : {"POP", "NAME"})
      fc->DeleteField(fc->GetFields().FieldRef(fc->FindField(name)));

    EXPECT_EQ(FieldNames(*fc), (std::vector<std::string>{oid, shape, "AREA"}));
    // Reading the file anew shows that the deletions reached the dataset and not only the class in
    // memory.
    auto reopened = ReadOgrLayer(path).featureClass;
    EXPECT_EQ(FieldNames(*reopened), FieldNames(*fc));
    EXPECT_EQ(reopened->FeatureCount(), 2);
    // AREA now follows directly after the object ID and the shape, at index 2, and holds 3 + 1 for
    // the second town.
    EXPECT_EQ(reopened->GetFeature(2)->Value(2), Variant(int32_t{4}));
  }
}

// OGR writes GML but cannot change a GML dataset.
TEST_F(OgrFieldDeletion, AFormatThatCannotChangeRefuses) {
  const std::string path = MakeTowns("GML", "towns.gml");
  auto fc = ReadOgrLayer(path).featureClass;
  const auto before = FieldNames(*fc);

  const std::string said = DescriptionOf([&] { fc->DeleteField(fc->FindField("POP")); });

  EXPECT_EQ(said, "The GML format of \"" + path + "\" cannot change its fields");
  EXPECT_EQ(FieldNames(*fc), before);
  // The file is read once more, since a refusal must leave the dataset as whole as the class.
  EXPECT_EQ(FieldNames(*ReadOgrLayer(path).featureClass), before);
}

TEST_F(OgrFieldDeletion, TheObjectIdAndShapeStayAndAVanishedDatasetRefuses) {
  const std::string path = MakeTowns("GPKG", "towns.gpkg");
  auto fc = ReadOgrLayer(path).featureClass;
  EXPECT_EQ(ErrorOf([&] { fc->DeleteField(0); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([&] { fc->DeleteField(1); }), kErrInvalidCall);
  // Object ID, shape and the three fields from MakeTowns.
  EXPECT_EQ(FieldNames(*ReadOgrLayer(path).featureClass).size(), 5u);

  // The class remains in memory while its file disappears, so the deletion has to notice the loss
  // itself. It reports a missing file instead of an invalid call and keeps its field.
  fs::remove(path);
  EXPECT_EQ(ErrorOf([&] { fc->DeleteField(fc->FindField("POP")); }), kErrFileNotFound);
  EXPECT_EQ(fc->FindField("POP"), 3);
}

}  // namespace
}  // namespace platform
