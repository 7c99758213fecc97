#pragma once
// The host's side of the command library: loading a component library at run time, its
// registration in the host's registry file, and the commands of a category made through their
// class factories, as the application finds and shows its buttons.

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/console_services.h"
#include "platform/framework/command.h"
#include "platform/framework/registry.h"

namespace host {

// A library loaded with dlopen, with its four entry points. It stays loaded for the life of
// the process: what it made (charts in the map, among others) may outlive every object the
// library counts.
class ComponentLibrary {
 public:
  // Raises 429 when the library cannot be loaded or lacks one of the entry points.
  explicit ComponentLibrary(const std::string& path);
  ComponentLibrary(const ComponentLibrary&) = delete;
  ComponentLibrary& operator=(const ComponentLibrary&) = delete;

  const std::string& Path() const { return path_; }
  // Raise the library's error when it fails.
  void RegisterServer() const;
  void UnregisterServer() const;
  platform::Ref<platform::IClassFactory> ClassObject(const platform::CLSID& clsid) const;
  bool CanUnloadNow() const;

 private:
  std::string path_;
  platform::DllGetClassObjectFunction getClassObject_ = nullptr;
  platform::DllCanUnloadNowFunction canUnloadNow_ = nullptr;
  platform::DllRegisterServerFunction registerServer_ = nullptr;
  platform::DllRegisterServerFunction unregisterServer_ = nullptr;
};

// The user's registry file of the host, apart from every output:
// $XDG_CONFIG_HOME/grafuna/registry.txt, or ~/.config/grafuna/registry.txt. Raises 5 when
// neither XDG_CONFIG_HOME nor HOME names a folder.
std::string UserRegistryFile();

// True when the registry lists a class of the category in the library at that path.
bool IsRegistered(const platform::RegistryData& registry, std::string_view category,
                  const std::string& libraryPath);

// Every class the registry lists in the category in one of `libraries`, the libraries the
// host loaded and registered itself, created through its class factory as a command. A class
// of any other library is not loaded: it is passed over, and said on `log` when one is given.
std::vector<platform::Ref<platform::ICommand>> CreateCommands(
    const platform::RegistryData& registry, std::string_view category,
    const std::vector<std::unique_ptr<ComponentLibrary>>& libraries, std::ostream* log = nullptr);

// The commands of a library as the application makes them at its start: the library loaded,
// registered in the host's registry file unless it is there already, and every
// command of "Sorvelsoft" created through its class factory and hooked to the application
// (OnCreate). Prints what it did; raises when any of it fails or no command is there.
struct LoadedCommands {
  std::vector<std::unique_ptr<ComponentLibrary>> libraries;
  std::vector<platform::Ref<platform::ICommand>> commands;
};
// Loads the library, registers it in the registry file unless it is listed there already,
// makes its commands of the category and hooks each to the application. Says what it did on
// `log` when one is given; raises what loading, registering or creating raises.
LoadedCommands LoadCommands(const platform::Ref<platform::Application>& app,
                            const std::string& libraryPath, const std::string& registryFile,
                            std::ostream* log = nullptr);

// The command's button as the application shows it: whether it is enabled, its caption and
// tool tip, printed, and its bitmap written as PNG into the output folder. False when it has
// no bitmap.
bool ShowButton(std::ostream& out, platform::ICommand& command, const std::string& outputFolder);

// The command library as the application shows it: its commands loaded (LoadCommands), each
// button shown (ShowButton), then a click when it is enabled. Prints what it did; false when
// anything but the click failed or showed a message.
bool ShowCommands(std::ostream& out, const platform::Ref<platform::Application>& app,
                  const std::string& outputFolder, const std::string& libraryPath,
                  const std::string& registryFile, ConsoleUserServices& services);

}  // namespace host
