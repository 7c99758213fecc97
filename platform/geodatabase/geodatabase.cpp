// In-memory feature data: schema, rows, classes, cursors, selections and statistics.
#include "platform/geodatabase/geodatabase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/runtime/vb.h"

namespace platform {

namespace {

// Keeps feature tables in memory: a schema, rows sorted by object ID, and the searches, selections
// and statistics that read them. A class and the features it creates hold the same Fields object,
// so a schema change reaches them together and the rows' value lists must be kept in step with it.
// CreateFeature hands out a detached row with a fresh ID, and the row joins the class only through
// Store. Searches hand a list of features to a snapshot cursor, which DataStatistics can then
// drain. Save and Load walk the same items in the same order, so a change to one needs the
// matching change in the other.
constexpr const char* kSource = "Geodatabase";

// A cursor over a snapshot of features: changes to the class after the search (stores,
// deleted fields) never invalidate it.
class SnapshotCursor final : public IFeatureCursor {
 public:
  // The snapshot is a list of references, not of copied rows: a row stored later is not seen, but
  // a new value set on a listed feature is.
  SnapshotCursor(Ref<Fields> fields, std::vector<Ref<Feature>> features)
      : fields_(std::move(fields)), features_(std::move(features)) {}
  Ref<Feature> NextFeature() override {
    if (next_ >= features_.size()) return nullptr;
    return features_[next_++];
  }
  const Fields& GetFields() const override { return *fields_; }

 private:
  Ref<Fields> fields_;  // shared with the class and its features
  std::vector<Ref<Feature>> features_;
  size_t next_ = 0;
};

// The next free object ID once `oid` is taken, without overflowing at the top of the range.
int32_t NextOidAfter(int32_t next, int32_t oid) {
  // Never lowers the counter: with next 5, ID 9 gives 10 and ID 2 leaves 5. ID 2147483647 gives
  // 2147483647 again, the value CreateFeature takes as "no IDs left".
  return static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{oid} + 1, next, std::numeric_limits<int32_t>::max()));
}

// No filter and an empty where clause both mean every row. A clause raises, so that a caller never
// takes unfiltered rows for filtered ones.
void CheckFilter(const QueryFilter* filter) {
  if (filter && !filter->WhereClause.empty())
    Raise(kErrInvalidCall, kSource, "Where clauses are not supported: " + filter->WhereClause);
}

// The value converted to the field's own type, so a row always holds what its schema says.
Variant Coerce(const Variant& v, FieldType type) {
  // Tested before the type, so a missing value becomes Null in a field of any type and never
  // reaches a numeric conversion.
  if (v.IsEmpty() || v.IsNull()) return Null;
  switch (type) {
    case FieldType::SmallInteger:
      return v.ToInteger();
    case FieldType::Integer:
    case FieldType::OID:
      return v.ToLong();
    case FieldType::Single:
      return v.ToSingle();
    case FieldType::Double:
      return v.ToDouble();
    case FieldType::String:
      return v.ToText();
    case FieldType::Date:
    // SetValue deals with Geometry and OID fields itself and returns before it would call this.
    case FieldType::Geometry:
      return v;
  }
  return v;
}

// The shape field: the first of type Geometry, -1 when there is none. A later Geometry field
// holds no shape of its own.
int32_t ShapeFieldOf(const Fields& fields) {
  for (int32_t i = 0; i < fields.FieldCount(); ++i)
    if (fields.GetField(i).Type == FieldType::Geometry) return i;
  return -1;
}

}  // namespace

bool IsNumericFieldType(FieldType t) {
  // OID is left out although its values are whole numbers, so DataStatistics refuses an object ID
  // field.
  return t == FieldType::SmallInteger || t == FieldType::Integer || t == FieldType::Single ||
         t == FieldType::Double;
}

// ---- Field, Fields ------------------------------------------------------------------------

void Field::Save(ObjectOutStream& out) const {
  out.WriteString(Name);
  out.WriteString(AliasName);
  out.WriteInt32(static_cast<int32_t>(Type));
  out.WriteInt32(Length);
  out.WriteBool(IsNullable);
}

