#pragma once
// Where the process may write. A host that plays a stranger's actions confines every file
// written to one folder, so that no answer, typed path, link or name taken from data leads a
// write out of it. Every writer of the platform asks before it writes.

#include <string>

namespace platform {

// While one lives, a file may be written only below the folder (links resolved). Scopes nest:
// the innermost holds.
class WriteFolderScope {
 public:
  explicit WriteFolderScope(const std::string& folder);
  ~WriteFolderScope();
  WriteFolderScope(const WriteFolderScope&) = delete;
  WriteFolderScope& operator=(const WriteFolderScope&) = delete;

 private:
  std::string previous_;
};

// Raises 75 when a write folder is in force and the path does not lie below it.
void CheckWritePath(const std::string& path);

}  // namespace platform
