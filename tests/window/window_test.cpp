// The host's window on the sample map, as a person uses it: the map view shows the features
// and the charts the display draws, its tools pan, zoom and select, the toolbar carries the
// command's button, and the layout view shows the page. Pictures are probed by their pixels;
// the map's picture is written beside the test.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>
#include <optional>
#include <tuple>

#include "engine/chart_run.h"
#include "engine/placement.h"
#include "engine/state.h"
#include "host/command_loader.h"
#include "host/dialog_values/chart_dialog_values.h"
#include "host/window/map_window.h"
#include "platform/carto/layers.h"
#include "platform/display/drawable_limits.h"
#include "platform/forms/form_picture.h"
#include "platform/forms/person.h"
#include "platform/forms/qt/form_view.h"
#include "platform/runtime/vb.h"

namespace {

using namespace platform;

constexpr const char* kFields[] = {"POP_K", "SCHOOLS", "HOSPITALS"};
constexpr int32_t kBarColors[] = {RGB(215, 48, 39), RGB(69, 117, 180), RGB(102, 189, 99)};

// Whether a pixel near the colour lies in the box: the layout view shows the page scaled
// smoothly, which blends colours at their edges.
bool FindsNear(const QImage& image, QRect box, int32_t rgb, int tolerance = 12) {
  const QColor wanted(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  box = box.intersected(image.rect());
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - wanted.red()) <= tolerance &&
          std::abs(c.green() - wanted.green()) <= tolerance &&
          std::abs(c.blue() - wanted.blue()) <= tolerance)
        return true;
    }
  return false;
}

