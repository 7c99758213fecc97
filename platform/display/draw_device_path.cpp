// Clipping of device paths to the range cairo's fixed point holds.
#include "platform/display/draw_device_path.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Beyond this no target of ours has pixels; a frame reported wider (an unbounded surface) is
// taken as this.
constexpr double kLargestFrame = 4194304.0;  // 2^22
// Curves are flattened to within a quarter pixel where they show.
constexpr double kFlatness = 0.25;
constexpr int kMaxSubdivision = 30;

bool AllWithin(const std::vector<DevicePoint>& points, const DeviceBox& box) {
  return std::all_of(points.begin(), points.end(),
                     [&](const DevicePoint& p) { return box.Contains(p); });
}

void Emit(cairo_t* cr, const std::vector<DevicePoint>& points, bool closed) {
  if (points.empty()) return;
  cairo_move_to(cr, points.front().x, points.front().y);
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
  if (closed) cairo_close_path(cr);
}

// One edge of the box as a half-plane: inside when `side` of the point is on the box's side.
struct Edge {
  int axis;    // 0: x, 1: y
  double at;   // the edge's coordinate
  bool below;  // inside is at <= `at`
  bool Inside(const DevicePoint& p) const {
    const double v = axis == 0 ? p.x : p.y;
    return below ? v <= at : v >= at;
  }
  // Where the segment from a to b crosses the edge, worked out from the end nearer to it: the
  // other may lie so far out that a step from it loses the crossing to rounding.
  DevicePoint Cross(const DevicePoint& a, const DevicePoint& b) const {
    const double va = axis == 0 ? a.x : a.y, vb = axis == 0 ? b.x : b.y;
    const bool fromA = std::abs(at - va) <= std::abs(vb - at);
    const DevicePoint& from = fromA ? a : b;
    const DevicePoint& to = fromA ? b : a;
    const double t = fromA ? (at - va) / (vb - va) : (at - vb) / (va - vb);
    DevicePoint p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    (axis == 0 ? p.x : p.y) = at;
    return p;
  }
};

// A ring clipped to the box, edge by edge; the part of the area inside stays as it was.
std::vector<DevicePoint> ClipRing(std::vector<DevicePoint> ring, const DeviceBox& box) {
  const Edge edges[] = {
      {0, box.x0, false}, {0, box.x1, true}, {1, box.y0, false}, {1, box.y1, true}};
  for (const Edge& edge : edges) {
    if (ring.empty()) break;
    std::vector<DevicePoint> out;
    out.reserve(ring.size() + 4);
    for (size_t i = 0; i < ring.size(); ++i) {
      const DevicePoint& a = ring[i];
      const DevicePoint& b = ring[(i + 1) % ring.size()];
      const bool ina = edge.Inside(a), inb = edge.Inside(b);
      if (ina) out.push_back(a);
      if (ina != inb) out.push_back(edge.Cross(a, b));
    }
    ring = std::move(out);
  }
  return ring;
}

// The part of a segment inside the box, edge by edge as a ring is clipped; false when none is.
// Each crossing is exact on its edge, so a line along an axis from far out to far out keeps its
// place in the view.
bool ClipSegment(DevicePoint& a, DevicePoint& b, const DeviceBox& box) {
  const Edge edges[] = {
      {0, box.x0, false}, {0, box.x1, true}, {1, box.y0, false}, {1, box.y1, true}};
  for (const Edge& edge : edges) {
    const bool ina = edge.Inside(a), inb = edge.Inside(b);
    if (!ina && !inb) return false;
    if (!ina) {
      a = edge.Cross(a, b);
    } else if (!inb) {
      b = edge.Cross(a, b);
    }
  }
  return true;
}

// An open polyline as the pieces of it inside the box.
void EmitClippedLine(cairo_t* cr, const std::vector<DevicePoint>& points, const DeviceBox& box) {
  bool open = false;
  DevicePoint last;
  for (size_t i = 1; i < points.size(); ++i) {
    DevicePoint a = points[i - 1], b = points[i];
    if (!ClipSegment(a, b, box)) {
      open = false;
      continue;
    }
    if (!open || a.x != last.x || a.y != last.y) cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    last = b;
    // A piece that left the box ends there.
    open = b.x == points[i].x && b.y == points[i].y;
  }
}

void EmitClipped(cairo_t* cr, const std::vector<DevicePoint>& points, bool closed,
                 const DeviceBox& box) {
  if (closed) {
    Emit(cr, ClipRing(points, box), true);
  } else if (points.size() == 1) {
    if (box.Contains(points.front())) Emit(cr, points, false);
  } else {
    EmitClippedLine(cr, points, box);
  }
}

