#pragma once
// Datasets the tests make through OGR, to be read and changed as a user's data would be.

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <string>
#include <vector>

#include "platform/geodatabase/ogr_reader.h"

namespace testing_support {

inline const std::vector<std::string> kTownsValueFields = {"NAME", "A", "B", "C", "D"};

// A point layer "towns" with the fields NAME, A, B, C and D and two features.
inline void MakeTownsDataset(const std::string& driverName, const std::string& path) {
  GDALAllRegister();
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName.c_str());
  ASSERT_NE(driver, nullptr);
  GDALDataset* ds = driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
  ASSERT_NE(ds, nullptr);
  OGRLayer* layer = ds->CreateLayer("towns", nullptr, wkbPoint, nullptr);
  ASSERT_NE(layer, nullptr);
  for (const auto& name : kTownsValueFields) {
    OGRFieldDefn field(name.c_str(), name == "NAME" ? OFTString : OFTReal);
    ASSERT_EQ(layer->CreateField(&field), OGRERR_NONE);
  }
  for (int i = 0; i < 2; ++i) {
    OGRFeature* f = OGRFeature::CreateFeature(layer->GetLayerDefn());
    f->SetField("NAME", ("T" + std::to_string(i)).c_str());
    for (const char* name : {"A", "B", "C", "D"}) f->SetField(name, 10.0 * i + 1);
    OGRPoint point(100.0 * i, 50);
    f->SetGeometry(&point);
    ASSERT_EQ(layer->CreateFeature(f), OGRERR_NONE);
    OGRFeature::DestroyFeature(f);
  }
  GDALClose(ds);
}

inline std::vector<std::string> FieldNames(const platform::FeatureClass& fc) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < fc.GetFields().FieldCount(); ++i)
    names.push_back(fc.GetFields().GetField(i).Name);
  return names;
}

// The value fields of the dataset as it is opened again.
inline std::vector<std::string> ReopenedFields(const std::string& path) {
  auto names = FieldNames(*platform::ReadOgrLayer(path).featureClass);
  return {names.begin() + 2, names.end()};  // after the object ID and the shape
}

}  // namespace testing_support
