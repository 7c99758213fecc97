#pragma once
// The component layer: class and interface identifiers, result codes, class factories and the
// entry points a component library exports, so that the host can create its classes without
// knowing them at build time.
//
// A library exports four functions with C linkage (below). The host finds them by name after
// loading the library, asks DllGetClassObject for the factory of a class, and creates objects
// through IClassFactory::CreateInstance. Objects cross the boundary as platform references,
// so both sides must use the one shared platform library.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/object.h"

namespace platform {

// A class, interface or type-library identifier.
struct GUID {
  uint32_t Data1 = 0;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  uint8_t Data4[8] = {};

  friend bool operator==(const GUID&, const GUID&) = default;
};
using CLSID = GUID;
using IID = GUID;

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal.
std::string GuidToString(const GUID& id);

// Reads that form (either letter case); empty for anything else.
constexpr std::optional<GUID> GuidFromString(std::string_view text) {
  constexpr std::string_view kShape = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
  if (text.size() != kShape.size()) return std::nullopt;
  uint8_t bytes[16] = {};
  size_t digit = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (kShape[i] != 'X') {
      if (c != kShape[i]) return std::nullopt;
      continue;
    }
    int value = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : -1;
    if (value < 0) return std::nullopt;
    bytes[digit / 2] = static_cast<uint8_t>(bytes[digit / 2] << 4 | value);
    ++digit;
  }
  GUID id;
  id.Data1 =
      uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
  id.Data2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
  id.Data3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
  for (int i = 0; i < 8; ++i) id.Data4[i] = bytes[8 + i];
  return id;
}

// An identifier written in code; a malformed one does not compile.
consteval GUID MakeGuid(std::string_view text) {
  const auto id = GuidFromString(text);
  if (!id) throw "malformed GUID";
  return *id;
}

// The interface every object answers.
inline constexpr IID IID_IUnknown = MakeGuid("{00000000-0000-0000-C000-000000000046}");
inline constexpr IID IID_IClassFactory = MakeGuid("{00000001-0000-0000-C000-000000000046}");

// Result codes of the entry points: negative is failure.
using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
inline constexpr HRESULT SELFREG_E_TYPELIB = static_cast<HRESULT>(0x80040200u);
inline constexpr HRESULT SELFREG_E_CLASS = static_cast<HRESULT>(0x80040201u);
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// The platform errors raised for failed creation: 429 (the class cannot be created) and 430
// (it does not offer the interface asked for).
inline constexpr int32_t kErrCantCreateObject = 429;
inline constexpr int32_t kErrNoInterface = 430;

// The error behind the last failed entry point, as COM's error object: set by the failing
// side, taken (and cleared) by the caller. One per thread.
void SetErrorInfo(const Error& error);
std::optional<Error> GetErrorInfo();

// Creates the objects of one class.
class IClassFactory : public virtual Object {
 public:
  ~IClassFactory() override;
  // A new object that offers the interface iid. Raises 429 when an outer object is given (no
  // aggregation) and 430 when the class does not offer the interface.
  virtual Ref<Object> CreateInstance(const Ref<Object>& outer, const IID& iid) = 0;
  // Keeps the library loaded while locked, whether or not objects of it live.
  virtual void LockServer(bool lock) = 0;
};

// What keeps a library loaded: its live objects and the locks on its factories.
class ComModule {
 public:
  void AddRef() { ++count_; }
  void Release() { --count_; }
  bool CanUnloadNow() const { return count_ == 0; }

 private:
  std::atomic<int64_t> count_{0};
};

// A class offers the interfaces the type library names for it: each interface type T has its
// identifier as T::IID.
template <class... Interfaces>
bool Offers(const IID& iid) {
  return iid == IID_IUnknown || ((iid == Interfaces::IID) || ...);
}

// The factory of class T, which offers Interfaces. Each object it makes counts in the module
// for as long as it lives.
template <class T, class... Interfaces>
class ClassFactory final : public IClassFactory {
 public:
  explicit ClassFactory(ComModule& module) : module_(module) { module_.AddRef(); }
  ~ClassFactory() override { module_.Release(); }
  Ref<Object> CreateInstance(const Ref<Object>& outer, const IID& iid) override {
    if (outer) Raise(kErrCantCreateObject, "ClassFactory", "The class cannot be aggregated");
    if (!Offers<Interfaces...>(iid))
      Raise(kErrNoInterface, "ClassFactory",
            "The class does not offer the interface " + GuidToString(iid));
    auto object = std::make_unique<T>();
    // Counted from here on; the deleter gives the count back, also when the shared
    // reference itself cannot be made.
    ComModule& module = module_;
    module.AddRef();
    return Ref<Object>(std::shared_ptr<T>(object.release(), [&module](T* p) {
      delete p;
      module.Release();
    }));
  }
  void LockServer(bool lock) override { lock ? module_.AddRef() : module_.Release(); }

 private:
  ComModule& module_;
};

}  // namespace platform

// The entry points of a component library. They never raise: a failure is a negative result,
// with its error left for GetErrorInfo.
extern "C" {
// The factory of the class into *factory (IID_IClassFactory); CLASS_E_CLASSNOTAVAILABLE for a
// class the library does not have.
platform::HRESULT DllGetClassObject(const platform::CLSID* clsid, const platform::IID* iid,
                                    platform::Ref<platform::Object>* factory);
// S_OK when no object or lock of the library is alive, S_FALSE otherwise.
platform::HRESULT DllCanUnloadNow();
// Writes the library's classes, type library and categories into the host's registry, and
// takes them out again.
platform::HRESULT DllRegisterServer();
platform::HRESULT DllUnregisterServer();
}

namespace platform {
// The entry points as the host finds them in a loaded library.
using DllGetClassObjectFunction = decltype(&DllGetClassObject);
using DllCanUnloadNowFunction = decltype(&DllCanUnloadNow);
using DllRegisterServerFunction = decltype(&DllRegisterServer);
using DllUnregisterServerFunction = decltype(&DllUnregisterServer);

// Runs an entry point's body: its result, or the failure code with the error kept for
// GetErrorInfo. Nothing escapes.
template <class F>
HRESULT GuardEntryPoint(HRESULT failure, F&& body) noexcept {
  try {
    return body();
  } catch (const Error& e) {
    SetErrorInfo(e);
  } catch (const std::exception& e) {
    SetErrorInfo(Error(kErrInvalidCall, "component", e.what()));
  } catch (...) {
    SetErrorInfo(Error(kErrInvalidCall, "component", "Unknown failure"));
  }
  return failure;
}

// The path of the loaded library that holds the address (a function of it), made absolute.
std::string ModulePathOf(const void* address);
}  // namespace platform
