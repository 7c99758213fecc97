// The map and page views: pictures from the platform's drawing, and the tools on them.
#include "host/window/map_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "platform/carto/export.h"
#include "platform/carto/layers.h"
#include "platform/forms/qt/qt_convert.h"

namespace host {

using namespace platform;

namespace {

// Clicks select what lies within a few pixels of them; a drag smaller than that is a click.
constexpr int kClickTolerance = 3;
constexpr int kRefreshPollMs = 100;
constexpr double kZoomStep = 2;        // a click of a zoom tool
constexpr double kWheelStep = 1.25;    // a notch of the wheel
constexpr double kWheelNotch = 120.0;  // angle delta of one notch

// Whether a drag from `a` to `b` is a click.
bool IsClick(QPoint a, QPoint b) {
  return std::abs(b.x() - a.x()) < 2 * kClickTolerance &&
         std::abs(b.y() - a.y()) < 2 * kClickTolerance;
}

// A whole number with thousands separators: 12,500.
std::string Grouped(double value) {
  std::string digits = std::to_string(static_cast<long long>(std::llround(value)));
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, ",");
  return digits;
}

// The scale a zoom from `current` towards `wanted` gives: within the view's bounds, and never
// the other way than asked from a scale beyond them that the map was given.
double ZoomedScale(double current, double wanted) {
  return std::clamp(wanted, std::min(current, MapView::kMinScale),
                    std::max(current, MapView::kMaxScale));
}

// What the status bar says of the parts a picture lacks: the first, and how many more.
std::string NotDrawn(const std::vector<std::string>& failures) {
  if (failures.empty()) return {};
  std::string problem = "Not drawn: " + failures.front();
  if (failures.size() > 1) problem += " (and " + std::to_string(failures.size() - 1) + " more)";
  return problem;
}

// Two corners become a rectangle whichever way the drag ran. One under 2 * grow in both directions
// counts as a click and is replaced by a square about a, the press point. With grow 3, a click at
// (100, 80) gives the corners (97, 77) and (103, 83), while a thin drag of 40 by 2 pixels stays as
// drawn.
QRect Normalized(QPoint a, QPoint b, int grow) {
  QRect r = QRect(a, b).normalized();
  if (r.width() < 2 * grow && r.height() < 2 * grow)
    r = QRect(a - QPoint(grow, grow), a + QPoint(grow, grow));
  return r;
}

// Every point feature layer of the map.
std::vector<Ref<FeatureLayer>> PointLayers(const Map& map) {
  std::vector<Ref<FeatureLayer>> layers;
  // The cast drops layers of other kinds but doesn't look at the geometry, so callers must still
  // test each shape for a Point.
  for (int32_t i = 0; i < map.LayerCount(); ++i)
    if (auto layer = As<FeatureLayer>(map.Layer(i))) layers.push_back(layer);
  return layers;
}

// The graphics of the map: the basic layer's own elements, then each sub-layer's.
std::vector<Ref<IElement>> MapElements(const Map& map) {
  const auto& basic = map.BasicGraphicsLayer();
  // A copy, so appending the sub-layers' elements below leaves the basic layer's own list alone.
  std::vector<Ref<IElement>> elements = basic->Elements();
  for (int32_t i = 0; i < basic->Count(); ++i)
    for (auto& e : basic->SubLayer(i)->Elements()) elements.push_back(e);
  return elements;
}

}  // namespace

MapView::MapView(Ref<Map> map, QWidget* parent) : QWidget(parent), map_(std::move(map)) {
  setMinimumSize(200, 150);
  setMouseTracking(true);  // the status bar follows the mouse
  // The command and its dialog refresh the view through the map; the view watches for it.
  auto* poll = new QTimer(this);
  connect(poll, &QTimer::timeout, this, [this] {
    if (map_->RefreshCount() != refreshes_) Redraw();
  });
  poll->start(kRefreshPollMs);
}

void MapView::ZoomToFullExtent() {
  Guarded([&] {
    Ref<Envelope> extent = map_->FullExtent();
    if (!extent || extent->IsEmpty()) return;
    Envelope shown = *extent;
    const double margin = std::max(shown.Width(), shown.Height()) * 0.04 + 1;
    shown.Expand(margin, margin);
    map_->Screen()->DisplayTransformation()->SetVisibleBounds(shown);
    KeepScaleInRange();
  });
  Redraw();
}