class Window : public ::testing::Test {
 protected:
  explicit Window(bool openSample = true) {
    SetModalRunner(std::make_shared<qt::ModalRunner>(view));
    app->SetDocument(New<MxDocument>());
    window = std::make_unique<host::MapWindow>(app);
    if (openSample) window->OpenDataset(GRAFUNA_SAMPLES "/towns.geojson");
    window->move(0, 0);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTest::qWait(50);
  }
  ~Window() override {
    loaded.commands.clear();  // each takes its dialog with it
    Plotvik::DetachEngine();
    window.reset();
    SetModalRunner(nullptr);
  }
  Map& TheMap() { return *app->Document()->FocusMap(); }
  Ref<FeatureLayer> Towns() { return As<FeatureLayer>(TheMap().Layer(0)); }
  // Where a feature is in the view, in pixels.
  QPoint PixelOf(const Feature& f) {
    auto p = As<Point>(f.ShapeRef());
    double x = 0, y = 0;
    TheMap().Screen()->DisplayTransformation()->FromMapPoint(p->X(), p->Y(), x, y);
    return QPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
  }
  std::vector<Ref<Feature>> Features() {
    std::vector<Ref<Feature>> all;
    auto cursor = Towns()->SearchDisplayTable(nullptr, false);
    while (auto f = cursor->NextFeature()) all.push_back(f);
    return all;
  }
  // The charts of the towns, as the command's OK makes them: three fields, east of each town.
  void MakeCharts() {
    dialog.key = "NAME";
    Plotvik::AttachEngine(app, &dialog);
    auto symbols = New<SymbolArray>();
    for (int32_t rgb : kBarColors) {
      auto fill = New<SimpleFillSymbol>();
      auto color = New<RgbColor>();
      color->SetRGB(rgb);
      fill->SetColor(color);
      symbols->AddSymbol(fill);
    }
    Plotvik::PlotviksGraphElement(Towns(), Plotvik::kPlaceEast, false, false,
                                  {std::begin(kFields), std::end(kFields)}, symbols);
    QTest::qWait(250);  // the view sees the map refreshed
  }
  void Drag(QPoint from, QPoint to) {
    QWidget* v = window->View();
    QTest::mousePress(v, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, v->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(v, &move);
    QTest::mouseRelease(v, Qt::LeftButton, {}, to);
  }
  void Use(host::MapTool tool) { window->ToolAction(tool)->trigger(); }
  // The command library loaded as the program loads it, its command's button on the toolbar.
  QToolButton* LoadTheCommand() {
    loaded = host::LoadCommands(app, GRAFUNA_COMMAND_LIBRARY,
                                registry.filePath("registry.txt").toStdString());
    EXPECT_EQ(loaded.commands.size(), 1u);
    if (loaded.commands.size() != 1) return nullptr;
    QAction* action = window->AddCommand(loaded.commands.front());
    return qobject_cast<QToolButton*>(window->Tools()->widgetForAction(action));
  }
  // How many towns have a bar of each colour in the picture, east of them.
  int ChartedTowns(const QImage& picture, const std::vector<Ref<Feature>>& towns,
                   const std::vector<int32_t>& colors);

  // The page at 96 dots per inch (A4: 794 x 1123 pixels); the map's frame lies 1 cm inside
  // its edges, and the map's centre is the frame's.
  QSize PageSize() {
    const auto& t = *app->Document()->PageLayout()->Screen()->DisplayTransformation();
    return QSize(t.DeviceWidth(), t.DeviceHeight());
  }
  static QRectF PageFrame() { return QRectF(QPointF(37.8, 37.8), QPointF(755.9, 1085.2)); }
  // Where a pixel of the page shows in the layout view.
  QPoint OnLayout(QPointF pagePixel) {
    const QRect area = window->Layout()->PageArea();
    const QSize page = PageSize();
    return QPoint(area.left() + static_cast<int>(pagePixel.x() * area.width() / page.width()),
                  area.top() + static_cast<int>(pagePixel.y() * area.height() / page.height()));
  }
  QRect OnLayout(QRectF pageBox) {
    return QRect(OnLayout(pageBox.topLeft()), OnLayout(pageBox.bottomRight()));
  }
  // The frame's border: ink on each of its four sides, white in the margin outside it.
  bool FindsFrame(const QImage& layout) {
    const QRectF f = PageFrame();
    const QPointF sides[] = {{f.left(), f.center().y()},
                             {f.right(), f.center().y()},
                             {f.center().x(), f.top()},
                             {f.center().x(), f.bottom()}};
    bool all = true;
    for (const QPointF& side : sides) {
      bool ink = false;
      const QPoint at = OnLayout(side);
      for (int d = -2; d <= 2; ++d)
        for (int e = -2; e <= 2; ++e)
          ink = ink || layout.pixelColor(at + QPoint(d, e)).red() < 0xB0;
      all = all && ink;
    }
    return all;
  }
  // How many towns whose charts lie in the frame show bars of each colour there, east of the
  // town.
  int ChartedTownsOnLayout(const QImage& layout,
                           const std::vector<int32_t>& colors = {std::begin(kBarColors),
                                                                 std::end(kBarColors)}) {
    const auto& t = *TheMap().Screen()->DisplayTransformation();
    const QSize page = PageSize();
    int inFrame = 0, charted = 0;
    for (const auto& f : Features()) {
      const QPoint at = PixelOf(*f);
      const QPointF onPage(page.width() / 2.0 + at.x() - t.DeviceWidth() / 2.0,
                           page.height() / 2.0 + at.y() - t.DeviceHeight() / 2.0);
      const QRectF chart(onPage + QPointF(0, -60), QSizeF(80, 70));
      if (!PageFrame().contains(chart)) continue;
      ++inFrame;
      bool all = true;
      for (int32_t rgb : colors) all = all && FindsNear(layout, OnLayout(chart), rgb);
      charted += all ? 1 : 0;
    }
    EXPECT_GE(inFrame, 10) << "towns in the frame";
    return charted;
  }

  ScopedScriptedServices services;
  qt::FormView view;
  Ref<Application> app = New<Application>();
  Plotvik::ChartDialogValues dialog;
  std::unique_ptr<host::MapWindow> window;
  QTemporaryDir registry;
  host::LoadedCommands loaded;
};

bool Dark(QColor c) { return c.red() < 0x80 && c.green() < 0x80 && c.blue() < 0x80; }

// Whether a pixel of the colour lies in the box.
bool Finds(const QImage& image, QRect box, int32_t rgb) {
  const QColor wanted(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  box = box.intersected(image.rect());
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (image.pixelColor(x, y) == wanted) return true;
  return false;
}

int Window::ChartedTowns(const QImage& picture, const std::vector<Ref<Feature>>& towns,
                         const std::vector<int32_t>& colors) {
  int charted = 0;
  for (const auto& f : towns) {
    const QPoint at = PixelOf(*f);
    const QRect east(at.x(), at.y() - 60, 80, 70);
    bool all = true;
    for (int32_t rgb : colors) all = all && Finds(picture, east, rgb);
    charted += all ? 1 : 0;
  }
  return charted;
}

// What the screen shows where the widget is: other windows over it included.
QImage Screenshot(QWidget* w) {
  const QPoint at = w->mapToGlobal(QPoint(0, 0));
  return w->screen()
      ->grabWindow(0, at.x(), at.y(), w->width(), w->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// A click on the menu bar's menu, then on its item.
void ChooseMenu(QMenuBar* bar, const QString& menu, const QString& item) {
  QAction* top = nullptr;
  for (QAction* a : bar->actions())
    if (a->text() == menu) top = a;
  ASSERT_TRUE(top && top->menu()) << menu.toStdString();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
  QMenu* popup = top->menu();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
  QAction* chosen = nullptr;
  for (QAction* a : popup->actions())
    if (a->text() == item) chosen = a;
  ASSERT_TRUE(chosen) << item.toStdString();
  QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(chosen).center());
}

// A click on the combo box's arrow opens its list; a click on the row chooses it.
void ChooseInList(QComboBox* combo, const QString& text) {
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.editable = combo->isEditable();
  option.subControls = QStyle::SC_All;
  const QRect arrow =
      combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
  QTest::mouseClick(combo, Qt::LeftButton, {}, arrow.center());
  QAbstractItemView* list = combo->view();
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); })) << text.toStdString();
  // The list takes no release as a choice right after it opened.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  const int row = combo->findText(text);
  ASSERT_GE(row, 0) << text.toStdString();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualRect(list->model()->index(row, 0)).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); })) << text.toStdString();
}

// The fill colours of the bars of the layer's first chart, in field order.
std::vector<int32_t> BarColors(const GraphicsSubLayer& charts) {
  std::vector<int32_t> colors;
  for (const auto& element : charts.Elements()) {
    auto group = As<GroupElement>(element);
    if (!group || group->ElementCount() == 0) continue;
    auto marker = As<MarkerElement>(group->Element(0));
    auto bars = marker ? As<ISymbolArray>(marker->Symbol()) : nullptr;
    if (!bars) continue;
    for (int32_t i = 0; i < bars->SymbolCount(); ++i)
      if (auto fill = As<IFillSymbol>(bars->Symbol(i))) colors.push_back(fill->Color()->RGB());
    break;
  }
  return colors;
}