// A cubic Bézier curve from `a` as line ends appended to `out`: finely where its control
// polygon meets the frame, as its chord where it lies wholly outside (the area between curve
// and chord is then outside too).
void Flatten(const DevicePoint& a, const DevicePoint& b, const DevicePoint& c, const DevicePoint& d,
             const DeviceBox& frame, int depth, std::vector<DevicePoint>& out) {
  const double left = std::min({a.x, b.x, c.x, d.x}), right = std::max({a.x, b.x, c.x, d.x});
  const double top = std::min({a.y, b.y, c.y, d.y}), bottom = std::max({a.y, b.y, c.y, d.y});
  const auto off = [&](const DevicePoint& p) {
    const double dx = d.x - a.x, dy = d.y - a.y, len = std::hypot(dx, dy);
    if (len == 0) return std::hypot(p.x - a.x, p.y - a.y);
    return std::abs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
  };
  if (depth >= kMaxSubdivision || !frame.Meets(left, top, right, bottom) ||
      std::max(off(b), off(c)) <= kFlatness) {
    out.push_back(d);
    return;
  }
  const auto mid = [](const DevicePoint& p, const DevicePoint& q) {
    return DevicePoint{(p.x + q.x) / 2, (p.y + q.y) / 2};
  };
  const DevicePoint ab = mid(a, b), bc = mid(b, c), cd = mid(c, d);
  const DevicePoint abc = mid(ab, bc), bcd = mid(bc, cd), m = mid(abc, bcd);
  Flatten(a, ab, abc, m, frame, depth + 1, out);
  Flatten(m, bcd, cd, d, frame, depth + 1, out);
}

}  // namespace

DeviceBox DeviceFrame(cairo_t* cr) {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  DeviceBox box;
  cairo_clip_extents(cr, &box.x0, &box.y0, &box.x1, &box.y1);
  cairo_restore(cr);
  box.x0 = std::max(box.x0, -kLargestFrame);
  box.y0 = std::max(box.y0, -kLargestFrame);
  box.x1 = std::min(box.x1, kLargestFrame);
  box.y1 = std::min(box.y1, kLargestFrame);
  return box;
}

void AddDevicePath(cairo_t* cr, const std::vector<DevicePoint>& points, bool closed,
                   const DeviceBox& frame) {
  if (points.empty()) return;
  const DeviceBox box = frame.Grown(kDeviceMarginPixels);
  if (AllWithin(points, box)) {
    Emit(cr, points, closed);
  } else {
    EmitClipped(cr, points, closed, box);
  }
}

void AddDevicePathData(cairo_t* cr, const cairo_path_t& path) {
  const DeviceBox clip = DeviceFrame(cr);
  const DeviceBox box = clip.Grown(kDeviceMarginPixels), frame = clip.Grown(1);
  // Subpath by subpath: its points as cairo gave them (curves kept), and flattened.
  struct Subpath {
    std::vector<cairo_path_data_t> data;
    std::vector<DevicePoint> flat;
    bool within = true, closed = false;
  } sub;
  const auto flush = [&] {
    if (sub.within) {
      for (size_t i = 0; i < sub.data.size();) {
        const cairo_path_data_t& h = sub.data[i];
        const cairo_path_data_t* p = &sub.data[i + 1];
        switch (h.header.type) {
          case CAIRO_PATH_MOVE_TO:
            cairo_move_to(cr, p[0].point.x, p[0].point.y);
            break;
          case CAIRO_PATH_LINE_TO:
            cairo_line_to(cr, p[0].point.x, p[0].point.y);
            break;
          case CAIRO_PATH_CURVE_TO:
            cairo_curve_to(cr, p[0].point.x, p[0].point.y, p[1].point.x, p[1].point.y, p[2].point.x,
                           p[2].point.y);
            break;
          case CAIRO_PATH_CLOSE_PATH:
            cairo_close_path(cr);
            break;
        }
        i += static_cast<size_t>(h.header.length);
      }
    } else {
      EmitClipped(cr, sub.flat, sub.closed, box);
    }
    sub.data.clear(), sub.flat.clear();
    sub.within = true, sub.closed = false;
  };
  for (int i = 0; i < path.num_data; i += path.data[i].header.length) {
    const cairo_path_data_t& h = path.data[i];
    const cairo_path_data_t* p = &path.data[i + 1];
    const int points = h.header.length - 1;
    if (h.header.type == CAIRO_PATH_MOVE_TO) flush();
    sub.data.insert(sub.data.end(), &path.data[i], &path.data[i] + h.header.length);
    for (int k = 0; k < points; ++k)
      sub.within = sub.within && box.Contains({p[k].point.x, p[k].point.y});
    switch (h.header.type) {
      case CAIRO_PATH_MOVE_TO:
      case CAIRO_PATH_LINE_TO:
        sub.flat.push_back({p[0].point.x, p[0].point.y});
        break;
      case CAIRO_PATH_CURVE_TO:
        if (!sub.flat.empty()) {
          Flatten(sub.flat.back(), {p[0].point.x, p[0].point.y}, {p[1].point.x, p[1].point.y},
                  {p[2].point.x, p[2].point.y}, frame, 0, sub.flat);
        }
        break;
      case CAIRO_PATH_CLOSE_PATH:
        sub.closed = true;
        break;
    }
  }
  flush();
}

}  // namespace platform
