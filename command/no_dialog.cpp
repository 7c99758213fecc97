// The library without its main dialog: the click reports that there is none.
#include "command/grafuna_dialog.h"

std::shared_ptr<IGrafunaDialog> NewGrafunaDialog() {
  platform::Raise(platform::kErrCantCreateObject, "ClsGrafuna",
                  "The main dialog frmGrafuna is not part of this library");
}
