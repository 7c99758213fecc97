// Output file names and the check that an output was written.
#include "host/outputs.h"

#include <sys/stat.h>

namespace host {

std::string SafeFileName(const std::string& name) {
  // Both separators count on any platform: "a/b\c.png" gives "c.png", and "charts/" leaves
  // nothing, so "untitled".
  const size_t separator = name.find_last_of("/\\");
  std::string last = separator == std::string::npos ? name : name.substr(separator + 1);
  if (last.empty() || last == "." || last == "..") return "untitled";
  return last;
}

// IdentityOf reads the member, not the moved-from argument; this relies on path_ being declared
// before before_.
OutputCheck::OutputCheck(std::string path) : path_(std::move(path)), before_(IdentityOf(path_)) {}

bool OutputCheck::Written() const {
  const auto now = IdentityOf(path_);
  // With no file noted earlier, any file there now differs from the empty optional and counts as
  // written.
  return now && now != before_;
}

std::optional<OutputCheck::Identity> OutputCheck::IdentityOf(const std::string& path) {
  struct stat info {};
  // A folder counts as no file.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return Identity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                  static_cast<uint64_t>(info.st_size), static_cast<int64_t>(info.st_mtim.tv_sec),
                  static_cast<int64_t>(info.st_mtim.tv_nsec)};
}

}  // namespace host
