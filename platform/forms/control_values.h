#pragma once
// Inside the forms library: property names and the errors of property values.

#include <string>
#include <string_view>

#include "platform/forms/picture.h"
#include "platform/runtime/variant.h"

namespace platform {

// A property name as the lookup compares it: the host's names ignore letter case.
std::string PropertyKey(std::string_view name);
[[noreturn]] void RaiseNoSuchProperty(std::string_view name);
[[noreturn]] void RaiseInvalidValue(std::string_view control);  // 380
[[noreturn]] void RaiseBadIndex(std::string_view control);      // 381
// A picture object held by a Variant; Empty or Nothing give none, anything else raises 13.
Ref<StdPicture> PictureOf(const Variant& value);

}  // namespace platform
