// Device contexts, brushes and bitmap pictures.
#include "platform/display/device_context.h"

#include <utility>

#include "platform/display/canvas.h"

namespace platform {

namespace {

// Draws on bitmaps through cairo, either by filling rectangles or through a symbol set up on the
// context. The order is to select a bitmap, call SetupDC, Draw as often as needed, then ResetDC.
// SetupDC gathers the symbol, transformation and cairo context in one Drawing, whose presence
// marks the context as set up. After DeleteDC, RequireLive refuses further work.
constexpr const char* kSource = "DeviceContext";

}  // namespace

std::unique_ptr<SolidBrush> CreateSolidBrush(int32_t rgb) {
  // Returns no brush instead of raising, so callers must test the result before passing it to
  // FillRect.
  if (rgb < 0 || rgb > 0xFFFFFF) return nullptr;
  return std::make_unique<SolidBrush>(SolidBrush{rgb});
}

// A set-up symbol with what it draws through; the canvas refers to the transformation.
struct DeviceContext::Drawing {
  Drawing(Ref<ISymbol> s, const DisplayTransformation& t, cairo_surface_t* surface)
      : symbol(std::move(s)), transformation(t), cr(surface), canvas(cr.get(), transformation) {}
  Ref<ISymbol> symbol;
  // A copy, so the canvas's reference stays valid when the caller's transformation goes away. It
  // and cr must be declared before canvas, because members are built in that order and canvas uses
  // both.
  DisplayTransformation transformation;
  CairoContext cr;
  Canvas canvas;
};

// The 1 x 1 bitmap means there is a surface to draw on from the start; bitmap_ is empty only after
// DeleteDC.
DeviceContext::DeviceContext(int32_t dotsPerInch)
    : dotsPerInch_(dotsPerInch), bitmap_(New<Picture>(1, 1, 0)) {}

// Defined here because destroying the unique_ptr needs the complete Drawing type, which the header
// only declares.
DeviceContext::~DeviceContext() = default;

void DeviceContext::RequireLive() const {
  if (deleted_) Raise(kErrInvalidCall, kSource, "The device context was deleted");
}

int32_t DeviceContext::GetDeviceCaps(int32_t item) const {
  RequireLive();
  return item == LOGPIXELSX || item == LOGPIXELSY ? dotsPerInch_ : 0;
}

Ref<DeviceContext> DeviceContext::CreateCompatibleDC() const {
  RequireLive();
  // The new context starts with its own 1 x 1 bitmap, not this one's, so select a larger one
  // before drawing.
  return New<DeviceContext>(dotsPerInch_);
}

Ref<Picture> DeviceContext::CreateCompatibleBitmap(int32_t width, int32_t height) const {
  RequireLive();
  return New<Picture>(width, height, 0);
}

Ref<Picture> DeviceContext::SelectObject(const Ref<Picture>& bitmap) {
  RequireLive();
  if (!bitmap) Raise(kErrInvalidCall, kSource, "No bitmap to select");
  return std::exchange(bitmap_, bitmap);
}

const Ref<Picture>& DeviceContext::SelectedBitmap() const { return bitmap_; }

void DeviceContext::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                             const SolidBrush& brush) {
  RequireLive();
  // Empty and inverted rectangles draw nothing. As right is excluded, left 2 and right 5 fill
  // columns 2 to 4.
  if (right <= left || bottom <= top) return;
  // A separate cairo context keeps the fill's colour and path out of a set-up symbol's drawing
  // state.
  CairoContext cr(bitmap_->Surface());
  cairo_set_source_rgb(cr.get(), (brush.Color & 0xFF) / 255.0, ((brush.Color >> 8) & 0xFF) / 255.0,
                       ((brush.Color >> 16) & 0xFF) / 255.0);
  cairo_rectangle(cr.get(), left, top, right - left, bottom - top);
  cairo_fill(cr.get());
}

void DeviceContext::SetupDC(const Ref<ISymbol>& symbol,
                            const DisplayTransformation& transformation) {
  RequireLive();
  if (!symbol) RaiseObjectNotSet();
  if (drawing_) Raise(kErrInvalidCall, kSource, "A symbol is already set up on the context");
  // The cairo context is created for the surface selected at this moment, so select the bitmap
  // first.
  drawing_ = std::make_unique<Drawing>(symbol, transformation, bitmap_->Surface());
}

void DeviceContext::Draw(const IGeometry& geometry) {
  RequireLive();
  if (!drawing_) Raise(kErrInvalidCall, kSource, "No symbol is set up on the context");
  drawing_->symbol->Draw(drawing_->canvas, geometry);
  // Completes pending cairo drawing so that the pixels can be read directly from the surface.
  cairo_surface_flush(bitmap_->Surface());
}

void DeviceContext::ResetDC() {
  RequireLive();
  if (!drawing_) Raise(kErrInvalidCall, kSource, "No symbol is set up on the context");
  drawing_.reset();
}

// A second call raises, since the context must still be live.
void DeviceContext::DeleteDC() {
  RequireLive();
  drawing_.reset();
  bitmap_ = nullptr;
  deleted_ = true;
}

Ref<IPictureDisp> OleCreatePictureIndirect(const Ref<Picture>& bitmap) {
  // StdPicture reads its size through the bitmap without a test, so an empty one is refused here.
  if (!bitmap) Raise(kErrInvalidCall, "OleCreatePictureIndirect", "No bitmap for the picture");
  return New<StdPicture>(bitmap);
}

}  // namespace platform
