// The tools tab: the graphics-layer file dialog in either mode, the field deletion dialog for
// the chosen layer, the mail link to the maker's support, and the language the field dialogs
// take from this dialog.
#include <algorithm>

#include "dialog/frm_grafuna.h"
#include "dialog/mail_link.h"
#include "dialog/traps.h"
#include "layerfiles/frm_multy_fields_delete.h"
#include "layerfiles/frm_open_save_graph_layer.h"
#include "layerfiles/interface_language.h"

namespace frmGrafuna_ListView {

using namespace platform;

namespace {

constexpr int16_t kLoadMode = 0;
constexpr int16_t kSaveMode = 1;

}  // namespace

FrmGrafuna::LanguageSeam::LanguageSeam(FrmGrafuna& form) {
  LayerFiles::SetLanguageSource([&form] { return form.Language; });
}

FrmGrafuna::LanguageSeam::~LanguageSeam() { LayerFiles::SetLanguageSource({}); }

void FrmGrafuna::BindToolsAndLegend() {
  using E = Event;
  Bind("CmdLoadGraphicsLayerFromFile", E::Click, &FrmGrafuna::CmdLoadGraphicsLayerFromFile_Click);
  Bind("CmdSaveGraphicsLayerToFile", E::Click, &FrmGrafuna::CmdSaveGraphicsLayerToFile_Click);
  Bind("CmdMultyFieldsDelete", E::Click, &FrmGrafuna::CmdMultyFieldsDelete_Click);
  Bind("CmdMailTo", E::Click, &FrmGrafuna::CmdMailTo_Click);
  Bind("CmdCreateLegend", E::Click, &FrmGrafuna::CmdCreateLegend_Click);
  Bind("ChkAddLegendMin", E::Click, &FrmGrafuna::ChkAddLegendMin_Click);
  Bind("ChkAddLegendMax", E::Click, &FrmGrafuna::ChkAddLegendMax_Click);
}

// ---- Graphics-layer files -----------------------------------------------------------------

void FrmGrafuna::CmdLoadGraphicsLayerFromFile_Click() { OpenGraphicsLayerFiles(kLoadMode); }

void FrmGrafuna::CmdSaveGraphicsLayerToFile_Click() { OpenGraphicsLayerFiles(kSaveMode); }

void FrmGrafuna::OpenGraphicsLayerFiles(int16_t workMode) {
  // Modeless: this dialog stays usable while the file dialog is open, and the file dialog
  // reports its own failures.
  LayerFiles::frmOpenSaveGraphLayer().Open(pMxDoc, workMode, Language);
}

void FrmGrafuna::GraphicsLayersChanged() {
  // Only a file dialog that exists can show a list; asking does not make one.
  if (DefaultForm<LayerFiles::FrmOpenSaveGraphLayer>::Exists())
    LayerFiles::frmOpenSaveGraphLayer().RefreshGraphicsLayers();
}

// ---- Field deletion -----------------------------------------------------------------------

void FrmGrafuna::CmdMultyFieldsDelete_Click() {
  Trap("CmdMultyFieldsDelete_Click ", [this](int32_t& line) {
    line = 1;
    const auto layer = ChosenLayer();
    if (!layer) Raise(kErrSubscript, std::string(kFormName), "No layer is chosen");
    line = 2;
    const auto featureClass = layer->GetFeatureClass();
    if (!featureClass) RaiseObjectNotSet();
    line = 3;
    auto& dialog = LayerFiles::frmMultyFieldsDelete();
    dialog.pFClass = featureClass;
    line = 4;
    // The first touch of a control loads the dialog, which lists the class's fields.
    dialog.LblLayerName().SetCaption(Get<ComboBox>("CmbLayers").Text());
    line = 5;
    dialog.Show(vbModal);
    line = 6;
    if (!dialog.DeletedFields().empty()) FollowFieldsOf(*featureClass);
  });
}

void FrmGrafuna::FollowFieldsOf(const FeatureClass& featureClass) {
  const auto indexOf = [&featureClass](const std::string& name) {
    // Exactly that name: FindField ignores letter case.
    const int32_t index = featureClass.FindField(name);
    return index >= 0 && featureClass.GetFields().GetField(index).Name == name ? index : -1;
  };
  // The chart rows first: they change whole or not at all.
  ChangeRows([&indexOf](ChartFieldRows& rows) { return rows.FollowFields(indexOf); });

  auto& available = Get<ListBox>("LstFields");
  ListTable entries;
  std::vector<std::string> highlighted;
  const ListTable before = available.Table();
  for (size_t r = 0; r < before.size(); ++r) {
    const std::string name = before[r].at(0).ToText();
    const int32_t index = indexOf(name);
    if (index < 0) continue;
    entries.push_back(before[r]);
    entries.back().at(1) = Variant(static_cast<int16_t>(index));
    if (available.Selected(static_cast<int32_t>(r))) highlighted.push_back(name);
  }
  available.SetTable(entries);
  for (int32_t r = 0; r < available.ListCount(); ++r) {
    const std::string name = available.List(r, 0).ToText();
    if (std::find(highlighted.begin(), highlighted.end(), name) != highlighted.end())
      available.SetSelected(r, true);
  }

  auto& key = Get<ComboBox>("CmbKey");
  const std::string chosenKey = key.Text();
  for (int32_t r = key.ListCount() - 1; r >= 0; --r) {
    if (indexOf(key.List(r)) < 0) key.RemoveItem(r);
  }
  // A deleted key gives way to the object ID, as a new layer's choice does.
  if (!chosenKey.empty() && indexOf(chosenKey) < 0) {
    const int32_t oid = featureClass.OIDFieldIndex();
    key.SetText(oid >= 0 ? featureClass.GetFields().GetField(oid).Name : std::string());
  }
}

// ---- Mail link ----------------------------------------------------------------------------

void FrmGrafuna::CmdMailTo_Click() { OpenSupportMail(Get<TextBox>("TxtMailBody").Text()); }

}  // namespace frmGrafuna_ListView
