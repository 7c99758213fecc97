/*
 * Drives the dialog through the command's click and simulated input, so the tests run the handlers
 * a user would. The constructor hooks the command to the application, Click must come before any
 * helper that touches a control, and the chart getters read the results back from the map's
 * graphics layer.
 */
#include "tests/dialog/command_fixture.h"

#include "command/event_errors.h"
#include "platform/runtime/vb.h"

namespace dialog_test {

using namespace platform;

void RecordingView::PartialRefresh(int32_t phase, const Variant&, const Ref<Envelope>& area) {
  // Counted before the failure check, so a failing refresh raises RefreshCount yet leaves no entry
  // in redraws.
  ++refreshes_;
  if (failing) Raise(kErrInvalidCall, "RecordingView", "The view cannot draw");
  redraws.push_back({phase, area ? *area : Envelope()});
}

CommandTest::CommandTest() : command(std::make_unique<ClsGrafuna>()) {
  GrafunaEvents::InstallEventErrorReporter();
  command->OnCreate(app);
}

CommandTest::~CommandTest() {
  // Destroys the command while the reporter is still installed; left to the member's own
  // destruction, it would outlive the reporter.
  command.reset();
  GrafunaEvents::RemoveEventErrorReporter();
}

FrmGrafuna& CommandTest::Click() {
  command->OnClick();
  return f();
}

void CommandTest::TypeAndLeave(const char* box, const std::string& text) {
  person::Type(Box(box), text);
  // Focus has to land on a different box, so TxtNullValue is left for TxtMaxValue and every other
  // box for TxtNullValue.
  person::Focus(Box(std::string_view(box) == "TxtNullValue" ? "TxtMaxValue" : "TxtNullValue"));
}

void CommandTest::SwitchTab(int16_t tab) {
  auto& tabs = f().Get<SSTab>("SSTab");
  if (tabs.Tab() != tab) person::SwitchTab(tabs, tab);
}

void CommandTest::ChoosePlacement(int16_t item) {
  SwitchTab(1);
  person::Click(f().Get<OptionButton>("OpChartPosition", item));
}

void CommandTest::ChooseMode(int16_t item) {
  person::Click(f().Get<OptionButton>("OpKartov", item));
}

void CommandTest::PressOK() { person::Click(f().Get<CommandButton>("CmdOK", 0)); }

Ref<GraphicsSubLayer> CommandTest::ChartLayer(const std::string& layer) const {
  return map->BasicGraphicsLayer()->FindLayer(layer + "_charts");
}

std::vector<Ref<GroupElement>> CommandTest::Groups(const std::string& layer) const {
  const auto charts = ChartLayer(layer);
  // Before any charts exist FindLayer gives null, which becomes an empty list, so callers can
  // compare sizes directly.
  return charts ? testing_support::ChartGroups(*charts) : std::vector<Ref<GroupElement>>{};
}

std::vector<Point> CommandTest::ChartPoints(const std::string& layer) const {
  std::vector<Point> points;
  for (const auto& group : Groups(layer))
    points.push_back(testing_support::ChartPoint(testing_support::ChartMarker(group)));
  return points;
}

std::string CommandTest::Local(const std::string& pointText) {
  std::string text = pointText;
  for (char& c : text)
    if (c == '.') c = Locale::DecimalSeparator();
  return text;
}

}  // namespace dialog_test
