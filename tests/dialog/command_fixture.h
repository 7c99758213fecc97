#pragma once
// The main dialog as the user meets it: the command made, hooked to the application and
// clicked, with the library's reporter of escaped handler failures in place; then a person's
// input on the dialog's controls.

#include <memory>
#include <string>
#include <vector>

#include "command/cls_grafuna.h"
#include "tests/dialog/grafuna_fixture.h"

namespace dialog_test {

// The active view of the document, recording what it was asked to redraw; it can be made to
// fail.
class RecordingView final : public platform::IActiveView {
 public:
  explicit RecordingView(platform::Ref<platform::Map> map) : map_(std::move(map)) {}
  struct Redraw {
    int32_t phase = 0;
    platform::Envelope area;
  };
  std::vector<Redraw> redraws;
  bool failing = false;

  platform::Ref<platform::IDisplay> ScreenDisplay() const override { return map_->ScreenDisplay(); }
  void Refresh() override { ++refreshes_; }
  void PartialRefresh(int32_t phase, const platform::Variant& data,
                      const platform::Ref<platform::Envelope>& area) override;
  int64_t RefreshCount() const override { return refreshes_; }
  void Draw(platform::Canvas& canvas) const override { map_->Draw(canvas); }

 private:
  platform::Ref<platform::Map> map_;
  int64_t refreshes_ = 0;
};

class CommandTest : public GrafunaTest {
 public:
  CommandTest();
  ~CommandTest() override;

  // The command's click; the dialog it opened.
  FrmGrafuna& Click();
  // Types into a box and leaves it for another box of the first tab, as a person does.
  void TypeAndLeave(const char* box, const std::string& text);
  void SwitchTab(int16_t tab);
  // A placement option on the chart tab, or the create (0) or refresh (1) option.
  void ChoosePlacement(int16_t item);
  void ChooseMode(int16_t item);
  void PressOK();
  // The layer's chart sub-layer and its groups.
  platform::Ref<platform::GraphicsSubLayer> ChartLayer(const std::string& layer = "Towns") const;
  std::vector<platform::Ref<platform::GroupElement>> Groups(
      const std::string& layer = "Towns") const;
  // Each chart's point, in order.
  std::vector<platform::Point> ChartPoints(const std::string& layer = "Towns") const;
  // A number as the locale writes it ("0.5" or "0,5").
  static std::string Local(const std::string& pointText);

  std::unique_ptr<ClsGrafuna> command;
};

}  // namespace dialog_test
