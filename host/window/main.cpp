// grafuna_window: the desktop GIS in a real window. It opens a point dataset in the map view,
// loads the command library and shows the command's button in the toolbar; the command's
// dialogs show as windows, and message boxes, file prompts and selectors wait for the person.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <iostream>

#include "host/command_loader.h"
#include "host/window/map_window.h"
#include "platform/forms/qt/form_view.h"
#include "platform/forms/qt/qt_convert.h"
#include "platform/forms/qt/user_services.h"

namespace {

using namespace platform;

struct Options {
  std::string data;
  std::string library = GRAFUNA_COMMAND_LIBRARY;
  std::string registry;    // the user's (host::UserRegistryFile) when empty
  std::string screenshot;  // write the window's first picture there, then quit
};

bool ParseArguments(const QStringList& args, Options& o) {
  for (int i = 1; i < args.size(); ++i) {
    const QString a = args[i];
    if ((a == "--data" || a == "--library" || a == "--registry" || a == "--screenshot") &&
        i + 1 < args.size()) {
      std::string& slot = a == "--data"       ? o.data
                          : a == "--library"  ? o.library
                          : a == "--registry" ? o.registry
                                              : o.screenshot;
      slot = qt::S(args[++i]);
    } else {
      std::cout << "usage: grafuna_window [--data POINT_DATASET] [--library PATH]"
                   " [--registry FILE] [--screenshot PNG]\n"
                   "  --data        a point dataset OGR reads, opened in the map view\n"
                   "  --registry    the host's registry of command libraries (default "
                   "$XDG_CONFIG_HOME/grafuna/registry.txt, or ~/.config/grafuna/registry.txt)\n"
                   "  --library     the command library (default the one built with it)\n"
                   "  --screenshot  writes the window's first picture as PNG and quits\n";
      return a == "--help" || a == "-h";
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  Options o;
  if (!ParseArguments(application.arguments(), o)) return 2;
  if (application.arguments().contains("--help") || application.arguments().contains("-h"))
    return 0;

  // The forms as windows, their modal shows waiting for the person, the real services.
  qt::FormView view;
  SetModalRunner(std::make_shared<qt::ModalRunner>(view));
  SetUserServices(New<qt::UserServices>());

  auto app = New<Application>();
  app->SetDocument(New<MxDocument>());
  host::MapWindow window(app);
  if (!o.data.empty()) {
    try {
      window.OpenDataset(o.data);
    } catch (const Error& e) {
      std::cerr << "cannot open " << o.data << ": " << e.Description() << "\n";
      return 1;
    }
  }
  host::LoadedCommands loaded;
  try {
    loaded = host::LoadCommands(app, o.library,
                                o.registry.empty() ? host::UserRegistryFile() : o.registry);
    for (auto& command : loaded.commands) window.AddCommand(command);
  } catch (const Error& e) {
    QMessageBox::warning(&window, "Grafuna",
                         "The command library did not load: " + qt::Q(e.Description()));
  }
  window.show();
  if (!o.screenshot.empty()) {
    QTimer::singleShot(500, &window, [&] {
      const std::filesystem::path file(o.screenshot);
      std::error_code ignored;
      if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
      if (window.grab().save(qt::Q(o.screenshot))) {
        std::cout << "wrote " << o.screenshot << "\n";
        application.quit();
      } else {
        std::cerr << "cannot write " << o.screenshot << "\n";
        application.exit(1);
      }
    });
  }
  const int rc = application.exec();
  SetModalRunner(nullptr);
  return rc;
}