TEST_F(Window, TheMapViewShowsTheTownsAndTheirCharts) {
  QImage before = window->View()->Picture();
  const auto towns = Features();
  ASSERT_EQ(towns.size(), 40u);
  for (const auto& f : towns) EXPECT_TRUE(Dark(before.pixelColor(PixelOf(*f)))) << f->OID();
  for (int32_t rgb : kBarColors) EXPECT_FALSE(Finds(before, before.rect(), rgb));

  MakeCharts();
  QImage after = window->View()->Picture();
  after.save("window_map.png");
  // Each town's chart stands east of it, its bars in the fields' colours.
  const int charted = ChartedTowns(after, towns, {std::begin(kBarColors), std::end(kBarColors)});
  // Neighbouring charts may hide one another's bars; most stand free.
  EXPECT_GE(charted, 30);
}

// A long task shows its count in the window's status bar as it goes, painted at once, and
// the bar is cleared when it ends.
TEST_F(Window, TheStatusBarShowsTheChartRunsCount) {
  const auto& progressor = app->StatusBar()->ProgressBar();
  auto show = progressor->Changed;
  std::vector<std::string> seen;
  progressor->Changed = [&](const StepProgressor& p) {
    show(p);
    seen.push_back(window->statusBar()->currentMessage().toStdString());
    if (seen.size() == 20) Screenshot(window.get()).save("window_status_bar.png");
  };
  MakeCharts();
  progressor->Changed = show;
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "Creating charts: 0 of 40");
  EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
}

TEST_F(Window, ThePanAndZoomToolsMoveTheView) {
  auto& t = *TheMap().Screen()->DisplayTransformation();
  const QPoint centre = window->View()->rect().center();
  double x0 = 0, y0 = 0;
  t.ToMapPoint(centre.x(), centre.y(), x0, y0);
  Use(host::MapTool::Pan);
  Drag(centre, centre + QPoint(100, 0));
  double x1 = 0, y1 = 0;
  t.ToMapPoint(centre.x() + 100, centre.y(), x1, y1);
  EXPECT_NEAR(x1, x0, 1e-6 * std::abs(x0) + 1);  // what was at the centre moved with the mouse

  const double scale = t.Scale();
  QWheelEvent wheel(QPointF(centre), QPointF(window->View()->mapToGlobal(centre)), QPoint(),
                    QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(window->View(), &wheel);
  EXPECT_NEAR(t.Scale(), scale / 1.25, scale * 1e-9);

  Use(host::MapTool::ZoomOut);
  QTest::mouseClick(window->View(), Qt::LeftButton, {}, centre);
  EXPECT_NEAR(t.Scale(), scale / 1.25 * 2, scale * 1e-9);
}

// The pixel nearest `near` whose neighbours all have the colour: a point inside a bar.
std::optional<QPoint> InsideOf(const QImage& image, QPoint near, int32_t rgb) {
  const QColor wanted(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  for (int r = 0; r < 80; ++r) {
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        const QPoint at = near + QPoint(dx, dy);
        bool all = true;
        for (int y = -2; y <= 2 && all; ++y)
          for (int x = -2; x <= 2 && all; ++x) {
            const QPoint p = at + QPoint(x, y);
            all = image.rect().contains(p) && image.pixelColor(p) == wanted;
          }
        if (all) return at;
      }
    }
  }
  return std::nullopt;
}