void Field::Load(ObjectInStream& in) {
  Name = in.ReadString();
  AliasName = in.ReadString();
  int32_t type = in.ReadInt32();
  // Checked as a range before the cast, so SmallInteger and Geometry have to remain the lowest and
  // highest enumerators, with no unused numbers between them.
  if (type < static_cast<int32_t>(FieldType::SmallInteger) ||
      type > static_cast<int32_t>(FieldType::Geometry))
    in.Fail("unknown field type");
  Type = static_cast<FieldType>(type);
  Length = in.ReadInt32();
  IsNullable = in.ReadBool();
}

const Field& Fields::GetField(int32_t index) const {
  if (index < 0 || index >= FieldCount()) Raise(kErrSubscript, kSource);
  return fields_[static_cast<size_t>(index)];
}

int32_t Fields::FindField(std::string_view name) const {
  // An exact match wins even when a caseless one comes earlier. With fields "name" and "NAME",
  // looking up "NAME" gives 1, while "Name" gives 0, the first caseless match.
  int32_t caseless = -1;
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].Name == name) return static_cast<int32_t>(i);
    if (caseless < 0 && EqualsIgnoreCase(fields_[i].Name, name)) caseless = static_cast<int32_t>(i);
  }
  return caseless;
}

void Fields::AddField(Field f) { fields_.push_back(std::move(f)); }

void Fields::DeleteField(int32_t index) {
  // Called only for its range check, which raises before erase could be given an iterator outside
  // the list.
  GetField(index);
  fields_.erase(fields_.begin() + index);
}

void Fields::Save(ObjectOutStream& out) const {
  out.WriteUInt32(static_cast<uint32_t>(fields_.size()));
  for (const auto& f : fields_) f.Save(out);
}

void Fields::Load(ObjectInStream& in) {
  // A field takes at least its two tagged texts, three tagged numbers and a flag.
  uint32_t n = in.ReadCount(10);
  // Read into a local list first, so a failure partway leaves the present fields as they were.
  std::vector<Field> fields(n);
  for (auto& f : fields) f.Load(in);
  fields_ = std::move(fields);
}

// ---- Feature ------------------------------------------------------------------------------

int32_t Feature::ShapeFieldIndex() const { return ShapeFieldOf(*fields_); }

const Variant& Feature::Value(int32_t index) const {
  // Both lengths are checked because the schema is shared and can shrink while a feature outside
  // the class still has its old number of values.
  if (index < 0 || index >= fields_->FieldCount() || static_cast<size_t>(index) >= values_.size())
    Raise(kErrSubscript, kSource);
  return values_[static_cast<size_t>(index)];
}

void Feature::SetValue(int32_t index, Variant v) {
  Value(index);  // range check
  const Field& field = fields_->GetField(index);
  if (field.Type == FieldType::Geometry) {
    // Every Geometry field leads to the feature's single shape, which SetShape records in the
    // first such field. Empty or Null clears it.
    if (v.IsEmpty() || v.IsNull()) return SetShape(nullptr);
    if (!v.IsObject()) Raise(kErrTypeMismatch, kSource);
    return SetShape(Cast<IGeometry>(v.AsObject()));
  }
  if (field.Type == FieldType::OID) {
    // Writing back the ID the feature already has is accepted and does nothing, so code that
    // copies every field of a row onto itself works.
    if (v.IsEmpty() || v.IsNull() || v.ToLong() != oid_)
      Raise(kErrReadOnly, kSource, "The object ID field cannot be changed");
    return;
  }
  values_[static_cast<size_t>(index)] = Coerce(v, field.Type);
}

void Feature::SetShape(const Ref<IGeometry>& g) {
  shape_ = CloneOf<IGeometry>(g);
  int32_t i = ShapeFieldIndex();
  // The shape lives in shape_ and is mirrored in the first Geometry field, so both change here
  // together. Without such a field, shape_ alone holds it.
  if (i >= 0 && static_cast<size_t>(i) < values_.size())
    values_[static_cast<size_t>(i)] = shape_ ? Variant(shape_) : Variant(Null);
}

// ---- FeatureClass -------------------------------------------------------------------------

FeatureClass::FeatureClass(std::string aliasName, GeomType shapeType, Fields fields)
    : aliasName_(std::move(aliasName)),
      shapeType_(shapeType),
      fields_(New<Fields>(std::move(fields))) {
  FindSpecialFields();
}

