// The dialog's default symbols, fonts and colours, as a table of their properties.
#include "dialog/default_symbols.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dialog/line_symbols.h"

namespace {

using namespace platform;

// Every symbol made here takes the outline width of the moment; each test sets its own.
class DefaultSymbolsTest : public ::testing::Test {
 protected:
  // OutlineWidth is shared by every test in the program, so it goes back to 0 here, even when a
  // failed ASSERT ended the test early.
  ~DefaultSymbolsTest() override { basMakeSymbols::OutlineWidth = 0; }
};

// A colour drawn at random: never black, never pure white.
bool IsRandomValue(int32_t rgb) { return rgb >= 1 && rgb <= 16777214; }

TEST_F(DefaultSymbolsTest, FillAndLineSymbolsTakeTheirColoursAndTheOutlineWidth) {
  struct Case {
    const char* what;
    double outlineWidth;
    int32_t fill, outline;  // -1: random
  };
  // The -1 rows vary one colour at a time, so a random fill is checked with a fixed outline and
  // the other way round.
  const std::vector<Case> cases = {
      {"a chart field's random fill, outlined in black", 0.4, -1, 0},
      {"a legend row without a symbol: black on black", 0.4, 0, 0},
      {"given colours", 1.5, 0x00FF00, 0x0000FF},
      {"a random outline", 1, 0x123456, -1},
      {"no outline width", 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    basMakeSymbols::OutlineWidth = c.outlineWidth;
    auto fill = basMakeSymbols::MakeSimpleFillSymbol(c.fill, c.outline);
    EXPECT_EQ(fill->Style, FillStyle::Solid);
    if (c.fill < 0) {
      EXPECT_TRUE(IsRandomValue(fill->Color()->RGB()));
    } else {
      EXPECT_EQ(fill->Color()->RGB(), c.fill);
    }
    auto outline = As<SimpleLineSymbol>(fill->Outline());
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->Style, LineStyle::Solid);
    EXPECT_EQ(outline->Width(), c.outlineWidth);
    if (c.outline < 0) {
      EXPECT_TRUE(IsRandomValue(outline->Color()->RGB()));
    } else {
      EXPECT_EQ(outline->Color()->RGB(), c.outline);
    }
    EXPECT_EQ(fill->Color()->Transparency(), 255);
  }
}

TEST_F(DefaultSymbolsTest, CartographicLineIsDashedByItsOwnWidth) {
  for (double width : {0.0, 0.5, 2.0}) {
    SCOPED_TRACE(width);
    basMakeSymbols::OutlineWidth = width;
    auto line = basDrawSymbol::MakeCartographicLineSymbol();
    EXPECT_EQ(line->Width(), width);
    EXPECT_EQ(line->Cap, LineCap::Round);
    EXPECT_EQ(line->Join, LineJoin::Mitre);
    EXPECT_TRUE(IsRandomValue(line->Color()->RGB()));
    // The size is asserted first because Template[0] must exist for the next lines. A width of 0.5
    // gives a mark of 0.5 and a gap of 1; a width of 0 gives a pair of zeros.
    ASSERT_EQ(line->Template.size(), 1u);
    EXPECT_EQ(line->Template[0].first, width);       // mark
    EXPECT_EQ(line->Template[0].second, 2 * width);  // gap
    EXPECT_EQ(line->Interval, 1);
  }
}

TEST_F(DefaultSymbolsTest, LineTemplateIsReadWhenItIsSet) {
  basMakeSymbols::OutlineWidth = 1;
  auto line = New<CartographicLineSymbol>();
  line->Template = {{3, 3}, {1, 1}};
  line->Interval = 2;
  // The width changes between making the line and setting its template, so only a read at the time
  // of the call gives 0.25 and 2 * 0.25 = 0.5. The two old pairs and the interval of 2 must be
  // replaced, not added to.
  basMakeSymbols::OutlineWidth = 0.25;
  basMakeSymbols::SetLineTemplate(line);
  EXPECT_EQ(line->Template, (std::vector<std::pair<double, double>>{{0.25, 0.5}}));
  EXPECT_EQ(line->Interval, 1);
  basMakeSymbols::SetLineTemplate(nullptr);  // nothing to do, and no error
}

TEST_F(DefaultSymbolsTest, TextSymbolTakesItsSizeAfterItsFont) {
  auto text = basMakeSymbols::MakeTextSymbol(MakeRgb(0, 0, 0), "Arial Narrow", 6, "2.8", 1, 0);
  EXPECT_EQ(text->Color()->RGB(), 0);
  EXPECT_EQ(text->Font()->Name, "Arial Narrow");
  EXPECT_EQ(text->Size(), 6);
  EXPECT_EQ(text->Text(), "2.8");
  EXPECT_EQ(text->VerticalAlignment(), VAlign::Center);
  EXPECT_EQ(text->HorizontalAlignment(), HAlign::Left);
  EXPECT_EQ(basMakeSymbols::MakeFont("Arial")->Name, "Arial");
  // Each pair has one alignment out of range, 4 or -1, beside one that the call above accepts, so
  // the error can come only from the bad one.
  for (auto [v, h] : {std::pair{4, 0}, std::pair{-1, 0}, std::pair{1, 4}, std::pair{1, -1}}) {
    EXPECT_THROW(basMakeSymbols::MakeTextSymbol(MakeRgb(0, 0, 0), "Arial", 10, "field", v, h),
                 Error);
  }
}

TEST(RandomColor, NeverBlackOrWhiteAndNeverRepeatedInQuickSuccession) {
  struct Case {
    uint32_t k;
    int32_t rgb;
  };
  // The ends of the 24-bit input land on 1 and 16777214 = 0xFFFFFE, and the midpoint 2^23 on
  // 8388608: the range is scaled to miss 0 and 0xFFFFFF.
  for (const Case& c : {Case{0, 1}, Case{(1u << 24) - 1, 16777214}, Case{1u << 23, 8388608}}) {
    EXPECT_EQ(basMakeSymbols::RandomColorValue(c.k), c.rgb) << c.k;
  }
  std::set<int32_t> seen;
  for (int i = 0; i < 1000; ++i) {
    const int32_t rgb = basMakeSymbols::RandomColor()->RGB();
    ASSERT_TRUE(IsRandomValue(rgb)) << rgb;
    seen.insert(rgb);
  }
  // A thousand draws from about 16.8 million values rarely repeat: 1000 * 999 / 2 pairs give some
  // 0.03 expected matches. More than 990 distinct values still allows nine repeats.
  EXPECT_GT(seen.size(), 990u);

  basMakeSymbols::SeedRandomColor(7);
  const int32_t first = basMakeSymbols::RandomColor()->RGB();
  basMakeSymbols::SeedRandomColor(7);
  EXPECT_EQ(basMakeSymbols::RandomColor()->RGB(), first);
}

TEST(MakeRgbColor, ValueThatDoesNotConvertGivesBlack) {
  struct Case {
    Variant value;
    int32_t rgb;
  };
  // Halves round to the even neighbour, 2.5 to 2 and 3.5 to 4, and a string of digits is read as a
  // number. Other text, Null, an empty Variant and 1e12, which is beyond int32_t, give 0 instead
  // of an error.
  const std::vector<Case> cases = {
      {int32_t{0x00FF00}, 0x00FF00},
      {std::string("255"), 255},
      {2.5, 2},
      {3.5, 4},
      {std::string("red"), 0},
      {Null, 0},
      {1e12, 0},
      {Variant(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.IsString() ? c.value.AsString() : std::to_string(c.rgb));
    EXPECT_EQ(basMakeSymbols::MakeRgbColor(c.value)->RGB(), c.rgb);
  }
}

}  // namespace
