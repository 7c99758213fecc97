#pragma once
// Picture objects that controls show (a button's Picture, an image list's images) and the
// device context a form hands out as its hDC, which symbol previews draw against.

#include <cstdint>

#include "platform/display/symbol_picture.h"

namespace platform {

// The host's picture object (IPictureDisp): owns one bitmap.
class StdPicture final : public virtual Object {
 public:
  explicit StdPicture(Picture image) : image_(std::move(image)) {}
  const Picture& Image() const { return image_; }
  int Width() const { return image_.Width(); }  // pixels
  int Height() const { return image_.Height(); }

 private:
  Picture image_;
};

// GetDeviceCaps indexes.
inline constexpr int32_t kLogPixelsX = 88;
inline constexpr int32_t kLogPixelsY = 90;

// A device context: what the drawing needs of the screen, its resolution. Tests may set a
// resolution of 0, as a context that cannot report one.
class DeviceContext final : public virtual Object {
 public:
  int32_t LogPixelsX = 96;
  int32_t LogPixelsY = 96;
  // The capability of the index; 0 for an index the context does not know.
  int32_t GetDeviceCaps(int32_t index) const {
    return index == kLogPixelsX ? LogPixelsX : index == kLogPixelsY ? LogPixelsY : 0;
  }
};

}  // namespace platform
