// The host's main window.
#include "host/window/map_window.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <chrono>

#include "platform/carto/ogr_layer.h"
#include "platform/forms/qt/qt_convert.h"
#include "platform/forms/resources.h"

namespace host {

using namespace platform;

namespace {

constexpr int kCommandPollMs = 200;         // the application asks its commands on idle
constexpr int32_t kFileMustExist = 0x1000;  // the common dialog's flag

}  // namespace

MapWindow::MapWindow(Ref<Application> app, QWidget* parent)
    : QMainWindow(parent), app_(std::move(app)) {
  setWindowTitle("Grafuna");
  const Ref<MxDocument>& doc = app_->Document();
  mapView_ = new MapView(doc->FocusMap());
  pageView_ = new PageView(doc->PageLayout());
  views_ = new QTabWidget;
  // The order of these two calls fixes the tab indices: 0 is the map, 1 the layout. UpdateStatus,
  // FollowActiveView, ShowLayout and the currentChanged handler below compare against them.
  views_->addTab(mapView_, "Map");
  views_->addTab(pageView_, "Layout");
  views_->setTabPosition(QTabWidget::South);
  setCentralWidget(views_);
  connect(views_, &QTabWidget::currentChanged, this, [this](int i) { ShowLayout(i == 1); });

  QMenu* file = menuBar()->addMenu("&File");
  file->addAction("&Open dataset...", this, [this] { ChooseDataset(); });
  file->addSeparator();
  file->addAction("E&xit", this, [this] { close(); });

  toolbar_ = addToolBar("Tools");
  // The group is exclusive by default, so checking one tool unchecks the one before.
  auto* group = new QActionGroup(this);
  const std::pair<const char*, MapTool> tools[] = {
      {"Pan", MapTool::Pan},
      {"Zoom in", MapTool::ZoomIn},
      {"Zoom out", MapTool::ZoomOut},
      {"Select features", MapTool::SelectFeatures},
      {"Select elements", MapTool::SelectElements},
  };
  for (const auto& [name, tool] : tools) {
    QAction* a = toolbar_->addAction(name);
    a->setCheckable(true);
    // Pan matches the tool MapView starts with, so button and view agree before anything is
    // clicked.
    a->setChecked(tool == MapTool::Pan);
    group->addAction(a);
    connect(a, &QAction::triggered, this, [this, t = tool] { mapView_->SetTool(t); });
    tools_.emplace_back(a, tool);
  }
  toolbar_->addAction("Full extent", this, [this] { mapView_->ZoomToFullExtent(); });
  toolbar_->addSeparator();

  problem_ = new QLabel;
  cursor_ = new QLabel;
  scale_ = new QLabel;
  cursor_->setMinimumWidth(220);
  statusBar()->addWidget(problem_, 1);
  statusBar()->addPermanentWidget(cursor_);
  statusBar()->addPermanentWidget(scale_);
  // Set once the three labels exist, as UpdateStatus writes to them.
  mapView_->changed = [this] { UpdateStatus(); };
  UpdateStatus();

  // A long load, chart run or export shows its count in the status bar as it goes; the bar
  // is painted at once, as the task holds the event loop.
  app_->StatusBar()->ProgressBar()->Changed =
      [this, shown = false,
       last = std::chrono::steady_clock::time_point()](const StepProgressor& p) mutable {
        const auto now = std::chrono::steady_clock::now();
        // A task's first count shows at once, the next at most ten times a second.
        if (p.Visible && shown && now - last < std::chrono::milliseconds(100)) return;
        if (p.Visible) {
          statusBar()->showMessage(qt::Q(p.Text()));
          // Moves on only when a count is shown, so skipped counts do not delay the next one. With
          // counts at 0, 40 and 110 ms, the first and the last are shown.
          last = now;
        } else {
          // Hiding is not held back by the time limit above, so a finished task does not leave its
          // last count standing.
          statusBar()->clearMessage();
        }
        // Back to false once a task hides its bar, which lets the next task's first count through
        // at once.
        shown = p.Visible;
        statusBar()->repaint();
      };

  auto* poll = new QTimer(this);
  connect(poll, &QTimer::timeout, this, [this] {
    UpdateCommands();
    UpdateStatus();  // the scale may change through the map too
    FollowActiveView();
  });
  poll->start(kCommandPollMs);
  resize(1100, 800);
}

// The callback holds this window, while the progressor belongs to the application, which main
// keeps beyond the window.
MapWindow::~MapWindow() { app_->StatusBar()->ProgressBar()->Changed = nullptr; }

QAction* MapWindow::ToolAction(MapTool tool) const {
  for (const auto& [action, t] : tools_)
    if (t == tool) return action;
  return nullptr;
}

QAction* MapWindow::AddCommand(const Ref<ICommand>& command) {
  QAction* action = toolbar_->addAction(qt::Q(command->Caption()));
  action->setToolTip(qt::Q(command->Tooltip()));
  action->setStatusTip(qt::Q(command->Message()));
  if (auto bitmap = As<StdPicture>(PictureFromHandle(command->Bitmap())))
    action->setIcon(QIcon(qt::ToPixmap(*bitmap)));  // every colour of it shows
  // Redraw follows a failed click too, since the command may have changed the map before it raised
  // the error.
  connect(action, &QAction::triggered, this, [this, command] {
    try {
      command->OnClick();
    } catch (const Error& e) {
      UserServices()->MsgBox(e.Description(), msgbox::Critical, command->Caption());
    }
    mapView_->Redraw();
  });
  commands_.emplace_back(action, command);
  // Asked at once, so the new button does not wait for the next poll to get its state.
  UpdateCommands();
  return action;
}

void MapWindow::UpdateStatus() {
  scale_->setText(qt::Q(mapView_->ScaleText()));
  cursor_->setText(qt::Q(mapView_->CursorText()));
  // Why the picture shown lacks something: the map's or the page's.
  problem_->setText(
      qt::Q(views_->currentIndex() == 1 ? pageView_->Problem() : mapView_->Problem()));
}

// A command that raises an error when asked is disabled without a message, as this runs at every
// poll; it is asked again at the next one.
void MapWindow::UpdateCommands() {
  for (auto& [action, command] : commands_) {
    try {
      action->setEnabled(command->Enabled());
    } catch (const Error&) {
      action->setEnabled(false);
    }
  }
}

// Errors pass to the caller: main prints them and quits, ChooseDataset shows a box. The data is
// read before the map is touched, so a failed load leaves the map as it was.
void MapWindow::OpenDataset(const std::string& path) {
  const Ref<StepProgressor>& progressor = app_->StatusBar()->ProgressBar();
  // A destructor hides the progress bar on the error path as well as on return.
  struct HideAtEnd {
    const Ref<StepProgressor>& progressor;
    ~HideAtEnd() { progressor->Hide(); }
  } hideAtEnd{progressor};
  OgrPointLayer data = OpenOgrPointLayer(path, {}, progressor->Reporter("Loading " + path));
  const Ref<Map>& map = app_->Document()->FocusMap();
  // Taken before AddLayer, after which the count would no longer tell. Only the first dataset sets
  // the map's spatial reference, extent and reference scale; later ones are added to the view as
  // it stands.
  const bool first = map->LayerCount() == 0;
  if (first && data.spatialReference) map->SetSpatialReference(data.spatialReference);
  map->AddLayer(data.layer);
  if (first) {
    mapView_->ZoomToFullExtent();
    // Chart sizes in points hold at the scale the data is first shown at.
    map->SetReferenceScale(map->MapScale());
  }
  map->Refresh();
}

void MapWindow::ChooseDataset() {
  // Through the host's services, as every prompt of the system goes: a test answers it.
  FileDialogRequest request;
  request.save = false;
  request.flags = kFileMustExist;
  request.filter = "Point datasets|*.geojson;*.json;*.gpkg;*.shp;*.csv|All|*";
  request.title = "Open dataset";
  try {
    OpenDataset(UserServices()->FileDialog(request));
  } catch (const Error& e) {
    // Cancelling the prompt arrives as an error too, and is passed over silently.
    if (e.Number() != kErrCancel)
      UserServices()->MsgBox(e.Description(), msgbox::Exclamation, request.title);
  }
}

// Brings the tab in line when something other than the tabs, such as a command, has set the
// document's active view.
void MapWindow::FollowActiveView() {
  const Ref<MxDocument>& doc = app_->Document();
  const bool layout = doc->ActiveView() == Ref<IActiveView>(doc->PageLayout());
  if (views_->currentIndex() != (layout ? 1 : 0)) views_->setCurrentIndex(layout ? 1 : 0);
}

void MapWindow::ShowLayout(bool layout) {
  const Ref<MxDocument>& doc = app_->Document();
  if (layout) {
    doc->SetActiveView(doc->PageLayout());
  } else {
    doc->SetActiveView(doc->FocusMap());
  }
  // Changing the tab calls this method again through currentChanged; by then the index matches, so
  // it ends there.
  if (views_->currentIndex() != (layout ? 1 : 0)) views_->setCurrentIndex(layout ? 1 : 0);
}

}  // namespace host
