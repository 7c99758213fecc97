/*
 * Sets up the engine with a fake dialog for the length of a test and turns the recorded
 * user-interface calls back into error reports. ScopedEngine attaches the dialog on construction
 * and detaches it on destruction, while EngineTest clears the call-stack window around each test.
 * ShownReports parses the recorded texts, and ShowedOneReport judges the parsed list.
 */
#include "tests/support/fake_chart_dialog.h"

#include "engine/error_handling.h"
#include "platform/runtime/vb.h"

namespace testing_support {

using namespace platform;

FakeChartDialog::FakeChartDialog() {
  minValue = "0";
  maxValue = "100";
  signNumber = "4";
  chartSpacing = "1";
  chartWidth = "6";
  chartMarkerSize = "40";
  thickness3D = "4";
  // This is the key field that MakePointLayer creates, so the two names must stay the same.
  key = "NAME";
  leaderWidth = "1";
  minLabelValue = "0";
  showLeader = int16_t{0};
  labelDiagramm = int16_t{0};
  auto leader = New<SimpleLineSymbol>();
  leader->SetWidth(1);
  leaderLineSymbol = leader;
  labelTextSymbol = New<TextSymbol>();
  auto zigzag = New<SimpleLineSymbol>();
  zigzag->SetWidth(1);
  zigZagLineSymbol = zigzag;
}

// The map comes from the document, so `doc` must stay declared before `map`: members are
// initialised in the order of declaration.
ScopedEngine::ScopedEngine()
    : app(New<Application>()), doc(New<MxDocument>()), map(doc->FocusMap()) {
  app->SetDocument(doc);
  Plotvik::AttachEngine(app, &dialog);
}

// The destructor body runs before the members are destroyed, so the engine is detached while the
// dialog it was given by address still exists.
ScopedEngine::~ScopedEngine() { Plotvik::DetachEngine(); }

EngineTest::EngineTest() { ErrorHandling::ReleaseCallStackWindow(); }
EngineTest::~EngineTest() { ErrorHandling::ReleaseCallStackWindow(); }

namespace {

// The text between `before` and the next line break after it.
std::string Piece(const std::string& text, const std::string& before) {
  const size_t start = text.find(before);
  if (start == std::string::npos) return {};
  const size_t from = start + before.size();
  // Without a later line break `find` gives npos, and the huge count makes substr run to the end
  // of the text. With "Error Number \r\n\t13\r\n" the piece is "13".
  return text.substr(from, text.find("\r\n", from) - from);
}

ShownReport ParseReport(int mode, const std::string& text) {
  ShownReport report;
  report.mode = mode;
  report.location = Piece(text, "\t");
  report.number = Piece(text, "Error Number \r\n\t");
  const std::string marker = "Description\r\n\t";
  const size_t from = text.find(marker);
  if (from != std::string::npos) {
    const size_t start = from + marker.size();
    // The search runs from the end, so blank lines inside the description are kept and the text
    // stops at the last one. If there is none, the rest of the text is taken.
    const size_t end = text.rfind("\r\n\r\n");
    report.description = text.substr(start, end > start ? end - start : 0);
  }
  return report;
}

}  // namespace

std::vector<ShownReport> ShownReports(const ScriptedUserServices& services) {
  std::vector<ShownReport> reports;
  for (const auto& call : services.Calls()) {
    if (call.kind == "CallStack.SetText") reports.push_back(ParseReport(4, call.text));
    if (call.kind == "MsgBox" && call.title == "Unexpected Program Error")
      reports.push_back(ParseReport(1, call.text));
  }
  return reports;
}

::testing::AssertionResult ShowedOneReport(const ScriptedUserServices& services, int mode,
                                           const std::string& location, const std::string& number) {
  const auto reports = ShownReports(services);
  // The count comes first: it makes reports[0] valid below and turns a second, unexpected report
  // into a failure.
  if (reports.size() != 1)
    return ::testing::AssertionFailure() << reports.size() << " reports shown, not 1";
  const auto& r = reports[0];
  if (r.mode != mode || r.location != location || (!number.empty() && r.number != number))
    return ::testing::AssertionFailure()
           << "shown: mode " << r.mode << ", location \"" << r.location << "\", error " << r.number;
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
