// The common dialog control: open, save and font prompts through the user-facing services.
#include "platform/forms/common_dialog.h"

namespace platform {

namespace {

// A cancel passes as an error only when the dialog asks for it.
template <class F>
void Prompt(bool cancelError, F&& prompt) {
  try {
    prompt();
  } catch (const Error& e) {
    if (e.Number() == kErrCancel && !cancelError) return;
    throw;
  }
}

}  // namespace

void CommonDialog::ShowFont() {
  FontDialogRequest request;
  request.flags = Flags;
  request.font.Name = FontName;
  request.font.Size = FontSize;
  request.font.Bold = FontBold;
  request.font.Italic = FontItalic;
  Prompt(CancelError, [&] {
    StdFont chosen = UserServices()->FontDialog(request);
    FontName = chosen.Name;
    FontSize = static_cast<float>(chosen.Size);
    FontBold = chosen.Bold;
    FontItalic = chosen.Italic;
  });
}

void CommonDialog::Show(bool save) {
  FileDialogRequest request;
  request.save = save;
  request.flags = Flags;
  request.filter = Filter;
  request.filterIndex = FilterIndex;
  request.fileName = FileName;
  request.initDir = InitDir;
  request.title = DialogTitle;
  Prompt(CancelError, [&] { FileName = UserServices()->FileDialog(request); });
}

}  // namespace platform
