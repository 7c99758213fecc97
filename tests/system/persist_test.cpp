// The object stream: round trips of every value with bit-exact numbers, shared identity, and
// the reader against hostile input (truncated, damaged, oversized, unknown, cyclic, nested too
// deeply), which must always end in error 321 and never in a crash, a hang or a huge
// allocation.

#include "platform/system/persist.h"
#include "tests/support/error_of.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/system/property_set.h"

namespace platform {
namespace {

// ---- Classes that misbehave in Load, to see the stream hold them to their fields ----------

// Saves how it will fail when loaded, and fails so.
class FaultyLoad final : public IPersistStream {
 public:
  enum Fault : int32_t { kNone, kReadsLess, kReadsMore, kRaises, kOutOfMemory, kThrowsOther };
  FaultyLoad() = default;
  explicit FaultyLoad(Fault fault) : fault_(fault) {}
  std::string_view ClassTag() const override { return "TestFaultyLoad"; }
  void Save(ObjectOutStream& out) const override {
    // Two numbers are written, the fault and a 7, so a correct Load reads exactly two. The other
    // ways of loading are measured against that.
    out.WriteInt32(fault_);
    out.WriteInt32(7);
  }
  void Load(ObjectInStream& in) override {
    // The fault comes from the stream and replaces the one the object was built with, so what the
    // target held before loading has no effect.
    fault_ = static_cast<Fault>(in.ReadInt32());
    switch (fault_) {
      case kReadsLess:
        return;
      // The first read takes the 7; the second asks for a value beyond the object's own fields.
      case kReadsMore:
        in.ReadInt32();
        in.ReadInt32();
        return;
      case kRaises:
        Raise(kErrTypeMismatch);
      case kOutOfMemory:
        throw std::bad_alloc();
      case kThrowsOther:
        throw std::runtime_error("something else");
      case kNone:
        in.ReadInt32();
    }
  }

 private:
  Fault fault_ = kNone;
};
// The reader refuses class tags it does not know, so the class has to be registered before a
// FaultyLoad nested in a set can be read back.
PLATFORM_REGISTER_CLASS(FaultyLoad);

// It has no class tag and no Save, which makes it an object the writer has to refuse.
class NotPersistable : public virtual Object {};

// ---- Helpers ------------------------------------------------------------------------------

using testing_support::ErrorOf;

std::vector<uint8_t> Saved(const IPersistStream& o) {
  auto blob = New<MemoryBlobStream>();
  ObjectStream(blob).SaveObject(o);
  return blob->Data();
}

// Fills an existing PropertySet, so the stream's outermost object must be one. ReadAny takes any
// registered class instead.
Ref<PropertySet> Loaded(const std::vector<uint8_t>& bytes) {
  auto blob = New<MemoryBlobStream>();
  blob->Data() = bytes;
  auto set = New<PropertySet>();
  ObjectStream(blob).LoadObject(*set);
  return set;
}

// Reads any object from the bytes, as the object copier does.
Ref<Object> ReadAny(const std::vector<uint8_t>& bytes) {
  ObjectInStream in(bytes);
  auto o = in.ReadObject();
  // ReadObject stops after one object, so bytes left behind it have to be looked for here.
  if (!in.AtEnd()) in.Fail("data after the object");
  return o;
}

// The format error's number, and its text starts as the format error's does.
void ExpectFormatError(const std::vector<uint8_t>& bytes, const std::string& context) {
  try {
    Loaded(bytes);
    ADD_FAILURE() << context << ": loaded";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), kErrBadFileFormat) << context << ": " << e.Description();
    // Searching backwards from position 0 can match only at the start, which makes this a "starts
    // with" test.
    EXPECT_EQ(e.Description().rfind("Invalid file format: ", 0), 0u) << e.Description();
    EXPECT_NE(e.Description().find(" at byte "), std::string::npos) << e.Description();
  }
}

template <class T>
auto Bits(T v) {
  std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t> u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}
