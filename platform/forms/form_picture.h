#pragma once
// A form as a person sees it: the client area with each shown control drawn at its place
// (15 twips to a pixel at 96 dots per inch), with its caption, text, list rows, headers,
// icons, pictures and marks; of a tabbed dialog only the current tab's page.

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/form.h"

namespace platform {

// The widths of a list box's columns in pixels, from ColumnWidths ("w1;w2;..." in points, or
// "cm", "in"); columns without a width share what is left of the total.
std::vector<double> ListColumnPixels(const ListBox& list, double totalPixels);
// The picture of a list view's icon (an image list key or an image's index); nullptr when the
// list holds none of it.
const StdPicture* ListIconPicture(const ImageList* list, const Variant& icon);

// The face a control's font is drawn with, here and in the forms' windows: the design's
// dialog font (MS Sans Serif) and Arial by Liberation Sans, whose advance widths are Arial's
// and come within a pixel or two of the dialog font's at 8 points (11 pixels), Cyrillic too;
// any other font by its own name.
std::string FormFontFace(const StdFont& font);
// The font's size in pixels at the device's 96 dots per inch.
double FormFontPixels(const StdFont& font);
// The advance width of a line of text in that face and size, as the pictures draw it.
double FormTextWidth(const StdFont& font, const std::string& text);

// The lines a text takes in a width: broken at blanks and line breaks, a word longer than
// the width on a line of its own.
std::vector<std::string> WrapText(const std::string& text, double width,
                                  const std::function<double(const std::string&)>& measure);

// A text as the picture draws it: the control it belongs to, the part of its box that shows
// (the text is clipped to it), and whether it wraps there (a box of two lines or more) or
// stays on one line.
struct FormText {
  const Control* control = nullptr;
  std::string text;
  StdFont font;
  double x = 0, y = 0, w = 0, h = 0;
  bool wraps = false;
  double lineHeight = 0;
};
// Every text the form's picture draws: captions, tab captions, column headers, list rows.
std::vector<FormText> FormTexts(Form& form);

// Loads the form when it is not loaded.
Picture DrawForm(Form& form);
// The picture as PNG, written atomically.
void SaveFormPicture(Form& form, const std::string& path);

}  // namespace platform
