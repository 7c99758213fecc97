#pragma once
// Symbol previews: a symbol drawn into a small bitmap of a memory device context, over the
// previews' grey, and handed back as a picture that a button or an image list takes (the
// picture owns the bitmap, so no bitmap outlives or goes without its picture). The
// preview routines never raise and never report: a symbol that cannot be drawn leaves the
// grey, and only a preview whose own steps fail gives no picture.

#include <cstdint>

#include "platform/display/memory_dc.h"
#include "platform/forms/picture.h"

namespace basDrawSymbol {

// What the routines raise inside themselves (and catch again), with their routine as source.
inline constexpr int32_t kErrClearDeviceContext = static_cast<int32_t>(0x80041B5Au);
inline constexpr int32_t kErrCreateBrush = static_cast<int32_t>(0x80041B5Bu);
inline constexpr int32_t kErrResolution = static_cast<int32_t>(0x80041B5Eu);
inline constexpr int32_t kErrTransformationOrGeometry = static_cast<int32_t>(0x80041B60u);

// The symbol's preview of width x height pixels, drawn on a memory context compatible with the
// reference context (a form's hDC), the preview envelope inset by `gap` pixels. Empty when the
// picture cannot be made.
platform::Ref<platform::StdPicture> CreatePictureFromSymbol(
    const platform::Ref<platform::DeviceContext>& referenceDC,
    const platform::Ref<platform::ISymbol>& symbol, int32_t width, int32_t height, int32_t gap);

// A picture that owns the bitmap.
platform::Ref<platform::StdPicture> CreateBitmapPicture(platform::Picture&& bitmap);

// Fills the context's bitmap with the grey and draws the symbol on its preview geometry. True
// when it was drawn; False, drawing nothing, for an empty context.
bool DrawToDC(const platform::Ref<platform::MemoryDC>& dc, int32_t width, int32_t height,
              const platform::Ref<platform::ISymbol>& symbol, int32_t gap);

// Fills the rectangle (device pixels, right and bottom excluded) with the RGB colour (red in the
// low byte). False when it could not: no context, or a colour outside 0 to 0xFFFFFF.
bool Clear(const platform::Ref<platform::MemoryDC>& dc, int32_t color, int32_t left, int32_t top,
           int32_t right, int32_t bottom);

// One map unit per pixel over (0, 0)-(width, height), y upwards, with point sizes drawn at the
// context's vertical resolution. Empty when the context gives no resolution.
platform::Ref<platform::DisplayTransformation> CreateTransFromDC(
    const platform::Ref<platform::MemoryDC>& dc, int32_t width, int32_t height);

// The geometry the symbol is drawn on in the envelope: a marker at its centre, a line on its
// rising diagonal, a text on its horizontal middle line, anything else on the envelope itself.
// Empty without a symbol or an envelope.
platform::Ref<platform::IGeometry> CreatePreviewGeometry(
    const platform::Ref<platform::ISymbol>& symbol,
    const platform::Ref<platform::Envelope>& envelope);

}  // namespace basDrawSymbol
