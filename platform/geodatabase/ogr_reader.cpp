// Reading vector datasets through GDAL/OGR into in-memory feature classes.
#include "platform/geodatabase/ogr_reader.h"

#include <cpl_error.h>
#include <fcntl.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

#include "platform/system/persist.h"
#include "platform/system/write_folder.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// Passed as the source of the errors raised here, so a caller can tell them from those of other
// parts of the platform.
constexpr const char* kSource = "OgrReader";

// Driver registration is global to the process, so the once flag lets OpenDataset call this before
// each open at no real cost. Callers on several threads wait until the first registration is done.
void RegisterDrivers() {
  static std::once_flag once;
  std::call_once(once, [] { GDALAllRegister(); });
}

// Keeps GDAL from printing its errors while it works for us, and keeps the first failure it
// reports: a driver that meets a damaged file reports it and then gives fewer features, or
// features without their values, as if the dataset ended there.
class CapturedErrors {
 public:
  CapturedErrors() {
    CPLPushErrorHandlerEx(&CapturedErrors::Handle, this);
    CPLErrorReset();
  }
  ~CapturedErrors() { CPLPopErrorHandler(); }
  CapturedErrors(const CapturedErrors&) = delete;
  CapturedErrors& operator=(const CapturedErrors&) = delete;

  // GDAL's last message, as ": message", or nothing.
  static std::string LastMessage() {
    const char* m = CPLGetLastErrorMsg();
    return m && *m ? std::string(": ") + m : std::string();
  }
  // Raises 321 with the first failure GDAL reported since the start, if any.
  void RaiseFailure(const std::string& path) const {
    if (failure_) Raise(kErrBadFileFormat, kSource, "Cannot read \"" + path + "\": " + *failure_);
  }

 private:
  static void CPL_STDCALL Handle(CPLErr severity, CPLErrorNum, const char* message) {
    auto* self = static_cast<CapturedErrors*>(CPLGetErrorHandlerUserData());
    if (self && !self->failure_ && (severity == CE_Failure || severity == CE_Fatal))
      self->failure_ = message && *message ? message : "an unknown error";
  }
  std::optional<std::string> failure_;
};

struct DatasetCloser {
  void operator()(GDALDataset* d) const { GDALClose(d); }
};
using DatasetPtr = std::unique_ptr<GDALDataset, DatasetCloser>;

// Says why a path cannot be opened at all (missing, not allowed), with the system's reason,
// before GDAL is asked whether it holds a vector dataset.
void CheckOpenable(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR)
      Raise(kErrFileNotFound, kSource,
            "Dataset not found: \"" + path + "\" (" + std::strerror(error) + ")");
    Raise(kErrFileIo, kSource, "Cannot open \"" + path + "\": " + std::strerror(error));
  }
  // Only regular files are data; a folder holds no dataset of its own.
  if (const std::string kind = NotRegularFileKind(path); !kind.empty())
    Raise(kErrFileIo, kSource,
          "Cannot open \"" + path + "\": it is " + kind + ", not a file of data");
  // Non-blocking, so that a named pipe cannot hang the check.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) Raise(kErrFileIo, kSource, "Cannot open \"" + path + "\": " + std::strerror(errno));
  ::close(fd);
}

bool IsSqliteFile(const std::string& path) {
  static constexpr char kHeader[] = "SQLite format 3";  // and its terminating zero
  char head[sizeof kHeader] = {};
  std::ifstream in(path, std::ios::binary);
  return in.read(head, sizeof head) && std::memcmp(head, kHeader, sizeof kHeader) == 0;
}

// A SQLite dataset whose writer stopped mid-change keeps the old pages in a journal beside it,
// which only a writer can roll back: a reader meets "attempt to write a readonly database".
// Opening it once for update rolls the change back, so the old dataset opens whole.
void RecoverUnfinishedChange(const std::string& path) {
  const std::string journal = path + "-journal", log = path + "-wal";
  const auto nonEmpty = [](const std::string& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return !ec && size > 0;
  };
  const std::string pending = nonEmpty(journal) ? journal : nonEmpty(log) ? log : "";
  if (pending.empty() || !IsSqliteFile(path)) return;
  CapturedErrors quiet;
  GDALDataset* ds = static_cast<GDALDataset*>(
      GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE, nullptr, nullptr, nullptr));
  if (!ds) {
    Raise(kErrFileIo, kSource,
          "\"" + path + "\" holds an unfinished change, left by a writer that stopped (\"" +
              pending + "\"): it is rolled back when a user who may write to the dataset and " +
              "its folder opens it" + CapturedErrors::LastMessage());
  }
  GDALClose(ds);
}