QColor Qc(int32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// The scale the status bar shows ("1:12,500").
double ShownScale(const QLabel* field) {
  QString text = field->text();
  EXPECT_TRUE(text.startsWith("1:")) << text.toStdString();
  return text.mid(2).remove(',').toDouble();
}

// Zooming as a person does: a click of the zoom-in tool zooms in by 2 about the point clicked
// (three times over a chart), a drag zooms to the box, the zoom-out tool zooms out by 2 and by
// a box, the wheel zooms about the mouse up to the scale's bound; after each step the chart
// under the mouse is drawn there and the status bar shows the scale. An element that cannot be
// drawn is told in the status bar and costs nothing else.
TEST_F(Window, TheZoomToolsZoomAboutTheMouseAndTheChartsStayDrawn) {
  MakeCharts();
  auto& t = *TheMap().Screen()->DisplayTransformation();
  QWidget* v = window->View();
  const QImage first = window->View()->Picture();
  const auto towns = Features();
  const int32_t red = kBarColors[0];
  // A point well inside the red bar of the town nearest the centre.
  std::optional<QPoint> bar;
  for (int i = 0; i < static_cast<int>(towns.size()) && !bar; ++i)
    bar = InsideOf(first, PixelOf(*towns[static_cast<size_t>(i)]) + QPoint(8, -8), red);
  ASSERT_TRUE(bar);
  const QPoint at = *bar;
  double mx = 0, my = 0;
  t.ToMapPoint(at.x(), at.y(), mx, my);
  // The map point under the mouse: where it is now in the view, and its colour there.
  const auto where = [&] {
    double px = 0, py = 0;
    t.FromMapPoint(mx, my, px, py);
    return QPoint(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
  };
  const auto check = [&](const char* step, double scale) {
    SCOPED_TRACE(step);
    QTest::qWait(20);
    const QImage picture = window->View()->Picture();
    if (std::string(step) == "box") picture.save("window_zoomed_to_box.png");
    if (std::string(step) == "zoom-out box") window->grab().save("window_zoomed_out.png");
    if (scale == host::MapView::kMinScale) picture.save("window_at_1_1.png");
    EXPECT_NEAR(t.Scale(), scale, scale * 1e-9);
    EXPECT_NEAR(ShownScale(window->ScaleField()), scale, 0.5 + scale * 1e-9);
    const QPoint now = where();
    ASSERT_TRUE(picture.rect().contains(now));
    EXPECT_EQ(picture.pixelColor(now), Qc(red));
    // The whole chart, while the zoom leaves it small enough to fit in the view.
    if (scale * 4 >= TheMap().ReferenceScale()) {
      for (int32_t rgb : kBarColors) EXPECT_TRUE(Finds(picture, picture.rect(), rgb)) << rgb;
    }
  };

  Use(host::MapTool::ZoomIn);
  double scale = t.Scale();
  for (const char* step : {"first click", "second click", "third click"}) {
    QTest::mouseClick(v, Qt::LeftButton, {}, where());
    scale /= 2;
    check(step, scale);
  }
  EXPECT_EQ(where(), at);  // the point clicked stayed under the mouse
  // A small shake of the hand is still a click.
  Drag(where(), where() + QPoint(2, 1));
  scale /= 2;
  check("a click that moved two pixels", scale);
  // A box around the point: it fills the view, the point comes to the centre.
  const QPoint p = where();
  Drag(p - QPoint(50, 40), p + QPoint(50, 40));
  scale *= std::max(100.0 / v->width(), 80.0 / v->height());
  check("box", scale);
  EXPECT_LE((where() - v->rect().center()).manhattanLength(), 2);

  Use(host::MapTool::ZoomOut);
  QTest::mouseClick(v, Qt::LeftButton, {}, where());
  scale *= 2;
  check("zoom-out click", scale);
  const QRect box(where() - QPoint(v->width() / 8, v->height() / 8), v->size() / 4);
  Drag(box.topLeft(), box.bottomRight());
  scale *= std::max(static_cast<double>(v->width()) / box.width(),
                    static_cast<double>(v->height()) / box.height());
  check("zoom-out box", scale);

  // The wheel, far past the largest scale: it stops at 1:1, and the chart still shows.
  QWheelEvent wheel(QPointF(where()), QPointF(v->mapToGlobal(where())), QPoint(),
                    QPoint(0, 120 * 200), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(v, &wheel);
  check("the wheel to 1:1", host::MapView::kMinScale);
  Use(host::MapTool::ZoomIn);
  QTest::mouseClick(v, Qt::LeftButton, {}, where());
  check("a click at 1:1", host::MapView::kMinScale);
  EXPECT_TRUE(window->ProblemField()->text().isEmpty())
      << window->ProblemField()->text().toStdString();

  // The mouse's map coordinates in the status bar.
  QMouseEvent move(QEvent::MouseMove, v->rect().center(), v->mapToGlobal(v->rect().center()),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(v, &move);
  const QStringList xy = window->CursorField()->text().split(", ");
  ASSERT_EQ(xy.size(), 2) << window->CursorField()->text().toStdString();
  double cx = 0, cy = 0;
  t.ToMapPoint(v->rect().center().x(), v->rect().center().y(), cx, cy);
  EXPECT_NEAR(xy[0].toDouble(), cx, 0.01);
  EXPECT_NEAR(xy[1].toDouble(), cy, 0.01);

  // An element that cannot be drawn: named in the status bar, the rest drawn, the window on.
  auto bad = New<MarkerElement>();
  bad->SetGeometry(New<Point>(std::nan(""), 0.0));
  bad->SetSymbol(New<SimpleMarkerSymbol>());
  TheMap().BasicGraphicsLayer()->AddElement(bad, 0);
  TheMap().Refresh();
  QTest::qWait(250);
  const QImage picture = window->View()->Picture();
  EXPECT_TRUE(window->ProblemField()->text().contains("a coordinate is not a finite number"))
      << window->ProblemField()->text().toStdString();
  EXPECT_EQ(picture.pixelColor(where()), Qc(red));
  Use(host::MapTool::ZoomOut);
  QTest::mouseClick(v, Qt::LeftButton, {}, where());
  check("zoom-out click with the bad element", 2);
  EXPECT_TRUE(window->isVisible());
}

TEST_F(Window, TheSelectionToolsSelectFeaturesAndCharts) {
  const auto towns = Features();
  QWidget* v = window->View();
  Use(host::MapTool::SelectFeatures);
  Drag(QPoint(1, 1), QPoint(v->width() - 2, v->height() - 2));
  EXPECT_EQ(Towns()->DisplaySelectionSet()->Count(), 40);
  // A click selects the town under it alone, and the picture rings it.
  const QPoint at = PixelOf(*towns[0]);
  QTest::mouseClick(v, Qt::LeftButton, {}, at);
  ASSERT_EQ(Towns()->DisplaySelectionSet()->Count(), 1);
  EXPECT_EQ(Towns()->DisplaySelectionSet()->IDs()[0], towns[0]->OID());
  EXPECT_TRUE(
      Finds(window->View()->Picture(), QRect(at + QPoint(5, -2), QSize(5, 5)), RGB(0, 255, 255)));

  MakeCharts();
  Use(host::MapTool::SelectElements);
  Drag(QPoint(1, 1), QPoint(v->width() - 2, v->height() - 2));
  EXPECT_EQ(TheMap().ElementSelectionCount(), 40);  // one group per chart
  // A click on a town's chart selects that chart.
  QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(-100, -100));
  EXPECT_EQ(TheMap().ElementSelectionCount(), 0);
  const QImage picture = window->View()->Picture();
  QPoint bar;
  const QPoint town = PixelOf(*towns[5]);
  for (int dx = 0; dx < 80 && bar.isNull(); ++dx)
    for (int dy = -60; dy < 10 && bar.isNull(); ++dy)
      if (picture.pixelColor(town + QPoint(dx, dy)) == QColor(215, 48, 39))
        bar = town + QPoint(dx, dy);
  ASSERT_FALSE(bar.isNull());
  QTest::mouseClick(v, Qt::LeftButton, {}, bar);
  EXPECT_GE(TheMap().ElementSelectionCount(), 1);
}

TEST_F(Window, TheToolbarCarriesTheCommandsButton) {
  QToolButton* button = LoadTheCommand();
  ASSERT_TRUE(button);
  const auto& command = loaded.commands.front();
  EXPECT_EQ(button->text().toStdString(), command->Caption());
  EXPECT_EQ(button->toolTip().toStdString(), command->Tooltip());
  EXPECT_FALSE(button->icon().isNull());
  // The bitmap's magenta bar is a colour of the picture, not a hole in it.
  const QImage icon = button->icon().pixmap(QSize(32, 32)).toImage();
  ASSERT_EQ(icon.size(), QSize(32, 32));
  EXPECT_EQ(icon.pixelColor(21, 22), QColor(255, 0, 255));
  // Enabled as the command says: while the map holds a layer.
  EXPECT_TRUE(button->isEnabled());
  auto towns = TheMap().Layer(0);
  TheMap().DeleteLayer(towns);
  QTest::qWait(400);
  EXPECT_FALSE(button->isEnabled());
  TheMap().AddLayer(towns);
  QTest::qWait(400);
  ASSERT_TRUE(button->isEnabled());
  // A press on the button runs the command's click, which opens the main dialog.
  QTest::mouseClick(button, Qt::LeftButton);
  platform::Form* dialog = platform::FindLoadedForm("frmGrafuna");
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->Visible());
}

// The program's first picture, as the README's command writes it: the window on the sample
// map, the towns where this window shows them.
TEST_F(Window, TheProgramWritesItsFirstPicture) {
  QTemporaryDir out;
  const QString png = out.filePath("shots/window.png");
  QProcess program;
  program.start(GRAFUNA_WINDOW_PROGRAM, {"--data", GRAFUNA_SAMPLES "/towns.geojson", "--registry",
                                         out.filePath("registry.txt"), "--screenshot", png});
  ASSERT_TRUE(program.waitForFinished(60000));
  EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
  const QImage picture(png);
  ASSERT_FALSE(picture.isNull());
  // This window as the program shows it: with the command's button, which sets the map's place.
  QToolButton* button = LoadTheCommand();
  ASSERT_TRUE(button);
  QTest::qWait(100);
  EXPECT_EQ(picture.size(), window->size());
  const QPoint view = window->View()->mapTo(window.get(), QPoint(0, 0));
  for (const auto& f : Features())
    EXPECT_TRUE(Dark(picture.pixelColor(view + PixelOf(*f)))) << f->OID();
  const QRect at(button->mapTo(window.get(), QPoint(0, 0)), button->size());
  EXPECT_EQ(picture.copy(at), window->grab().toImage().copy(at).convertToFormat(picture.format()));
}

TEST_F(Window, TheLayoutViewShowsThePage) {
  MakeCharts();
  window->ShowLayout(true);
  EXPECT_EQ(app->Document()->ActiveView(), Ref<IActiveView>(app->Document()->PageLayout()));
  QTest::qWait(50);
  QImage page = window->Layout()->grab().toImage();
  page.save("window_layout.png");
  EXPECT_EQ(page.pixelColor(2, 2), QColor(128, 128, 128)) << "round the page";
  EXPECT_EQ(page.pixelColor(OnLayout({18, 561})), QColor(255, 255, 255)) << "the page's margin";
  EXPECT_TRUE(FindsFrame(page));
  const int charted = ChartedTownsOnLayout(page);
  EXPECT_GE(charted, 10);

  // Zooming the map shows in the frame: the charts move with their towns.
  window->View()->ZoomAt(window->View()->rect().center(), 1.25);
  QTest::qWait(250);
  page = window->Layout()->grab().toImage();
  EXPECT_GE(ChartedTownsOnLayout(page), charted * 3 / 4)
      << "the charts where the zoomed map has them";
  EXPECT_TRUE(FindsFrame(page));

  window->ShowLayout(false);
  EXPECT_EQ(app->Document()->ActiveView(), Ref<IActiveView>(app->Document()->FocusMap()));
}

// One element the map cannot draw costs the layout view only that element: the frame, the
// charts and the legend's page are drawn, and the view names what it left out.
TEST_F(Window, TheLayoutViewDrawsThePageAroundAnElementThatCannotBeDrawn) {
  MakeCharts();
  auto bad = New<MarkerElement>();
  bad->SetGeometry(New<Point>(std::nan(""), 0.0));
  bad->SetSymbol(New<SimpleMarkerSymbol>());
  TheMap().BasicGraphicsLayer()->AddElement(bad, 0);
  TheMap().Refresh();
  window->ShowLayout(true);
  QTest::qWait(250);
  const QImage page = window->Layout()->grab().toImage();
  EXPECT_TRUE(FindsFrame(page));
  EXPECT_GE(ChartedTownsOnLayout(page), 10);
  EXPECT_TRUE(window->Layout()->Problem().find("a coordinate is not a finite number") !=
              std::string::npos)
      << window->Layout()->Problem();
  EXPECT_EQ(window->ProblemField()->text().toStdString(), window->Layout()->Problem())
      << "the status bar tells of the page shown";
  page.save("window_layout_with_a_bad_element.png");
  EXPECT_TRUE(window->isVisible());
}

// A scale a map document or a graphics-layer file may hold, beyond what the tools themselves
// zoom to: a zoom-in click zooms in by 2 from there, a zoom-out click out by 2 or to the bound.
TEST_F(Window, TheZoomToolsZoomTheWayAskedFromTheLargestScaleAFileHolds) {
  auto& t = *TheMap().Screen()->DisplayTransformation();
  QWidget* v = window->View();
  const double largest = DrawableLimits::kMaxMapScale;
  for (const auto& [name, tool, from, expected] :
       {std::tuple{"zoom-in click", host::MapTool::ZoomIn, largest, largest / 2},
        std::tuple{"zoom-out click", host::MapTool::ZoomOut, largest / 4, largest / 2},
        std::tuple{"zoom-out click at the bound", host::MapTool::ZoomOut, largest, largest}}) {
    SCOPED_TRACE(name);
    TheMap().SetMapScale(from);
    Use(tool);
    QTest::mouseClick(v, Qt::LeftButton, {}, v->rect().center());
    EXPECT_NEAR(t.Scale(), expected, expected * 1e-9);
  }
}

// A dataset reaching the largest doubles opens whole, and the status bar gives the mouse's
// coordinates in a width the window can keep.
TEST_F(Window, TheStatusBarGivesExtremeCoordinatesInAFewCharacters) {
  QTemporaryDir dir;
  const QString path = dir.filePath("extreme.geojson");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"type":"FeatureCollection","features":[
    {"type":"Feature","properties":{"NAME":"a"},"geometry":{"type":"Point","coordinates":[1e308,0]}},
    {"type":"Feature","properties":{"NAME":"b"},"geometry":{"type":"Point","coordinates":[0,5]}}]})");
  file.close();
  auto& doc = *app->Document();
  doc.FocusMap()->ClearLayers();
  window->OpenDataset(path.toStdString());
  QWidget* v = window->View();
  const QPoint at = v->rect().center() + QPoint(v->width() / 4, 0);
  QMouseEvent move(QEvent::MouseMove, at, v->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(v, &move);
  const QString text = window->CursorField()->text();
  EXPECT_LE(text.size(), 40) << text.toStdString();
  const QStringList xy = text.split(", ");
  ASSERT_EQ(xy.size(), 2) << text.toStdString();
  double x = 0, y = 0;
  TheMap().Screen()->DisplayTransformation()->ToMapPoint(at.x(), at.y(), x, y);
  EXPECT_NEAR(xy[0].toDouble(), x, std::abs(x) * 1e-9);
  EXPECT_TRUE(window->ProblemField()->text().isEmpty())
      << window->ProblemField()->text().toStdString();
}

// A person at the window: the sample dataset opened from the menu, the command's button on
// the toolbar pressed (a click through the loaded command library), the dialog it shows
// worked by clicks, OK pressed, and the charts found on the screen east of the towns. The
// dialog is the one the library shows: this program has no copy of its code. The screenshots
// of the map and of the dialog in both languages are written beside the test.
class Person : public Window {
 protected:
  Person() : Window(false) {}
  // The command's button pressed: the dialog the library shows, in its window beside the
  // main window (as a person drags it), so that the map shows whole.
  void PressTheCommandsButton() {
    QToolButton* button = LoadTheCommand();
    ASSERT_TRUE(button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }));
    QTest::mouseClick(button, Qt::LeftButton);
    dialog = view.Find("frmGrafuna");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog, FindLoadedForm("frmGrafuna"));
    ASSERT_TRUE(dialog->Visible());
    shown = view.Window(*dialog);
    ASSERT_TRUE(shown && QTest::qWaitForWindowExposed(shown));
    shown->move(window->frameGeometry().right() + 10, 0);
    QTest::qWait(100);
  }
  QWidget* WidgetOf(const char* name, int16_t index = -1) {
    return view.Widget(dialog->Controls().Item(name, index));
  }
  std::string TextOf(const char* name) {
    return dialog->Controls().Item(name).Property("Text").ToText();
  }
  // The page of the dialog's tab control that holds the control; -1 when none does.
  int16_t TabPageOf(const char* name) {
    int16_t page = -1;
    for (Control* c = &dialog->Controls().Item(name); c; c = c->Container())
      if (c->Container() && c->Container()->Kind() == ControlKind::SSTab) page = c->TabPage();
    return page;
  }

  Form* dialog = nullptr;
  QWidget* shown = nullptr;
};