void FeatureClass::FindSpecialFields() {
  // Starts afresh because a deletion shifts the positions: with fields A, OID, B, deleting A moves
  // the object ID field from 1 to 0.
  oidField_ = -1;
  for (int32_t i = 0; i < fields_->FieldCount() && oidField_ < 0; ++i)
    if (fields_->GetField(i).Type == FieldType::OID) oidField_ = i;
  const int32_t shapeField = ShapeFieldOf(*fields_);
  shapeFieldName_ = shapeField >= 0 ? fields_->GetField(shapeField).Name : "Shape";
}

Ref<Feature> FeatureClass::CreateFeature() {
  // The top value serves as the "used up" mark and is not handed out, which also keeps the
  // increment below from overflowing.
  if (nextOid_ == std::numeric_limits<int32_t>::max())
    Raise(kErrOverflow, kSource, "No object IDs are left in this feature class");
  std::vector<Variant> values(static_cast<size_t>(fields_->FieldCount()), Variant(Null));
  // The ID is spent here, even if the feature is never stored.
  int32_t oid = nextOid_++;
  if (oidField_ >= 0) values[static_cast<size_t>(oidField_)] = oid;
  return New<Feature>(fields_, oid, std::move(values));
}

void FeatureClass::Store(const Ref<Feature>& f) {
  if (!f) RaiseObjectNotSet();
  // Compares the schema by identity, not by content: a feature of another class with equal fields
  // is refused. The length test catches a feature created before a DeleteField and not stored by
  // then, whose values still include the deleted field.
  if (f->fields_ != fields_ || f->values_.size() != static_cast<size_t>(fields_->FieldCount()))
    Raise(kErrInvalidCall, kSource, "The feature does not belong to this feature class");
  // Finds the row with this ID or the place where it belongs, keeping the list sorted and free of
  // duplicates. With rows 3 and 7, storing 5 inserts it before 7, while storing 7 replaces that
  // row.
  auto at = std::lower_bound(features_.begin(), features_.end(), f->OID(),
                             [](const Ref<Feature>& a, int32_t oid) { return a->OID() < oid; });
  if (at != features_.end() && (*at)->OID() == f->OID())
    *at = f;
  else
    features_.insert(at, f);
  nextOid_ = NextOidAfter(nextOid_, f->OID());
}

Ref<Feature> FeatureClass::GetFeature(int32_t oid) const {
  auto at = std::lower_bound(features_.begin(), features_.end(), oid,
                             [](const Ref<Feature>& a, int32_t id) { return a->OID() < id; });
  if (at != features_.end() && (*at)->OID() == oid) return *at;
  return nullptr;
}

Ref<IFeatureCursor> FeatureClass::Search(const QueryFilter* filter, bool) const {
  CheckFilter(filter);
  // The cursor gets its own copy of the list, so storing rows while reading it is fine. The flag
  // argument has no effect.
  return New<SnapshotCursor>(fields_, features_);
}

void FeatureClass::DeleteField(int32_t index) {
  const Field& f = fields_->GetField(index);
  // The type is tested as well as the index, because oidField_ marks only the first OID field and
  // a schema may hold more.
  if (index == oidField_ || f.Type == FieldType::OID || f.Type == FieldType::Geometry)
    Raise(kErrInvalidCall, kSource, "The object ID and shape fields cannot be deleted");
  CheckSchemaChange(f.Name);
  // The dataset first: when it refuses, the class keeps the field too.
  if (schemaStore_) schemaStore_->DeleteField(*fields_, index);
  // From here f no longer refers to the deleted field, so any use of its name has to come earlier.
  // The stored rows must lose the same position straight after, or their values would line up with
  // the wrong fields.
  fields_->DeleteField(index);
  for (auto& feature : features_) feature->values_.erase(feature->values_.begin() + index);
  FindSpecialFields();
}

void FeatureClass::DeleteField(const Ref<Field>& field) {
  // Goes by name, so the Field object need not be the class's own. The index overload makes the
  // remaining checks.
  const int32_t index = FindField(field->Name);
  if (index < 0)
    Raise(kErrInvalidCall, kSource,
          "The feature class " + aliasName_ + " has no field named " + field->Name);
  DeleteField(index);
}

