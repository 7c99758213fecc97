#pragma once
// The files the host writes: names made from data kept inside the output folder, and the
// check that a step really wrote its file rather than leaving an old one in place.

#include <cstdint>
#include <optional>
#include <string>

namespace host {

// The name as a file name of its own: its last part after any "/" or "\", so that a name made
// from data ("../../x", "/abs/x") never leads out of the folder it is put in; "untitled" when
// nothing usable is left ("", ".", "..").
std::string SafeFileName(const std::string& name);

// Notes the file at a path when made; Written() tells whether the file there now is another
// one (a new file, or the old one rewritten) rather than the one noted, or none.
class OutputCheck {
 public:
  explicit OutputCheck(std::string path);
  const std::string& Path() const { return path_; }
  bool Written() const;

 private:
  struct Identity {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
    bool operator==(const Identity&) const = default;
  };
  static std::optional<Identity> IdentityOf(const std::string& path);
  std::string path_;
  std::optional<Identity> before_;
};

}  // namespace host
