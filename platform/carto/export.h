#pragma once
// Export of the map view and of the page layout to PNG and SVG files.

#include <string>
#include <vector>

#include "platform/carto/map.h"
#include "platform/display/symbol_picture.h"
#include "platform/runtime/progress.h"

namespace platform {

enum class ExportFormat { Png, Svg };

// The format a path's extension names (".png" or ".svg", letter case ignored); raises 5 for
// any other.
ExportFormat ExportFormatOfPath(const std::string& path);

// The map drawn as its view shows it: the map's display transformation (its device frame,
// visible bounds, scale and reference scale) on a white background.
Picture RenderMapView(const Map& map);
// The same picture whatever fails in it: what could not be drawn (an element or feature named,
// with the reason) is put in `failures`, the rest is drawn.
Picture RenderMapView(const Map& map, std::vector<std::string>& failures);
// The page drawn at 96 dots per inch: a white page with the layout's elements.
Picture RenderPageLayout(const PageLayout& layout);
// The page with what could be drawn; what could not is handed to `failures`.
Picture RenderPageLayout(const PageLayout& layout, std::vector<std::string>& failures);
// The transformation the page is drawn with: the layout's own, page units (centimetres) on the
// page's pixels.
DisplayTransformation PageTransformation(const PageLayout& layout);

// Writes the view to a file in the format of the path's extension, atomically (a temporary
// file, then a rename). Raises 5 for an unknown extension and 75 when the file cannot be
// written or the view cannot be drawn whole (an element whose drawing fails: the first named,
// with the reason); the file is then left as it was. The rest of the view is drawn all the
// same, and rendering raises 75 for a view that cannot be drawn whole too. The map's export
// reports the items it has drawn (features and elements) of all it draws.
void ExportMapView(const Map& map, const std::string& path, const Progress& progress = {});
void ExportPageLayout(const PageLayout& layout, const std::string& path);

}  // namespace platform
