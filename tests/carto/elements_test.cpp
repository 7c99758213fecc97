/*
 * Checks the graphic elements of a map: their bounds on a display, the geometries and symbols they
 * accept, their copies, their grouping and their storage. Expected bounds come from the symbols,
 * measured with the same transformation, so the tests hold elements and symbols to one answer
 * instead of to fixed numbers. Two kinds of ownership run through the tests: an element copies the
 * geometry and symbol it is given, while a group holds the very objects added to it. Moving a
 * group therefore moves its members, and a cloned group must have members of its own.
 */
#include "platform/carto/elements.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/system/property_set.h"

#include "tests/geodatabase/test_helpers.h"

namespace platform {
namespace {

using testing_helpers::ErrorOf;

// A line with a peak in the middle; its envelope runs from (0, 0) to (20, 5).
Ref<Polyline> MakePolyline() {
  auto p = New<Polyline>();
  p->AddSegment(Line(Point(0, 0), Point(10, 5)));
  p->AddSegment(Line(Point(10, 5), Point(20, 0)));
  return p;
}

Ref<Polygon> MakePolygon() { return New<Polygon>(Envelope(-5, -5, 5, 15)); }

// Two empty envelopes count as equal, and their coordinates are not compared. A failed ASSERT here
// leaves only this helper; the calling test goes on.
void ExpectSameEnvelope(const Envelope& a, const Envelope& b) {
  ASSERT_EQ(a.IsEmpty(), b.IsEmpty());
  if (a.IsEmpty()) return;
  EXPECT_DOUBLE_EQ(a.XMin(), b.XMin());
  EXPECT_DOUBLE_EQ(a.YMin(), b.YMin());
  EXPECT_DOUBLE_EQ(a.XMax(), b.XMax());
  EXPECT_DOUBLE_EQ(a.YMax(), b.YMax());
}

// A display at a reference scale, so that sizes in points give sizeable map extents.
class ElementBoundsTest : public ::testing::Test {
 protected:
  // The two scales differ on purpose: bounds that ignored the reference scale would come out 5000
  // / 2000 = 2.5 times too large and fail the comparison.
  void SetUp() override {
    display.DisplayTransformation()->SetScale(5000);
    display.DisplayTransformation()->SetReferenceScale(2000);
  }
  ScreenDisplay display;
  const DisplayTransformation& t() const { return *display.DisplayTransformation(); }
};

TEST_F(ElementBoundsTest, MarkerLineAndPolygonAgreeWithTheirSymbols) {
  auto marker = New<MarkerElement>();
  auto ms = New<SimpleMarkerSymbol>();
  ms->SetSize(20);
  marker->SetSymbol(ms);
  marker->SetGeometry(New<Point>(100, 200));

  auto line = New<LineElement>();
  auto ls = New<SimpleLineSymbol>();
  ls->SetWidth(4);
  line->SetSymbol(ls);
  line->SetGeometry(MakePolyline());

  auto polygon = New<PolygonElement>();
  polygon->SetGeometry(MakePolygon());

  struct Case {
    const char* name;
    Ref<IElement> element;
    Ref<ISymbol> symbol;
  } cases[] = {{"marker", marker, marker->Symbol()},
               {"line", line, line->Symbol()},
               {"polygon", polygon, polygon->Symbol()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Envelope expected, got;
    c.symbol->QueryBoundary(t(), *c.element->Geometry(), expected);
    // Without this check, two empty results would agree and the case would prove nothing.
    ASSERT_FALSE(expected.IsEmpty());
    got.PutCoords(-1e9, -1e9, 1e9, 1e9);  // QueryBounds sets, it does not grow
    c.element->QueryBounds(display, got);
    ExpectSameEnvelope(got, expected);
  }
}

TEST_F(ElementBoundsTest, TextIsMeasuredWithTheElementsText) {
  auto text = New<TextElement>();
  text->SetText("Label 12.5");
  text->SetGeometry(New<Point>(10, 20));
  // Symbol() hands out a copy, so the measuring symbol needs the text set by hand, and doing so
  // leaves the element alone.
  auto measure = Cast<TextSymbol>(text->Symbol());
  measure->SetText("Label 12.5");
  Envelope got;
  text->QueryBounds(display, got);
  ExpectSameEnvelope(got, *measure->TextBounds(t(), Point(10, 20)));
  EXPECT_GT(got.Width(), 0);

  // Without map scaling the text keeps its point size at the current scale.
  text->SetScaleText(false);
  // The change is made on a copy, so the display keeps its reference scale and QueryBounds has to
  // leave it out by itself. The expected text is then measured at 1:5000 and not at 1:2000.
  DisplayTransformation unscaled = t();
  unscaled.SetReferenceScale(0);
  text->QueryBounds(display, got);
  ExpectSameEnvelope(got, *measure->TextBounds(unscaled, Point(10, 20)));
}

TEST_F(ElementBoundsTest, EmptyGeometryGivesEmptyBounds) {
  // The first four have no geometry yet and the group has no members. The box starts filled to
  // show that QueryBounds clears it and doesn't just leave it as it was.
  Ref<IElement> elements[] = {New<MarkerElement>(), New<TextElement>(), New<LineElement>(),
                              New<PolygonElement>(), New<GroupElement>()};
  for (const auto& e : elements) {
    Envelope b(0, 0, 1, 1);
    e->QueryBounds(display, b);
    EXPECT_TRUE(b.IsEmpty()) << e->ClassTag();
  }
  auto m = New<MarkerElement>();
  m->SetGeometry(New<Point>());  // an empty point
  Envelope b(0, 0, 1, 1);
  m->QueryBounds(display, b);
  EXPECT_TRUE(b.IsEmpty());
}

TEST_F(ElementBoundsTest, GroupBoundsAreTheUnionOfItsMembers) {
  auto a = New<MarkerElement>();
  a->SetGeometry(New<Point>(0, 0));
  auto b = New<PolygonElement>();
  b->SetGeometry(MakePolygon());
  // The polygon sits one level deeper, so the outer group's bounds are right only if nested groups
  // are followed.
  auto inner = New<GroupElement>();
  inner->AddElement(b);
  auto group = New<GroupElement>();
  group->AddElement(a);
  group->AddElement(inner);

  Envelope ea, eb, expected, got;
  a->QueryBounds(display, ea);
  b->QueryBounds(display, eb);
  // The expected box starts empty, and a union with an empty envelope must add nothing, not even
  // the origin.
  expected.Union(ea);
  expected.Union(eb);
  group->QueryBounds(display, got);
  ExpectSameEnvelope(got, expected);

  // Its geometry is the envelope of the members' geometries; moving it moves them.
  ExpectSameEnvelope(*group->Geometry()->GetEnvelope(), Envelope(-5, -5, 5, 15));
  // The marker goes from (0, 0) to (10, 1) and the polygon's box from (-5, -5, 5, 15) to (5, -4,
  // 15, 16). Both are read through the original references, as the group holds the same objects.
  group->Move(10, 1);
  EXPECT_EQ(Cast<Point>(a->Geometry())->X(), 10);
  ExpectSameEnvelope(*b->Geometry()->GetEnvelope(), Envelope(5, -4, 15, 16));
  // Only the position of the given envelope counts. The group's lower-left corner goes from (5,
  // -4) to (0, 0), a shift of (-5, 4), and its size stays 10 by 20 although the envelope is 1 by
  // 1.
  group->SetGeometry(New<Envelope>(0, 0, 1, 1));  // to the envelope's lower-left corner
  ExpectSameEnvelope(*group->Geometry()->GetEnvelope(), Envelope(0, 0, 10, 20));
}

TEST(Elements, SetGeometryTakesOnlyItsKinds) {
  Ref<IGeometry> geometries[] = {New<Point>(1, 1),
                                 MakePolyline(),
                                 New<Line>(Point(0, 0), Point(1, 1)),
                                 MakePolygon(),
                                 New<Envelope>(0, 0, 1, 1),
                                 New<Multipoint>()};
  struct Case {
    Ref<IElement> element;
    // The flags follow the order of the geometries array, so a kind added there needs a flag in
    // each row. ErrorOf gives 0 when nothing is thrown.
    std::vector<bool> accepts;  // per geometry above
  } cases[] = {
      {New<MarkerElement>(), {true, false, false, false, false, false}},
      {New<TextElement>(), {true, false, false, false, false, false}},
      {New<LineElement>(), {false, true, true, false, false, false}},
      {New<PolygonElement>(), {false, false, false, true, true, false}},
  };
  for (const auto& c : cases)
    for (size_t i = 0; i < std::size(geometries); ++i)
      EXPECT_EQ(ErrorOf([&] { c.element->SetGeometry(geometries[i]); }),
                c.accepts[i] ? 0 : kErrInvalidCall)
          << c.element->ClassTag() << " with " << geometries[i]->ClassTag();
  // Null has an error of its own, apart from that for a geometry of the wrong kind.
  EXPECT_EQ(ErrorOf([&] { New<MarkerElement>()->SetGeometry(nullptr); }), kErrObjectNotSet);
}

TEST(Elements, NewElementsCarryTheirDefaultSymbols) {
  EXPECT_TRUE(As<SimpleMarkerSymbol>(New<MarkerElement>()->Symbol()));
  EXPECT_TRUE(As<TextSymbol>(New<TextElement>()->Symbol()));
  EXPECT_TRUE(As<SimpleLineSymbol>(New<LineElement>()->Symbol()));
  EXPECT_TRUE(As<SimpleFillSymbol>(New<PolygonElement>()->Symbol()));
}

TEST(Elements, GeometryAndSymbolAreCopiedBothWays) {
  auto e = New<MarkerElement>();
  auto p = New<Point>(1, 2);
  auto s = New<SimpleMarkerSymbol>();
  s->SetSize(5);
  e->SetGeometry(p);
  e->SetSymbol(s);
  // Changes to the originals after the set calls must not reach the element.
  p->PutCoords(9, 9);
  s->SetSize(50);
  EXPECT_EQ(Cast<Point>(e->Geometry())->X(), 1);
  EXPECT_EQ(e->Symbol()->Size(), 5);
  // Changes to what the getters return are lost as well. To alter an element, take the copy,
  // change it and set it again.
  e->Symbol()->SetSize(70);
  Cast<Point>(e->Geometry())->PutCoords(7, 7);
  EXPECT_EQ(e->Symbol()->Size(), 5);
  EXPECT_EQ(Cast<Point>(e->Geometry())->X(), 1);
  e->Move(1, 1);
  EXPECT_EQ(Cast<Point>(e->Geometry())->X(), 2);
}

TEST(Elements, CopiesAreDeepDownToTheStoredData) {
  auto data = New<PropertySet>();
  data->SetProperty("LayerName", "Cities");
  auto marker = New<MarkerElement>();
  marker->SetGeometry(New<Point>(1, 1));
  marker->SetCustomProperty(data);
  marker->SetName("k1");
  auto group = New<GroupElement>();
  group->AddElement(marker);

  // Cloning must go down three levels: the group, its member and the property set stored in that
  // member.
  auto copy = CloneOf<GroupElement>(group);
  ASSERT_EQ(copy->ElementCount(), 1);
  auto member = Cast<MarkerElement>(copy->Element(0));
  EXPECT_NE(member.get(), marker.get());
  EXPECT_EQ(member->Name(), "k1");
  auto copiedData = Cast<IPropertySet>(member->CustomProperty().AsObject());
  EXPECT_NE(copiedData.get(), data.get());
  // The property was stored as "LayerName"; the lookup ignores case.
  EXPECT_EQ(copiedData->GetProperty("layername"), Variant("Cities"));

  copy->Move(5, 0);
  member->SetName("k2");
  EXPECT_EQ(Cast<Point>(marker->Geometry())->X(), 1);
  EXPECT_EQ(marker->Name(), "k1");
}

TEST(Elements, GroupMembersKeepIdentityAndRefuseCycles) {
  auto a = New<TextElement>();
  auto group = New<GroupElement>();
  group->AddElement(a);
  EXPECT_EQ(group->Element(0), a);
  EXPECT_EQ(ErrorOf([&] { group->Element(1); }), kErrSubscript);
  // The outer group already contains this one, so adding it back would close a loop that any walk
  // through the members would follow without end. The check has to look into nested groups, not
  // just compare the group with itself.
  auto outer = New<GroupElement>();
  outer->AddElement(group);
  EXPECT_EQ(ErrorOf([&] { group->AddElement(outer); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([&] { group->AddElement(group); }), kErrInvalidCall);
  // This differs from GraphicsContainer, where deleting an element it doesn't hold is an error.
  group->DeleteElement(New<TextElement>());  // a stranger: nothing happens
  group->DeleteElement(a);
  EXPECT_EQ(group->ElementCount(), 0);
}

template <class T>
Ref<T> RoundTrip(const Ref<T>& o) {
  ObjectOutStream out;
  out.WriteObject(o);
  ObjectInStream in(out.Bytes());
  auto back = in.ReadObjectAs<T>(false);
  // The reader must use up exactly the bytes that were written. Bytes left over mean that saving
  // and loading disagree about the layout.
  EXPECT_TRUE(in.AtEnd());
  return back;
}

TEST(Elements, EveryKindPersistsWithNameAndStoredData) {
  auto text = New<TextElement>();
  text->SetText("12.5");
  text->SetScaleText(false);
  auto line = New<LineElement>();
  line->SetGeometry(MakePolyline());
  auto polygon = New<PolygonElement>();
  polygon->SetGeometry(New<Envelope>(0, 0, 2, 3));
  auto marker = New<MarkerElement>();
  auto chart = New<BarChartSymbol>();
  chart->SetValue(0, 3.5);
  marker->SetSymbol(chart);
  auto group = New<GroupElement>();
  group->AddElement(marker);
  group->AddElement(text);

  // The group comes last, so its members already have their points, names and data when it is
  // written. Its envelope is then not empty, and the checks after the loop find those names inside
  // it.
  Ref<ElementBase> elements[] = {marker, text, line, polygon, group};
  for (const auto& e : elements) {
    SCOPED_TRACE(e->ClassTag());
    auto data = New<PropertySet>();
    data->SetProperties({"LayerName", "#Vmax#", "POP"}, {"Cities", 8.0, Null});
    e->SetCustomProperty(data);
    e->SetName(std::string("n-") + std::string(e->ClassTag()));
    // These three keep what they have: line and polygon refuse a point, and the group's geometry
    // follows from its members.
    if (e != group && e != line && e != polygon) e->SetGeometry(New<Point>(4, 5));

    // Written and read through the interface, so the concrete class must come from the stream and
    // not from the caller.
    auto back = Cast<ElementBase>(RoundTrip<IElement>(e));
    EXPECT_EQ(back->ClassTag(), e->ClassTag());
    EXPECT_EQ(back->Name(), e->Name());
    auto props = Cast<IPropertySet>(back->CustomProperty().AsObject());
    std::vector<std::string> names;
    std::vector<Variant> values;
    props->GetAllProperties(names, values);
    // The names must come back in the order in which they were set, since the values are matched
    // to them by index.
    EXPECT_EQ(names, (std::vector<std::string>{"LayerName", "#Vmax#", "POP"}));
    EXPECT_EQ(values[1], Variant(8.0));
    EXPECT_TRUE(values[2].IsNull());
    ExpectSameEnvelope(*back->Geometry()->GetEnvelope(), *e->Geometry()->GetEnvelope());
  }

  // The loop compares what all elements share. From here on the state of single kinds is checked,
  // with values set on purpose above.
  auto textBack = Cast<TextElement>(RoundTrip<IElement>(text));
  EXPECT_EQ(textBack->Text(), "12.5");
  EXPECT_FALSE(textBack->ScaleText());
  auto groupBack = Cast<GroupElement>(RoundTrip<IElement>(group));
  ASSERT_EQ(groupBack->ElementCount(), 2);
  auto markerBack = Cast<MarkerElement>(groupBack->Element(0));
  EXPECT_EQ(Cast<BarChartSymbol>(markerBack->Symbol())->Value(0), 3.5);
  EXPECT_EQ(markerBack->Name(), "n-MarkerElement");
  EXPECT_TRUE(As<TextElement>(groupBack->Element(1)));
}

}  // namespace
}  // namespace platform
