// The common dialog control: open and save prompts through the user-facing services.
#include "platform/forms/common_dialog.h"

namespace platform {

void CommonDialog::Show(bool save) {
  FileDialogRequest request;
  request.save = save;
  request.flags = Flags;
  request.filter = Filter;
  request.filterIndex = FilterIndex;
  request.fileName = FileName;
  request.initDir = InitDir;
  request.title = DialogTitle;
  try {
    FileName = UserServices()->FileDialog(request);
  } catch (const Error& e) {
    if (e.Number() == kErrCancel && !CancelError) return;
    throw;
  }
}

}  // namespace platform
