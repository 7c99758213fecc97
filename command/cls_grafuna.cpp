#include "command/cls_grafuna.h"

#include "engine/error_handling.h"
#include "engine/state.h"

using namespace platform;

namespace {

constexpr std::string_view kUnit = "clsGrafuna";

void ReportInUnit(std::string_view literal, int32_t line) {
  ErrorHandling::ReportCurrentException(ErrorHandling::UnitLocation(literal, kUnit, line),
                                        ErrorHandling::kModeCallStack);
}

}  // namespace

ClsGrafuna::ClsGrafuna(GrafunaDialogFactory dialogFactory, const ButtonBitmapLoader& loadBitmap)
    : dialogFactory_(std::move(dialogFactory)) {
  int32_t line = 0;
  try {
    line = 1;
    bitmap_ = loadBitmap();
    bitmapHandle_ = LeasePictureHandle(bitmap_);
    line = 2;
    Language_ = "English";
  } catch (...) {
    ReportInUnit("Class_Initialize ", line);
  }
}

ClsGrafuna::~ClsGrafuna() {
  m_pApp_ = nullptr;
  bitmapHandle_ = nullptr;
  bitmap_ = nullptr;
  if (!frmGrafuna_) return;
  // A release cannot fail: whatever the dialog's unload raises ends here.
  try {
    frmGrafuna_->Unload();
  } catch (...) {
  }
  frmGrafuna_.reset();
}

int32_t ClsGrafuna::Bitmap() {
  int32_t line = 0;
  try {
    line = 1;
    return bitmapHandle_->Handle();
  } catch (...) {
    ReportInUnit("ICommand_Bitmap ", line);
    return 0;
  }
}

std::string ClsGrafuna::Caption() { return "Plotvik_" + std::to_string(4) + "(eng)"; }

bool ClsGrafuna::Enabled() {
  // Asked before the hook, or while no document or map is open: there is nothing to chart.
  if (!m_pApp_) return false;
  const auto document = m_pApp_->Document();
  if (!document) return false;
  const auto map = document->FocusMap();
  return map && map->LayerCount() > 0;
}

void ClsGrafuna::OnCreate(const Ref<Object>& hook) {
  m_pApp_ = hook ? Cast<Application>(hook) : nullptr;
}

void ClsGrafuna::OnClick() {
  try {
    const Ref<MxDocument> document = m_pApp_->Document();
    const Ref<Map> map = document->FocusMap();

    // Members first: the show below loads the dialog, whose Form_Load reads them.
    if (!frmGrafuna_) {
      frmGrafuna_ = dialogFactory_ ? dialogFactory_() : nullptr;
      if (!frmGrafuna_) Raise(kErrCantCreateObject, "ClsGrafuna", "The main dialog is missing");
    }
    IGrafunaDialog& dialog = *frmGrafuna_;
    const bool loaded = dialog.Loaded();
    // The language the user chose in the open dialog stays for this and later clicks.
    if (loaded) Language_ = dialog.Language();
    dialog.set_pMxDoc(document);
    dialog.set_pMap(map);
    dialog.set_m_pApp(m_pApp_);
    dialog.set_Language(Language_);

    // A dialog that is not loaded yet hands these to the engine itself when it loads.
    if (loaded) {
      Plotvik::pMxDoc = document;
      Plotvik::pMap = map;
      Plotvik::m_pApp = m_pApp_;
      // Lists of another map would let OK chart a layer that is no longer in the focus map.
      if (listedMap_.lock() != map) dialog.RefreshLayerLists();
    }
    listedMap_ = map;

    dialog.Show();
    dialog.set_WindowState(vbNormal);
    dialog.ChekSelectedOnLayer();
  } catch (...) {
    // Nothing escapes the click into the application.
    try {
      UserServices()->MsgBox("ICommand_OnClick " + ErrorHandling::CurrentErrorInfo().description,
                             msgbox::OKOnly, "");
    } catch (...) {
    }
  }
}
