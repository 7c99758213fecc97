// Writes confined to a folder: below it they go, anywhere else they are refused, links
// resolved; outside a scope, and after it, writes go anywhere.
#include "platform/system/write_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/system/persist.h"
#include "tests/support/error_of.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing_support::ErrorOf;

TEST(WriteFolder, OnlyFilesBelowTheFolderAreWritten) {
  // The process ID keeps test processes running at the same time out of each other's folders; what
  // an earlier run left under the same ID is cleared first, since creating the link again would
  // throw.
  const fs::path root = fs::temp_directory_path() / ("write_folder_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "out" / "sub");
  fs::create_directories(root / "elsewhere");
  fs::create_directory_symlink(root / "elsewhere", root / "out" / "link");
  const struct {
    const char* name;
    // "out2" shares the leading characters of "out", so a plain comparison of text prefixes would
    // wrongly accept it; "out/link/g.txt" is below by name only, as the link's target is
    // "elsewhere".
    fs::path path;
    // What ErrorOf gives for the check: 0 where the path is accepted.
    int32_t error;
  } cases[] = {
      {"below", root / "out" / "a.txt", 0},
      {"below, in a folder", root / "out" / "sub" / "b.txt", 0},
      {"up and back in", root / "out" / "sub" / ".." / "c.txt", 0},
      {"up and out", root / "out" / ".." / "d.txt", kErrFileIo},
      {"a folder whose name begins alike", root / "out2" / "e.txt", kErrFileIo},
      {"elsewhere", root / "elsewhere" / "f.txt", kErrFileIo},
      {"through a link that leads out", root / "out" / "link" / "g.txt", kErrFileIo},
      {"the folder itself", root / "out", kErrFileIo},
  };
  {
    WriteFolderScope confined((root / "out").string());
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(ErrorOf([&] { CheckWritePath(c.path.string()); }), c.error);
    }
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomically((root / "elsewhere" / "h.txt").string(), {'h'}); }),
              kErrFileIo);
    // A refused write leaves nothing behind, not even a temporary file; a file made through the
    // link would show here too.
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
  }
  // The same path as refused above, so only the end of the scope makes the difference.
  WriteFileAtomically((root / "elsewhere" / "h.txt").string(), {'h'});
  EXPECT_TRUE(fs::exists(root / "elsewhere" / "h.txt"));
  fs::remove_all(root);
}

}  // namespace
}  // namespace platform
