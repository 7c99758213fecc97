#include "engine/chart_symbol.h"

#include "engine/error_handling.h"

namespace Plotvik {

using namespace platform;

Ref<ISymbol> MakeBarChartSymbol(const std::vector<double>& barValues,
                                const Ref<ISymbolArray>& fillSymbols, double maxValue,
                                const ChartParams& params) {
  int32_t line = 0;
  try {
    line = 10;
    auto symbol = New<BarChartSymbol>();
    line = 20;
    symbol->SetShowAxes(params.ShowAxes);
    symbol->SetSpacing(params.Spacing);
    symbol->SetVerticalBars(params.VerticalBars);
    symbol->SetWidth(params.Width);
    line = 30;
    // Bar i takes fill symbol i; the symbols are shared with the caller's array.
    for (int32_t i = 0; i < fillSymbols->SymbolCount(); ++i)
      symbol->AddSymbol(fillSymbols->Symbol(i));
    line = 40;
    symbol->SetMaxValue(maxValue);
    line = 50;
    for (size_t i = 0; i < barValues.size(); ++i)
      symbol->SetValue(static_cast<int32_t>(i), barValues[i]);
    line = 60;
    symbol->SetDisplay3D(params.Display3D);
    symbol->SetThickness(params.Thickness);
    line = 70;
    symbol->SetSize(params.Size);
    return symbol;
  } catch (...) {
    ErrorHandling::ReportEngineException("MakeBarChartSymbol", line);
    return nullptr;
  }
}

void CreateLeader(const Ref<IMarkerBackgroundSupport>& symbol, double leaderWidth,
                  int32_t leaderColor, double gap, double tolerance,
                  const Ref<ILineSymbol>& leaderLine) {
  int32_t line = 0;
  try {
    line = 10;
    auto color = New<RgbColor>();
    color->SetRGB(leaderColor);
    line = 20;
    // No background leaves the callout unset, so that its first use below fails; a
    // background of another kind fails here.
    Ref<ILineCallout> callout;
    if (auto background = symbol->Background()) callout = Cast<ILineCallout>(background);
    line = 30;
    auto current = callout->LeaderLine();
    current->SetWidth(leaderWidth);
    current->SetColor(color);
    callout->SetLeaderLine(current);
    line = 40;
    // The dialog's leader line symbol replaces it, with its own width and colour: the width and
    // colour boxes of the dialog write into that symbol.
    callout->SetLeaderLine(leaderLine);
    line = 50;
    callout->SetGap(gap);
    line = 60;
    callout->SetLeaderTolerance(tolerance);
    line = 70;
    symbol->SetBackground(callout);
  } catch (...) {
    ErrorHandling::ReportEngineException("CreateLeader", line);
  }
}

}  // namespace Plotvik
