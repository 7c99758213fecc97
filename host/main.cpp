// grafuna_host: plays the desktop GIS for the chart command. It loads the command library,
// registers it when needed, shows the command's button, then plays a file of a person's
// actions against the document and the dialogs (host/main_job.h). With --engine-only it runs
// the chart engine on a dataset with the main dialog's design values instead, without the
// dialog (host/session.h). Either prints what it made and exits non-zero when anything failed.
#include <iostream>
#include <string>

#include "host/main_job.h"
#include "host/session.h"

namespace {

void Usage() {
  std::cout << "usage: grafuna_host [--session FILE] [--out FOLDER] [--registry FILE]\n"
               "       grafuna_host --engine-only [--data POINT_DATASET] [--out FOLDER] "
               "[--registry FILE]\n"
               "  --session      the person's actions to play (default "
               "samples/main_job.session)\n"
               "  --out          the folder every file written goes to (default out)\n"
               "  --registry     the host's registry of command libraries (default "
               "$XDG_CONFIG_HOME/grafuna/registry.txt, or ~/.config/grafuna/registry.txt)\n"
               "  --engine-only  the charts made by the engine with the dialog's design values\n"
               "  --data         the point dataset of --engine-only (default "
               "samples/towns.geojson)\n";
}

struct Arguments {
  host::MainJobOptions job;
  host::Options engineOnly;
  bool useEngineOnly = false;
};

// False after printing the usage (for --help, or for arguments it does not know).
bool ParseArguments(int argc, char** argv, Arguments& a, bool& help) {
  bool sessionGiven = false, dataGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--engine-only") {
      a.useEngineOnly = true;
    } else if (arg == "--session" && i + 1 < argc) {
      a.job.session = argv[++i];
      sessionGiven = true;
    } else if (arg == "--data" && i + 1 < argc) {
      a.engineOnly.data = argv[++i];
      dataGiven = true;
    } else if (arg == "--out" && i + 1 < argc) {
      a.job.out = a.engineOnly.out = argv[++i];
    } else if (arg == "--registry" && i + 1 < argc) {
      a.job.registry = a.engineOnly.registry = argv[++i];
    } else {
      help = arg == "--help" || arg == "-h";
      Usage();
      return false;
    }
  }
  // Each option belongs to one of the two jobs.
  if (a.useEngineOnly ? sessionGiven : dataGiven) {
    Usage();
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  bool help = false;
  if (!ParseArguments(argc, argv, arguments, help)) return help ? 0 : 2;
  return arguments.useEngineOnly ? host::RunSession(arguments.engineOnly, std::cout)
                                 : host::RunMainJob(arguments.job, std::cout);
}
