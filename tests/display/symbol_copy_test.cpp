// Copy semantics of symbol properties, symbol arrays that keep identity, bar chart values.
#include <gtest/gtest.h>

#include <functional>

#include "platform/display/symbols.h"

using namespace platform;

namespace {

// Passes only if `call` throws an Error carrying `number`. A call that returns normally is
// recorded as a non-fatal failure, so the checks after it still run; an exception of another type
// is not caught here.
void ExpectError(int32_t number, const std::function<void()>& call) {
  try {
    call();
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), number);
  }
}

}  // namespace

TEST(SymbolCopies, ColoursGoInAndOutAsCopies) {
  // Each case: a colour property's getter and setter on a fresh symbol.
  struct Case {
    const char* name;
    // The lambdas stored here capture the symbols below by reference, so those symbols must be
    // declared before the table and outlive it.
    std::function<Ref<IColor>()> get;
    std::function<void(const Ref<IColor>&)> set;
  };
  auto line = New<SimpleLineSymbol>();
  auto fill = New<SimpleFillSymbol>();
  auto marker = New<SimpleMarkerSymbol>();
  auto text = New<TextSymbol>();
  auto chart = New<BarChartSymbol>();
  const Case cases[] = {
      {"line", [&] { return line->Color(); }, [&](auto& c) { line->SetColor(c); }},
      {"fill", [&] { return fill->Color(); }, [&](auto& c) { fill->SetColor(c); }},
      {"marker", [&] { return marker->Color(); }, [&](auto& c) { marker->SetColor(c); }},
      {"marker outline", [&] { return marker->OutlineColor(); },
       [&](auto& c) { marker->SetOutlineColor(c); }},
      {"text", [&] { return text->Color(); }, [&](auto& c) { text->SetColor(c); }},
      {"chart", [&] { return chart->Color(); }, [&](auto& c) { chart->SetColor(c); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto mine = MakeRgb(10, 20, 30);
    c.set(mine);
    mine->SetRGB(0xFFFFFF);  // the symbol took a copy
    // Red is the low byte, then green, then blue: 10 + 5120 + 1966080 = 1971210. Had the setter
    // kept the caller's object, this would read 0xFFFFFF.
    EXPECT_EQ(c.get()->RGB(), 10 + 256 * 20 + 65536 * 30);
    c.get()->SetRGB(0);  // and hands out copies
    EXPECT_EQ(c.get()->RGB(), 10 + 256 * 20 + 65536 * 30);
  }
}

TEST(SymbolCopies, SubSymbolsGoInAndOutAsCopies) {
  SimpleFillSymbol fill;
  auto outline = New<SimpleLineSymbol>();
  outline->SetWidth(3);
  fill.SetOutline(outline);
  outline->SetWidth(9);
  // Still the 3 it had when set: neither the caller's later 9 nor the 7 written to a returned copy
  // reaches the fill.
  EXPECT_EQ(fill.Outline()->Width(), 3);
  fill.Outline()->SetWidth(7);
  EXPECT_EQ(fill.Outline()->Width(), 3);

  LineCallout callout;
  callout.LeaderLine()->SetWidth(5);
  // The 5 went to a temporary copy, so the default width of 1 remains.
  EXPECT_EQ(callout.LeaderLine()->Width(), 1);
  auto anchor = New<Point>(1, 2);
  callout.SetAnchorPoint(anchor);
  anchor->PutCoords(8, 8);
  callout.AnchorPoint()->PutCoords(9, 9);
  // Both directions are covered at once: sharing on the way in would give 8, sharing on the way
  // out 9.
  EXPECT_EQ(callout.AnchorPoint()->X(), 1);

  // The chart's background: changed through a copy, set back to take effect.
  BarChartSymbol chart;
  Cast<ICallout>(chart.Background())->SetAnchorPoint(New<Point>(5, 5));
  EXPECT_FALSE(Cast<ICallout>(chart.Background())->AnchorPoint());
  auto background = Cast<ICallout>(chart.Background());
  background->SetAnchorPoint(New<Point>(5, 5));
  chart.SetBackground(background);
  EXPECT_TRUE(Cast<ICallout>(chart.Background())->AnchorPoint());
  // Null is a legal background and removes it, whereas a null font is an error, as checked at the
  // end of this test.
  chart.SetBackground(nullptr);
  EXPECT_FALSE(chart.Background());

  TextSymbol text;
  auto font = New<StdFont>();
  font->Name = "DejaVu Serif";
  text.SetFont(font);
  font->Name = "changed";
  EXPECT_EQ(text.Font()->Name, "DejaVu Serif");
  ExpectError(kErrObjectNotSet, [&] { text.SetFont(nullptr); });
}

TEST(SymbolArrays, KeepIdentityAndCheckIndexes) {
  auto a = New<SimpleFillSymbol>(), b = New<SimpleFillSymbol>(), c = New<SimpleFillSymbol>();
  SymbolArray plain;
  BarChartSymbol chart;
  // The casts give the braced list a single element type, which the loop needs. Both arrays start
  // empty and must pass the same steps, so the chart is held to the plain array's behaviour.
  for (ISymbolArray* array :
       {static_cast<ISymbolArray*>(&plain), static_cast<ISymbolArray*>(&chart)}) {
    array->AddSymbol(a);
    array->AddSymbol(b);
    array->InsertSymbol(0, c);  // c a b
    // The array holds three symbols here, so index 3 equals the count and appends. Insertion
    // accepts 0 to count; the other indexed calls stop at count - 1.
    array->InsertSymbol(3, a);  // c a b a
    // Removal goes by position, not identity: the `a` at index 1 goes and the same object at the
    // end stays.
    array->DeleteSymbol(1);     // c b a
    array->SetSymbol(1, c);     // c c a
    ASSERT_EQ(array->SymbolCount(), 3);
    EXPECT_EQ(array->Symbol(0).get(), c.get());
    EXPECT_EQ(array->Symbol(1).get(), c.get());
    EXPECT_EQ(array->Symbol(2).get(), a.get());
    ExpectError(kErrSubscript, [&] { array->Symbol(3); });
    ExpectError(kErrSubscript, [&] { array->Symbol(-1); });
    ExpectError(kErrSubscript, [&] { array->DeleteSymbol(3); });
    // With three symbols left, 3 would still append, so 4 is the first index refused.
    ExpectError(kErrSubscript, [&] { array->InsertSymbol(4, a); });
    ExpectError(kErrSubscript, [&] { array->SetSymbol(3, a); });
    array->ClearSymbols();
    EXPECT_EQ(array->SymbolCount(), 0);
  }
}

TEST(BarChartSymbolCopies, CloneCopiesFillSymbolsDeeply) {
  auto fill = New<SimpleFillSymbol>();
  fill->SetColor(MakeRgb(255, 0, 0));
  BarChartSymbol chart;
  chart.AddSymbol(fill);
  chart.SetValue(0, 4);
  auto copy = Cast<BarChartSymbol>(chart.Clone());
  ASSERT_EQ(copy->SymbolCount(), 1);
  // A different object, so recolouring the copy's fill below must leave the original red, which
  // reads as 255.
  EXPECT_NE(copy->Symbol(0).get(), fill.get());
  Cast<IFillSymbol>(copy->Symbol(0))->SetColor(MakeRgb(0, 0, 255));
  EXPECT_EQ(fill->Color()->RGB(), 255);
  copy->SetValue(0, 9);
  EXPECT_EQ(chart.Value(0), 4);
  // The original still holds the caller's symbol itself.
  EXPECT_EQ(chart.Symbol(0).get(), fill.get());
}

TEST(BarChartSymbolCopies, ValuesGrowAndCheckIndexes) {
  BarChartSymbol chart;
  EXPECT_EQ(chart.ValueCount(), 0);
  // Writing past the end grows the list to index + 1 values and fills the gap with zeros: index 2
  // on an empty chart gives 0, 0, -7.5.
  chart.SetValue(2, -7.5);
  ASSERT_EQ(chart.ValueCount(), 3);
  EXPECT_EQ(chart.Value(0), 0);
  EXPECT_EQ(chart.Value(1), 0);
  EXPECT_EQ(chart.Value(2), -7.5);
  chart.SetValue(0, 1);
  EXPECT_EQ(chart.ValueCount(), 3);
  // Reading never grows the list: index 3 is an error here, though SetValue extends it.
  ExpectError(kErrSubscript, [&] { chart.Value(3); });
  ExpectError(kErrSubscript, [&] { chart.Value(-1); });
  ExpectError(kErrSubscript, [&] { chart.SetValue(-1, 0); });
  // A runaway index does not allocate without bound.
  ExpectError(kErrSubscript, [&] { chart.SetValue(2'000'000'000, 0); });
  // The refused writes left the list as it was.
  EXPECT_EQ(chart.ValueCount(), 3);
}

TEST(MultiLayerFill, LayersOnTopAndByReference) {
  MultiLayerFillSymbol s;
  auto bottom = New<SimpleFillSymbol>(), top = New<SimpleFillSymbol>();
  s.AddLayer(bottom);
  s.AddLayer(top);
  ASSERT_EQ(s.LayerCount(), 2);
  // The layer added last takes index 0, so each AddLayer moves the earlier layers up by one.
  EXPECT_EQ(s.Layer(0).get(), top.get());
  EXPECT_EQ(s.Layer(1).get(), bottom.get());
  ExpectError(kErrSubscript, [&] { s.Layer(2); });
  // A null layer raises the missing-object error, not the subscript one.
  ExpectError(kErrObjectNotSet, [&] { s.AddLayer(nullptr); });
}
