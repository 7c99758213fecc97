// Identifiers, the error object of the entry points, and the module path of a library.
#include "platform/framework/com.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "platform/framework/command.h"

namespace platform {

namespace {

// Hands out numbers that stand for pictures, keeps a pending error for each thread, formats
// identifiers and finds the file that code was loaded from. LeasePictureHandle takes the next
// number and enters the new lease in the table; the lease's destructor removes it, and
// PictureFromHandle looks it up in between. One mutex guards both the counter and the table.
// SetErrorInfo replaces the thread's error, and GetErrorInfo takes it out.
struct Handles {
  std::mutex mutex;
  int32_t last = 0;
  std::unordered_map<int32_t, const PictureHandleLease*> leases;
};

Handles& PictureHandles() {
  static Handles table;
  return table;
}

std::optional<Error>& PendingErrorInfo() {
  thread_local std::optional<Error> error;
  return error;
}

}  // namespace

std::string GuidToString(const GUID& id) {
  // 38 characters for the braces, hyphens and 32 digits, plus the closing null.
  char text[39];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(id.Data1), static_cast<unsigned>(id.Data2),
                static_cast<unsigned>(id.Data3), id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3],
                id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
  return text;
}

void SetErrorInfo(const Error& error) { PendingErrorInfo() = error; }

std::optional<Error> GetErrorInfo() {
  auto error = std::move(PendingErrorInfo());
  // A moved-from optional still counts as holding a value, so without this the next call would
  // return an emptied error.
  PendingErrorInfo().reset();
  return error;
}

// The interfaces' type information lives here once, so that both sides of a library boundary
// agree on it.
IClassFactory::~IClassFactory() = default;
ICommand::~ICommand() = default;

Ref<PictureHandleLease> LeasePictureHandle(const Ref<Object>& picture) {
  if (!picture) RaiseObjectNotSet();
  auto& table = PictureHandles();
  int32_t handle = 0;
  {
    std::lock_guard lock(table.mutex);
    // Tested before the increment, which would otherwise overflow. Counting starts at 1, so 0 is
    // never a handle.
    if (table.last == INT32_MAX) Raise(kErrOverflow, "PictureHandle", "Out of picture handles");
    handle = ++table.last;
  }
  // Made here, outside the lock, which its destructor takes when anything below fails.
  auto lease = New<PictureHandleLease>(PictureHandleLease::Key{}, picture, handle);
  std::lock_guard lock(table.mutex);
  table.leases.emplace(handle, lease.get());
  return lease;
}

PictureHandleLease::~PictureHandleLease() {
  auto& table = PictureHandles();
  std::lock_guard lock(table.mutex);
  // Does nothing when the handle was never entered, as when emplace failed.
  table.leases.erase(handle_);
}

Ref<Object> PictureFromHandle(int32_t handle) {
  auto& table = PictureHandles();
  // Held until the reference is copied out: a lease ending on another thread waits here in its
  // destructor, before its picture is released.
  std::lock_guard lock(table.mutex);
  const auto found = table.leases.find(handle);
  return found == table.leases.end() ? nullptr : found->second->Picture();
}

std::string ModulePathOf(const void* address) {
  Dl_info info{};
  if (::dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname)
    Raise(kErrInvalidCall, "component", "The library of this code cannot be found");
  std::error_code ec;
  auto path = std::filesystem::absolute(info.dli_fname, ec);
  return ec ? std::string(info.dli_fname) : path.lexically_normal().string();
}

}  // namespace platform
