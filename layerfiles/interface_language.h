#pragma once
// The main dialog's interface language as the field dialogs read it when they load. The main
// dialog installs where its Language comes from, so these dialogs need none of its code.

#include <functional>
#include <string>

namespace LayerFiles {

using LanguageSource = std::function<std::string()>;

// An empty source restores the start-up language, "English".
void SetLanguageSource(LanguageSource source);
// The main dialog's Language as it is now.
std::string MainDialogLanguage();

}  // namespace LayerFiles
