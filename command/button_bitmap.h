#pragma once
// The command's button bitmap (bitmap resource 101).

#include "platform/forms/picture.h"

#include <functional>

// Raises when the resource cannot be loaded.
platform::Ref<platform::StdPicture> LoadButtonBitmap();
using ButtonBitmapLoader = std::function<platform::Ref<platform::StdPicture>()>;
