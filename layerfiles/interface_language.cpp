#include "layerfiles/interface_language.h"

#include <utility>

#include "language/translation_table.h"

namespace LayerFiles {

namespace {

LanguageSource& Source() {
  // Never destroyed: a dialog's default instance, itself a static, drops its source when it
  // goes at exit, which may be after this function's statics are gone.
  static auto* source = new LanguageSource;
  return *source;
}

}  // namespace

void SetLanguageSource(LanguageSource source) { Source() = std::move(source); }

std::string MainDialogLanguage() {
  const auto& source = Source();
  return source ? source() : std::string(TranslateGrafuna::kEnglish);
}

}  // namespace LayerFiles