// The inverse of Bits. U must be as wide as T, since sizeof v bytes are copied out of it.
template <class T, class U>
T FromBits(U u) {
  T v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

// Hand-made streams, byte by byte, as the layout at the top of persist.h describes.
class StreamBytes {
 public:
  // Without the header the object is a fragment to be put inside another; a header in the middle
  // of a stream would be read as data.
  explicit StreamBytes(bool header = true, uint16_t version = kStreamVersion) {
    if (!header) return;
    Raw("GRFS");
    U8(static_cast<uint8_t>(version));
    U8(static_cast<uint8_t>(version >> 8));
  }
  StreamBytes& U8(uint8_t v) {
    b_.push_back(v);
    return *this;
  }
  StreamBytes& U32(uint32_t v) {
    // Lowest byte first: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  StreamBytes& Raw(std::string_view s) {
    b_.insert(b_.end(), s.begin(), s.end());
    return *this;
  }
  StreamBytes& Text(std::string_view s) {
    return U8(8).U32(static_cast<uint32_t>(s.size())).Raw(s);
  }
  StreamBytes& Count(uint32_t n) { return U8(19).U32(n); }
  StreamBytes& BackRef(uint32_t n) { return U8(0x42).U32(n); }
  // The length of the fields is taken from the finished fragment, so fields must be complete
  // before they are passed in. An empty property set takes 29 bytes: 1 + 4 + 11 for the tag, 4 for
  // the number, 4 for the length and 5 for the count.
  StreamBytes& Object(std::string_view tag, uint32_t number, const StreamBytes& fields) {
    U8(0x41).U32(static_cast<uint32_t>(tag.size())).Raw(tag).U32(number);
    return U32(static_cast<uint32_t>(fields.b_.size())).Append(fields);
  }
  StreamBytes& Append(const StreamBytes& more) {
    b_.insert(b_.end(), more.b_.begin(), more.b_.end());
    return *this;
  }
  const std::vector<uint8_t>& bytes() const { return b_; }

 private:
  std::vector<uint8_t> b_;
};

// A property set's fields holding one property whose value follows.
StreamBytes OneProperty(std::string_view name) {
  // The count already says 1, so the caller must append exactly one value to get a well-formed
  // set.
  StreamBytes f(false);
  f.Count(1).Text(name);
  return f;
}

// Property sets nested `levels` deep, numbered from the outermost, the innermost one empty.
StreamBytes NestedSets(int levels, int level = 0) {
  // Each call wraps the next level, so NestedSets(3) holds the numbers 0, 1 and 2. `levels` must
  // be at least 1, or the innermost case is never met and the recursion does not end.
  StreamBytes fields(false);
  if (level + 1 == levels)
    fields.Count(0);
  else
    fields = OneProperty("Inner").Append(NestedSets(levels, level + 1));
  StreamBytes out(false);
  return out.Object("PropertySet", static_cast<uint32_t>(level), fields);
}

// A set holding sets 1 to `levels`, each but the first holding the one before it twice: a few
// bytes that hold 2^levels objects once every reference counts as a copy.
StreamBytes DoublingSets(int levels) {
  // With three levels, S1 is empty, S2 refers to object 1 twice and S3 to object 2 twice. Counted
  // as copies they are 1, 3 and 7 sets, 12 with the outer one, while the stream holds just four.
  StreamBytes fields(false);
  fields.Count(static_cast<uint32_t>(levels));
  for (int i = 1; i <= levels; ++i) {
    StreamBytes inner(false);
    const auto previous = static_cast<uint32_t>(i - 1);
    if (i == 1)
      inner.Count(0);
    else
      inner.Count(2).Text("A").BackRef(previous).Text("B").BackRef(previous);
    // The outer set is number 0 and the inner sets contain references but no new objects, so set i
    // is also object i in the order of reading.
    fields.Text("S" + std::to_string(i)).Object("PropertySet", static_cast<uint32_t>(i), inner);
  }
  return StreamBytes(false).Object("PropertySet", 0, fields);
}

std::vector<uint8_t> WithHeader(const StreamBytes& body) {
  return StreamBytes().Append(body).bytes();
}

// A small set with a value of every kind and a shared nested object.
Ref<PropertySet> SmallSet() {
  // "Inner" and "Again" hold the same object, so the stream has one object and a reference back to
  // it. "Nothing" is an object value without an object, which is not the same as Null.
  auto inner = New<PropertySet>();
  inner->SetProperty("Width", 2.5);
  auto set = New<PropertySet>();
  set->SetProperty("Name", "Города");
  set->SetProperty("Count", int32_t{3});
  set->SetProperty("Flag", true);
  set->SetProperty("Inner", inner);
  set->SetProperty("Again", inner);
  set->SetProperty("Nothing", Variant(Ref<Object>()));
  return set;
}

// ---- Round trips --------------------------------------------------------------------------

TEST(ObjectStream, RoundTripsEveryValueBitExact) {
  const std::vector<Variant> values = {
      Variant(),
      Variant(Null),
      Variant(true),
      Variant(false),
      Variant(int16_t{-32768}),
      Variant(int16_t{32767}),
      Variant(std::numeric_limits<int32_t>::min()),
      Variant(std::numeric_limits<int32_t>::max()),
      Variant(-0.0f),
      Variant(FromBits<float>(uint32_t{0x7FC00123})),  // NaN with a payload
      Variant(std::numeric_limits<float>::denorm_min()),
      Variant(-0.0),
      Variant(FromBits<double>(uint64_t{0x7FF8000000000123})),
      Variant(FromBits<double>(uint64_t{0xFFF0000000000001})),  // signalling NaN, sign set
      Variant(std::numeric_limits<double>::denorm_min()),
      Variant(2.2250738585072009e-308),  // largest denormal
      Variant(std::numeric_limits<double>::max()),
      Variant(std::numeric_limits<double>::infinity()),
      Variant(-std::numeric_limits<double>::infinity()),
      Variant(0.1),
      Variant(""),
      Variant("Привет, мир"),
      Variant(std::string("a\0b\xFF", 4)),  // any bytes, a NUL among them
      Variant(Ref<Object>()),
  };
  PropertySet set;
  for (size_t i = 0; i < values.size(); ++i) set.SetProperty("V" + std::to_string(i), values[i]);
  const auto loaded = Loaded(Saved(set));
  ASSERT_EQ(loaded->Count(), set.Count());
  for (size_t i = 0; i < values.size(); ++i) {
    const Variant got = loaded->GetProperty("V" + std::to_string(i));
    const Variant& want = values[i];
    // The type is checked first and ends the test on a mismatch: a number that came back in
    // another type would make std::get below throw.
    ASSERT_EQ(got.Type(), want.Type()) << i;
    if (want.Type() == VarType::Double)
      EXPECT_EQ(Bits(std::get<double>(got.storage())), Bits(std::get<double>(want.storage()))) << i;
    else if (want.Type() == VarType::Single)
      EXPECT_EQ(Bits(std::get<float>(got.storage())), Bits(std::get<float>(want.storage()))) << i;
    else
      EXPECT_TRUE(got == want) << i;
  }
}

TEST(ObjectStream, KeepsOrderNestingAndSharedIdentity) {
  auto original = SmallSet();
  auto deep = New<PropertySet>();
  // The shared object is reached from a second set as well, so its identity must hold across
  // nesting levels and not just within one set.
  deep->SetProperty("Shared", original->GetProperty("Inner"));
  original->SetProperty("Deep", deep);

  const auto loaded = Loaded(Saved(*original));
  std::vector<std::string> names;
  std::vector<Variant> values;
  loaded->GetAllProperties(names, values);
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Count", "Flag", "Inner", "Again", "Nothing",
                                             "Deep"}));
  const auto inner = Cast<PropertySet>(loaded->GetProperty("Inner").AsObject());
  EXPECT_NE(inner, original->GetProperty("Inner").AsObject());  // a new object...
  EXPECT_EQ(inner->GetProperty("Width").ToDouble(), 2.5);
  // ...met as one object wherever the original was.
  EXPECT_EQ(loaded->GetProperty("Again").AsObject(), inner);
  const auto loadedDeep = Cast<PropertySet>(loaded->GetProperty("Deep").AsObject());
  EXPECT_EQ(loadedDeep->GetProperty("Shared").AsObject(), inner);
  // The empty reference must come back as an object value and not turn into Empty or Null.
  EXPECT_TRUE(loaded->GetProperty("Nothing").IsObject());
  EXPECT_FALSE(loaded->GetProperty("Nothing").AsObject());
}

