/*
 * Runs the OGR reader against real files: each test writes a small dataset through GDAL into its
 * own temporary folder, reads it back and compares the result with what was written. One struct
 * describes a dataset, and the same struct then supplies the expected values, so writing and
 * checking cannot drift apart. The failure tests damage, lock or replace the file between writing
 * and reading, then compare error number and description. Some of them fork a child process,
 * either to read without root's rights or to die in the middle of a transaction.
 */
#include "platform/geodatabase/ogr_reader.h"

#include <gdal_priv.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A value the test writes: unset (Null), an integer, a real, a text or a date and time.
struct DateTime {
  // Seconds are whole numbers, so a moment can be compared as text to the second. No time zone is
  // kept.
  int y, mo, d, h, mi, s;
};
using Value = std::variant<std::monostate, int64_t, double, std::string, DateTime>;

// The type and subtype go to OGR when the file is written; the expected type serves both to check
// the field and to choose how its values are compared.
struct FieldSpec {
  std::string name;
  OGRFieldType type;
  OGRFieldSubType subType;
  FieldType expected;  // the type the reader gives the field
};

// Each row needs at least as many values as there are fields, because Write indexes the row by
// field number without a check. With no fields an empty row is valid and gives a feature that has
// only a shape.
struct Dataset {
  std::string driver;
  std::string file;
  // Write makes points for wkbPoint and a two-point line for anything else.
  OGRwkbGeometryType geometry = wkbPoint;
  int epsg = 3857;
  std::vector<FieldSpec> fields;
  std::vector<std::vector<Value>> rows;  // one value per field
};

// The folder lives exactly as long as one test, so a test may damage files or change rights in it
// without touching another test's data.
class OgrReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the first driver lookup, which finds only registered drivers. Calling it
    // again for each test does no harm.
    GDALAllRegister();
    // The test's name keeps the folders of different tests apart. Remains of an interrupted run
    // under the same name are removed before the folder is made anew.
    dir_ = fs::temp_directory_path() /
           ("ogr_reader_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes the dataset through OGR; features stand on a diagonal, one map unit apart.
  std::string Write(const Dataset& d) {
    std::string path = (dir_ / d.file).string();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(d.driver.c_str());
    EXPECT_NE(driver, nullptr) << d.driver;
    // No raster size, no bands and an unknown pixel type: this is how GDAL is asked for a dataset
    // that holds only vector layers.
    GDALDataset* ds = driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    EXPECT_NE(ds, nullptr) << path;
    OGRSpatialReference srs;
    srs.importFromEPSG(d.epsg);
    // Keeps x as the easting or longitude. Without it GDAL 3 follows the authority's axis order,
    // which for EPSG:4326 puts latitude first.
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    // The layer is named "towns" whatever the file is called; the alias check and the SQL of the
    // unfinished change rely on that name.
    OGRLayer* layer = ds->CreateLayer("towns", &srs, d.geometry, nullptr);
    for (const auto& f : d.fields) {
      OGRFieldDefn defn(f.name.c_str(), f.type);
      defn.SetSubType(f.subType);
      EXPECT_EQ(layer->CreateField(&defn), OGRERR_NONE) << f.name;
    }
    for (size_t r = 0; r < d.rows.size(); ++r) {
      // A new feature for each row, so no value of the row before can be carried over.
      OGRFeature feature(layer->GetLayerDefn());
      for (size_t i = 0; i < d.fields.size(); ++i) {
        const Value& v = d.rows[r][i];
        int index = static_cast<int>(i);
        // A variant holds one alternative at a time, so just one of these five tests applies to a
        // value.
        if (auto* n = std::get_if<int64_t>(&v)) feature.SetField(index, static_cast<GIntBig>(*n));
        if (auto* x = std::get_if<double>(&v)) feature.SetField(index, *x);
        if (auto* s = std::get_if<std::string>(&v)) feature.SetField(index, s->c_str());
        if (auto* t = std::get_if<DateTime>(&v)) {
          // The last argument is OGR's time zone flag; 0 means the zone is unknown, so the time is
          // not shifted.
          feature.SetField(index, t->y, t->mo, t->d, t->h, t->mi, static_cast<float>(t->s), 0);
        }
        // OGR tells a field set to null from one never set; the tests want the explicit null.
        if (std::holds_alternative<std::monostate>(v)) feature.SetFieldNull(index);
      }
      double c = static_cast<double>(r);
      if (d.geometry == wkbPoint) {
        // SetGeometry stores a copy, so the temporary point may be freed at the end of the
        // statement. Row 2 stands at (1002, 2002), which the shape check computes again from the
        // row number.
        feature.SetGeometry(std::make_unique<OGRPoint>(1000 + c, 2000 + c).get());
      } else {
        OGRLineString line;
        line.addPoint(c, c);
        line.addPoint(c + 1, c + 2);
        feature.SetGeometry(&line);
      }
      EXPECT_EQ(layer->CreateFeature(&feature), OGRERR_NONE);
    }
    // Closing writes out what is still buffered. A read, a cut or a change of rights before this
    // could meet an incomplete file.
    GDALClose(ds);
    return path;
  }

  fs::path dir_;
};

