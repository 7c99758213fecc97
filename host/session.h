#pragma once
// The host's engine-only job (grafuna_host --engine-only): the sample map opened in a document,
// the chart engine run with the main dialog's design values and no dialog, charts created and
// refreshed (writing the chart layer file), the map exported to PNG and SVG, and the command's
// button shown and clicked. The main job, through the dialog, is host/main_job.h.

#include <iosfwd>
#include <string>
#include <vector>

namespace host {

struct Options {
  std::string data = "samples/towns.geojson";
  std::string out = "out";
  std::string registry;  // the host's registry file; the user's (UserRegistryFile) when empty
  std::string key = "NAME";
  std::vector<std::string> fields = {"POP_K", "SCHOOLS", "HOSPITALS", "PARKS", "LIBRARIES"};
  int width = 1600, height = 1300;  // map view, pixels
};

// Plays the session and prints what it made. Every output goes into the output folder under
// a name made safe; one that cannot be written is said so and the others are still written.
// Returns 0 when everything was made and nothing was shown to the user, 1 otherwise.
int RunSession(const Options& options, std::ostream& out);

}  // namespace host
