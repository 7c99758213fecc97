#pragma once
// A small form with one control of every kind, whose handlers write what they hear into a
// log, for the forms suites to drive as a person would.

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/person.h"
#include "tests/support/error_of.h"

namespace forms_test {

using namespace platform;
using testing_support::ErrorOf;

class FrmTest final : public Form {
 public:
  FrmTest();

  // Declared members: setting them does not load the form.
  std::string Language;
  int loads = 0, unloads = 0;
  std::vector<std::string> log;
  int16_t cancelQueryUnload = 0, cancelUnload = 0;
  // Run by the next handler of that name instead of (before) logging, e.g. to throw.
  std::function<void()> act;
  std::string actIn;

  SSTab& Tabs() { return Get<SSTab>("Tabs"); }
  TextBox& TxtName() { return Get<TextBox>("TxtName"); }
  Label& LblName() { return Get<Label>("LblName"); }
  OptionButton& OpChoice(int16_t i) { return Get<OptionButton>("OpChoice", i); }
  CheckBox& ChkFlag() { return Get<CheckBox>("ChkFlag"); }
  CheckBox& ChkStd() { return Get<CheckBox>("ChkStd"); }
  ToggleButton& TglLock() { return Get<ToggleButton>("TglLock"); }
  SpinButton& SpinSize() { return Get<SpinButton>("SpinSize"); }
  ComboBox& CmbLanguage() { return Get<ComboBox>("CmbLanguage"); }
  ComboBox& CmbLayers() { return Get<ComboBox>("CmbLayers"); }
  CommandButton& CmdOK(int16_t i) { return Get<CommandButton>("CmdOK", i); }
  CommandButton& CmdRefresh() { return Get<CommandButton>("CmdRefresh"); }
  CommandButton& CmdHidden() { return Get<CommandButton>("CmdHidden"); }
  ListBox& LstFields() { return Get<ListBox>("LstFields"); }
  ListView& LvwRows() { return Get<ListView>("LvwRows"); }
  ImageList& ImageList1() { return Get<ImageList>("ImageList1"); }
  Menu& mnuPopup() { return Get<Menu>("mnuPopup"); }
  Menu& mnuTwo() { return Get<Menu>("mnuTwo"); }
  CommonDialogControl& CommonDialog1() { return Get<CommonDialogControl>("CommonDialog1"); }

 protected:
  void Form_Load() override;
  void Form_QueryUnload(int16_t& cancel, int16_t unloadMode) override;
  void Form_Unload(int16_t& cancel) override;

 private:
  void Heard(const std::string& handler, const EventArgs& e);
};

// The page of the tabbed dialog each test control lies on, and their client positions in
// pixels, for the picture probes.
inline constexpr int kTabTop = 0;

}  // namespace forms_test
