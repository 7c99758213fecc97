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

// Draws a map or page layout with cairo, into a Picture in memory or into SVG bytes, and writes
// the result to a file. The export functions pass Export a transformation and a lambda that draws;
// Export picks the format, renders in memory and writes last. Both render paths run through Paint,
// which turns a cairo error into a raised one, so a failed drawing does not reach the file.
constexpr const char* kSource = "Export";
constexpr int32_t kWhite = 0xFFFFFF;

using DrawFn = std::function<void(Canvas&)>;

// Every part of the picture is drawn on its own (Canvas::DrawPart), so one that cannot be drawn
// costs only itself. The parts that failed are handed to `failures`; without one they fail the
// picture, named, since a picture lacking them would otherwise pass for whole. `between` is
// called after each item drawn (a feature, an element).
void Paint(cairo_t* cr, const DisplayTransformation& t, const DrawFn& draw,
           std::vector<std::string>* failures = nullptr,
           std::function<void(Canvas&)> between = {}) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  Canvas canvas(cr, t);
  canvas.SetBetweenItems(std::move(between));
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
               std::vector<std::string>* failures = nullptr,
               std::function<void(Canvas&)> between = {}) {
  Picture picture(t.DeviceWidth(), t.DeviceHeight(), kWhite);
  CairoContext cr(picture.Surface());
  Paint(cr.get(), t, draw, failures, std::move(between));
  return picture;
}

// cairo's SVG surface keeps every operation of its page until the page ends and the page's
// text until the document ends, so a map of many charts would be held whole, twice. The
// export draws it as a run of documents of kSvgItemsPerPart items each and writes each one's
// body to the file as soon as it is done, under ids of its own; a view of fewer items is the
// one document cairo writes. Parts are small: cairo's finishing a page costs more than
// linearly in its operations, and a part of 250 items costs no more than the whole drawn at
// once (the body grows by a few hundredths for the glyphs each part defines again).
constexpr int kSvgItemsPerPart = 250;

class SvgParts {
 public:
  SvgParts(const DisplayTransformation& t, const ByteSink& write) : t_(t), write_(write) {
    Begin();
  }
  ~SvgParts() { Close(); }
  SvgParts(const SvgParts&) = delete;
  SvgParts& operator=(const SvgParts&) = delete;

  cairo_t* Cairo() const { return cr_; }
  // After each item: every kSvgItemsPerPart items, the part is written and a new one begun.
  void BetweenItems(Canvas& canvas) {
    if (++items_ % kSvgItemsPerPart != 0) return;
    End(false);
    Begin();
    canvas.SetCairo(cr_);
  }
  void Finish() { End(true); }

 private:
  void Begin() {
    document_.clear();
    surface_ = cairo_svg_surface_create_for_stream(AppendToBytes, &document_, t_.DeviceWidth(),
                                                   t_.DeviceHeight());
    cairo_svg_surface_set_document_unit(surface_, CAIRO_SVG_UNIT_PX);
    cr_ = cairo_create(surface_);
  }
  void Close() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
  }
  void End(bool last) {
    // A part whose context failed is not lost: the canvas noted the failure and drew the rest
    // of the part with a fresh context on the same surface.
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_finish(surface_);
    const cairo_status_t status = cairo_surface_status(surface_);
    Close();
    if (status != CAIRO_STATUS_SUCCESS) {
      Raise(kErrFileIo, kSource,
            std::string("Cannot draw the SVG: ") + cairo_status_to_string(status));
    }
    Write(last);
    ++parts_;
  }
  // The first part's head (the declaration and the <svg> tag), every part's body, the last
  // part's tail.
  void Write(bool last) {
    const std::string_view doc(reinterpret_cast<const char*>(document_.data()), document_.size());
    const size_t svg = doc.find("<svg");
    const size_t bodyStart = svg == doc.npos ? doc.npos : doc.find('\n', svg);
    const size_t bodyEnd = doc.rfind("</svg>");
    if (bodyStart == doc.npos || bodyEnd == doc.npos || bodyEnd <= bodyStart)
      Raise(kErrFileIo, kSource, "Cannot draw the SVG: cairo wrote no document");
    const auto put = [&](std::string_view text) {
      write_(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    };
    if (parts_ == 0) put(doc.substr(0, bodyStart + 1));
    const std::string_view body = doc.substr(bodyStart + 1, bodyEnd - bodyStart - 1);
    if (parts_ == 0) {
      put(body);
    } else {
      put(WithOwnIds(body, "p" + std::to_string(parts_) + "-"));
    }
    if (last) put(doc.substr(bodyEnd));
  }
  // cairo names what a part defines (glyphs, clips, patterns, surfaces) by ids that every part
  // counts from 1; the prefix keeps a later part's ids and references apart.
  static std::string WithOwnIds(std::string_view body, const std::string& prefix) {
    static constexpr std::string_view kMarks[] = {"id=\"", "href=\"#", "url(#"};
    std::string out;
    out.reserve(body.size() + body.size() / 8);
    // Where each mark is next found, searched again only once passed.
    size_t next[std::size(kMarks)];
    for (size_t m = 0; m < std::size(kMarks); ++m) next[m] = body.find(kMarks[m]);
    size_t at = 0;
    for (;;) {
      size_t m = 0;
      for (size_t k = 1; k < std::size(kMarks); ++k)
        if (next[k] < next[m]) m = k;
      if (next[m] == body.npos) break;
      const size_t end = next[m] + kMarks[m].size();
      out.append(body.substr(at, end - at));
      out.append(prefix);
      at = end;
      next[m] = body.find(kMarks[m], at);
    }
    out.append(body.substr(at));
    return out;
  }

  const DisplayTransformation& t_;
  const ByteSink& write_;
  std::vector<uint8_t> document_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  int64_t items_ = 0;
  int parts_ = 0;
};

