/*
 * Default loader for ClsGrafuna, whose constructor catches and reports whatever it raises.
 */
#include "command/button_bitmap.h"

#include "platform/forms/resources.h"

platform::Ref<platform::StdPicture> LoadButtonBitmap() {
  return platform::LoadResPicture(platform::Variant(int32_t{101}), platform::vbResBitmap);
}
