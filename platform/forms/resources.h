#pragma once
// The bitmaps of the command library's resources, drawn by this project: the command's
// button (101), the lock toggle's "LOCKED" and "UNLOCKED", the field order arrows, the tool
// pictures of the dialog's picture buttons, the list view's placeholder image, the logo and
// the dialog's icon. Pictures of picture buttons use magenta, RGB(255, 0, 255), as their
// transparent colour.

#include <string>
#include <vector>

#include "platform/forms/picture.h"
#include "platform/runtime/variant.h"

namespace platform {

inline constexpr int32_t kMagenta = 0xFF00FF;
inline constexpr int16_t vbResBitmap = 0;
inline constexpr int16_t vbResIcon = 1;
inline constexpr int32_t kErrResourceNotFound = 326;

// The resource of that identifier (a number such as 101, or a name such as "LOCKED"), a new
// picture each call; 326 for an identifier there is none of.
Ref<StdPicture> LoadResPicture(const Variant& id, int16_t type = vbResBitmap);
// Every resource identifier, as text.
std::vector<std::string> ResourceNames();

}  // namespace platform