TEST_F(Person, ChartsTheTownsThroughTheCommandsButtonAndItsDialog) {
  services->Push(std::string(GRAFUNA_SAMPLES "/towns.geojson"));
  ChooseMenu(window->menuBar(), "&File", "&Open dataset...");
  ASSERT_EQ(TheMap().LayerCount(), 1);
  const auto asked = services->CallsOf("FileDialog");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_FALSE(asked[0].file.save);
  const std::string layer = Towns()->Name();
  const auto towns = Features();
  ASSERT_EQ(towns.size(), 40u);

  ASSERT_NO_FATAL_FAILURE(PressTheCommandsButton());
  EXPECT_EQ(shown->windowTitle(), "Create charts v 4.0");
  const auto widget = [this](const char* name, int16_t index = -1) {
    return WidgetOf(name, index);
  };

  // The layer, chosen in the combo box's list.
  auto* layers = qobject_cast<QComboBox*>(widget("CmbLayers"));
  ASSERT_TRUE(layers);
  ChooseInList(layers, QString::fromStdString(layer));
  EXPECT_EQ(TextOf("CmbLayers"), layer);

  // Three fields, picked by a click and Ctrl-clicks on their rows, moved to the chart fields.
  auto* fields = qobject_cast<QTreeWidget*>(widget("LstFields"));
  ASSERT_TRUE(fields);
  bool first = true;
  for (const char* name : kFields) {
    const auto rows = fields->findItems(name, Qt::MatchExactly, 0);
    ASSERT_EQ(rows.size(), 1) << name;
    QTest::mouseClick(fields->viewport(), Qt::LeftButton,
                      first ? Qt::KeyboardModifiers() : Qt::ControlModifier,
                      fields->visualItemRect(rows.front()).center());
    first = false;
  }
  QTest::mouseClick(widget("CmdFieldsTo"), Qt::LeftButton);
  auto* chartFields = qobject_cast<QTreeWidget*>(widget("LstViewFields"));
  ASSERT_TRUE(chartFields);
  QStringList names;
  for (int r = 0; r < chartFields->topLevelItemCount(); ++r)
    for (int c = 0; c < chartFields->columnCount(); ++c)
      if (!chartFields->isColumnHidden(c)) names << chartFields->topLevelItem(r)->text(c);
  for (const char* name : kFields) EXPECT_TRUE(names.contains(name)) << name;
  EXPECT_EQ(chartFields->topLevelItemCount(), 3);
  // The chart size on the map is shown, not typed: nothing would read it.
  QWidget* sizeOnMap = widget("TxtChartMarkerSizeMM");
  const std::string shownSize = TextOf("TxtChartMarkerSizeMM");
  QTest::mouseClick(sizeOnMap, Qt::LeftButton);
  QTest::keyClicks(sizeOnMap, "20");
  EXPECT_EQ(TextOf("TxtChartMarkerSizeMM"), shownSize);

  // The dialog as a person sees it in each language, chosen in the language list on its tab.
  auto* languages = qobject_cast<QComboBox*>(widget("CmbLanguage"));
  ASSERT_TRUE(languages);
  const int16_t page = TabPageOf("CmbLanguage");
  ASSERT_GE(page, 0);
  auto* tabs = widget("SSTab")->findChild<QTabBar*>();
  ASSERT_TRUE(tabs);
  const struct {
    const char* language;
    const char* title;
    const char* ok;
    const char* file;
  } kLanguages[] = {
      {"Русский", "Построение диаграмм v 4.0", "ОК", "dialog_ru.png"},
      {"English", "Create charts v 4.0", "OK", "dialog_en.png"},
  };
  for (const auto& l : kLanguages) {
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    ASSERT_TRUE(languages->isVisible());
    ChooseInList(languages, QString::fromUtf8(l.language));
    EXPECT_EQ(TextOf("CmbLanguage"), l.language);
    EXPECT_EQ(shown->windowTitle().toStdString(), l.title);
    auto* ok = qobject_cast<QAbstractButton*>(widget("CmdOK", 0));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->text().toStdString(), l.ok);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QTest::qWait(100);
    const QImage picture = Screenshot(shown);
    EXPECT_TRUE(picture.save(l.file));
    // The chart fields stay listed through the switch.
    EXPECT_EQ(chartFields->topLevelItemCount(), 3) << l.language;
  }

  // OK, pressed by a click, makes the charts; they appear on the screen.
  const QImage before = Screenshot(window->View());
  QTest::mouseClick(widget("CmdOK", 0), Qt::LeftButton);
  EXPECT_TRUE(services->CallsOf("MsgBox").empty());
  const auto charts = TheMap().BasicGraphicsLayer()->FindLayer(layer + "_charts");
  ASSERT_TRUE(charts);
  const std::vector<int32_t> colors = BarColors(*charts);
  ASSERT_EQ(colors.size(), 3u);
  for (int32_t rgb : colors) EXPECT_FALSE(Finds(before, before.rect(), rgb)) << rgb;
  QImage after;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    after = Screenshot(window->View());
    return Finds(after, after.rect(), colors.front());
  }));
  EXPECT_TRUE(after.save("window_charts.png"));
  EXPECT_GE(ChartedTowns(after, towns, colors), 30);

  // The legend, from its tab: the window turns to the layout, where the legend's boxes start
  // at the page's centre (the first 5 points below it, one every 19 points, 28 x 14 points
  // each), over the framed map and its charts.
  const int16_t legendTab = TabPageOf("CmdCreateLegend");
  ASSERT_GE(legendTab, 0);
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(legendTab).center());
  QTest::mouseClick(widget("CmdCreateLegend"), Qt::LeftButton);
  EXPECT_TRUE(services->CallsOf("MsgBox").empty());
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Layout()->isVisible(); }));
  QTest::qWait(300);
  const QImage layout = Screenshot(window->Layout());
  EXPECT_TRUE(layout.save("window_layout_legend.png"));
  EXPECT_TRUE(FindsFrame(layout));
  EXPECT_GE(ChartedTownsOnLayout(layout, colors), 8);
  const QSizeF sheet = PageSize();
  for (size_t k = 0; k < colors.size(); ++k) {
    const QPointF middle(sheet.width() / 2 + 14 * 4 / 3.0,
                         sheet.height() / 2 + (12 + 19 * static_cast<double>(k)) * 4 / 3.0);
    const QRect box = OnLayout(QRectF(middle - QPointF(8, 4), QSizeF(16, 8)));
    EXPECT_TRUE(FindsNear(layout, box, colors[k], 4)) << "legend box " << k + 1;
  }
}