void MapView::KeepScaleInRange() {
  auto& t = *map_->Screen()->DisplayTransformation();
  t.SetScale(std::clamp(t.Scale(), kMinScale, kMaxScale));
}

void MapView::ZoomAt(QPoint at, double factor) {
  Guarded([&] {
    auto& t = *map_->Screen()->DisplayTransformation();
    double x = 0, y = 0;
    t.ToMapPoint(at.x(), at.y(), x, y);
    t.SetScale(ZoomedScale(t.Scale(), t.Scale() / factor));
    // The point under the mouse stays where it is.
    double px = 0, py = 0;
    t.FromMapPoint(x, y, px, py);
    double cx = 0, cy = 0;
    t.ToMapPoint(width() / 2.0 + (px - at.x()), height() / 2.0 + (py - at.y()), cx, cy);
    t.SetCenter(cx, cy);
  });
  Redraw();
}

void MapView::ZoomToBox(const QRect& box) {
  Guarded([&] {
    map_->Screen()->DisplayTransformation()->SetVisibleBounds(MapArea(box));
    KeepScaleInRange();
  });
  Redraw();
}

void MapView::ZoomOutToBox(const QRect& box) {
  Guarded([&] {
    auto& t = *map_->Screen()->DisplayTransformation();
    // What the view shows now fills the box: the scale grows by the ratio of view to box, and
    // the view's centre comes where the box's centre was.
    const double ratio = std::max(static_cast<double>(width()) / std::max(1, box.width()),
                                  static_cast<double>(height()) / std::max(1, box.height()));
    double cx = 0, cy = 0;
    t.ToMapPoint(width() / 2.0, height() / 2.0, cx, cy);
    t.SetScale(ZoomedScale(t.Scale(), t.Scale() * ratio));
    const QPointF centre = QRectF(box).center();
    double bx = 0, by = 0, ox = 0, oy = 0;
    t.ToMapPoint(centre.x(), centre.y(), bx, by);
    t.ToMapPoint(width() / 2.0, height() / 2.0, ox, oy);
    t.SetCenter(cx - (bx - ox), cy - (by - oy));
  });
  Redraw();
}

// Draws nothing itself: the next paintEvent renders, so several calls before it cost one drawing.
void MapView::Redraw() {
  dirty_ = true;
  update();
}

template <class Step>
void MapView::Guarded(const Step& step) {
  try {
    step();
  } catch (const Error& e) {
    Tell(e.Description());
  } catch (const std::exception& e) {
    Tell(e.what());
  }
}

void MapView::Tell(std::string problem) {
  problem_ = std::move(problem);
  if (changed) changed();
}

void MapView::Render() {
  std::vector<std::string> failures;
  map_->Screen()->DisplayTransformation()->SetDeviceFrame(std::max(1, width()),
                                                          std::max(1, height()));
  image_ = qt::ToImage(RenderMapView(*map_, failures));
  refreshes_ = map_->RefreshCount();
  dirty_ = false;
  Tell(NotDrawn(failures));
}

std::string MapView::ScaleText() const {
  return "1:" + Grouped(map_->Screen()->DisplayTransformation()->Scale());
}

std::string MapView::CursorText() const {
  if (!cursor_) return {};
  // As many decimals as a pixel of the view needs.
  const double perPixel = 1 / map_->Screen()->DisplayTransformation()->PixelsPerMapUnit();
  const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(perPixel))), 0, 6);
  // A coordinate past what fixed decimals show legibly (a dataset spanning most of the
  // doubles) is given in significant digits: hundreds of digits would widen the window.
  constexpr double kLargestFixed = 1e15;
  const auto coordinate = [decimals](double v) {
    return std::abs(v) < kLargestFixed ? QString::number(v, 'f', decimals)
                                       : QString::number(v, 'g', 10);
  };
  return (coordinate(cursor_->first) + ", " + coordinate(cursor_->second)).toStdString();
}

