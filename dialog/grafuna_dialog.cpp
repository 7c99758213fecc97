// The main dialog as the command drives it: its default instance behind the command's
// interface. Every command shares the one instance; it goes when the last command lets go.
#include "command/grafuna_dialog.h"

#include "dialog/frm_grafuna.h"

namespace frmGrafuna_ListView {

namespace {

class GrafunaDialog final : public IGrafunaDialog {
 public:
  ~GrafunaDialog() override {
    // A release cannot fail: whatever the unload raises ends here.
    try {
      platform::DefaultForm<FrmGrafuna>::Release();
    } catch (...) {
    }
  }

  void set_pMxDoc(const platform::Ref<platform::MxDocument>& document) override {
    Form().pMxDoc = document;
  }
  void set_pMap(const platform::Ref<platform::Map>& map) override { Form().pMap = map; }
  void set_m_pApp(const platform::Ref<platform::Application>& application) override {
    Form().m_pApp = application;
  }
  std::string Language() const override { return Form().Language; }
  void set_Language(const std::string& language) override { Form().Language = language; }
  bool Loaded() const override { return Form().Loaded(); }
  void Show() override { Form().Show(platform::vbModeless); }
  void set_WindowState(int32_t state) override {
    Form().SetWindowState(static_cast<int16_t>(state));
  }
  void ChekSelectedOnLayer() override { Form().ChekSelectedOnLayer(); }
  void RefreshLayerLists() override { Form().RefreshLayerLists(); }
  void Unload() override {
    if (Form().Loaded()) Form().Unload();
  }

 private:
  static FrmGrafuna& Form() { return frmGrafuna(); }
};

}  // namespace

}  // namespace frmGrafuna_ListView

std::shared_ptr<IGrafunaDialog> NewGrafunaDialog() {
  static std::weak_ptr<IGrafunaDialog> shared;
  auto dialog = shared.lock();
  if (!dialog) {
    dialog = std::make_shared<frmGrafuna_ListView::GrafunaDialog>();
    shared = dialog;
  }
  return dialog;
}
