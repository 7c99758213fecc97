#include "layerfiles/frm_multy_fields_delete.h"

#include "engine/error_handling.h"
#include "language/form_target.h"
#include "language/translation_table.h"
#include "layerfiles/interface_language.h"
#include "platform/framework/framework.h"

namespace LayerFiles {

using namespace platform;

namespace {

using K = ControlKind;

constexpr std::string_view kFormName = "FrmMultyFieldsDelete";

// Built on the first call and kept, so the reference stays valid for later openings. The Russian
// captions are only the starting texts; Form_Load replaces them.
const FormDesign& FrmMultyFieldsDeleteDesign() {
  static const FormDesign design{
      std::string(kFormName),
      "Удаление нескольких полей ",
      3960,
      5124,
      "",
      {
          Ctl(K::ListBox, "LstFields", {108, 600, 3768, 3696}).Set("MultiSelect", 2),
          Ctl(K::CommandButton, "CmdDel", {612, 4596, 1152, 432}).Caption("Удалить"),
          Ctl(K::CommandButton, "CmdCancel", {2076, 4608, 1152, 432}).Caption("Отмена"),
          Ctl(K::Label, "LblLayerName", {180, 108, 3672, 264}),
      },
  };
  return design;
}

// The dialog's messages: what it is about to delete, what it deleted, and where it stopped.
struct DeleteTexts {
  const char* confirm;       // + fields + confirmLayer + layer + "?"
  const char* confirmLayer;  //
  const char* deleted;       // + layer + deletedFields + fields
  const char* deletedFields;
  const char* none;      // no field deleted, or none left to try
  const char* failed;    // + field + " (" + reason + ")"
  const char* notTried;  // + fields
  const char* noName;    // a field whose name is empty
};

constexpr DeleteTexts kEnglishTexts = {
    "Delete the fields ",
    " from the layer ",
    "Deleted from the layer ",
    ": ",
    "none",
    "Not deleted: ",
    "Not tried: ",
    "(no name)",
};
constexpr DeleteTexts kRussianTexts = {
    "Удалить поля ", " из слоя ",         "Из слоя ",       " удалены поля: ",
    "нет",           "Не удалено поле: ", "Не удалялись: ", "(без имени)",
};

const DeleteTexts& TextsOf(std::string_view language) {
  return TranslateGrafuna::IsRussian(language) ? kRussianTexts : kEnglishTexts;
}

// A field as the messages name it: one without a name is named too, as it is deleted too.
std::string Named(const std::string& name, const DeleteTexts& texts) {
  return name.empty() ? texts.noName : name;
}

std::string Joined(const std::vector<std::string>& names, const DeleteTexts& texts) {
  if (names.empty()) return texts.none;
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : ", ") + Named(name, texts);
  return text;
}

// The fields a person may delete: neither the object ID nor the shape.
bool Offered(const FeatureClass& fc, int32_t index) {
  const Field& f = fc.GetFields().GetField(index);
  // The object ID is tested both by position and by type; either one is enough to keep a field out
  // of the list.
  return index != fc.OIDFieldIndex() && f.Type != FieldType::OID && f.Type != FieldType::Geometry;
}

// Steps of CmdDel_Click, as its report names them.
constexpr int32_t kStepChosen = 1;
constexpr int32_t kStepConfirm = 2;
constexpr int32_t kStepDelete = 3;
constexpr int32_t kStepTell = 4;

}  // namespace

FrmMultyFieldsDelete::FrmMultyFieldsDelete() : Form(FrmMultyFieldsDeleteDesign()) {
  On("CmdDel", Event::Click, [this](const EventArgs&) { CmdDel_Click(); });
  On("CmdCancel", Event::Click, [this](const EventArgs&) { CmdCancel_Click(); });
}

void FrmMultyFieldsDelete::Form_Load() {
  TranslateGrafuna::FormTarget target(*this);
  TranslateGrafuna::TranslateMultyFieldsDelete(target, MainDialogLanguage());
  deleted_.clear();
  // Checked after deleted_ is cleared, so a load that fails here does not leave the names of an
  // earlier opening behind.
  if (!pFClass) RaiseObjectNotSet();
  for (int32_t i = 0; i < pFClass->GetFields().FieldCount(); ++i)
    if (Offered(*pFClass, i)) LstFields().AddItem(pFClass->GetFields().GetField(i).Name);
}

// Reads the label at the time of the click, so a caption set after loading counts. With neither a
// caption nor a class the result is empty.
std::string FrmMultyFieldsDelete::LayerName() {
  const std::string& shown = LblLayerName().Caption();
  return shown.empty() && pFClass ? pFClass->AliasName() : shown;
}

void FrmMultyFieldsDelete::CmdDel_Click() {
  int32_t step = 0;
  try {
    step = kStepChosen;
    std::vector<std::string> chosen;
    for (int32_t row = 0; row < LstFields().ListCount(); ++row)
      if (LstFields().Selected(row)) chosen.push_back(LstFields().List(row).ToText());
    if (chosen.empty()) return Unload();
    if (!pFClass) RaiseObjectNotSet();

    step = kStepConfirm;
    const DeleteTexts& texts = TextsOf(MainDialogLanguage());
    const std::string layer = LayerName();
    const std::string title = Caption();
    if (UserServices()->MsgBox(
            texts.confirm + Joined(chosen, texts) + texts.confirmLayer + layer + "?",
            msgbox::YesNo | msgbox::Question | msgbox::DefaultButton2, title) != msgbox::ResultYes)
      return;

    step = kStepDelete;
    // Each field is looked up by name just before it goes, so earlier deletions shifting the
    // indexes do not matter; a name the class no longer has is passed over.
    for (size_t i = 0; i < chosen.size(); ++i) {
      const int32_t index = pFClass->FindField(chosen[i]);
      if (index < 0) continue;
      try {
        pFClass->DeleteField(pFClass->GetFields().FieldRef(index));
      } catch (...) {
        const std::string reason = ErrorHandling::CurrentErrorInfo().description;
        const std::vector<std::string> rest(chosen.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                            chosen.end());
        UserServices()->MsgBox(texts.deleted + layer + texts.deletedFields +
                                   Joined(deleted_, texts) + "\r\n" + texts.failed +
                                   Named(chosen[i], texts) + " (" + reason + ")\r\n" +
                                   texts.notTried + Joined(rest, texts),
                               msgbox::Exclamation | msgbox::OKOnly, title);
        return Unload();
      }
      deleted_.push_back(chosen[i]);
    }

    step = kStepTell;
    UserServices()->MsgBox(texts.deleted + layer + texts.deletedFields + Joined(deleted_, texts),
                           msgbox::Information | msgbox::OKOnly, title);
  } catch (...) {
    ErrorHandling::ReportCurrentException(
        ErrorHandling::UnitLocation("CmdDel_Click ", kFormName, step),
        ErrorHandling::kModeCallStack);
  }
  Unload();
}

FrmMultyFieldsDelete& frmMultyFieldsDelete() { return DefaultForm<FrmMultyFieldsDelete>::Get(); }

}  // namespace LayerFiles
