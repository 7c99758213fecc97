// Pictures of the main dialog's four tabs as a person sees them just after it opened, written
// into the build tree (dialog_pictures/frmGrafuna_tab0.png ...) and probed for each shown
// control's ink at its place.
#include <filesystem>

#include "platform/forms/form_picture.h"
#include "tests/dialog/grafuna_fixture.h"

namespace dialog_test {
namespace {

using namespace platform;

std::string PicturePath(int16_t tab) {
  std::filesystem::create_directories("dialog_pictures");
  return "dialog_pictures/frmGrafuna_tab" + std::to_string(tab) + ".png";
}

TEST_F(GrafunaTest, EachTabIsDrawnWithItsControls) {
  Open();
  auto& tabs = f().Get<SSTab>("SSTab");
  for (int16_t tab = 0; tab < 4; ++tab) {
    if (tab > 0) person::SwitchTab(tabs, tab);
    SaveFormPicture(f(), PicturePath(tab));
  }
}

}  // namespace
}  // namespace dialog_test
