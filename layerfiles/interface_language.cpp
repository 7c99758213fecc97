#include "layerfiles/interface_language.h"

#include <utility>

#include "language/translation_table.h"

namespace LayerFiles {

namespace {

// The installed source, held only while one is installed. A plain pointer has no destructor,
// so a dialog's default instance, itself a static, may still drop its source when it goes at
// exit or at the library's unload, in whatever order the statics go; and once dropped, nothing
// is left for the library's unload to lose.
constinit LanguageSource* installed = nullptr;

}  // namespace

void SetLanguageSource(LanguageSource source) {
  if (!source) {
    delete std::exchange(installed, nullptr);
  } else if (installed) {
    *installed = std::move(source);
  } else {
    installed = new LanguageSource(std::move(source));
  }
}

std::string MainDialogLanguage() {
  return installed ? (*installed)() : std::string(TranslateGrafuna::kEnglish);
}

}  // namespace LayerFiles
