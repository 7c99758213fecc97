// The folder writes are confined to.
#include "platform/system/write_folder.h"

#include <filesystem>

#include "platform/runtime/error.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// The folder in force, resolved; empty when writes go anywhere.
std::string& Folder() {
  static std::string folder;
  return folder;
}

fs::path Resolved(const std::string& path) {
  std::error_code ec;
  fs::path resolved = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? fs::absolute(path).lexically_normal() : resolved;
}

}  // namespace

WriteFolderScope::WriteFolderScope(const std::string& folder) : previous_(Folder()) {
  Folder() = Resolved(folder).string();
}

WriteFolderScope::~WriteFolderScope() { Folder() = previous_; }

void CheckWritePath(const std::string& path) {
  if (Folder().empty()) return;
  const fs::path folder(Folder()), target = Resolved(path);
  auto f = folder.begin(), t = target.begin();
  for (; f != folder.end() && t != target.end() && *f == *t; ++f, ++t) {
  }
  // Below: the whole folder is a prefix and something is left of the target.
  const bool below = (f == folder.end() || (std::next(f) == folder.end() && f->empty())) &&
                     t != target.end() && !t->empty();
  if (!below)
    Raise(kErrFileIo, "WriteFolder",
          "Cannot write '" + path + "': only files below the folder '" + Folder() +
              "' may be written");
}

}  // namespace platform