TEST(ObjectStream, WritesTheSameBytesEveryTime) {
  const auto set = SmallSet();
  const auto once = Saved(*set);
  EXPECT_EQ(Saved(*set), once);
  // Loading and saving again gives the same bytes only if order, types and sharing all came
  // through, so this catches losses that the separate checks miss.
  EXPECT_EQ(Saved(*Loaded(once)), once);
}

TEST(ObjectStream, LoadsOnlyIntoAnObjectOfTheWrittenClass) {
  const auto bytes = Saved(FaultyLoad());
  ExpectFormatError(bytes, "a property set from another class's stream");
  // The target starts with a fault that would raise, but Load takes kNone from the stream first,
  // so the load succeeds.
  FaultyLoad target(FaultyLoad::kRaises);
  auto blob = New<MemoryBlobStream>();
  blob->Data() = bytes;
  ObjectStream(blob).LoadObject(target);  // its own class loads
}

TEST(ObjectStream, FailedLoadLeavesTheObjectAsItWas) {
  auto bytes = Saved(*SmallSet());
  // The cut is at the very end, so the failure comes after earlier properties have been read. None
  // of them may show up in the target set.
  bytes.erase(bytes.end() - 3, bytes.end());
  auto blob = New<MemoryBlobStream>();
  blob->Data() = bytes;
  PropertySet set;
  set.SetProperty("Kept", 1.0);
  EXPECT_EQ(ErrorOf([&] { ObjectStream(blob).LoadObject(set); }), kErrBadFileFormat);
  EXPECT_EQ(set.Count(), 1);
  EXPECT_EQ(set.GetProperty("Kept").ToDouble(), 1.0);
}

