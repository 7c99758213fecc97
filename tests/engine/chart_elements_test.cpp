/*
 * Checks the Plotvik helpers that put chart marks and labels into a graphics container, find
 * elements there again, and keep data on an element. Symbols come from the fixture's dialog, and
 * message boxes are recorded by its services, where the tests look for them. SetElementProperties
 * stores parallel lists of names and values; GetElementProperties reads them back, and GetX0Y0
 * derives the height of a chart's zero line from them. DrawZigZag and GetX0Y0 do not throw in the
 * failures tested here: they return null or false and show a message.
 */
#include "engine/chart_elements.h"

#include <gtest/gtest.h>

#include "engine/error_handling.h"
#include "platform/system/property_set.h"
#include "tests/support/fake_chart_dialog.h"

namespace {

using namespace platform;
using testing_support::ShowedOneReport;
using testing_support::ShownReports;

// Sine and cosine of 45 degrees: a tail of length 4 moves 4 * 0.7071 = 2.83 both right and up.
constexpr double kDiagonal = 0.70710678118654752;

class ChartElementsTest : public testing_support::EngineTest {
 protected:
  // The element has no geometry, which is enough for tests that need only a name or stored data.
  static Ref<MarkerElement> Named(const std::string& name) {
    auto element = New<MarkerElement>();
    element->SetName(name);
    return element;
  }

