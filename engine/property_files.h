#pragma once
// The system's own files: one persisted property set per file (parameter, legend and
// graphics-layer files), the legend file written from a chart, and the fields and fill
// symbols of a legend read back from a legend file or a chart layer file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/carto/elements.h"
#include "platform/system/property_set.h"

namespace Plotvik {

// One row per field: its name and its index (its row in the list it came from, or its bar
// position in a legend).
struct FieldRow {
  std::string Name;
  int16_t Index = 0;
  bool operator==(const FieldRow&) const = default;
};
using FieldArray = std::vector<FieldRow>;

// Keys of a legend file.
inline constexpr std::string_view kLegendSymbolsKey = "SymbolsPropertis";
inline constexpr std::string_view kLegendValuesKey = "ValsPropertis";
inline constexpr std::string_view kLegendCountKey = "SymbolCount";
inline constexpr std::string_view kLegendFieldKey = "Field";
inline constexpr std::string_view kLegendSymbolKey = "Symbol";
inline constexpr std::string_view kLegendTypeKey = "SymbolType";

// The property set persisted in a blob: the reader under LoadPropertySetFromFile, which
// raises a clear error (never crashes) for bytes that are not a persisted property set.
platform::Ref<platform::PropertySet> ReadPropertySet(
    const platform::Ref<platform::MemoryBlobStream>& blob);

// The set persisted in the file, or empty after a failure (reported in mode 1).
platform::Ref<platform::IPropertySet> LoadPropertySetFromFile(const std::string& path);
// Writes the set atomically: a failed write leaves an old file whole. Raises on failure.
void SavePropertySetToFile(const platform::Ref<platform::IPropertySet>& set,
                           const std::string& path);

// The symbols set of a legend from a chart marker element: "SymbolCount", then per fill
// symbol i "Field" + i, "Symbol" + i and "SymbolType" + i. Empty when the element carries no
// chart data (with a message) or is not a whole chart (silently).
platform::Ref<platform::IPropertySet> GetChartMarkerSymbols(
    const platform::Ref<platform::IElement>& element);
// Writes the chart's legend file; `values` is stored beside the symbols (a new empty set is
// made and handed back when it is empty). Shows "No data for legend" and writes nothing when
// the element gives no symbols. True when the file was written.
bool SaveLegendFromMarkerElement(const platform::Ref<platform::IElement>& element,
                                 const std::string& path,
                                 platform::Ref<platform::IPropertySet>& values);

// Reads a legend by the path's ending: "leg" appends the legend file's symbols to `symbols`,
// "lyr" replaces `symbols` by the chart layer file's; any other ending reads nothing. The
// legend fields are empty, and `symbols` unchanged, whenever nothing was read. True when a
// legend was read (it may hold no fields); false when nothing was, after the reader said why
// (or, for another ending, silently).
bool LoadLegend(const std::string& path, FieldArray& legendFields,
                platform::Ref<platform::ISymbolArray>& symbols);
// Appends one symbol slot per row of the legend's symbols set, so that slot i belongs to row
// i: the row's fill symbol, or an empty slot for a row without one (its chart held a symbol
// that is no fill symbol). A set that is damaged (no count, entries beyond the count, a symbol
// without its kind) shows a message and changes nothing. True when it read the set.
bool ReadLegendSymbols(const platform::Ref<platform::IPropertySet>& symbolsSet,
                       const platform::Ref<platform::ISymbolArray>& symbols,
                       FieldArray& legendFields);
// Replaces `symbols` by the chart symbol of the layer file's chart renderer, one row per
// symbol, named after the renderer's fields. A layer without a chart renderer, or one with
// more fields than symbols, shows a message and changes nothing. True when it read the file.
bool ReadLayerFileSymbols(const std::string& path, platform::Ref<platform::ISymbolArray>& symbols,
                          FieldArray& legendFields);

}  // namespace Plotvik