TEST(ObjectCopy, CopiesDeeplyAndKeepsSharingWithinTheCopy) {
  auto original = SmallSet();
  const auto copy = Cast<PropertySet>(ObjectCopy::Copy(original));
  ASSERT_NE(copy, original);
  const auto inner = Cast<PropertySet>(copy->GetProperty("Inner").AsObject());
  EXPECT_NE(inner, original->GetProperty("Inner").AsObject());
  EXPECT_EQ(copy->GetProperty("Again").AsObject(), inner);
  // A change to the copy must not reach the original, which would happen if the inner set were
  // shared between them.
  inner->SetProperty("Width", 9.0);
  EXPECT_EQ(
      Cast<PropertySet>(original->GetProperty("Inner").AsObject())->GetProperty("Width").ToDouble(),
      2.5);
  EXPECT_FALSE(ObjectCopy::Copy(nullptr));
  // An object that cannot be persisted is a wrong call, not a damaged stream, hence the different
  // error number.
  EXPECT_EQ(ErrorOf([] { ObjectCopy::Copy(New<NotPersistable>()); }), kErrInvalidCall);
}

// ---- What the writer refuses: it never writes a stream the reader rejects -----------------

TEST(ObjectStream, WriterRefusesWhatCannotBeReadBack) {
  auto cyclic = New<PropertySet>();
  cyclic->SetProperty("Self", cyclic);
  EXPECT_EQ(ErrorOf([&] { Saved(*cyclic); }), kErrInvalidCall);
  cyclic->RemoveProperty("Self");  // lets the set go

  PropertySet foreign;
  foreign.SetProperty("Thing", New<NotPersistable>());
  EXPECT_EQ(ErrorOf([&] { Saved(foreign); }), kErrInvalidCall);

  // As deep as the reader takes, and one level more.
  auto chain = New<PropertySet>();
  // The chain starts as one set and gains kMaxDepth - 1 more, so it ends exactly at the limit. The
  // set wrapped around it below is the first depth to be refused.
  for (int level = 1; level < ObjectInStream::kMaxDepth; ++level) {
    auto outer = New<PropertySet>();
    outer->SetProperty("Inner", chain);
    chain = outer;
  }
  const auto deepest = Saved(*chain);
  EXPECT_EQ(Saved(*Loaded(deepest)), deepest);
  PropertySet tooDeep;
  tooDeep.SetProperty("Inner", chain);
  EXPECT_EQ(ErrorOf([&] { Saved(tooDeep); }), kErrInvalidCall);

  // Sharing that the reader would refuse (see DoublingSets), and sharing that it takes.
  auto doubling = New<PropertySet>();
  // Each level adds one set in memory but doubles what it stands for: level k counts as 2^(k+1) -
  // 1 objects. Level 12 makes 8191 and is accepted; level 20 makes 2097151 and is refused.
  for (int level = 1; level <= 40; ++level) {
    auto outer = New<PropertySet>();
    outer->SetProperty("A", doubling);
    outer->SetProperty("B", doubling);
    doubling = outer;
    if (level == 12) {
      const auto shared = Saved(*doubling);
      EXPECT_EQ(Saved(*Loaded(shared)), shared);
    }
    // A few hundred bytes that hold a million objects once every reference counts as a copy.
    if (level == 20) {
      EXPECT_EQ(ErrorOf([&] { Saved(*doubling); }), kErrInvalidCall);
    }
  }
  // At level 40 the count is about 2.2 trillion, so the refusal must come without visiting each
  // copy, or the test would not finish.
  EXPECT_EQ(ErrorOf([&] { Saved(*doubling); }), kErrInvalidCall);
}

