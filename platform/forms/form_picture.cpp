// Pictures of forms: the classic look of the host's controls, drawn with cairo.
#include "platform/forms/form_picture.h"

#include <algorithm>
#include <cmath>

#include "platform/display/canvas.h"
#include "platform/runtime/vb.h"

namespace platform {

namespace {

// Paints a loaded form's controls into a picture with cairo, and can also list the texts that such
// a painting shows. DrawForm and FormTexts load the form, make a surface of its scaled size and
// start a Painter at the form's top level; Frame and SSTab controls send it back into
// PaintChildren for what they contain. Drawing and listing take the same path, so the listed boxes
// and wrapping agree with the picture. The painter's methods share one cairo context, whose
// selected font, clip and path carry over from call to call, so the order of calls matters. The
// free functions below the class hold the font, wrapping, column and icon rules.
constexpr int32_t kHighlight = 0xFFFFFF, kShadow = 0x808080, kDarkShadow = 0x000000;
constexpr int32_t kLight = 0xE0E0E0, kGreyText = 0x808080;

// Rounds to whole pixels, so that boxes built from the results fall on the pixel grid and edges
// stay sharp.
double Px(int32_t twips) { return std::round(twips / static_cast<double>(kTwipsPerPixel)); }

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
  double Right() const { return x + w; }
  double Bottom() const { return y + h; }
  // The size stops at zero while the corner still moves by d: a box 4 wide inset by 3 has width 0,
  // not -2.
  Box Inset(double d) const {
    return {x + d, y + d, std::max(0.0, w - 2 * d), std::max(0.0, h - 2 * d)};
  }
};

// A surface of the picture with its mask colour made transparent; owned by the caller.
cairo_surface_t* MaskedSurface(const Picture& picture, int32_t maskRgb) {
  cairo_surface_t* s =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.Width(), picture.Height());
  // Cairo wants a flush before its pixels are touched directly and a mark_dirty afterwards, else
  // it may work from stale contents.
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < picture.Height(); ++y) {
    // Rows are stepped by the stride, which cairo chooses and which need not be width times four.
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < picture.Width(); ++x) {
      const int32_t rgb = picture.Pixel(x, y);
      const uint32_t a = picture.Alpha(x, y);
      // The picture's colours hold red in the low byte, cairo's hold blue there, so the two change
      // places: 0x0000FF with alpha 255 becomes 0xFFFF0000. A pixel equal to the mask becomes 0,
      // fully transparent.
      row[x] = rgb == maskRgb ? 0u
                              : (a << 24) | ((uint32_t(rgb) & 0xFF) << 16) |
                                    (uint32_t(rgb) & 0xFF00) | ((uint32_t(rgb) >> 16) & 0xFF);
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

// Both the Painter and FormTextWidth choose their font here, which keeps measured widths equal to
// drawn ones.
void SelectFormFont(cairo_t* cr, const StdFont& font) {
  cairo_select_font_face(cr, ToValidUtf8(FormFontFace(font)).c_str(),
                         font.Italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         font.Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, FormFontPixels(font));
}

// Measures with the font now selected in cr. The advance, unlike the ink width, counts blanks at
// the ends of the text.
double AdvanceOf(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, ToValidUtf8(text).c_str(), &e);
  return e.x_advance;
}

// Draws through a context it does not own. With a texts list it also records each non-empty text
// it draws; without one it only draws.
class Painter {
 public:
  Painter(Form& form, cairo_t* cr, std::vector<FormText>* texts = nullptr)
      : form_(form), cr_(cr), texts_(texts) {}

  // Paints the controls whose container is the given one; nullptr stands for the form itself. ox
  // and oy are the container's corner in pixels, to which the controls' own positions are added.
  void PaintChildren(const Control* container, double ox, double oy) {
    // The graphical controls lie under the windowed ones of the same container.
    for (int pass = 0; pass < 2; ++pass)
      for (Control* c : form_.Controls()) {
        // Pass 0 lets only graphical controls through and pass 1 only the others, so a Label never
        // covers a TextBox beside it, whatever their order in the list.
        if (c->Container() != container || !c->Shown() || Graphical(*c) != (pass == 0)) continue;
        const Box b{ox + Px(c->Left()), oy + Px(c->Top()), Px(c->Width()), Px(c->Height())};
        // Restores clip, transform, line width and font after each control. Well relies on this,
        // as it sets a clip and never lifts it.
        CairoSave save(cr_);
        cairo_new_path(cr_);  // cairo keeps the path across a save; each control starts anew
        // Text stores this pointer with each text it records.
        current_ = c;
        Paint(*c, b, ox, oy);
      }
  }

 private:
  static bool Graphical(const Control& c) {
    switch (c.Kind()) {
      case ControlKind::Label:
      case ControlKind::Line:
      case ControlKind::Shape:
      case ControlKind::Image:
        return true;
      default:
        return false;
    }
  }

