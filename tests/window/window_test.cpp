// The host's window on the sample map, as a person uses it: the map view shows the features
// and the charts the display draws, its tools pan, zoom and select, the toolbar carries the
// command's button, and the layout view shows the page. Pictures are probed by their pixels;
// the map's picture is written beside the test.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>

#include "dialog/frm_grafuna.h"
#include "engine/chart_run.h"
#include "engine/placement.h"
#include "engine/state.h"
#include "host/command_loader.h"
#include "host/dialog_values/chart_dialog_values.h"
#include "host/window/map_window.h"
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
  // A press on the button runs the command's click, which opens the main dialog.
  QTest::mouseClick(button, Qt::LeftButton);
  platform::Form* dialog = platform::FindLoadedForm("frmGrafuna");
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->Visible());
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

// The main dialog in its own window, worked by clicks: the layer, the fields by rows of
// the list, the move to the chart fields; its picture in both interface languages is written
// beside the test.
TEST_F(Window, TheCommandsDialogWorksInItsWindow) {
  // Shown as the command's click shows it: its members first, then modeless.
  auto& frm = frmGrafuna_ListView::frmGrafuna();
  frm.m_pApp = app;
  frm.pMxDoc = app->Document();
  frm.pMap = app->Document()->FocusMap();
  frm.Language = "English";
  frm.Show();
  frm.SetWindowState(vbNormal);
  Form* dialog = view.Find("frmGrafuna");
  ASSERT_EQ(dialog, &frm);
  QWidget* shown = view.Window(*dialog);
  ASSERT_TRUE(shown && QTest::qWaitForWindowExposed(shown));
  auto widget = [&](const char* name, int16_t index = -1) {
    return view.Widget(dialog->Controls().Item(name, index));
  };

  // The layer: the one the map holds, chosen in the list of the combo box.
  auto* layers = qobject_cast<QComboBox*>(widget("CmbLayers"));
  ASSERT_TRUE(layers);
  ASSERT_EQ(layers->count(), 1);
  EXPECT_EQ(layers->itemText(0).toStdString(), Towns()->Name());
  layers->showPopup();
  QTest::qWait(50);
  QAbstractItemView* popup = layers->view();
  QTest::mouseClick(popup->viewport(), Qt::LeftButton, {},
                    popup->visualRect(popup->model()->index(0, 0)).center());
  EXPECT_EQ(dialog->Get<ComboBox>("CmbLayers").Text(), Towns()->Name());

  // Three fields, picked by Ctrl-clicks on their rows, moved to the chart fields.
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
  EXPECT_TRUE(services->CallsOf("MsgBox").empty());

  // The dialog as a person sees it, in each language the language list offers.
  auto* languages = qobject_cast<QComboBox*>(widget("CmbLanguage"));
  ASSERT_TRUE(languages);
  // Its page first: the person clicks the tab that holds it.
  int16_t page = -1;
  for (Control* c = &dialog->Controls().Item("CmbLanguage"); c; c = c->Container())
    if (c->Container() && c->Container()->Kind() == ControlKind::SSTab) page = c->TabPage();
  ASSERT_GE(page, 0);
  auto* tabs = widget("SSTab")->findChild<QTabBar*>();
  ASSERT_TRUE(tabs);
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
  ASSERT_TRUE(languages->isVisible());
  for (int row = 0; row < languages->count(); ++row) {
    QTest::keyClick(languages, row == 0 ? Qt::Key_Home : Qt::Key_End);
    EXPECT_EQ(dialog->Get<ComboBox>("CmbLanguage").Text(), languages->itemText(row).toStdString());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QTest::qWait(50);
    shown->grab().save(QString("dialog_%1.png").arg(row == 0 ? "ru" : "en"));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
  }
  // The OK button is there to press; it makes the charts once the chart command is bound.
  EXPECT_TRUE(widget("CmdOK", 0)->isVisible());
  frm.Unload();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
