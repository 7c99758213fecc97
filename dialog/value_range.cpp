// The value range and the chart size: the calculators between values, points and millimetres
// on the map, the lock that decides who follows whom, the range from the data, and the
// placement and create-or-refresh options.
#include <cmath>

#include "dialog/frm_grafuna.h"
#include "dialog/traps.h"
#include "engine/chart_settings.h"
#include "engine/numbers.h"
#include "language/translation_table.h"
#include "platform/forms/resources.h"
#include "platform/runtime/scoped.h"
#include "platform/runtime/vb.h"

namespace frmGrafuna_ListView {

using namespace platform;

namespace {

// A length in points is turned into millimetres as points / 72 x 2.54 x 10, in that order:
// folding the factors into one changes the last decimal of some rounded results.
constexpr double kPointsPerInch = 72;
constexpr double kCentimetresPerInch = 2.54;
constexpr double kMillimetresPerCentimetre = 10;
// The label a person reads beside each number box.
constexpr std::pair<std::string_view, std::string_view> kBoxLabels[] = {
    {"TxtChartMarkerSize", "LblChartMarkerSize"},
    {"TxtMaxValue", "LblMaxValue"},
    {"TxtMinValue", "LblMinValue"},
    {"TxtMinValueMM", "LblMinValueMM"},
    {"TxtNullValue", "LblNullValue"},
    {"TxtMinLabelValue", "LblMinLabelValue"},
    {"TxtSignNumber", "LblSignNumber"},
    {"TxtChartWidth", "LblCharWidth"},
    {"txtChartSpacing", "lblChartSpacing"},
    {"TxtOutlineWidth", "lblChartBorder"},
    {"TxtLeaderWidth", "ChkShowLeader"},
    {"Txt3DThickness", "Lbl3DThickness"},
    {"TxtLabelDistance", "Label1"},
};
constexpr int16_t kPlacementRight = 1;
constexpr int16_t kPlacementOld = 5;
// Lies just past kLastPlacementName, so GetPlacementName gives no name for it and the frame
// caption is then the prefix alone.
constexpr int16_t kPlacementOverOldCharts = 14;
constexpr int16_t kLastPlacementName = 13;
constexpr size_t kMsgOnlyRefreshOnOldPlacement = 34;

// Floating-point division by 0 would give an infinity or NaN without stopping. Raising here lets
// the Trap in Calculate report the failure at the step it happened in.
double Divided(double numerator, double denominator) {
  if (denominator == 0) Raise(kErrDivisionByZero, std::string(kFormName), "Division by zero");
  return numerator / denominator;
}

// The run refuses a range end that is not above 0: the range is one of magnitudes.
std::string RangeNotWrittenText(const std::string& language, bool maximum, const std::string& v) {
  if (TranslateGrafuna::IsRussian(language)) {
    return std::string(maximum ? "Максимальное значение не изменено: вычисленный максимум, "
                               : "Минимальное значение не изменено: вычисленный минимум, ") +
           v + ", не больше 0, а диапазон значений задаётся по модулю.";
  }
  return std::string(maximum ? "The maximum value is left as it was: the computed maximum, "
                             : "The minimum value is left as it was: the computed minimum, ") +
         v + ", is not greater than 0, and the value range is one of values by modulus.";
}

}  // namespace

// ---- Reading the boxes --------------------------------------------------------------------

std::string FrmGrafuna::NeutralText(const char* box) {
  // Whichever decimal separator the user typed, the text leaves with sDecSeparator: if that is a
  // point and the other a comma, "2,5" becomes "2.5". Until both separators are set the text is
  // passed on as typed.
  const std::string text = Get<TextBox>(box).Text();
  if (sNotDecSeparator.empty() || sDecSeparator.empty()) return text;
  return Plotvik::ReplaceString(sNotDecSeparator, text, sDecSeparator);
}

double FrmGrafuna::ReadNumber(const char* box) {
  const std::string text = NeutralText(box);
  if (!IsNumberText(text)) {
    Raise(kErrTypeMismatch, std::string(kFormName),
          Plotvik::NotANumberText(Get<TextBox>(box).Text(), BoxCaption(box)));
  }
  return TextToNumber(text);
}

std::string FrmGrafuna::BoxCaption(const std::string& box) {
  for (const auto& [numberBox, label] : kBoxLabels) {
    if (box == numberBox) return Controls().Item(label).Property("Caption").ToText();
  }
  return box;
}

bool FrmGrafuna::Typing(const char* box) { return ActiveControl() == &Get<TextBox>(box); }

// How much larger map symbols are drawn than their nominal size. With a reference scale of 50000
// and a map scale of 25000 the ratio is 2, and a 10 point chart covers 20 points. Without a
// reference scale symbols keep their size, hence 1. A missing map or a map scale of 0 raises, so
// call this only inside a trap.
double FrmGrafuna::ScaleRatio() {
  if (!pMap) RaiseObjectNotSet();
  const double reference = pMap->ReferenceScale();
  return reference > 0 ? Divided(reference, pMap->MapScale()) : 1;
}

// ---- Calculators --------------------------------------------------------------------------

std::optional<double> FrmGrafuna::Calculate(std::string_view literal, int decimals,
                                            const std::function<double(int32_t& line)>& formula) {
  std::optional<double> result;
  const auto body = [&](int32_t& line) {
    const double value = formula(line);
    if (!std::isfinite(value)) Raise(kErrOverflow, std::string(kFormName), "Overflow");
    result = RoundHalfEven(value, decimals);
  };
  if (!quietCalculators_) {
    Trap(literal, body);
    return result;
  }
  // While a person types, a text on its way to a number is no failure to report.
  try {
    int32_t line = 0;
    body(line);
  } catch (...) {
    result.reset();
  }
  return result;
}

std::optional<double> FrmGrafuna::ChartSizeResult() {
  return Calculate("CalcChartSize ", 0, [this](int32_t& line) {
    line = 1;
    const double min = ReadNumber("TxtMinValue");
    const double max = ReadNumber("TxtMaxValue");
    const double minMM = ReadNumber("TxtMinValueMM");
    if (min == 0) return 0.0;
    line = 2;
    const double ratio = ScaleRatio();
    line = 3;
    return Divided(kPointsPerInch * minMM * max,
                   min * kCentimetresPerInch * kMillimetresPerCentimetre * ratio);
  });
}

std::optional<double> FrmGrafuna::MinMMResult() {
  return Calculate("CalcMinMM ", 3, [this](int32_t& line) {
    line = 1;
    const double min = ReadNumber("TxtMinValue");
    const double max = ReadNumber("TxtMaxValue");
    const double size = ReadNumber("TxtChartMarkerSize");
    if (max == 0) return 0.0;
    line = 2;
    const double ratio = ScaleRatio();
    line = 3;
    return min / max * size / kPointsPerInch * kCentimetresPerInch * kMillimetresPerCentimetre *
           ratio;
  });
}

std::optional<double> FrmGrafuna::SizeMMResult() {
  return Calculate("CalcSizeMM ", 1, [this](int32_t& line) {
    line = 1;
    const double size = ReadNumber("TxtChartMarkerSize");
    line = 2;
    const double ratio = ScaleRatio();
    line = 3;
    return size / kPointsPerInch * kCentimetresPerInch * kMillimetresPerCentimetre * ratio;
  });
}

std::optional<double> FrmGrafuna::MinValueFromMMResult() {
  return Calculate("CalcMinValueFromMM ", 10, [this](int32_t& line) {
    line = 1;
    const double max = ReadNumber("TxtMaxValue");
    const double minMM = ReadNumber("TxtMinValueMM");
    const double size = ReadNumber("TxtChartMarkerSize");
    if (max == 0) return 0.0;
    line = 2;
    const double ratio = ScaleRatio();
    line = 3;
    return Divided(max * minMM * kPointsPerInch,
                   size * kCentimetresPerInch * kMillimetresPerCentimetre * ratio);
  });
}

// These four fold a failure into 0. The event handlers take the optional results instead, so that
// a failed calculation leaves the target box alone.
double FrmGrafuna::CalcChartSize() { return ChartSizeResult().value_or(0); }
double FrmGrafuna::CalcMinMM() { return MinMMResult().value_or(0); }
double FrmGrafuna::CalcSizeMM() { return SizeMMResult().value_or(0); }
double FrmGrafuna::CalcMinValueFromMM() { return MinValueFromMMResult().value_or(0); }

// ---- Writing the boxes --------------------------------------------------------------------

void FrmGrafuna::WriteSize(const char* box, const std::optional<double>& size) {
  // A size of 0 would draw nothing, and every later calculation from it would give 0 too.
  if (!size || !(*size > 0)) return;
  Get<TextBox>(box).SetText(Trim(NumberToText(*size)));
}

// Leaves the box as it is when there is no value, and also, with a message, when the value is not
// above 0. With pointDecimal a decimal comma in the number's text becomes a point.
void FrmGrafuna::WriteRange(bool maximum, const std::optional<double>& value, bool pointDecimal) {
  if (!value) return;
  std::string text = Trim(NumberToText(*value));
  if (pointDecimal) text = Plotvik::ReplaceString(",", text, ".");
  if (!(*value > 0)) {
    UserServices()->MsgBox(RangeNotWrittenText(Language, maximum, text), msgbox::Exclamation, "");
    return;
  }
  Get<TextBox>(maximum ? "TxtMaxValue" : "TxtMinValue").SetText(text);
}

// ---- The lock and who follows whom --------------------------------------------------------

bool FrmGrafuna::LockedMin() { return Get<ToggleButton>("TglBtnLockMin").Ticked(); }

// Locked, the size is a result, calculated from the range and the millimetres, so its box and
// spinner are disabled. Unlocked, the size is an input and the millimetres follow it.
void FrmGrafuna::TglBtnLockMin_Click() {
  auto& lock = Get<ToggleButton>("TglBtnLockMin");
  const bool down = lock.Ticked();
  lock.SetPicture(LoadResPicture(down ? "LOCKED" : "UNLOCKED"));
  Get<TextBox>("TxtChartMarkerSize").SetEnabled(!down);
  Get<SpinButton>("SpinBtnChartSize").SetEnabled(!down);
}

// Three quantities hang together with the maximum: minimum, its millimetres and the size. The lock
// picks which one gives way, here the size when locked and the millimetres when not.
void FrmGrafuna::TxtMaxValue_LostFocus() {
  if (LockedMin()) {
    WriteSize("TxtChartMarkerSize", ChartSizeResult());
  } else {
    WriteSize("TxtMinValueMM", MinMMResult());
  }
}

void FrmGrafuna::TxtMinValue_LostFocus() { TxtMaxValue_LostFocus(); }

// Unlocked, the minimum value gives way rather than the millimetres, since these are what the user
// has just typed.
void FrmGrafuna::TxtMinValueMM_LostFocus() {
  if (LockedMin()) {
    WriteSize("TxtChartMarkerSize", ChartSizeResult());
  } else {
    WriteRange(false, MinValueFromMMResult(), false);
  }
}

void FrmGrafuna::FollowChartSize() {
  // Each step on its own: a failing one is skipped.
  const auto step = [](const std::function<void()>& body) {
    try {
      body();
    } catch (...) {
    }
  };
  step([this] { WriteSize("TxtChartMarkerSizeMM", SizeMMResult()); });
  step([this] {
    Get<SpinButton>("SpinBtnChartSize").SetValue(ToInt16(ReadNumber("TxtChartMarkerSize")));
  });
  step([this] {
    if (!LockedMin()) WriteSize("TxtMinValueMM", MinMMResult());
  });
}

// While a person types the chart size, every keystroke shows the millimetres of the text as it
// stands, worked out from the text alone: a text that is no number (yet), or whose sizes are
// not written, shows those of the size before the typing began. The spin button, which writes
// the box back, takes the text only when the person leaves the box; so what the box ends with
// never depends on the keystrokes that led there.
void FrmGrafuna::TxtChartMarkerSize_Change() {
  if (!Typing("TxtChartMarkerSize")) {
    FollowChartSize();
    return;
  }
  auto& sizeMM = Get<TextBox>("TxtChartMarkerSizeMM");
  auto& minMM = Get<TextBox>("TxtMinValueMM");
  if (!typedSize_) typedSize_ = SizesBeforeTyping{sizeMM.Text(), minMM.Text()};
  const bool number = IsNumberText(NeutralText("TxtChartMarkerSize"));
  const ScopedValue<bool> quiet(quietCalculators_, true);
  const auto follow = [number](TextBox& box, const std::string& before,
                               const std::function<std::optional<double>()>& result) {
    const auto size = number ? result() : std::nullopt;
    box.SetText(size && *size > 0 ? Trim(NumberToText(*size)) : before);
  };
  follow(sizeMM, typedSize_->sizeMM, [this] { return SizeMMResult(); });
  if (!LockedMin()) follow(minMM, typedSize_->minMM, [this] { return MinMMResult(); });
}

void FrmGrafuna::TxtChartMarkerSize_LostFocus() {
  if (!typedSize_) return;
  typedSize_.reset();
  // A text that is no number is said at OK, where the run reads the box.
  if (IsNumberText(NeutralText("TxtChartMarkerSize"))) FollowChartSize();
}

void FrmGrafuna::SpinBtnChartSize_Change() {
  Get<TextBox>("TxtChartMarkerSize")
      .SetText(std::to_string(Get<SpinButton>("SpinBtnChartSize").Value()));
}

// ---- The range from the data --------------------------------------------------------------

void FrmGrafuna::CalcMaxMinValue(int16_t bMax) {
  const auto layer = ChosenLayer();
  const bool selectedOnly = Get<OptionButton>("OpAllObjects", 1).Value();
  // A statistic that failed (and reported itself) or came back empty is no value of 0, nor is
  // one over no values at all (a field of Nulls, no selected feature).
  std::optional<double> result;
  // Takes the extreme over all selected chart fields together: maxima of 12 and 40 give 40. Fields
  // without a usable statistic are passed over, and if none is left the result stays empty and the
  // box is untouched.
  for (const auto& row : FieldRows().Rows()) {
    if (!row.selected) continue;
    const Variant count = Plotvik::DataStatistic(layer, row.field, "COUNT", selectedOnly);
    if (!count.IsNumeric() || count.ToDouble() == 0) continue;
    const Variant v = Plotvik::DataStatistic(layer, row.field, bMax ? "MAX" : "min", selectedOnly);
    if (!v.IsNumeric()) continue;
    const double d = v.ToDouble();
    if (!result || (bMax ? d > *result : d < *result)) result = d;
  }
  WriteRange(bMax != 0, result, true);
}

void FrmGrafuna::CalcAndFollow(int16_t bMax) {
  if (TellNoLayer(ChosenLayer())) return;
  ChekSelectedOnLayer();
  CalcMaxMinValue(bMax);
  if (LockedMin()) {
    WriteSize("TxtChartMarkerSize", ChartSizeResult());
  } else {
    WriteSize("TxtMinValueMM", MinMMResult());
  }
}

void FrmGrafuna::CmdCalcMax_Click() { CalcAndFollow(1); }
void FrmGrafuna::CmdCalcMin_Click() { CalcAndFollow(0); }

// ---- Placement and mode -------------------------------------------------------------------

int16_t FrmGrafuna::ChosenPlacement() {
  // Gives -1 when no option is set. The cast relies on the control array holding option buttons
  // only.
  for (Control* option : Array("OpChartPosition")) {
    if (static_cast<OptionButton*>(option)->Value()) return option->Index();
  }
  return -1;
}

std::string FrmGrafuna::GetPlacementName(int16_t Index) {
  if (Index < 0 || Index > kLastPlacementName) return {};
  return Message(kMsgFirstPlacementName + static_cast<size_t>(Index));
}

void FrmGrafuna::OpChartPosition_Click(int16_t Index) {
  Get<Frame>("FrameChartPosition")
      .SetCaption(Message(kMsgPlacementPrefix) + GetPlacementName(Index));
  placementCaptionShown_ = true;
}

// Index 0 creates a new chart layer; any other index refreshes an existing one. Only a refresh has
// old charts to place by, so the two placements that need them and the old layer's list are
// enabled for it alone.
void FrmGrafuna::OpKartov_Click(int16_t Index) {
  const bool refresh = Index != 0;
  Get<OptionButton>("OpChartPosition", kPlacementOld).SetEnabled(refresh);
  Get<OptionButton>("OpChartPosition", kPlacementOverOldCharts).SetEnabled(refresh);
  Get<ComboBox>("CmbOldChartLayer").SetEnabled(refresh);
  if (refresh) return;
  // Disabling an option does not clear it, so a placement by old charts that is still chosen is
  // moved to kPlacementRight, with a message.
  const int16_t chosen = ChosenPlacement();
  if (chosen == kPlacementOld || chosen == kPlacementOverOldCharts) {
    UserServices()->MsgBox(Message(kMsgOnlyRefreshOnOldPlacement), msgbox::Exclamation, "");
    Get<OptionButton>("OpChartPosition", kPlacementRight).SetValue(true);
  }
}

void FrmGrafuna::Bind(const char* control, Event event, void (FrmGrafuna::*handler)()) {
  On(control, event, [this, handler](const EventArgs&) { (this->*handler)(); });
}

void FrmGrafuna::BindValueRangeHandlers() {
  using E = Event;
  Bind("CmdCalcMax", E::Click, &FrmGrafuna::CmdCalcMax_Click);
  Bind("CmdCalcMin", E::Click, &FrmGrafuna::CmdCalcMin_Click);
  Bind("TglBtnLockMin", E::Click, &FrmGrafuna::TglBtnLockMin_Click);
  Bind("SpinBtnChartSize", E::Change, &FrmGrafuna::SpinBtnChartSize_Change);
  Bind("TxtChartMarkerSize", E::Change, &FrmGrafuna::TxtChartMarkerSize_Change);
  Bind("TxtChartMarkerSize", E::LostFocus, &FrmGrafuna::TxtChartMarkerSize_LostFocus);
  Bind("TxtMaxValue", E::LostFocus, &FrmGrafuna::TxtMaxValue_LostFocus);
  Bind("TxtMinValue", E::LostFocus, &FrmGrafuna::TxtMinValue_LostFocus);
  Bind("TxtMinValueMM", E::LostFocus, &FrmGrafuna::TxtMinValueMM_LostFocus);
  On("OpChartPosition", E::Click, [this](const EventArgs& e) { OpChartPosition_Click(e.Index); });
  On("OpKartov", E::Click, [this](const EventArgs& e) { OpKartov_Click(e.Index); });
}

}  // namespace frmGrafuna_ListView