// The SVG, written to the sink part by part as it is drawn.
void WriteSvg(const DisplayTransformation& t, const DrawFn& draw, const ByteSink& write,
              const std::function<void()>& counted) {
  SvgParts parts(t, write);
  Paint(parts.Cairo(), t, draw, nullptr, [&](Canvas& canvas) {
    counted();
    parts.BetweenItems(canvas);
  });
  parts.Finish();
}

// Writes the drawing to the path, reporting the items drawn of the total.
void Export(const DisplayTransformation& t, const DrawFn& draw, const std::string& path,
            int64_t total, const Progress& progress) {
  const ExportFormat format = ExportFormatOfPath(path);
  int64_t done = 0;
  const auto counted = [&] {
    if (progress) progress(++done, total);
  };
  if (format == ExportFormat::Png) {
    WriteFileAtomically(path, Render(t, draw, nullptr, [&](Canvas&) { counted(); }).ToPng());
    return;
  }
  WriteFileAtomically(path, [&](const ByteSink& write) { WriteSvg(t, draw, write, counted); });
}

// The items a drawing of the layer goes through: its features or elements, and its members'.
int64_t ItemsOf(const ILayer& layer) {
  if (!layer.Visible()) return 0;
  int64_t items = 0;
  if (const auto* features = AsPointer<const IFeatureLayer>(&layer)) {
    if (const auto fc = features->GetFeatureClass()) items += fc->FeatureCount();
  }
  if (const auto* container = AsPointer<const IGraphicsContainer>(&layer))
    items += container->ElementCount();
  if (const auto* composite = AsPointer<const ICompositeLayer>(&layer)) {
    for (int32_t i = 0; i < composite->Count(); ++i) items += ItemsOf(*composite->Layer(i));
  }
  return items;
}

int64_t ItemsOf(const Map& map) {
  int64_t items = ItemsOf(*map.BasicGraphicsLayer());
  for (int32_t i = 0; i < map.LayerCount(); ++i) items += ItemsOf(*map.Layer(i));
  return items;
}

const DisplayTransformation& MapTransformation(const Map& map) {
  return *map.Screen()->DisplayTransformation();
}

}  // namespace

ExportFormat ExportFormatOfPath(const std::string& path) {
  // Only the last suffix counts, with its dot: "a.b.PNG" gives ".png". A path without one, such as
  // "map" or a file named just ".png", gives an empty text and raises.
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

Picture RenderPageLayout(const PageLayout& layout, std::vector<std::string>& failures) {
  return Render(
      PageTransformation(layout), [&](Canvas& c) { layout.Draw(c); }, &failures);
}

void ExportMapView(const Map& map, const std::string& path, const Progress& progress) {
  Export(
      MapTransformation(map), [&](Canvas& c) { map.Draw(c); }, path, progress ? ItemsOf(map) : 0,
      progress);
}

void ExportPageLayout(const PageLayout& layout, const std::string& path) {
  Export(PageTransformation(layout), [&](Canvas& c) { layout.Draw(c); }, path, 0, {});
}

}  // namespace platform
