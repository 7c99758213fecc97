// The host's main job: the command loaded and shown, then the person's session played.
#include "host/main_job.h"

#include <unistd.h>

#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <ostream>

#include "host/command_loader.h"
#include "host/console_services.h"
#include "host/outputs.h"
#include "host/session_player.h"

namespace host {

namespace {

using namespace platform;
namespace fs = std::filesystem;

// The files below a folder as they are now, to tell afterwards which ones the job wrote.
class FolderOutputs {
 public:
  explicit FolderOutputs(const fs::path& folder) : folder_(folder) {
    for (const fs::path& file : Files()) before_.emplace(file.string(), OutputCheck(file.string()));
  }
  // Each file written since, in path order, with its size.
  void Print(std::ostream& out) const {
    for (const fs::path& file : Files()) {
      const auto old = before_.find(file.string());
      if (old != before_.end() && !old->second.Written()) continue;
      std::error_code ec;
      out << "wrote " << file.string() << " (" << fs::file_size(file, ec) << " bytes)\n";
    }
  }

 private:
  std::vector<fs::path> Files() const {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file()) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
  }
  fs::path folder_;
  std::map<std::string, OutputCheck> before_;
};

// What the document holds at the end: the elements of each graphics sub-layer (a chart is one
// element) and the map view the pictures were drawn in.
void PrintDocument(std::ostream& out, const Application& app) {
  const auto& document = app.Document();
  const auto map = document ? document->FocusMap() : nullptr;
  if (!map) return;
  const auto& graphics = map->BasicGraphicsLayer();
  for (int32_t i = 0; i < graphics->Count(); ++i) {
    const auto layer = graphics->SubLayer(i);
    out << "sub-layer \"" << layer->Name() << "\": " << layer->ElementCount() << " elements\n";
  }
  const auto& t = *map->Screen()->DisplayTransformation();
  const auto shown = t.VisibleBounds();
  out << std::fixed << std::setprecision(3) << "map view: " << t.DeviceWidth() << " x "
      << t.DeviceHeight() << " pixels at 1:" << map->MapScale()
      << ", reference scale 1:" << map->ReferenceScale() << ", showing " << shown->XMin() << " "
      << shown->YMin() << " " << shown->XMax() << " " << shown->YMax() << "\n"
      << std::defaultfloat;
}

// "<file>: line <n>: <why>", as a compiler names a line; without the line when the file itself
// cannot be read.
std::string SessionErrorText(const std::string& file, const SessionError& e) {
  return e.Line() > 0 ? file + ": " + e.what() : e.Message();
}

int Job(const MainJobOptions& o, std::ostream& out, ConsoleUserServices& services) {
  const auto shown = [&] { return services.MessagesShown() + services.ReportsShown(); };
  bool ok = true;
  const auto fail = [&](const std::string& why) {
    out << "FAILED: " << why << "\n";
    ok = false;
  };

  // Read whole first: a line that cannot be read stops the job before anything is made.
  Session session;
  try {
    session = Session::Read(o.session);
  } catch (const SessionError& e) {
    fail(SessionErrorText(o.session, e));
    return 1;
  }
  fs::create_directories(o.out);
  const FolderOutputs outputs(o.out);

  // The application starts on an empty document and shows the command's button.
  auto app = New<Application>();
  // A person at a terminal sees a long load, chart run or export being made.
  if (::isatty(STDERR_FILENO)) ShowProgress(*app->StatusBar()->ProgressBar(), std::cerr);
  app->SetDocument(New<MxDocument>());
  LoadedCommands loaded = LoadCommands(app, o.library.empty() ? GRAFUNA_COMMAND_LIBRARY : o.library,
                                       o.registry.empty() ? UserRegistryFile() : o.registry, &out);
  Ref<ICommand> command = loaded.commands.front();
  for (const auto& each : loaded.commands)
    if (!ShowButton(out, *each, o.out)) ok = false;
  if (shown() > 0) fail("the command showed messages before its click");

  // The person's session; the button can be clicked only while it is enabled.
  SessionPlayer player(app, o.out);
  player.log = &out;
  player.ClickCommand = [&] {
    if (!command->Enabled())
      Raise(kErrInvalidCall, "grafuna_host", "the button " + command->Name() + " is disabled");
    command->OnClick();
  };
  try {
    player.Play(session);
  } catch (const SessionError& e) {
    fail(SessionErrorText(o.session, e));
  }
  PrintDocument(out, *app);

  // The command goes as the application closes: it unloads the dialog, quietly.
  const int beforeClose = shown();
  command = nullptr;
  loaded.commands.clear();
  if (shown() > beforeClose) fail("closing the command showed messages");
  outputs.Print(out);
  return ok ? 0 : 1;
}

}  // namespace

int RunMainJob(const MainJobOptions& options, std::ostream& out) {
  const int result = RunWithConsoleServices(
      out, options.out,
      [&](const Ref<ConsoleUserServices>& services) { return Job(options, out, *services); });
  out << (result == 0 ? "done" : "done, with failures") << "\n";
  return result;
}

}  // namespace host
