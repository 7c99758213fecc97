// Property sets: order kept, names without regard to letter case, missing names as Empty.

#include "platform/system/property_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Fetches names and values as two lists and drops the values, so a comparison checks which names
// are held, their order and their stored spelling.
std::vector<std::string> NamesOf(const PropertySet& set) {
  std::vector<std::string> names;
  std::vector<Variant> values;
  set.GetAllProperties(names, values);
  return names;
}

TEST(PropertySet, KeepsOrderAndReplacesInPlaceWhateverTheCase) {
  PropertySet set;
  set.SetProperty("Scale", 25000.0);
  set.SetProperty("Имя", "один");
  set.SetProperty("Width", 2.0);
  // Overwrites the value under "Scale": the pair keeps its first place and first spelling, and
  // only 25000.0 becomes 1000.0.
  set.SetProperty("SCALE", 1000.0);
  // Case folding has to cover Cyrillic too; folding ASCII alone would add a fourth pair here.
  set.SetProperty("ИМЯ", "два");
  EXPECT_EQ(NamesOf(set), (std::vector<std::string>{"Scale", "Имя", "Width"}));
  EXPECT_EQ(set.Count(), 3);
  EXPECT_EQ(set.GetProperty("scale").ToDouble(), 1000.0);
  EXPECT_EQ(set.GetProperty("имя").ToText(), "два");

  set.RemoveProperty("IMЯ");  // a Latin I: another name, nothing removed
  set.RemoveProperty("имя");
  set.RemoveProperty("Missing");
  EXPECT_EQ(NamesOf(set), (std::vector<std::string>{"Scale", "Width"}));
}

TEST(PropertySet, MissingNamesReadAsEmpty) {
  PropertySet set;
  set.SetProperty("A", 1.0);
  EXPECT_TRUE(set.GetProperty("B").IsEmpty());
  // Results line up with the requested names by position, so a missing name still takes a slot.
  const auto values = set.GetProperties({"B", "a", "C"});
  ASSERT_EQ(values.size(), 3u);
  EXPECT_TRUE(values[0].IsEmpty());
  EXPECT_EQ(values[1].ToDouble(), 1.0);
  EXPECT_TRUE(values[2].IsEmpty());
}

TEST(PropertySet, SetPropertiesPairsNamesWithValues) {
  PropertySet set;
  // Pairs apply in list order: "a" lands on "A" and turns 1.0 into 3.0, leaving two names.
  set.SetProperties({"A", "B", "a"}, {Variant(1.0), Variant("x"), Variant(3.0)});
  EXPECT_EQ(NamesOf(set), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(set.GetProperty("A").ToDouble(), 3.0);
  try {
    set.SetProperties({"C", "D"}, {Variant(1.0)});
    ADD_FAILURE() << "lists of different lengths were taken";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), kErrInvalidCall);
  }
  // The lengths must be checked before the first write; storing "C" first would make this 3.
  EXPECT_EQ(set.Count(), 2);  // nothing of the refused lists was set
}

TEST(PropertySet, CloneCopiesPairsAndSharesObjectValues) {
  auto inner = New<PropertySet>();
  PropertySet set;
  set.SetProperty("Inner", inner);
  set.SetProperty("N", 1.0);
  const auto copy = Cast<PropertySet>(set.Clone());
  copy->SetProperty("N", 2.0);
  EXPECT_EQ(set.GetProperty("N").ToDouble(), 1.0);
  // The clone is shallow: both sets refer to the same inner object.
  EXPECT_EQ(copy->GetProperty("Inner").AsObject(), inner);
}

TEST(PropertySet, RegisteredForStreams) {
  EXPECT_TRUE(ClassRegistry::Known("PropertySet"));
  EXPECT_TRUE(As<PropertySet>(ClassRegistry::Create("PropertySet")));
  // An unknown class name gives a null reference, not an exception.
  EXPECT_FALSE(ClassRegistry::Create("NoSuchClass"));
}

}  // namespace
}  // namespace platform
