// Deleting fields of a feature class: the refusals of a class held in memory, and classes
// read from datasets, whose fields are deleted in the dataset itself.

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/geodatabase/ogr_reader.h"
#include "tests/geodatabase/test_helpers.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing_helpers::ErrorOf;
using testing_helpers::MakeCities;

// The names come in schema order, so comparing two of these lists also notices fields that moved.
std::vector<std::string> FieldNames(const FeatureClass& fc) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < fc.GetFields().FieldCount(); ++i)
    names.push_back(fc.GetFields().GetField(i).Name);
  return names;
}

// The description of the error a call raises, empty when it raises none.
template <class F>
std::string DescriptionOf(F&& f) {
  // Only the platform's Error is caught; any other exception passes through and fails the test.
  try {
    f();
  } catch (const Error& e) {
    return e.Description();
  }
  return {};
}

// The cities get object IDs 1 and 2. The fields stand in the order OBJECTID, Shape, NAME, POP,
// AREA, so POP has index 3 and AREA index 4.
Ref<FeatureClass> TwoCities() {
  return MakeCities({{0, 0, "Velovo", 1200.0, int32_t{3}}, {5, 5, "Kamensk", 800.0, int32_t{7}}});
}

// Each case puts a fresh class into one state and tries the deletion by field object and, where
// possible, by index. A refusal has to leave the fields and the values as they were.
TEST(FieldDeletion, TheClassRefusesWhileItsSchemaCannotChange) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because none of the lambdas captures anything; the class
    // to prepare comes in as the argument.
    void (*prepare)(FeatureClass&);
    std::string field;
    std::string says;
  };
  const Case cases[] = {
      {"being edited", [](FeatureClass& fc) { fc.StartEditing(); }, "POP", "being edited"},
      {"schema locked", [](FeatureClass& fc) { fc.AcquireSchemaLock(); }, "POP", "lock"},
      {"one of two locks released",
       [](FeatureClass& fc) {
         // Locks are counted: two taken and one released leave one, and the deletion is still
         // refused.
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
    const auto before = FieldNames(*fc);
    // The field passed in is made here and has the type Double, also for OBJECTID and Shape. The
    // refusal therefore follows from the class's own field of that name, not from the type of the
    // argument.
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
    // Index 3 is POP, so this is the first city's population, untouched by the refused deletions.
    EXPECT_EQ(fc->GetFeature(1)->Value(3), Variant(1200.0));
  }
}

// Editing and locking are independent of each other, and both have to end before the deletion goes
// through.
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
  // With POP gone, AREA moves from index 4 to index 3, and the second city's 7 moves with it.
  EXPECT_EQ(fc->GetFeature(2)->Value(3), Variant(int32_t{7}));
  // Stopping or releasing once more than was started raises an error, so the lock count cannot
  // drop below zero unnoticed.
  EXPECT_EQ(ErrorOf([&] { fc->StopEditing(); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([&] { fc->ReleaseSchemaLock(); }), kErrInvalidCall);
}

// A dataset that refuses: the class keeps the field too.
class RefusingStore final : public ISchemaStore {
 public:
  void DeleteField(const Fields& fields, int32_t index) override {
    // The name is noted before the error is raised, so a test can tell that the dataset was asked
    // even though it refused.
    asked.push_back(fields.GetField(index).Name);
    Raise(kErrInvalidCall, "test", "refused");
  }
  std::vector<std::string> asked;
};

// The class asks its store before it changes its own schema. If the store raises, the error
// reaches the caller as it is and the class still has the field.
TEST(FieldDeletion, TheDatasetDeletesFirst) {
  auto fc = TwoCities();
  auto store = New<RefusingStore>();
  fc->SetSchemaStore(store);
  EXPECT_EQ(DescriptionOf([&] { fc->DeleteField(3); }), "refused");
  EXPECT_EQ(store->asked, std::vector<std::string>{"POP"});
  EXPECT_EQ(fc->FindField("POP"), 3);
  // The refusals of the class come before the dataset is asked.
  fc->StartEditing();
  EXPECT_EQ(ErrorOf([&] { fc->DeleteField(3); }), kErrInvalidCall);
  // Still one entry: the editing check refused the second attempt before the store heard of it.
  EXPECT_EQ(store->asked.size(), 1u);
}

// Gives each test a folder of its own, with helpers that fill it with small datasets. The process
// ID and the test name in the folder's name keep test processes that run at the same time apart.
class OgrFieldDeletion : public ::testing::Test {
 protected:
  OgrFieldDeletion() {
    GDALAllRegister();
    dir_ = fs::temp_directory_path() /
           ("grafuna-field-deletion-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder of the same name may remain from a run that ended without its destructor, and its
    // files would spoil the comparisons.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~OgrFieldDeletion() override { fs::remove_all(dir_); }

  // Two towns with the fields NAME (text), POP (real) and AREA (integer).
  std::string MakeTowns(const std::string& driverName, const std::string& file) {
    const std::string path = (dir_ / file).string();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName.c_str());
    EXPECT_NE(driver, nullptr) << driverName;
    // A size of zero, no bands and an unknown pixel type are how GDAL creates a dataset that holds
    // vector layers only.
    GDALDataset* ds = driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    EXPECT_NE(ds, nullptr) << path;
    OGRLayer* layer = ds->CreateLayer("towns", nullptr, wkbPoint, nullptr);
    for (auto [name, type] :
         {std::pair{"NAME", OFTString}, {"POP", OFTReal}, {"AREA", OFTInteger}}) {
      OGRFieldDefn defn(name, type);
      EXPECT_EQ(layer->CreateField(&defn), OGRERR_NONE) << name;
    }
    // The rows are Velovo, 100.5, 3 and Kamensk, 201, 4; the tests below count on these values.
    for (int i = 0; i < 2; ++i) {
      OGRFeature feature(layer->GetLayerDefn());
      feature.SetField(0, i == 0 ? "Velovo" : "Kamensk");
      feature.SetField(1, 100.5 * (i + 1));
      feature.SetField(2, 3 + i);
      OGRPoint point(i, 2 * i);
      // SetGeometry stores a copy, so the point may live on the stack.
      feature.SetGeometry(&point);
      EXPECT_EQ(layer->CreateFeature(&feature), OGRERR_NONE);
    }
    // Closing writes out what the driver still holds in memory. The path can be read by others
    // only after this.
    GDALClose(ds);
    return path;
  }

  // The text file as given.
  std::string WriteText(const std::string& file, const std::string& text) {
    const std::string path = (dir_ / file).string();
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // path is returned.
    std::ofstream(path) << text;
    return path;
  }

  // The names of the files in the test's folder.
  std::set<std::string> FolderFiles() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      names.insert(entry.path().filename().string());
    return names;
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

    // Each field is looked up just before its deletion, because removing one shifts the indexes of
    // those behind it. The second deletion also shows that the class still matches the dataset it
    // has just changed.
    for (const char* name : {"POP", "NAME"})
      fc->DeleteField(fc->GetFields().FieldRef(fc->FindField(name)));

    EXPECT_EQ(FieldNames(*fc), (std::vector<std::string>{oid, shape, "AREA"}));
    auto reopened = ReadOgrLayer(path).featureClass;
    EXPECT_EQ(FieldNames(*reopened), FieldNames(*fc));
    EXPECT_EQ(reopened->FeatureCount(), 2);
    // Only AREA is left behind the object ID and the shape, at index 2. The second town's value is
    // 3 + 1 = 4.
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
  // Reading the dataset again shows that the refusal left the file's fields alone, not just those
  // of the class.
  EXPECT_EQ(FieldNames(*ReadOgrLayer(path).featureClass), before);
}

TEST_F(OgrFieldDeletion, TheObjectIdAndShapeStayAndAVanishedDatasetRefuses) {
  const std::string path = MakeTowns("GPKG", "towns.gpkg");
  auto fc = ReadOgrLayer(path).featureClass;
  EXPECT_EQ(ErrorOf([&] { fc->DeleteField(0); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([&] { fc->DeleteField(1); }), kErrInvalidCall);
  // The object ID, the shape and the three fields of MakeTowns.
  EXPECT_EQ(FieldNames(*ReadOgrLayer(path).featureClass).size(), 5u);

  // The class stays usable in memory after its file is gone, but a deletion has to reach the
  // dataset. It raises, and POP keeps its index.
  fs::remove(path);
  EXPECT_EQ(ErrorOf([&] { fc->DeleteField(fc->FindField("POP")); }), kErrFileNotFound);
  EXPECT_EQ(fc->FindField("POP"), 3);
}

// Fields whose names differ in letter case alone are two fields: the one the class deletes goes
// from the dataset, and the other stays, with its values.
TEST_F(OgrFieldDeletion, TheFieldOfTheExactNameGoes) {
  struct Case {
    const char* file;
    const char* text;
  };
  const Case formats[] = {
      {"towns.geojson",
       R"({"type": "FeatureCollection", "features": [
{"type": "Feature", "properties": {"NAME": "Velovo", "pop_k": 1.5, "POP_K": 2.5},
 "geometry": {"type": "Point", "coordinates": [0, 0]}}]})"},
      {"towns.csv", "NAME,pop_k,POP_K\nVelovo,1.5,2.5\n"},
  };
  for (const Case& format : formats) {
    // Each tuple names the field to delete, the one that stays and the value that has to survive
    // with it. Both directions are tried, so always taking the first or the last match would fail
    // one of them.
    for (const auto& [deleted, kept, value] :
         {std::tuple{"POP_K", "pop_k", "1.5"}, std::tuple{"pop_k", "POP_K", "2.5"}}) {
      SCOPED_TRACE(std::string(format.file) + " without " + deleted);
      const std::string path = WriteText(format.file, format.text);
      auto fc = ReadOgrLayer(path).featureClass;
      const int32_t index = fc->GetFields().FindField(deleted);
      // Makes sure that the lookup found the exact spelling; otherwise the rest would check the
      // deletion of the other field.
      ASSERT_EQ(fc->GetFields().GetField(index).Name, deleted);

      fc->DeleteField(fc->GetFields().FieldRef(index));

      const auto names = FieldNames(*fc);
      // The formats differ in the fields that stand before NAME, so only the part from NAME
      // onwards is compared.
      EXPECT_EQ(
          std::vector<std::string>(std::find(names.begin(), names.end(), "NAME"), names.end()),
          (std::vector<std::string>{"NAME", kept}));
      auto reopened = ReadOgrLayer(path).featureClass;
      EXPECT_EQ(FieldNames(*reopened), FieldNames(*fc));
      // Compared as text, so one expected value serves both formats whatever type the reader gives
      // the column.
      EXPECT_EQ(reopened->GetFeature(1)->Value(reopened->FindField(kept)).ToText(), value);
    }
  }
}

// A dataset whose fields are no longer those the class was read with is left alone.
TEST_F(OgrFieldDeletion, ADatasetChangedSinceItWasReadIsLeftAlone) {
  const std::string path = WriteText("towns.csv", "NAME,POP,AREA\nVelovo,1.5,3\n");
  auto fc = ReadOgrLayer(path).featureClass;
  // The same three names in another order. POP was the second column and AREA now stands there, so
  // a deletion that went by the remembered position would remove the wrong data.
  WriteText("towns.csv", "NAME,AREA,POP\nVelovo,3,1.5\n");

  const std::string said = DescriptionOf([&] { fc->DeleteField(fc->FindField("POP")); });

  EXPECT_NE(said.find("has changed since"), std::string::npos) << said;
  EXPECT_EQ(fc->FindField("POP"), 2);
  EXPECT_EQ(FieldNames(*ReadOgrLayer(path).featureClass)[1], "NAME");
  // The object ID and the three columns; a CSV file without coordinates gets no shape field here.
  EXPECT_EQ(FieldNames(*ReadOgrLayer(path).featureClass).size(), 4u);
}

// Where the writing process stops, for a child that is killed there.
const char* stopAt = nullptr;

// A kill while a field is deleted leaves the whole old dataset or the whole new one, and
// whatever it left beside the dataset is gone after the next deletion.
TEST_F(OgrFieldDeletion, AKillAtAnyStepLeavesTheOldOrTheNewDataset) {
  struct Format {
    const char* driver;  // empty: the text below, written as it stands
    const char* file;
    const char* text;
  };
  const Format formats[] = {
      {"GPKG", "towns.gpkg", nullptr},
      {"ESRI Shapefile", "towns.shp", nullptr},
      {"GeoJSON", "towns.geojson", nullptr},
      {"", "towns.csv", "NAME,POP,AREA\nVelovo,100.5,3\nKamensk,201,4\n"},
  };
  struct Kill {
    const char* step;
    bool deleted;  // the new dataset, or else the old one
  };
  // Until the new dataset is placed, a kill leaves the old one in force; from that step on the new
  // one counts.
  const Kill kills[] = {{"staged", false}, {"changed", false}, {"placed", true}};
  for (const Format& format : formats) {
    for (const Kill& kill : kills) {
      SCOPED_TRACE(std::string(format.file) + ", killed at " + kill.step);
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      // The first character is tested, so a format without a driver needs an empty string here and
      // not a null pointer.
      const std::string path = *format.driver ? MakeTowns(format.driver, format.file)
                                              : WriteText(format.file, format.text);
      // Taken before any deletion, and it includes the companion files that a format such as the
      // shapefile keeps beside its main file.
      const std::set<std::string> files = FolderFiles();
      const auto old = FieldNames(*ReadOgrLayer(path).featureClass);
      auto expected = old;
      expected.erase(std::find(expected.begin(), expected.end(), "POP"));

      // The deletion runs in a child process, so ending it midway leaves this process intact. The
      // hook and stopAt are set in the child's copy of memory only, and the later deletion in the
      // parent runs to its end.
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        stopAt = kill.step;
        SetSchemaWriteStepHook([](const char* step) {
          // _exit runs no destructors and flushes no streams, which comes close to a kill and also
          // keeps the child from removing the test's folder. Status 0 tells the parent that the
          // step was reached.
          if (std::strcmp(step, stopAt) == 0) _exit(0);
        });
        auto fc = ReadOgrLayer(path).featureClass;
        fc->DeleteField(fc->FindField("POP"));
        _exit(1);  // the step never came
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      // A status of 1 means that the deletion ended without passing the named step; a crash of the
      // child fails here as well.
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

      auto after = ReadOgrLayer(path).featureClass;
      EXPECT_EQ(FieldNames(*after), kill.deleted ? expected : old);
      ASSERT_EQ(after->FeatureCount(), 2);
      // Looked up by name, because the index of AREA depends on whether POP is still there.
      EXPECT_EQ(after->GetFeature(2)->Value(after->FindField("AREA")).ToText(), "4");
      EXPECT_EQ(after->GetFeature(2)->Value(after->FindField("NAME")).ToText(), "Kamensk");

      // The next deletion finds what the kill left, and leaves the dataset's files alone.
      after->DeleteField(after->FindField("NAME"));
      // An equal set means two things: nothing temporary is left over, and no companion file of
      // the dataset was lost.
      EXPECT_EQ(FolderFiles(), files);
      EXPECT_EQ(FieldNames(*ReadOgrLayer(path).featureClass), FieldNames(*after));
    }
  }
}

}  // namespace
}  // namespace platform
