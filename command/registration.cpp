/*
 * Writes the library's registry entries and takes them out again. The class and the interface
 * entry both refer to kGrafunaTypeLib, the identifier the type library itself is entered under, so
 * these must change together.
 */
#include "command/registration.h"

#include "command/cls_grafuna.h"

using namespace platform;

void RegisterGrafuna(RegistryData& registry, const std::string& libraryPath) {
  registry.SetTypeLib({kGrafunaTypeLib, 1, 0, kGrafunaTypeLibName, libraryPath});
  registry.SetClass({ClsGrafuna::CLSID, "ClsGrafuna", kGrafunaTypeLib, libraryPath});
  registry.SetInterface({IClsGrafuna::IID, "_ClsGrafuna", kGrafunaTypeLib});
  registry.AddToCategory(kCommandCategory, ClsGrafuna::CLSID);
}

void UnregisterGrafuna(RegistryData& registry) {
  registry.RemoveClass(ClsGrafuna::CLSID);
  registry.RemoveInterface(IClsGrafuna::IID);
  registry.RemoveTypeLib(kGrafunaTypeLib);
}
