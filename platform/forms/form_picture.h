#pragma once
// A form as a person sees it: the client area with each shown control drawn at its place
// (15 twips to a pixel at 96 dots per inch), with its caption, text, list rows, headers,
// icons, pictures and marks; of a tabbed dialog only the current tab's page.

#include <string>

#include "platform/forms/form.h"

namespace platform {

// Loads the form when it is not loaded.
Picture DrawForm(Form& form);
// The picture as PNG, written atomically.
void SaveFormPicture(Form& form, const std::string& path);

}  // namespace platform
