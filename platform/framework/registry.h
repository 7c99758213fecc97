#pragma once
// The host's registry of component libraries: which library holds which class, the type
// libraries and interfaces they describe, and the categories the host finds its commands in.
// It is a small text file of the host's own; the host names it, the libraries' self-registration
// writes it.
//
// File format (UTF-8, one record a line, fields separated by one tab, "\n" line ends):
//
//   Grafuna registry 1
//   class      <CLSID>  <name>  <type library id>  <library path>
//   typelib    <LIBID>  <major>.<minor>  <name>  <library path>
//   interface  <IID>  <name>  <type library id>
//   category   <name>  <CLSID>
//
// Identifiers are written as GuidToString writes them. A field holds no tab, line break or
// other control character. Writing is atomic (temporary file, then rename); reading takes the
// file as hostile and gives a clear error (321) for anything it does not expect.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/com.h"

namespace platform {

struct RegisteredClass {
  CLSID clsid;
  std::string name;
  GUID typeLib;
  std::string library;
  friend bool operator==(const RegisteredClass&, const RegisteredClass&) = default;
};

struct RegisteredTypeLib {
  GUID libid;
  uint16_t major = 1;
  uint16_t minor = 0;
  std::string name;
  std::string library;
  friend bool operator==(const RegisteredTypeLib&, const RegisteredTypeLib&) = default;
};

struct RegisteredInterface {
  IID iid;
  std::string name;
  GUID typeLib;
  friend bool operator==(const RegisteredInterface&, const RegisteredInterface&) = default;
};

// Membership of a class in a named category.
struct CategoryMember {
  std::string category;
  CLSID clsid;
  friend bool operator==(const CategoryMember&, const CategoryMember&) = default;
};

// The registry's content. Each identifier is registered once: setting it again replaces it.
class RegistryData {
 public:
  static constexpr size_t kMaxFileSize = size_t{1} << 20;
  static constexpr size_t kMaxLineLength = 4096;
  static constexpr size_t kMaxRecords = 10000;

  const std::vector<RegisteredClass>& Classes() const { return classes_; }
  const std::vector<RegisteredTypeLib>& TypeLibs() const { return typeLibs_; }
  const std::vector<RegisteredInterface>& Interfaces() const { return interfaces_; }
  const std::vector<CategoryMember>& Categories() const { return categories_; }

  // Raise 5 for a field that cannot be written (empty, or holding a control character).
  void SetClass(RegisteredClass entry);
  void SetTypeLib(RegisteredTypeLib entry);
  void SetInterface(RegisteredInterface entry);
  void AddToCategory(const std::string& category, const CLSID& clsid);

  const RegisteredClass* FindClass(const CLSID& clsid) const;
  // The classes of a category, in the order they joined it.
  std::vector<CLSID> ClassesInCategory(std::string_view category) const;

  // Removing a class also takes it out of every category. False when it was not there.
  bool RemoveClass(const CLSID& clsid);
  bool RemoveTypeLib(const GUID& libid);
  bool RemoveInterface(const IID& iid);

  std::string Format() const;
  // Reads the text of a registry file; origin names it in errors. Raises 321.
  static RegistryData Parse(std::string_view text, const std::string& origin);

  friend bool operator==(const RegistryData&, const RegistryData&) = default;

 private:
  std::vector<RegisteredClass> classes_;
  std::vector<RegisteredTypeLib> typeLibs_;
  std::vector<RegisteredInterface> interfaces_;
  std::vector<CategoryMember> categories_;
};

// The registry file the host owns, for the whole process: the host names it before it loads
// any library; the self-registration of the libraries reads and writes it.
class Registry {
 public:
  static void SetPath(const std::string& path);
  // Raises 5 while the host has named none.
  static std::string Path();
  // A missing file is an empty registry. Raises 321 for a damaged file, 75 when it cannot be
  // read.
  static RegistryData Read();
  // Atomically; raises 75 on failure.
  static void Write(const RegistryData& data);
  // Reads, changes and writes back.
  template <class F>
  static void Edit(F&& change) {
    RegistryData data = Read();
    change(data);
    Write(data);
  }
};

}  // namespace platform
