// Memory device contexts and brushes.
#include "platform/display/memory_dc.h"

#include <utility>

#include "platform/display/canvas.h"

namespace platform {

namespace {

// Paints solid rectangles and symbols into a selected bitmap through cairo. SetupDC bundles a
// symbol, a copy of the transformation and a cairo context into one Drawing, which Draw uses until
// ResetDC or DeleteDC drops it. Select the bitmap before SetupDC, because the cairo context is
// made on the surface selected at that moment.
constexpr const char* kSource = "MemoryDC";

}  // namespace

std::unique_ptr<SolidBrush> CreateSolidBrush(int32_t rgb) {
  if (rgb < 0 || rgb > 0xFFFFFF) return nullptr;
  return std::make_unique<SolidBrush>(SolidBrush{rgb});
}

// A set-up symbol with what it draws through; the canvas refers to the transformation.
struct MemoryDC::Drawing {
  Drawing(Ref<ISymbol> s, const DisplayTransformation& t, cairo_surface_t* surface)
      : symbol(std::move(s)), transformation(t), cr(surface), canvas(cr.get(), transformation) {}
  Ref<ISymbol> symbol;
  DisplayTransformation transformation;
  CairoContext cr;
  // Declared last because members are built in declaration order and the canvas needs the cairo
  // context and the copied transformation above it.
  Canvas canvas;
};

// The 1 x 1 bitmap keeps bitmap_ non-null from the start, so FillRect and SetupDC can use its
// surface without a check.
MemoryDC::MemoryDC(int32_t logPixelsY) : logPixelsY_(logPixelsY), bitmap_(New<Picture>(1, 1, 0)) {}

// Defined here, where Drawing is a complete type, as its unique_ptr requires.
MemoryDC::~MemoryDC() = default;

void MemoryDC::RequireLive() const {
  if (deleted_) Raise(kErrInvalidCall, kSource, "The device context was deleted");
}

int32_t MemoryDC::LogPixelsY() const {
  RequireLive();
  return logPixelsY_;
}

Ref<Picture> MemoryDC::SelectObject(const Ref<Picture>& bitmap) {
  RequireLive();
  // An empty reference would break the rule that a live context holds a bitmap.
  if (!bitmap) Raise(kErrInvalidCall, kSource, "No bitmap to select");
  return std::exchange(bitmap_, bitmap);
}

void MemoryDC::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                        const SolidBrush& brush) {
  RequireLive();
  if (right <= left || bottom <= top) return;
  // A context of its own leaves the state of a set-up symbol's context untouched.
  CairoContext cr(bitmap_->Surface());
  cairo_set_source_rgb(cr.get(), (brush.Color & 0xFF) / 255.0, ((brush.Color >> 8) & 0xFF) / 255.0,
                       ((brush.Color >> 16) & 0xFF) / 255.0);
  cairo_rectangle(cr.get(), left, top, right - left, bottom - top);
  cairo_fill(cr.get());
}

void MemoryDC::SetupDC(const Ref<ISymbol>& symbol, const DisplayTransformation& transformation) {
  RequireLive();
  if (!symbol) RaiseObjectNotSet();
  if (drawing_) Raise(kErrInvalidCall, kSource, "A symbol is already set up on the context");
  drawing_ = std::make_unique<Drawing>(symbol, transformation, bitmap_->Surface());
}

void MemoryDC::Draw(const IGeometry& geometry) {
  RequireLive();
  if (!drawing_) Raise(kErrInvalidCall, kSource, "No symbol is set up on the context");
  drawing_->symbol->Draw(drawing_->canvas, geometry);
  // Completes pending cairo drawing so that code reading the pixels directly sees it.
  cairo_surface_flush(bitmap_->Surface());
}

void MemoryDC::ResetDC() {
  RequireLive();
  if (!drawing_) Raise(kErrInvalidCall, kSource, "No symbol is set up on the context");
  drawing_.reset();
}

void MemoryDC::DeleteDC() {
  RequireLive();
  // Dropped before the bitmap, whose surface its cairo context draws on.
  drawing_.reset();
  bitmap_ = nullptr;
  deleted_ = true;
}

}  // namespace platform
