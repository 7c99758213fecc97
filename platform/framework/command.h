#pragma once
// The command contract: what the application asks of a button it shows. The application reads
// the properties whenever it draws the button, hands the command itself through OnCreate, and
// calls OnClick when the user presses it.

#include <cstdint>
#include <string>

#include "platform/framework/com.h"

namespace platform {

// Bitmaps cross the command contract as handles, as the host's bitmaps do: the command hands
// out the handle of its button picture, and the application finds the picture by it. A
// picture keeps its handle while it lives; a handle is never given to another picture.
// Raises 6 when the handles run out.
int32_t PictureHandle(const Ref<Object>& picture);
// The picture behind a live handle; empty for 0 and for a handle that is not (or no longer)
// one.
Ref<Object> PictureFromHandle(int32_t handle);

class ICommand : public virtual Object {
 public:
  static constexpr platform::IID IID = MakeGuid("{36B06538-4437-11D1-B970-080009EE4E51}");
  ~ICommand() override;

  // The handle of the button's bitmap (see PictureHandle), 0 for none.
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
