#pragma once
// The command's button bitmap (bitmap resource 101).

#include "platform/forms/picture.h"

// Raises when the resource cannot be loaded.
platform::Ref<platform::StdPicture> LoadButtonBitmap();
