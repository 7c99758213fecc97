// The host's window on the sample map, as a person uses it: the map view shows the features
// and the charts the display draws, its tools pan, zoom and select, the toolbar carries the
// command's button, and the layout view shows the page. Pictures are probed by their pixels;
// the map's picture is written beside the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

#include "engine/chart_dialog_values.h"
#include "engine/chart_run.h"
#include "engine/placement.h"
#include "engine/state.h"
#include "host/window/map_window.h"
#include "host/window/window_commands.h"
#include "platform/carto/layers.h"
#include "platform/forms/qt/form_view.h"
#include "platform/runtime/vb.h"

namespace {

using namespace platform;

constexpr const char* kFields[] = {"POP_K", "SCHOOLS", "HOSPITALS"};
constexpr int32_t kBarColors[] = {RGB(215, 48, 39), RGB(69, 117, 180), RGB(102, 189, 99)};

class Window : public ::testing::Test {
 protected:
  Window() {
    SetModalRunner(std::make_shared<qt::ModalRunner>(view));
    app->SetDocument(New<MxDocument>());
    window = std::make_unique<host::MapWindow>(app);
    window->OpenDataset(GRAFUNA_SAMPLES "/towns.geojson");
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTest::qWait(50);
  }
  ~Window() override {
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

  ScopedScriptedServices services;
  qt::FormView view;
  Ref<Application> app = New<Application>();
  Plotvik::ChartDialogValues dialog;
  std::unique_ptr<host::MapWindow> window;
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

TEST_F(Window, TheMapViewShowsTheTownsAndTheirCharts) {
  QImage before = window->View()->Picture();
  const auto towns = Features();
  ASSERT_EQ(towns.size(), 40u);
  for (const auto& f : towns) EXPECT_TRUE(Dark(before.pixelColor(PixelOf(*f)))) << f->OID();
  for (int32_t rgb : kBarColors) EXPECT_FALSE(Finds(before, before.rect(), rgb));

  MakeCharts();
  QImage after = window->View()->Picture();
  after.save("window_map.png");
  int charted = 0;
  for (const auto& f : towns) {
    const QPoint at = PixelOf(*f);
    // Each town's chart stands east of it, its bars in the fields' colours.
    const QRect east(at.x(), at.y() - 60, 80, 70);
    bool all = true;
    for (int32_t rgb : kBarColors) all = all && Finds(after, east, rgb);
    charted += all ? 1 : 0;
  }
  // Neighbouring charts may hide one another's bars; most stand free.
  EXPECT_GE(charted, 30);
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
  QTemporaryDir dir;
  host::LoadedCommands loaded =
      host::LoadCommands(app, GRAFUNA_COMMAND_LIBRARY, dir.filePath("registry.txt").toStdString());
  ASSERT_EQ(loaded.commands.size(), 1u);
  const auto& command = loaded.commands.front();
  QAction* action = window->AddCommand(command);
  auto* button = qobject_cast<QToolButton*>(window->Tools()->widgetForAction(action));
  ASSERT_TRUE(button);
  EXPECT_EQ(button->text().toStdString(), command->Caption());
  EXPECT_EQ(button->toolTip().toStdString(), command->Tooltip());
  EXPECT_FALSE(button->icon().isNull());
  // Enabled as the command says: while the map holds a layer.
  EXPECT_TRUE(button->isEnabled());
  auto towns = TheMap().Layer(0);
  TheMap().DeleteLayer(towns);
  QTest::qWait(400);
  EXPECT_FALSE(button->isEnabled());
  TheMap().AddLayer(towns);
  QTest::qWait(400);
  ASSERT_TRUE(button->isEnabled());
  // A press on the button runs the command's click.
  services->ClearCalls();
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_FALSE(services->Calls().empty());
}

TEST_F(Window, TheLayoutViewShowsThePage) {
  window->ShowLayout(true);
  EXPECT_EQ(app->Document()->ActiveView(), Ref<IActiveView>(app->Document()->PageLayout()));
  QTest::qWait(50);
  const QImage page = window->Layout()->grab().toImage();
  EXPECT_EQ(page.pixelColor(page.rect().center()), QColor(255, 255, 255));
  EXPECT_EQ(page.pixelColor(2, 2), QColor(128, 128, 128));
  window->ShowLayout(false);
  EXPECT_EQ(app->Document()->ActiveView(), Ref<IActiveView>(app->Document()->FocusMap()));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