DatasetPtr OpenDataset(const std::string& path, unsigned int access = GDAL_OF_READONLY) {
  RegisterDrivers();
  if (path.rfind("/vsi", 0) != 0) {
    CheckOpenable(path);
    if (!(access & GDAL_OF_UPDATE)) RecoverUnfinishedChange(path);
  }
  CapturedErrors quiet;
  auto* ds = static_cast<GDALDataset*>(
      GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | access, nullptr, nullptr, nullptr));
  if (!ds) {
    Raise(kErrBadFileFormat, kSource,
          "Cannot read \"" + path + "\" as a vector dataset" + CapturedErrors::LastMessage());
  }
  return DatasetPtr(ds);
}

// The layer belongs to the dataset: do not delete it, and do not use it after the dataset is
// closed. An empty name picks layer 0, which exists because a dataset without layers has been
// refused by then.
OGRLayer* FindLayer(GDALDataset& ds, const std::string& path, const std::string& layerName) {
  if (ds.GetLayerCount() == 0) Raise(kErrInvalidCall, kSource, "\"" + path + "\" holds no layer");
  if (layerName.empty()) return ds.GetLayer(0);
  OGRLayer* layer = ds.GetLayerByName(layerName.c_str());
  if (!layer) {
    Raise(kErrInvalidCall, kSource, "\"" + path + "\" has no layer named \"" + layerName + "\"");
  }
  return layer;
}

// The platform's shape kind of an OGR geometry kind (curves count as their linear kind).
std::optional<GeomType> ShapeKind(OGRwkbGeometryType type) {
  // Flattening strips the Z and M variants, so a 3D point type counts as wkbPoint. Single and
  // multipart kinds share a result, since Polyline and Polygon hold any number of paths or rings.
  // An empty optional differs from GeomType::Null, which states that the layer has no shapes.
  switch (wkbFlatten(type)) {
    case wkbNone:
      return GeomType::Null;
    case wkbPoint:
      return GeomType::Point;
    case wkbMultiPoint:
      return GeomType::Multipoint;
    case wkbLineString:
    case wkbMultiLineString:
    case wkbCircularString:
    case wkbCompoundCurve:
    case wkbMultiCurve:
      return GeomType::Polyline;
    case wkbPolygon:
    case wkbMultiPolygon:
    case wkbCurvePolygon:
    case wkbMultiSurface:
      return GeomType::Polygon;
    default:
      return std::nullopt;  // unknown (decided from the features), collections, surfaces
  }
}

std::string ShapeKindName(GeomType t) {
  switch (t) {
    case GeomType::Null:
      return "no shapes";
    case GeomType::Point:
      return "points";
    case GeomType::Multipoint:
      return "multipoints";
    case GeomType::Polyline:
      return "lines";
    case GeomType::Polygon:
      return "polygons";
    default:
      return "shapes of another kind";
  }
}

// Copies X and Y; Z and M values are dropped.
Polyline::Path PathOf(const OGRSimpleCurve& curve) {
  Polyline::Path path;
  path.reserve(static_cast<size_t>(curve.getNumPoints()));
  for (int i = 0; i < curve.getNumPoints(); ++i) path.emplace_back(curve.getX(i), curve.getY(i));
  return path;
}

void AddRing(Polygon& polygon, const OGRLinearRing& ring) {
  // OGR repeats the first point at the end of a closed ring. A square arrives as five points and
  // is kept as four, because the geometry code joins the last point to the first by itself. The
  // comparison is exact, and a ring of a single point is left as it is.
  Polygon::Ring r = PathOf(ring);
  // Our rings close implicitly.
  if (r.size() > 1 && r.front().X() == r.back().X() && r.front().Y() == r.back().Y()) r.pop_back();
  if (!r.empty()) polygon.AddRing(std::move(r));
}

