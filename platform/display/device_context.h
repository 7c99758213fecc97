#pragma once
// Device contexts: a drawing surface with a resolution into which one bitmap is selected at a
// time, filled with solid brushes and drawn on by symbols (the host's window-system device
// contexts, bitmaps and brushes, and the symbols' SetupDC, Draw and ResetDC on them). A bitmap
// is a Picture held by reference, as the host holds a bitmap by its handle.

#include <cstdint>
#include <memory>

#include "platform/display/symbol_picture.h"

namespace platform {

// GetDeviceCaps items: dots per inch across and down.
inline constexpr int32_t LOGPIXELSX = 88;
inline constexpr int32_t LOGPIXELSY = 90;

// A solid brush of an RGB colour (red in the low byte).
struct SolidBrush {
  int32_t Color = 0;
};

// The brush of an RGB colour from 0 to 0xFFFFFF; empty for any other value (no brush).
std::unique_ptr<SolidBrush> CreateSolidBrush(int32_t rgb);

class DeviceContext : public virtual Object {
 public:
  // A context at the given resolution (the screen's is 96), holding a 1 x 1 bitmap until
  // another is selected. A resolution of 0 stands for a device that cannot say its own.
  explicit DeviceContext(int32_t dotsPerInch = static_cast<int32_t>(kDevicePixelsPerInch));
  ~DeviceContext() override;
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  // Every operation but IsSetUp raises 5 once the context is deleted.

  // LOGPIXELSX and LOGPIXELSY give the resolution; other items 0.
  virtual int32_t GetDeviceCaps(int32_t item) const;
  // A memory context at this context's resolution.
  virtual Ref<DeviceContext> CreateCompatibleDC() const;
  // A bitmap of the size in this context's colour format; raises 5 for a size below 1.
  virtual Ref<Picture> CreateCompatibleBitmap(int32_t width, int32_t height) const;
  // Makes the bitmap the one drawn into and hands back the one selected before; raises 5 for
  // an empty bitmap.
  virtual Ref<Picture> SelectObject(const Ref<Picture>& bitmap);
  const Ref<Picture>& SelectedBitmap() const;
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
  int32_t dotsPerInch_;
  Ref<Picture> bitmap_;
  std::unique_ptr<Drawing> drawing_;
  bool deleted_ = false;
};

// ---- Pictures -----------------------------------------------------------------------------

inline constexpr int16_t PICTYPE_BITMAP = 1;

// A picture object as buttons and image lists take it (the host's OLE picture through its
// IPictureDisp interface). Its bitmap lives as long as the picture.
class IPictureDisp : public virtual Object {
 public:
  virtual int16_t Type() const = 0;
  virtual const Ref<Picture>& Handle() const = 0;  // the bitmap
  virtual int32_t Width() const = 0;               // pixels
  virtual int32_t Height() const = 0;
};

class StdPicture final : public IPictureDisp {
 public:
  explicit StdPicture(Ref<Picture> bitmap) : bitmap_(std::move(bitmap)) {}
  int16_t Type() const override { return PICTYPE_BITMAP; }
  const Ref<Picture>& Handle() const override { return bitmap_; }
  int32_t Width() const override { return bitmap_->Width(); }
  int32_t Height() const override { return bitmap_->Height(); }

 private:
  Ref<Picture> bitmap_;
};

// A bitmap picture that owns the bitmap; raises 5 for an empty bitmap.
Ref<IPictureDisp> OleCreatePictureIndirect(const Ref<Picture>& bitmap);

}  // namespace platform
