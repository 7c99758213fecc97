#pragma once
// Feature data: field definitions, a schema, features (rows), feature classes, cursors, query
// filters, selection sets and data statistics. Feature classes are held in memory; real
// datasets are read into them (ogr_reader.h).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/geometry/geometry.h"
#include "platform/runtime/variant.h"
#include "platform/system/persist.h"

namespace platform {

// The host's esriFieldType numbers.
enum class FieldType : int32_t {
  SmallInteger = 0,
  Integer = 1,
  Single = 2,
  Double = 3,
  String = 4,
  Date = 5,
  OID = 6,
  Geometry = 7,
};

bool IsNumericFieldType(FieldType t);  // small integer, integer, single, double

class Field final : public Cloneable<Field, IClone, IPersistStream> {
 public:
  Field() = default;
  Field(std::string name, FieldType type, std::string alias = {})
      : Name(std::move(name)), AliasName(alias.empty() ? Name : std::move(alias)), Type(type) {}
  std::string Name;
  std::string AliasName;
  FieldType Type = FieldType::Double;
  int32_t Length = 0;
  bool IsNullable = true;
  std::string_view ClassTag() const override { return "Field"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;
};

class Fields final : public Cloneable<Fields, IClone, IPersistStream> {
 public:
  int32_t FieldCount() const { return static_cast<int32_t>(fields_.size()); }
  const Field& GetField(int32_t index) const;  // raises 9 out of range
  Ref<Field> FieldRef(int32_t index) const { return New<Field>(GetField(index)); }
  // Index of the field of exactly that name, else of the first whose name differs only in
  // letter case; -1 when absent.
  int32_t FindField(std::string_view name) const;
  void AddField(Field f);
  void DeleteField(int32_t index);
  std::string_view ClassTag() const override { return "Fields"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 private:
  std::vector<Field> fields_;
};

class FeatureClass;

// A row of a feature class: its object ID, shape and one value per field.
class Feature final : public virtual Object {
 public:
  Feature(Ref<Fields> fields, int32_t oid, std::vector<Variant> values)
      : fields_(std::move(fields)), oid_(oid), values_(std::move(values)) {}
  int32_t OID() const { return oid_; }
  // The schema of the feature's class, shared with it.
  const Fields& GetFields() const { return *fields_; }
  // The value at a field index; raises 9 for an index out of range. Null for a Null value.
  const Variant& Value(int32_t index) const;
  void SetValue(int32_t index, Variant v);
  // The shape (a copy), empty when the feature has none.
  Ref<IGeometry> Shape() const { return CloneOf<IGeometry>(shape_); }
  const Ref<IGeometry>& ShapeRef() const { return shape_; }
  // Also the value of the shape field, where the schema has one.
  void SetShape(const Ref<IGeometry>& g);

 private:
  friend class FeatureClass;
  int32_t ShapeFieldIndex() const;
  Ref<Fields> fields_;
  int32_t oid_;
  std::vector<Variant> values_;
  Ref<IGeometry> shape_;
};

class QueryFilter final : public virtual Object {
 public:
  // Only an empty where clause is supported; any other raises 5.
  std::string WhereClause;
  std::string SubFields = "*";
};

class IFeatureCursor : public virtual Object {
 public:
  virtual Ref<Feature> NextFeature() = 0;  // empty at the end
  // The schema of the rows it yields, also when it yields none.
  virtual const Fields& GetFields() const = 0;
};

class SelectionSet;

// Where a feature class writes its schema changes through: the dataset it was read from.
class ISchemaStore : public virtual Object {
 public:
  // Deletes the field `index` of the class's schema `fields` in the dataset, that field and
  // no other (names that differ in letter case alone are other fields); raises when the
  // dataset refuses or its fields are not the class's.
  virtual void DeleteField(const Fields& fields, int32_t index) = 0;
};

// Persists with its schema and features, so a layer saved with its class is whole.
class FeatureClass final : public IPersistStream {
 public:
  FeatureClass(std::string aliasName, GeomType shapeType, Fields fields);
  FeatureClass() : FeatureClass({}, GeomType::Null, Fields{}) {}

