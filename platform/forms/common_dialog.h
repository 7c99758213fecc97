#pragma once
// The common dialog control: open, save and font prompts through the user-facing services.

#include <string>

#include "platform/framework/framework.h"

namespace platform {

class CommonDialog final : public virtual Object {
 public:
  int32_t Flags = 0;
  std::string Filter;
  int32_t FilterIndex = 1;
  std::string FileName;
  std::string InitDir;
  std::string DialogTitle;
  // When set, a cancelled prompt raises 32755; otherwise it returns normally.
  bool CancelError = false;
  // The font prompt's font.
  std::string FontName;
  float FontSize = 8;
  bool FontBold = false;
  bool FontItalic = false;

  // Shows the prompt; on success FileName holds the chosen path. After a cancel FileName keeps
  // what it held.
  void ShowSave() { Show(true); }
  void ShowOpen() { Show(false); }
  // Shows the font prompt; on success the font members hold the choice.
  void ShowFont();

 private:
  void Show(bool save);
};

}  // namespace platform
