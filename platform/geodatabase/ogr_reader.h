#pragma once
// Real vector datasets read through GDAL/OGR into in-memory feature classes: any format OGR
// reads (GeoPackage, Shapefile, GeoJSON, ...).
//
// Field types: OFTInteger -> Integer (Boolean and Int16 subtypes -> SmallInteger), OFTInteger64
// -> Integer when every value of the layer fits 32 bits, else Double; OFTReal -> Double
// (Float32 subtype -> Single); OFTString -> String; OFTDate, OFTTime and OFTDateTime -> Date,
// held as ISO 8601 text ("2024-05-31", "12:30:00", "2024-05-31 12:30:00"); any other type
// (lists, binary) -> String with OGR's text of the value. Unset and Null values are Null.
//
// The class gets an object-ID field first (the dataset's FID column name, or "FID") and a
// shape field second (the dataset's geometry column name, or "Shape"), then the dataset's
// fields in order. Object IDs are numbered from 1 in the order OGR returns the features.
//
// The class deletes its fields in the dataset itself (FeatureClass::DeleteField), in every
// format OGR can change (GeoPackage, Shapefile, GeoJSON, ...); a format it cannot change
// refuses with error 5, naming the format, and the field stays in the class and the dataset.
// The deletion is old-or-new: the dataset's files are changed in a copy beside them, in a
// hidden folder named "<file>.unfinished-change" (removed by the next change when a kill
// left it), read back, and renamed into place.
//
// Only regular files are read. A GeoPackage left with an unfinished change by a writer that
// stopped (SQLite's journal beside it) is rolled back when it is opened.

#include <string>

#include "platform/geodatabase/geodatabase.h"
#include "platform/runtime/progress.h"

namespace platform {

struct OgrLayerData {
  Ref<FeatureClass> featureClass;  // its alias name is the dataset layer's name
  // The layer's coordinate system with its metres per map unit; empty when it has none.
  Ref<SpatialReference> spatialReference;
};

// Reads a layer of a dataset (by name; the first layer when the name is empty). Raises, with
// the reason: 53 when the dataset does not exist, 75 when it cannot be opened (permission
// denied), 321 when it is not a vector dataset or GDAL reports an error while it is read (a
// truncated or damaged file), and 5 when it has no such layer or a geometry kind this
// platform does not hold (curves, collections).
// The progress hears of every feature read, with the layer's count where the driver knows it.
OgrLayerData ReadOgrLayer(const std::string& path, const std::string& layerName = {},
                          const Progress& progress = {});

// As ReadOgrLayer, and raises 5 when the layer does not hold points (multipoints, lines,
// polygons or no shapes): only point layers are charted.
OgrLayerData ReadOgrPointLayer(const std::string& path, const std::string& layerName = {},
                               const Progress& progress = {});

// Called at each step of a schema change as it is written: "staged" (the dataset's files
// copied), "changed" (the copy changed and read back), "placed" (renamed into place). For
// tests, which stop the process there to see what a kill leaves; none by default.
using SchemaWriteStepHook = void (*)(const char* step);
void SetSchemaWriteStepHook(SchemaWriteStepHook hook);

}  // namespace platform
