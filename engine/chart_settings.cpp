/*
 * Turns the texts and ticks of the chart dialog into one ChartSettings record, and tests the
 * chosen field names against a feature class. Each check answers with a message, empty for
 * success, and stops at its first failure. Numbers are converted before they are compared, so the
 * range tests see only finite values.
 */
#include "engine/chart_settings.h"

#include <cmath>

#include "engine/chart_data.h"
#include "engine/state.h"
#include "platform/runtime/vb.h"

namespace Plotvik {

using namespace platform;

std::string NotANumberText(const std::string& text, const std::string& caption) {
  return MessageTexts[kMsgNotANumber] + "\"" + text + "\" (" + caption + ")";
}

std::string ReadChartSettings(const IChartDialog& dialog, ChartSettings& settings) {
  std::string notANumber;
  // Once notANumber is set, later calls return without converting, so the message names the first
  // bad box in call order. A raised Error and an infinite or NaN result end in the same message.
  const auto number = [&](const char* box, const std::string& text, double& value) {
    if (!notANumber.empty()) return;
    bool ok = false;
    try {
      value = TextToNumber(text);
      ok = std::isfinite(value);
    } catch (const Error&) {
    }
    if (!ok) notANumber = NotANumberText(text, dialog.CaptionOf(box));
  };
  // A box is read only when the run uses it: the leader width for leaders, the label budget
  // for labels.
  ChartSettings s;
  s.ShowLeader = IsTicked(dialog.ChkShowLeader());
  s.LabelDiagramm = IsTicked(dialog.ChkLabelDiagramm());
  double budget = 0;
  number("TxtMinValue", dialog.TxtMinValue(), s.MinValue);
  number("TxtMaxValue", dialog.TxtMaxValue(), s.MaxValue);
  number("TxtNullValue", dialog.TxtNullValue(), s.NullValue);
  if (s.LabelDiagramm) number("TxtSignNumber", dialog.TxtSignNumber(), budget);
  number("txtChartSpacing", dialog.txtChartSpacing(), s.Params.Spacing);
  number("TxtChartWidth", dialog.TxtChartWidth(), s.Params.Width);
  number("TxtChartMarkerSize", dialog.TxtChartMarkerSize(), s.Params.Size);
  number("Txt3DThickness", dialog.Txt3DThickness(), s.Params.Thickness);
  number("TxtLabelDistance", dialog.TxtLabelDistance(), s.LabelDistance);
  if (s.ShowLeader) number("TxtLeaderWidth", dialog.TxtLeaderWidth(), s.LeaderWidth);
  number("TxtMinLabelValue", dialog.TxtMinLabelValue(), s.MinLabelValue);
  if (!notANumber.empty()) return notANumber;

  s.Params.ShowAxes = false;
  s.Params.VerticalBars = true;
  s.Params.Display3D = IsTicked(dialog.Chk3D());
  s.KeyField = dialog.CmbKey();
  s.LeaderColor = dialog.CmdLeaderColor();
  s.LeaderLineSymbol = dialog.pLeaderLineSymbol();
  s.LabelTextSymbol = dialog.pLabelTextSymbol();
  s.ZigZagLineSymbol = dialog.pZigZagLineSymbol();
  s.SaveLyrFile = IsTicked(dialog.ChkSaveLyrFile());
  s.OldChartLayer = dialog.CmbOldChartLayer();

  // The maximum is tested first because it bounds the minimum, both ends included: with a maximum
  // of 50, a minimum of 50 passes and 50.1 fails.
  if (!(s.MaxValue > 0)) return MessageTexts[kMsgMaxValueNotPositive];
  if (!(s.MinValue >= 0 && s.MinValue <= s.MaxValue)) return MessageTexts[kMsgMinValueOutOfRange];
  if (!(s.Params.Size > 0 && s.Params.Width > 0 && s.Params.Spacing >= 0 &&
        s.Params.Thickness >= 0)) {
    return MessageTexts[kMsgChartDimensions];
  }
  // The budget is the text as a 16-bit integer, halves to even; a negative one gives labels
  // of whole numbers.
  try {
    // For example, 6.5 becomes 6 and 7.5 becomes 8, while 40000 does not fit and raises the Error
    // caught below. With labels off the budget is still 0 here and passes.
    s.LabelBudget = ToInt16(budget);
  } catch (const Error&) {
    return MessageTexts[kMsgLabelBudgetOutOfRange];
  }
  // The zigzag symbol is required in every run, the other two only when their option is ticked.
  if (!s.ZigZagLineSymbol || (s.ShowLeader && !s.LeaderLineSymbol) ||
      (s.LabelDiagramm && !s.LabelTextSymbol)) {
    return MessageTexts[kMsgSymbolMissing];
  }
  // The caller's record is assigned only here, so a failed check leaves it as it was.
  settings = std::move(s);
  return {};
}

std::string CheckChartFields(const std::vector<std::string>& fieldNames,
                             const FeatureClass& featureClass) {
  if (fieldNames.empty()) return MessageTexts[kMsgNoChartFields];
  const Fields& fields = featureClass.GetFields();
  for (size_t i = 0; i < fieldNames.size(); ++i) {
    const std::string& name = fieldNames[i];
    // Stored chart data names compare without regard to letter case: a second field of the
    // same name would overwrite the first's value.
    bool taken = false;
    for (const auto key : kChartDataKeys) taken = taken || EqualsIgnoreCase(name, key);
    // Looking back only at earlier names reports the later of two equals: for "Pop" and "POP", the
    // second is refused.
    for (size_t j = 0; j < i; ++j) taken = taken || EqualsIgnoreCase(name, fieldNames[j]);
    if (taken) return MessageTexts[kMsgChartFieldNameTaken] + name;
    const int32_t index = fields.FindField(name);
    // The index is tested first, so GetField is not called for a field that was not found.
    const bool numeric = index >= 0 && (IsNumericFieldType(fields.GetField(index).Type) ||
                                        fields.GetField(index).Type == FieldType::OID);
    if (!numeric) return MessageTexts[kMsgChartFieldMissing] + name;
  }
  return {};
}

std::string CheckKeyField(const std::string& keyField, const FeatureClass& featureClass) {
  const Fields& fields = featureClass.GetFields();
  // With alias "Roads" and key "ID", either "ID" or "Roads.ID" is enough. The field's type is not
  // tested, unlike that of a chart field.
  if (fields.FindField(keyField) >= 0 ||
      fields.FindField(featureClass.AliasName() + "." + keyField) >= 0) {
    return {};
  }
  return MessageTexts[kMsgKeyFieldMissing] + keyField;
}

}  // namespace Plotvik
