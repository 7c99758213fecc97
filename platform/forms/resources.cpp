// The resource bitmaps, drawn with cairo: small pictures on a one-colour background, in the
// host's classic colours.
#include "platform/forms/resources.h"

#include <cmath>
#include <functional>
#include <iterator>

#include "platform/display/canvas.h"
#include "platform/forms/design.h"

namespace platform {

namespace {

// A drawing aid over a picture: pixel coordinates, y downwards, colours as RGB numbers.
class Pen {
 public:
  // The context is borrowed, not owned, and must outlive the pen.
  explicit Pen(cairo_t* cr) : cr_(cr) {}
  void Colour(int32_t rgb) {
    // Red is the low byte and cairo wants channels from 0 to 1: 0x800000 gives red 0, green 0 and
    // blue 128/255.
    cairo_set_source_rgb(cr_, (rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         ((rgb >> 16) & 0xFF) / 255.0);
  }
  void Fill(double x, double y, double w, double h, int32_t rgb) {
    Colour(rgb);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_fill(cr_);
  }
  // A one-pixel outline of the pixels x .. x + w - 1, y .. y + h - 1.
  void Frame(double x, double y, double w, double h, int32_t rgb) {
    Colour(rgb);
    cairo_set_line_width(cr_, 1);
    // Cairo centres a stroke on its path, so the half-pixel shift makes the line fill whole
    // pixels. With x = 3 and w = 10 the path runs from 3.5 to 12.5 and covers pixels 3 to 12.
    cairo_rectangle(cr_, x + 0.5, y + 0.5, w - 1, h - 1);
    cairo_stroke(cr_);
  }
  void Line(double x1, double y1, double x2, double y2, int32_t rgb, double width = 1) {
    Colour(rgb);
    cairo_set_line_width(cr_, width);
    cairo_move_to(cr_, x1, y1);
    cairo_line_to(cr_, x2, y2);
    cairo_stroke(cr_);
  }
  void Polygon(std::initializer_list<std::pair<double, double>> points, int32_t rgb) {
    Colour(rgb);
    // With no current point the first line_to acts as a move_to. This relies on an empty path,
    // which the other methods leave because fill and stroke clear it.
    for (const auto& [x, y] : points) cairo_line_to(cr_, x, y);
    cairo_close_path(cr_);
    cairo_fill(cr_);
  }
  void Disc(double cx, double cy, double r, int32_t rgb) {
    Colour(rgb);
    cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr_);
  }
  void Arc(double cx, double cy, double r, double from, double to, int32_t rgb, double width) {
    Colour(rgb);
    cairo_set_line_width(cr_, width);
    // Angles are in radians and run clockwise, as y grows downwards: from M_PI to 2 * M_PI is the
    // upper half of the circle.
    cairo_arc(cr_, cx, cy, r, from, to);
    cairo_stroke(cr_);
  }
  cairo_t* get() const { return cr_; }

