#pragma once
// The command class: the one creatable class of the library and its only entry point. It
// holds the application, the interface language it hands the main dialog and its button
// bitmap, and owns the dialog's shared instance.

#include <memory>
#include <string>

#include "command/button_bitmap.h"
#include "command/grafuna_dialog.h"
#include "platform/forms/picture.h"
#include "platform/framework/command.h"

// The class's own interface, _ClsGrafuna to the application.
class IClsGrafuna : public virtual platform::Object {
 public:
  static constexpr platform::IID IID = platform::MakeGuid("{6703193B-ABD7-4083-B632-5C1FF795217B}");
  virtual platform::Ref<platform::Application> m_pApp() const = 0;
  virtual void set_m_pApp(const platform::Ref<platform::Application>& application) = 0;
  virtual std::string Language() const = 0;
  virtual void set_Language(const std::string& language) = 0;
};

class ClsGrafuna final : public IClsGrafuna, public platform::ICommand {
 public:
  static constexpr platform::CLSID CLSID =
      platform::MakeGuid("{E0B3F4AB-2A5F-4804-9698-E03A3F743517}");

  // Loads the button bitmap and starts in English; a failure is reported and the object is
  // made all the same.
  explicit ClsGrafuna(GrafunaDialogFactory dialogFactory = NewGrafunaDialog,
                      const ButtonBitmapLoader& loadBitmap = LoadButtonBitmap);
  // Unloads the dialog when there is one.
  ~ClsGrafuna() override;
  ClsGrafuna(const ClsGrafuna&) = delete;
  ClsGrafuna& operator=(const ClsGrafuna&) = delete;

  platform::Ref<platform::Application> m_pApp() const override { return m_pApp_; }
  void set_m_pApp(const platform::Ref<platform::Application>& application) override {
    m_pApp_ = application;
  }
  std::string Language() const override { return Language_; }
  void set_Language(const std::string& language) override { Language_ = language; }

  int32_t Bitmap() override;
  std::string Caption() override;
  std::string Category() override { return "Sorvelsoft"; }
  bool Checked() override { return false; }
  bool Enabled() override;
  int32_t HelpContextID() override { return 0; }
  std::string HelpFile() override { return {}; }
  std::string Message() override { return {}; }
  std::string Name() override { return "Sorvelsoft_Plotvik"; }
  void OnClick() override;
  void OnCreate(const platform::Ref<platform::Object>& hook) override;
  std::string Tooltip() override { return "Plotvik on GraphicsLayer"; }

 private:
  GrafunaDialogFactory dialogFactory_;
  platform::Ref<platform::Application> m_pApp_;
  std::string Language_;
  platform::Ref<platform::StdPicture> bitmap_;
  platform::Ref<platform::PictureHandleLease> bitmapHandle_;
  std::shared_ptr<IGrafunaDialog> frmGrafuna_;
  // The map whose layers the loaded dialog lists.
  std::weak_ptr<platform::Map> listedMap_;
};