// The exterior ring is added before the holes. The order matters: Polygon's area and centroid take
// ring 0 as the outer one.
void AddPolygonRings(Polygon& polygon, const OGRPolygon& p) {
  if (const OGRLinearRing* outer = p.getExteriorRing()) AddRing(polygon, *outer);
  for (int i = 0; i < p.getNumInteriorRings(); ++i) AddRing(polygon, *p.getInteriorRing(i));
}

Ref<IGeometry> ConvertGeometry(const OGRGeometry& source, const std::string& layerName) {
  std::unique_ptr<OGRGeometry> linear;
  const OGRGeometry* g = &source;
  // Curves are replaced by line strings that approximate them before the switch, which therefore
  // needs linear kinds only. The linear geometry is a new object owned here, and g points into it,
  // so it must outlive the switch.
  if (source.hasCurveGeometry()) {
    linear.reset(source.getLinearGeometry());
    if (!linear) {
      Raise(kErrBadFileFormat, kSource,
            "A curved shape of layer \"" + layerName + "\" cannot be read");
    }
    g = linear.get();
  }
  switch (wkbFlatten(g->getGeometryType())) {
    case wkbPoint: {
      auto p = g->toPoint();
      // An empty OGR point becomes an empty Point rather than one at some coordinate, so envelopes
      // skip it.
      return p->IsEmpty() ? New<Point>() : New<Point>(p->getX(), p->getY());
    }
    case wkbMultiPoint: {
      auto m = New<Multipoint>();
      for (const OGRPoint* p : *g->toMultiPoint()) {
        if (!p->IsEmpty()) m->AddPoint(Point(p->getX(), p->getY()));
      }
      return m;
    }
    case wkbLineString: {
      auto l = New<Polyline>();
      if (!g->IsEmpty()) l->AddPath(PathOf(*g->toLineString()));
      return l;
    }
    case wkbMultiLineString: {
      // Parts become paths of one Polyline. This is why a layer of unknown type may mix single and
      // multipart lines without being refused in Read.
      auto l = New<Polyline>();
      for (const OGRLineString* part : *g->toMultiLineString()) {
        if (!part->IsEmpty()) l->AddPath(PathOf(*part));
      }
      return l;
    }
    case wkbPolygon: {
      auto polygon = New<Polygon>();
      AddPolygonRings(*polygon, *g->toPolygon());
      return polygon;
    }
    case wkbMultiPolygon: {
      auto polygon = New<Polygon>();
      // The rings of all parts go into one flat list; which part a ring came from is not kept.
      for (const OGRPolygon* part : *g->toMultiPolygon()) AddPolygonRings(*polygon, *part);
      return polygon;
    }
    default:
      Raise(kErrInvalidCall, kSource,
            "Layer \"" + layerName + "\" holds a geometry of a kind that cannot be read (" +
                OGRGeometryTypeToName(g->getGeometryType()) + ")");
  }
}

// How a field of the dataset is held.
struct FieldPlan {
  int ogrIndex;
  OGRFieldType ogrType;
  FieldType type;
};

// Gives the type a field starts with. For 64-bit integers it is provisional, and Read may change
// it in the plan. Kinds not named here, such as lists and binary, fall to String, matching the
// default branch of ReadValue.
FieldType PlannedType(const OGRFieldDefn& d) {
  switch (d.GetType()) {
    case OFTInteger:
      return d.GetSubType() == OFSTBoolean || d.GetSubType() == OFSTInt16 ? FieldType::SmallInteger
                                                                          : FieldType::Integer;
    case OFTInteger64:
      return FieldType::Integer;  // Double when a value does not fit (decided after reading)
    case OFTReal:
      return d.GetSubType() == OFSTFloat32 ? FieldType::Single : FieldType::Double;
    case OFTDate:
    case OFTTime:
    case OFTDateTime:
      return FieldType::Date;
    default:
      return FieldType::String;
  }
}

