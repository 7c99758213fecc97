#include "engine/layer_file.h"

#include <algorithm>

#include "engine/state.h"
#include "platform/carto/map.h"
#include "platform/runtime/vb.h"

namespace Plotvik {

using namespace platform;

namespace {

// Position (from 1) of the last "\" or "/" of the path, 0 when it has neither.
int64_t LastSeparator(const std::string& path) {
  return std::max(InStrRev(path, "\\"), InStrRev(path, "/"));
}

// Runs one step of a procedure whose failures are passed over.
template <class Step>
void Ignoring(Step step) {
  try {
    step();
  } catch (...) {
  }
}

}  // namespace

Ref<IPersistStream> CloneObject(const Ref<IPersistStream>& object) {
  return Cast<IPersistStream>(ObjectCopy::Copy(object));
}

void SaveLayerFile(const Ref<ILayer>& layer, const std::string& layerName) {
  if (!frmGrafuna) return;
  CommonDialog& prompt = frmGrafuna->CommonDialog1();
  Ignoring([&] {
    prompt.Flags = 2306;  // overwrite prompt, no validation, path must exist
    prompt.Filter = MessageTexts[kMsgLayerFilter];
    prompt.FilterIndex = 1;
    prompt.FileName = layerName + ".lyr";
    prompt.CancelError = true;
    prompt.DialogTitle = MessageTexts[kMsgSaveLegendAs];
    prompt.InitDir = frmGrafuna->initDir();
  });

  // The user asked for the file: a file that cannot be written is said so.
  const auto notWritten = [](const std::string& path, const std::exception& e) {
    UserServices()->MsgBox(
        MessageTexts[kMsgLayerFileNotWritten] + path + std::string(vbCrLf) + e.what(),
        msgbox::OKOnly | msgbox::Exclamation, "");
  };
  bool cancelled = false;
  try {
    prompt.ShowSave();
  } catch (const std::exception& e) {
    const auto* error = dynamic_cast<const Error*>(&e);
    cancelled = error && error->Number() == kErrCancel;
    if (!cancelled) {  // no prompt, no path to write to
      notWritten(prompt.FileName, e);
      return;
    }
  }
  // The folder is taken before the cancel test: a cancelled preset name leaves it empty.
  Ignoring([&] { frmGrafuna->set_initDir(FolderWithSeparator(prompt.FileName)); });
  if (cancelled) return;

  const std::string path = prompt.FileName;
  Ref<StepProgressor> progressor;
  Ignoring([&] {
    progressor = m_pApp->StatusBar()->ProgressBar();
    progressor->MinRange = 0;
    progressor->MaxRange = 1;
    progressor->StepValue = 1;
    progressor->Position = 0;
    progressor->Message = "Saving Layerfile(s)";
    progressor->Show();
  });
  try {
    WriteLayerFile(path, layer);
  } catch (const std::exception& e) {
    notWritten(path, e);
  }
  Ignoring([&] {
    progressor->Position = progressor->MaxRange;
    progressor->Hide();
  });
}

void WriteLayerFile(const std::string& path, const Ref<ILayer>& layer) {
  auto file = New<LayerFile>();
  file->Open(path);
  file->ReplaceContents(layer);
}

std::string GetDocumentPath(bool folderOnly) {
  try {
    const auto& templates = m_pApp->Templates;
    if (templates.empty()) return {};
    const std::string& path = templates.back();
    return folderOnly ? RemoveFileFromPath(path) : path;
  } catch (...) {
    return {};
  }
}

std::string RemoveFileFromPath(const std::string& path) {
  std::string result;
  try {
    const std::string trimmed = Trim(path);
    std::string quote;
    if (!trimmed.empty() && (trimmed.back() == '\'' || trimmed.back() == '"')) {
      quote = trimmed.substr(trimmed.size() - 1);
    }
    const int64_t separator = LastSeparator(path);
    if (separator >= 2) {
      result = Left(path, separator - 1);
      if (!quote.empty()) result = Trim(result) + quote;
    }
  } catch (const std::exception& e) {
    UserServices()->MsgBox(std::string("RemoveFileFromPath_ERR: ") + e.what(), msgbox::OKOnly, "");
  }
  return result;
}

std::string FolderWithSeparator(const std::string& path) { return Left(path, LastSeparator(path)); }

}  // namespace Plotvik
