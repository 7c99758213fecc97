/*
 * Loads a component library at run time and turns the classes listed for it in a registry file
 * into live commands. ShowCommands drives the whole path: LoadCommands loads the library,
 * registers it if needed, and creates and hooks the commands; then ShowButton prints each one
 * before its click. The library's normalised path ties the steps together, since both IsRegistered
 * and CreateCommands match registry entries to libraries by comparing that string. Failures travel
 * as raised errors up to ShowCommands, which prints them and returns false.
 */
#include "host/command_loader.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "platform/forms/picture.h"

namespace host {

using namespace platform;

namespace {

constexpr const char* kSource = "grafuna_host";
constexpr const char* kCommandCategory = "Sorvelsoft";

// F appears only as the return type, so it cannot be deduced and each caller names the function
// type. Nothing checks that type against the symbol, so it must match what the library exports.
template <class F>
F EntryPoint(void* library, const std::string& path, const char* name) {
  void* address = ::dlsym(library, name);
  if (!address)
    Raise(kErrCantCreateObject, kSource, "The library '" + path + "' has no entry point " + name);
  return reinterpret_cast<F>(address);
}

// The library's own error for a failed entry point, or one naming the result code.
[[noreturn]] void RaiseResult(HRESULT hr, const std::string& what) {
  // The library's own number and source are kept, and its text is put after `what`. The result
  // code is printed only when the library left no error record.
  if (auto error = GetErrorInfo())
    Raise(error->Number(), error->Source(), what + ": " + error->Description());
  // Eleven characters hold "0x", eight hex digits and the terminator, as in 0x80004005.
  char code[11];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
  Raise(kErrCantCreateObject, kSource, what + ": failed with " + code);
}

// A name the library chose, made safe as a file name in the output folder.
std::string FileNameOf(const std::string& name) {
  // Works byte by byte: "Chart.Bar 2" gives "Chart_Bar_2", and a letter that takes two bytes in
  // UTF-8 gives two underscores.
  std::string safe;
  for (const char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-';
    safe += plain ? c : '_';
  }
  return safe.empty() ? "command" : safe;
}

}  // namespace

// ---- ComponentLibrary -----------------------------------------------------------------------

ComponentLibrary::ComponentLibrary(const std::string& path) : path_(path) {
  ::dlerror();
  // RTLD_NOW resolves the library's symbols here, so that a missing one fails the load and not a
  // later call. RTLD_LOCAL keeps its symbols from resolving references in libraries loaded
  // afterwards.
  void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    // dlerror may return null, which must not be appended to a std::string.
    const char* why = ::dlerror();
    Raise(kErrCantCreateObject, kSource,
          "The library '" + path + "' cannot be loaded: " + (why ? why : "unknown reason"));
  }
  getClassObject_ = EntryPoint<DllGetClassObjectFunction>(library, path, "DllGetClassObject");
  canUnloadNow_ = EntryPoint<DllCanUnloadNowFunction>(library, path, "DllCanUnloadNow");
  registerServer_ = EntryPoint<DllRegisterServerFunction>(library, path, "DllRegisterServer");
  unregisterServer_ = EntryPoint<DllUnregisterServerFunction>(library, path, "DllUnregisterServer");
}

void ComponentLibrary::RegisterServer() const {
  // Drops an error record left by earlier work, so that RaiseResult cannot report it as the cause
  // of this failure. The other calls into the library begin the same way.
  GetErrorInfo();
  if (const HRESULT hr = registerServer_(); FAILED(hr))
    RaiseResult(hr, "The library '" + path_ + "' could not register itself");
}

void ComponentLibrary::UnregisterServer() const {
  GetErrorInfo();
  if (const HRESULT hr = unregisterServer_(); FAILED(hr))
    RaiseResult(hr, "The library '" + path_ + "' could not unregister itself");
}

Ref<IClassFactory> ComponentLibrary::ClassObject(const CLSID& clsid) const {
  GetErrorInfo();
  Ref<Object> object;
  const HRESULT hr = getClassObject_(&clsid, &IID_IClassFactory, &object);
  if (FAILED(hr))
    RaiseResult(hr, "The library '" + path_ + "' gives no factory of " + GuidToString(clsid));
  return Cast<IClassFactory>(object);
}

// Compares with S_OK because S_FALSE, the answer for a library still in use, is a success code too
// and would pass a FAILED test.
bool ComponentLibrary::CanUnloadNow() const { return canUnloadNow_() == S_OK; }

// ---- Commands -------------------------------------------------------------------------------

std::string UserRegistryFile() {
  namespace fs = std::filesystem;
  // An unset, empty or relative value falls through to the next choice: with XDG_CONFIG_HOME=conf
  // and HOME=/home/u the result is /home/u/.config/grafuna/registry.txt.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // The variable counts only as an absolute path, as the XDG base directories say.
  if (config && fs::path(config).is_absolute())
    return (fs::path(config) / "grafuna" / "registry.txt").string();
  if (home && fs::path(home).is_absolute())
    return (fs::path(home) / ".config" / "grafuna" / "registry.txt").string();
  Raise(kErrInvalidCall, kSource,
        "No folder for the host's registry: neither XDG_CONFIG_HOME nor HOME is set (give one "
        "with --registry)");
}

bool IsRegistered(const RegistryData& registry, std::string_view category,
                  const std::string& libraryPath) {
  for (const auto& clsid : registry.ClassesInCategory(category)) {
    const auto* entry = registry.FindClass(clsid);
    // The paths are compared as plain strings, so the caller must pass the same normalised form
    // that was registered. A listed class without an entry is skipped here, while CreateCommands
    // raises for it.
    if (entry && entry->library == libraryPath) return true;
  }
  return false;
}

