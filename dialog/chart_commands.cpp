// The buttons that act on charts: OK creates or refreshes them, the inspection shows the data
// stored with the selected charts, and the label removal takes the value labels out of the
// selected chart groups.
#include "dialog/frm_grafuna.h"
#include "dialog/traps.h"
#include "engine/chart_elements.h"
#include "engine/chart_run.h"
#include "language/translation_table.h"
#include "platform/runtime/vb.h"

namespace frmGrafuna_ListView {

using namespace platform;

namespace {

constexpr size_t kMsgInfoTitle = 0;
constexpr size_t kMsgNoAttachedData = 1;
constexpr size_t kMsgNoSelectedFeatures = 8;
constexpr size_t kMsgNoSelectedFields = 9;
constexpr size_t kMsgRemoveLabelsQuestion = 35;
constexpr size_t kMsgRemoveLabelsTitle = 36;

constexpr int16_t kPlacementOld = 5;
constexpr int16_t kPlacementOverOldCharts = 14;
constexpr int16_t kCodeOldPlacement = -1;
constexpr int16_t kCodeOverOldCharts = -2;

// The view's drawing phases redrawn after a change.
constexpr int32_t kPhaseGraphics = 8;
constexpr int32_t kPhaseGraphicSelection = 16;

// The message box's Retry and Cancel buttons, and the Retry answer.
constexpr int32_t kRetryCancel = 5;
constexpr int32_t kResultCancel = msgbox::ResultCancel;

// The element of a selected graphic that carries chart data: the element itself, or the first
// member of a group that does. Empty when none does.
Ref<IElement> DataCarrier(const Ref<IElement>& element, std::vector<std::string>& names,
                          std::vector<Variant>& values) {
  if (const auto group = As<IGroupElement>(element)) {
    for (int32_t j = 0; j < group->ElementCount(); ++j) {
      const auto member = group->Element(j);
      if (Plotvik::GetElementProperties(member, names, values)) return member;
    }
    return nullptr;
  }
  return Plotvik::GetElementProperties(element, names, values) ? element : nullptr;
}

// A group is a chart group when one of its members stores chart data that begins with the
// layer's name.
bool IsChartGroup(const IGroupElement& group) {
  for (int32_t j = 0; j < group.ElementCount(); ++j) {
    std::vector<std::string> names;
    std::vector<Variant> values;
    if (Plotvik::GetElementProperties(group.Element(j), names, values) && !names.empty() &&
        UCase(names[0]) == "LAYERNAME") {
      return true;
    }
  }
  return false;
}

// The graphics layer that holds the element: the basic graphics layer or one of its
// sub-layers (the basic layer when none does).
Ref<IGraphicsContainer> HolderOf(const Map& map, const IElement& element) {
  const auto& basic = map.BasicGraphicsLayer();
  for (int32_t i = 0; i < basic->Count(); ++i) {
    const auto subLayer = basic->SubLayer(i);
    if (subLayer->Contains(&element)) return subLayer;
  }
  return basic;
}

void DeleteTextMembers(IGroupElement& group) {
  for (bool found = true; found;) {
    found = false;
    for (int32_t j = 0; j < group.ElementCount() && !found; ++j) {
      const auto member = group.Element(j);
      if (As<ITextElement>(member)) {
        group.DeleteElement(member);
        found = true;
      }
    }
  }
}

}  // namespace

bool FrmGrafuna::TellNoLayer(const Ref<IFeatureLayer>& layer) {
  if (layer) return false;
  UserServices()->MsgBox(TranslateGrafuna::IsRussian(Language)
                             ? "Не выбран слой для диаграмм"
                             : "No layer is chosen for the charts",
                         msgbox::OKOnly, "");
  return true;
}

// ---- OK -----------------------------------------------------------------------------------

void FrmGrafuna::CmdOK_Click() {
  // Whatever fails before the run (which reports its own failures) is reported here and
  // never leaves the click.
  Trap("CmdOK_Click ", [this](int32_t& line) {
    line = 1;
    const auto layer = ChosenLayer();
    if (TellNoLayer(layer)) return;
    line = 2;
    ChekSelectedOnLayer();
    line = 3;
    const bool selectedOnly = !Get<OptionButton>("OpAllObjects", 0).Value();
    if (selectedOnly && SelectedObjects(layer) == 0) {
      UserServices()->MsgBox(Message(kMsgNoSelectedFeatures) + layer->Name(), msgbox::OKOnly, "");
      return;
    }
    line = 4;
    int16_t position = std::max<int16_t>(ChosenPlacement(), 0);
    line = 5;
    const auto& rows = FieldRows().Rows();
    if (rows.empty()) {
      UserServices()->MsgBox(Message(kMsgNoSelectedFields), msgbox::OKOnly, "");
      return;
    }
    line = 6;
    std::vector<std::string> fieldNames;
    for (const auto& row : rows) fieldNames.push_back(row.field);
    line = 7;
    const bool refresh = !Get<OptionButton>("OpKartov", 0).Value();
    if (!refresh) {
      if (position == kPlacementOld) position = 0;
    } else {
      if (position == kPlacementOld) position = kCodeOldPlacement;
      if (position == kPlacementOverOldCharts) position = kCodeOverOldCharts;
    }
    line = 8;
    Plotvik::PlotviksGraphElement(layer, position, selectedOnly, refresh, fieldNames,
                                  pFieldsSymbolArray);
    line = 9;
    GraphicsLayersChanged();
  });
}

// ---- Inspection and label removal ---------------------------------------------------------

void FrmGrafuna::VisitSelected(const Ref<IActiveView>& view, const Ref<IElement>& element) {
  // Selecting an element that is selected already keeps the selection's order, which both
  // walks rely on.
  pMxDoc->FocusMap()->SelectElement(element);
  view->PartialRefresh(kPhaseGraphicSelection, Variant(), element->Geometry()->GetEnvelope());
}

void FrmGrafuna::OnSelectedGraphics(std::string_view literal, const SelectionStart& start,
                                    const SelectionStep& step) {
  // The dialog steps aside while the walk shows the map's elements, and comes back also when
  // the walk fails; a failure ends the walk with one report, and what was done stays done.
  Hide();
  Trap(literal, [&](int32_t& line) {
    line = 1;
    if (!pMxDoc) RaiseObjectNotSet();
    const auto view = pMxDoc->ActiveView();
    const Ref<Map> map = pMxDoc->FocusMap();
    if (!view || !map) RaiseObjectNotSet();
    line = 2;
    if (start && !start(*map)) return;
    const int32_t n = map->ElementSelectionCount();
    for (int32_t i = 0; i < n; ++i) {
      line = 3;
      const auto element = map->SelectedElement(i);
      VisitSelected(view, element);
      if (!step(*view, *map, i, element, line)) return;
    }
  });
  Show();
}

void FrmGrafuna::CmdIdentityGraphics_Click() {
  OnSelectedGraphics(
      "CmdIdentityGraphics_Click ", nullptr,
      [this](IActiveView&, Map& map, int32_t i, const Ref<IElement>& element, int32_t& line) {
        line = 4;
        std::vector<std::string> names;
        std::vector<Variant> values;
        const auto carrier = DataCarrier(element, names, values);
        const std::string number = std::to_string(i + 1);
        if (!carrier) {
          UserServices()->MsgBox(Message(kMsgNoAttachedData), msgbox::OKOnly,
                                 Message(kMsgInfoTitle) + number);
          return true;
        }
        line = 5;
        std::string text;
        for (size_t k = 0; k < names.size(); ++k)
          text += names[k] + " = " + values.at(k).ToText() + std::string(vbCrLf);
        const std::string title =
            Message(kMsgInfoTitle) + number + " Key= " + Cast<IElementProperties>(carrier)->Name();
        line = 6;
        // The last one, by the selection as it stands now, only has an OK.
        if (i == map.ElementSelectionCount() - 1) {
          UserServices()->MsgBox(text, msgbox::OKOnly, title);
          return false;
        }
        return UserServices()->MsgBox(text, kRetryCancel, title) != kResultCancel;
      });
}

void FrmGrafuna::CmdRemoveLabels_Click() {
  OnSelectedGraphics(
      "CmdRemoveLabels_Click ",
      [this](Map& map) {
        return map.ElementSelectionCount() < 1 ||
               UserServices()->MsgBox(Message(kMsgRemoveLabelsQuestion), msgbox::YesNo,
                                      Message(kMsgRemoveLabelsTitle)) != msgbox::ResultNo;
      },
      [](IActiveView& view, Map& map, int32_t, const Ref<IElement>& element, int32_t& line) {
        line = 4;
        const auto group = As<IGroupElement>(element);
        if (!group || !IsChartGroup(*group)) return true;
        line = 5;
        // What the labels covered, measured before they go, is what needs drawing again.
        Envelope covered;
        group->QueryBounds(*map.ScreenDisplay(), covered);
        line = 6;
        DeleteTextMembers(*group);
        line = 7;
        HolderOf(map, *group)->UpdateElement(group);
        line = 8;
        view.PartialRefresh(kPhaseGraphics, Variant(), New<Envelope>(covered));
        return true;
      });
}

void FrmGrafuna::BindChartCommandHandlers() {
  On("CmdOK", Event::Click, [this](const EventArgs&) { CmdOK_Click(); });
  On("CmdIdentityGraphics", Event::Click,
     [this](const EventArgs&) { CmdIdentityGraphics_Click(); });
  On("CmdRemoveLabels", Event::Click, [this](const EventArgs&) { CmdRemoveLabels_Click(); });
}

}  // namespace frmGrafuna_ListView
