/*
 * Runs one dialog that either saves a graphics layer of the focus map to a file or loads such a
 * file into a layer. Open stores the document, mode and language, and ApplyOpening turns them into
 * captions, visible controls and the layer list, on the first load as well as when the form is
 * still loaded. The OK button then goes by the mode to SaveToFile or LoadFromFile, which check the
 * layer and the file name before handing over to the GraphicsLayerFiles functions. The handlers
 * keep a step number that goes into the report when something raises.
 */
#include "layerfiles/frm_open_save_graph_layer.h"

#include <filesystem>
#include <system_error>

#include "engine/error_handling.h"
#include "language/translation_table.h"
#include "layerfiles/graphics_layer_file.h"
#include "platform/framework/framework.h"
#include "platform/system/persist.h"

namespace LayerFiles {

using namespace platform;
using namespace GraphicsLayerFiles;

namespace {

using K = ControlKind;

// Built once, on the first call, and handed out by reference afterwards. The control names are
// plain strings that the constructor's On calls and the name tests in TranslateOpenSaveGraphLayer
// repeat, so a renamed control has to be renamed there too.
const FormDesign& FrmOpenSaveGraphLayerDesign() {
  static const FormDesign design{
      "FrmOpenSaveGraphLayer",
      "Графические слои (сохранение-загрузка)",
      6408,
      5184,
      "",
      {
          Ctl(K::ListBox, "LstGLayers", {240, 480, 5892, 2412}),
          Ctl(K::Label, "LblLayers", {240, 120, 2652, 252}).Caption("Слой графики (аннотации)"),
          Ctl(K::CommandButton, "CmdOK", {228, 4560, 1572, 492}).Caption("Сохранить"),
          Ctl(K::CommandButton, "CmdCancel", {4560, 4560, 1572, 492}).Caption("Отмена"),
          Ctl(K::TextBox, "TxtFileName", {240, 4044, 5532, 288}),
          Ctl(K::CommandButton, "CmdFileName", {5880, 4044, 372, 372})
              .Caption("...")
              .Font("Arial", 12, true),
          Ctl(K::TextBox, "TxtNewGLayerName", {240, 3348, 5892, 288}),
          Ctl(K::CheckBox, "ChkNewGLayer", {264, 3036, 2028, 300}).Caption("на новом слое"),
          Ctl(K::Label, "LblFileName", {240, 3720, 2448, 264}).Caption("Файл"),
          Ctl(K::CommonDialog, "CmnDialog"),
      },
  };
  return design;
}

// The error_code overload gives false instead of raising when the path cannot be checked.
// SaveToFile then skips its replace question and goes straight on to the write.
bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// A message box without a title of its own.
void Tell(const std::string& text) { UserServices()->MsgBox(text, msgbox::OKOnly, ""); }

// Steps of the handlers, as their reports name them.
constexpr int32_t kStepTranslate = 1;
constexpr int32_t kStepTexts = 2;
constexpr int32_t kStepLayout = 3;
constexpr int32_t kStepList = 4;
// A second series that starts at 1 again, shared by SaveToFile and LoadFromFile, which both report
// as CmdOK_Click. A number means something only together with the handler's name: step 3 is the
// layout under Form_Load but the transfer of the graphics under CmdOK_Click.
constexpr int32_t kStepTarget = 1;
constexpr int32_t kStepFile = 2;
constexpr int32_t kStepWrite = 3;
constexpr int32_t kStepDone = 4;

}  // namespace

// The message table set here is only a start value; each opening replaces it through
// SetMessageTexts.
FrmOpenSaveGraphLayer::FrmOpenSaveGraphLayer()
    : Form(FrmOpenSaveGraphLayerDesign()), MessageTexts(MessageTextsOf("")) {
  On("ChkNewGLayer", Event::Click, [this](const EventArgs&) { ChkNewGLayer_Click(); });
  On("CmdFileName", Event::Click, [this](const EventArgs&) { CmdFileName_Click(); });
  On("TxtNewGLayerName", Event::LostFocus,
     [this](const EventArgs&) { TxtNewGLayerName_LostFocus(); });
  On("CmdOK", Event::Click, [this](const EventArgs&) { CmdOK_Click(); });
  On("CmdCancel", Event::Click, [this](const EventArgs&) { CmdCancel_Click(); });
}

// The three values are stored before anything touches the form, because loading it runs Form_Load,
// which reads them. A form that is still loaded gets no second Form_Load, hence the direct call of
// ApplyOpening.
void FrmOpenSaveGraphLayer::Open(const Ref<MxDocument>& doc, int16_t workMode,
                                 const std::string& language) {
  pMxDoc = doc;
  WorkMode = workMode;
  OpenSaveLanguage = language;
  if (Loaded()) {
    // A new-layer choice of the earlier opening does not carry over to the new mode.
    ChkNewGLayer().SetValue(int16_t{0});
    ApplyOpening();
  }
  Show();
}

void FrmOpenSaveGraphLayer::Form_Load() { ApplyOpening(); }

// The message texts must be in place before the layout step, which takes the button captions from
// them. The translation reports its own failure, so a caption that cannot be set does not keep the
// texts, the layout and the list from following.
void FrmOpenSaveGraphLayer::ApplyOpening() {
  int32_t step = 0;
  try {
    step = kStepTranslate;
    TranslateOpenSaveGraphLayer();
    step = kStepTexts;
    SetMessageTexts();
    // The mode's layout comes before the list, so that a failing list cannot leave buttons
    // that say one mode and act in the other.
    step = kStepLayout;
    // Folds every mode but 1 into 0, so a WorkMode of 2 is shown as mode 0.
    shownMode_ = WorkMode == 1 ? 1 : 0;
    CmdCancel().SetCaption(MessageTexts[kMsgCancelCaption]);
    CmdOK().SetCaption(MessageTexts[SaveMode() ? kMsgSaveCaption : kMsgLoadCaption]);
    TxtNewGLayerName().SetVisible(!SaveMode());
    ChkNewGLayer().SetVisible(!SaveMode());
    ChkNewGLayer_Click();  // the list or the new name, as the check box stands
    LblFileName().SetVisible(true);
    TxtFileName().SetVisible(true);
    TxtFileName().SetEnabled(false);  // its text comes only from the file dialog
    step = kStepList;
    // A reopened form still holds the rows of the earlier opening. Clearing before the names are
    // read also means that a failed read leaves an empty list, not the layers of another document.
    LstGLayers().Clear();
    for (const std::string& name : GetGraphicsLayers()) LstGLayers().AddItem(name);
  } catch (...) {
    ErrorHandling::ReportCurrentException(FormLocation("Form_Load ", step),
                                          ErrorHandling::kModeMessageBox);
  }
}

void FrmOpenSaveGraphLayer::TranslateOpenSaveGraphLayer() {
  int32_t step = 0;
  try {
    const bool russian = TranslateGrafuna::IsRussian(OpenSaveLanguage);
    step = 1;
    SetCaption(russian ? "Графические слои (сохранение-загрузка)"
                       : "Annotation layers (load-save)");
    step = 2;
    // Controls not named here keep their texts. The OK and Cancel captions are set in ApplyOpening
    // instead, since the one on OK depends on the mode as well as on the language.
    for (Control* c : Controls()) {
      std::string caption;
      if (c->Name() == "LblLayers") {
        caption = russian ? "Слой графики (аннотации)" : "Annotation layer";
      } else if (c->Name() == "ChkNewGLayer") {
        caption = russian ? "на новом слое" : "new layer";
      } else if (c->Name() == "LblFileName") {
        caption = russian ? "Файл" : "File";
      } else {
        continue;
      }
      c->SetProperty("Caption", caption);
      c->SetProperty("ToolTipText", "");
    }
  } catch (...) {
    ErrorHandling::ReportCurrentException(
        ErrorHandling::UnitLocation("TranslateOpenSaveGraphLayer", "TranslateGrafuna", step),
        ErrorHandling::kModeCallStack);
  }
}

void FrmOpenSaveGraphLayer::SetMessageTexts() { MessageTexts = MessageTextsOf(OpenSaveLanguage); }

// Gives the names in sublayer order and raises when no document is set. ApplyOpening reports that,
// while RefreshGraphicsLayers takes it as an empty list.
std::vector<std::string> FrmOpenSaveGraphLayer::GetGraphicsLayers() {
  if (!pMxDoc) RaiseObjectNotSet();
  const auto& basic = pMxDoc->FocusMap()->BasicGraphicsLayer();
  std::vector<std::string> names;
  for (int32_t i = 0; i < basic->Count(); ++i) names.push_back(basic->SubLayer(i)->Name());
  return names;
}

// Rebuilds the list and selects the same layer again by name, since its row may have moved: with
// "B" chosen in row 1 and a new layer now listed ahead of it, "B" is found in row 2. If the name
// is gone, nothing is selected; if it occurs twice, the first row wins. An unloaded form is left
// alone, as its next load fills the list anyway.
void FrmOpenSaveGraphLayer::RefreshGraphicsLayers() {
  if (!Loaded()) return;
  ListBox& list = LstGLayers();
  const std::string chosen = list.ListIndex() >= 0 ? list.Text() : std::string();
  std::vector<std::string> names;
  try {
    names = GetGraphicsLayers();
  } catch (const std::exception&) {
    // No document or map: nothing to list.
  }
  list.Clear();
  for (const std::string& name : names) list.AddItem(name);
  if (chosen.empty()) return;
  for (int32_t row = 0; row < list.ListCount(); ++row)
    if (list.List(row).ToText() == chosen) return list.SetListIndex(row);
}

// Keeps just one of the two targets usable, the list or the new name. The check box is hidden in
// save mode, so a tick left over there would lock the list with no way to undo it; Open clears it
// for that reason.
void FrmOpenSaveGraphLayer::ChkNewGLayer_Click() {
  const bool ticked = ChkNewGLayer().Ticked();
  TxtNewGLayerName().SetEnabled(ticked);
  LstGLayers().SetEnabled(!ticked);
}

void FrmOpenSaveGraphLayer::CmdFileName_Click() {
  int32_t step = 0;
  try {
    step = 1;
    CommonDialog& dialog = CmnDialog().Dialog();
    // Proposes the chosen layer's name as the file name, or none when no row is selected.
    dialog.FileName = LstGLayers().ListIndex() >= 0 ? LstGLayers().Text() : std::string();
    dialog.Filter = MessageTexts[kMsgFilter];
    dialog.InitDir = initDir;
    // A cancel is told apart from a choice, so that it leaves the file name as it was.
    dialog.CancelError = true;
    step = 2;
    try {
      SaveMode() ? dialog.ShowSave() : dialog.ShowOpen();
    } catch (const Error& e) {
      // Only the cancel ends quietly here; any other error goes on to the outer handler and is
      // reported with step 2.
      if (e.Number() == kErrCancel) return;
      throw;
    }
    step = 3;
    TxtFileName().SetText(dialog.FileName);
  } catch (...) {
    ErrorHandling::ReportCurrentException(FormLocation("CmdFileName_Click ", step),
                                          ErrorHandling::kModeMessageBox);
  }
}

// True means the name is taken and the person has been told. LoadFromFile stops on it, while the
// lost-focus handler ignores the result because it only warns. Without a document there is nothing
// to compare with, so the answer is false.
bool FrmOpenSaveGraphLayer::RefuseNameInUse(const std::string& name) {
  if (!pMxDoc || !pMxDoc->FocusMap()->BasicGraphicsLayer()->FindLayer(name)) return false;
  UserServices()->MsgBox(MessageTexts[kMsgLayerExists], msgbox::Exclamation | msgbox::OKOnly,
                         MessageTexts[kMsgNewLayerTitle]);
  return true;
}

void FrmOpenSaveGraphLayer::TxtNewGLayerName_LostFocus() {
  // A warning, and the focus goes where the person sent it: held in the box, it would turn
  // every way out (the check box, the list, "...", Cancel) into the same warning again. OK
  // refuses a name in use with this very warning, so leaving for OK leaves the telling to it.
  if (ActiveControl() == &CmdOK()) return;
  RefuseNameInUse(TxtNewGLayerName().Text());
}

void FrmOpenSaveGraphLayer::CmdOK_Click() { SaveMode() ? SaveToFile() : LoadFromFile(); }

// Each check returns with the dialog still open, so the person can correct the entry and press OK
// again. Declining to replace an existing file does the same, before anything is written.
void FrmOpenSaveGraphLayer::SaveToFile() {
  int32_t step = 0;
  try {
    step = kStepTarget;
    if (LstGLayers().ListIndex() < 0) return Tell(MessageTexts[kMsgNoSaveLayer]);
    const std::string layer = LstGLayers().Text();
    step = kStepFile;
    const std::string path = TxtFileName().Text();
    if (path.empty()) return Tell(MessageTexts[kMsgNoFileName]);
    if (FileExists(path) &&
        UserServices()->MsgBox(MessageTexts[kMsgFile] + path + MessageTexts[kMsgExistReplace],
                               msgbox::YesNo | msgbox::Exclamation,
                               MessageTexts[kMsgSaveTitle]) != msgbox::ResultYes)
      return;
    step = kStepWrite;
    // A false result ends the save without the "done" message, and so without any message from
    // this method.
    if (!SaveGraphics(layer, path)) return;
    step = kStepDone;
    Tell(MessageTexts[kMsgDone]);
  } catch (...) {
    ErrorHandling::ReportCurrentException(FormLocation("CmdOK_Click ", step),
                                          ErrorHandling::kModeMessageBox);
  }
}

// The target is settled first: the selected row, or, with the box ticked, a new name that must be
// neither empty nor in use. Only then is the file looked at.
void FrmOpenSaveGraphLayer::LoadFromFile() {
  int32_t step = 0;
  try {
    step = kStepTarget;
    std::string target;
    if (!ChkNewGLayer().Ticked()) {
      if (LstGLayers().ListIndex() < 0) return Tell(MessageTexts[kMsgNoLoadLayer]);
      target = LstGLayers().Text();
    } else {
      target = TxtNewGLayerName().Text();
      if (target.empty()) return Tell(MessageTexts[kMsgNoNewLayerName]);
      // A new layer is new: loading into a name in use would add to that layer.
      if (RefuseNameInUse(target)) return;
    }
    step = kStepFile;
    const std::string path = TxtFileName().Text();
    if (path.empty()) return Tell(MessageTexts[kMsgNoFileName]);
    // A path that is there but cannot be read (a loop of links) is for the reader to explain.
    if (PathMissing(path)) {
      UserServices()->MsgBox(MissingFileMessage(MessageTexts, path),
                             msgbox::Exclamation | msgbox::OKCancel, MessageTexts[kMsgLoadTitle]);
      return;
    }
    step = kStepWrite;
    const bool loaded = LoadGraphics(target, path);
    // Comes before the result is tested, so that the list matches the map even when the load gives
    // false.
    RefreshGraphicsLayers();
    if (!loaded) return;
    step = kStepDone;
    Tell(MessageTexts[kMsgDone]);
  } catch (...) {
    ErrorHandling::ReportCurrentException(FormLocation("CmdOK_Click ", step),
                                          ErrorHandling::kModeMessageBox);
  }
}

bool FrmOpenSaveGraphLayer::SaveGraphics(const std::string& sGLName, const std::string& sFileName) {
  // The qualification is needed: inside the class the plain name finds this member, which hides
  // the namespace's function of the same name. LoadGraphics below does likewise.
  return GraphicsLayerFiles::SaveGraphics(pMxDoc, sGLName, sFileName);
}

bool FrmOpenSaveGraphLayer::LoadGraphics(const std::string& sToLayer,
                                         const std::string& sFileName) {
  return GraphicsLayerFiles::LoadGraphics(pMxDoc, sToLayer, sFileName, MessageTexts);
}

// Lets go of the document, which the form object would otherwise hold on to after its window is
// gone. From here until the next Open, GetGraphicsLayers raises and RefuseNameInUse answers false.
void FrmOpenSaveGraphLayer::Form_Unload(int16_t& /*cancel*/) { pMxDoc = nullptr; }

FrmOpenSaveGraphLayer& frmOpenSaveGraphLayer() { return DefaultForm<FrmOpenSaveGraphLayer>::Get(); }

}  // namespace LayerFiles
