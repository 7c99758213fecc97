#pragma once
// The graphics-layer file dialog: saves a graphics sub-layer of the document's focus map to a
// graphics-layer file, or loads one into an existing or a new sub-layer. Modeless; the main
// dialog opens it in save or load mode with its language:
//
//   LayerFiles::frmOpenSaveGraphLayer().Open(pMxDoc, 1, Language);  // 1 save, 0 load
//
// Opening it again while it is open, in either mode, lays it out anew for that mode: its
// texts, its sub-layer list and what its buttons do always agree with what it shows.

#include <cstdint>
#include <string>

#include "layerfiles/message_texts.h"
#include "platform/carto/map.h"
#include "platform/forms/form.h"

namespace LayerFiles {

class FrmOpenSaveGraphLayer final : public platform::Form {
 public:
  FrmOpenSaveGraphLayer();

  // Members the caller sets; Open sets the first three and applies them.
  platform::Ref<platform::MxDocument> pMxDoc;  // read anew by every save and load
  int16_t WorkMode = 0;                        // 1 save, any other value load
  std::string OpenSaveLanguage;                // "Русский" or English
  std::string initDir;                         // the file dialog's first folder
  GraphicsLayerFiles::MessageTable MessageTexts;

  // Sets the members and shows the dialog modeless; when it is loaded already, its layout,
  // texts and sub-layer list are made again for the new mode and language.
  void Open(const platform::Ref<platform::MxDocument>& doc, int16_t workMode,
            const std::string& language);
  // Lists the focus map's sub-layers again, keeping the chosen one when it is still there;
  // for the caller after anything that adds or removes sub-layers (a chart run). Does nothing
  // while the dialog is not loaded.
  void RefreshGraphicsLayers();

  // Write and read a graphics-layer file for the focus map of pMxDoc with this dialog's
  // messages; true on success (a failure or a stop has shown its own message).
  bool SaveGraphics(const std::string& sGLName, const std::string& sFileName);
  bool LoadGraphics(const std::string& sToLayer, const std::string& sFileName);

  // The mode the dialog shows and acts in.
  bool SaveMode() const { return shownMode_ == 1; }

  platform::ListBox& LstGLayers() { return Get<platform::ListBox>("LstGLayers"); }
  platform::Label& LblLayers() { return Get<platform::Label>("LblLayers"); }
  platform::CommandButton& CmdOK() { return Get<platform::CommandButton>("CmdOK"); }
  platform::CommandButton& CmdCancel() { return Get<platform::CommandButton>("CmdCancel"); }
  platform::TextBox& TxtFileName() { return Get<platform::TextBox>("TxtFileName"); }
  platform::CommandButton& CmdFileName() { return Get<platform::CommandButton>("CmdFileName"); }
  platform::TextBox& TxtNewGLayerName() { return Get<platform::TextBox>("TxtNewGLayerName"); }
  platform::CheckBox& ChkNewGLayer() { return Get<platform::CheckBox>("ChkNewGLayer"); }
  platform::Label& LblFileName() { return Get<platform::Label>("LblFileName"); }
  platform::CommonDialogControl& CmnDialog() {
    return Get<platform::CommonDialogControl>("CmnDialog");
  }

 protected:
  void Form_Load() override;
  void Form_Unload(int16_t& cancel) override;

 private:
  // The steps of a load: translation, texts, sub-layer list and the mode's layout.
  void ApplyOpening();
  void TranslateOpenSaveGraphLayer();
  void SetMessageTexts();
  std::vector<std::string> GetGraphicsLayers();
  void ChkNewGLayer_Click();
  void CmdFileName_Click();
  void TxtNewGLayerName_LostFocus();
  void CmdOK_Click();
  void CmdCancel_Click() { Unload(); }
  void SaveToFile();
  void LoadFromFile();
  // True when the focus map has a sub-layer of exactly that name; tells the user so.
  bool RefuseNameInUse(const std::string& name);

  int16_t shownMode_ = 0;
};

// The dialog's default instance.
FrmOpenSaveGraphLayer& frmOpenSaveGraphLayer();

}  // namespace LayerFiles