// What the reader must give for a written value, for a field of the expected type.
void ExpectValue(const Variant& got, const Value& written, FieldType type,
                 const std::string& what) {
  SCOPED_TRACE(what);
  // Null is settled first because the std::get calls below would throw on a value that holds
  // nothing.
  if (std::holds_alternative<std::monostate>(written)) {
    EXPECT_TRUE(got.IsNull());
    return;
  }
  switch (type) {
    // The names of field and value types are one step apart: a SmallInteger field gives
    // VarType::Integer, and an Integer field gives VarType::Long.
    case FieldType::SmallInteger:
      EXPECT_EQ(got.Type(), VarType::Integer);
      EXPECT_EQ(got.ToDouble(), static_cast<double>(std::get<int64_t>(written)));
      break;
    case FieldType::Integer:
      EXPECT_EQ(got.Type(), VarType::Long);
      EXPECT_EQ(got.ToDouble(), static_cast<double>(std::get<int64_t>(written)));
      break;
    case FieldType::Single:
      EXPECT_EQ(got.Type(), VarType::Single);
      // Both sides are narrowed to float, since a 32-bit column cannot keep more digits than that.
      EXPECT_FLOAT_EQ(static_cast<float>(got.ToDouble()),
                      static_cast<float>(std::get<double>(written)));
      break;
    case FieldType::Double:
      EXPECT_EQ(got.Type(), VarType::Double);
      // A Double field can stem from a 64-bit integer column, so the written value may be an
      // integer. 5,000,000,000 is far below 2^53 and therefore exact as a double.
      if (auto* n = std::get_if<int64_t>(&written)) {
        EXPECT_EQ(got.ToDouble(), static_cast<double>(*n));
      } else {
        EXPECT_DOUBLE_EQ(got.ToDouble(), std::get<double>(written));
      }
      break;
    case FieldType::String:
      EXPECT_EQ(got.AsString(), std::get<std::string>(written));
      break;
    case FieldType::Date: {
      const DateTime& t = std::get<DateTime>(written);
      char text[40];
      // A time of midnight is left out of the text: kDay reads "2024-05-31", while kMoment reads
      // "2023-12-01 17:45:30".
      if (t.h == 0 && t.mi == 0 && t.s == 0) {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.y, t.mo, t.d);
      } else {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.y, t.mo, t.d, t.h, t.mi,
                      t.s);
      }
      EXPECT_EQ(got.AsString(), text);
      break;
    }
    default:
      ADD_FAILURE() << "unexpected field type";
  }
}

