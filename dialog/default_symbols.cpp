// Default symbols, fonts and colours of the dialog.
#include "dialog/default_symbols.h"

#include <chrono>
#include <random>

#include "dialog/line_symbols.h"
#include "platform/runtime/vb.h"

namespace basMakeSymbols {

using namespace platform;

namespace {

constexpr uint32_t kDraws = 1u << 24;  // r = k / 2^24

// Seeded once: reseeding from the clock on every call repeats a colour within one tick.
std::mt19937& Generator() {
  static std::mt19937 generator(
      static_cast<uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  return generator;
}

}  // namespace

Ref<SimpleFillSymbol> MakeSimpleFillSymbol(int32_t fillColor, int32_t outlineColor) {
  auto fill = New<SimpleFillSymbol>();
  fill->SetColor(fillColor < 0 ? Ref<IColor>(RandomColor()) : Ref<IColor>(MakeRgbColor(fillColor)));
  fill->Style = FillStyle::Solid;
  fill->SetOutline(basDrawSymbol::MakeSimpleLineSymbol(outlineColor));
  return fill;
}

LineTemplate MakeDashTemplate() {
  LineTemplate dash;
  dash.PatternElements.emplace_back(OutlineWidth, 2 * OutlineWidth);
  dash.Interval = 1;
  return dash;
}

void SetLineTemplate(const Ref<CartographicLineSymbol>& lineProperties) {
  if (!lineProperties) return;
  LineTemplate dash = MakeDashTemplate();
  lineProperties->Template = std::move(dash.PatternElements);
  lineProperties->Interval = dash.Interval;
}

Ref<StdFont> MakeFont(const std::string& faceName) {
  auto font = New<StdFont>();
  font->Name = faceName;
  return font;
}

Ref<TextSymbol> MakeTextSymbol(const Ref<IColor>& color, const std::string& fontName, double size,
                               const std::string& text, int32_t verticalAlignment,
                               int32_t horizontalAlignment) {
  if (verticalAlignment < static_cast<int32_t>(VAlign::Top) ||
      verticalAlignment > static_cast<int32_t>(VAlign::Bottom) ||
      horizontalAlignment < static_cast<int32_t>(HAlign::Left) ||
      horizontalAlignment > static_cast<int32_t>(HAlign::Full)) {
    Raise(kErrInvalidCall, "MakeTextSymbol", "No such text alignment");
  }
  auto symbol = New<TextSymbol>();
  symbol->SetColor(color);
  // The font brings its own size, so the size comes after it.
  symbol->SetFont(MakeFont(fontName));
  symbol->SetSize(size);
  symbol->SetText(text);
  symbol->SetVerticalAlignment(static_cast<VAlign>(verticalAlignment));
  symbol->SetHorizontalAlignment(static_cast<HAlign>(horizontalAlignment));
  return symbol;
}

int32_t RandomColorValue(uint32_t k) {
  // Exact in a double: k x 16777214 stays below 2^48, and the division is by a power of two.
  const double r = static_cast<double>(k % kDraws) / kDraws;
  return static_cast<int32_t>(RoundHalfEven(r * 16777214.0 + 1, 0));
}

Ref<RgbColor> RandomColor() {
  std::uniform_int_distribution<uint32_t> draw(0, kDraws - 1);
  auto color = New<RgbColor>();
  color->SetRGB(RandomColorValue(draw(Generator())));
  return color;
}

void SeedRandomColor(uint32_t seed) { Generator().seed(seed); }

Ref<RgbColor> MakeRgbColor(const Variant& value) {
  int32_t rgb = 0;
  try {
    rgb = value.ToLong();
  } catch (const Error&) {
    rgb = 0;
  }
  auto color = New<RgbColor>();
  color->SetRGB(rgb);
  return color;
}

}  // namespace basMakeSymbols
