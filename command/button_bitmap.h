#pragma once
// The command's button bitmap (bitmap resource 101).

#include "platform/framework/command.h"

// Raises when the resource cannot be loaded.
platform::Ref<platform::HandleBitmap> LoadButtonBitmap();