  // GoogleTest builds a new fixture for each test, so the container starts empty every time and
  // element counts can be exact.
  GraphicsContainer container;
};

TEST_F(ChartElementsTest, ZigZagVertices) {
  // Height 2, width 8, start at (10, 20). The x steps are 0, 1/8, 2/8, 6/8, 7/8 and all of the
  // width: 10, 11, 12, 16, 17, 18. The y values leave 20 by half the height, down to 19 and then
  // up to 21.
  const Plotvik::VertexTable mark = {{10, 20}, {11, 20}, {12, 19}, {16, 21}, {17, 20}, {18, 20}};
  struct Case {
    bool tail;
    double length;
    // The seventh row is the tail. It needs both the flag and a length above 0; with length 0 or
    // -1 the flag has no effect.
    size_t rows;
  } cases[] = {{false, 4, 6}, {true, 0, 6}, {true, -1, 6}, {true, 4, 7}};
  for (const auto& c : cases) {
    const auto v = Plotvik::ZigZagVertices(2, 8, 10, 20, c.tail, c.length);
    ASSERT_EQ(v.size(), c.rows) << c.tail << " " << c.length;
    for (size_t i = 0; i < mark.size(); ++i) {
      EXPECT_DOUBLE_EQ(v[i][0], mark[i][0]) << i;
      EXPECT_DOUBLE_EQ(v[i][1], mark[i][1]) << i;
    }
    if (c.rows == 7) {
      EXPECT_NEAR(v[6][0], 18 + 4 * kDiagonal, 1e-9);
      EXPECT_NEAR(v[6][1], 20 + 4 * kDiagonal, 1e-9);
    }
  }
}

TEST_F(ChartElementsTest, DrawZigZagAddsALineOfTheMark) {
  auto element =
      Plotvik::DrawZigZag(2, 8, 10, 20, container, true, 4, engine.dialog.pZigZagLineSymbol());
  ASSERT_TRUE(element);
  EXPECT_TRUE(container.Contains(element.get()));
  auto polyline = Cast<Polyline>(element->Geometry());
  // Seven vertices, tail included, make six segments.
  EXPECT_EQ(polyline->SegmentCount(), 6);
  ASSERT_EQ(polyline->Paths().size(), 1u);
  EXPECT_DOUBLE_EQ(polyline->Paths()[0].front().X(), 10);
  EXPECT_DOUBLE_EQ(polyline->Paths()[0][3].Y(), 21);
  // Success is silent: no message box and no other recorded call.
  EXPECT_TRUE(services->Calls().empty());
}

// A container that refuses new elements.
class FullContainer final : public GraphicsContainer {
 public:
  // Fails at the moment an element is added, so the caller has to cope with an error raised in the
  // middle of drawing.
  void AddElement(const Ref<IElement>&, int32_t) override { Raise(kErrInvalidCall, "test"); }
};

TEST_F(ChartElementsTest, DrawZigZagFailureShowsItsMessage) {
  FullContainer full;
  // The error must not leave DrawZigZag. The result is null, and the box shows a fixed text, not
  // that of the error raised.
  EXPECT_FALSE(Plotvik::DrawZigZag(2, 8, 0, 0, full, false, 0, engine.dialog.pZigZagLineSymbol()));
  const auto boxes = services->CallsOf("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "ZigZag error");
  EXPECT_EQ(boxes[0].title, "DrawZigZag");
  EXPECT_EQ(boxes[0].style, msgbox::Exclamation | msgbox::OKOnly);
}

TEST_F(ChartElementsTest, LineElementOfOneVertexHasNoSegment) {
  // A single vertex is not an error: the element is still created and added, with an empty line as
  // its geometry.
  auto element = Plotvik::CreateLineElement(container, {{1, 2}}, engine.dialog.pZigZagLineSymbol());
  EXPECT_EQ(Cast<Polyline>(element->Geometry())->SegmentCount(), 0);
  EXPECT_EQ(container.ElementCount(), 1);
}

TEST_F(ChartElementsTest, TextElementLeavesItsAlignmentsOnTheSymbol) {
  auto symbol = engine.dialog.pLabelTextSymbol();
  auto element =
      Plotvik::CreateTextElement("12.5", container, 3, 4, symbol, HAlign::Center, VAlign::Top);
  // The alignments are set on the symbol passed in, not just on the element's. Code that uses one
  // symbol for several labels finds the last label's alignments on it.
  EXPECT_EQ(symbol->HorizontalAlignment(), HAlign::Center);
  EXPECT_EQ(symbol->VerticalAlignment(), VAlign::Top);
  EXPECT_EQ(element->Text(), "12.5");
  EXPECT_TRUE(element->ScaleText());
  EXPECT_EQ(element->Symbol()->VerticalAlignment(), VAlign::Top);
  auto point = Cast<Point>(element->Geometry());
  EXPECT_DOUBLE_EQ(point->X(), 3);
  EXPECT_DOUBLE_EQ(point->Y(), 4);
  EXPECT_TRUE(container.Contains(element.get()));
}

TEST_F(ChartElementsTest, CenterPointOfShapes) {
  auto point = Plotvik::GetCenterPoint(New<Point>(5, 6));
  EXPECT_DOUBLE_EQ(point->X(), 5);
  EXPECT_DOUBLE_EQ(point->Y(), 6);

  auto line = New<Polyline>();
  // The middle of a single segment from (0, 0) to (4, 2) is (2, 1).
  line->AddSegment(Line(Point(0, 0), Point(4, 2)));
  point = Plotvik::GetCenterPoint(line);
  EXPECT_DOUBLE_EQ(point->X(), 2);
  EXPECT_DOUBLE_EQ(point->Y(), 1);

  auto square = New<Polygon>(Envelope(0, 0, 2, 2));
  point = Plotvik::GetCenterPoint(square);
  EXPECT_DOUBLE_EQ(point->X(), 1);
  EXPECT_DOUBLE_EQ(point->Y(), 1);
}

TEST_F(ChartElementsTest, StoredDataRoundTripAndWhatIsNotStoredData) {
  auto element = Named("k");
  // A value belongs to the name at the same index. Text, a number and Null must each come back as
  // the same kind of value.
  Plotvik::SetElementProperties(element, {"LayerName", "#Vmax#", "A"}, {"pts", 5.0, Null});
  std::vector<std::string> names;
  std::vector<Variant> values;
  ASSERT_TRUE(Plotvik::GetElementProperties(element, names, values));
  EXPECT_EQ(names, (std::vector<std::string>{"LayerName", "#Vmax#", "A"}));
  EXPECT_EQ(values, (std::vector<Variant>{"pts", 5.0, Null}));

  const Variant notData[] = {Variant(), Variant("text"), Variant(3.0),
                             Variant(Ref<Object>(New<Point>(1, 1))), Variant(Ref<Object>())};
  for (const auto& custom : notData) {
    element->SetCustomProperty(custom);
    // The lists are filled beforehand to show that a false result leaves the caller's lists alone
    // rather than clearing them.
    std::vector<std::string> untouchedNames{"keep"};
    std::vector<Variant> untouchedValues{1.0};
    EXPECT_FALSE(Plotvik::GetElementProperties(element, untouchedNames, untouchedValues));
    EXPECT_EQ(untouchedNames, std::vector<std::string>{"keep"});
    EXPECT_EQ(untouchedValues.size(), 1u);
  }
}

TEST_F(ChartElementsTest, FindElementByName) {
  auto plain = Named("A");
  auto group = New<GroupElement>();
  group->SetName("G");
  auto member = Named("B");
  group->AddElement(Named("other"));
  group->AddElement(member);
  auto outer = New<GroupElement>();
  auto inner = New<GroupElement>();
  inner->AddElement(Named("C"));
  outer->AddElement(inner);
  auto secondA = Named("A");
  // The order of adding decides between equal names, so plain has to go in before secondA.
  for (const Ref<IElement>& e : std::vector<Ref<IElement>>{plain, group, outer, secondA})
    container.AddElement(e, 0);

  struct Case {
    const char* name;
    Ref<IElement> found;
  } cases[] = {
      {"A", plain},    // the first of two
      {"B", group},    // a direct member finds its group
      {"C", nullptr},  // members of nested groups do not count
      {"G", nullptr},  // nor does a group's own name
      {"a", nullptr},  // letter case matters
      {"b", nullptr},  // in members' names too
      {"", outer},     // its nested group is a member without a name
  };
  for (const auto& c : cases)
    EXPECT_EQ(Plotvik::FindElementByName(c.name, container), c.found) << c.name;
}

// The anchor's x is the left edge of the bounds. Its y is YMin + height * -Vmin / (Vmax - Vmin):
// for 30 and -10 that is 10 + 20 * 10 / 40 = 15. Equal extents would divide by zero and give the
// top edge instead.
TEST_F(ChartElementsTest, GetX0Y0FromStoredExtents) {
  const auto bounds = New<Envelope>(2, 10, 6, 30);  // height 20
  struct Case {
    const char* why;
    std::vector<std::string> names;
    std::vector<Variant> values;
    double y;
  } cases[] = {
      {"zero line in the middle", {"LayerName", "#Vmax#", "#Vmin#"}, {"l", 10.0, -10.0}, 20},
      {"equal extents: top", {"#Vmax#", "#Vmin#"}, {0.0, 0.0}, 30},
      {"all positive", {"#Vmax#", "#Vmin#"}, {8.0, 0.0}, 10},
      {"missing minimum counts as 0", {"#Vmax#"}, {5.0}, 10},
      {"missing maximum counts as 0", {"#Vmin#"}, {-5.0}, 30},
      {"lower-case keys", {"#vmax#", "#vmin#"}, {30.0, -10.0}, 15},
      {"numbers as text", {"#Vmax#", "#Vmin#"}, {"3", "-1"}, 15},
      {"a later duplicate overrides", {"#Vmax#", "#Vmin#", "#VMIN#"}, {10.0, 0.0, -10.0}, 20},
  };
  for (const auto& c : cases) {
    auto element = Named("k");
    Plotvik::SetElementProperties(element, c.names, c.values);
    std::array<double, 2> anchor{};
    ASSERT_TRUE(Plotvik::GetX0Y0(element, bounds, anchor)) << c.why;
    EXPECT_DOUBLE_EQ(anchor[0], 2) << c.why;
    EXPECT_DOUBLE_EQ(anchor[1], c.y) << c.why;
  }

  // An element without stored data is no failure: the anchor is the lower left corner of the
  // bounds, and nothing is reported.
  std::array<double, 2> anchor{};
  ASSERT_TRUE(Plotvik::GetX0Y0(Named("no data"), bounds, anchor));
  EXPECT_DOUBLE_EQ(anchor[0], 2);
  EXPECT_DOUBLE_EQ(anchor[1], 10);
  EXPECT_TRUE(ShownReports(*services).empty());
}

TEST_F(ChartElementsTest, GetX0Y0FailureIsReported) {
  auto element = Named("k");
  // Text is accepted where it converts to a number, as "3" does above. This one does not, so the
  // result is false and exactly one report is shown.
  Plotvik::SetElementProperties(element, {"#Vmax#"}, {"not a number"});
  std::array<double, 2> anchor{};
  EXPECT_FALSE(Plotvik::GetX0Y0(element, New<Envelope>(0, 0, 1, 1), anchor));
  EXPECT_TRUE(ShowedOneReport(*services, 4, "GetX0Y0 Grafuna_v9_2 Line : 20", "13"));
}

}  // namespace