 private:
  cairo_t* cr_;
};

// Red is the low byte in these numbers, so kRed is 0x0000FF and kBlue is 0xFF0000.
constexpr int32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kGrey = 0x808080;
constexpr int32_t kSilver = 0xC0C0C0, kRed = 0x0000FF, kNavy = 0x800000;
constexpr int32_t kBlue = 0xFF0000, kGreen = 0x008000, kYellow = 0x00FFFF;
constexpr int32_t kTeal = 0x808000, kOlive = 0x008080, kMaroon = 0x000080;

// Three bars of a chart standing on a base line, the command's emblem.
void Bars(Pen& p, double x, double y, double scale) {
  // Offset and height add up to 14 in each bar (7 + 7, 2 + 12, 5 + 9), so all stand on the base
  // line, which covers 14 to 15 in scaled units.
  p.Fill(x + 1 * scale, y + 7 * scale, 3 * scale, 7 * scale, kRed);
  p.Fill(x + 5 * scale, y + 2 * scale, 3 * scale, 12 * scale, kBlue);
  p.Fill(x + 9 * scale, y + 5 * scale, 3 * scale, 9 * scale, kGreen);
  p.Line(x, y + 14.5 * scale, x + 14 * scale, y + 14.5 * scale, kBlack, scale);
}

// The command's button: four bars on a black axis beside a ticked vertical axis, over a white
// grid ruled in silver. Whole-pixel rectangles only, so every pixel is one of the 16 colours.
void CommandButton(Pen& p) {
  // Grid lines fall on 3, 7 and so on up to 31. The axes come later because the horizontal one, at
  // 27, has to cover a grid line.
  for (int i = 3; i < 32; i += 4) {
    p.Fill(i, 0, 1, 32, kSilver);
    p.Fill(0, i, 32, 1, kSilver);
  }
  p.Fill(4, 1, 1, 27, kBlack);   // vertical axis
  p.Fill(4, 27, 28, 1, kBlack);  // horizontal axis
  // The ticks run from 3 to 23 in the grid's step, so each meets a grid line.
  for (int y = 3; y < 27; y += 4) p.Fill(2, y, 2, 1, kBlack);
  const int32_t colours[] = {kRed, kBlue, kMagenta, kGreen};
  const int heights[] = {14, 22, 10, 18};
  // Bars start at x = 7, 13, 19 and 25 and are 5 wide, which leaves one pixel between them. Their
  // last row is 26, directly above the axis; the tallest begins at 27 - 22 = 5.
  for (int i = 0; i < 4; ++i) p.Fill(7 + 6 * i, 27 - heights[i], 5, heights[i], colours[i]);
}

void Padlock(Pen& p, bool locked) {
  // The shackle: closed over the body, or swung open to the right.
  const double dx = locked ? 0 : 3;
  p.Arc(8 + dx, 6, 3, M_PI, 2 * M_PI, kGrey, 2);
  // When unlocked, this leg starts and ends at y = 6 and draws nothing under cairo's default butt
  // caps, so the left end of the shackle hangs free.
  p.Line(5 + dx, 6, 5 + dx, locked ? 8 : 6, kGrey, 2);
  p.Line(11 + dx, 6, 11 + dx, 8, kGrey, 2);
  p.Fill(3, 8, 10, 7, locked ? kOlive : 0x00C0C0);
  p.Frame(3, 8, 10, 7, kBlack);
  p.Fill(7, 10, 2, 3, kBlack);
}

void Arrow(Pen& p, bool up) {
  if (up) {
    // The two arrows mirror each other: each y here is 16 minus the y of the down arrow, so a
    // change to one needs the same change in the other.
    p.Polygon({{8, 2}, {14, 9}, {10.5, 9}, {10.5, 14}, {5.5, 14}, {5.5, 9}, {2, 9}}, kNavy);
  } else {
    p.Polygon({{8, 14}, {14, 7}, {10.5, 7}, {10.5, 2}, {5.5, 2}, {5.5, 7}, {2, 7}}, kNavy);
  }
}

void Refresh(Pen& p) {
  // The arc runs clockwise from the lower right, through the bottom and left, to just past the
  // top, where the arrowhead sits on its end.
  p.Arc(8, 8, 5, 0.3 * M_PI, 1.6 * M_PI, kGreen, 2);
  p.Polygon({{11.5, 0.5}, {12.5, 6}, {7, 4.5}}, kGreen);
}

void Calculator(Pen& p) {
  p.Fill(3, 1, 10, 14, kGrey);
  p.Frame(3, 1, 10, 14, kBlack);
  p.Fill(5, 3, 6, 3, 0xC0FFC0);
  // The keys are single pixels at x = 5, 7, 9 and y = 8, 10, 12.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) p.Fill(5 + 2 * c, 8 + 2 * r, 1, 1, kWhite);
}

void Floppy(Pen& p) {
  // Keeps to pixels 1 to 10 both ways, which leaves the lower right corner for the emblem that
  // Shapes, LegendBoxes or Sliders draws over it.
  p.Fill(1, 1, 10, 10, kNavy);
  p.Fill(3, 1, 6, 4, kWhite);
  p.Fill(3, 7, 6, 4, kSilver);
}

void Folder(Pen& p) {
  p.Fill(1, 3, 5, 2, 0x00C0C0);
  p.Fill(1, 4, 11, 7, kYellow);
  p.Frame(1, 4, 11, 7, kOlive);
}

void Shapes(Pen& p) {
  p.Disc(11, 11, 3, kRed);
  p.Fill(8, 12, 7, 3, kBlue);
}

void Sliders(Pen& p) {
  // The half coordinate puts the line on pixel row 10 alone; the knob below covers rows 9 to 11
  // and so sits centred on it.
  p.Line(8, 10.5, 15, 10.5, kBlack);
  p.Line(8, 13.5, 15, 13.5, kBlack);
  p.Fill(10, 9, 2, 3, kRed);
  p.Fill(13, 12, 2, 3, kRed);
}

void LegendBoxes(Pen& p) {
  p.Fill(8, 8, 3, 3, kRed);
  p.Line(12, 9.5, 15, 9.5, kBlack);
  p.Fill(8, 12, 3, 3, kGreen);
  p.Line(12, 13.5, 15, 13.5, kBlack);
}

void RedCross(Pen& p, double x, double y, double s) {
  p.Line(x, y, x + s, y + s, kRed, 2);
  p.Line(x + s, y, x, y + s, kRed, 2);
}

void Identify(Pen& p) {
  p.Disc(8, 8, 7, kBlue);
  p.Fill(7, 3, 2, 2, kWhite);
  p.Fill(7, 6, 2, 7, kWhite);
}

void RemoveLabels(Pen& p) {
  Bars(p, 0, 0, 0.7);
  p.Fill(9, 1, 6, 2, kBlack);
  p.Fill(9, 4, 4, 2, kBlack);
  RedCross(p, 9, 8, 6);
}

void FieldsDelete(Pen& p) {
  p.Fill(1, 2, 12, 11, kWhite);
  p.Frame(1, 2, 12, 11, kBlack);
  p.Fill(1, 2, 12, 3, kTeal);
  p.Line(5.5, 2, 5.5, 13, kBlack);
  p.Line(9.5, 2, 9.5, 13, kBlack);
  RedCross(p, 8, 8, 6);
}

void Logo(Pen& p) {
  // A framed bar chart with a leader to its feature: the program's own picture.
  p.Fill(0, 0, 96, 64, 0xF0E8E0);
  p.Frame(0, 0, 96, 64, kNavy);
  const int32_t colours[] = {kRed, kBlue, kGreen, 0x0080FF, kTeal};
  const double heights[] = {30, 44, 22, 36, 14};
  for (int i = 0; i < 5; ++i) {
    // A step of 11 and a width of 9 leave two pixels between bars, and all end at y = 52, where
    // the base line begins.
    p.Fill(30 + i * 11, 52 - heights[i], 9, heights[i], colours[i]);
    p.Frame(30 + i * 11, 52 - heights[i], 9, heights[i], kBlack);
  }
  p.Line(26, 52.5, 88, 52.5, kBlack);
  p.Line(12, 58, 30, 52, kBlack);
  // Drawn after the leader so that the disc covers its end.
  p.Disc(12, 58, 3, kMaroon);
}

void Icon(Pen& p) {
  p.Fill(0, 0, 32, 32, kSilver);
  p.Frame(0, 0, 32, 32, kGrey);
  // At scale 2 the emblem, 14 units wide and 15 high, spans 28 by 30 pixels from (2, 2).
  Bars(p, 2, 2, 2);
}

// One row of the table: the picture's identifier, its size in pixels, the colour it is filled with
// first, and the function that draws over that.
struct Resource {
  const char* id;
  int width, height;
  int32_t background;
  std::function<void(Pen&)> draw;
};

const std::vector<Resource>& Resources() {
  // The list is built on the first call only, so the face colour of that call stays in it for
  // later ones. In the entries that call two functions, the comma runs them left to right, and the
  // emblem lands on top of the floppy or folder.
  const int32_t face = ResolveColor(kSysButtonFace);
  static const std::vector<Resource> resources = {
      {"101", 32, 32, kWhite, CommandButton},
      {"LOCKED", 16, 16, kTeal, [](Pen& p) { Padlock(p, true); }},
      {"UNLOCKED", 16, 16, kTeal, [](Pen& p) { Padlock(p, false); }},
      {"UP", 16, 16, face, [](Pen& p) { Arrow(p, true); }},
      {"DOWN", 16, 16, face, [](Pen& p) { Arrow(p, false); }},
      {"CALCULATOR", 16, 16, face, Calculator},
      {"REFRESH", 16, 16, kMagenta, Refresh},
      {"IDENTIFY", 16, 16, kMagenta, Identify},
      {"REMOVE_LABELS", 16, 16, kMagenta, RemoveLabels},
      {"SAVE_GRAPHICS", 16, 16, kMagenta, [](Pen& p) { Floppy(p), Shapes(p); }},
      {"LOAD_GRAPHICS", 16, 16, kMagenta, [](Pen& p) { Folder(p), Shapes(p); }},
      {"SAVE_LEGEND", 16, 16, kMagenta, [](Pen& p) { Floppy(p), LegendBoxes(p); }},
      {"FIELDS_DELETE", 16, 16, kMagenta, FieldsDelete},
      {"SAVE_PARAM", 16, 16, kMagenta, [](Pen& p) { Floppy(p), Sliders(p); }},
      {"LOAD_PARAM", 16, 16, kMagenta, [](Pen& p) { Folder(p), Sliders(p); }},
      {"DUMMY", 16, 16, kSilver, [](Pen& p) { p.Frame(2, 2, 12, 12, kGrey); }},
      {"LOGO", 96, 64, kWhite, Logo},
      {"ICON", 32, 32, kSilver, Icon},
  };
  return resources;
}

}  // namespace

// Draws the picture anew on each call. The second argument is not used, so a bitmap and an icon of
// the same identifier come out alike.
Ref<StdPicture> LoadResPicture(const Variant& id, int16_t) {
  const std::string name = id.ToText();
  for (const Resource& r : Resources()) {
    // Matches the whole text with regard to case: "LOCKED" is found, "locked" is not.
    if (name != r.id) continue;
    Picture picture(r.width, r.height, r.background);
    CairoContext cr(picture.Surface());
    Pen pen(cr.get());
    r.draw(pen);
    // Completes the drawing before the picture is moved into the object handed out.
    cairo_surface_flush(picture.Surface());
    return New<StdPicture>(std::move(picture));
  }
  // Raise throws, so this path needs no return value.
  Raise(kErrResourceNotFound, "platform", "Resource with identifier '" + name + "' not found");
}

// Names come in table order and are the ones LoadResPicture accepts.
std::vector<std::string> ResourceNames() {
  std::vector<std::string> names;
  for (const Resource& r : Resources()) names.emplace_back(r.id);
  return names;
}

}  // namespace platform
