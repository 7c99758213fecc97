/*
 * Tests the containers that hold a map's graphics: the ordered element list, the named sub-layers
 * of the composite layer and the selection. Elements are known by object identity and not by
 * content, so an equal clone counts as a stranger. The container has a single cursor, which Reset
 * puts at the start and Next moves on until it returns null, and much of the testing is about
 * deletions made while that cursor is under way. Failed calls are checked for their error number
 * and, in places, for leaving the contents as they were.
 */
#include "platform/carto/graphics.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/geodatabase/test_helpers.h"

namespace platform {
namespace {

using testing_helpers::ErrorOf;

// Each element is named after its index, so the tests can compare an order as a list of names and
// turn an element met in a loop back into its index.
std::vector<Ref<IElement>> MakeElements(int n) {
  std::vector<Ref<IElement>> out;
  for (int i = 0; i < n; ++i) {
    auto e = New<MarkerElement>();
    e->SetName(std::to_string(i));
    out.push_back(e);
  }
  return out;
}

std::vector<std::string> Names(const std::vector<Ref<IElement>>& elements) {
  std::vector<std::string> out;
  for (const auto& e : elements) out.push_back(Cast<IElementProperties>(e)->Name());
  return out;
}

// Walks the container from the start through its own cursor, so any iteration already under way on
// it is lost.
std::vector<std::string> Iterate(IGraphicsContainer& c) {
  std::vector<Ref<IElement>> seen;
  c.Reset();
  while (auto e = c.Next()) seen.push_back(e);
  return Names(seen);
}

TEST(GraphicsContainer, KeepsOrderAndIdentity) {
  GraphicsContainer c;
  auto e = MakeElements(4);
  c.AddElements({e[0], e[1], e[2]}, 0);
  c.AddElement(e[3], 0);
  EXPECT_EQ(c.ElementCount(), 4);
  // The order is that of adding, across both the list call and the single call.
  EXPECT_EQ(c.Elements(), e);
  EXPECT_EQ(ErrorOf([&] { c.AddElement(e[1], 0); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([&] { c.AddElement(nullptr, 0); }), kErrObjectNotSet);

  c.DeleteElement(e[1]);
  EXPECT_FALSE(c.Contains(e[1].get()));
  EXPECT_EQ(Iterate(c), (std::vector<std::string>{"0", "2", "3"}));
  EXPECT_EQ(ErrorOf([&] { c.DeleteElement(e[1]); }), kErrInvalidCall);
  // An equal element that is another object is a stranger.
  EXPECT_EQ(ErrorOf([&] { c.DeleteElement(CloneOf<IElement>(e[0])); }), kErrInvalidCall);
  c.AddElement(e[1], 0);  // back in, now at the end
  EXPECT_EQ(Iterate(c), (std::vector<std::string>{"0", "2", "3", "1"}));
  c.DeleteAllElements();
  EXPECT_EQ(c.ElementCount(), 0);
  EXPECT_TRUE(Iterate(c).empty());
}

TEST(GraphicsContainer, ManyDeletionsKeepTheRestInOrder) {
  GraphicsContainer c;
  auto e = MakeElements(200);
  c.AddElements(e, 0);
  std::vector<std::string> expected;
  // Multiples of five stay and the other 160 go, which leaves 40. Contains is checked for all 200
  // at the end, so the lookup and the list must agree after many gaps.
  for (int i = 0; i < 200; ++i)
    if (i % 5 == 0)
      expected.push_back(std::to_string(i));
    else
      c.DeleteElement(e[i]);
  EXPECT_EQ(Iterate(c), expected);
  EXPECT_EQ(c.ElementCount(), 40);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(c.Contains(e[i].get()), i % 5 == 0) << i;
}

TEST(GraphicsContainer, DeletingWhileIteratingNeitherSkipsNorRepeats) {
  // At each element met: delete it and/or elements ahead of it.
  struct Case {
    const char* name;
    // Takes the index of the element just met and returns the indexes to delete. They may lie past
    // the end or be deleted already; both loops below allow for that.
    std::function<std::vector<int>(int)> toDelete;
  } cases[] = {
      {"the current one", [](int i) { return std::vector<int>{i}; }},
      {"the next one",
       [](int i) { return i % 2 == 0 ? std::vector<int>{i + 1} : std::vector<int>{}; }},
      {"current and one further on",
       [](int i) {
         // At 0 this deletes 0 and 3, at 1 it deletes 1 and 4, at 2 it deletes 2 and 5, so the
         // next one met is 6.
         return std::vector<int>{i, i + 3};
       }},
      {"earlier ones", [](int i) { return i > 0 ? std::vector<int>{i - 1} : std::vector<int>{}; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GraphicsContainer gc;
    auto e = MakeElements(30);
    gc.AddElements(e, 0);
    std::vector<bool> gone(30, false);
    std::vector<int> expected, seen;
    gc.Reset();
    while (auto el = gc.Next()) {
      int i = std::stoi(Cast<IElementProperties>(el)->Name());
      seen.push_back(i);
      // Indexes past the end and elements already gone are skipped, because DeleteElement reports
      // an error for an element that isn't in the container.
      for (int d : c.toDelete(i))
        if (d < 30 && !gone[d]) gc.DeleteElement(e[d]), gone[d] = true;
    }
    // A plain model: every element not deleted before it is reached is met once, in order.
    std::vector<bool> alive(30, true);
    // The model walks fixed indexes with a flag for each and has no cursor that a deletion could
    // shift, so it can serve as the measure for the container.
    for (int i = 0; i < 30; ++i) {
      if (!alive[i]) continue;
      expected.push_back(i);
      for (int d : c.toDelete(i))
        if (d < 30) alive[d] = false;
    }
    EXPECT_EQ(seen, expected);
  }
}

TEST(GraphicsContainer, MoveElementToGroupWorksWithOrWithoutTheContainer) {
  GraphicsContainer c;
  auto e = MakeElements(3);
  c.AddElements(e, 0);
  auto group = New<GroupElement>();
  c.MoveElementToGroup(e[1], group);
  EXPECT_EQ(Iterate(c), (std::vector<std::string>{"0", "2"}));
  auto stranger = New<TextElement>();
  c.MoveElementToGroup(stranger, group);  // never added
  EXPECT_EQ(c.ElementCount(), 2);
  ASSERT_EQ(group->ElementCount(), 2);
  EXPECT_EQ(group->Element(0), e[1]);
  EXPECT_EQ(group->Element(1), stranger);

  // When the group refuses the element, the container keeps it.
  c.AddElement(group, 0);
  // A group can't become its own member. The refusal must not cost the element its place, so it
  // may leave the container only if the group has taken it.
  EXPECT_EQ(ErrorOf([&] { c.MoveElementToGroup(group, group); }), kErrInvalidCall);
  EXPECT_TRUE(c.Contains(group.get()));
}

TEST(GraphicsContainer, UpdateElementAcceptsAnyElement) {
  GraphicsContainer c;
  auto mine = MakeElements(1)[0];
  c.AddElement(mine, 0);
  c.UpdateElement(mine);
  c.UpdateElement(New<GroupElement>());  // not in this container
  // The count rises with each call, also for an element the container doesn't hold, and the
  // contents stay the same.
  EXPECT_EQ(c.UpdateCount(), 2);
  EXPECT_EQ(c.ElementCount(), 1);
}

TEST(CompositeGraphicsLayer, SubLayerNamesMatchExactlyAndTheFirstOfDuplicatesWins) {
  CompositeGraphicsLayer basic;
  auto roads = New<GroupLayer>();
  auto first = basic.AddLayer("Roads_charts", roads);
  // Differs from the first name in case alone and has no associated layer, which is allowed.
  auto lower = basic.AddLayer("roads_charts", nullptr);
  auto second = basic.AddLayer("Roads_charts", nullptr);
  ASSERT_EQ(basic.Count(), 3);
  EXPECT_EQ(basic.Layer(2), Ref<ILayer>(second));
  EXPECT_EQ(ErrorOf([&] { basic.Layer(3); }), kErrSubscript);
  EXPECT_EQ(first->ReferenceScale(), 0);
  EXPECT_EQ(first->AssociatedLayer(), Ref<ILayer>(roads));

  struct Find {
    const char* name;
    Ref<GraphicsSubLayer> found;
  } finds[] = {{"Roads_charts", first},
               {"roads_charts", lower},
               {"ROADS_CHARTS", nullptr},
               {"Roads_charts ", nullptr},
               {"", nullptr}};
  for (const auto& f : finds) EXPECT_EQ(basic.FindLayer(f.name), f.found) << f.name;

  // Deletes one layer at a time, the first with this name. The duplicate behind it then becomes
  // the one that is found, until a second call removes it and a third fails.
  basic.DeleteLayer("Roads_charts");
  EXPECT_EQ(basic.FindLayer("Roads_charts"), second);
  EXPECT_EQ(basic.Count(), 2);
  basic.DeleteLayer("Roads_charts");
  EXPECT_EQ(ErrorOf([&] { basic.DeleteLayer("Roads_charts"); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([&] { basic.DeleteLayer("ROADS_charts"); }), kErrInvalidCall);
  EXPECT_EQ(basic.FindLayer("roads_charts"), lower);
  EXPECT_EQ(basic.Count(), 1);
}

TEST(GraphicsSelection, SelectsEachElementOnce) {
  GraphicsSelection s;
  auto e = MakeElements(2);
  s.SelectElement(e[1]);
  s.SelectElement(e[0]);
  // Selecting an element again neither adds it twice nor moves it: e[1] stays at index 0.
  s.SelectElement(e[1]);
  ASSERT_EQ(s.ElementSelectionCount(), 2);
  EXPECT_EQ(s.SelectedElement(0), e[1]);
  EXPECT_EQ(ErrorOf([&] { s.SelectedElement(2); }), kErrSubscript);
  s.UnselectAllElements();
  EXPECT_EQ(s.ElementSelectionCount(), 0);
}

}  // namespace
}  // namespace platform
