#pragma once
// Memory device contexts: a context compatible with a device of some resolution, into which
// one bitmap is selected at a time, filled with solid brushes and drawn on by symbols (the
// host's memory contexts, bitmaps and brushes, and the symbols' SetupDC, Draw and ResetDC on
// them). A bitmap is a Picture held by reference, as the host holds a bitmap by its handle.

#include <cstdint>
#include <memory>

#include "platform/display/symbol_picture.h"

namespace platform {

// A solid brush of an RGB colour (red in the low byte).
struct SolidBrush {
  int32_t Color = 0;
};

// The brush of an RGB colour from 0 to 0xFFFFFF; empty for any other value (no brush).
std::unique_ptr<SolidBrush> CreateSolidBrush(int32_t rgb);

class MemoryDC : public virtual Object {
 public:
  // Compatible with a device of the resolution (dots per inch; 0 for a device that cannot say
  // its own), holding a 1 x 1 bitmap until another is selected.
  explicit MemoryDC(int32_t logPixelsY);
  ~MemoryDC() override;
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;

  // Every operation but IsSetUp and SelectedBitmap raises 5 once the context is deleted.

  int32_t LogPixelsY() const;
  // Makes the bitmap the one drawn into and hands back the one selected before; raises 5 for
  // an empty bitmap.
  virtual Ref<Picture> SelectObject(const Ref<Picture>& bitmap);
  const Ref<Picture>& SelectedBitmap() const { return bitmap_; }
  // Fills the rectangle of device pixels (right and bottom excluded) of the selected bitmap.
  virtual void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                        const SolidBrush& brush);

  // A symbol set up on the context draws into its selected bitmap through the transformation
  // until the context is reset. SetupDC raises 5 while another symbol is set up; Draw and
  // ResetDC raise 5 when none is.
  virtual void SetupDC(const Ref<ISymbol>& symbol, const DisplayTransformation& transformation);
  virtual void Draw(const IGeometry& geometry);
  virtual void ResetDC();
  bool IsSetUp() const { return drawing_ != nullptr; }

  // Lets go of the selected bitmap and of any set-up symbol.
  virtual void DeleteDC();

 private:
  struct Drawing;
  void RequireLive() const;
  int32_t logPixelsY_;
  Ref<Picture> bitmap_;
  std::unique_ptr<Drawing> drawing_;
  bool deleted_ = false;
};

}  // namespace platform
