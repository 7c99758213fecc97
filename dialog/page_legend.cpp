/*
 * Builds a chart legend as one group of page elements from settings that arrive as typed text.
 * CreateLegend first switches the document to the layout view and sets the map scale, then turns
 * the texts into numbers and the point sizes into page units. It stacks the sample chart, the
 * optional minimum and maximum text and the field boxes around the page centre, and adds the group
 * to the page as its last change. The small builders above it hold no state and can be called on
 * their own.
 */
#include "dialog/page_legend.h"

#include "engine/chart_dialog.h"
#include "engine/error_handling.h"
#include "language/message_texts.h"
#include "platform/framework/framework.h"
#include "platform/runtime/vb.h"

namespace frmGrafuna_ListView {

using namespace platform;

namespace {

constexpr size_t kMsgNoSelectedFields = 9;
// Appended to the chosen layer's name to find its charts: "Roads" leads to "Roads_charts".
constexpr std::string_view kChartLayerSuffix = "_charts";

// Points on the page in the page's own units, as its symbols are drawn there.
double PointsToPage(const PageLayout& layout, double points) {
  return layout.Screen()->DisplayTransformation()->FromPoints(points);
}

}  // namespace

double LegendNumber(std::string_view typed) { return TextToNumber(typed); }

// Axes and bar direction are fixed for the sample chart, whatever the dialog shows. The first box
// that holds no number raises, so no half-read set is returned.
LegendNumbers ReadLegendNumbers(const LegendSettings& s) {
  LegendNumbers n;
  n.Width = LegendNumber(s.txtLegendWidth);
  n.Height = LegendNumber(s.txtLegendHeight);
  n.GapW = LegendNumber(s.txtLegendZazorW);
  n.GapH = LegendNumber(s.txtLegendZazorH);
  n.MaxValue = LegendNumber(s.TxtMaxValue);
  n.MinValue = LegendNumber(s.TxtMinValue);
  n.Params.ShowAxes = false;
  n.Params.Spacing = LegendNumber(s.txtChartSpacing);
  n.Params.Width = LegendNumber(s.TxtChartWidth);
  n.Params.VerticalBars = true;
  n.Params.Size = LegendNumber(s.TxtChartMarkerSize);
  n.Params.Display3D = s.Chk3D;
  n.Params.Thickness = LegendNumber(s.Txt3DThickness);
  return n;
}

// Number "2" and kind "_rect" give "Diagr_Legend_2_rect".
std::string LegendElementName(std::string_view number, std::string_view kind) {
  return std::string(kLegendNamePrefix) + std::string(number) + std::string(kind);
}

std::vector<double> LegendBarValues(size_t rowCount, double minValue, double maxValue) {
  std::vector<double> values;
  values.reserve(rowCount);
  for (size_t k = 0; k < rowCount; ++k) {
    // A single row is handled apart because the divisor rowCount - 1 would be zero. Three rows
    // from 0 to 10 give 0, 5 and 10.
    values.push_back(rowCount == 1 ? maxValue
                                   : minValue + static_cast<double>(k) * (maxValue - minValue) /
                                                    static_cast<double>(rowCount - 1));
  }
  return values;
}

std::string LegendMinMaxText(const LegendSettings& s) {
  std::string text = s.txtLegendPrefix;
  if (s.ChkAddLegendMin) text += s.txtLegendSuffixMin + " " + s.TxtMinValue;
  if (s.ChkAddLegendMax) {
    if (s.ChkAddLegendMin) {
      // With prefix "No ", words "from" and "to" and values 1 and 9, the lines are "No from 1" and
      // "to 9" after three blanks.
      text += vbCrLf;
      text += std::string(static_cast<size_t>(Len(s.txtLegendPrefix)), ' ');
    }
    text += s.txtLegendSuffixMax + " " + s.TxtMaxValue;
  }
  return text;
}

Ref<PolygonElement> MakeRectangleElement(const Point& origin, double dx, double dy, double width,
                                         double height, const Ref<IFillSymbol>& fill) {
  // Page y grows upwards, so dy is subtracted to go down. Origin (10, 10), dx 0, dy 2, width 3 and
  // height 1 give a box from (10, 8) to (13, 7).
  const double left = origin.X() + dx, top = origin.Y() - dy;
  auto shape = New<Polygon>();
  shape->AddRing({Point(left, top), Point(left + width, top), Point(left + width, top - height),
                  Point(left, top - height)});
  auto element = New<PolygonElement>();
  element->SetGeometry(shape);
  element->SetSymbol(fill);
  return element;
}

Ref<TextElement> MakeTextElement(const std::string& text, const Ref<ITextSymbol>& symbol, double x,
                                 double y) {
  auto element = New<TextElement>();
  element->SetText(text);
  element->SetScaleText(true);
  element->SetSymbol(symbol);
  element->SetGeometry(New<Point>(x, y));
  return element;
}

void SetElementName(const Ref<IElementProperties>& element, const std::string& name) {
  element->SetName(name);
}

Ref<GroupElement> CreateLegend(const LegendSettings& s) {
  // Step number for the error report; set it before each new step, or a failure is reported under
  // the step before.
  int32_t line = 0;
  try {
    line = 1;
    const auto chartLayer = s.pMxDoc->FocusMap()->BasicGraphicsLayer()->FindLayer(
        s.CmbLayers + std::string(kChartLayerSuffix));
    // Stays 0 when the layer has no chart sub-layer, and the map's scale is then left alone.
    double referenceScale = 0;
    if (chartLayer) {
      s.pMap->SetActiveGraphicsLayer(chartLayer);
      referenceScale = chartLayer->ReferenceScale();
    }
    line = 2;
    const auto& layout = s.pMxDoc->PageLayout();
    // Must come before the chart is measured and the view refreshed, since both go through
    // ActiveView. This switch, the active graphics layer and the scale are not undone if a later
    // step gives up.
    s.pMxDoc->SetActiveView(layout);
    line = 3;
    if (referenceScale > 0) s.pMap->SetMapScale(referenceScale);

    line = 4;
    // Nothing below touches the page until the group is whole.
    auto group = New<GroupElement>();
    line = 5;
    // The page centre: left edge of the boxes and of the point from which they are stacked
    // downwards.
    const Point origin(layout->PageWidth() / 2, layout->PageHeight() / 2);
    line = 6;
    const LegendNumbers numbers = ReadLegendNumbers(s);
    const double w = PointsToPage(*layout, numbers.Width);
    const double h = PointsToPage(*layout, numbers.Height);
    const double gW = PointsToPage(*layout, numbers.GapW);
    const double gH = PointsToPage(*layout, numbers.GapH);

    line = 8;
    const auto n = static_cast<int32_t>(s.Rows.size());
    // Checked after the numbers are read, so a mistyped box is reported before missing rows are.
    if (n == 0) {
      UserServices()->MsgBox(std::string(MessageTextsFor(s.Language)[kMsgNoSelectedFields]),
                             msgbox::OKOnly, "");
      return nullptr;
    }

    line = 11;
    auto fillSymbols = New<SymbolArray>();
    // Rows without a picture are included, so that symbols and bar values stay equal in number and
    // order.
    for (const auto& row : s.Rows) fillSymbols->AddSymbol(row.Symbol);
    const auto symbol = Plotvik::MakeBarChartSymbol(
        LegendBarValues(s.Rows.size(), numbers.MinValue, numbers.MaxValue), fillSymbols,
        numbers.MaxValue, numbers.Params);
    // The factory has reported why; a second report would only repeat it.
    if (!symbol) return nullptr;

    line = 12;
    auto chart = New<MarkerElement>();
    chart->SetGeometry(New<Point>(origin.X() + w / 2, origin.Y()));
    chart->SetSymbol(Cast<IMarkerSymbol>(symbol));
    group->AddElement(chart);
    SetElementName(chart, LegendChartName());

    line = 13;
    Envelope bounds;
    // The drawn extent depends on the symbol as well as the position, so both are set before
    // measuring; the text beside the chart is placed from this result.
    chart->QueryBounds(*s.pMxDoc->ActiveView()->ScreenDisplay(), bounds);

    line = 15;
    if (s.ChkAddLegendMin || s.ChkAddLegendMax) {
      auto text = MakeTextElement(LegendMinMaxText(s), s.pLegendTextSymbol, bounds.XMax() + gW,
                                  bounds.YMin() + bounds.Height() / 2);
      group->AddElement(text);
      // The number is one past the last row's: with three rows it is 4.
      SetElementName(text, LegendMinMaxName(n));
    }

    line = 17;
    // Distance from the page centre down to the next box's top. With gW 5, h 10 and gH 2 the tops
    // lie 5, 17 and 29 below it.
    double d = gW;
    for (int32_t k = 1; k <= n; ++k) {
      const LegendRow& row = s.Rows[static_cast<size_t>(k - 1)];
      // A skipped row takes no space, but k still counts it: if row 2 has no picture, the boxes
      // are named 1 and 3 and stand next to each other.
      if (row.ImageKey.empty()) continue;
      auto box = MakeRectangleElement(origin, 0, d, w, h, Cast<IFillSymbol>(row.Symbol));
      group->AddElement(box);
      SetElementName(box, LegendBoxName(k));
      auto label = MakeTextElement(s.txtLegendPrefix + row.Caption, s.pLegendTextSymbol,
                                   origin.X() + w + gW, origin.Y() - d - h / 2);
      group->AddElement(label);
      SetElementName(label, LegendLabelName(k));
      d += h + gH;
    }

    line = 18;
    layout->AddElement(group, 0);
    s.pMxDoc->ActiveView()->Refresh();
    return group;
  } catch (...) {
    // Nothing is thrown on to the caller, which sees a failure only as the empty result.
    ErrorHandling::ReportCurrentException("CreateLegeng" + ErrorHandling::FormatErrorLine(line),
                                          ErrorHandling::kModeMessageBox);
    return nullptr;
  }
}

bool LegendSuffixEnabled(const Variant& checkBoxValue) { return Plotvik::IsTicked(checkBoxValue); }

}  // namespace frmGrafuna_ListView
