#pragma once
// The dialog's default symbols: fill symbols of a random or given colour with a thin outline,
// the dash template of its cartographic lines, fonts, text symbols and colours. Every line
// these factories make takes OutlineWidth at the moment it is made.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/symbols.h"
#include "platform/runtime/variant.h"

namespace basMakeSymbols {

// The outline width in points of every line symbol made here; the dialog writes it.
inline double OutlineWidth = 0;

// A fill symbol, solid, of the fill colour with an outline (MakeSimpleLineSymbol) of the outline
// colour; a negative colour asks for a random one.
platform::Ref<platform::SimpleFillSymbol> MakeSimpleFillSymbol(int32_t fillColor,
                                                               int32_t outlineColor);

// The host's line template: pattern elements (mark, gap), in units of Interval points.
struct LineTemplate {
  std::vector<std::pair<double, double>> PatternElements;
  double Interval = 1;
};
// One element: a mark of OutlineWidth and a gap of twice that, at an interval of 1.
LineTemplate MakeDashTemplate();
// Gives the line's properties the dash template; does nothing without a line.
void SetLineTemplate(const platform::Ref<platform::CartographicLineSymbol>& lineProperties);

platform::Ref<platform::StdFont> MakeFont(const std::string& faceName);

// The main dialog's text symbols: colour, font, size, text, then the alignments (values of the
// host's vertical and horizontal alignment enumerations; raises 5 for another value).
platform::Ref<platform::TextSymbol> MakeTextSymbol(const platform::Ref<platform::IColor>& color,
                                                   const std::string& fontName, double size,
                                                   const std::string& text,
                                                   int32_t verticalAlignment,
                                                   int32_t horizontalAlignment);

// A colour of random RGB value from 1 to 16777214: never black, never pure white.
platform::Ref<platform::RgbColor> RandomColor();
// The RGB value of a draw k from 0 to 2^24 - 1: k / 2^24 x 16777214 + 1, halves to even.
int32_t RandomColorValue(uint32_t k);
// The generator is seeded once, from the clock; a test may seed it to repeat a sequence.
void SeedRandomColor(uint32_t seed);

// A colour of the value as a 32-bit integer; black when the value does not convert.
platform::Ref<platform::RgbColor> MakeRgbColor(const platform::Variant& value);

}  // namespace basMakeSymbols
