/*
 * Builds the symbols the engine reads from the dialog values when no form is loaded. The
 * constructor makes the label text symbol itself and gets both line symbols from
 * MakeDialogLineSymbol, so each instance owns fresh ones.
 */
#include "host/dialog_values/chart_dialog_values.h"

namespace Plotvik {

using namespace platform;

Ref<CartographicLineSymbol> MakeDialogLineSymbol(double width, int32_t rgb) {
  auto line = New<CartographicLineSymbol>();
  auto color = New<RgbColor>();
  color->SetRGB(rgb);
  line->SetColor(color);
  line->SetWidth(width);
  line->Cap = LineCap::Butt;
  line->Join = LineJoin::Mitre;
  line->Template = {{0.0, 0.0}};
  line->Interval = 1;
  return line;
}

ChartDialogValues::ChartDialogValues() {
  // The value labels: black "Arial Narrow" of 6 points, centred vertically, left-aligned.
  auto label = New<TextSymbol>();
  label->SetColor(MakeRgb(0, 0, 0));
  auto font = New<StdFont>();
  font->Name = "Arial Narrow";
  label->SetFont(font);
  label->SetSize(6);
  label->SetText("2.8");
  label->SetVerticalAlignment(VAlign::Center);
  label->SetHorizontalAlignment(HAlign::Left);
  labelTextSymbol = label;
  zigZagLineSymbol = MakeDialogLineSymbol(1, 0xFFFFFF);  // white
  // Width and colour match the header's leaderWidth "0,5" and leaderColor 0; keep them in step.
  leaderLineSymbol = MakeDialogLineSymbol(0.5, 0);       // black
}

}  // namespace Plotvik
