#pragma once
// What the library writes into the host's registry: its type library, its class with the
// class's own interface, and the class's membership in the command category.

#include <string>

#include "platform/framework/registry.h"

inline constexpr platform::GUID kGrafunaTypeLib =
    platform::MakeGuid("{46622929-277F-4E23-881F-E11A616AE755}");
inline constexpr const char* kGrafunaTypeLibName = "Grafuna_v9_4";
inline constexpr const char* kCommandCategory = "Sorvelsoft";

// Adds (or replaces) the library's entries, naming the library's path.
void RegisterGrafuna(platform::RegistryData& registry, const std::string& libraryPath);
// Takes them out; entries that are not there are no error.
void UnregisterGrafuna(platform::RegistryData& registry);
