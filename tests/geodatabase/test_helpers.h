#pragma once
// Small fixtures shared by the platform suites from the feature data upwards.

#include <functional>

#include "platform/geodatabase/geodatabase.h"
#include "tests/support/error_of.h"

namespace platform::testing_helpers {

using testing_support::ErrorOf;

struct City {
  double x, y;
  Variant name;
  Variant pop;
  Variant area = Null;
};

// A point class "Cities": OBJECTID (OID), Shape, NAME (text), POP (double, alias
// "Population"), AREA (integer), with one stored feature per city.
inline Ref<FeatureClass> MakeCities(const std::vector<City>& cities = {}) {
  Fields fields;
  fields.AddField(Field("OBJECTID", FieldType::OID));
  fields.AddField(Field("Shape", FieldType::Geometry));
  fields.AddField(Field("NAME", FieldType::String));
  fields.AddField(Field("POP", FieldType::Double, "Population"));
  fields.AddField(Field("AREA", FieldType::Integer));
  auto fc = New<FeatureClass>("Cities", GeomType::Point, std::move(fields));
  for (const auto& c : cities) {
    auto f = fc->CreateFeature();
    f->SetShape(New<Point>(c.x, c.y));
    f->SetValue(2, c.name);
    f->SetValue(3, c.pop);
    f->SetValue(4, c.area);
    fc->Store(f);
  }
  return fc;
}

}  // namespace platform::testing_helpers