QImage MapView::Picture() {
  QImage picture(size(), QImage::Format_ARGB32);
  // The widget's render runs paintEvent on this image, so a pending redraw is carried out first.
  QPainter p(&picture);
  render(&p);
  return picture;
}

void MapView::paintEvent(QPaintEvent*) {
  Guarded([&] {
    if (dirty_) {
      // A picture that cannot be made at all leaves the last one: the view stays usable.
      dirty_ = false;
      Render();
    }
  });
  QPainter p(this);
  p.drawImage(0, 0, image_);
  if (dragging_ && tool_ == MapTool::Pan) {
    p.fillRect(rect(), Qt::white);
    p.drawImage(to_ - from_, image_);
  }
  Guarded([&] {
    const auto& t = *map_->Screen()->DisplayTransformation();
    // Selected features ringed, selected elements framed.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 255, 255), 2));
    for (const auto& layer : PointLayers(*map_)) {
      auto cursor = layer->DisplaySelectionSet()->Search(nullptr, false);
      while (auto f = cursor->NextFeature()) {
        auto point = As<Point>(f->ShapeRef());
        if (!point) continue;
        double px = 0, py = 0;
        t.FromMapPoint(point->X(), point->Y(), px, py);
        p.drawEllipse(QPointF(px, py), 7, 7);
      }
    }
    p.setPen(QPen(QColor(0, 255, 255), 1, Qt::DashLine));
    for (int32_t i = 0; i < map_->ElementSelectionCount(); ++i) {
      Envelope bounds;
      map_->SelectedElement(i)->QueryBounds(*map_->ScreenDisplay(), bounds);
      if (bounds.IsEmpty()) continue;
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      t.FromMapPoint(bounds.XMin(), bounds.YMax(), x1, y1);
      t.FromMapPoint(bounds.XMax(), bounds.YMin(), x2, y2);
      p.drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).adjusted(-2, -2, 2, 2));
    }
  });
  if (dragging_ && tool_ != MapTool::Pan) {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(from_, to_).normalized());
  }
}

// The picture and the device frame both depend on the widget's size.
void MapView::resizeEvent(QResizeEvent*) { Redraw(); }

void MapView::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  dragging_ = true;
  // Both ends start at the press, so a click without any movement is a drag of length zero.
  from_ = to_ = e->position().toPoint();
}

void MapView::mouseMoveEvent(QMouseEvent* e) {
  const QPointF at = e->position();
  double x = 0, y = 0;
  map_->Screen()->DisplayTransformation()->ToMapPoint(at.x(), at.y(), x, y);
  cursor_ = std::make_pair(x, y);
  if (changed) changed();
  if (!dragging_) return;
  to_ = at.toPoint();
  update();
}

void MapView::leaveEvent(QEvent*) {
  cursor_.reset();
  if (changed) changed();
}

void MapView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  to_ = e->position().toPoint();
  Guarded([&] { Release(to_); });
  Redraw();
}

void MapView::Release(QPoint at) {
  auto& t = *map_->Screen()->DisplayTransformation();
  const bool click = IsClick(from_, at);
  const QRect box = QRect(from_, at).normalized();
  const QRect area = Normalized(from_, at, kClickTolerance);
  switch (tool_) {
    case MapTool::Pan: {
      double cx = 0, cy = 0;
      t.ToMapPoint(width() / 2.0 - (at.x() - from_.x()), height() / 2.0 - (at.y() - from_.y()), cx,
                   cy);
      t.SetCenter(cx, cy);
      break;
    }
    case MapTool::ZoomIn:
      if (click) {
        ZoomAt(at, kZoomStep);
      } else {
        ZoomToBox(box);
      }
      break;
    case MapTool::ZoomOut:
      if (click) {
        ZoomAt(at, 1 / kZoomStep);
      } else {
        ZoomOutToBox(box);
      }
      break;
    case MapTool::SelectFeatures:
      SelectFeatures(area);
      break;
    case MapTool::SelectElements:
      SelectElements(area);
      break;
  }
}

void MapView::wheelEvent(QWheelEvent* e) {
  const double steps = e->angleDelta().y() / kWheelNotch;
  if (steps != 0) ZoomAt(e->position().toPoint(), std::pow(kWheelStep, steps));
}