// ---- Hostile input ------------------------------------------------------------------------

TEST(ObjectStreamHostile, EveryTruncationFails) {
  const auto bytes = Saved(*SmallSet());
  // The full length is left out because it is the one that loads.
  for (size_t n = 0; n < bytes.size(); ++n)
    ExpectFormatError(std::vector<uint8_t>(bytes.begin(), bytes.begin() + n),
                      "cut to " + std::to_string(n) + " bytes");
}

TEST(ObjectStreamHostile, FlippedBytesFailOrLoad) {
  const auto bytes = Saved(*SmallSet());
  for (size_t at = 0; at < bytes.size(); ++at) {
    // The masks flip the lowest bit, a middle one, the highest and all eight. None is zero, so the
    // byte really changes each time.
    for (uint8_t mask : {0x01, 0x10, 0x80, 0xFF}) {
      auto damaged = bytes;
      damaged[at] ^= mask;
      try {
        const auto set = Loaded(damaged);
        // A flipped bit in a text or a number can leave a valid stream, so loading is allowed. The
        // set must then survive saving and loading; a refusal by the writer raises kErrInvalidCall
        // and fails the check below.
        EXPECT_EQ(Saved(*Loaded(Saved(*set))), Saved(*set));  // a set that loads is whole
      } catch (const Error& e) {
        EXPECT_EQ(e.Number(), kErrBadFileFormat) << "byte " << at << ": " << e.Description();
      }
    }
  }
}

