#pragma once
// What the engine reads of the main dialog, frmGrafuna: its controls and members by their own
// names, so that the dialog implements this without translation. The engine owns this
// interface; the dialog implements it, and tests use a fake.

#include <string>

#include "platform/display/symbols.h"
#include "platform/forms/common_dialog.h"
#include "platform/runtime/variant.h"

namespace Plotvik {

class IChartDialog {
 public:
  virtual ~IChartDialog() = default;

  virtual std::string Language() const = 0;

  // Text boxes and combo boxes: their Text.
  virtual std::string TxtMinValue() const = 0;
  virtual std::string TxtMaxValue() const = 0;
  virtual std::string TxtNullValue() const = 0;
  virtual std::string TxtSignNumber() const = 0;
  virtual std::string txtChartSpacing() const = 0;
  virtual std::string TxtChartWidth() const = 0;
  virtual std::string TxtChartMarkerSize() const = 0;
  virtual std::string Txt3DThickness() const = 0;
  virtual std::string CmbKey() const = 0;
  virtual std::string TxtLabelDistance() const = 0;
  virtual std::string TxtLeaderWidth() const = 0;
  virtual std::string TxtMinLabelValue() const = 0;
  virtual std::string CmbOldChartLayer() const = 0;
  // The caption a person reads beside a box (named as above), to name the box in a message;
  // the box's own name where there is no caption to read.
  virtual std::string CaptionOf(const std::string& box) const { return box; }

  // Check boxes: their Value (0 unticked, 1 ticked; Null when they hold no value).
  virtual platform::Variant Chk3D() const = 0;
  virtual platform::Variant ChkShowLeader() const = 0;
  virtual platform::Variant ChkLabelDiagramm() const = 0;
  virtual platform::Variant ChkSaveLyrFile() const = 0;

  // The leader colour button's BackColor (an RGB number).
  virtual int32_t CmdLeaderColor() const = 0;

  // Symbol members.
  virtual platform::Ref<platform::ILineSymbol> pLeaderLineSymbol() const = 0;
  virtual platform::Ref<platform::ITextSymbol> pLabelTextSymbol() const = 0;
  virtual platform::Ref<platform::ILineSymbol> pZigZagLineSymbol() const = 0;

  // The initial folder of the dialog's file prompts, and its common dialog control.
  virtual std::string initDir() const = 0;
  virtual void set_initDir(const std::string& folder) = 0;
  virtual platform::CommonDialog& CommonDialog1() = 0;

  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
};

// A check box value counts as ticked when it holds a non-zero number or True; no value (Null
// or Empty) counts as not ticked.
bool IsTicked(const platform::Variant& checkBoxValue);

}  // namespace Plotvik
