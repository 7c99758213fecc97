/*
 * Tests the in-memory feature class from its schema through its rows to what is computed from
 * them: field lookup, creating and storing features, cursors, field deletion, extent, persistence,
 * selections and statistics. Most tests start from MakeCities, whose fields are the object ID, the
 * shape, NAME, POP and AREA at indexes 0 to 4. A feature comes from CreateFeature and belongs to
 * the class's rows only after Store. Search then yields a cursor, which the tests drain or hand to
 * DataStatistics.
 */
#include "platform/geodatabase/geodatabase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "tests/geodatabase/test_helpers.h"

namespace platform {
namespace {

using namespace testing_helpers;

// Fills NAME at index 2 and POP at index 3 and leaves AREA null. The feature is stored before it
// is returned, so it already counts as a row.
Ref<Feature> AddCity(FeatureClass& fc, double x, double y, Variant name, Variant pop) {
  auto f = fc.CreateFeature();
  f->SetShape(New<Point>(x, y));
  f->SetValue(2, std::move(name));
  f->SetValue(3, std::move(pop));
  fc.Store(f);
  return f;
}

// Reads the cursor to its end, so the same cursor yields nothing afterwards.
std::vector<int32_t> Oids(IFeatureCursor& cursor) {
  std::vector<int32_t> out;
  while (auto f = cursor.NextFeature()) out.push_back(f->OID());
  return out;
}

TEST(GeodatabaseFields, FindFieldIgnoresLetterCase) {
  auto fc = MakeCities();
  struct Case {
    const char* name;
    int32_t index;
  } cases[] = {{"NAME", 2}, {"name", 2}, {"Pop", 3}, {"shape", 1}, {"POPULATION", -1}, {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(fc->FindField(c.name), c.index) << c.name;
  EXPECT_EQ(fc->GetFields().GetField(3).AliasName, "Population");
  EXPECT_EQ(fc->GetFields().GetField(2).AliasName, "NAME");  // alias defaults to the name
  // The class has five fields, so index 5 is the first one out of range.
  EXPECT_EQ(ErrorOf([&] { fc->GetFields().GetField(5); }), kErrSubscript);
}

// Where names differ only in letter case, the exact one wins wherever it stands; without an
// exact one, the first that matches regardless of case.
TEST(GeodatabaseFields, FindFieldPrefersTheExactName) {
  Fields fields;
  for (const char* name : {"pop_k", "Area", "POP_K", "AREA"})
    fields.AddField(Field(name, FieldType::Double));
  struct Case {
    const char* name;
    int32_t index;
  } cases[] = {{"pop_k", 0}, {"POP_K", 2}, {"Pop_K", 0}, {"AREA", 3}, {"Area", 1}, {"area", 1}};
  for (const auto& c : cases) EXPECT_EQ(fields.FindField(c.name), c.index) << c.name;
}

// The object ID stands second and the shape field is called "Geom", so both have to be found by
// their type and not by position or name.
TEST(GeodatabaseFeatureClass, FindsOidAndShapeFields) {
  Fields fields;
  fields.AddField(Field("X", FieldType::Double));
  fields.AddField(Field("FID", FieldType::OID));
  fields.AddField(Field("Geom", FieldType::Geometry));
  FeatureClass fc("t", GeomType::Point, fields);
  EXPECT_EQ(fc.OIDFieldIndex(), 1);
  EXPECT_EQ(fc.ShapeFieldName(), "Geom");
}

// The object ID is handed out on creation, not on storing: the second feature gets 2 although the
// first was never stored.
TEST(GeodatabaseFeatureClass, NewFeatureHoldsNullsAndItsObjectId) {
  auto fc = MakeCities();
  auto f = fc->CreateFeature();
  EXPECT_EQ(f->Value(0), Variant(int32_t{1}));
  for (int32_t i = 1; i < 5; ++i) EXPECT_TRUE(f->Value(i).IsNull()) << i;
  EXPECT_EQ(fc->FeatureCount(), 0);  // not stored yet
  EXPECT_EQ(fc->CreateFeature()->OID(), 2);
  EXPECT_EQ(ErrorOf([&] { f->Value(5); }), kErrSubscript);
  EXPECT_EQ(ErrorOf([&] { f->SetValue(0, int32_t{7}); }), kErrReadOnly);
}

TEST(GeodatabaseFeatureClass, ValuesTakeTheFieldTypeAndTheShapeIsAnObjectValue) {
  auto fc = MakeCities();
  // The population is given as text and converted to the field's type, so 12.5 is read back as a
  // number. Text that is no number raises a type mismatch.
  auto f = AddCity(*fc, 3, 4, "Omsk", "12.5");
  f->SetValue(4, 2.5);  // halves to even
  EXPECT_EQ(f->Value(3), Variant(12.5));
  EXPECT_EQ(f->Value(4), Variant(int32_t{2}));
  EXPECT_EQ(ErrorOf([&] { f->SetValue(3, "abc"); }), kErrTypeMismatch);

  const Variant& shape = f->Value(1);
  ASSERT_TRUE(shape.IsObject());
  auto p = As<Point>(shape.AsObject());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->X(), 3);
  EXPECT_EQ(p->Y(), 4);
  // Shape() is a copy.
  Cast<Point>(f->Shape())->PutCoords(9, 9);
  EXPECT_EQ(Cast<Point>(f->Shape())->X(), 3);

  f->SetShape(nullptr);
  EXPECT_TRUE(f->Value(1).IsNull());
  // The shape can also be set as the value at its field's index; Shape() then returns it.
  f->SetValue(1, Variant(New<Point>(1, 2)));
  EXPECT_EQ(Cast<Point>(f->Shape())->Y(), 2);
}

// The rows are stored in the order 3, 1, 2 and come back as 1, 2, 3.
TEST(GeodatabaseFeatureClass, StoreAddsOrUpdatesAndSearchRunsInObjectIdOrder) {
  auto fc = MakeCities();
  auto a = fc->CreateFeature();
  auto b = fc->CreateFeature();
  auto c = fc->CreateFeature();
  fc->Store(c);
  fc->Store(a);
  fc->Store(b);
  fc->Store(a);  // again: an update, not a second row
  EXPECT_EQ(fc->FeatureCount(), 3);
  EXPECT_EQ(Oids(*fc->Search(nullptr, false)), (std::vector<int32_t>{1, 2, 3}));
  // GetFeature hands back the very object that was stored, and an empty reference for an ID that
  // has no row.
  EXPECT_EQ(fc->GetFeature(2), b);
  EXPECT_FALSE(fc->GetFeature(4));

  QueryFilter empty;
  EXPECT_EQ(Oids(*fc->Search(&empty, false)).size(), 3u);
  QueryFilter where;
  where.WhereClause = "POP > 3";
  // A filter with a condition is refused rather than ignored, so a caller never takes all rows for
  // the matching ones.
  EXPECT_EQ(ErrorOf([&] { fc->Search(&where, false); }), kErrInvalidCall);

  auto other = MakeCities();
  // The comma runs the left store first, so the feature is already a row of the other class when
  // this class is asked to take it.
  EXPECT_EQ(ErrorOf([&] { other->Store(other->CreateFeature()), fc->Store(other->GetFeature(1)); }),
            kErrInvalidCall);
}

// A cursor keeps the rows found at the time of the search, but the rows themselves are shared with
// the class. Later additions stay out of it, while a deleted field disappears from its features.
TEST(GeodatabaseFeatureClass, CursorsSurviveLaterChangesOfTheClass) {
  auto fc = MakeCities();
  AddCity(*fc, 0, 0, "A", 1.0);
  AddCity(*fc, 1, 1, "B", 2.0);
  auto cursor = fc->Search(nullptr, false);
  auto first = cursor->NextFeature();
  AddCity(*fc, 2, 2, "C", 3.0);  // after the search: not in this cursor
  fc->DeleteField(2);            // NAME goes from every row, the cursor's too
  auto second = cursor->NextFeature();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->OID(), 2);
  EXPECT_EQ(second->GetFields().FieldCount(), 4);
  EXPECT_EQ(second->Value(2), Variant(2.0));
  EXPECT_FALSE(cursor->NextFeature());
  // The feature handed out before the deletion has changed as well: POP has moved from index 3 to
  // index 2.
  EXPECT_EQ(first->Value(2), Variant(1.0));
}

TEST(GeodatabaseFeatureClass, DeleteFieldGuardsTheObjectIdAndShape) {
  auto fc = MakeCities();
  AddCity(*fc, 0, 0, "A", 1.0);
  struct Case {
    int32_t index;
    int32_t error;
  } cases[] = {{0, kErrInvalidCall}, {1, kErrInvalidCall}, {5, kErrSubscript}, {-1, kErrSubscript}};
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf([&] { fc->DeleteField(c.index); }), c.error) << c.index;
  fc->DeleteField(3);
  EXPECT_EQ(fc->FindField("POP"), -1);
  EXPECT_EQ(fc->FindField("AREA"), 3);
  // AREA, which AddCity leaves null, has moved up to index 3. Index 4 no longer exists in the row,
  // just as in the schema.
  EXPECT_TRUE(fc->GetFeature(1)->Value(3).IsNull());
  EXPECT_EQ(ErrorOf([&] { fc->GetFeature(1)->Value(4); }), kErrSubscript);
}

TEST(GeodatabaseFeatureClass, ExtentCoversEveryShape) {
  auto fc = MakeCities();
  EXPECT_TRUE(fc->Extent()->IsEmpty());
  AddCity(*fc, -1, 2, "A", 1.0);
  AddCity(*fc, 5, -3, "B", 1.0);
  // A row with a null shape adds nothing to the extent and does not make the call fail.
  fc->Store(fc->CreateFeature());  // no shape
  auto e = fc->Extent();
  EXPECT_EQ(e->XMin(), -1);
  EXPECT_EQ(e->YMin(), -3);
  EXPECT_EQ(e->XMax(), 5);
  EXPECT_EQ(e->YMax(), 2);
}

TEST(GeodatabaseFeatureClass, PersistsSchemaFeaturesAndShapes) {
  auto fc = MakeCities();
  AddCity(*fc, 1, 2, "Tomsk", 10.0);
  AddCity(*fc, 3, 4, Null, Null);
  ObjectOutStream out;
  out.WriteObject(fc);
  ObjectInStream in(out.Bytes());
  auto back = in.ReadObjectAs<FeatureClass>();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->AliasName(), "Cities");
  EXPECT_EQ(back->ShapeType(), GeomType::Point);
  EXPECT_EQ(back->GetFields().FieldCount(), 5);
  EXPECT_EQ(back->GetFields().GetField(3).AliasName, "Population");
  EXPECT_EQ(back->OIDFieldIndex(), 0);
  ASSERT_EQ(back->FeatureCount(), 2);
  auto f = back->GetFeature(1);
  EXPECT_EQ(f->Value(2), Variant("Tomsk"));
  EXPECT_EQ(f->Value(3), Variant(10.0));
  EXPECT_EQ(Cast<Point>(f->Shape())->X(), 1);
  EXPECT_TRUE(f->Value(1).IsObject());
  EXPECT_TRUE(back->GetFeature(2)->Value(2).IsNull());
  // The numbering goes on after the highest stored ID, so a class read back does not give an ID
  // out twice.
  EXPECT_EQ(back->CreateFeature()->OID(), 3);
}