TEST(ObjectStreamHostile, MalformedStreamsFail) {
  // As an unsigned count this is 4294967280, far more than the stream holds. The same bits read as
  // a signed Long are -16, which the negative case uses.
  const uint32_t kHuge = 0xFFFFFFF0;
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"another magic", StreamBytes(false).Raw("GRFX").U8(1).U8(0).bytes()},
      {"a later version", WithHeader(NestedSets(1)) /* patched below */},
      {"no object", StreamBytes().bytes()},
      {"a huge count",
       WithHeader(StreamBytes(false).Object("PropertySet", 0, StreamBytes(false).Count(kHuge)))},
      {"a count as a negative Long",
       WithHeader(StreamBytes(false).Object("PropertySet", 0, StreamBytes(false).U8(3).U32(kHuge)))},
      {"a huge text length",
       WithHeader(StreamBytes(false).Object(
           "PropertySet", 0, StreamBytes(false).Count(1).U8(8).U32(kHuge).Raw("abc")))},
      {"a huge length of the fields",
       WithHeader(StreamBytes(false).U8(0x41).U32(11).Raw("PropertySet").U32(0).U32(kHuge))},
      {"a huge class tag length", WithHeader(StreamBytes(false).U8(0x41).U32(kHuge).Raw("Prop"))},
      {"an unknown class tag", WithHeader(StreamBytes(false).Object("NoSuchClass", 0,
                                                                    StreamBytes(false).Count(0)))},
      {"an unknown value tag",
       WithHeader(StreamBytes(false).Object("PropertySet", 0, OneProperty("A").U8(0x7E)))},
      {"an object number out of sequence",
       WithHeader(StreamBytes(false).Object("PropertySet", 5, StreamBytes(false).Count(0)))},
      {"a reference back into the object being read (a cycle)",
       WithHeader(StreamBytes(false).Object("PropertySet", 0, OneProperty("Self").BackRef(0)))},
      {"a reference to an object never written",
       WithHeader(StreamBytes(false).Object("PropertySet", 0, OneProperty("Ghost").BackRef(3)))},
      {"a reference as the whole stream", WithHeader(StreamBytes(false).BackRef(0))},
      {"an invalid Boolean",
       WithHeader(StreamBytes(false).Object("PropertySet", 0, OneProperty("B").U8(11).U8(2)))},
      {"a repeated name",
       WithHeader(StreamBytes(false).Object(
           "PropertySet", 0, StreamBytes(false).Count(2).Text("a").U8(0).Text("A").U8(0)))},
      {"fields longer than the set reads",
       WithHeader(StreamBytes(false).Object("PropertySet", 0, StreamBytes(false).Count(0).U8(0)))},
      {"data after the object", [] {
         auto b = WithHeader(NestedSets(1));
         b.push_back(0);
         return b;
       }()},
      {"objects nested too deeply", WithHeader(NestedSets(ObjectInStream::kMaxDepth + 1))},
      {"nesting far beyond the limit", WithHeader(NestedSets(1000))},
      {"objects shared so often that copying or drawing them never ends",
       WithHeader(DoublingSets(40))},
      {"objects shared more often than a stream of its size allows",
       WithHeader(DoublingSets(20))},
  };
  for (const auto& c : cases) {
    auto bytes = c.bytes;
    // Byte 4 is the low byte of the version, right after the four letters of the magic. The patch
    // goes into a copy because the cases are const.
    if (std::string_view(c.what) == "a later version") bytes[4] = kStreamVersion + 1;
    ExpectFormatError(bytes, c.what);
    // Each stream goes through both ways of reading, into an existing set and as an object of any
    // class, since both have to refuse it.
    EXPECT_EQ(ErrorOf([&] { ReadAny(bytes); }), kErrBadFileFormat) << c.what;
  }
  // The hand-made form is the writer's: the limit itself loads.
  EXPECT_EQ(Loaded(WithHeader(NestedSets(ObjectInStream::kMaxDepth)))->Count(), 1);
  EXPECT_EQ(Loaded(WithHeader(DoublingSets(12)))->Count(), 12);
}

