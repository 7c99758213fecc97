#include "layerfiles/interface_language.h"

#include <utility>

#include "language/translation_table.h"

namespace LayerFiles {

namespace {

LanguageSource& Source() {
  static LanguageSource source;
  return source;
}

}  // namespace

void SetLanguageSource(LanguageSource source) { Source() = std::move(source); }

std::string MainDialogLanguage() {
  const auto& source = Source();
  return source ? source() : std::string(TranslateGrafuna::kEnglish);
}

}  // namespace LayerFiles
