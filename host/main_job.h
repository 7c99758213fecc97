#pragma once
// The host's main job: the application as a person meets it. The command library is loaded,
// registered and its button shown on an empty document, as at the application's start; then a
// file of the person's actions (host/session_player.h) plays against the document, the dialogs
// and the user services, its "command" lines clicking the command's button.

#include <iosfwd>
#include <string>

namespace host {

struct MainJobOptions {
  std::string session = "samples/main_job.session";
  std::string out = "out";
  std::string library;   // the command library; the one built beside the host when empty
  std::string registry;  // the host's registry file; the user's (UserRegistryFile) when empty
};

// Plays the job and prints what it did: the command's button, each action as it plays and what
// it showed, then the charts of every chart sub-layer, the map view and each file written.
// Returns 0 when the session played through and nothing else showed a message, 1 otherwise; a
// line that fails is printed with its number and why.
int RunMainJob(const MainJobOptions& options, std::ostream& out);

}  // namespace host
