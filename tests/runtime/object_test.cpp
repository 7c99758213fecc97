// Asking objects for interfaces and copying them: As, Cast and CloneOf remember, per class,
// where an interface lies; what they find must be what a dynamic cast finds, whatever order
// and mix of classes they meet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/object.h"
#include "tests/support/error_of.h"

namespace {

using namespace platform;

class IA : public virtual Object {
 public:
  virtual int A() const = 0;
};
class IB : public virtual Object {
 public:
  virtual int B() const = 0;
};
class IC : public virtual IClone {
 public:
  virtual int C() const = 0;
};

// Classes with different mixes of the interfaces, padding that moves them to other offsets,
// and more classes than a cast remembers at once.
template <int N>
struct Padding {
  char bytes[N * 8 + 1] = {};
};
template <int N>
class OnlyA final : Padding<N>, public IA {
 public:
  int A() const override { return N; }
};
template <int N>
class AB final : Padding<N>, public IB, public IA {
 public:
  int A() const override { return N; }
  int B() const override { return -N; }
};
template <int N>
class CopyableC final : public Cloneable<CopyableC<N>, IC>, Padding<N>, public IB {
 public:
  int value = N;
  int C() const override { return value; }
  int B() const override { return -value; }
};
// A copy that is of another class than the original.
class Sliced : public Cloneable<Sliced, IC> {
 public:
  int C() const override { return 7; }
};
class SlicedMore final : public Sliced, public IA {
 public:
  int A() const override { return 8; }
};

std::vector<Ref<Object>> Zoo() {
  return {New<OnlyA<0>>(),     New<AB<1>>(),    New<OnlyA<2>>(),  New<AB<3>>(),
          New<CopyableC<4>>(), New<OnlyA<5>>(), New<AB<6>>(),     New<CopyableC<7>>(),
          New<OnlyA<8>>(),     New<AB<9>>(),    New<OnlyA<10>>(), New<CopyableC<11>>(),
          New<SlicedMore>()};
}

TEST(ObjectInterfaces, AsFindsWhatADynamicCastFinds) {
  const auto zoo = Zoo();
  for (int round = 0; round < 3; ++round) {
    for (const auto& o : zoo) {
      EXPECT_EQ(As<IA>(o).get(), dynamic_cast<IA*>(o.get()));
      EXPECT_EQ(As<IB>(o).get(), dynamic_cast<IB*>(o.get()));
      EXPECT_EQ(As<IC>(o).get(), dynamic_cast<IC*>(o.get()));
      // From another starting interface of the same object.
      if (const auto b = As<IB>(o)) {
        EXPECT_EQ(As<IA>(b).get(), dynamic_cast<IA*>(b.get()));
        EXPECT_EQ(AsPointer<const IA>(static_cast<const IB*>(b.get())),
                  dynamic_cast<const IA*>(b.get()));
      }
      if (const auto a = As<IA>(o)) {
        EXPECT_EQ(a->A(), dynamic_cast<IA&>(*o).A());
      }
    }
  }
  // Cast raises where As finds nothing, and keeps the object alive through what it gives.
  EXPECT_EQ(testing_support::ErrorOf([&] { Cast<IB>(zoo[0]); }), 13);
  EXPECT_EQ(testing_support::ErrorOf([] { Cast<IB>(Ref<Object>()); }), 91);
  Ref<IB> b = Cast<IB>(Ref<Object>(New<AB<3>>()));
  EXPECT_EQ(b->B(), -3);
  EXPECT_EQ(b.use_count(), 1);
}

TEST(ObjectInterfaces, CloneOfCopiesWithTheInterfaceInPlace) {
  for (int round = 0; round < 2; ++round) {
    auto original = New<CopyableC<11>>();
    original->value = 40 + round;
    const Ref<IC> asC = original;
    const Ref<IC> copy = CloneOf(asC);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), asC.get());
    EXPECT_EQ(copy->C(), 40 + round);
    EXPECT_EQ(As<IB>(copy)->B(), -(40 + round));
    original->value = 0;  // the copy stands alone
    EXPECT_EQ(copy->C(), 40 + round);
  }
  // A class whose copy is of its base class: the copy has only what the base has.
  const Ref<IC> more = New<SlicedMore>();
  const Ref<IC> copy = CloneOf(more);
  EXPECT_EQ(copy->C(), 7);
  EXPECT_FALSE(As<IA>(copy));
  EXPECT_EQ(testing_support::ErrorOf([&] { CloneOf(As<IA>(more)); }), 13);
  EXPECT_FALSE(CloneOf(Ref<IC>()));
}

}  // namespace
