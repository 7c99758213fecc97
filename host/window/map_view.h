#pragma once
// The host's views: the map as the display draws it (the drawing of the exported pictures),
// with the tools to pan, zoom and select, and the page layout.

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/carto/map.h"
#include "platform/display/drawable_limits.h"

namespace host {

enum class MapTool { Pan, ZoomIn, ZoomOut, SelectFeatures, SelectElements };

class MapView final : public QWidget {
 public:
  explicit MapView(platform::Ref<platform::Map> map, QWidget* parent = nullptr);

  void SetTool(MapTool tool) { tool_ = tool; }
  MapTool Tool() const { return tool_; }
  // Shows every layer whole.
  void ZoomToFullExtent();
  // Scales by a factor (> 1 zooms in) about a point of the view: what is under it stays there.
  // The scale stays within kMinScale and kMaxScale, the scales a map's files may hold; a zoom
  // beyond stops at the bound.
  void ZoomAt(QPoint at, double factor);
  // Shows the map area under a rectangle of the view whole (the zoom-in tool's box).
  void ZoomToBox(const QRect& box);
  // Shows what the view shows now within a rectangle of it (the zoom-out tool's box).
  void ZoomOutToBox(const QRect& box);
  static constexpr double kMinScale = platform::DrawableLimits::kMinMapScale;
  static constexpr double kMaxScale = platform::DrawableLimits::kMaxMapScale;

  // What the status bar shows: the map scale ("1:12,500"), the map coordinates under the
  // mouse (none while it is away), and why the last picture lacks something (empty when it
  // is whole). `changed` is called whenever one of them may have changed.
  std::string ScaleText() const;
  std::optional<std::pair<double, double>> Cursor() const { return cursor_; }
  std::string CursorText() const;
  const std::string& Problem() const { return problem_; }
  std::function<void()> changed;
  // The map drawn again (after a change the view cannot see, such as new charts).
  void Redraw();
  // What the view shows now, as a person sees it (selection marks included).
  QImage Picture();

  // The tools' selections, in pixels of the view: the features of the point layers within the
  // rectangle (replacing each layer's selection), and the graphic elements whose bounds meet
  // it (a click: whose bounds hold the point).
  void SelectFeatures(const QRect& area);
  void SelectElements(const QRect& area);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  platform::Envelope MapArea(const QRect& area) const;
  void Render();
  void Paint();
  void Release(QPoint at);
  // Runs a step of the view's handling; what it raises is shown in the status bar instead of
  // leaving the event loop (which would end the program).
  template <class Step>
  void Guarded(const Step& step);
  void Tell(std::string problem);
  void KeepScaleInRange();
  platform::Ref<platform::Map> map_;
  MapTool tool_ = MapTool::Pan;
  QImage image_;
  bool dirty_ = true;
  int64_t refreshes_ = -1;  // the map's refresh count drawn last
  bool dragging_ = false;
  QPoint from_, to_;
  std::optional<std::pair<double, double>> cursor_;
  std::string problem_;
};

// The page layout drawn at 96 dots per inch, fitted into the view. It is drawn again when the
// layout or a map in one of its frames is refreshed, panned or zoomed, and when it is shown.
class PageView final : public QWidget {
 public:
  explicit PageView(platform::Ref<platform::PageLayout> layout, QWidget* parent = nullptr);
  void Redraw();
  // Where the page is shown in the view, in the view's pixels.
  QRect PageArea() const;
  // Why the last picture lacks something (empty when it is whole).
  const std::string& Problem() const { return problem_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;

 private:
  // What the picture depends on beyond the elements' own changes, which refresh the layout.
  std::vector<double> DrawnState() const;
  platform::Ref<platform::PageLayout> layout_;
  QImage image_;
  std::vector<double> drawn_;
  std::string problem_;
};

}  // namespace host