  // Picks the painter by Kind, and the casts rest on Kind telling the true type. Only a Line needs
  // ox and oy, since its ends are given relative to the container and not as a box.
  void Paint(Control& c, const Box& b, double ox, double oy) {
    switch (c.Kind()) {
      case ControlKind::Label:
        return PaintLabel(static_cast<Label&>(c), b);
      case ControlKind::Frame:
        PaintFrame(static_cast<Frame&>(c), b);
        // The children come after the frame's own background, which would otherwise paint over
        // them. Their offsets count from the frame's corner.
        PaintChildren(&c, b.x, b.y);
        // Painting the children left current_ on the last of them, so it is set back to the
        // container.
        current_ = &c;
        return;
      case ControlKind::TextBox:
      case ControlKind::MSTextBox:
        return PaintTextBox(static_cast<TextBox&>(c), b);
      case ControlKind::CommandButton:
        return PaintButton(static_cast<CommandButton&>(c), b);
      case ControlKind::OptionButton:
      case ControlKind::MSOptionButton:
      case ControlKind::CheckBox:
      case ControlKind::MSCheckBox:
        return PaintMark(c, b);
      case ControlKind::MSToggleButton:
        // A toggle button is held as a CheckBox and differs only in how it is painted.
        return PaintToggle(static_cast<CheckBox&>(c), b);
      case ControlKind::MSSpinButton:
        return PaintSpin(b);
      case ControlKind::ComboBox:
      case ControlKind::MSComboBox:
        return PaintCombo(static_cast<ComboBox&>(c), b);
      case ControlKind::ListBox:
      case ControlKind::MSListBox:
        return PaintListBox(static_cast<ListBox&>(c), b);
      case ControlKind::ListView:
        return PaintListView(static_cast<ListView&>(c), b);
      case ControlKind::SSTab:
        PaintTabs(static_cast<SSTab&>(c), b);
        PaintChildren(&c, b.x, b.y);
        current_ = &c;
        return;
      case ControlKind::Line:
        return PaintLine(static_cast<LineControl&>(c), ox, oy);
      case ControlKind::Shape:
        return PaintShape(static_cast<Shape&>(c), b);
      case ControlKind::Image: {
        auto& image = static_cast<Image&>(c);
        // The -1 means no mask colour; an unstretched image sits at the top left of its box.
        if (image.Picture()) DrawPicture(*image.Picture(), b, image.Stretch(), -1, false);
        return;
      }
      case ControlKind::ImageList:
      case ControlKind::Menu:
      case ControlKind::CommonDialog:
        return;  // no appearance
    }
  }

  // ---- Primitives -------------------------------------------------------------------------

