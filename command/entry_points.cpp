// The library's four exported functions: the class factory of ClsGrafuna, whether the library
// may be unloaded, and its self-registration in the host's registry.
#include "command/cls_grafuna.h"
#include "command/event_errors.h"
#include "command/registration.h"

using namespace platform;

namespace {

// The library's live objects and factory locks.
ComModule& Module() {
  static ComModule module;
  return module;
}

std::string LibraryPath() { return ModulePathOf(&Module()); }

// From the library's load to its unload, the handlers of its forms report what escapes them.
struct EventErrorReporter {
  EventErrorReporter() { GrafunaEvents::InstallEventErrorReporter(); }
  ~EventErrorReporter() { GrafunaEvents::RemoveEventErrorReporter(); }
  EventErrorReporter(const EventErrorReporter&) = delete;
  EventErrorReporter& operator=(const EventErrorReporter&) = delete;
} eventErrorReporter;

}  // namespace

#define GRAFUNA_EXPORT extern "C" __attribute__((visibility("default")))

GRAFUNA_EXPORT HRESULT DllGetClassObject(const CLSID* clsid, const IID* iid, Ref<Object>* factory) {
  return GuardEntryPoint(E_FAIL, [&]() -> HRESULT {
    if (!clsid || !iid || !factory) return E_POINTER;
    *factory = nullptr;
    if (*clsid != ClsGrafuna::CLSID) {
      SetErrorInfo(Error(kErrCantCreateObject, "Grafuna_v9_4",
                         "The library has no class " + GuidToString(*clsid)));
      return CLASS_E_CLASSNOTAVAILABLE;
    }
    if (*iid != IID_IClassFactory && *iid != IID_IUnknown) return E_NOINTERFACE;
    *factory = New<ClassFactory<ClsGrafuna, IClsGrafuna, ICommand>>(Module());
    return S_OK;
  });
}

GRAFUNA_EXPORT HRESULT DllCanUnloadNow() { return Module().CanUnloadNow() ? S_OK : S_FALSE; }

GRAFUNA_EXPORT HRESULT DllRegisterServer() {
  return GuardEntryPoint(SELFREG_E_CLASS, [] {
    const std::string path = LibraryPath();
    Registry::Edit([&](RegistryData& registry) { RegisterGrafuna(registry, path); });
    return S_OK;
  });
}

GRAFUNA_EXPORT HRESULT DllUnregisterServer() {
  return GuardEntryPoint(SELFREG_E_CLASS, [] {
    Registry::Edit([](RegistryData& registry) { UnregisterGrafuna(registry); });
    return S_OK;
  });
}
