#pragma once
// The command contract: what the application asks of a button it shows. The application reads
// the properties whenever it draws the button, hands the command itself through OnCreate, and
// calls OnClick when the user presses it.

#include <cstdint>
#include <string>

#include "platform/display/symbol_picture.h"
#include "platform/framework/com.h"

namespace platform {

// A bitmap that crosses the command contract as a handle, as the host's bitmaps do: the
// command hands out the handle of its button bitmap, and the application finds the picture
// by it. A handle is valid while its bitmap lives and is never given out again.
class HandleBitmap final : public virtual Object {
  struct Key {};

 public:
  static Ref<HandleBitmap> Make(Picture picture);
  // The bitmap behind a live handle; empty for 0 and for a handle that is not (or no longer)
  // one.
  static Ref<HandleBitmap> FromHandle(int32_t handle);

  HandleBitmap(Key, Picture picture, int32_t handle)
      : picture_(std::move(picture)), handle_(handle) {}
  ~HandleBitmap() override;
  int32_t Handle() const { return handle_; }
  const Picture& Image() const { return picture_; }

 private:
  Picture picture_;
  int32_t handle_;
};

class ICommand : public virtual Object {
 public:
  static constexpr platform::IID IID = MakeGuid("{36B06538-4437-11D1-B970-080009EE4E51}");
  ~ICommand() override;

  // The handle of the button's bitmap (see BitmapHandles), 0 for none.
  virtual int32_t Bitmap() = 0;
  virtual std::string Caption() = 0;
  // The category the application lists the command under.
  virtual std::string Category() = 0;
  virtual bool Checked() = 0;
  virtual bool Enabled() = 0;
  virtual int32_t HelpContextID() = 0;
  virtual std::string HelpFile() = 0;
  // The status-bar text while the pointer is over the button.
  virtual std::string Message() = 0;
  // The unique name of the command.
  virtual std::string Name() = 0;
  virtual void OnClick() = 0;
  // The hook is the application.
  virtual void OnCreate(const Ref<Object>& hook) = 0;
  virtual std::string Tooltip() = 0;
};

}  // namespace platform
