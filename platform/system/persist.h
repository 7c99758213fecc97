#pragma once
// Stream persistence: one versioned binary object stream serves every file the system writes
// and every deep object copy. Writing is deterministic; reading treats the bytes as hostile.
//
// Stream layout: the magic "GRFS", a format version (u16), then one value. Values are tagged:
// a tag byte, then the payload (little-endian integers, bit-exact IEEE doubles, UTF-8 text as
// u32 length + bytes). An object is its class tag (text), a fresh object number, and the
// class's own fields; an object met again is written as a back-reference to its number, so
// shared references keep their identity. A back-reference to an object still being read is a
// cycle and is rejected, and so is sharing that would unfold, once every back-reference counts
// as a copy of what it refers to, beyond ObjectInStream::ExpansionLimit of the stream's size.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

namespace platform {

class ObjectOutStream;
class ObjectInStream;

// An object that saves itself into an object stream and loads itself back.
class IPersistStream : public virtual Object {
 public:
  // The class tag written with the object; the registry creates objects from it.
  virtual std::string_view ClassTag() const = 0;
  virtual void Save(ObjectOutStream& out) const = 0;
  virtual void Load(ObjectInStream& in) = 0;
};

// Tag-to-factory registry of persistable classes. Each class registers itself once (see
// PLATFORM_REGISTER_CLASS); the reader rejects tags it does not know.
class ClassRegistry {
 public:
  using Factory = std::function<Ref<IPersistStream>()>;
  static bool Add(std::string tag, Factory factory);
  static Ref<IPersistStream> Create(std::string_view tag);  // empty when unknown
  static bool Known(std::string_view tag);
};

#define PLATFORM_REGISTER_CLASS(Type)                                            \
  static const bool platform_registered_##Type = ::platform::ClassRegistry::Add( \
      std::string(Type{}.ClassTag()),                                            \
      []() -> ::platform::Ref<::platform::IPersistStream> { return ::platform::New<Type>(); })

inline constexpr uint16_t kStreamVersion = 1;

// What shared objects add to a stream once every reference to an object counts as a copy of
// it: the bytes a deep copy, the bounds or the drawing of its content walk. Back-references let
// a few bytes hold a graph that unfolds exponentially; both streams count it as they go.
class SharingCost {
 public:
  void Begin();  // the next object (by number) begins
  // A back-reference to object `number` inside object `holder` (SIZE_MAX: none); false when
  // the holder then adds more than `limit`.
  bool Reference(size_t holder, uint32_t number, uint64_t limit);
  // Object `number`, of `bytes` bytes in the stream, ends inside `holder`; false as above.
  bool End(size_t holder, uint32_t number, uint64_t bytes, uint64_t limit);
  // The bytes that back-references inside the object add.
  uint64_t Added(uint32_t number) const { return added_[number]; }

 private:
  bool Add(size_t holder, uint64_t bytes, uint64_t limit);
  std::vector<uint64_t> expanded_;  // by number: its bytes with every back-reference unfolded
  std::vector<uint64_t> added_;     // by number: what the back-references in it add
};

class ObjectOutStream {
 public:
  ObjectOutStream();
  void WriteBool(bool v);
  void WriteInt16(int16_t v);
  void WriteInt32(int32_t v);
  void WriteUInt32(uint32_t v);
  void WriteDouble(double v);
  void WriteFloat(float v);
  void WriteString(std::string_view v);
  void WriteBytes(const std::vector<uint8_t>& v);
  void WriteVariant(const Variant& v);
  // Writes an object reference: empty, a back-reference, or the object itself. Raises 5 when
  // the object does not persist itself.
  void WriteObject(const std::shared_ptr<Object>& o);

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  // Raises 5 when the stream written so far expands beyond what the reader takes from a stream
  // of its size: a writer of a whole stream calls it before the bytes go anywhere.
  void CheckExpansion() const;

 private:
  friend class ObjectStream;
  void WriteTag(uint8_t tag);
  void WriteRaw(const void* data, size_t n);
  void WriteRawUInt32(uint32_t v);
  // Writes the object itself: class tag, number, length of its fields, its fields.
  void WriteObjectFields(const Object* identity, const IPersistStream& o);

  std::vector<uint8_t> bytes_;
  std::unordered_map<const Object*, uint32_t> written_;
  std::vector<bool> complete_;  // by object number: false while its fields are being written
  // Keeps every written object alive until the stream ends, so that no address is reused by
  // another object and mistaken for a back-reference.
  std::vector<std::shared_ptr<const Object>> kept_;
  int depth_ = 0;
  SharingCost sharing_;

  size_t writing_ = SIZE_MAX;  // number of the object whose fields are being written
};

