#pragma once
// The engine's own state: the document, focus map and application it works on, the user's
// decimal separators, its message texts, and the main dialog it reads its settings from.

#include <array>
#include <string>

#include "engine/chart_dialog.h"
#include "platform/framework/framework.h"

namespace Plotvik {

inline platform::Ref<platform::MxDocument> pMxDoc;
inline platform::Ref<platform::Map> pMap;
inline platform::Ref<platform::Application> m_pApp;
inline std::string sDecSeparator;
inline std::string sNotDecSeparator;
inline std::array<std::string, 25> MessageTexts;
// The main dialog while it is loaded (empty otherwise).
inline IChartDialog* frmGrafuna = nullptr;

// What the main dialog's load hands the engine: the application's document and its focus map,
// the application, the locale's decimal separator and its counterpart, and the dialog itself;
// then the message texts in the dialog's language.
void AttachEngine(const platform::Ref<platform::Application>& app, IChartDialog* dialog);
// What the dialog's unload takes back: the three references and the dialog.
void DetachEngine();

// Fills all message texts: Russian when the dialog's Language is exactly "Русский", English
// otherwise (also when no dialog is loaded).
void SetMessageTexts();

// Message numbers that are shown.
inline constexpr int kMsgLayerNotCreated = 8;
inline constexpr int kMsgNoLegendData = 11;
inline constexpr int kMsgNoElementData = 12;
inline constexpr int kMsgCantDeleteLayer = 16;
inline constexpr int kMsgLayerNotExist = 17;
inline constexpr int kMsgRefreshCharts = 18;
inline constexpr int kMsgNoSelection = 19;
inline constexpr int kMsgSaveLegendAs = 20;
inline constexpr int kMsgLayerFilter = 23;
inline constexpr int kMsgNotChartLayerFile = 24;
// A legend or chart layer file that cannot give one fill symbol per field row.
inline constexpr int kMsgLegendSymbolsMismatch = 15;

}  // namespace Plotvik