  void Colour(int32_t oleColor) {
    // Red is the low byte, so 0x6A240A means red 0x0A, green 0x24 and blue 0x6A, a dark blue.
    const int32_t rgb = ResolveColor(oleColor);
    cairo_set_source_rgb(cr_, (rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         ((rgb >> 16) & 0xFF) / 255.0);
  }
  void Fill(const Box& b, int32_t color) {
    Colour(color);
    cairo_rectangle(cr_, b.x, b.y, b.w, b.h);
    cairo_fill(cr_);
  }
  // A filled rectangle one pixel high, not a stroke: a stroke along a whole coordinate would
  // straddle two pixel rows and blur. x2 is exclusive.
  void HLine(double x1, double x2, double y, int32_t color) {
    Colour(color);
    cairo_rectangle(cr_, x1, y, x2 - x1, 1);
    cairo_fill(cr_);
  }
  void VLine(double x, double y1, double y2, int32_t color) {
    Colour(color);
    cairo_rectangle(cr_, x, y1, 1, y2 - y1);
    cairo_fill(cr_);
  }
  // One ring of a 3D border: top and left in one colour, bottom and right in the other.
  void Ring(const Box& b, int32_t topLeft, int32_t bottomRight) {
    // A box under two pixels either way has no room for two opposite edges.
    if (b.w < 2 || b.h < 2) return;
    HLine(b.x, b.Right() - 1, b.y, topLeft);
    VLine(b.x, b.y, b.Bottom() - 1, topLeft);
    // The top and left lines stop one pixel short, and these two run the full length, so the top
    // right and bottom left corners take the bottom-right colour.
    HLine(b.x, b.Right(), b.Bottom() - 1, bottomRight);
    VLine(b.Right() - 1, b.y, b.Bottom(), bottomRight);
  }
  // Two nested rings, light at the top left and dark at the bottom right, make a border two pixels
  // thick. Sunken turns the light round.
  void Raised(const Box& b) {
    Ring(b, kHighlight, kDarkShadow);
    Ring(b.Inset(1), kLight, kShadow);
  }
  void Sunken(const Box& b) {
    Ring(b, kShadow, kHighlight);
    Ring(b.Inset(1), kDarkShadow, kLight);
  }

  void SelectFont(const StdFont& font) { SelectFormFont(cr_, font); }
  double TextWidth(const std::string& text) { return AdvanceOf(cr_, text); }
  // Measures the font selected at the moment, so SelectFont has to come first.
  double LineHeight() {
    cairo_font_extents_t fe;
    cairo_font_extents(cr_, &fe);
    return std::ceil(fe.ascent + fe.descent);
  }

  // Text in a box: aligned (0 left, 1 right, 2 centre), centred vertically unless top is
  // set, clipped to the box. A text that may wrap does so at blanks where the box holds two
  // lines or more, as the host's multi-line controls do; else it stays on its line and is
  // cut at the box's end.
  void Text(const std::string& text, const Box& b, const StdFont& font, int32_t color,
            int align = 0, bool wrap = false, bool top = false) {
    // Returning here also keeps empty texts and texts in empty boxes out of the recorded list.
    if (text.empty() || b.w <= 0 || b.h <= 0) return;
    CairoSave save(cr_);
    cairo_rectangle(cr_, b.x, b.y, b.w, b.h);
    cairo_clip(cr_);
    SelectFont(font);
    cairo_font_extents_t fe;
    cairo_font_extents(cr_, &fe);
    const double lh = std::ceil(fe.ascent + fe.descent);
    wrap = wrap && b.h >= 2 * lh;
    if (texts_) {
      // What shows of the box: a list's column past the list's end shows in part.
      double x1, y1, x2, y2;
      // The extents are the box cut by any clip already set: a column from 80 to 130 in a list
      // whose inside ends at 100 is recorded 20 wide. The text itself is recorded whole, before
      // wrapping.
      cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
      texts_->push_back({current_, text, font, x1, y1, x2 - x1, y2 - y1, wrap, lh});
    }
    // Wrapping measures with the selected font, so it must stay after SelectFont.
    std::vector<std::string> lines =
        wrap ? WrapText(text, b.w, [this](const std::string& t) { return TextWidth(t); })
             : std::vector<std::string>{text};
    // Centres the block of lines: two lines of 14 in a box of 40 start 6 down. A block taller than
    // the box starts at its top, so the first lines show and the last are cut.
    double y = top ? b.y : b.y + std::max(0.0, (b.h - lh * static_cast<double>(lines.size())) / 2);
    Colour(color);
    for (const auto& line : lines) {
      const double w = TextWidth(line);
      const double x = align == 2 ? b.x + (b.w - w) / 2 : align == 1 ? b.Right() - w : b.x;
      // cairo_move_to sets the baseline, hence the ascent added to the line's top. Rounding puts
      // each line's start on a whole pixel.
      cairo_move_to(cr_, std::round(x), std::round(y + fe.ascent));
      cairo_show_text(cr_, ToValidUtf8(line).c_str());
      y += lh;
    }
  }
  // A picture in a box: at its size centred (or at the top left), or stretched to the box;
  // pixels of the mask colour are left out when one is given.
  void DrawPicture(const StdPicture& picture, const Box& b, bool stretch, int32_t maskRgb,
                   bool centre) {
    const Picture& p = picture.Image();
    // Either way this method holds one reference of its own, a new surface or an added count on
    // the picture's, and the single destroy at the end matches both.
    cairo_surface_t* s =
        maskRgb >= 0 ? MaskedSurface(p, maskRgb) : cairo_surface_reference(p.Surface());
    CairoSave save(cr_);
    cairo_rectangle(cr_, b.x, b.y, b.w, b.h);
    cairo_clip(cr_);
    // The clip is set before the scaling, so it stays in the box's own pixels. A picture 16 wide
    // in a box 32 wide is scaled by 2; the transform goes away with the saved state.
    if (stretch) {
      cairo_translate(cr_, b.x, b.y);
      cairo_scale(cr_, b.w / p.Width(), b.h / p.Height());
      cairo_set_source_surface(cr_, s, 0, 0);
    } else {
      // A picture larger than the box gets a negative offset when centred, so its middle shows and
      // the clip cuts its sides.
      const double x = centre ? std::round(b.x + (b.w - p.Width()) / 2) : b.x;
      const double y = centre ? std::round(b.y + (b.h - p.Height()) / 2) : b.y;
      cairo_set_source_surface(cr_, s, x, y);
    }
    cairo_paint(cr_);
    cairo_surface_destroy(s);
  }

  // The base is twice size wide and the height is size, centred on cy. Size 4 at (10, 10) pointing
  // down has its corners at (6, 8), (14, 8) and (10, 12).
  void Triangle(double cx, double cy, double size, bool down, int32_t color) {
    Colour(color);
    const double d = down ? 1 : -1;
    cairo_move_to(cr_, cx - size, cy - d * size / 2);
    cairo_line_to(cr_, cx + size, cy - d * size / 2);
    cairo_line_to(cr_, cx, cy + d * size / 2);
    cairo_close_path(cr_);
    cairo_fill(cr_);
  }

  // A control that is disabled in its context shows grey text whatever its own colour.
  int32_t TextColor(const Control& c, int32_t color) {
    return c.EnabledInContext() ? color : kGreyText;
  }

  // ---- Controls ---------------------------------------------------------------------------

  void PaintLabel(Label& l, const Box& b) {
    // With any other BackStyle nothing is filled, and what was painted beneath shows through the
    // label.
    if (l.BackStyle() == 1) Fill(b, l.BackColor());
    Text(l.Caption(), b, l.Font(), TextColor(l, l.ForeColor()),
         l.Alignment() == 1   ? 1
         : l.Alignment() == 2 ? 2
                              : 0,
         true, true);
  }

  void PaintFrame(Frame& f, const Box& b) {
    Fill(b, f.BackColor());
    SelectFont(f.Font());
    const double th = LineHeight();
    // The border starts half a line down, so the caption sits across its top edge: a line height
    // of 15 puts the border 7 below the box's top.
    const double top = f.Caption().empty() ? b.y : b.y + std::floor(th / 2);
    const Box border{b.x, top, b.w, b.Bottom() - top};
    // Two rings with their colours swapped give an etched groove and not a raised or sunken edge.
    Ring(border, kShadow, kHighlight);
    Ring(border.Inset(1), kHighlight, kShadow);
    if (f.Caption().empty()) return;
    // Two pixels of room on either side of the text, limited so that a long caption leaves some of
    // the top border in view.
    const double w = std::min(TextWidth(f.Caption()) + 4, b.w - 12);
    const Box caption{b.x + 7, b.y, w, th};
    // Blanks the piece of border behind the caption, so it must come after the rings and before
    // the text.
    Fill(caption, f.BackColor());
    Text(f.Caption(), {caption.x + 2, caption.y, caption.w - 2, caption.h}, f.Font(),
         TextColor(f, f.ForeColor()));
  }

  void PaintTextBox(TextBox& t, const Box& b) {
    Fill(b, t.BackColor());
    Sunken(b);
    // MultiLine decides both wrapping and position: a single line is centred vertically, several
    // start at the top.
    Text(t.Text(), {b.x + 4, b.y + 2, b.w - 7, b.h - 4}, t.Font(), TextColor(t, t.ForeColor()), 0,
         t.MultiLine(), t.MultiLine());
  }

  // A picture and a caption on a button face: the picture alone centred, or above the caption.
  void ButtonFace(const Control& c, const Box& inner, const std::string& caption,
                  const StdFont& font, const StdPicture* picture, int32_t mask, int32_t color) {
    // Without a caption the picture is centred in the whole face; with one it keeps to the top and
    // the caption takes the space left below it.
    if (picture && caption.empty()) return DrawPicture(*picture, inner, false, mask, true);
    Box textBox = inner;
    if (picture) {
      const double ph = picture->Height();
      DrawPicture(*picture, {inner.x, inner.y + 2, inner.w, ph}, false, mask, true);
      textBox = {inner.x, inner.y + ph + 2, inner.w, inner.h - ph - 2};
    }
    Text(caption, textBox, font, TextColor(c, color), 2, true);
  }

  void PaintButton(CommandButton& c, const Box& b) {
    // The button's own BackColor counts only with Style 1; otherwise the system's button face is
    // used.
    Fill(b, c.Style() == 1 ? c.BackColor() : kSysButtonFace);
    Raised(b);
    ButtonFace(c, b.Inset(3), c.Caption(), c.Font(), c.Picture().get(),
               c.UseMaskColor() ? c.MaskColor() : -1, kSysButtonText);
  }

  // Ticked is shown by a sunken border and a light fixed fill in place of the raised border and
  // the control's BackColor.
  void PaintToggle(CheckBox& t, const Box& b) {
    Fill(b, t.Ticked() ? 0xE8E8E8 : t.BackColor());
    if (t.Ticked()) {
      Sunken(b);
    } else {
      Raised(b);
    }
    const double shift = t.Ticked() ? 1 : 0;
    ButtonFace(t, b.Inset(3 - shift).Inset(0), t.Caption(), t.Font(), t.Picture().get(), -1,
               t.ForeColor());
  }

  // Serves option buttons and check boxes alike, reading what they share by property name because
  // the two are different classes.
  void PaintMark(Control& c, const Box& b) {
    const bool option =
        c.Kind() == ControlKind::OptionButton || c.Kind() == ControlKind::MSOptionButton;
    const Variant value = c.Property("Value");
    Fill(b, c.Property("BackColor").ToLong());
    const double s = 13;
    // A square of 13 at the left edge, centred vertically: in a control 17 high it starts 2 down.
    const Box mark{b.x, std::round(b.y + (b.h - s) / 2), s, s};
    const int32_t field = c.EnabledInContext() ? kSysWindow : kSysButtonFace;
    if (option) {
      const double cx = mark.x + 6.5, cy = mark.y + 6.5;
      Colour(kShadow);
      // Cairo's y axis points down, so the angles run clockwise and this arc passes through the
      // left and the top. The highlight arc takes the other half, giving the circle a sunken look.
      cairo_arc(cr_, cx, cy, 6, 0.75 * M_PI, 1.75 * M_PI);
      cairo_set_line_width(cr_, 1);
      cairo_stroke(cr_);
      Colour(kHighlight);
      cairo_arc(cr_, cx, cy, 6, -0.25 * M_PI, 0.75 * M_PI);
      cairo_stroke(cr_);
      Colour(field);
      // The field is filled after the outer arcs and before the inner dark one, which would
      // otherwise be half covered by it.
      cairo_arc(cr_, cx, cy, 5, 0, 2 * M_PI);
      cairo_fill(cr_);
      Colour(kDarkShadow);
      cairo_arc(cr_, cx, cy, 5, 0.75 * M_PI, 1.75 * M_PI);
      cairo_stroke(cr_);
      if (value.ToBool()) {
        Colour(TextColor(c, kDarkShadow));
        cairo_arc(cr_, cx, cy, 2, 0, 2 * M_PI);
        cairo_fill(cr_);
      }
    } else {
      // Null or an Integer 2 is the third, undecided state. It shows a grey tick on a grey field,
      // even when the control is enabled.
      const bool grey = value.IsNull() || (value.Type() == VarType::Integer && value.ToLong() == 2);
      Fill(mark, grey ? kSysButtonFace : field);
      Sunken(mark);
      if (grey || static_cast<CheckBox&>(c).Ticked()) {
        Colour(grey ? kShadow : TextColor(c, kDarkShadow));
        cairo_set_line_width(cr_, 2);
        cairo_move_to(cr_, mark.x + 3, mark.y + 6);
        cairo_line_to(cr_, mark.x + 5.5, mark.y + 9);
        cairo_line_to(cr_, mark.x + 10, mark.y + 3.5);
        cairo_stroke(cr_);
      }
    }
    StdFont font;
    font.Name = c.Property("FontName").ToText();
    font.Size = c.Property("FontSize").ToDouble();
    font.Bold = c.Property("FontBold").ToBool();
    // The caption starts 4 pixels past the mark, 17 from the control's left, and wraps when the
    // control is high enough for two lines.
    Text(c.Property("Caption").ToText(), {mark.Right() + 4, b.y, b.Right() - mark.Right() - 4, b.h},
         font, TextColor(c, c.Property("ForeColor").ToLong()), 0, true);
  }

  void PaintSpin(const Box& b) {
    // Taller or square controls are split into upper and lower halves, wider ones into left and
    // right. The first half is rounded down and the second takes the rest, so a height of 25 gives
    // 12 and 13.
    const bool vertical = b.h >= b.w;
    const Box first = vertical ? Box{b.x, b.y, b.w, std::floor(b.h / 2)}
                               : Box{b.x, b.y, std::floor(b.w / 2), b.h};
    const Box second = vertical ? Box{b.x, first.Bottom(), b.w, b.h - first.h}
                                : Box{first.Right(), b.y, b.w - first.w, b.h};
    for (const Box& half : {first, second}) {
      Fill(half, kSysButtonFace);
      Raised(half);
    }
    // A quarter of the half's shorter side, but at least 2 so that the arrow stays visible: a half
    // of 16 by 12 gives 3.
    const double size = std::max(2.0, std::min(first.w, first.h) / 4);
    Triangle(first.x + first.w / 2, first.y + first.h / 2, size, false, kDarkShadow);
    Triangle(second.x + second.w / 2, second.y + second.h / 2, size, true, kDarkShadow);
  }

  void PaintCombo(ComboBox& c, const Box& b) {
    // Only the field is painted, at most 21 pixels high; any height beyond that is left untouched.
    const double fieldHeight = std::min(b.h, 21.0);
    const Box field{b.x, b.y, b.w, fieldHeight};
    Fill(field, c.EnabledInContext() ? c.BackColor() : kSysButtonFace);
    Sunken(field);
    // A ComboBox has its drop button in every case, and the test stops there; the property is
    // asked for only on the other kind, where 0 hides the button.
    const bool button =
        c.Kind() == ControlKind::ComboBox || c.Property("ShowDropButtonWhen").ToLong() != 0;
    const double bw = button ? 16 : 0;
    if (button) {
      // The button lies inside the two pixels of sunken border, and the text's width is reduced by
      // bw to stay clear of it.
      const Box drop{field.Right() - 2 - bw, field.y + 2, bw, field.h - 4};
      Fill(drop, kSysButtonFace);
      Raised(drop);
      Triangle(drop.x + drop.w / 2, drop.y + drop.h / 2, 3.5, true, TextColor(c, kDarkShadow));
    }
    Text(c.Text(), {field.x + 4, field.y + 2, field.w - 8 - bw, field.h - 4}, c.Font(),
         TextColor(c, c.ForeColor()));
  }

  // The sunken field of a list, clipped to its inside (the painting of each control runs
  // with cairo's state saved), and the font selected.
  Box Well(const Box& b, int32_t backColor, const StdFont& font) {
    // The border has to be drawn before the clip is set, as the clip would cut it away. Clip and
    // font stay in force for the caller, which paints its rows and measures its line height under
    // them.
    Fill(b, backColor);
    Sunken(b);
    const Box inner = b.Inset(2);
    cairo_rectangle(cr_, inner.x, inner.y, inner.w, inner.h);
    cairo_clip(cr_);
    SelectFont(font);
    return inner;
  }

  void PaintListBox(ListBox& l, const Box& b) {
    const Box inner = Well(b, l.BackColor(), l.Font());
    // Uses the font Well has just selected, plus one pixel between rows.
    const double rh = LineHeight() + 1;
    const std::vector<double> widths = ListColumnPixels(l, inner.w);
    for (int32_t r = 0; r < l.ListCount(); ++r) {
      const Box row{inner.x, inner.y + r * rh, inner.w, rh};
      // Only rows that start below the inside are dropped; a last row that fits in part is still
      // drawn and the clip cuts it.
      if (row.y > inner.Bottom()) break;
      const bool selected = l.Selected(r);
      if (selected) Fill(row, 0x6A240A);
      double x = row.x + 2;
      for (size_t c = 0; c < widths.size(); ++c) {
        // A column of no width is hidden, but c still counts it, so the later columns keep their
        // own data.
        if (widths[c] <= 0) continue;
        const Variant& v = l.List(r, static_cast<int32_t>(c));
        // A Null cell becomes an empty string, which Text then leaves out.
        Text(v.IsNull() ? std::string() : v.ToText(), {x, row.y, widths[c] - 2, row.h}, l.Font(),
             selected ? kHighlight : TextColor(l, l.ForeColor()));
        x += widths[c];
      }
    }
  }

  void PaintListView(ListView& v, const Box& b) {
    const Box inner = Well(b, v.BackColor(), v.Font());
    const double th = LineHeight();
    const double hh = th + 6;
    const auto& columns = v.ColumnHeaders();
    // Headers.
    double x = inner.x;
    for (int32_t c = 1; c <= columns.Count(); ++c) {
      const ColumnHeader& h = columns.Item(c);
      const double w = Px(h.Width());
      if (w <= 0) continue;
      const Box cell{x, inner.y, w, hh};
      Fill(cell, kSysButtonFace);
      Raised(cell);
      Text(h.Text(), {cell.x + 4, cell.y, cell.w - 7, cell.h}, v.Font(), kSysButtonText);
      x += w;
    }
    // Carries the header strip on to the right edge when the columns end before it.
    if (x < inner.Right()) {
      const Box rest{x, inner.y, inner.Right() - x, hh};
      Fill(rest, kSysButtonFace);
      Raised(rest);
    }
    // Rows: the small icon in the first column, then the texts.
    const ImageList* icons = v.SmallIcons();
    const double iconW = icons ? icons->ImageWidth() : 0, iconH = icons ? icons->ImageHeight() : 0;
    // The row fits the taller of text and icon: with a text height of 13 and icons 16 high it is
    // 17. Without an icon list the text alone decides.
    const double rh = std::max(th + 2, iconH + 1);
    const int32_t mask = icons && icons->UseMaskColor() ? icons->MaskColor() : -1;
    const auto& items = v.ListItems();
    for (int32_t i = 1; i <= items.Count(); ++i) {
      const ListItem& item = items.Item(i);
      // Items count from 1 and lie below the header, so item 1 starts at inner.y + hh.
      const double y = inner.y + hh + (i - 1) * rh;
      if (y > inner.Bottom()) break;
      double cx = inner.x;
      for (int32_t c = 1; c <= columns.Count(); ++c) {
        const double w = Px(columns.Item(c).Width());
        if (w <= 0) continue;
        const Box cell{cx, y, w, rh};
        // Advanced as soon as the cell is built, so that neither branch below has to do it.
        cx += w;
        // Without FullRowSelect a selected item is marked in its first column only.
        const bool highlight = item.Selected() && (c == 1 || v.FullRowSelect());
        if (highlight) Fill(cell, 0x6A240A);
        const int32_t color = highlight ? kHighlight : TextColor(v, v.ForeColor());
        if (c == 1) {
          double tx = cell.x + 2;
          // With no icon list or no matching icon this is null and the text moves left into the
          // icon's place.
          if (const StdPicture* icon = ListIconPicture(icons, item.SmallIcon())) {
            // The icon is stretched to the list's common image size, whatever its own, and centred
            // in the row.
            DrawPicture(*icon, {cell.x + 2, y + (rh - iconH) / 2, iconW, iconH}, true, mask, false);
            tx += iconW + 2;
          }
          Text(item.Text(), {tx, y, cell.Right() - tx - 2, rh}, v.Font(), color);
        } else {
          // The first column shows the item's own text, so column 2 takes sub-item 1.
          Text(item.SubItems(c - 1), {cell.x + 5, y, cell.w - 8, rh}, v.Font(), color);
        }
      }
    }
  }

  void PaintTabs(SSTab& t, const Box& b) {
    SelectFont(t.Font());
    const double tabH = std::ceil(LineHeight() + 10);
    const int perRow = std::max<int>(1, t.TabsPerRow());
    // Rounds up, so 7 tabs at 3 per row need 3 rows. perRow is at least 1, which keeps the
    // divisions sound.
    const int rows = (t.Tabs() + perRow - 1) / perRow;
    const double tw = std::floor(b.w / perRow);
    const Box page{b.x, b.y + rows * tabH, b.w, b.h - rows * tabH};
    // The page is painted before the tabs, so that the current tab can cover part of its top edge.
    Fill(page, t.BackColor());
    Raised(page);
    for (int16_t i = 0; i < t.Tabs(); ++i) {
      // Rows fill from the bottom: with 3 rows of 3, tab 0 is in row 2, next to the page, and tab
      // 6 in row 0 at the top.
      const int row = rows - 1 - i / perRow, col = i % perRow;
      const bool current = i == t.Tab();
      // The current tab reaches one pixel further down, over the page's highlight line when it is
      // in the bottom row, and so looks joined to the page. The others are drawn narrower and
      // lower.
      Box tab{b.x + col * tw, b.y + row * tabH, tw, tabH + (current ? 1 : 0)};
      if (!current) tab = {tab.x + 1, tab.y + 2, tab.w - 2, tab.h - 2};
      Fill(tab, t.BackColor());
      HLine(tab.x + 1, tab.Right() - 1, tab.y, kHighlight);
      VLine(tab.x, tab.y + 1, tab.Bottom(), kHighlight);
      VLine(tab.Right() - 1, tab.y + 1, tab.Bottom(), kDarkShadow);
      VLine(tab.Right() - 2, tab.y + 1, tab.Bottom(), kShadow);
      StdFont font = t.Font();
      // Works on a copy of the font, so that the bold of the current tab does not reach the
      // control.
      font.Bold = font.Bold || current;
      Text(t.TabCaption(i), {tab.x + 3, tab.y, tab.w - 6, tab.h}, font, TextColor(t, t.ForeColor()),
           2);
    }
  }

  void PaintLine(LineControl& l, double ox, double oy) {
    Colour(l.BorderColor());
    const double width = std::max(1, l.BorderWidth());
    // A stroke is centred on its path, so an odd width needs half a pixel to fill whole pixels:
    // width 1 at y 10 runs along 10.5 and covers 10 to 11.
    const double half = std::fmod(width, 2) == 1 ? 0.5 : 0;
    cairo_set_line_width(cr_, width);
    // Square caps reach half the width past each end, so a line one pixel wide also covers the
    // pixel of its end point.
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
    cairo_move_to(cr_, ox + Px(l.X1()) + half, oy + Px(l.Y1()) + half);
    cairo_line_to(cr_, ox + Px(l.X2()) + half, oy + Px(l.Y2()) + half);
    cairo_stroke(cr_);
  }

  void PaintShape(Shape& s, const Box& b) {
    Box box = b;
    const int kind = s.ShapeKind();
    // These kinds keep equal sides, using the shorter side and centring it: a box of 60 by 40
    // gives a square of 40 placed 10 in from the left.
    if (kind == 1 || kind == 3 || kind == 5) {
      const double side = std::min(b.w, b.h);
      box = {b.x + (b.w - side) / 2, b.y + (b.h - side) / 2, side, side};
    }
    const double width = std::max(1, s.BorderWidth());
    // Builds the outline anew for each use, because cairo_fill and cairo_stroke clear the path
    // they draw.
    auto path = [&] {
      // Set in by half the border's width, so that the stroke's outer edge meets the box and does
      // not pass it.
      const Box p = {box.x + width / 2, box.y + width / 2, box.w - width, box.h - width};
      if (kind == 2 || kind == 3) {
        // The scale turns a unit circle into an ellipse. It is undone before the stroke, else the
        // pen would be stretched too; the path survives because cairo does not save it with the
        // state.
        CairoSave save(cr_);
        cairo_translate(cr_, p.x + p.w / 2, p.y + p.h / 2);
        cairo_scale(cr_, p.w / 2, p.h / 2);
        cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
      } else if (kind == 4 || kind == 5) {
        const double r = std::min(p.w, p.h) / 6;
        // Starts without a current point, so that no stray line leads to the first arc. The arcs
        // themselves are joined by straight sides.
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, p.Right() - r, p.y + r, r, -M_PI / 2, 0);
        cairo_arc(cr_, p.Right() - r, p.Bottom() - r, r, 0, M_PI / 2);
        cairo_arc(cr_, p.x + r, p.Bottom() - r, r, M_PI / 2, M_PI);
        cairo_arc(cr_, p.x + r, p.y + r, r, M_PI, 1.5 * M_PI);
        cairo_close_path(cr_);
      } else {
        cairo_rectangle(cr_, p.x, p.y, p.w, p.h);
      }
    };
    // The background goes first, the fill covers it, and the border comes last so that its inner
    // half lies on top of both.
    if (s.BackStyle() == 1) {
      path();
      Colour(s.BackColor());
      cairo_fill(cr_);
    }
    if (s.FillStyle() == 0) {
      path();
      Colour(s.FillColor());
      cairo_fill(cr_);
    }
    path();
    Colour(s.BorderColor());
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
  }