Envelope MapView::MapArea(const QRect& area) const {
  const auto& t = *map_->Screen()->DisplayTransformation();
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  t.ToMapPoint(area.left(), area.bottom(), x1, y1);
  t.ToMapPoint(area.right(), area.top(), x2, y2);
  // Sorting the converted corners puts minimum before maximum on both axes, whichever way the
  // pixel axes run.
  return Envelope(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

void MapView::SelectFeatures(const QRect& area) {
  const Envelope within = MapArea(area);
  for (const auto& layer : PointLayers(*map_)) {
    std::vector<int32_t> oids;
    auto cursor = layer->SearchDisplayTable(nullptr, false);
    while (auto f = cursor->NextFeature()) {
      auto point = As<Point>(f->ShapeRef());
      if (point && within.Contains(point->X(), point->Y())) oids.push_back(f->OID());
    }
    // Runs after the cursor is read through, so the selection doesn't change during the search. A
    // layer without a hit gets an empty list, which clears what it had selected.
    layer->SelectFeatures(oids);
  }
  Redraw();
}

void MapView::SelectElements(const QRect& area) {
  const Envelope within = MapArea(area);
  map_->UnselectAllElements();
  for (const auto& e : MapElements(*map_)) {
    Envelope bounds;
    e->QueryBounds(*map_->ScreenDisplay(), bounds);
    // Two boxes meet when they overlap on both axes, and touching edges count: bounds from x = 20
    // to 30 meet an area from 10 to 20. The element's bounds decide, not its outline.
    if (!bounds.IsEmpty() && bounds.XMin() <= within.XMax() && bounds.XMax() >= within.XMin() &&
        bounds.YMin() <= within.YMax() && bounds.YMax() >= within.YMin())
      map_->SelectElement(e);
  }
  Redraw();
}

// ---- PageView -------------------------------------------------------------------------------

PageView::PageView(Ref<PageLayout> layout, QWidget* parent)
    : QWidget(parent), layout_(std::move(layout)) {
  auto* poll = new QTimer(this);
  connect(poll, &QTimer::timeout, this, [this] {
    if (isVisible() && DrawnState() != drawn_) Redraw();
  });
  poll->start(kRefreshPollMs);
}

std::vector<double> PageView::DrawnState() const {
  std::vector<double> state{static_cast<double>(layout_->RefreshCount())};
  for (const auto& element : layout_->Elements()) {
    const auto frame = As<IMapFrame>(element);
    const Ref<Map> map = frame ? frame->Map() : nullptr;
    if (!map) continue;
    const auto& t = *map->Screen()->DisplayTransformation();
    const auto shown = t.VisibleBounds();
    state.insert(state.end(),
                 {static_cast<double>(map->RefreshCount()), shown->XMin(), shown->YMin(),
                  shown->XMax(), shown->YMax(), t.Scale(), t.ReferenceScale()});
  }
  return state;
}

void PageView::Redraw() {
  drawn_ = DrawnState();
  // An element that cannot be drawn costs only itself; nothing thrown while painting may end
  // the window: a page that cannot be drawn at all keeps its last picture.
  try {
    std::vector<std::string> failures;
    image_ = qt::ToImage(RenderPageLayout(*layout_, failures));
    problem_ = NotDrawn(failures);
  } catch (const Error& e) {
    problem_ = e.Description();
  } catch (const std::exception& e) {
    problem_ = e.what();
  }
  if (image_.isNull()) {
    image_ = QImage(1, 1, QImage::Format_RGB32);
    image_.fill(Qt::white);
  }
  setToolTip(qt::Q(problem_));
  update();
}

QRect PageView::PageArea() const {
  const QSize fitted = image_.size().scaled(size() - QSize(16, 16), Qt::KeepAspectRatio);
  return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

// The maps may have changed while the map view was shown.
void PageView::showEvent(QShowEvent*) { Redraw(); }

void PageView::paintEvent(QPaintEvent*) {
  if (image_.isNull()) Redraw();
  QPainter p(this);
  p.fillRect(rect(), QColor(128, 128, 128));
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(PageArea(), image_);
}

}  // namespace host
