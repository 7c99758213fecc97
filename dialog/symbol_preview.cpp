// Symbol previews.
#include "dialog/symbol_preview.h"

namespace basDrawSymbol {

using namespace platform;

namespace {

// The grey under every preview, also the image list's mask colour.
constexpr int32_t kPreviewGrey = kPreviewBackground;

}  // namespace

Ref<StdPicture> CreatePictureFromSymbol(const Ref<DeviceContext>& referenceDC,
                                        const Ref<ISymbol>& symbol, int32_t width, int32_t height,
                                        int32_t gap) {
  // The context and the bitmap are freed with this scope, whatever step fails.
  Ref<MemoryDC> memoryDC;
  Ref<Picture> previous;
  try {
    memoryDC = New<MemoryDC>(referenceDC->GetDeviceCaps(kLogPixelsY));
    // Compatible with the reference context: a memory context's own bitmap is a 1 x 1 stand-in.
    auto bitmap = New<Picture>(width, height, 0);
    previous = memoryDC->SelectObject(bitmap);
    // A symbol that cannot be drawn still gives a picture, of the grey alone.
    DrawToDC(memoryDC, width, height, symbol, gap);
    memoryDC->SelectObject(std::exchange(previous, nullptr));
    memoryDC->DeleteDC();
    return CreateBitmapPicture(std::move(*bitmap));
  } catch (...) {
    // DrawToDC resets what it set up; here only the context is left to close.
    if (memoryDC) {
      try {
        if (previous) memoryDC->SelectObject(previous);
        memoryDC->DeleteDC();
      } catch (...) {
      }
    }
    return nullptr;
  }
}

Ref<StdPicture> CreateBitmapPicture(Picture&& bitmap) {
  try {
    return New<StdPicture>(std::move(bitmap));
  } catch (...) {
    return nullptr;
  }
}

bool DrawToDC(const Ref<MemoryDC>& dc, int32_t width, int32_t height, const Ref<ISymbol>& symbol,
              int32_t gap) {
  if (!dc) return false;
  bool setUp = false;
  try {
    if (!Clear(dc, kPreviewGrey, 0, 0, width, height)) {
      Raise(kErrClearDeviceContext, "basDrawSymbol.DrawToDC",
            "Could not clear the Device Context.");
    }
    auto envelope = New<Envelope>();
    envelope->PutCoords(gap, gap, width - gap, height - gap);
    auto transformation = CreateTransFromDC(dc, width, height);
    auto geometry = CreatePreviewGeometry(symbol, envelope);
    if (!transformation || !geometry) {
      Raise(kErrTransformationOrGeometry, "basDrawSymbol.DrawToDC",
            "Could not create required Transformation or Geometry for this draw operation.");
    }
    dc->SetupDC(symbol, *transformation);
    setUp = true;
    dc->Draw(*geometry);
    setUp = false;
    dc->ResetDC();
    return true;
  } catch (...) {
    // Only a context that was set up is reset: a reset without a set-up undoes another drawing.
    if (setUp) {
      try {
        dc->ResetDC();
      } catch (...) {
      }
    }
    return false;
  }
}

bool Clear(const Ref<MemoryDC>& dc, int32_t color, int32_t left, int32_t top, int32_t right,
           int32_t bottom) {
  try {
    auto brush = CreateSolidBrush(color);
    if (!brush) Raise(kErrCreateBrush, "basDrawSymbol.Clear", "Could not create GDI Brush.");
    dc->FillRect(left, top, right, bottom, *brush);
    return true;
  } catch (...) {
    return false;
  }
}

Ref<DisplayTransformation> CreateTransFromDC(const Ref<MemoryDC>& dc, int32_t width,
                                             int32_t height) {
  try {
    const int32_t dotsPerInch = dc->LogPixelsY();
    if (dotsPerInch == 0) {
      Raise(kErrResolution, "basDrawSymbol.CreateTransFromDC",
            "Could not retrieve Resolution from device context.");
    }
    auto transformation = New<DisplayTransformation>(PreviewTransformation(width, height));
    // A map unit stays one pixel; taking points at a reference scale of dpi / 96 draws a point
    // as dpi / 72 pixels, the device's own size of a point.
    if (dotsPerInch != kDevicePixelsPerInch) {
      transformation->SetReferenceScale(dotsPerInch / kDevicePixelsPerInch);
    }
    return transformation;
  } catch (...) {
    return nullptr;
  }
}

Ref<IGeometry> CreatePreviewGeometry(const Ref<ISymbol>& symbol, const Ref<Envelope>& envelope) {
  try {
    return PreviewGeometry(*symbol, *envelope);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace basDrawSymbol
