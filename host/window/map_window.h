#pragma once
// The host's main window: the map view and the page layout as two views of the document, a
// toolbar with the map tools and the buttons of the loaded commands, and a menu to open point
// datasets.

#include <QMainWindow>
#include <string>
#include <vector>

#include "host/window/map_view.h"
#include "platform/framework/command.h"
#include "platform/framework/framework.h"

class QActionGroup;
class QLabel;
class QTabWidget;
class QToolBar;

namespace host {

class MapWindow final : public QMainWindow {
 public:
  explicit MapWindow(platform::Ref<platform::Application> app, QWidget* parent = nullptr);
  ~MapWindow() override;
  MapWindow(const MapWindow&) = delete;
  MapWindow& operator=(const MapWindow&) = delete;

  // The command's button: its bitmap, caption and tool tip, enabled while the command says it
  // is; a click runs its OnClick.
  QAction* AddCommand(const platform::Ref<platform::ICommand>& command);
  // Reads a point dataset (any that OGR reads) into a new layer on top of the focus map; the
  // first layer sets the map's coordinate system, extent and reference scale. Raises as the
  // reader does.
  void OpenDataset(const std::string& path);
  // The menu's open command: asks for the dataset, tells the person when it cannot be read.
  void ChooseDataset();

  MapView* View() const { return mapView_; }
  PageView* Layout() const { return pageView_; }
  QToolBar* Tools() const { return toolbar_; }
  QAction* ToolAction(MapTool tool) const;
  // Shows the page layout (or the map) and makes it the document's active view.
  void ShowLayout(bool layout);

  // The status bar's fields: the map scale, the map coordinates under the mouse, and why the
  // map's picture lacks something.
  QLabel* ScaleField() const { return scale_; }
  QLabel* CursorField() const { return cursor_; }
  QLabel* ProblemField() const { return problem_; }

 private:
  void UpdateCommands();
  void UpdateStatus();
  // Shows the view the document makes active (a command that shows the layout, say).
  void FollowActiveView();
  platform::Ref<platform::Application> app_;
  MapView* mapView_ = nullptr;
  PageView* pageView_ = nullptr;
  QTabWidget* views_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QLabel* scale_ = nullptr;
  QLabel* cursor_ = nullptr;
  QLabel* problem_ = nullptr;
  std::vector<std::pair<QAction*, MapTool>> tools_;
  std::vector<std::pair<QAction*, platform::Ref<platform::ICommand>>> commands_;
};

}  // namespace host
