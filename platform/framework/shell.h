#pragma once
// Opening documents and links with the system's opener. Programs are started with an argument
// list and never through a shell, so that nothing in a target is read as a command.

#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The desktop's opener of documents and links.
inline constexpr std::string_view kSystemOpener = "xdg-open";

// The program and arguments that open the target: the opener, then the target as one argument.
std::vector<std::string> OpenerArguments(const std::string& target);

// Starts the program named by the first argument (looked up on PATH) with the arguments and
// returns its process id. Raises 5 for an empty list and 53 when the program cannot be started.
pid_t StartProcess(const std::vector<std::string>& arguments);

// Starts the program and does not wait for it: it is reaped when it ends. False when it cannot
// be started.
bool StartDetachedProcess(const std::vector<std::string>& arguments);

// What a desktop's user services do to open a target with the shell: the opener started on it.
bool SystemShellOpen(const std::string& target);

}  // namespace platform
