#pragma once
// The line symbols the dialog starts from: the simple line that outlines every fill symbol
// made for it, and the dashed cartographic line its default line symbols are shaped from. Both
// are OutlineWidth wide.

#include <cstdint>

#include "platform/display/symbols.h"

namespace basDrawSymbol {

// Solid, of the RGB colour; a negative colour asks for a random one.
platform::Ref<platform::SimpleLineSymbol> MakeSimpleLineSymbol(int32_t color);
// Of a random colour, with round caps, mitred joins and the dash template.
platform::Ref<platform::CartographicLineSymbol> MakeCartographicLineSymbol();

}  // namespace basDrawSymbol
