// The host's registry file: its records, its text and its reading as hostile input.
#include "platform/framework/registry.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <mutex>

#include "platform/runtime/vb.h"
#include "platform/system/persist.h"

namespace platform {

namespace {

// Registered classes, type libraries, interfaces and category memberships are kept here in plain
// lists and turned into tab-separated text and back. The setters check text fields before storing
// an entry, Format writes the lists under a header line, and Parse checks everything again and
// raises at the first fault. Registry joins this to the disk: Read and Write ask Path for a
// process-wide string guarded by a mutex, so SetPath has to be called with a non-empty path before
// either of them.
constexpr const char* kSource = "Registry";
constexpr std::string_view kHeader = "Grafuna registry 1";

// A field is written between tabs on one line, so it must be one non-empty run of printable
// text.
bool IsWritableField(std::string_view field) {
  if (field.empty()) return false;
  return std::none_of(field.begin(), field.end(), [](char c) {
    // Where char is signed, the bytes of non-ASCII UTF-8 text are negative and would count as
    // below 0x20. With the cast, 0xC3 compares as 195 and passes.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  });
}

// The quoted text is cut at 200 bytes, which may split a multi-byte character, so the cut piece
// goes through ToValidUtf8 before it enters the message.
void CheckField(std::string_view what, std::string_view field) {
  if (!IsWritableField(field))
    Raise(kErrInvalidCall, kSource,
          "The registry cannot hold this " + std::string(what) + ": '" +
              ToValidUtf8(field.substr(0, 200)) + "'");
}

template <class Entry, class Key>
void SetByKey(std::vector<Entry>& entries, Entry entry, Key Entry::*key) {
  for (auto& e : entries) {
    if (e.*key == entry.*key) {
      // Replacing in place keeps the entry's position, and with it the order in which Format
      // writes the records.
      e = std::move(entry);
      return;
    }
  }
  entries.push_back(std::move(entry));
}

template <class Entry, class Pred>
bool RemoveWhere(std::vector<Entry>& entries, Pred pred) {
  const auto old = entries.size();
  std::erase_if(entries, pred);
  return entries.size() != old;
}

// The result has at least one field, even for an empty line, so Parse can look at f[0] without a
// check. Empty fields are kept: "a\t\tb" gives "a", "" and "b". The views point into the caller's
// text and must not outlive it.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// Reads one file's lines, raising with the line number for whatever is off.
class Reader {
 public:
  explicit Reader(const std::string& origin) : origin_(origin) {}

  [[noreturn]] void Fail(size_t line, const std::string& what) const {
    Raise(kErrBadFileFormat, kSource,
          "The registry file '" + origin_ + "' is damaged: " +
              (line ? "line " + std::to_string(line) + ": " : std::string()) + what);
  }

  GUID Id(size_t line, std::string_view field) const {
    const auto id = GuidFromString(field);
    if (!id) Fail(line, "not an identifier: '" + Shown(field) + "'");
    return *id;
  }

  std::string Text(size_t line, std::string_view field) const {
    if (!IsWritableField(field)) Fail(line, "an empty field or a control character");
    // A field that ToValidUtf8 would alter is refused rather than repaired, so a name or path is
    // either kept byte for byte or not at all.
    if (ToValidUtf8(field) != field) Fail(line, "text that is not UTF-8");
    return std::string(field);
  }

  // The split is at the first dot, so "1.2.3" leaves "2.3" for the minor number, which Number
  // refuses because of the dot.
  void Version(size_t line, std::string_view field, uint16_t& major, uint16_t& minor) const {
    const size_t dot = field.find('.');
    if (dot == std::string_view::npos || !Number(field.substr(0, dot), major) ||
        !Number(field.substr(dot + 1), minor))
      Fail(line, "not a version: '" + Shown(field) + "'");
  }

  static std::string Shown(std::string_view field) {
    return ToValidUtf8(field.substr(0, 60)) + (field.size() > 60 ? "..." : "");
  }

 private:
  // Five digits are enough for 65535. A value such as "70000" passes the length and digit tests
  // and is then refused by from_chars as out of range.
  static bool Number(std::string_view digits, uint16_t& value) {
    if (digits.empty() || digits.size() > 5) return false;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ec == std::errc() && end == digits.data() + digits.size();
  }
  // A reference, not a copy: the origin string has to outlive the reader.
  const std::string& origin_;
};

struct RegistryPath {
  std::mutex mutex;
  std::string path;
};

RegistryPath& HostRegistryPath() {
  // A function-local static is built on first use, and that is thread-safe, so the path can be set
  // during start-up whatever the order of static initialisation.
  static RegistryPath path;
  return path;
}

}  // namespace

// ---- RegistryData ---------------------------------------------------------------------------

void RegistryData::SetClass(RegisteredClass entry) {
  // Both checks come before the list is touched, so a refused entry leaves the registry as it was.
  CheckField("class name", entry.name);
  CheckField("library path", entry.library);
  SetByKey(classes_, std::move(entry), &RegisteredClass::clsid);
}

void RegistryData::SetTypeLib(RegisteredTypeLib entry) {
  CheckField("type library name", entry.name);
  CheckField("library path", entry.library);
  SetByKey(typeLibs_, std::move(entry), &RegisteredTypeLib::libid);
}

void RegistryData::SetInterface(RegisteredInterface entry) {
  CheckField("interface name", entry.name);
  SetByKey(interfaces_, std::move(entry), &RegisteredInterface::iid);
}

void RegistryData::AddToCategory(const std::string& category, const CLSID& clsid) {
  CheckField("category name", category);
  CategoryMember member{category, clsid};
  // Joining a category twice has no effect. A repeated pair must not get into the list, because
  // Parse refuses a file that holds one.
  if (std::find(categories_.begin(), categories_.end(), member) == categories_.end())
    categories_.push_back(std::move(member));
}

// The pointer leads into classes_, so a later SetClass or RemoveClass may leave it dangling.
const RegisteredClass* RegistryData::FindClass(const CLSID& clsid) const {
  for (const auto& c : classes_)
    if (c.clsid == clsid) return &c;
  return nullptr;
}

std::vector<CLSID> RegistryData::ClassesInCategory(std::string_view category) const {
  std::vector<CLSID> out;
  for (const auto& m : categories_)
    if (m.category == category) out.push_back(m.clsid);
  return out;
}

bool RegistryData::RemoveClass(const CLSID& clsid) {
  // Memberships go even if the class itself has no record; the result speaks for the class record
  // alone.
  RemoveWhere(categories_, [&](const CategoryMember& m) { return m.clsid == clsid; });
  return RemoveWhere(classes_, [&](const RegisteredClass& c) { return c.clsid == clsid; });
}

bool RegistryData::RemoveTypeLib(const GUID& libid) {
  return RemoveWhere(typeLibs_, [&](const RegisteredTypeLib& t) { return t.libid == libid; });
}

bool RegistryData::RemoveInterface(const IID& iid) {
  return RemoveWhere(interfaces_, [&](const RegisteredInterface& i) { return i.iid == iid; });
}

std::string RegistryData::Format() const {
  std::string text(kHeader);
  text += '\n';
  // The fields are views, some of them of temporary strings from GuidToString. Those live until
  // the call to record ends, by which time their text has been appended.
  const auto record = [&text](std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (auto f : fields) {
      if (!first) text += '\t';
      text += f;
      first = false;
    }
    text += '\n';
  };
  for (const auto& c : classes_)
    record({"class", GuidToString(c.clsid), c.name, GuidToString(c.typeLib), c.library});
  for (const auto& t : typeLibs_)
    record({"typelib", GuidToString(t.libid),
            std::to_string(t.major) + "." + std::to_string(t.minor), t.name, t.library});
  for (const auto& i : interfaces_)
    record({"interface", GuidToString(i.iid), i.name, GuidToString(i.typeLib)});
  for (const auto& m : categories_) record({"category", m.category, GuidToString(m.clsid)});
  return text;
}

RegistryData RegistryData::Parse(std::string_view text, const std::string& origin) {
  Reader reader(origin);
  // Read checks the file size too, but text can also reach Parse directly. Exactly 1048576 bytes
  // is still accepted.
  if (text.size() > kMaxFileSize) reader.Fail(0, "larger than the registry can be");
  RegistryData data;
  size_t lineNumber = 0, records = 0;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    // Each line, the last one included, must end in a line feed, so a truncated file is noticed.
    // The counter has not moved on yet, hence the + 1.
    if (end == std::string_view::npos) reader.Fail(lineNumber + 1, "the last line is cut off");
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (line.size() > kMaxLineLength) reader.Fail(lineNumber, "a line too long");
    if (lineNumber == 1) {
      // The comparison is exact, so a header ending in a carriage return is refused as well.
      if (line != kHeader) reader.Fail(lineNumber, "not a registry file of this version");
      continue;
    }
    // The header is not counted: 10000 records pass and the next one fails.
    if (++records > kMaxRecords) reader.Fail(lineNumber, "too many records");

    const auto f = SplitTabs(line);
    // Must run before any field past f[0] is read, since the indexing below has no bounds check.
    const auto expect = [&](size_t count) {
      if (f.size() != count)
        reader.Fail(lineNumber, "a " + Reader::Shown(f[0]) + " record has " +
                                    std::to_string(count) + " fields, this one " +
                                    std::to_string(f.size()));
    };
    // Unlike the setters, which replace an entry with the same identifier, reading takes a
    // repeated one as damage.
    const auto isNew = [&](bool known) {
      if (known) reader.Fail(lineNumber, "registered twice");
    };
    if (f[0] == "class") {
      expect(5);
      // Braced initialisers are evaluated from left to right, so the leftmost bad field is the one
      // reported.
      RegisteredClass c{reader.Id(lineNumber, f[1]), reader.Text(lineNumber, f[2]),
                        reader.Id(lineNumber, f[3]), reader.Text(lineNumber, f[4])};
      isNew(data.FindClass(c.clsid) != nullptr);
      data.classes_.push_back(std::move(c));
    } else if (f[0] == "typelib") {
      expect(5);
      RegisteredTypeLib t;
      t.libid = reader.Id(lineNumber, f[1]);
      reader.Version(lineNumber, f[2], t.major, t.minor);
      t.name = reader.Text(lineNumber, f[3]);
      t.library = reader.Text(lineNumber, f[4]);
      // Only the identifier counts: two versions of one type library cannot stand side by side.
      isNew(std::any_of(data.typeLibs_.begin(), data.typeLibs_.end(),
                        [&](const RegisteredTypeLib& o) { return o.libid == t.libid; }));
      data.typeLibs_.push_back(std::move(t));
    } else if (f[0] == "interface") {
      expect(4);
      RegisteredInterface i{reader.Id(lineNumber, f[1]), reader.Text(lineNumber, f[2]),
                            reader.Id(lineNumber, f[3])};
      isNew(std::any_of(data.interfaces_.begin(), data.interfaces_.end(),
                        [&](const RegisteredInterface& o) { return o.iid == i.iid; }));
      data.interfaces_.push_back(std::move(i));
    } else if (f[0] == "category") {
      expect(3);
      CategoryMember m{reader.Text(lineNumber, f[1]), reader.Id(lineNumber, f[2])};
      isNew(std::find(data.categories_.begin(), data.categories_.end(), m) !=
            data.categories_.end());
      data.categories_.push_back(std::move(m));
    } else {
      reader.Fail(lineNumber, "an unknown record '" + Reader::Shown(f[0]) + "'");
    }
  }
  // Reached with zero lines only for empty text; a lone line feed already fails the header test.
  if (lineNumber == 0) reader.Fail(0, "empty");
  return data;
}

// ---- Registry -------------------------------------------------------------------------------

void Registry::SetPath(const std::string& path) {
  auto& p = HostRegistryPath();
  std::lock_guard lock(p.mutex);
  p.path = path;
}

std::string Registry::Path() {
  auto& p = HostRegistryPath();
  std::lock_guard lock(p.mutex);
  if (p.path.empty()) Raise(kErrInvalidCall, kSource, "The host has named no registry file");
  return p.path;
}

RegistryData Registry::Read() {
  const std::string path = Path();
  MemoryBlobStream blob;
  try {
    std::error_code ec;
    // Refused before it is read, so that a huge file costs nothing.
    const auto size = std::filesystem::file_size(path, ec);
    // A failed size query is passed over, and LoadFromFile then reports the problem with its own
    // error. The failure raised here also passes through the catch below, which rethrows it
    // because its number is not that of a missing file.
    if (!ec && size > RegistryData::kMaxFileSize)
      Reader(path).Fail(0, "larger than the registry can be");
    blob.LoadFromFile(path);
  } catch (const Error& e) {
    if (e.Number() == kErrFileNotFound) return {};
    throw;
  }
  const auto& bytes = blob.Data();
  // The view borrows the blob's bytes. Parse copies what it keeps into strings, so the result does
  // not depend on the blob.
  return RegistryData::Parse(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
}

void Registry::Write(const RegistryData& data) {
  const std::string text = data.Format();
  WriteFileAtomically(Path(), std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace platform
