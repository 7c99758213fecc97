#pragma once
// A form as a person sees it: the client area with each shown control drawn at its place
// (15 twips to a pixel at 96 dots per inch), with its caption, text, list rows, headers,
// icons, pictures and marks; of a tabbed dialog only the current tab's page.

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

// Loads the form when it is not loaded.
Picture DrawForm(Form& form);
// The picture as PNG, written atomically.
void SaveFormPicture(Form& form, const std::string& path);

}  // namespace platform