// What a typed chart size ends with: the box, its millimetres and the spin button.
struct SizeEnds {
  std::string box, millimetres;
  int32_t spin;
  bool operator==(const SizeEnds&) const = default;
};
void PrintTo(const SizeEnds& e, std::ostream* os) {
  *os << "\"" << e.box << "\" " << e.millimetres << " mm, spin " << e.spin;
}

// The chart size typed key by key in the real edit field ends as the same text in one change
// ends in the headless dialog: box, spin button and millimetres, with nothing said on the way.
TEST_F(Person, TypesTheChartSizeKeyByKeyAsTheHeadlessDialogTakesItInOneChange) {
  window->OpenDataset(GRAFUNA_SAMPLES "/towns.geojson");
  ASSERT_NO_FATAL_FAILURE(PressTheCommandsButton());
  Control& size = dialog->Controls().Item("TxtChartMarkerSize");
  Control& other = dialog->Controls().Item("TxtNullValue");
  QTest::mouseClick(WidgetOf("TglBtnLockMin"), Qt::LeftButton);
  ASSERT_TRUE(size.Property("Enabled").ToBool());
  auto* edit = qobject_cast<QLineEdit*>(WidgetOf("TxtChartMarkerSize"));
  ASSERT_TRUE(edit);
  const auto ends = [&] {
    return SizeEnds{TextOf("TxtChartMarkerSize"), TextOf("TxtChartMarkerSizeMM"),
                    static_cast<int32_t>(
                        dialog->Controls().Item("SpinBtnChartSize").Property("Value").ToInteger())};
  };
  // Every try starts from a size that code writes.
  const auto start = [&] {
    size.SetProperty("Text", std::string("45"));
    QTest::qWait(20);
  };
  // The millimetres are points / 72 x 2.54 x 10 of the size the box ends with.
  const std::pair<const char*, const char*> cases[] = {
      {"44.5", "15.5"}, {"32768", "11559.8"}, {"198", "69.9"}, {"4.", "1.4"}};
  for (const auto& [text, millimetres] : cases) {
    SCOPED_TRACE(text);
    start();
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::mouseClick(WidgetOf("TxtNullValue"), Qt::LeftButton);
    QTest::qWait(20);
    const SizeEnds typed = ends();
    EXPECT_EQ(typed.millimetres, millimetres);
    EXPECT_EQ(edit->text().toStdString(), typed.box);
    start();
    person::Edit(size, text);
    person::Focus(other);
    EXPECT_EQ(typed, ends());
  }
  EXPECT_TRUE(services->CallsOf("MsgBox").empty());
}

