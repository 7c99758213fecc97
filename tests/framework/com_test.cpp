// Identifiers, class factories and picture handles of the component layer.
#include "platform/framework/com.h"

#include <gtest/gtest.h>

#include "platform/forms/picture.h"
#include "platform/framework/command.h"
#include "tests/support/error_of.h"

namespace platform {
namespace {

using testing_support::ErrorOf;

// Reading is strict: braces, dashes, digit count and hex digits must all fit, with nothing before
// or after.
TEST(GuidTest, TextRoundTripsAndOnlyItsShapeReads) {
  // constexpr makes the compiler parse the text, so a malformed literal here could not build as a
  // constant.
  constexpr GUID id = MakeGuid("{36b06538-4437-11d1-b970-080009ee4e51}");
  EXPECT_EQ(id.Data1, 0x36B06538u);
  EXPECT_EQ(id.Data2, 0x4437u);
  EXPECT_EQ(id.Data3, 0x11D1u);
  // Data4 takes the last eight bytes in text order: b9 and 70 from the fourth group, then 08 to 51
  // from the fifth.
  EXPECT_EQ(id.Data4[0], 0xB9u);
  EXPECT_EQ(id.Data4[7], 0x51u);
  // Lower-case input comes back in upper case.
  EXPECT_EQ(GuidToString(id), "{36B06538-4437-11D1-B970-080009EE4E51}");
  EXPECT_EQ(GuidFromString(GuidToString(id)), id);

  // Mostly near misses: no braces, a digit short, a digit over, a G, an underscore for a dash, a
  // trailing newline, a leading space.
  for (const char* bad :
       {"", "{}", "36B06538-4437-11D1-B970-080009EE4E51", "{36B06538-4437-11D1-B970-080009EE4E5}",
        "{36B06538-4437-11D1-B970-080009EE4E511}", "{36B06538-4437-11D1-B970-080009EE4E5G}",
        "{36B06538_4437-11D1-B970-080009EE4E51}", "{36B06538-4437-11D1-B970-080009EE4E51}\n",
        " {36B06538-4437-11D1-B970-080009EE4E51}"})
    EXPECT_FALSE(GuidFromString(bad)) << bad;
}

// A class with two interfaces, counted while it lives.
class IFirst : public virtual Object {
 public:
  static constexpr platform::IID IID = MakeGuid("{11111111-0000-0000-0000-000000000001}");
};
class ISecond : public virtual Object {
 public:
  static constexpr platform::IID IID = MakeGuid("{11111111-0000-0000-0000-000000000002}");
};
// Both interfaces inherit Object virtually, so there is a single Object base and the conversion to
// Ref<Object> is unambiguous.
class Both final : public IFirst, public ISecond {};

// Factories, objects and locks each hold the module; the test drops them one at a time to show
// that any one is enough.
TEST(ClassFactoryTest, ObjectsAndLocksKeepTheModuleLoaded) {
  ComModule module;
  EXPECT_TRUE(module.CanUnloadNow());
  // Declared outside the block so that it outlives the factory that makes it.
  Ref<Object> object;
  {
    auto factory = New<ClassFactory<Both, IFirst, ISecond>>(module);
    EXPECT_FALSE(module.CanUnloadNow()) << "the factory itself";
    // These instances are temporaries and die within the loop, so they add nothing to the later
    // checks.
    for (const IID& iid : {IID_IUnknown, IFirst::IID, ISecond::IID})
      EXPECT_TRUE(As<Both>(factory->CreateInstance(nullptr, iid))) << GuidToString(iid);
    object = factory->CreateInstance(nullptr, ISecond::IID);
    factory->LockServer(true);
  }
  EXPECT_FALSE(module.CanUnloadNow()) << "an object and a lock";
  object = nullptr;
  EXPECT_FALSE(module.CanUnloadNow()) << "a lock";
  // The lock is given back through another factory of the same module.
  ClassFactory<Both, IFirst>(module).LockServer(false);
  // The temporary factory died at the end of its statement, so it no longer holds the module
  // either.
  EXPECT_TRUE(module.CanUnloadNow());
}

TEST(ClassFactoryTest, RefusesAggregationAndInterfacesTheClassLacks) {
  ComModule module;
  ClassFactory<Both, IFirst> factory(module);
  // Both does implement ISecond, but this factory lists only IFirst, and its list decides.
  EXPECT_EQ(ErrorOf([&] { factory.CreateInstance(nullptr, ISecond::IID); }), kErrNoInterface);
  // IFirst is on offer here, so the refusal comes from the non-null outer object alone.
  EXPECT_EQ(ErrorOf([&] { factory.CreateInstance(New<Both>(), IFirst::IID); }),
            kErrCantCreateObject);
  EXPECT_FALSE(module.CanUnloadNow()) << "the factory";
}

// The first read empties the slot, so the second finds nothing.
TEST(ErrorInfoTest, TakenOnce) {
  SetErrorInfo(Error(321, "Registry", "damaged"));
  const auto error = GetErrorInfo();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Number(), 321);
  EXPECT_EQ(error->Description(), "damaged");
  EXPECT_FALSE(GetErrorInfo());
}

TEST(PictureHandleTest, AHandleFindsItsPictureWhileItsLeaseLives) {
  auto picture = New<StdPicture>(Picture(2, 2, 0));
  auto lease = LeasePictureHandle(picture);
  // A second live lease shows that two pictures get different handles.
  auto other = LeasePictureHandle(New<StdPicture>(Picture(3, 3, 0)));
  const int32_t handle = lease->Handle();
  EXPECT_NE(handle, 0);
  EXPECT_NE(other->Handle(), handle);
  EXPECT_EQ(PictureFromHandle(handle), picture);
  EXPECT_FALSE(PictureFromHandle(0));
  // The handle is not zero, so its negation is a different number, and one that finds no picture.
  EXPECT_FALSE(PictureFromHandle(-handle));

  // The table keeps nothing alive: the picture goes with its last holder.
  std::weak_ptr<StdPicture> held = picture;
  // The test's own reference goes first, which leaves the lease as the only holder.
  picture = nullptr;
  EXPECT_TRUE(PictureFromHandle(handle)) << "the lease holds it";
  lease = nullptr;
  EXPECT_TRUE(held.expired());
  EXPECT_FALSE(PictureFromHandle(handle));
  // Handles are never given out again.
  for (int i = 0; i < 8; ++i)
    EXPECT_NE(LeasePictureHandle(New<StdPicture>(Picture(2, 2, 0)))->Handle(), handle);
  // A null picture raises an error instead of getting a handle.
  EXPECT_EQ(ErrorOf([] { LeasePictureHandle(nullptr); }), kErrObjectNotSet);
}

}  // namespace
}  // namespace platform
