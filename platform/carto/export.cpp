// Export of views to PNG and SVG.
#include "platform/carto/export.h"

#include <cairo-svg.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/display/canvas.h"
#include "platform/runtime/vb.h"
#include "platform/system/persist.h"

namespace platform {

namespace {

constexpr const char* kSource = "Export";
constexpr int32_t kWhite = 0xFFFFFF;

using DrawFn = std::function<void(Canvas&)>;

// Every part of the picture is drawn on its own (Canvas::DrawPart), so one that cannot be drawn
// costs only itself. The parts that failed are handed to `failures`; without one they fail the
// picture, named, since a picture lacking them would otherwise pass for whole.
void Paint(cairo_t* cr, const DisplayTransformation& t, const DrawFn& draw,
           std::vector<std::string>* failures = nullptr) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  Canvas canvas(cr, t);
  canvas.DrawPart([&] { draw(canvas); }, [] { return std::string("the view"); });
  const std::vector<std::string>& failed = canvas.Failures();
  if (failures) {
    *failures = failed;
  } else if (!failed.empty()) {
    std::string more;
    if (failed.size() > 1) more = " (and " + std::to_string(failed.size() - 1) + " more)";
    Raise(kErrFileIo, kSource, "Cannot draw the view: " + failed.front() + more);
  }
}

Picture Render(const DisplayTransformation& t, const DrawFn& draw,
               std::vector<std::string>* failures = nullptr) {
  Picture picture(t.DeviceWidth(), t.DeviceHeight(), kWhite);
  CairoContext cr(picture.Surface());
  Paint(cr.get(), t, draw, failures);
  return picture;
}

std::vector<uint8_t> RenderSvg(const DisplayTransformation& t, const DrawFn& draw) {
  std::vector<uint8_t> bytes;
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_svg_surface_create_for_stream(AppendToBytes, &bytes, t.DeviceWidth(), t.DeviceHeight()),
      cairo_surface_destroy);
  cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
  {
    CairoContext cr(surface.get());
    Paint(cr.get(), t, draw);
  }
  cairo_surface_finish(surface.get());
  cairo_status_t status = cairo_surface_status(surface.get());
  if (status != CAIRO_STATUS_SUCCESS) {
    Raise(kErrFileIo, kSource,
          std::string("Cannot draw the SVG: ") + cairo_status_to_string(status));
  }
  return bytes;
}

void Export(const DisplayTransformation& t, const DrawFn& draw, const std::string& path) {
  ExportFormat format = ExportFormatOfPath(path);
  std::vector<uint8_t> bytes =
      format == ExportFormat::Png ? Render(t, draw).ToPng() : RenderSvg(t, draw);
  WriteFileAtomically(path, bytes);
}

const DisplayTransformation& MapTransformation(const Map& map) {
  return *map.Screen()->DisplayTransformation();
}

}  // namespace

ExportFormat ExportFormatOfPath(const std::string& path) {
  std::string ext = LCase(std::filesystem::path(path).extension().string());
  if (ext == ".png") return ExportFormat::Png;
  if (ext == ".svg") return ExportFormat::Svg;
  Raise(kErrInvalidCall, kSource, "Unknown export format of \"" + path + "\" (use .png or .svg)");
}

DisplayTransformation PageTransformation(const PageLayout& layout) {
  return *layout.Screen()->DisplayTransformation();
}

Picture RenderMapView(const Map& map) {
  return Render(MapTransformation(map), [&](Canvas& c) { map.Draw(c); });
}

Picture RenderMapView(const Map& map, std::vector<std::string>& failures) {
  return Render(
      MapTransformation(map), [&](Canvas& c) { map.Draw(c); }, &failures);
}

Picture RenderPageLayout(const PageLayout& layout) {
  return Render(PageTransformation(layout), [&](Canvas& c) { layout.Draw(c); });
}

void ExportMapView(const Map& map, const std::string& path) {
  Export(
      MapTransformation(map), [&](Canvas& c) { map.Draw(c); }, path);
}

void ExportPageLayout(const PageLayout& layout, const std::string& path) {
  Export(
      PageTransformation(layout), [&](Canvas& c) { layout.Draw(c); }, path);
}

}  // namespace platform
