/*
 * Saves graphs of objects as tagged little-endian bytes, rebuilds the graphs from them, and moves
 * such bytes to and from disk. Writing goes depth first: a new object gets the next number and its
 * Save writes the fields through the same stream, while a later meeting with it becomes a back
 * reference. Reading mirrors this: the registry makes an object from its class tag and Load must
 * take the fields in the order Save wrote them. Both directions keep tables indexed by object
 * number that grow in step, and bound what sharing would add if written out in full.
 */
#include "platform/system/persist.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>

#include "platform/runtime/scoped.h"
#include "platform/system/write_folder.h"

namespace platform {

namespace {

// Value tags: VB's VarType numbers where there is one.
enum Tag : uint8_t {
  // These numbers are written into the stream, one byte ahead of each value, so changing one makes
  // streams already saved unreadable.
  kTagEmpty = 0,
  kTagNull = 1,
  kTagInt16 = 2,
  kTagInt32 = 3,
  kTagFloat = 4,
  kTagDouble = 5,
  kTagString = 8,
  kTagBool = 11,
  kTagBytes = 17,
  kTagUInt32 = 19,
  kTagNothing = 0x40,  // an empty object reference
  kTagObject = 0x41,   // class tag, object number, length of the fields, the fields
  kTagBackRef = 0x42,  // number of an object written before
};

constexpr uint8_t kMagic[4] = {'G', 'R', 'F', 'S'};
// Four bytes of magic and a two-byte version, 6 in all; the first value starts at byte 6.
constexpr size_t kHeaderSize = sizeof kMagic + 2;
constexpr uint32_t kMaxClassTagLength = 256;
// What the writer lets sharing add while it writes: what the largest file may hold. Once the
// stream is whole, CheckExpansion holds it to what the reader takes from its size.
constexpr uint64_t kMaxWrittenExpansion =
    ObjectInStream::kExpansionPerByte * MemoryBlobStream::kMaxFileSize;

// Integers and the bits of floating-point numbers, least significant byte first.
template <size_t N>
struct UIntOf;
// Sizes 2, 4 and 8 are the ones defined; a value of another size fails to compile instead of being
// written in a form the reader does not know.
template <>
struct UIntOf<2> {
  using type = uint16_t;
};
template <>
struct UIntOf<4> {
  using type = uint32_t;
};
template <>
struct UIntOf<8> {
  using type = uint64_t;
};

// The caller must have sizeof(T) bytes at p, which Take guarantees. The bytes 34 12 (hex) give the
// 16-bit number 0x1234 on a host of either byte order.
template <class T>
T FromLittleEndian(const uint8_t* p) {
  using U = typename UIntOf<sizeof(T)>::type;
  U u = 0;
  // The byte is widened to U before the shift, since the last byte of a 64-bit value moves up by
  // 56 bits. The cast brings 16-bit sums back from int, to which they are promoted.
  for (size_t i = 0; i < sizeof(T); ++i) u = static_cast<U>(u | U{p[i]} << (8 * i));
  T out;
  // Copying the bits, instead of converting the value, restores floating-point and negative
  // numbers exactly.
  std::memcpy(&out, &u, sizeof out);
  return out;
}

template <class T>
void AppendLittleEndian(std::vector<uint8_t>& bytes, T value) {
  typename UIntOf<sizeof(T)>::type u;
  std::memcpy(&u, &value, sizeof u);
  for (size_t i = 0; i < sizeof(T); ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// A class tag from a hostile stream, fit to be shown in a message.
std::string Printable(const std::string& s) {
  // Bytes from 0x80 up fail the test whether char is signed (they are negative) or unsigned (they
  // are not below 0x7F).
  const bool plain = std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
  return plain ? "'" + s + "'" : "(unprintable)";
}

// Lengths take 32 bits in the stream. Without the check a longer value would have its length cut
// to the low 32 bits, and the reader would lose its place.
uint32_t CheckedLength(size_t n) {
  if (n > UINT32_MAX) Raise(kErrInvalidCall, "ObjectStream", "Value too long for a stream");
  return static_cast<uint32_t>(n);
}

// Runs a read of the stream's outermost object and gives every failure inside it as the
// stream's format error: a Load that raises another error, runs out of memory or throws
// anything else met a file it cannot read.
template <class F>
auto AsFormatError(const ObjectInStream& in, F read) -> decltype(read()) {
  try {
    return read();
  } catch (const Error& e) {
    // Already a format error with the position where it arose, so it passes unchanged and is not
    // wrapped a second time.
    if (e.Number() == kErrBadFileFormat) throw;
    in.Fail(e.Description());
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so its handler has to come before the general one.
    in.Fail("out of memory");
  } catch (const std::exception& e) {
    in.Fail(e.what());
  }
}

// The map is built on the first call, so classes may register during static initialisation in
// whatever order the translation units run. The transparent comparison lets a string_view be
// looked up without making a string.
std::map<std::string, ClassRegistry::Factory, std::less<>>& Registry() {
  static std::map<std::string, ClassRegistry::Factory, std::less<>> registry;
  return registry;
}

[[noreturn]] void RaiseFileIo(const std::string& path, const std::string& reason) {
  Raise(kErrFileIo, "MemoryBlobStream",
        ErrorDescription(kErrFileIo) + ": '" + path + "': " + reason);
}

// Reads errno as it stands, so it must be called before another system call can change it. In
// fail(SystemReason()) the argument is evaluated before fail closes or removes anything.
std::string SystemReason() { return std::strerror(errno); }

}  // namespace

// ---- Sharing cost --------------------------------------------------------------------------

void SharingCost::Begin() {
  // Called once for each object, right when it gets its number, so that the index in both tables
  // is the object number.
  expanded_.push_back(0);
  added_.push_back(0);
}

// Charges bytes to the object that holds a reference, and returns false, charging nothing, when
// the total would pass the limit.
bool SharingCost::Add(size_t holder, uint64_t bytes, uint64_t limit) {
  // SIZE_MAX means that no object encloses this one, so there is nobody to charge.
  if (holder == SIZE_MAX) return true;
  // Compares with the room left instead of adding first, so the sum cannot overflow. With a limit
  // of 100 and 70 already added, 30 more passes and 31 fails.
  if (bytes > limit - std::min(limit, added_[holder])) return false;
  added_[holder] += bytes;
  return true;
}

// A back reference costs what the object would take written out again, not the few bytes of the
// reference. The object must be finished, because expanded_ is set in End.
bool SharingCost::Reference(size_t holder, uint32_t number, uint64_t limit) {
  return Add(holder, expanded_[number], limit);
}

// Say object 0 takes 100 bytes in the stream and holds object 1, of 40 bytes, plus a back
// reference to it. Ending object 1 sets its expanded size to 40, the reference adds 40 to object
// 0, and ending object 0 gives 140. Where each object holds the next one twice, the total doubles
// at every level while the stream grows by a little, which is why the cost is counted.
bool SharingCost::End(size_t holder, uint32_t number, uint64_t bytes, uint64_t limit) {
  expanded_[number] = bytes + added_[number];
  // What sharing added inside the object counts for its holder too; the object's own bytes do not,
  // as they really are in the stream.
  return Add(holder, added_[number], limit);
}

// ---- Registry ------------------------------------------------------------------------------

bool ClassRegistry::Add(std::string tag, Factory factory) {
  // Returns false when the tag is taken; the factory registered first then stays.
  return Registry().emplace(std::move(tag), std::move(factory)).second;
}

// Gives an empty reference for an unknown tag and leaves it to the caller to report it.
Ref<IPersistStream> ClassRegistry::Create(std::string_view tag) {
  const auto& registry = Registry();
  const auto it = registry.find(tag);
  return it == registry.end() ? nullptr : it->second();
}

bool ClassRegistry::Known(std::string_view tag) { return Registry().contains(tag); }

// ---- Writing -------------------------------------------------------------------------------

ObjectOutStream::ObjectOutStream() {
  // The header goes in at construction, so even a stream without values has one.
  WriteRaw(kMagic, sizeof kMagic);
  AppendLittleEndian(bytes_, kStreamVersion);
}

void ObjectOutStream::WriteTag(uint8_t tag) { bytes_.push_back(tag); }

void ObjectOutStream::WriteRaw(const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + n);
}

void ObjectOutStream::WriteRawUInt32(uint32_t v) { AppendLittleEndian(bytes_, v); }

void ObjectOutStream::WriteBool(bool v) {
  WriteTag(kTagBool);
  bytes_.push_back(v ? 1 : 0);
}

void ObjectOutStream::WriteInt16(int16_t v) {
  WriteTag(kTagInt16);
  AppendLittleEndian(bytes_, v);
}

void ObjectOutStream::WriteInt32(int32_t v) {
  WriteTag(kTagInt32);
  AppendLittleEndian(bytes_, v);
}

void ObjectOutStream::WriteUInt32(uint32_t v) {
  WriteTag(kTagUInt32);
  AppendLittleEndian(bytes_, v);
}

void ObjectOutStream::WriteDouble(double v) {
  WriteTag(kTagDouble);
  AppendLittleEndian(bytes_, v);
}

void ObjectOutStream::WriteFloat(float v) {
  WriteTag(kTagFloat);
  AppendLittleEndian(bytes_, v);
}

void ObjectOutStream::WriteString(std::string_view v) {
  WriteTag(kTagString);
  WriteRawUInt32(CheckedLength(v.size()));
  WriteRaw(v.data(), v.size());
}

void ObjectOutStream::WriteBytes(const std::vector<uint8_t>& v) {
  WriteTag(kTagBytes);
  WriteRawUInt32(CheckedLength(v.size()));
  WriteRaw(v.data(), v.size());
}

// Dispatches on the type held, so the tag comes from the writer of that type and not from the
// variant's own index. An object held in the Variant takes part in numbering and back references
// like one written directly.
void ObjectOutStream::WriteVariant(const Variant& v) {
  struct Visitor {
    ObjectOutStream& out;
    void operator()(std::monostate) const { out.WriteTag(kTagEmpty); }
    void operator()(NullValue) const { out.WriteTag(kTagNull); }
    void operator()(bool b) const { out.WriteBool(b); }
    void operator()(int16_t i) const { out.WriteInt16(i); }
    void operator()(int32_t i) const { out.WriteInt32(i); }
    void operator()(float f) const { out.WriteFloat(f); }
    void operator()(double d) const { out.WriteDouble(d); }
    void operator()(const std::string& s) const { out.WriteString(s); }
    void operator()(const Ref<Object>& o) const { out.WriteObject(o); }
  };
  std::visit(Visitor{*this}, v.storage());
}

// Objects are recognised by the address of their Object part. As interfaces derive from Object
// virtually, an object reached through two of them still has one such address.
void ObjectOutStream::WriteObject(const std::shared_ptr<Object>& o) {
  if (!o) {
    WriteTag(kTagNothing);
    return;
  }
  if (const auto it = written_.find(o.get()); it != written_.end()) {
    // The reader rejects a reference back into an object it is still reading, so such a
    // stream is never written.
    if (!complete_[it->second])
      Raise(kErrInvalidCall, "ObjectStream", "An object that contains itself cannot be saved");
    // The cost goes to the object whose fields are being written, the one that holds this
    // reference.
    if (!sharing_.Reference(writing_, it->second, kMaxWrittenExpansion))
      Raise(kErrInvalidCall, "ObjectStream", "Objects shared too often to be saved");
    WriteTag(kTagBackRef);
    WriteRawUInt32(it->second);
    return;
  }
  const auto* persist = dynamic_cast<const IPersistStream*>(o.get());
  if (!persist) Raise(kErrInvalidCall, "ObjectStream", "The object cannot be saved in a stream");
  // Keeps the object alive while the stream is written. If Save handed over a temporary that then
  // died, a new object at the same address would be taken for it and written as a back reference.
  kept_.push_back(o);
  WriteObjectFields(o.get(), *persist);
}

// Writes tag, class tag with its length, object number, length of the fields, and the fields. With
// a two-letter class tag and one Boolean field that is 1 + 4 + 2 + 4 + 4 + 2 = 17 bytes, and the
// length stored is 2.
void ObjectOutStream::WriteObjectFields(const Object* identity, const IPersistStream& o) {
  // The reader's limits hold for the writer too: what is written can be read back.
  if (depth_ >= ObjectInStream::kMaxDepth)
    Raise(kErrInvalidCall, "ObjectStream", "Objects nested too deeply to be saved");
  if (complete_.size() >= ObjectInStream::kMaxObjects)
    Raise(kErrInvalidCall, "ObjectStream", "Too many objects to be saved");
  const auto number = static_cast<uint32_t>(complete_.size());
  // Entered before Save runs, so that a reference back to this object from inside its own fields
  // is found, still incomplete, and refused.
  written_.emplace(identity, number);
  complete_.push_back(false);
  sharing_.Begin();

  const size_t start = bytes_.size();
  WriteTag(kTagObject);
  const std::string_view tag = o.ClassTag();
  WriteRawUInt32(CheckedLength(tag.size()));
  WriteRaw(tag.data(), tag.size());
  WriteRawUInt32(number);
  // Kept as an offset, since a pointer into bytes_ would dangle once the vector grows.
  const size_t lengthAt = bytes_.size();
  WriteRawUInt32(0);  // the length of the fields, known once they are written
  {
    ScopedValue<int> nested(depth_, depth_ + 1);
    // Makes this object the holder for references written in its fields. At the end of the block
    // writing_ names the enclosing object again, which the call of End below relies on.
    ScopedValue<size_t> current(writing_, number);
    o.Save(*this);
  }
  if (!sharing_.End(writing_, number, bytes_.size() - start, kMaxWrittenExpansion))
    Raise(kErrInvalidCall, "ObjectStream", "Objects shared too often to be saved");
  // The 4 bytes of the length itself are not counted. In the 17-byte example the length stands 11
  // bytes in, and 17 - 11 - 4 = 2.
  const uint32_t length = CheckedLength(bytes_.size() - lengthAt - 4);
  std::vector<uint8_t> patch;
  AppendLittleEndian(patch, length);
  std::copy(patch.begin(), patch.end(), bytes_.begin() + static_cast<ptrdiff_t>(lengthAt));
  // From here on the object may be the target of back references.
  complete_[number] = true;
}

void ObjectOutStream::CheckExpansion() const {
  // The outermost object, number 0, holds what the whole stream's sharing adds.
  if (!complete_.empty() && sharing_.Added(0) > ObjectInStream::ExpansionLimit(bytes_.size()))
    Raise(kErrInvalidCall, "ObjectStream",
          "Objects shared too often for the size of the stream to be saved");
}

// ---- Reading -------------------------------------------------------------------------------

uint64_t ObjectInStream::ExpansionLimit(size_t streamBytes) {
  // A small stream still gets kMinExpansion, so a little file with modest sharing is not refused.
  // The product is computed in 64 bits even where size_t has 32.
  return std::max<uint64_t>(kMinExpansion, kExpansionPerByte * uint64_t{streamBytes});
}

// The limit is computed from bytes_, not from the parameter, which has been moved from by then;
// bytes_ must therefore be declared before expansionLimit_.
ObjectInStream::ObjectInStream(std::vector<uint8_t> bytes)
    : bytes_(std::move(bytes)), expansionLimit_(ExpansionLimit(bytes_.size())) {
  // The end that reads may reach: the whole stream at first, and the end of the fields while an
  // object is being loaded.
  limit_ = bytes_.size();
  // The size is tested first, so the comparison and the read of the version stay within the data.
  if (bytes_.size() < kHeaderSize || !std::equal(kMagic, kMagic + sizeof kMagic, bytes_.begin()))
    Fail("not an object stream");
  pos_ = sizeof kMagic;
  const auto version = FromLittleEndian<uint16_t>(Take(2));
  if (version != kStreamVersion) {
    // Back to the version field, so that the message names byte 4, where the version stands.
    pos_ = sizeof kMagic;
    Fail("unsupported format version " + std::to_string(version));
  }
}

// Reports pos_ as it is, so callers first move it back to the start of the value they reject: 5
// bytes for a tag with a 32-bit number, 4 for the number alone.
void ObjectInStream::Fail(const std::string& why) const {
  Raise(kErrBadFileFormat, "ObjectStream",
        ErrorDescription(kErrBadFileFormat) + ": " + why + " at byte " + std::to_string(pos_));
}

// The one way to bytes with a length check: pos_ never passes limit_, so the subtraction cannot
// wrap. At position 10 with limit 12, Take(2) succeeds and Take(3) fails without moving. The
// pointer returned points into bytes_.
const uint8_t* ObjectInStream::Take(size_t n) {
  if (n > limit_ - pos_)
    Fail(limit_ == bytes_.size() ? "unexpected end of data" : "read past the end of an object");
  const uint8_t* p = bytes_.data() + pos_;
  pos_ += n;
  return p;
}

void ObjectInStream::ExpectTag(uint8_t tag, const char* what) {
  // A wrong tag is left unread, so the error gives its position. At the end of the data the
  // comparison is skipped and Take reports the missing byte.
  if (pos_ < limit_ && bytes_[pos_] != tag) Fail(std::string("expected ") + what);
  Take(1);
}

uint32_t ObjectInStream::ReadRawUInt32() { return FromLittleEndian<uint32_t>(Take(4)); }

bool ObjectInStream::ReadBool() {
  ExpectTag(kTagBool, "a Boolean");
  const uint8_t b = *Take(1);
  if (b > 1) {
    --pos_;
    Fail("invalid Boolean");
  }
  return b == 1;
}

int16_t ObjectInStream::ReadInt16() {
  ExpectTag(kTagInt16, "an Integer");
  return FromLittleEndian<int16_t>(Take(2));
}

int32_t ObjectInStream::ReadInt32() {
  ExpectTag(kTagInt32, "a Long");
  return FromLittleEndian<int32_t>(Take(4));
}

uint32_t ObjectInStream::ReadUInt32() {
  ExpectTag(kTagUInt32, "an unsigned number");
  return ReadRawUInt32();
}

double ObjectInStream::ReadDouble() {
  ExpectTag(kTagDouble, "a Double");
  return FromLittleEndian<double>(Take(8));
}

float ObjectInStream::ReadFloat() {
  ExpectTag(kTagFloat, "a Single");
  return FromLittleEndian<float>(Take(4));
}

std::string ObjectInStream::ReadString() {
  ExpectTag(kTagString, "a text");
  const uint32_t n = ReadRawUInt32();
  // Tested before the string is made, so a damaged length cannot ask for gigabytes of memory.
  if (n > Remaining()) Fail("text longer than the data left");
  const auto* p = reinterpret_cast<const char*>(Take(n));
  return std::string(p, n);
}

std::vector<uint8_t> ObjectInStream::ReadBytes() {
  ExpectTag(kTagBytes, "bytes");
  const uint32_t n = ReadRawUInt32();
  if (n > Remaining()) Fail("bytes longer than the data left");
  const uint8_t* p = Take(n);
  return std::vector<uint8_t>(p, p + n);
}

// Looks at the tag without consuming it, since the typed readers expect to read it themselves.
// Byte arrays and unsigned numbers end in the default case, as a Variant has no type for them.
Variant ObjectInStream::ReadVariant() {
  if (pos_ >= limit_) Take(1);  // fails with the reason
  switch (bytes_[pos_]) {
    case kTagEmpty:
      ++pos_;
      return Variant();
    case kTagNull:
      ++pos_;
      return Variant(Null);
    case kTagBool:
      return Variant(ReadBool());
    case kTagInt16:
      return Variant(ReadInt16());
    case kTagInt32:
      return Variant(ReadInt32());
    case kTagFloat:
      return Variant(ReadFloat());
    case kTagDouble:
      return Variant(ReadDouble());
    case kTagString:
      return Variant(ReadString());
    case kTagNothing:
    case kTagObject:
    case kTagBackRef:
      return Variant(ReadObject());
    default:
      Fail("unknown value tag " + std::to_string(bytes_[pos_]));
  }
}

// Lets a caller size a container by the count before reading the items. With 20 bytes left and at
// least 5 per item, 4 is accepted and 5 is refused.
uint32_t ObjectInStream::ReadCount(size_t minBytesPerItem) {
  // Counts are written as unsigned numbers; a non-negative Long is read as one too.
  uint32_t count = 0;
  if (pos_ < limit_ && bytes_[pos_] == kTagInt32) {
    const int32_t n = ReadInt32();
    if (n < 0) {
      pos_ -= 5;
      Fail("negative count");
    }
    count = static_cast<uint32_t>(n);
  } else {
    count = ReadUInt32();
  }
  // Dividing avoids the overflow that count times item size could have; a minimum of 0 is taken as
  // 1 to avoid dividing by zero.
  if (count > Remaining() / std::max<size_t>(minBytesPerItem, 1)) {
    // Both accepted forms are a tag and four bytes, so 5 leads back to the start of either.
    pos_ -= 5;
    Fail("count " + std::to_string(count) + " larger than the data left can hold");
  }
  return count;
}

Ref<Object> ObjectInStream::ReadObject() {
  if (pos_ >= limit_) Take(1);  // fails with the reason
  switch (bytes_[pos_]) {
    case kTagNothing:
      ++pos_;
      return nullptr;
    case kTagBackRef: {
      ++pos_;
      const uint32_t number = ReadRawUInt32();
      // Numbers are given out in order as objects begin, so one at or past the table's size
      // belongs to no object met so far.
      if (number >= objects_.size()) {
        pos_ -= 5;
        Fail("reference to object " + std::to_string(number) + ", never written");
      }
      if (!complete_[number]) {
        pos_ -= 5;
        Fail("reference to object " + std::to_string(number) + ", still being read (a cycle)");
      }
      if (!sharing_.Reference(reading_, number, expansionLimit_)) {
        pos_ -= 5;
        Fail("reference to object " + std::to_string(number) +
             ", shared too often for the size of the stream");
      }
      return objects_[number];
    }
    case kTagObject:
      // At depth 0 the wrapper takes in the whole graph; failures in nested objects pass up to it,
      // so those need no wrapper of their own.
      if (depth_ == 0) return AsFormatError(*this, [this] { return ReadObjectFields(nullptr); });
      return ReadObjectFields(nullptr);
    default:
      Fail("expected an object");
  }
}

// Loads into target when one is given, otherwise into a new object made from the class tag. The
// header is checked in full before Load is called, so a wrong class or number leaves the target
// untouched.
Ref<Object> ObjectInStream::ReadObjectFields(IPersistStream* target) {
  const size_t start = pos_;
  ExpectTag(kTagObject, "an object");
  const uint32_t tagLength = ReadRawUInt32();
  if (tagLength > kMaxClassTagLength || tagLength > Remaining()) Fail("invalid class tag");
  const auto* tagBytes = reinterpret_cast<const char*>(Take(tagLength));
  const std::string tag(tagBytes, tagLength);
  const uint32_t number = ReadRawUInt32();
  // The writer numbers objects in the order their headers appear, a holder before what it holds,
  // so the next number has to equal the count so far.
  if (number != objects_.size()) {
    pos_ -= 4;
    Fail("object number " + std::to_string(number) + " out of sequence");
  }
  if (objects_.size() >= kMaxObjects) Fail("too many objects");
  if (depth_ >= kMaxDepth) Fail("objects nested too deeply");
  const uint32_t length = ReadRawUInt32();
  if (length > Remaining()) {
    pos_ -= 4;
    Fail("object longer than the data left");
  }

  Ref<IPersistStream> made;
  if (target) {
    if (tag != target->ClassTag()) {
      pos_ = start;
      Fail("object of class " + Printable(tag) + " where " +
           Printable(std::string(target->ClassTag())) + " was expected");
    }
  } else {
    made = ClassRegistry::Create(tag);
    if (!made) {
      pos_ = start;
      Fail("unknown class tag " + Printable(tag));
    }
    target = made.get();
  }
  // With a given target this entry is an empty reference. No back reference can fetch it: the root
  // stays incomplete while its fields are read, and ReadRootInto accepts nothing after it.
  objects_.push_back(made);
  complete_.push_back(false);
  sharing_.Begin();

  // The object's Load reads its own fields and nothing beyond them, and all of them.
  const size_t end = pos_ + length;
  {
    ScopedValue<size_t> limit(limit_, end);
    ScopedValue<int> nested(depth_, depth_ + 1);
    // As in the writer, the enclosing object is the holder again after the block, when End charges
    // it.
    ScopedValue<size_t> current(reading_, number);
    target->Load(*this);
    if (pos_ != end)
      Fail("object " + Printable(tag) + " left " + std::to_string(end - pos_) +
           " bytes of its fields unread");
  }
  // Counts from the tag to the last field, the same span the writer measures, so both sides arrive
  // at the same cost.
  if (!sharing_.End(reading_, number, end - start, expansionLimit_))
    Fail("objects shared too often for the size of the stream");
  complete_[number] = true;
  return objects_[number];
}

// Fills an object the caller already has, which must be of the class named in the stream. What
// Load changed before a failure is not undone here.
void ObjectInStream::ReadRootInto(IPersistStream& o) {
  AsFormatError(*this, [&] {
    ReadObjectFields(&o);
    if (!AtEnd()) Fail("data after the object");
  });
}

// ---- Files ---------------------------------------------------------------------------------

void WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteFileAtomically(path, [&](const ByteSink& write) { write(bytes.data(), bytes.size()); });
}

void WriteFileAtomically(const std::string& path,
                         const std::function<void(const ByteSink&)>& produce) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  // Refuses an empty path and one ending in a slash.
  if (!target.has_filename()) RaiseFileIo(path, "not a file name");
  CheckWritePath(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

  // A name of its own in the target's folder, so that the rename stays on one file system
  // and never races another writer.
  static std::atomic<uint64_t> counter{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    // For /data/a.bin in process 12 the first name is /data/.a.bin.12.0.tmp. The counter moves on
    // with each attempt, so a name that is taken is not tried again.
    temp = (folder / ("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                      std::to_string(counter++) + ".tmp"))
               .string();
    // O_EXCL makes the open fail if the name exists, so another file is never overwritten. That
    // case is retried with a new name; other errors end the loop at once.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt >= 100)) RaiseFileIo(path, SystemReason());
  }
  const auto fail = [&](const std::string& reason) {
    if (fd >= 0) ::close(fd);
    // Tells the catch block below that the descriptor is closed and the file removed; closing
    // again could hit a descriptor that has since been given to something else.
    fd = -1;
    ::unlink(temp.c_str());
    RaiseFileIo(path, reason);
  };

  // A replaced file keeps its permissions.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);

  const ByteSink write = [&](const uint8_t* data, size_t size) {
    size_t written = 0;
    while (written < size) {
      // write may take fewer bytes than asked, so the loop goes on from what was written. An
      // interrupted call is repeated.
      const ssize_t n = ::write(fd, data + written, std::min<size_t>(size - written, 1 << 30));
      if (n < 0) {
        if (errno == EINTR) continue;
        fail(SystemReason());
      }
      written += static_cast<size_t>(n);
    }
  };
  try {
    // The producer may call the sink many times; the pieces follow one another in the file. An
    // error raised by the sink also comes out through this call.
    produce(write);
  } catch (...) {
    // A producer that fails leaves the file as it was.
    if (fd >= 0) {
      ::close(fd);
      ::unlink(temp.c_str());
    }
    throw;
  }
  // The data must reach the disk before the rename; otherwise a crash could leave the target's
  // name on a file whose contents were never stored.
  if (::fsync(fd) != 0) fail(SystemReason());
  const int closed = ::close(fd);
  // Cleared before the result is looked at, so that fail does not close the descriptor a second
  // time.
  fd = -1;
  if (closed != 0) fail(SystemReason());
  // The rename replaces the target in one step: whoever opens the path gets the whole old file or
  // the whole new one.
  if (::rename(temp.c_str(), path.c_str()) != 0) fail(SystemReason());

  // Makes the rename itself durable; the file is complete either way.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

bool PathMissing(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return false;
  // ENOTDIR means that a part of the path is a file, so nothing can exist below it. Other errors,
  // such as a denied permission, do not prove absence and give false.
  return errno == ENOENT || errno == ENOTDIR;
}

// Empty for a regular file and also for a path that cannot be examined, so an empty answer does
// not prove that the file exists.
std::string NotRegularFileKind(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
  return S_ISDIR(info.st_mode)    ? "a folder"
         : S_ISFIFO(info.st_mode) ? "a named pipe"
         : S_ISSOCK(info.st_mode) ? "a socket"
                                  : "a device";
}

void MemoryBlobStream::SaveToFile(const std::string& path) const {
  WriteFileAtomically(path, data_);
}

void MemoryBlobStream::LoadFromFile(const std::string& path) {
  // Non-blocking, so that a named pipe in place of the file cannot hang the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT)
      Raise(kErrFileNotFound, "MemoryBlobStream",
            ErrorDescription(kErrFileNotFound) + ": '" + path + "'");
    RaiseFileIo(path, SystemReason());
  }
  const auto fail = [&](const std::string& reason) {
    ::close(fd);
    RaiseFileIo(path, reason);
  };
  struct stat info {};
  // Asks the open descriptor, not the path, so the checks apply to the very file that is read even
  // if the path is replaced meanwhile.
  if (::fstat(fd, &info) != 0) fail(SystemReason());
  if (S_ISDIR(info.st_mode)) fail("is a folder");
  if (!S_ISREG(info.st_mode)) fail("not a regular file");
  if (static_cast<uint64_t>(info.st_size) > kMaxFileSize) fail("file too large");

  std::vector<uint8_t> data;
  data.reserve(static_cast<size_t>(info.st_size));
  uint8_t chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(SystemReason());
    }
    if (n == 0) break;
    // The file may grow while it is read.
    if (data.size() + static_cast<size_t>(n) > kMaxFileSize) fail("file too large");
    data.insert(data.end(), chunk, chunk + n);
  }
  ::close(fd);
  // Replaced after the whole file has been read, so a failed load leaves the earlier contents in
  // place.
  data_ = std::move(data);
}

// ---- Object streams and copies -------------------------------------------------------------

void ObjectStream::SaveObject(const IPersistStream& o) {
  ObjectOutStream out;
  // The identity is the object's Object part, the same address WriteObject looks up, so a field
  // that refers back to the root is recognised as a cycle.
  out.WriteObjectFields(&static_cast<const Object&>(o), o);
  out.CheckExpansion();
  // Assigned last: an object that cannot be saved leaves the blob as it was.
  blob_->Data() = out.Bytes();
}

void ObjectStream::LoadObject(IPersistStream& o) {
  ObjectInStream in(blob_->Data());
  in.ReadRootInto(o);
}

// Copies by writing to memory and reading back, so the class of each object in the graph must be
// registered. An object shared within the original is shared in the copy as well, through its back
// reference.
Ref<Object> ObjectCopy::Copy(const std::shared_ptr<Object>& o) {
  if (!o) return nullptr;
  ObjectOutStream out;
  out.WriteObject(o);
  out.CheckExpansion();
  ObjectInStream in(out.Bytes());
  Ref<Object> copy = in.ReadObject();
  if (!in.AtEnd()) in.Fail("data after the object");
  return copy;
}

}  // namespace platform