  Form& form_;
  // Borrowed from the caller, which must keep it alive while painting.
  cairo_t* cr_;
  // Null when only the picture is wanted.
  std::vector<FormText>* texts_;
  // The control being painted, noted with each recorded text.
  const Control* current_ = nullptr;
};

}  // namespace

// These three names, in any letter case, are drawn with Liberation Sans, whose widths match
// Arial's; any other name goes to cairo as it is.
std::string FormFontFace(const StdFont& font) {
  for (const char* metric : {"MS Sans Serif", "MS Shell Dlg", "Arial"})
    if (EqualsIgnoreCase(font.Name, metric)) return "Liberation Sans";
  return font.Name;
}

// Points to pixels at 96 per inch: 9 points make 12 pixels. A size of zero or less counts as 8
// points.
double FormFontPixels(const StdFont& font) { return (font.Size > 0 ? font.Size : 8.0) * 96 / 72; }

double FormTextWidth(const StdFont& font, const std::string& text) {
  // Measuring needs a context but no room to draw, so one pixel is enough.
  Picture scratch(1, 1, 0xFFFFFF);
  CairoContext cr(scratch.Surface());
  SelectFormFont(cr.get(), font);
  return AdvanceOf(cr.get(), text);
}

// Fills lines greedily. With a width of 10 and one unit per character, "one two three" gives "one
// two" and "three". Runs of blanks shrink to one, and a word wider than the width keeps a line of
// its own, uncut.
std::vector<std::string> WrapText(const std::string& text, double width,
                                  const std::function<double(const std::string&)>& measure) {
  std::vector<std::string> lines;
  std::string line, word;
  // Adds the finished word to the line, or closes the line and starts the next with the word if
  // both together are too wide. Doing nothing on an empty word is what swallows repeated blanks.
  auto flush = [&] {
    if (word.empty()) return;
    const std::string joined = line.empty() ? word : line + " " + word;
    if (!line.empty() && measure(joined) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = joined;
    }
    word.clear();
  };
  for (char ch : text) {
    if (ch == ' ') {
      flush();
    } else if (ch == '\n') {
      // The last word must join its line before the break closes it. An empty line between two
      // breaks is kept.
      flush();
      lines.push_back(line);
      line.clear();
    } else if (ch != '\r') {
      word += ch;
    }
  }
  flush();
  // An empty text still gives one empty line, while a break at the very end adds none: "a\n" gives
  // just "a".
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

std::vector<FormText> FormTexts(Form& form) {
  // Loading comes first, before the form's size and controls are read.
  form.Load();
  std::vector<FormText> texts;
  // The surface has the form's full size even though its pixels are thrown away: the recorded
  // boxes come from clip extents, which end at the surface's edge.
  Picture scratch(std::max(1, static_cast<int>(Px(form.ScaleWidth()))),
                  std::max(1, static_cast<int>(Px(form.ScaleHeight()))), 0xFFFFFF);
  CairoContext cr(scratch.Surface());
  Painter(form, cr.get(), &texts).PaintChildren(nullptr, 0, 0);
  return texts;
}

// Widths come from a list split at semicolons, in points unless marked cm or in; columns without a
// width share what is left. With "72;;1in", three columns and a total of 300, the first and last
// get 96 each and the middle one 108.
std::vector<double> ListColumnPixels(const ListBox& l, double total) {
  // -1 marks a column without a width of its own, apart from 0, which hides it.
  std::vector<double> widths(static_cast<size_t>(l.ColumnCount()), -1);
  size_t i = 0;
  std::string widthsText = l.ColumnWidths();
  for (size_t start = 0; start <= widthsText.size() && i < widths.size(); ++i) {
    size_t end = widthsText.find(';', start);
    if (end == std::string::npos) end = widthsText.size();
    std::string part = Trim(widthsText.substr(start, end - start));
    start = end + 1;
    // An empty part still uses up its column, since the loop's step advances i.
    if (part.empty()) continue;
    double scale = 96.0 / 72.0;
    if (part.size() > 2 && part.substr(part.size() - 2) == "cm") scale = 96 / 2.54;
    if (part.size() > 2 && part.substr(part.size() - 2) == "in") scale = 96;
    // A part that cannot be read as a number leaves its column at -1, so it shares the remaining
    // space.
    try {
      widths[i] =
          TextToNumber(Trim(part.substr(0, part.find_first_not_of("0123456789.,")))) * scale;
    } catch (const Error&) {
    }
    if (end == widthsText.size()) break;
  }
  double used = 0;
  int missing = 0;
  for (double w : widths) w < 0 ? ++missing : used += w;
  // The division happens only for a column still below 0, so missing is at least 1. When the fixed
  // widths already exceed the total, the share is 0 and the column is not shown.
  for (double& w : widths)
    if (w < 0) w = std::max(0.0, (total - used) / missing);
  return widths;
}

const StdPicture* ListIconPicture(const ImageList* list, const Variant& icon) {
  if (!list || icon.IsEmpty() || icon.IsNull()) return nullptr;
  const auto& images = list->ListImages();
  // Text is looked up as a key, anything else is taken as a position counted from 1. A result
  // outside 1 to Count gives nullptr, which callers treat as no icon.
  int32_t i = icon.IsString() ? images.IndexOf(icon.AsString()) : icon.ToLong();
  if (i < 1 || i > images.Count()) return nullptr;
  return images.Item(i).Picture().get();
}

Picture DrawForm(Form& form) {
  form.Load();
  // At least one pixel each way, so that a form without size still yields a picture.
  const int w = std::max(1, static_cast<int>(Px(form.ScaleWidth())));
  const int h = std::max(1, static_cast<int>(Px(form.ScaleHeight())));
  Picture picture(w, h, ResolveColor(kSysButtonFace));
  {
    // The inner block ends the cairo context before the surface is flushed and the picture handed
    // back.
    CairoContext cr(picture.Surface());
    Painter(form, cr.get()).PaintChildren(nullptr, 0, 0);
  }
  cairo_surface_flush(picture.Surface());
  return picture;
}

void SaveFormPicture(Form& form, const std::string& path) { DrawForm(form).SavePng(path); }

}  // namespace platform
