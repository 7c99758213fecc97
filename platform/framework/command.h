#pragma once
// The command contract: what the application asks of a button it shows. The application reads
// the properties whenever it draws the button, hands the command itself through OnCreate, and
// calls OnClick when the user presses it.

#include <cstdint>
#include <string>

#include "platform/framework/com.h"

namespace platform {

// Bitmaps cross the command contract as handles, as the host's bitmaps do: the command takes a
// handle for its button picture and hands it out; the application finds the picture by it.
// The handle is valid while its lease lives and is never given out again. The table holds no
// reference of its own, so nothing of a library that is unloaded afterwards stays in it.
class PictureHandleLease final : public virtual Object {
  struct Key {};

 public:
  PictureHandleLease(Key, Ref<Object> picture, int32_t handle)
      : picture_(std::move(picture)), handle_(handle) {}
  ~PictureHandleLease() override;
  int32_t Handle() const { return handle_; }
  const Ref<Object>& Picture() const { return picture_; }

 private:
  friend Ref<PictureHandleLease> LeasePictureHandle(const Ref<Object>& picture);
  Ref<Object> picture_;
  int32_t handle_;
};

// A new handle for the picture; raises 91 for none and 6 when the handles run out.
Ref<PictureHandleLease> LeasePictureHandle(const Ref<Object>& picture);
// The picture behind a leased handle; empty for 0 and for a handle whose lease has ended.
Ref<Object> PictureFromHandle(int32_t handle);

class ICommand : public virtual Object {
 public:
  static constexpr platform::IID IID = MakeGuid("{36B06538-4437-11D1-B970-080009EE4E51}");
  ~ICommand() override;

  // The handle of the button's bitmap (see LeasePictureHandle), 0 for none.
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