std::string DateTimeText(OGRFeature& f, int i, OGRFieldType type) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, tz = 0;
  float s = 0;
  f.GetFieldAsDateTime(i, &y, &mo, &d, &h, &mi, &s, &tz);
  char date[32], time[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", y, mo, d);
  // Whole seconds are written without a fraction, others with three decimals in a zero-padded
  // width of six: 5 seconds gives "12:30:05" and 5.25 seconds gives "12:30:05.250".
  if (s == std::floor(s)) {
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", h, mi, static_cast<int>(s));
  } else {
    std::snprintf(time, sizeof time, "%02d:%02d:%06.3f", h, mi, static_cast<double>(s));
  }
  if (type == OFTDate) return date;
  if (type == OFTTime) return time;
  return std::string(date) + " " + time;
}

// A value as read, before the schema is final (64-bit integers wait for their field's type).
using RawValue = std::variant<NullValue, int64_t, double, std::string>;

RawValue ReadValue(OGRFeature& f, const FieldPlan& plan) {
  int i = plan.ogrIndex;
  // Covers both an unset field and an explicit null, which OGR keeps apart. Without it the getters
  // would return 0 or an empty string for missing values.
  if (!f.IsFieldSetAndNotNull(i)) return Null;
  switch (plan.ogrType) {
    case OFTInteger:
      // Widened so that both integer types share one alternative of RawValue. ToVariant counts on
      // this when it takes an int64_t for the integer field types.
      return static_cast<int64_t>(f.GetFieldAsInteger(i));
    case OFTInteger64:
      return static_cast<int64_t>(f.GetFieldAsInteger64(i));
    case OFTReal:
      return f.GetFieldAsDouble(i);
    case OFTDate:
    case OFTTime:
    case OFTDateTime:
      return DateTimeText(f, i, plan.ogrType);
    default:
      return std::string(f.GetFieldAsString(i));
  }
}

// Must run after all features are read, when the field types are final. An integer from a field
// that was widened to Double goes through d: 3000000000 comes out as 3000000000.0. The two integer
// cases can take the int64_t directly, because PlannedType gives those types to OGR integer fields
// alone.
Variant ToVariant(const RawValue& raw, FieldType type) {
  if (std::holds_alternative<NullValue>(raw)) return Null;
  if (auto* s = std::get_if<std::string>(&raw)) return *s;
  double d = std::holds_alternative<int64_t>(raw) ? static_cast<double>(std::get<int64_t>(raw))
                                                  : std::get<double>(raw);
  switch (type) {
    case FieldType::SmallInteger:
      return static_cast<int16_t>(std::get<int64_t>(raw));
    case FieldType::Integer:
      return static_cast<int32_t>(std::get<int64_t>(raw));
    case FieldType::Single:
      return static_cast<float>(d);
    default:
      return d;
  }
}

// Both limits are included: 2147483647 fits, 2147483648 does not.
bool FitsInt32(int64_t v) {
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// Keeps the added ID and shape fields from hiding a field of the dataset. If the dataset already
// has a field "FID", the ID field becomes "_FID", with further underscores while the name is
// taken. OGR's look-up ignores letter case, as Fields::FindField does.
std::string UniqueName(std::string name, const OGRFeatureDefn& defn) {
  while (defn.GetFieldIndex(name.c_str()) >= 0) name = "_" + name;
  return name;
}

// Copies what it needs into strings, so the result does not depend on the dataset staying open.
Ref<SpatialReference> ConvertSpatialReference(const OGRSpatialReference* srs) {
  if (!srs) return nullptr;
  char* wkt = nullptr;
  std::string text;
  if (srs->exportToWkt(&wkt) == OGRERR_NONE && wkt) text = wkt;
  // The text is allocated by GDAL and must be released with its own function. This runs after a
  // failed export too, where the pointer may still be null, which CPLFree accepts.
  CPLFree(wkt);
  double metersPerUnit = 1.0;
  // For WGS 84 in degrees this gives about 0.0174533 radians times 6378137 m, or 111319 m per
  // degree. A projected system gives its linear unit instead, such as 0.3048 for feet.
  if (srs->IsGeographic()) {
    // A degree on the equator, as scales of maps in degrees are taken.
    metersPerUnit = srs->GetAngularUnits() * srs->GetSemiMajor();
  } else {
    metersPerUnit = srs->GetLinearUnits();
  }
  // Written as a negated comparison so that NaN is caught along with zero and negative factors.
  // SpatialReference::Load refuses such values, so one kept here could be saved but not loaded
  // again.
  if (!(metersPerUnit > 0) || !std::isfinite(metersPerUnit)) metersPerUnit = 1.0;
  const char* name = srs->GetName();
  return New<SpatialReference>(name ? name : "", text, metersPerUnit);
}

// The names of the dataset's own fields among a class's (not its object ID or shape).
std::vector<std::string> DatasetFieldNames(const Fields& fields) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < fields.FieldCount(); ++i) {
    const Field& f = fields.GetField(i);
    if (f.Type != FieldType::OID && f.Type != FieldType::Geometry) names.push_back(f.Name);
  }
  return names;
}