void FeatureClass::CheckSchemaChange(const std::string& fieldName) const {
  // Editing is a single on/off state, while schema locks are counted, so every lock must be
  // released before a field can go.
  if (editing_)
    Raise(kErrInvalidCall, kSource,
          "The field " + fieldName + " cannot be deleted while " + aliasName_ +
              " is being edited: stop editing first");
  if (schemaLocks_ > 0)
    Raise(kErrInvalidCall, kSource,
          "The field " + fieldName + " cannot be deleted while another user holds a lock on " +
              "the schema of " + aliasName_);
}

void FeatureClass::StartEditing() {
  if (editing_) Raise(kErrInvalidCall, kSource, aliasName_ + " is already being edited");
  editing_ = true;
}

void FeatureClass::StopEditing() {
  if (!editing_) Raise(kErrInvalidCall, kSource, aliasName_ + " is not being edited");
  editing_ = false;
}

void FeatureClass::ReleaseSchemaLock() {
  // Keeps an unmatched release from taking the count below zero.
  if (schemaLocks_ == 0)
    Raise(kErrInvalidCall, kSource, "No lock on the schema of " + aliasName_ + " is held");
  --schemaLocks_;
}

Ref<Envelope> FeatureClass::Extent() const {
  auto e = New<Envelope>();
  // Computed anew from all rows at each call. Rows with no shape or an empty one are passed over;
  // if none has a usable shape, the new envelope is returned as created.
  for (const auto& f : features_)
    if (f->ShapeRef() && !f->ShapeRef()->IsEmpty()) e->Union(*f->ShapeRef()->GetEnvelope());
  return e;
}

void FeatureClass::Save(ObjectOutStream& out) const {
  out.WriteString(aliasName_);
  out.WriteInt32(static_cast<int32_t>(shapeType_));
  fields_->Save(out);
  out.WriteInt32(nextOid_);
  out.WriteUInt32(static_cast<uint32_t>(features_.size()));
  const int32_t shapeField = ShapeFieldOf(*fields_);
  for (const auto& f : features_) {
    out.WriteInt32(f->OID());
    // The shape goes once, as an object; its field's value is rebuilt from it.
    for (int32_t i = 0; i < fields_->FieldCount(); ++i)
      out.WriteVariant(i == shapeField ? Variant(Null) : f->values_[static_cast<size_t>(i)]);
    out.WriteObject(f->ShapeRef());
  }
}

void FeatureClass::Load(ObjectInStream& in) {
  aliasName_ = in.ReadString();
  int32_t shapeType = in.ReadInt32();
  switch (static_cast<GeomType>(shapeType)) {
    case GeomType::Null:
    case GeomType::Point:
    case GeomType::Multipoint:
    case GeomType::Polyline:
    case GeomType::Polygon:
    case GeomType::Envelope:
    case GeomType::Line:
      break;
    default:
      in.Fail("unknown shape type");
  }
  shapeType_ = static_cast<GeomType>(shapeType);
  auto fields = New<Fields>();
  fields->Load(in);
  fields_ = fields;
  FindSpecialFields();
  int32_t nextOid = in.ReadInt32();
  size_t fieldCount = static_cast<size_t>(fields_->FieldCount());
  // A feature takes at least its tagged object ID, one tagged value per field and its shape.
  uint32_t n = in.ReadCount(5 + fieldCount + 1);
  std::vector<Ref<Feature>> features;
  features.reserve(n);
  for (uint32_t k = 0; k < n; ++k) {
    int32_t oid = in.ReadInt32();
    // IDs must rise strictly, since Store and GetFeature find rows by binary search. This also
    // rules out duplicates.
    if (!features.empty() && oid <= features.back()->OID()) in.Fail("object IDs out of order");
    std::vector<Variant> values(fieldCount);
    for (auto& v : values) {
      v = in.ReadVariant();
      if (v.IsObject()) in.Fail("object value in a field");
    }
    // The row's own ID overrides whatever the stream held in that field, so the two cannot
    // disagree.
    if (oidField_ >= 0) values[static_cast<size_t>(oidField_)] = oid;
    auto feature = New<Feature>(fields_, oid, std::move(values));
    auto shape = in.ReadObjectAs<IGeometry>();
    feature->shape_ = shape;
    int32_t shapeField = feature->ShapeFieldIndex();
    if (shapeField >= 0)
      feature->values_[static_cast<size_t>(shapeField)] = shape ? Variant(shape) : Variant(Null);
    features.push_back(std::move(feature));
  }
  features_ = std::move(features);
  // Does not rely on the saved counter alone: a saved 4 with a last row of 9 gives 10, and a saved
  // -3 with no rows gives 1.
  nextOid_ =
      std::max(1, features_.empty() ? nextOid : NextOidAfter(nextOid, features_.back()->OID()));
}

