#pragma once
// The main dialog's message texts in both languages. The dialog fills its MessageTexts from
// the table of its Language as a whole whenever the language changes.

#include <array>
#include <cstddef>
#include <string_view>

namespace frmGrafuna_ListView {

inline constexpr size_t kMessageCount = 38;
using MessageTable = std::array<std::string_view, kMessageCount>;

// The table of a language: Russian for exactly "Русский", English for anything else.
const MessageTable& MessageTextsFor(std::string_view language);

// Entries that the dialog composes texts from.
inline constexpr size_t kMsgPlacementPrefix = 18;
// The name of placement option i (0 to 13) is entry kMsgFirstPlacementName + i.
inline constexpr size_t kMsgFirstPlacementName = 19;
inline constexpr size_t kMsgSelected = 33;

}  // namespace frmGrafuna_ListView
