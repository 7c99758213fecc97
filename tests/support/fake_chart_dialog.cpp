#include "tests/support/fake_chart_dialog.h"

namespace testing_support {

using namespace platform;

FakeChartDialog::FakeChartDialog() {
  auto leader = New<SimpleLineSymbol>();
  leader->SetWidth(1);
  leaderLineSymbol = leader;
  labelTextSymbol = New<TextSymbol>();
  auto zigzag = New<SimpleLineSymbol>();
  zigzag->SetWidth(1);
  zigZagLineSymbol = zigzag;
}

ScopedEngine::ScopedEngine()
    : app(New<Application>()), doc(New<MxDocument>()), map(doc->FocusMap()) {
  app->SetDocument(doc);
  Plotvik::pMxDoc = doc;
  Plotvik::pMap = map;
  Plotvik::m_pApp = app;
  Plotvik::sDecSeparator = std::string(1, Locale::DecimalSeparator());
  Plotvik::sNotDecSeparator = Plotvik::sDecSeparator == "." ? "," : ".";
  Plotvik::frmGrafuna = &dialog;
  Plotvik::SetMessageTexts();
}

ScopedEngine::~ScopedEngine() {
  Plotvik::frmGrafuna = nullptr;
  Plotvik::pMxDoc = nullptr;
  Plotvik::pMap = nullptr;
  Plotvik::m_pApp = nullptr;
}

}  // namespace testing_support
