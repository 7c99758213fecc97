// Starting the system's opener.
#include "platform/framework/shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/runtime/error.h"

extern char** environ;

namespace platform {

std::vector<std::string> OpenerArguments(const std::string& target) {
  return {std::string(kSystemOpener), target};
}

pid_t StartProcess(const std::vector<std::string>& arguments) {
  if (arguments.empty()) Raise(kErrInvalidCall, "StartProcess", "No program to start");
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int status = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (status != 0) {
    Raise(kErrFileNotFound, "StartProcess",
          "Cannot start " + arguments[0] + ": " + std::strerror(status));
  }
  return pid;
}

bool StartDetachedProcess(const std::vector<std::string>& arguments) {
  pid_t pid = 0;
  try {
    pid = StartProcess(arguments);
  } catch (const Error&) {
    return false;
  }
  // The caller goes on at once; the child's exit status is collected aside so that it does not
  // linger as a zombie.
  std::thread([pid] {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

bool SystemShellOpen(const std::string& target) {
  return StartDetachedProcess(OpenerArguments(target));
}

}  // namespace platform