std::vector<Ref<ICommand>> CreateCommands(
    const RegistryData& registry, std::string_view category,
    const std::vector<std::unique_ptr<ComponentLibrary>>& libraries, std::ostream* log) {
  std::vector<Ref<ICommand>> commands;
  for (const auto& clsid : registry.ClassesInCategory(category)) {
    const auto* entry = registry.FindClass(clsid);
    if (!entry)
      Raise(kErrCantCreateObject, kSource,
            "The category " + std::string(category) + " names the class " + GuidToString(clsid) +
                ", which the registry does not hold");
    // Whoever can write the registry file names libraries in it: only the host's own load.
    ComponentLibrary* library = nullptr;
    for (const auto& loaded : libraries)
      if (loaded->Path() == entry->library) library = loaded.get();
    if (!library) {
      if (log)
        *log << "passed over the class " << entry->name << " (" << GuidToString(clsid)
             << ") of the library '" << entry->library << "', which the host did not register\n";
      continue;
    }
    // The null argument means that no outer object aggregates the new command.
    const auto object = library->ClassObject(clsid)->CreateInstance(nullptr, ICommand::IID);
    commands.push_back(Cast<ICommand>(object));
  }
  return commands;
}

LoadedCommands LoadCommands(const Ref<Application>& app, const std::string& libraryPath,
                            const std::string& registryFile, std::ostream* log) {
  namespace fs = std::filesystem;
  // Gives one spelling to compare with the registry: "./lib/../lib/c.so" started from /work
  // becomes "/work/lib/c.so". Symbolic links are not resolved, so a link and its target count as
  // two libraries.
  const std::string library = fs::absolute(libraryPath).lexically_normal().string();
  // A bare name such as "registry.txt" has no parent, and create_directories must not be given an
  // empty path.
  if (fs::path(registryFile).has_parent_path())
    fs::create_directories(fs::path(registryFile).parent_path());
  // Must come before the first Registry::Read, which is given no path of its own.
  Registry::SetPath(registryFile);
  LoadedCommands loaded;
  // Loaded even when already registered, because CreateCommands makes classes only of libraries in
  // this list.
  loaded.libraries.push_back(std::make_unique<ComponentLibrary>(library));
  const bool registered = IsRegistered(Registry::Read(), kCommandCategory, library);
  if (!registered) loaded.libraries.front()->RegisterServer();
  if (log) {
    *log << "command library " << library << ": registered " << (registered ? "" : "now ") << "in "
         << registryFile << "\n";
  }
  // Reads the registry again, since RegisterServer may just have added the classes that the first
  // read lacked.
  loaded.commands = CreateCommands(Registry::Read(), kCommandCategory, loaded.libraries, log);
  // Also reached when the category has classes but all of them belong to other libraries and were
  // passed over.
  if (loaded.commands.empty())
    Raise(kErrCantCreateObject, kSource,
          "The registry holds no command of the category " + std::string(kCommandCategory));
  // Hooking waits until every command exists, so a failed creation leaves none of them hooked to
  // the application.
  for (const auto& command : loaded.commands) command->OnCreate(app);
  return loaded;
}

bool ShowButton(std::ostream& out, ICommand& command, const std::string& outputFolder) {
  namespace fs = std::filesystem;
  out << "command \"" << command.Name() << "\" (" << command.Category() << "): caption \""
      << command.Caption() << "\", tool tip \"" << command.Tooltip() << "\", "
      << (command.Enabled() ? "enabled" : "disabled") << "\n";
  // The result is null when the picture is not a StdPicture, and that is reported as a missing
  // bitmap.
  const auto bitmap = As<StdPicture>(PictureFromHandle(command.Bitmap()));
  if (!bitmap) {
    out << "FAILED: the command has no button bitmap\n";
    return false;
  }
  const auto png = fs::path(outputFolder) / (FileNameOf(command.Name()) + "_button.png");
  bitmap->Image().SavePng(png.string());
  out << "wrote " << png.string() << " (" << bitmap->Width() << " x " << bitmap->Height()
      << " pixels)\n";
  return true;
}

bool ShowCommands(std::ostream& out, const Ref<Application>& app, const std::string& outputFolder,
                  const std::string& libraryPath, const std::string& registryFile,
                  ConsoleUserServices& services) {
  const int shownBefore = services.MessagesShown() + services.ReportsShown();
  const auto shown = [&] { return services.MessagesShown() + services.ReportsShown(); };
  try {
    LoadedCommands loaded = LoadCommands(app, libraryPath, registryFile, &out);
    bool ok = true;
    for (auto& command : loaded.commands) {
      // ShowButton stands before `ok`, so that && cannot skip it: every button is still shown
      // after an earlier one has failed.
      ok = ShowButton(out, *command, outputFolder) && ok;
      if (shown() > shownBefore) {
        out << "FAILED: the command showed messages before its click\n";
        ok = false;
      }
      if (command->Enabled()) {
        // The click opens the main dialog; what it shows is printed, and judged by the
        // session played in the dialog.
        const int beforeClick = shown();
        // The count is read again after OnClick returns, so the difference is what this click
        // showed. It does not change `ok`.
        command->OnClick();
        out << "click: " << shown() - beforeClick << " message(s) shown\n";
      }
    }
    return ok;
  } catch (const Error& e) {
    out << "FAILED: error " << e.Number() << " (" << e.Source() << "): " << e.Description() << "\n";
  } catch (const std::exception& e) {
    out << "FAILED: " << e.what() << "\n";
  }
  return false;
}

}  // namespace host