// Closing the map window ends the program, also while the dialog is open.
// The room a caption has on its widget, as the widget's style lays it out; 0 where the widget
// is none of the kinds measured.
int CaptionRoom(QWidget* w) {
  if (auto* label = qobject_cast<QLabel*>(w)) return label->contentsRect().width();
  if (auto* box = qobject_cast<QAbstractButton*>(w);
      box && (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const auto element =
        qobject_cast<QCheckBox*>(w) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
    return box->style()->subElementRect(element, &option, box).width();
  }
  return 0;
}

// Every caption of the dialog's labels, check boxes, option buttons, tabs and column headers
// that fits its control in the dialog's picture fits its widget on the screen too, in both
// languages: the screen draws with the pictures' face at their size.
TEST_F(Person, WhatFitsInTheDialogsPictureFitsOnTheScreen) {
  services->Push(std::string(GRAFUNA_SAMPLES "/towns.geojson"));
  ChooseMenu(window->menuBar(), "&File", "&Open dataset...");
  ASSERT_NO_FATAL_FAILURE(PressTheCommandsButton());
  auto* languages = qobject_cast<QComboBox*>(WidgetOf("CmbLanguage"));
  ASSERT_TRUE(languages);
  auto& tabs = static_cast<SSTab&>(dialog->Controls().Item("SSTab"));
  int measured = 0;
  for (const char* language : {"English", "Русский"}) {
    SCOPED_TRACE(language);
    // The language list is on the tools tab.
    person::SwitchTab(tabs, 3);
    QTest::qWait(20);
    ChooseInList(languages, QString::fromUtf8(language));
    ASSERT_EQ(static_cast<Form&>(*dialog).Controls().Item("CmbLanguage").Property("Text").ToText(),
              language);
    for (int16_t page = 0; page < tabs.Tabs(); ++page) {
      tabs.SetTab(page);
      QTest::qWait(20);
      for (const FormText& t : FormTexts(*dialog)) {
        const bool fits = FormTextWidth(t.font, t.text) <= t.w + 0.01;
        if (!fits || t.wraps) continue;
        QWidget* w = view.Widget(*t.control);
        if (!w || !w->isVisible()) continue;
        SCOPED_TRACE(t.control->Name() + ": \"" + t.text + "\"");
        const QFontMetrics metrics(w->font());
        const int advance = metrics.horizontalAdvance(QString::fromStdString(t.text));
        if (const int room = CaptionRoom(w); room > 0) {
          EXPECT_LE(advance, room);
          ++measured;
        } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
          const QHeaderView* header = tree->header();
          for (int c = 0; c < tree->columnCount(); ++c) {
            if (tree->headerItem()->text(c) != QString::fromStdString(t.text)) continue;
            const int margin =
                header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            EXPECT_LE(advance, header->sectionSize(c) - 2 * margin);
            ++measured;
          }
        } else if (t.control->Kind() == ControlKind::SSTab) {
          auto* bar = w->findChild<QTabBar*>();
          ASSERT_TRUE(bar);
          for (int i = 0; i < bar->count(); ++i) {
            if (bar->tabText(i) != QString::fromStdString(t.text)) continue;
            EXPECT_LE(QFontMetrics(bar->font()).horizontalAdvance(bar->tabText(i)),
                      bar->tabRect(i).width() - 8);
            ++measured;
          }
        }
      }
    }
  }
  EXPECT_GT(measured, 40);
  tabs.SetTab(0);
}

TEST_F(Person, ClosingTheMapWindowEndsTheProgramWithTheDialogOpen) {
  window->OpenDataset(GRAFUNA_SAMPLES "/towns.geojson");
  ASSERT_NO_FATAL_FAILURE(PressTheCommandsButton());
  QTimer stillRunning;
  stillRunning.setSingleShot(true);
  QObject::connect(&stillRunning, &QTimer::timeout, qApp, [] { qApp->exit(1); });
  stillRunning.start(5000);
  QTimer::singleShot(0, window.get(), [this] { window->close(); });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(dialog->Loaded()) << "the end of the program takes its dialog with it";
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