// Few objects, but a large one referenced from a thousand places: its copies would take a
// thousand times its size. The cost counts bytes, not objects.
TEST(ObjectStreamHostile, LargeObjectSharedOftenIsRefused) {
  // A thousand references stand for about 100 MB of text in a stream of little more than 100 KB;
  // ten stand for about 1 MB and are accepted.
  auto large = New<PropertySet>();
  large->SetProperty("Text", std::string(100'000, 'x'));
  const auto sharing = [&large](int references) {
    auto set = New<PropertySet>();
    for (int i = 0; i < references; ++i) set->SetProperty("R" + std::to_string(i), large);
    ObjectOutStream out;  // as a hostile writer would: no check of the whole
    out.WriteObject(set);
    return out.Bytes();
  };
  EXPECT_EQ(ErrorOf([&] { ReadAny(sharing(1000)); }), kErrBadFileFormat);
  const auto within = sharing(10);
  EXPECT_EQ(Saved(*Loaded(within)), within);
  // The system's own writer never writes what the reader refuses.
  PropertySet tooShared;
  for (int i = 0; i < 1000; ++i) tooShared.SetProperty("R" + std::to_string(i), large);
  EXPECT_EQ(ErrorOf([&] { Saved(tooShared); }), kErrInvalidCall);
  // The large set alone copies without error, so the refusals above come from the sharing and not
  // from its size.
  EXPECT_EQ(ErrorOf([&] { ObjectCopy::Copy(large); }), 0);
}

TEST(ObjectStreamHostile, LoadHeldToItsOwnFields) {
  // kNone is missing from the list because it loads; it is checked after the loop, to show that
  // the class itself can be copied.
  const FaultyLoad::Fault faults[] = {FaultyLoad::kReadsLess, FaultyLoad::kReadsMore,
                                      FaultyLoad::kRaises, FaultyLoad::kOutOfMemory,
                                      FaultyLoad::kThrowsOther};
  for (const auto fault : faults) {
    // Inside a set, as the reader meets it, and as the whole stream.
    PropertySet set;
    set.SetProperty("Faulty", New<FaultyLoad>(fault));
    // A property follows the faulty object, so a Load that reads too far would run into it, and
    // one that stops early would leave the reader at the wrong place.
    set.SetProperty("After", 1.0);
    ExpectFormatError(Saved(set), "fault " + std::to_string(fault));
    EXPECT_EQ(ErrorOf([&] { ReadAny(Saved(FaultyLoad(fault))); }), kErrBadFileFormat) << fault;
    EXPECT_EQ(ErrorOf([&] { ObjectCopy::Copy(New<FaultyLoad>(fault)); }), kErrBadFileFormat);
  }
  EXPECT_TRUE(ObjectCopy::Copy(New<FaultyLoad>(FaultyLoad::kNone)));
}

TEST(ObjectStreamHostile, ReadCountNeverPromisesMoreThanTheRest) {
  ObjectOutStream out;
  out.WriteUInt32(3);
  out.WriteDouble(1);
  out.WriteDouble(2);
  out.WriteDouble(3);
  ObjectInStream fits(out.Bytes());
  // A double takes nine bytes, a tag and eight of data, so 27 bytes follow the count. Three items
  // of nine fit exactly, while three of ten would need 30 and are refused.
  EXPECT_EQ(fits.ReadCount(9), 3u);
  ObjectInStream tooMany(out.Bytes());
  EXPECT_EQ(ErrorOf([&] { tooMany.ReadCount(10); }), kErrBadFileFormat);

  ObjectOutStream asLong;
  // A count written as a Long is accepted as long as it is not negative.
  asLong.WriteInt32(0);
  EXPECT_EQ(ObjectInStream(asLong.Bytes()).ReadCount(), 0u);
}

TEST(ObjectStreamHostile, ReadingTheWrongTypeFails) {
  ObjectOutStream out;
  out.WriteString("abc");
  ObjectInStream in(out.Bytes());
  EXPECT_EQ(ErrorOf([&] { in.ReadDouble(); }), kErrBadFileFormat);
  // The failed ReadDouble must not have moved the position, or the text could no longer be read
  // here.
  EXPECT_EQ(in.ReadString(), "abc");
  EXPECT_TRUE(in.AtEnd());
  // Reading at the end of the data gives the same format error as a wrong type.
  EXPECT_EQ(ErrorOf([&] { in.ReadBool(); }), kErrBadFileFormat);
}

}  // namespace
}  // namespace platform
