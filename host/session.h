#pragma once
// A session of the host: the sample map opened in a document, the main dialog played with its
// design values, charts created and refreshed (writing the chart layer file), and the map
// exported to PNG and SVG.

#include <iosfwd>
#include <string>
#include <vector>

namespace host {

struct Options {
  std::string data = "samples/towns.geojson";
  std::string out = "out";
  std::string key = "NAME";
  std::vector<std::string> fields = {"POP_K", "SCHOOLS", "HOSPITALS", "PARKS", "LIBRARIES"};
  int width = 1600, height = 1300;  // map view, pixels
};

// Plays the session and prints what it made. Every output goes into the output folder under
// a name made safe; one that cannot be written is said so and the others are still written.
// Returns 0 when everything was made and nothing was shown to the user, 1 otherwise.
int RunSession(const Options& options, std::ostream& out);

}  // namespace host
