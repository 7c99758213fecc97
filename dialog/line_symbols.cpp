// Line symbols of the dialog.
#include "dialog/line_symbols.h"

#include "dialog/default_symbols.h"

namespace basDrawSymbol {

using namespace platform;

namespace {

Ref<IColor> ColorOf(int32_t color) {
  // Only values below zero ask for chance: 0 is black and is kept, while -1 gives a random colour.
  if (color < 0) return basMakeSymbols::RandomColor();
  return basMakeSymbols::MakeRgbColor(color);
}

}  // namespace

Ref<SimpleLineSymbol> MakeSimpleLineSymbol(int32_t color) {
  auto line = New<SimpleLineSymbol>();
  line->SetColor(ColorOf(color));
  line->SetWidth(basMakeSymbols::OutlineWidth);
  line->Style = LineStyle::Solid;
  return line;
}

Ref<CartographicLineSymbol> MakeCartographicLineSymbol() {
  auto line = New<CartographicLineSymbol>();
  // Drawn anew on each call, so two lines made in a row can differ in colour.
  line->SetColor(basMakeSymbols::RandomColor());
  line->SetWidth(basMakeSymbols::OutlineWidth);
  line->Cap = LineCap::Round;
  line->Join = LineJoin::Mitre;
  basMakeSymbols::SetLineTemplate(line);
  return line;
}

}  // namespace basDrawSymbol