TEST(GeodatabaseSelectionSet, SearchesInSelectionOrderAndSkipsMissingFeatures) {
  auto fc = MakeCities();
  for (int i = 0; i < 4; ++i) AddCity(*fc, i, i, "x", double(i));
  SelectionSet s(fc);
  s.Add(3);
  s.Add(1);
  s.Add(3);  // once only
  // The set does not check IDs against the class: 99 is counted, and only the search leaves it
  // out.
  s.Add(99);
  EXPECT_EQ(s.Count(), 3);
  EXPECT_TRUE(s.Contains(1));
  s.Remove(99);
  EXPECT_FALSE(s.Contains(99));
  EXPECT_EQ(Oids(*s.Search(nullptr, false)), (std::vector<int32_t>{3, 1}));
  // An empty selection finds no rows; it does not stand for the whole class.
  EXPECT_TRUE(Oids(*SelectionSet(fc).Search(nullptr, false)).empty());
}

// Expected values are listed as maximum, minimum, mean, standard deviation, sum and count. The
// deviation divides by the count itself: in the first case the squared distances from the mean 5
// add up to 32, and 32 / 8 = 4 gives 2.
TEST(GeodatabaseDataStatistics, SkipsNullsAndGivesZerosForNoRows) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    std::vector<std::optional<double>> values;
    StatisticsResults expected;
  } cases[] = {
      {{2.0, 4.0, 4.0, 4.0, 5.0, 5.0, 7.0, 9.0}, {9, 2, 5, 2, 40, 8}},
      {{std::nullopt, -3.0, std::nullopt}, {-3, -3, -3, 0, -3, 1}},
      {{std::nullopt}, {0, 0, 0, 0, 0, 0}},
      {{}, {0, 0, 0, 0, 0, 0}},
      // Values that are no finite number are skipped, as the chart run skips them.
      {{kNaN, 1.0, kInf, 3.0, -kInf}, {3, 1, 2, 1, 4, 2}},
      {{kNaN}, {0, 0, 0, 0, 0, 0}},
      {{kInf, -kInf}, {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    auto fc = MakeCities();
    for (const auto& v : c.values) AddCity(*fc, 0, 0, "x", v ? Variant(*v) : Variant(Null));
    DataStatistics stats;
    stats.Field = "pop";
    stats.Cursor = fc->Search(nullptr, false);
    auto r = stats.Statistics();
    EXPECT_EQ(r.Count, c.expected.Count);
    EXPECT_DOUBLE_EQ(r.Maximum, c.expected.Maximum);
    EXPECT_DOUBLE_EQ(r.Minimum, c.expected.Minimum);
    EXPECT_DOUBLE_EQ(r.Mean, c.expected.Mean);
    EXPECT_DOUBLE_EQ(r.Sum, c.expected.Sum);
    EXPECT_NEAR(r.StandardDeviation, c.expected.StandardDeviation, 1e-12);
  }
}

// Also over a cursor that yields no row: the schema decides, not the first row.
TEST(GeodatabaseDataStatistics, RaisesForMissingOrTextFields) {
  auto fc = MakeCities();
  const auto empty = fc->Search(nullptr, false);
  AddCity(*fc, 0, 0, "x", 1.0);
  for (const char* field : {"NOPE", "NAME"}) {
    // Three sources: a search that yields a row, an empty selection, and a search made before the
    // class had any row. The field is refused for all of them.
    for (const auto& cursor : {fc->Search(nullptr, false), SelectionSet(fc).Search(nullptr, false),
                               Ref<IFeatureCursor>(empty)}) {
      DataStatistics stats;
      stats.Field = field;
      stats.Cursor = cursor;
      EXPECT_EQ(ErrorOf([&] { stats.Statistics(); }), kErrInvalidCall) << field;
    }
  }
  DataStatistics noCursor;
  noCursor.Field = "pop";
  // A missing cursor raises an error number of its own, different from that of an unsuitable
  // field.
  EXPECT_EQ(ErrorOf([&] { noCursor.Statistics(); }), kErrObjectNotSet);
}

}  // namespace
}  // namespace platform
