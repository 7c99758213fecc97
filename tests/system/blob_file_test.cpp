// Blob files: atomic saving (a failed save leaves the old file whole and no temporary file
// behind) and loading with its errors.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/system/persist.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class BlobFile : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    folder_ =
        fs::temp_directory_path() / ("blob-file-test-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed may have left a folder of the same name, since process ids are reused.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  // Lists hidden files and folders too, so a temporary file left beside the target shows up
  // whatever its name is.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.insert(entry.path().filename().string());
    return names;
  }

  static std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The error of a call, checked to be a file error that names the path.
  template <class F>
  static int32_t ErrorOf(F&& f, const std::string& path) {
    // Gives 0 when the call raises nothing. Exceptions of other types pass through and fail the
    // test.
    try {
      f();
    } catch (const Error& e) {
      EXPECT_NE(e.Description().find(path), std::string::npos) << e.Description();
      return e.Number();
    }
    return 0;
  }

  fs::path folder_;
};

// Bytes rise by 7 from the seed and wrap at 256: Content(3, 7) is 7, 14, 21. Contents of equal
// length with different seeds differ at each position, so old and new data cannot be confused.
std::vector<uint8_t> Content(size_t n, uint8_t seed) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
  return bytes;
}

TEST_F(BlobFile, SavesAndLoadsBack) {
  const std::string path = Path("set.obj");
  MemoryBlobStream blob;
  blob.Data() = Content(100000, 1);
  blob.SaveToFile(path);
  // The second content is much shorter than the first, so bytes left over from the 100000 would
  // show in the comparison.
  blob.Data() = Content(10, 2);
  blob.SaveToFile(path);  // over the old one
  MemoryBlobStream loaded;
  loaded.LoadFromFile(path);
  EXPECT_EQ(loaded.Data(), Content(10, 2));
  EXPECT_EQ(Entries(), (std::set<std::string>{"set.obj"}));

  MemoryBlobStream empty;
  empty.SaveToFile(path);
  // `loaded` still holds ten bytes here, so this also checks that loading an empty file clears the
  // earlier data.
  loaded.LoadFromFile(path);
  EXPECT_TRUE(loaded.Data().empty());
}

TEST_F(BlobFile, ReplacedFileKeepsItsPermissions) {
  const std::string path = Path("private.obj");
  WriteFileAtomically(path, Content(5, 0));
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  WriteFileAtomically(path, Content(6, 0));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(BlobFile, FailedSaveLeavesOldFileAndNoTemporaryFile) {
  const std::string old = Path("old.obj");
  WriteFileAtomically(old, Content(50, 3));
  fs::create_directory(folder_ / "folder");

  const std::string missingFolder = Path("missing/new.obj");
  const std::string aFolder = Path("folder");
  // An empty name yields the test folder itself with a trailing separator, a path without a file
  // name.
  const std::string noName = Path("");
  for (const std::string& path : {missingFolder, aFolder, noName})
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(path, Content(10, 4)); }, path), kErrFileIo)
        << path;
  EXPECT_EQ(Entries(), (std::set<std::string>{"old.obj", "folder"}));
  EXPECT_TRUE(fs::is_empty(folder_ / "folder"));
  EXPECT_EQ(ReadAll(old), Content(50, 3));
}

// The old 50 bytes fit under the limit of 100 and the new 5000 do not, so the failure comes during
// the write and not on opening the file.
TEST_F(BlobFile, WriteFailingHalfwayLeavesOldFileWhole) {
  const std::string path = Path("layer.obj");
  WriteFileAtomically(path, Content(50, 5));

  // The process may write files of 100 bytes at most: the write of the temporary file stops
  // halfway with EFBIG (instead of the signal).
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit oldLimit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
  rlimit small = oldLimit;
  // Only the soft limit is lowered: a process may raise it again up to the hard limit without
  // special rights.
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  int32_t error = 0;
  try {
    WriteFileAtomically(path, Content(5000, 6));
  } catch (const Error& e) {
    // The number is kept for later, so that the limit and the signal handler are restored before
    // the expectations run, whose output may itself go to a file.
    error = e.Number();
  }
  ::setrlimit(RLIMIT_FSIZE, &oldLimit);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(error, kErrFileIo);
  EXPECT_EQ(ReadAll(path), Content(50, 5));
  EXPECT_EQ(Entries(), (std::set<std::string>{"layer.obj"}));
}

TEST_F(BlobFile, LoadErrors) {
  const std::string missing = Path("missing.obj");
  const std::string aFolder = folder_.string();
  const std::string pipe = Path("pipe");
  // Nobody writes to this pipe, so an ordinary blocking open for reading would hang the test.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string huge = Path("huge.obj");
  {
    // Sparse: takes no room on the disk.
    std::ofstream(huge).close();
    // One byte over the limit, the smallest size that has to be refused.
    fs::resize_file(huge, MemoryBlobStream::kMaxFileSize + 1);
  }
  const struct {
    std::string path;
    int32_t error;
  } cases[] = {
      {missing, kErrFileNotFound},
      {aFolder, kErrFileIo},
      {pipe, kErrFileIo},  // refused at once, not waited on
      {huge, kErrFileIo},
  };
  for (const auto& c : cases) {
    MemoryBlobStream blob;
    // The blob starts with known bytes, so the check after the failed load shows that its old data
    // survived.
    blob.Data() = Content(3, 7);
    EXPECT_EQ(ErrorOf([&] { blob.LoadFromFile(c.path); }, c.path), c.error) << c.path;
    EXPECT_EQ(blob.Data(), Content(3, 7)) << c.path;
  }
}

}  // namespace
}  // namespace platform
