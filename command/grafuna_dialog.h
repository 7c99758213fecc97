#pragma once
// What the command needs of the main dialog, frmGrafuna: the members it hands over on every
// click and the built-in form members it calls. The command owns this interface; the dialog
// implements it, and tests use a fake.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/framework/com.h"
#include "platform/framework/framework.h"

class IGrafunaDialog {
 public:
  virtual ~IGrafunaDialog() = default;

  // The dialog's declared members. Setting them does not load the dialog: its Form_Load reads
  // them, so they are set before anything that loads it.
  virtual void set_pMxDoc(const platform::Ref<platform::MxDocument>& document) = 0;
  virtual void set_pMap(const platform::Ref<platform::Map>& map) = 0;
  virtual void set_m_pApp(const platform::Ref<platform::Application>& application) = 0;
  virtual std::string Language() const = 0;
  virtual void set_Language(const std::string& language) = 0;

  // True from Form_Load until Unload, whether the dialog is visible or hidden.
  virtual bool Loaded() const = 0;
  // Modeless and without an owner window; the first show loads the dialog.
  virtual void Show() = 0;
  virtual void set_WindowState(int32_t state) = 0;
  // Brings the choice between all and selected features up to date with the chosen layer.
  virtual void ChekSelectedOnLayer() = 0;
  // What the layer-refresh button does: the layer list and the list of graphics sub-layers
  // filled again from the dialog's map.
  virtual void RefreshLayerLists() = 0;
  // Runs Form_Unload when the dialog is loaded; nothing otherwise.
  virtual void Unload() = 0;
};

// The form's window states.
inline constexpr int32_t vbNormal = 0;
inline constexpr int32_t vbMinimized = 1;

using GrafunaDialogFactory = std::function<std::shared_ptr<IGrafunaDialog>()>;

// The dialog's shared instance, made on the command's first click (not loaded yet). The
// dialog's own code defines it.
std::shared_ptr<IGrafunaDialog> NewGrafunaDialog();
