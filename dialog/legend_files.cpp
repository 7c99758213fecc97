// Legends in the dialog: a legend file or chart layer file loaded onto the chart-field rows
// (reordered after the legend's fields, each taking its related field's symbol), and the
// legend of one selected chart saved to a file.
#include <algorithm>

#include "dialog/default_symbols.h"
#include "dialog/frm_grafuna.h"
#include "dialog/traps.h"
#include "engine/chart_elements.h"
#include "engine/legend_mapping.h"
#include "engine/property_files.h"
#include "language/translation_table.h"
#include "layerfiles/frm_rela_fields.h"
#include "layerfiles/interface_language.h"
#include "platform/carto/map.h"
#include "platform/runtime/vb.h"
#include "platform/system/persist.h"

namespace frmGrafuna_ListView {

using namespace platform;

namespace {

constexpr size_t kMsgInfo = 0;
constexpr size_t kMsgNoAttachedData = 1;
constexpr size_t kMsgLegendOpenFilter = 2;
constexpr size_t kMsgOpenLegendFile = 3;
constexpr size_t kMsgFile = 4;
constexpr size_t kMsgNotExist = 5;
constexpr size_t kMsgOnlyOneChart = 12;
constexpr size_t kMsgSaveLegend = 13;
constexpr size_t kMsgLegendSaveFilter = 14;
constexpr size_t kMsgSavedToFile = 37;

// The chart layer filter comes first when the open prompt shows.
constexpr int32_t kLayerFilterIndex = 2;

bool IsLegendPath(const std::string& path) {
  const std::string ending = UCase(Right(path, 3));
  return ending == "LEG" || ending == "LYR";
}

}  // namespace

// The relation dialog's language comes from the main dialog's language seam (tools_tab.cpp).
void ConnectFieldRelationDialog() { LayerFiles::InstallRelaFieldsDialog(); }

void FrmGrafuna::BindFileHandlers() {
  Bind("CmdSaveParam", Event::Click, &FrmGrafuna::CmdSaveParam_Click);
  Bind("CmdLoadParam", Event::Click, &FrmGrafuna::CmdLoadParam_Click);
  Bind("CmdLegendFileName", Event::Click, &FrmGrafuna::CmdLegendFileName_Click);
  Bind("ChkLoadLegend", Event::Click, &FrmGrafuna::ChkLoadLegend_Click);
  Bind("CmdLoadLegend", Event::Click, &FrmGrafuna::CmdLoadLegend_Click);
  Bind("CmdSaveLegend", Event::Click, &FrmGrafuna::CmdSaveLegend_Click);
}

// ---- Choosing the legend file -------------------------------------------------------------

void FrmGrafuna::CmdLegendFileName_Click() {
  try {
    const auto path = ChooseFile({false, Message(kMsgLegendOpenFilter), kLayerFilterIndex, ".lyr",
                                  Message(kMsgOpenLegendFile)});
    if (path) Get<TextBox>("TxtLegendFile").SetText(*path);
  } catch (const std::exception&) {
    // The chooser ends silently on any failure.
  }
}

void FrmGrafuna::ChkLoadLegend_Click() {
  if (Get<TextBox>("TxtLegendFile").Text().empty() && Get<CheckBox>("ChkLoadLegend").Ticked())
    CmdLegendFileName_Click();
}

// ---- Loading a legend onto the chart fields -----------------------------------------------

void FrmGrafuna::CmdLoadLegend_Click() {
  // The new rows, symbols and pictures are made whole before they replace the old ones at
  // once: any failure, or a relation dialog closed by its frame, leaves every row as it was.
  Trap("CmdLoadLegend_Click ", [this](int32_t& line) {
    line = 1;
    const auto chosen = ChooseFile({false, Message(kMsgLegendOpenFilter), kLayerFilterIndex, ".lyr",
                                    Message(kMsgOpenLegendFile)});
    if (!chosen) return;
    line = 2;
    const std::string& path = *chosen;
    // A path that is there but cannot be read (a loop of links) is for the reader to explain.
    if (PathMissing(path)) {
      UserServices()->MsgBox(Message(kMsgFile) + path + Message(kMsgNotExist), msgbox::OKOnly, "");
      return;
    }
    if (!IsLegendPath(path)) {
      Raise(kErrBadFileFormat, std::string(kFormName),
            "Neither a legend file (*.leg) nor a chart layer file (*.lyr): " + path);
    }
    line = 3;
    Plotvik::FieldArray legendItems;
    Ref<ISymbolArray> legendSymbols = New<BarChartSymbol>();
    // A file that could not be read has been reported by its reader, once.
    if (!Plotvik::LoadLegend(path, legendItems, legendSymbols)) return;
    if (legendItems.empty()) {
      UserServices()->MsgBox(
          (TranslateGrafuna::IsRussian(Language) ? "В файле нет полей: "
                                                 : "The file holds no fields: ") +
              path,
          msgbox::Information, Message(kMsgOpenLegendFile));
      return;
    }
    line = 4;
    // The path box keeps the last legend read, not a file that gave none.
    Get<TextBox>("TxtLegendFile").SetText(path);
    aLegendItems = legendItems;
    pLegendSymbolArray = legendSymbols;
    ReadRowViews();
    if (rows_.Empty()) return;

    line = 5;
    // The chart rows as the mapping takes them: each field with its row's position.
    Plotvik::FieldArray current;
    for (int32_t k = 0; k < rows_.Count(); ++k)
      current.push_back({rows_.Rows()[static_cast<size_t>(k)].field, static_cast<int16_t>(k)});
    Plotvik::FieldMapping mapping;
    try {
      mapping = Plotvik::MapLegendFields(current, legendItems,
                                         Get<CheckBox>("ChkAutoMapping").Ticked(), false);
    } catch (const Error& e) {
      // Closed by its frame: the user chose not to load the legend.
      if (e.Number() == kErrCancel) return;
      throw;
    }
    line = 6;
    if (mapping.size() != current.size()) {
      Raise(kErrSubscript, std::string(kFormName),
            "The legend's fields were related to " + std::to_string(mapping.size()) + " of " +
                std::to_string(current.size()) + " chart fields");
    }
    // The related rows first, in their legend fields' order; the others keep their order.
    std::stable_sort(mapping.begin(), mapping.end(),
                     [](const auto& a, const auto& b) { return a.LegendIndex < b.LegendIndex; });

    line = 7;
    std::vector<ChartFieldRow> kept = rows_.Rows();
    std::vector<bool> taken(kept.size(), false);
    std::vector<ChartFieldRow> next;
    const int32_t slots = legendSymbols->SymbolCount();
    for (const auto& entry : mapping) {
      size_t k = 0;
      while (k < kept.size() && (taken[k] || kept[k].field != entry.Name)) ++k;
      if (k == kept.size()) {
        Raise(kErrSubscript, std::string(kFormName), "No chart field row for " + entry.Name);
      }
      taken[k] = true;
      ChartFieldRow row = kept[k];
      row.legendField = entry.LegendName;
      row.legendIndex = std::to_string(entry.LegendIndex);
      // The legend's symbol of the related field; a black fill where it has none.
      Ref<ISymbol> symbol;
      if (entry.LegendIndex >= 0 && entry.LegendIndex < slots)
        symbol = legendSymbols->Symbol(entry.LegendIndex);
      if (!symbol) symbol = basMakeSymbols::MakeSimpleFillSymbol(0, 0);
      row.symbol = symbol;
      row.picture = RowPicture(symbol);
      next.push_back(std::move(row));
    }
    line = 8;
    ChangeRows([&next](ChartFieldRows& rows) {
      rows.Rearrange(std::move(next));
      return true;
    });
    aFieldMapping = std::move(mapping);
  });
}

// ---- Saving the legend of the selected chart ----------------------------------------------

Ref<IElement> FrmGrafuna::SelectedChartMarker(const Ref<IElement>& element) {
  std::vector<std::string> names;
  std::vector<Variant> values;
  const auto carriesData = [&](const Ref<IElement>& e) {
    return Plotvik::GetElementProperties(e, names, values);
  };
  Ref<IElement> found;
  if (const auto group = As<IGroupElement>(element)) {
    for (int32_t i = 0; i < group->ElementCount() && !found; ++i) {
      const auto member = group->Element(i);
      if (carriesData(member)) found = member;
    }
  } else if (carriesData(element)) {
    found = element;
  }
  return As<IMarkerElement>(found) ? found : nullptr;
}

void FrmGrafuna::CmdSaveLegend_Click() {
  Hide();
  try {
    const auto selection = Cast<IGraphicsContainerSelect>(pMxDoc->FocusMap());
    // Exactly one chart is asked for before any file prompt opens.
    if (selection->ElementSelectionCount() != 1) {
      UserServices()->MsgBox(Message(kMsgOnlyOneChart), msgbox::OKOnly, Message(kMsgSaveLegend));
    } else if (const auto chart = SelectedChartMarker(selection->SelectedElement(0)); !chart) {
      UserServices()->MsgBox(Message(kMsgNoAttachedData), msgbox::OKOnly, Message(kMsgInfo) + "1");
    } else if (const auto path = ChooseFile({true, Message(kMsgLegendSaveFilter), 1, "_Legend.leg",
                                             Message(kMsgSaveLegend)})) {
      Ref<IPropertySet> noValues;
      // The writer has said why when it wrote nothing.
      if (Plotvik::SaveLegendFromMarkerElement(chart, *path, noValues)) {
        auto& pathBox = Get<TextBox>("TxtLegendFile");
        if (pathBox.Text().empty()) pathBox.SetText(*path);
        UserServices()->MsgBox(Message(kMsgSavedToFile) + *path, msgbox::OKOnly, "");
      }
    }
  } catch (const std::exception& e) {
    UserServices()->MsgBox(ErrorHandling::ErrorInfoOf(e).description, msgbox::OKOnly, "");
  }
  Show();
}

}  // namespace frmGrafuna_ListView