class ObjectInStream {
 public:
  // Limits that keep a hostile stream from taking unbounded memory or time.
  static constexpr int kMaxDepth = 64;
  // A labelled chart takes about 56 objects: the limit leaves room for any chart sub-layer
  // that fits in a file of MemoryBlobStream::kMaxFileSize.
  static constexpr uint32_t kMaxObjects = 50'000'000;
  // The bytes that shared objects may add to a stream of that many bytes (see SharingCost):
  // what a read and every copy, bound or drawing of its content costs stays within the
  // stream's size and this. Beyond it a small file would cost unbounded time and memory.
  static constexpr uint64_t kMinExpansion = uint64_t{1} << 20;
  static constexpr uint64_t kExpansionPerByte = 16;
  static uint64_t ExpansionLimit(size_t streamBytes);

  explicit ObjectInStream(std::vector<uint8_t> bytes);  // checks magic and version
  bool ReadBool();
  int16_t ReadInt16();
  int32_t ReadInt32();
  uint32_t ReadUInt32();
  double ReadDouble();
  float ReadFloat();
  std::string ReadString();
  std::vector<uint8_t> ReadBytes();
  Variant ReadVariant();
  Ref<Object> ReadObject();
  // Reads an object and requires it to be of type T (or empty when allowEmpty).
  template <class T>
  Ref<T> ReadObjectAs(bool allowEmpty = true) {
    auto o = ReadObject();
    if (!o) {
      if (!allowEmpty) Fail("missing object");
      return nullptr;
    }
    auto t = std::dynamic_pointer_cast<T>(o);
    if (!t) Fail("object of unexpected class");
    return t;
  }
  // A count of items that each take at least minBytes: rejected when the rest of the stream
  // cannot hold that many, so that a hostile count never drives an allocation.
  uint32_t ReadCount(size_t minBytesPerItem = 1);
  // Bytes left to read; inside an object's Load, bytes left of that object's fields.
  size_t Remaining() const { return limit_ - pos_; }
  bool AtEnd() const { return pos_ == bytes_.size(); }

  // Raises the stream's format error (321 "Bad file format") with the reason and offset.
  [[noreturn]] void Fail(const std::string& why) const;

 private:
  friend class ObjectStream;
  const uint8_t* Take(size_t n);
  void ExpectTag(uint8_t tag, const char* what);
  uint32_t ReadRawUInt32();
  // Reads an object's class tag and number and loads its fields into target (made from the
  // tag when null); the entry for the stream's outermost object converts every error to 321.
  Ref<Object> ReadObjectFields(IPersistStream* target);
  // Reads the stream's whole content into an existing object of the written class.
  void ReadRootInto(IPersistStream& o);

  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
  size_t limit_ = 0;  // end of the fields of the object being loaded
  int depth_ = 0;
  std::vector<Ref<Object>> objects_;  // by object number; empty while still being read
  std::vector<bool> complete_;
  SharingCost sharing_;
  uint64_t expansionLimit_ = 0;  // ExpansionLimit of the stream's size
  size_t reading_ = SIZE_MAX;    // number of the object whose fields are being read
};

// An in-memory stream of bytes that loads from and saves to a file.
class MemoryBlobStream : public virtual Object {
 public:
  static constexpr size_t kMaxFileSize = size_t{1} << 30;
  std::vector<uint8_t>& Data() { return data_; }
  const std::vector<uint8_t>& Data() const { return data_; }
  // Atomic: writes a temporary file beside the path and renames it over the path, so that a
  // failed write leaves an old file whole. Raises 75 on failure.
  void SaveToFile(const std::string& path) const;
  // Raises 53 when the file is missing, 75 when it cannot be read or exceeds kMaxFileSize.
  void LoadFromFile(const std::string& path);

 private:
  std::vector<uint8_t> data_;
};

// Object stream over a blob stream: the host's pairing of IObjectStream with IBlobStream.
class ObjectStream {
 public:
  explicit ObjectStream(Ref<MemoryBlobStream> blob) : blob_(std::move(blob)) {}
  // Saves the object as the blob's whole content.
  void SaveObject(const IPersistStream& o);
  // Loads the blob's content into the given object (which must be of the written class).
  void LoadObject(IPersistStream& o);

 private:
  Ref<MemoryBlobStream> blob_;
};

// The platform's object copier: a deep copy through the persistence of the object.
class ObjectCopy {
 public:
  static Ref<Object> Copy(const std::shared_ptr<Object>& o);
};

// True when nothing is at the path (or a folder on its way is missing). A path that cannot be
// looked at for another reason (a loop of symbolic links, a folder it may not search) is not
// missing: its reader then says what is wrong, in the system's words. Never raises.
bool PathMissing(const std::string& path);

// What is at the path when it is something other than a regular file: "a folder", "a named
// pipe", "a socket" or "a device"; empty for a regular file or when nothing can be looked at
// there. Only regular files are read as data: a pipe or a device would be waited on for ever.
std::string NotRegularFileKind(const std::string& path);

// Writes bytes to a file atomically (temporary file, then rename). Raises 75 on failure.
void WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);
// The same from a producer that hands the file's bytes to the sink piece by piece, so that a
// large file is never whole in memory. A producer that raises leaves the file as it was (the
// error passes on).
using ByteSink = std::function<void(const uint8_t* data, size_t size)>;
void WriteFileAtomically(const std::string& path,
                         const std::function<void(const ByteSink&)>& produce);

}  // namespace platform