  const std::string& AliasName() const { return aliasName_; }
  GeomType ShapeType() const { return shapeType_; }
  const Fields& GetFields() const { return *fields_; }
  int32_t FindField(std::string_view name) const { return fields_->FindField(name); }
  // The field of the object ID (-1 when the class has none).
  int32_t OIDFieldIndex() const { return oidField_; }
  const std::string& ShapeFieldName() const { return shapeFieldName_; }

  // A new feature with Null values (and the next object ID), not yet stored.
  Ref<Feature> CreateFeature();
  // Stores a feature made by CreateFeature (the host's IFeature.Store).
  void Store(const Ref<Feature>& f);
  int32_t FeatureCount() const { return static_cast<int32_t>(features_.size()); }
  Ref<Feature> GetFeature(int32_t oid) const;  // empty when absent

  // A cursor over the features in object-ID order; a non-empty where clause raises 5.
  Ref<IFeatureCursor> Search(const QueryFilter* filter, bool recycling) const;
  // Removes a field from the schema and from every feature; raises 5 for the OID or the shape
  // field and 9 for an index out of range.
  void DeleteField(int32_t index);
  // The host's IClass.DeleteField: deletes the class's field of the field's name, first in the
  // dataset the class was read from, where it has one. Both deletions raise 5 while the class
  // is being edited or its schema is locked, and for a field the class does not have.
  void DeleteField(const Ref<Field>& field);

  // An edit session on the class (the host's workspace edit, for this class alone).
  void StartEditing();
  void StopEditing();  // raises 5 when no session is open
  bool IsBeingEdited() const { return editing_; }
  // Shared schema locks that other users of the class hold; the schema changes only when
  // none is held.
  void AcquireSchemaLock() { ++schemaLocks_; }
  void ReleaseSchemaLock();  // raises 5 when none is held
  bool IsSchemaLocked() const { return schemaLocks_ > 0; }

  // The dataset schema changes are written to (none for a class held in memory only). Not
  // persisted: a class loaded from a stream is held in memory only.
  const Ref<ISchemaStore>& SchemaStore() const { return schemaStore_; }
  void SetSchemaStore(Ref<ISchemaStore> store) { schemaStore_ = std::move(store); }
  // The envelope of every feature's shape (empty when none has one).
  Ref<Envelope> Extent() const;

  std::string_view ClassTag() const override { return "FeatureClass"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 private:
  friend class Feature;
  friend class SelectionSet;
  void FindSpecialFields();
  // Raises 5 while the schema cannot change (an edit session, a lock held).
  void CheckSchemaChange(const std::string& fieldName) const;
  std::string aliasName_;
  GeomType shapeType_;
  Ref<Fields> fields_;
  int32_t oidField_ = -1;
  std::string shapeFieldName_ = "Shape";
  int32_t nextOid_ = 1;
  std::vector<Ref<Feature>> features_;
  bool editing_ = false;
  int32_t schemaLocks_ = 0;
  Ref<ISchemaStore> schemaStore_;
};

// A set of object IDs of one feature class.
class SelectionSet final : public virtual Object {
 public:
  explicit SelectionSet(Ref<FeatureClass> target) : target_(std::move(target)) {}
  int32_t Count() const { return static_cast<int32_t>(oids_.size()); }
  void Add(int32_t oid);
  void Remove(int32_t oid);
  bool Contains(int32_t oid) const;
  const std::vector<int32_t>& IDs() const { return oids_; }
  // A cursor over the selected features, in the order they were selected.
  Ref<IFeatureCursor> Search(const QueryFilter* filter, bool recycling) const;
  const Ref<FeatureClass>& Target() const { return target_; }

 private:
  Ref<FeatureClass> target_;
  std::vector<int32_t> oids_;
  std::unordered_set<int32_t> members_;  // the same IDs, for constant-time look-ups
};

struct StatisticsResults {
  double Maximum = 0;
  double Minimum = 0;
  double Mean = 0;
  double StandardDeviation = 0;
  double Sum = 0;
  int32_t Count = 0;
};

// Statistics of one numeric field over a cursor; Null values and values that are no finite
// number are skipped. Raises 5 for a field that does not exist in the cursor's schema or is
// not numeric, rows or none.
class DataStatistics final : public virtual Object {
 public:
  std::string Field;
  Ref<IFeatureCursor> Cursor;
  StatisticsResults Statistics();
};

}  // namespace platform