PLATFORM_REGISTER_CLASS(Field);
PLATFORM_REGISTER_CLASS(Fields);
PLATFORM_REGISTER_CLASS(FeatureClass);

// ---- SelectionSet -------------------------------------------------------------------------

void SelectionSet::Add(int32_t oid) {
  // The set answers membership and drops duplicates, while the list keeps the order of selection.
  // Both must always hold the same IDs.
  if (members_.insert(oid).second) oids_.push_back(oid);
}

void SelectionSet::Remove(int32_t oid) {
  if (members_.erase(oid) != 0) oids_.erase(std::find(oids_.begin(), oids_.end(), oid));
}

bool SelectionSet::Contains(int32_t oid) const { return members_.count(oid) != 0; }

Ref<IFeatureCursor> SelectionSet::Search(const QueryFilter* filter, bool) const {
  CheckFilter(filter);
  std::vector<Ref<Feature>> features;
  features.reserve(oids_.size());
  // Rows come in the order they were selected, not by ID: selecting 7 and then 3 returns 7 first.
  // An ID whose row the class does not have is skipped.
  for (int32_t oid : oids_)
    if (auto f = target_->GetFeature(oid)) features.push_back(std::move(f));
  return New<SnapshotCursor>(target_->fields_, std::move(features));
}

// ---- DataStatistics -----------------------------------------------------------------------

StatisticsResults DataStatistics::Statistics() {
  if (!Cursor) RaiseObjectNotSet();
  const int32_t index = Cursor->GetFields().FindField(Field);
  if (index < 0) Raise(kErrInvalidCall, kSource, "Field not found: " + Field);
  if (!IsNumericFieldType(Cursor->GetFields().GetField(index).Type))
    Raise(kErrInvalidCall, kSource, "Field is not numeric: " + Field);
  StatisticsResults r;
  double mean = 0, m2 = 0;  // Welford's running mean and sum of squared deviations
  // Reads on from wherever the cursor stands and uses it up, so a second call needs a new cursor
  // to count the same rows.
  while (auto f = Cursor->NextFeature()) {
    const Variant& v = f->Value(index);
    if (v.IsNull() || v.IsEmpty()) continue;
    double x = v.ToDouble();
    // A value that is no finite number has no place in a range or a mean: skipped, as the
    // chart run skips it, so that no statistic comes back infinite or NaN.
    if (!std::isfinite(x)) continue;
    // The first value seeds both ends; otherwise a range of only negative or only positive numbers
    // could keep a starting value that is not in the data.
    if (r.Count == 0) r.Maximum = r.Minimum = x;
    r.Maximum = std::max(r.Maximum, x);
    r.Minimum = std::min(r.Minimum, x);
    r.Sum += x;
    ++r.Count;
    // The deviation is taken once before and once after the mean moves, so the order of these
    // lines matters, as does counting x first. For 1 and 3, the mean goes 1, then 2, and m2 goes
    // 0, then 2 * 1 = 2.
    double delta = x - mean;
    mean += delta / r.Count;
    m2 += delta * (x - mean);
  }
  // With no usable value the division is avoided and the results stay as initialised. Dividing by
  // the full count gives the population deviation: for 1 and 3, the root of 2 / 2, which is 1.
  if (r.Count > 0) {
    r.Mean = mean;
    r.StandardDeviation = std::sqrt(std::max(0.0, m2 / r.Count));
  }
  return r;
}

}  // namespace platform
