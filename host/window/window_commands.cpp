// Loading the command library for the windowed host.
#include "host/window/window_commands.h"

#include <filesystem>

namespace host {

using namespace platform;

// Returns the libraries together with the commands made from them, so the caller keeps both in one
// object.
LoadedCommands LoadCommands(const Ref<Application>& app, const std::string& libraryPath,
                            const std::string& registryFile) {
  namespace fs = std::filesystem;
  constexpr const char* category = "Sorvelsoft";
  // The registration check compares by path, so "bin/../a.dll" and "a.dll" from one working
  // directory must give the same text.
  const std::string library = fs::absolute(libraryPath).lexically_normal().string();
  if (fs::path(registryFile).has_parent_path())
    fs::create_directories(fs::path(registryFile).parent_path());
  Registry::SetPath(registryFile);
  LoadedCommands loaded;
  loaded.libraries.push_back(std::make_unique<ComponentLibrary>(library));
  if (!IsRegistered(Registry::Read(), category, library))
    loaded.libraries.front()->RegisterServer();
  // The registry is read again, because RegisterServer may have run since the read above.
  loaded.commands = CreateCommands(Registry::Read(), category, loaded.libraries);
  for (auto& command : loaded.commands) command->OnCreate(app);
  return loaded;
}

}  // namespace host