// Every dataset holds three towns: all values set, all Null, and a second set of values.
const DateTime kDay{2024, 5, 31, 0, 0, 0};
// All parts of the time differ from zero and from each other, so swapped parts would show in the
// text.
const DateTime kMoment{2023, 12, 1, 17, 45, 30};
// Above 2,147,483,647, the largest 32-bit integer. One such value in a column is enough for the
// reader to give the whole field as Double.
const int64_t kBig = int64_t{5'000'000'000};

std::vector<Dataset> Datasets() {
  std::vector<Dataset> out;
  // The widest field list of the three, with the 16-bit, boolean and 32-bit real subtypes. HOUSES
  // and ATOMS have the same OGR type and differ only in their values, which is what decides
  // between Integer and Double.
  Dataset gpkg{"GPKG", "towns.gpkg", wkbPoint, 3857, {}, {}};
  gpkg.fields = {
      {"NAME", OFTString, OFSTNone, FieldType::String},
      {"SCHOOLS", OFTInteger, OFSTNone, FieldType::Integer},
      {"RANK", OFTInteger, OFSTInt16, FieldType::SmallInteger},
      {"CAPITAL", OFTInteger, OFSTBoolean, FieldType::SmallInteger},
      {"HOUSES", OFTInteger64, OFSTNone, FieldType::Integer},  // every value fits 32 bits
      {"ATOMS", OFTInteger64, OFSTNone, FieldType::Double},    // one value does not
      {"POP_K", OFTReal, OFSTNone, FieldType::Double},
      {"AREA", OFTReal, OFSTFloat32, FieldType::Single},
      {"FOUNDED", OFTDate, OFSTNone, FieldType::Date},
      {"CENSUS", OFTDateTime, OFSTNone, FieldType::Date},
  };
  // HOUSES goes up to 2,000,000,000, just within 32 bits. The middle row is ten default-made
  // values, each of them unset and so written as Null; the count must match the number of fields.
  gpkg.rows = {
      {std::string("Velovo"), int64_t{12}, int64_t{-3}, int64_t{1}, int64_t{2'000'000'000}, kBig,
       12.5, 0.25, kDay, kMoment},
      std::vector<Value>(10),
      {std::string("Korinka"), int64_t{-7}, int64_t{300}, int64_t{0}, int64_t{-5}, int64_t{7},
       -0.125, 3.5, DateTime{1899, 1, 2, 0, 0, 0}, DateTime{2000, 2, 29, 0, 0, 1}},
  };
  out.push_back(gpkg);

  // GeoJSON declares no field types, so OGR works them out from the values: kBig makes ATOMS a
  // 64-bit column although the other value is -1.
  Dataset json{"GeoJSON", "towns.geojson", wkbPoint, 3857, {}, {}};
  json.fields = {
      {"NAME", OFTString, OFSTNone, FieldType::String},
      {"SCHOOLS", OFTInteger, OFSTNone, FieldType::Integer},
      {"CAPITAL", OFTInteger, OFSTBoolean, FieldType::SmallInteger},
      {"ATOMS", OFTInteger64, OFSTNone, FieldType::Double},
      {"POP_K", OFTReal, OFSTNone, FieldType::Double},
      {"FOUNDED", OFTDate, OFSTNone, FieldType::Date},
  };
  // The names try text beyond ASCII and quotes that JSON has to escape.
  json.rows = {
      {std::string("Мирово"), int64_t{12}, int64_t{1}, kBig, 12.5, kDay},
      std::vector<Value>(6),
      {std::string("Dal \"quoted\""), int64_t{0}, int64_t{0}, int64_t{-1}, -0.5,
       DateTime{1999, 12, 31, 0, 0, 0}},
  };
  out.push_back(json);

  // A shapefile has no Null numbers of its own: only set values are written.
  Dataset shp{"ESRI Shapefile", "towns.shp", wkbPoint, 32633, {}, {}};
  // The numbers are halves and quarters, which survive the decimal text of a .dbf file unchanged.
  shp.fields = {
      {"NAME", OFTString, OFSTNone, FieldType::String},
      {"SCHOOLS", OFTInteger, OFSTNone, FieldType::Integer},
      {"POP_K", OFTReal, OFSTNone, FieldType::Double},
      {"FOUNDED", OFTDate, OFSTNone, FieldType::Date},
  };
  shp.rows = {
      {std::string("Velovo"), int64_t{12}, 12.5, kDay},
      {std::string("Tesava"), int64_t{-4}, 0.75, DateTime{2001, 9, 9, 0, 0, 0}},
  };
  out.push_back(shp);
  return out;
}

TEST_F(OgrReaderTest, ReadsFieldsValuesAndShapesOfEachFormat) {
  for (const Dataset& d : Datasets()) {
    SCOPED_TRACE(d.driver);
    std::string path = Write(d);
    OgrLayerData data = ReadOgrPointLayer(path);
    // A reference into the data just read, so that result must stay alive for the rest of the loop
    // body.
    const FeatureClass& fc = *data.featureClass;
    EXPECT_EQ(fc.AliasName(), "towns");
    EXPECT_EQ(fc.ShapeType(), GeomType::Point);
    const Fields& fields = fc.GetFields();
    // Two fields come before the written ones, the object ID and the shape, so written field i is
    // found at i + 2. The count is an ASSERT because the loop below indexes by it.
    ASSERT_EQ(fields.FieldCount(), static_cast<int32_t>(d.fields.size()) + 2);
    EXPECT_EQ(fields.GetField(0).Type, FieldType::OID);
    EXPECT_EQ(fc.OIDFieldIndex(), 0);
    EXPECT_EQ(fields.GetField(1).Type, FieldType::Geometry);
    for (size_t i = 0; i < d.fields.size(); ++i) {
      const Field& f = fields.GetField(static_cast<int32_t>(i) + 2);
      EXPECT_EQ(f.Name, d.fields[i].name);
      EXPECT_EQ(f.Type, d.fields[i].expected) << f.Name;
    }
    ASSERT_EQ(fc.FeatureCount(), static_cast<int32_t>(d.rows.size()));
    auto cursor = fc.Search(nullptr, false);
    for (size_t r = 0; r < d.rows.size(); ++r) {
      auto feature = cursor->NextFeature();
      ASSERT_TRUE(feature);
      // Object IDs count from 1 in each format, although OGR numbers the features of a shapefile
      // from 0.
      EXPECT_EQ(feature->OID(), static_cast<int32_t>(r) + 1);
      auto point = As<Point>(feature->Shape());
      ASSERT_TRUE(point);
      EXPECT_DOUBLE_EQ(point->X(), 1000.0 + static_cast<double>(r));
      EXPECT_DOUBLE_EQ(point->Y(), 2000.0 + static_cast<double>(r));
      for (size_t i = 0; i < d.fields.size(); ++i) {
        ExpectValue(feature->Value(static_cast<int32_t>(i) + 2), d.rows[r][i], d.fields[i].expected,
                    d.fields[i].name + " of row " + std::to_string(r));
      }
    }
    // The cursor must end after the last row, so an extra feature is noticed too.
    EXPECT_FALSE(cursor->NextFeature());
  }
}

// The read reports every feature it has read, of the layer's count where the format knows it
// at once (each of these formats does).
TEST_F(OgrReaderTest, ReportsTheFeaturesReadOfTheCount) {
  for (const Dataset& d : Datasets()) {
    SCOPED_TRACE(d.driver);
    const std::string path = Write(d);
    std::vector<std::pair<int64_t, int64_t>> reports;
    ReadOgrPointLayer(path, {},
                      [&](int64_t done, int64_t total) { reports.emplace_back(done, total); });
    const auto n = static_cast<int64_t>(d.rows.size());
    // Stops here on a wrong count, since the loop indexes the reports. For three rows they must be
    // (1, 3), (2, 3) and (3, 3), in that order.
    ASSERT_EQ(reports.size(), d.rows.size());
    for (int64_t i = 0; i < n; ++i) EXPECT_EQ(reports[i], std::make_pair(i + 1, n));
  }
}

// Covers metres, a foot and a degree. The US survey foot is 1200/3937 m, about 0.3048006. A degree
// is measured along the equator: 6378137 × π / 180, about 111319.49 m.
TEST_F(OgrReaderTest, GivesTheSpatialReferenceWithItsMetresPerUnit) {
  struct Case {
    int epsg;
    std::string name;
    double metersPerUnit;
  };
  for (const Case& c :
       {Case{3857, "WGS 84 / Pseudo-Mercator", 1.0}, Case{32633, "WGS 84 / UTM zone 33N", 1.0},
        Case{2272, "NAD83 / Pennsylvania South (ftUS)", 1200.0 / 3937.0},
        Case{4326, "WGS 84", 6378137.0 * std::numbers::pi / 180}}) {
    SCOPED_TRACE(c.epsg);
    // The EPSG code in the file name keeps the four files apart in one folder. The single empty
    // row gives one point without attributes.
    Dataset d{"GPKG", "sr" + std::to_string(c.epsg) + ".gpkg", wkbPoint, c.epsg, {}, {{}}};
    OgrLayerData data = ReadOgrLayer(Write(d));
    ASSERT_TRUE(data.spatialReference);
    EXPECT_EQ(data.spatialReference->Name(), c.name);
    // The tolerance is relative, one part in 10^9, so it suits the foot as well as the degree.
    EXPECT_NEAR(data.spatialReference->MetersPerUnit(), c.metersPerUnit, 1e-9 * c.metersPerUnit);
    EXPECT_NE(data.spatialReference->Wkt().find(c.name), std::string::npos);
  }
}

// Gives 0 when nothing is thrown, so a read that wrongly succeeds differs from the error number a
// test expects. The description is then left as it was. Exceptions of other types pass through to
// the test framework.
int32_t ErrorNumber(const std::function<void()>& f, std::string* description = nullptr) {
  try {
    f();
  } catch (const Error& e) {
    if (description) *description = e.Description();
    return e.Number();
  }
  return 0;
}

TEST_F(OgrReaderTest, RaisesAClearErrorForWhatItCannotChart) {
  Dataset lines{"GeoJSON", "roads.geojson", wkbLineString, 3857, {}, {{}, {}}};
  std::string linePath = Write(lines);
  std::string junk = (dir_ / "junk.gpkg").string();
  // The temporary stream is destroyed at the end of the statement, which closes the file before
  // any case reads it.
  std::ofstream(junk) << "this is not a dataset";

  struct Case {
    std::string what;
    std::function<void()> read;
    int32_t number;
    std::string text;
  };
  // The lambdas refer to the local paths rather than copy them, which holds because they run
  // within this test. The expected texts are searched for as parts of the description, so most
  // cases name only the telling words.
  std::vector<Case> cases = {
      {"missing dataset", [&] { ReadOgrPointLayer((dir_ / "none.gpkg").string()); },
       kErrFileNotFound,
       "Dataset not found: \"" + (dir_ / "none.gpkg").string() + "\" (No such file or directory)"},
      {"path through a file", [&] { ReadOgrPointLayer(junk + "/towns.shp"); }, kErrFileNotFound,
       "(Not a directory)"},
      {"not a dataset", [&] { ReadOgrPointLayer(junk); }, kErrBadFileFormat, "as a vector dataset"},
      {"line layer", [&] { ReadOgrPointLayer(linePath); }, kErrInvalidCall,
       "is not a point layer (it holds lines)"},
      {"missing layer", [&] { ReadOgrPointLayer(linePath, "rivers"); }, kErrInvalidCall,
       "has no layer named \"rivers\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string description;
    EXPECT_EQ(ErrorNumber(c.read, &description), c.number);
    EXPECT_NE(description.find(c.text), std::string::npos) << description;
  }
  // Any layer can be read; only a point layer can be charted.
  OgrLayerData data = ReadOgrLayer(linePath);
  EXPECT_EQ(data.featureClass->ShapeType(), GeomType::Polyline);
  EXPECT_EQ(data.featureClass->FeatureCount(), 2);
}

// Twenty towns with a name and a number each, in the given format.
Dataset Towns(const std::string& driver, const std::string& file) {
  // Row 7 is "Town number 7" with 73.5. The damage and rollback tests look for that name, and it
  // occurs once: "Town number 17" does not contain it.
  Dataset d{driver, file, wkbPoint, 3857, {}, {}};
  d.fields = {{"NAME", OFTString, OFSTNone, FieldType::String},
              {"POP_K", OFTReal, OFSTNone, FieldType::Double}};
  for (int i = 0; i < 20; ++i)
    d.rows.push_back({std::string("Town number ") + std::to_string(i), 10.5 * i});
  return d;
}

// The file cut to half its size.
void Truncate(const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }

// The SQLite page that holds the text, its header overwritten: the database is damaged there.
void DamagePageHolding(const fs::path& file, const std::string& text) {
  // Opening for both reading and writing keeps the content; opening for writing alone would empty
  // the file.
  std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(io)), std::istreambuf_iterator<char>());
  const size_t at = bytes.find(text);
  ASSERT_NE(at, std::string::npos);
  // SQLite's default page size. Rounding down gives the start of the page: text at byte 20500 lies
  // in page 5, which starts at 20480.
  const size_t page = 4096;
  ASSERT_GE(at / page, 1u);  // not the first page, which holds the database's header
  io.seekp(static_cast<std::streamoff>(at / page * page));
  // A b-tree page starts with a byte that tells its kind, and 0xFF is none of the valid kinds, so
  // SQLite reports the database as malformed when it reaches the page.
  io.write("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8);
}

// What GDAL reports while it reads is an error of the read, not a shorter dataset.
TEST_F(OgrReaderTest, ReadErrorsFailTheRead) {
  const struct {
    const char* what;
    Dataset dataset;
    // Receives the folder rather than the dataset's path because a shapefile is several files, and
    // the .dbf and the .shp are cut in separate cases.
    std::function<void(const fs::path& folder)> damage;
    const char* message;  // part of GDAL's message
  } cases[] = {
      {"truncated .dbf", Towns("ESRI Shapefile", "towns.shp"),
       [](const fs::path& folder) { Truncate(folder / "towns.dbf"); }, "DBF"},
      {"truncated .shp", Towns("ESRI Shapefile", "towns.shp"),
       [](const fs::path& folder) { Truncate(folder / "towns.shp"); }, ".shp"},
      {"damaged page", Towns("GPKG", "towns.gpkg"),
       [](const fs::path& folder) { DamagePageHolding(folder / "towns.gpkg", "Town number 7"); },
       "malformed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Two cases write the same towns.shp, so each starts from an empty folder and not from the cut
    // files of the case before.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string path = Write(c.dataset);
    // A full read before the damage shows that the later failure comes from the damage and not
    // from the way the file was written.
    ASSERT_EQ(ReadOgrPointLayer(path).featureClass->FeatureCount(), 20);
    c.damage(dir_);
    std::string description;
    EXPECT_EQ(ErrorNumber([&] { ReadOgrPointLayer(path); }, &description), kErrBadFileFormat);
    EXPECT_NE(description.find("Cannot read \"" + path + "\": "), std::string::npos) << description;
    EXPECT_NE(description.find(c.message), std::string::npos) << description;
  }
}

// The read's error number and description as a user without special rights meets them: root
// may read any file, so a test run as root reads in a child process that gives root up.
std::pair<int32_t, std::string> ReadUnprivileged(const std::string& path) {
  // Used by both branches, in this process or in the child, so the answer is formed the same way
  // in either.
  const auto read = [&path] {
    std::string description;
    const int32_t number = ErrorNumber([&] { ReadOgrPointLayer(path); }, &description);
    return std::make_pair(number, description);
  };
  if (::geteuid() != 0) return read();
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {-1, "no pipe"};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    const gid_t nobody = 65534;
    // The order matters: once the user ID is given up, the process may no longer change its
    // groups. Exit code 2 tells that the rights could not be dropped.
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) _exit(2);
    const auto [number, description] = read();
    // The answer crosses the pipe as the number, a line break and the description.
    const std::string answer = std::to_string(number) + "\n" + description;
    const bool written =
        ::write(pipeEnds[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    // _exit ends the child without running the test framework's exit code or flushing output
    // buffers copied from the parent.
    _exit(written ? 0 : 3);
  }
  ::close(pipeEnds[1]);
  std::string answer;
  char chunk[512];
  // Reads until the pipe reports its end. That comes only because the parent has closed its own
  // writing end; otherwise this loop would wait forever.
  for (ssize_t n; (n = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;) answer.append(chunk, n);
  ::close(pipeEnds[0]);
  // The child is waited for after the pipe is drained: a child blocked on a full pipe would never
  // exit.
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {-1, "the reading child failed"};
  // Only the first line break separates, so a description may contain more of them: "7\nCannot
  // open" gives 7 and "Cannot open".
  const size_t line = answer.find('\n');
  return {std::stoi(answer.substr(0, line)), answer.substr(line + 1)};
}

TEST_F(OgrReaderTest, DatasetThatMayNotBeReadSaysSo) {
  const std::string path = Write(Towns("GPKG", "towns.gpkg"));
  // The file stays where it is, so the error must speak of permission and not of a missing
  // dataset. TearDown can still delete it, since that takes rights on the folder and not on the
  // file.
  fs::permissions(path, fs::perms::none);
  const auto [number, description] = ReadUnprivileged(path);
  EXPECT_EQ(number, kErrFileIo) << description;
  EXPECT_EQ(description, "Cannot open \"" + path + "\": Permission denied");
}

// Only regular files are data: anything else is refused at once, never waited on.
TEST_F(OgrReaderTest, OnlyARegularFileIsRead) {
  // Pipe and folder bear the names of real datasets, so the extension alone must not decide.
  // Opening a pipe for reading normally blocks until someone writes, so a reader that opened first
  // and checked later would hang here.
  const std::string pipe = (dir_ / "towns.gpkg").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string folder = (dir_ / "towns.shp").string();
  fs::create_directories(folder);
  const struct {
    std::string path;
    const char* kind;
  } cases[] = {{pipe, "a named pipe"}, {folder, "a folder"}, {"/dev/null", "a device"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string description;
    EXPECT_EQ(ErrorNumber([&] { ReadOgrLayer(c.path); }, &description), kErrFileIo);
    EXPECT_EQ(description,
              "Cannot open \"" + c.path + "\": it is " + c.kind + ", not a file of data");
  }
}

// A GeoPackage whose writer was killed mid-change: SQLite's journal of the old pages is left
// beside it.
void LeaveUnfinishedChange(const std::string& path) {
  // A child makes the change because the writer has to die with its transaction open, which the
  // test process itself cannot do.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto* ds = static_cast<GDALDataset*>(
        GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE, nullptr, nullptr, nullptr));
    if (!ds || ds->StartTransaction() != OGRERR_NONE) _exit(2);
    // A cache of one page spills the change into the file before it is committed.
    ds->ReleaseResultSet(ds->ExecuteSQL("PRAGMA cache_size = 1", nullptr, nullptr));
    // Without a commit this deletion must not last; the test later expects all twenty towns.
    ds->ReleaseResultSet(ds->ExecuteSQL("DELETE FROM towns", nullptr, nullptr));
    // 300 blobs of 8000 bytes are about 2.4 MB, far more than one page of cache, so SQLite has to
    // write changed pages into the file, and the old pages into the journal before that.
    ds->ReleaseResultSet(
        ds->ExecuteSQL("CREATE TABLE filler AS WITH RECURSIVE n(i) AS (SELECT 1 "
                       "UNION ALL SELECT i + 1 FROM n WHERE i < 300) SELECT "
                       "randomblob(8000) AS b FROM n",
                       nullptr, nullptr));
    // Leaves without commit or close. An orderly close would end the transaction and clear the
    // journal away.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // An empty journal would hold no pages to restore, so its size is checked and not just its
  // presence.
  ASSERT_GT(fs::file_size(path + "-journal"), 0u);
}

TEST_F(OgrReaderTest, AnUnfinishedChangeIsRolledBackWhenTheDatasetIsOpened) {
  const std::string path = Write(Towns("GPKG", "towns.gpkg"));
  LeaveUnfinishedChange(path);

  // Who may not write to it is told what it holds and how it comes back.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The folder loses its write right too, because rolling back ends with deleting the journal from
  // it. Others keep the right to list and enter it, so that the reading child can reach the file.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  const auto [number, description] = ReadUnprivileged(path);
  EXPECT_EQ(number, kErrFileIo) << description;
  EXPECT_NE(description.find("\"" + path + "\" holds an unfinished change"), std::string::npos)
      << description;
  EXPECT_NE(description.find("rolled back when a user who may write"), std::string::npos)
      << description;
  // Both rights come back before the next read, which has to write the old pages into the file and
  // delete the journal. TearDown needs the folder writable as well.
  fs::permissions(dir_, fs::perms::owner_all);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);

  // Who may write opens the old dataset whole.
  OgrLayerData data = ReadOgrPointLayer(path);
  EXPECT_EQ(data.featureClass->FeatureCount(), 20);
  // Object IDs start at 1 and the towns at 0, so object 8 is town 7.
  EXPECT_EQ(data.featureClass->GetFeature(8)->Value(data.featureClass->FindField("NAME")),
            Variant("Town number 7"));
  // SQLite deletes the journal once the rollback is complete, so its absence shows that the file
  // itself was restored.
  EXPECT_FALSE(fs::exists(path + "-journal"));
}

}  // namespace
}  // namespace platform
