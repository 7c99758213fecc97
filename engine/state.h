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

// The engine's messages by number. The table and both languages' texts have one entry per
// number; a message added here gets its texts in every language.
enum EngineMessage : int {
  kMsgMaxValueNotPositive = 0,
  kMsgMinValueOutOfRange = 1,
  kMsgChartDimensions = 2,  // size and width > 0, gap and depth >= 0
  kMsgLayerFileNotWritten = 3,
  kMsgLabelBudgetOutOfRange = 4,
  kMsgNotANumber = 5,
  kMsgChartFieldMissing = 6,
  kMsgChartFieldNameTaken = 7,
  kMsgLayerNotCreated = 8,
  kMsgSkippedNoShape = 9,
  kMsgNoMarkerSymbol = 10,
  kMsgNoLegendData = 11,
  kMsgNoElementData = 12,
  kMsgNullKey = 13,
  kMsgNoChartForLayerFile = 14,
  // A legend or chart layer file that cannot give one fill symbol per field row.
  kMsgLegendSymbolsMismatch = 15,
  kMsgCantDeleteLayer = 16,
  kMsgLayerNotExist = 17,
  kMsgRefreshCharts = 18,
  kMsgNoSelection = 19,
  kMsgSaveLegendAs = 20,
  kMsgNoChartFields = 21,
  kMsgSymbolMissing = 22,
  kMsgLayerFilter = 23,
  kMsgNotChartLayerFile = 24,
  kMsgKeyFieldMissing = 25,
  kMsgSharedKey = 26,
  kEngineMessageCount
};
inline std::array<std::string, kEngineMessageCount> MessageTexts;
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

}  // namespace Plotvik
