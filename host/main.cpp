// grafuna_host: plays the desktop GIS for the chart command. It opens the sample map (a point
// dataset read through OGR into the focus map of a document), plays the main dialog with its
// design values, creates the charts, refreshes them keeping their placement while writing the
// chart layer file, and exports the map to PNG and SVG. It prints what it made and exits
// non-zero when anything failed: a message or error report shown, a chart or a file missing.
#include <iostream>
#include <string>

#include "host/session.h"

namespace {

using host::Options;

void Usage() {
  std::cout << "usage: grafuna_host [--data POINT_DATASET] [--out FOLDER]\n"
               "  --data  a point dataset OGR reads (default samples/towns.geojson)\n"
               "  --out   the folder the chart layer file and the map pictures go to "
               "(default out)\n";
}

// False after printing the usage (for --help, or for arguments it does not know).
bool ParseArguments(int argc, char** argv, Options& o, bool& help) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--data" || a == "--out") && i + 1 < argc) {
      (a == "--data" ? o.data : o.out) = argv[++i];
    } else {
      help = a == "--help" || a == "-h";
      Usage();
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  bool help = false;
  if (!ParseArguments(argc, argv, options, help)) return help ? 0 : 2;
  return host::RunSession(options, std::cout);
}
