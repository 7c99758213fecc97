#pragma once
// PNG encoding of cairo image surfaces, for map pictures and previews: lossless, and fast on
// the large, mostly empty pictures a map export makes.

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace platform {

// The PNG of a 32-bit ARGB image surface: RGB when every pixel is opaque, otherwise RGBA with
// the colours unpremultiplied as cairo's own writer does, so that both read back alike. Raises
// 75 when it cannot be encoded, 5 for a surface of another format.
std::vector<uint8_t> EncodePng(cairo_surface_t* surface);

}  // namespace platform
