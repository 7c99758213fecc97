// Starting programs for the shell: an argument list reaches the program as it is, and a program
// that cannot be started says so.
#include "platform/framework/shell.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/error.h"
#include "tests/support/error_of.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// StartProcess returns the id of a child that the caller must wait for. The child is touch, which
// creates one file per argument, so the names found in the folder show exactly which arguments
// arrived.
TEST(StartProcess, PassesEveryArgumentAsItIsWithoutAShell) {
  const fs::path dir = fs::temp_directory_path() / ("shell_test_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Each of these would be split, expanded or run by a shell.
  const std::vector<std::string> names = {"two words",
                                          "a;touch pwned",
                                          "$(touch pwned)",
                                          "`touch pwned`",
                                          "*",
                                          "mailto:x?subject=a&body=b#c"};
  std::vector<std::string> arguments = {"touch"};
  for (const auto& name : names) arguments.push_back((dir / name).string());

  const pid_t pid = StartProcess(arguments);
  int status = 0;
  // The wait has to come before the folder is read, since touch may still be creating files until
  // it exits.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  std::vector<std::string> made;
  for (const auto& entry : fs::directory_iterator(dir)) made.push_back(entry.path().filename());
  // A directory is listed in no particular order, so both lists are sorted before they are
  // compared.
  std::sort(made.begin(), made.end());
  std::vector<std::string> expected = names;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(made, expected) << "one file per argument, and nothing run";
  // The name is relative: a touch run by a shell would have left the file in the working
  // directory, not in the test's folder.
  EXPECT_FALSE(fs::exists("pwned"));
  fs::remove_all(dir);
}

TEST(StartProcess, SaysWhenThereIsNoProgramToStart) {
  // An empty list has no program name at all and is an invalid call, while a name that leads to no
  // program is a missing file.
  EXPECT_EQ(testing_support::ErrorOf([] { StartProcess({}); }), kErrInvalidCall);
  EXPECT_EQ(testing_support::ErrorOf([] {
              StartProcess({"grafuna-no-such-opener", "x"});
            }),
            kErrFileNotFound);
  // The detached variant reports the same failure by returning false instead of raising, and its
  // caller gets no process id to wait for.
  EXPECT_FALSE(StartDetachedProcess({"grafuna-no-such-opener", "mailto:a@b"}));
  EXPECT_TRUE(StartDetachedProcess({"true"})) << "started, and reaped aside";
}

}  // namespace