std::vector<std::string> FieldNamesOf(OGRLayer& layer) {
  std::vector<std::string> names;
  OGRFeatureDefn* defn = layer.GetLayerDefn();
  for (int i = 0; i < defn->GetFieldCount(); ++i)
    names.push_back(defn->GetFieldDefn(i)->GetNameRef());
  return names;
}

SchemaWriteStepHook& StepHook() {
  static SchemaWriteStepHook hook = nullptr;
  return hook;
}

void Step(const char* name) {
  if (StepHook()) StepHook()(name);
}

bool SameContent(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  std::vector<char> bx(1 << 16), by(1 << 16);
  while (x && y) {
    x.read(bx.data(), static_cast<std::streamsize>(bx.size()));
    y.read(by.data(), static_cast<std::streamsize>(by.size()));
    if (x.gcount() != y.gcount() ||
        std::memcmp(bx.data(), by.data(), static_cast<size_t>(x.gcount())) != 0)
      return false;
  }
  return x.eof() && y.eof();
}

void SyncPath(const fs::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes schema changes to a layer of a dataset, old-or-new: the dataset's files are copied
// into a folder of their own beside it, the copy is changed and read back, and the files that
// changed are renamed over the originals, so a kill at any moment leaves either the whole old
// dataset or the whole new one. Every format the deletion writes (GeoPackage, Shapefile's
// .dbf, GeoJSON, CSV) changes one file, which one rename puts in place. Nothing holds the
// dataset open between changes.
class OgrSchemaStore final : public ISchemaStore {
 public:
  OgrSchemaStore(std::string path, std::string layerName)
      : path_(std::move(path)), layerName_(std::move(layerName)) {}

  void DeleteField(const Fields& fields, int32_t index) override {
    const std::string name = fields.GetField(index).Name;
    // The field by its place among the dataset's own, not by a name lookup that would take
    // another field whose name differs in letter case alone.
    const std::vector<std::string> before = DatasetFieldNames(fields);
    int datasetIndex = 0;
    for (int32_t i = 0; i < index; ++i) {
      const FieldType type = fields.GetField(i).Type;
      datasetIndex += type != FieldType::OID && type != FieldType::Geometry;
    }
    std::vector<std::string> after = before;
    after.erase(after.begin() + datasetIndex);

    CheckWritePath(path_);
    const auto [format, files] = DatasetFiles();
    const fs::path staging = StagingFolder();
    RemoveStaging(staging);
    struct Cleanup {
      fs::path folder;
      ~Cleanup() { RemoveStaging(folder); }
    } cleanup{staging};
    fs::create_directory(staging);
    for (const fs::path& file : files) fs::copy_file(file, staging / file.filename());
    Step("staged");

    const std::string staged = (staging / fs::path(path_).filename()).string();
    {
      DatasetPtr ds = OpenStaged(staged, format);
      CapturedErrors quiet;
      OGRLayer* layer = FindLayer(*ds, path_, layerName_);
      if (!layer->TestCapability(OLCDeleteField)) {
        Raise(kErrInvalidCall, kSource,
              "The " + format + " format of \"" + path_ + "\" cannot delete fields");
      }
      if (FieldNamesOf(*layer) != before) {
        Raise(kErrInvalidCall, kSource,
              "The fields of layer \"" + layerName_ + "\" of \"" + path_ +
                  "\" are not those it was read with: it has changed since");
      }
      if (layer->DeleteField(datasetIndex) != OGRERR_NONE) {
        Raise(kErrInvalidCall, kSource,
              "The field \"" + name + "\" of \"" + path_ + "\" could not be deleted" +
                  CapturedErrors::LastMessage());
      }
      if (layer->SyncToDisk() != OGRERR_NONE) {
        Raise(kErrFileIo, kSource,
              "The deletion of the field \"" + name + "\" could not be written to \"" + path_ +
                  "\"" + CapturedErrors::LastMessage());
      }
    }
    // What was written is read back before it replaces anything.
    {
      DatasetPtr ds = OpenDataset(staged);
      CapturedErrors quiet;
      if (FieldNamesOf(*FindLayer(*ds, path_, layerName_)) != after) {
        Raise(kErrFileIo, kSource,
              "The deletion of the field \"" + name + "\" from \"" + path_ +
                  "\" did not leave the fields of the layer: nothing was changed");
      }
    }
    Step("changed");

    for (const fs::path& file : files) {
      const fs::path changed = staging / file.filename();
      if (SameContent(changed, file)) continue;
      SyncPath(changed, O_RDONLY);
      if (::rename(changed.c_str(), file.c_str()) != 0) {
        Raise(kErrFileIo, kSource,
              "The deletion of the field \"" + name + "\" could not be written to \"" +
                  file.string() + "\": " + std::strerror(errno));
      }
    }
    SyncPath(fs::path(path_).parent_path().empty() ? "." : fs::path(path_).parent_path(),
             O_RDONLY | O_DIRECTORY);
    Step("placed");
  }

 private:
  // The dataset's format and its files, every one a file of the dataset's own folder.
  std::pair<std::string, std::vector<fs::path>> DatasetFiles() const {
    DatasetPtr ds = OpenDataset(path_);
    const std::string format = ds->GetDriverName();
    const fs::path folder = fs::absolute(path_).parent_path();
    std::vector<fs::path> files;
    char** list = ds->GetFileList();
    for (char** f = list; f && *f; ++f) {
      const fs::path file = fs::absolute(*f);
      std::error_code ec;
      if (!fs::is_regular_file(fs::symlink_status(file, ec)) ||
          !fs::equivalent(file.parent_path(), folder, ec)) {
        CSLDestroy(list);
        Raise(kErrInvalidCall, kSource,
              "The " + format + " dataset \"" + path_ + "\" cannot change its fields: its file \"" +
                  file.string() + "\" is not a file of its folder");
      }
      files.push_back(file);
    }
    CSLDestroy(list);
    if (files.empty()) files.push_back(fs::absolute(path_));
    return {format, files};
  }

  // Named so that no one takes it for data, and found again by the next write.
  fs::path StagingFolder() const {
    const fs::path p = fs::absolute(path_);
    return p.parent_path() / ("." + p.filename().string() + ".unfinished-change");
  }

  static void RemoveStaging(const fs::path& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  // A format OGR can only read is named in the refusal.
  DatasetPtr OpenStaged(const std::string& staged, const std::string& format) const {
    try {
      return OpenDataset(staged, GDAL_OF_UPDATE);
    } catch (const Error& e) {
      if (e.Number() != kErrBadFileFormat) throw;
      Raise(kErrInvalidCall, kSource,
            "The " + format + " format of \"" + path_ + "\" cannot change its fields");
    }
  }

  std::string path_;
  std::string layerName_;
};

OgrLayerData Read(const std::string& path, const std::string& layerName, bool pointsOnly,
                  const Progress& progress) {
  DatasetPtr ds = OpenDataset(path);
  CapturedErrors errors;
  OGRLayer* layer = FindLayer(*ds, path, layerName);
  OGRFeatureDefn* defn = layer->GetLayerDefn();
  const std::string name = layer->GetName();

  auto notPoints = [&](GeomType kind) {
    Raise(kErrInvalidCall, kSource,
          "Layer \"" + name + "\" of \"" + path + "\" is not a point layer (it holds " +
              ShapeKindName(kind) + ")");
  };
  std::optional<GeomType> declared = ShapeKind(layer->GetGeomType());
  if (!declared && wkbFlatten(layer->GetGeomType()) != wkbUnknown) {
    Raise(kErrInvalidCall, kSource,
          "Layer \"" + name + "\" holds geometries of a kind that cannot be read (" +
              OGRGeometryTypeToName(layer->GetGeomType()) + ")");
  }
  if (pointsOnly && declared && *declared != GeomType::Point) notPoints(*declared);

  std::vector<FieldPlan> plans;
  for (int i = 0; i < defn->GetFieldCount(); ++i) {
    const OGRFieldDefn* d = defn->GetFieldDefn(i);
    plans.push_back({i, d->GetType(), PlannedType(*d)});
  }

  // Read every feature first: the shape kind of an untyped layer and the type of 64-bit
  // integer fields follow from the values.
  struct Row {
    std::vector<RawValue> values;
    Ref<IGeometry> shape;
  };
  std::vector<Row> rows;
  std::optional<GeomType> seen;
  // The total only where the driver knows it without a pass of its own.
  const int64_t total =
      progress && layer->TestCapability(OLCFastFeatureCount) ? layer->GetFeatureCount(TRUE) : 0;
  layer->ResetReading();
  for (auto& f : *layer) {
    // A feature read after a failure may be damaged: GDAL's message says more than its values.
    errors.RaiseFailure(path);
    Row row;
    row.values.reserve(plans.size());
    for (auto& plan : plans) {
      row.values.push_back(ReadValue(*f, plan));
      auto* i64 = std::get_if<int64_t>(&row.values.back());
      if (i64 && plan.ogrType == OFTInteger64 && !FitsInt32(*i64)) plan.type = FieldType::Double;
    }
    if (const OGRGeometry* g = f->GetGeometryRef()) {
      row.shape = ConvertGeometry(*g, name);
      GeomType kind = row.shape->GeometryType();
      if (!declared) {
        if (seen && *seen != kind) {
          Raise(kErrInvalidCall, kSource,
                "Layer \"" + name + "\" holds shapes of several kinds (" + ShapeKindName(*seen) +
                    " and " + ShapeKindName(kind) + ")");
        }
        seen = kind;
      }
    }
    rows.push_back(std::move(row));
    if (progress) progress(static_cast<int64_t>(rows.size()), std::max<int64_t>(total, 0));
  }
  errors.RaiseFailure(path);
  GeomType shapeType = declared ? *declared : seen.value_or(GeomType::Null);
  if (pointsOnly && shapeType != GeomType::Point) notPoints(shapeType);

  Fields fields;
  const char* fid = layer->GetFIDColumn();
  fields.AddField(Field(UniqueName(fid && *fid ? fid : "FID", *defn), FieldType::OID));
  const char* geometryColumn = layer->GetGeometryColumn();
  if (shapeType != GeomType::Null) {
    fields.AddField(
        Field(UniqueName(geometryColumn && *geometryColumn ? geometryColumn : "Shape", *defn),
              FieldType::Geometry));
  }
  std::vector<int32_t> targets;
  for (const auto& plan : plans) {
    const OGRFieldDefn* d = defn->GetFieldDefn(plan.ogrIndex);
    const char* alias = d->GetAlternativeNameRef();
    Field field(d->GetNameRef(), plan.type, alias ? alias : "");
    field.Length = plan.type == FieldType::String ? d->GetWidth() : 0;
    field.IsNullable = d->IsNullable() != 0;
    fields.AddField(field);
    targets.push_back(fields.FieldCount() - 1);
  }

  auto fc = New<FeatureClass>(name, shapeType, std::move(fields));
  fc->SetSchemaStore(New<OgrSchemaStore>(path, name));
  for (const Row& row : rows) {
    auto feature = fc->CreateFeature();
    for (size_t i = 0; i < plans.size(); ++i) {
      feature->SetValue(targets[i], ToVariant(row.values[i], plans[i].type));
    }
    if (row.shape) feature->SetShape(row.shape);
    fc->Store(feature);
  }
  return {fc, ConvertSpatialReference(layer->GetSpatialRef())};
}

}  // namespace

void SetSchemaWriteStepHook(SchemaWriteStepHook hook) { StepHook() = hook; }

OgrLayerData ReadOgrLayer(const std::string& path, const std::string& layerName,
                          const Progress& progress) {
  return Read(path, layerName, false, progress);
}

OgrLayerData ReadOgrPointLayer(const std::string& path, const std::string& layerName,
                               const Progress& progress) {
  return Read(path, layerName, true, progress);
}

}  // namespace platform
