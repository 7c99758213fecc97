#pragma once
// The commands of the windowed host: the command library loaded, registered in the registry
// file unless it is there already, and its "Sorvelsoft" commands made and hooked to the
// application.

#include <memory>
#include <string>
#include <vector>

#include "host/command_loader.h"

namespace host {

struct LoadedCommands {
  std::vector<std::unique_ptr<ComponentLibrary>> libraries;  // kept loaded
  std::vector<platform::Ref<platform::ICommand>> commands;
};

// Raises what loading, registering or creating raises.
LoadedCommands LoadCommands(const platform::Ref<platform::Application>& app,
                            const std::string& libraryPath, const std::string& registryFile);

}  // namespace host
