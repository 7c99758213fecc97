// The symbol buttons, the colour buttons, the font and width boxes, and the fill symbols of
// the chart-field rows.
#include <cmath>

#include "dialog/default_symbols.h"
#include "dialog/frm_grafuna.h"
#include "dialog/grafuna_design.h"
#include "dialog/symbol_preview.h"
#include "dialog/traps.h"
#include "language/translation_table.h"
#include "platform/runtime/scoped.h"
#include "platform/runtime/vb.h"

namespace frmGrafuna_ListView {

using namespace platform;

namespace {

constexpr size_t kMsgSymbolIsNothing = 17;
constexpr int32_t kFontDialogFlags = 65539;  // screen and printer fonts, existing fonts only
constexpr int32_t kMaxRgb = 0xFFFFFF;

// The dialog's own message for a width it refuses.
std::string NegativeOutlineWidthText(const std::string& language) {
  return TranslateGrafuna::IsRussian(language) ? "Ширина обрамления не может быть отрицательной"
                                               : "The outline width cannot be negative";
}

// A symbol the selector gives back must be of the kind the member holds: a line for the line
// members, a text for the text members, a fill for a chart field.
void RequireSameKind(const Ref<ISymbol>& current, const Ref<ISymbol>& chosen) {
  const bool same = (As<ILineSymbol>(current) && As<ILineSymbol>(chosen)) ||
                    (As<ITextSymbol>(current) && As<ITextSymbol>(chosen)) ||
                    (As<IFillSymbol>(current) && As<IFillSymbol>(chosen)) ||
                    (As<IMarkerSymbol>(current) && As<IMarkerSymbol>(chosen));
  if (!same) Raise(kErrTypeMismatch, std::string(kFormName), "The symbol is of another kind");
}

// The symbol the person chose in a new selector seeded with `seed`; empty after a cancel or
// when the selector does not take the seed.
Ref<ISymbol> SelectSymbol(const Ref<ISymbol>& seed, int32_t hWnd) {
  auto selector = New<SymbolSelector>();
  if (!selector->AddSymbol(seed) || !selector->SelectSymbol(hWnd)) return nullptr;
  auto chosen = selector->GetSymbolAt(0);
  RequireSameKind(seed, chosen);
  return chosen;
}

// The RGB colour a colour button shows: its back colour, a system colour resolved; false for
// a value that is neither an RGB colour nor a system colour.
bool ButtonRgb(int32_t backColor, int32_t& rgb) {
  const bool system = (static_cast<uint32_t>(backColor) & 0xFFFFFF00u) == 0x80000000u;
  if (!system && (backColor < 0 || backColor > kMaxRgb)) return false;
  rgb = ResolveColor(backColor);
  return true;
}

// A negative outline width, -0 among them, is refused; 0 is a width.
bool RefusedOutlineWidth(double width) { return !(width >= 0) || std::signbit(width); }

void SymbolIsNothing(const std::string& text) { UserServices()->MsgBox(text, msgbox::OKOnly, ""); }

}  // namespace

// ---- Previews -----------------------------------------------------------------------------

Ref<StdPicture> FrmGrafuna::Preview(const Ref<ISymbol>& symbol, int32_t width, int32_t height) {
  return basDrawSymbol::CreatePictureFromSymbol(hDC(), symbol, width, height, 0);
}

void FrmGrafuna::ShowSymbol(const char* button, const Ref<ISymbol>& symbol) {
  Get<CommandButton>(button).SetPicture(Preview(symbol, kPreviewWidth, kPreviewHeight));
}

// ---- Symbol buttons -----------------------------------------------------------------------

void FrmGrafuna::PickSymbol(const char* handler, Ref<ISymbol>& member, const char* button,
                            const std::function<void()>& afterPick) {
  Trap(std::string(handler) + " ", [&](int32_t& line) {
    line = 1;
    if (!member) {
      SymbolIsNothing(Message(kMsgSymbolIsNothing));
      return;
    }
    line = 2;
    const auto chosen = SelectSymbol(member, hWnd());
    if (!chosen) return;
    line = 3;
    member = chosen;
    ShowSymbol(button, member);
    line = 4;
    if (afterPick) afterPick();
  });
}

void FrmGrafuna::CmdDiagrOutLine_Click() {
  PickSymbol("CmdDiagrOutLine_Click", pDiagrOutLineSymbol, "CmdDiagrOutLine", [this] {
    const auto line = Cast<ILineSymbol>(pDiagrOutLineSymbol);
    basMakeSymbols::OutlineWidth = line->Width();
    WriteWidth("TxtOutlineWidth", line->Width());
    Get<CommandButton>("CmdOutlineColor").SetBackColor(line->Color()->RGB());
  });
}

void FrmGrafuna::CmdLeaderLine_Click() {
  PickSymbol("CmdLeaderLine_Click", pLeaderLineSymbol, "CmdLeaderLine", [this] {
    const auto line = Cast<ILineSymbol>(pLeaderLineSymbol);
    WriteWidth("TxtLeaderWidth", line->Width());
    Get<CommandButton>("CmdLeaderColor").SetBackColor(line->Color()->RGB());
  });
}

void FrmGrafuna::CmdLabelTextSymbol_Click() {
  // Without a symbol, its message is all the person sees.
  const bool hasSymbol = pLabelTextSymbol != nullptr;
  PickSymbol("CmdLabelTextSymbol_Click", pLabelTextSymbol, "CmdLabelTextSymbol", nullptr);
  if (!hasSymbol) return;
  // Also after a cancel, the boxes show the label symbol's font.
  Trap("CmdLabelTextSymbol_Click ", [this](int32_t& line) {
    line = 5;
    ShowFontOf(pLabelTextSymbol);
  });
}

void FrmGrafuna::CmdLegendTextSymbol_Click() {
  PickSymbol("CmdLegendTextSymbol_Click", pLegendTextSymbol, "CmdLegendTextSymbol", nullptr);
}

void FrmGrafuna::CmdZigZagLine_Click() {
  PickSymbol("CmdZigZagLine_Click", pZigZagLineSymbol, "CmdZigZagLine", nullptr);
}

void FrmGrafuna::ShowFontOf(const Ref<ISymbol>& textSymbol) {
  const auto text = Cast<ITextSymbol>(textSymbol);
  // The boxes written from the symbol must not drive the symbol back.
  const ScopedValue<bool> writing(applyingBoxes_, true);
  Get<TextBox>("TxtFontName").SetText(text->Font()->Name);
  Get<TextBox>("TxtFontSize").SetText(Trim(NumberToText(RoundHalfEven(text->Size(), 4))));
}

// ---- Colour buttons -----------------------------------------------------------------------

void FrmGrafuna::PickColor(const char* handler, const char* colorButton, Ref<ISymbol>& lineSymbol,
                           const char* symbolButton) {
  Trap(std::string(handler) + " ", [&](int32_t& line) {
    line = 1;
    // A back colour a parameter file set to a system colour starts the selector on that
    // colour; one outside the RGB range is refused.
    int32_t start = 0;
    if (!ButtonRgb(Get<CommandButton>(colorButton).BackColor(), start))
      Raise(kErrInvalidPropertyValue, std::string(kFormName), "No colour");
    line = 2;
    auto selector = New<ColorSelector>();
    selector->SetColor(basMakeSymbols::MakeRgbColor(start));
    line = 3;
    if (!selector->DoModal(hWnd())) return;
    line = 4;
    const int32_t chosen = selector->Color()->RGB();
    if (chosen < 0 || chosen > kMaxRgb)
      Raise(kErrInvalidPropertyValue, std::string(kFormName), "No colour");
    line = 5;
    SetLineColor(colorButton, lineSymbol, symbolButton, chosen);
  });
}

void FrmGrafuna::SetLineColor(const char* colorButton, Ref<ISymbol>& lineSymbol,
                              const char* symbolButton, int32_t rgb) {
  Cast<ILineSymbol>(lineSymbol)->SetColor(basMakeSymbols::MakeRgbColor(rgb));
  Get<CommandButton>(colorButton).SetBackColor(rgb);
  ShowSymbol(symbolButton, lineSymbol);
}

void FrmGrafuna::CmdLeaderColor_Click() {
  PickColor("CmdLeaderColor_Click", "CmdLeaderColor", pLeaderLineSymbol, "CmdLeaderLine");
}

void FrmGrafuna::CmdOutlineColor_Click() {
  PickColor("CmdOutlineColor_Click", "CmdOutlineColor", pDiagrOutLineSymbol, "CmdDiagrOutLine");
}

// ---- The font button and the font boxes ---------------------------------------------------

void FrmGrafuna::CmdFont_Click() {
  // A cancel, or a size that is no number, ends the command without a change or a message.
  try {
    auto& dialog = Get<CommonDialogControl>("CommonDialog1").Dialog();
    dialog.FontBold = false;
    dialog.FontItalic = false;
    dialog.FontName = Get<TextBox>("TxtFontName").Text();
    dialog.FontSize = static_cast<float>(TextToNumber(Get<TextBox>("TxtFontSize").Text()));
    dialog.CancelError = true;
    dialog.Flags = kFontDialogFlags;
    dialog.ShowFont();
    Get<TextBox>("TxtFontName").SetText(dialog.FontName);
    Get<TextBox>("TxtFontSize").SetText(SingleToText(dialog.FontSize));
  } catch (...) {
  }
}

void FrmGrafuna::FontBoxes_Change() {
  // The boxes show the value labels' font, so what they show is what the labels take.
  if (applyingBoxes_) return;
  const auto text = As<ITextSymbol>(pLabelTextSymbol);
  if (!text) return;
  const std::string name = Get<TextBox>("TxtFontName").Text();
  const std::string sizeText = Get<TextBox>("TxtFontSize").Text();
  auto font = text->Font();
  if (!font) font = New<StdFont>();
  bool changed = false;
  if (!name.empty() && name != font->Name) {
    font->Name = name;
    changed = true;
  }
  double size = text->Size();
  if (IsNumberText(sizeText) && TextToNumber(sizeText) > 0) size = TextToNumber(sizeText);
  if (!changed && size == text->Size()) return;
  font->Size = size;
  text->SetFont(font);
  text->SetSize(size);
  ShowSymbol("CmdLabelTextSymbol", pLabelTextSymbol);
}

// ---- Width boxes --------------------------------------------------------------------------

bool FrmGrafuna::ReadWidth(const char* box, double& width) {
  const std::string text = NeutralText(box);
  if (!IsNumberText(text)) return false;
  width = TextToNumber(text);
  return true;
}

void FrmGrafuna::WriteWidth(const char* box, double width) {
  const ScopedValue<bool> writing(applyingBoxes_, true);
  Get<TextBox>(box).SetText(Trim(NumberToText(width)));
}

// A width box follows what code writes into it at once; what a person types is taken when the
// box is left, so a step on the way ("-" of "-0.5") never becomes the width.
void FrmGrafuna::TxtOutlineWidth_Change() {
  if (!Typing("TxtOutlineWidth")) OutlineWidthFromBox();
}

void FrmGrafuna::TxtLeaderWidth_Change() {
  if (!Typing("TxtLeaderWidth")) LeaderWidthFromBox();
}

void FrmGrafuna::OutlineWidthFromBox() {
  double width = 0;
  if (applyingBoxes_ || !ReadWidth("TxtOutlineWidth", width) || RefusedOutlineWidth(width)) return;
  basMakeSymbols::OutlineWidth = width;
  if (const auto line = As<ILineSymbol>(pDiagrOutLineSymbol)) {
    line->SetWidth(width);
    ShowSymbol("CmdDiagrOutLine", pDiagrOutLineSymbol);
  }
}

void FrmGrafuna::LeaderWidthFromBox() {
  double width = 0;
  if (applyingBoxes_ || !ReadWidth("TxtLeaderWidth", width) || !(width > 0)) return;
  if (const auto line = As<ILineSymbol>(pLeaderLineSymbol)) {
    line->SetWidth(width);
    ShowSymbol("CmdLeaderLine", pLeaderLineSymbol);
  }
}

void FrmGrafuna::TxtOutlineWidth_LostFocus() {
  // A width that is no number keeps the last one; a negative width is refused; 0 is valid.
  double width = 0;
  if (ReadWidth("TxtOutlineWidth", width) && RefusedOutlineWidth(width)) {
    UserServices()->MsgBox(NegativeOutlineWidthText(Language), msgbox::Exclamation, "");
  } else if (ReadWidth("TxtOutlineWidth", width)) {
    basMakeSymbols::OutlineWidth = width;
  }
  WriteWidth("TxtOutlineWidth", basMakeSymbols::OutlineWidth);
  try {
    Cast<ILineSymbol>(pDiagrOutLineSymbol)->SetWidth(basMakeSymbols::OutlineWidth);
    ShowSymbol("CmdDiagrOutLine", pDiagrOutLineSymbol);
  } catch (...) {
  }
}

void FrmGrafuna::TxtLeaderWidth_LostFocus() {
  double width = 0;
  if (!ReadWidth("TxtLeaderWidth", width) || width <= 0) width = 0.1;
  WriteWidth("TxtLeaderWidth", width);
  try {
    Cast<ILineSymbol>(pLeaderLineSymbol)->SetWidth(width);
    ShowSymbol("CmdLeaderLine", pLeaderLineSymbol);
  } catch (...) {
  }
}

void FrmGrafuna::ApplyBoxesToSymbols() {
  OutlineWidthFromBox();
  LeaderWidthFromBox();
  FontBoxes_Change();
  const auto follow = [this](const char* colorButton, Ref<ISymbol>& lineSymbol,
                             const char* symbolButton) {
    int32_t rgb = 0;
    const auto line = As<ILineSymbol>(lineSymbol);
    if (!ButtonRgb(Get<CommandButton>(colorButton).BackColor(), rgb) || !line ||
        line->Color()->RGB() == rgb)
      return;
    SetLineColor(colorButton, lineSymbol, symbolButton, rgb);
  };
  follow("CmdOutlineColor", pDiagrOutLineSymbol, "CmdDiagrOutLine");
  follow("CmdLeaderColor", pLeaderLineSymbol, "CmdLeaderLine");
}

// ---- The chart-field rows' fill symbols ---------------------------------------------------

void FrmGrafuna::LstViewFields_DblClick() {
  ReadRowViews();
  const ListItem* item = Get<ListView>("LstViewFields").SelectedItem();
  if (!item || item->Index() > rows_.Count()) return;
  PickRowSymbol("LstViewFields_DblClick ", {item->Index() - 1});
}

void FrmGrafuna::LstViewFields_MouseUp(int16_t button) {
  if (button == 2) PopupMenu(Get<Menu>("mnuChangeSymbol"));
}

void FrmGrafuna::PickRowSymbol(const char* location, const std::vector<int32_t>& positions) {
  Trap(location, [&](int32_t& line) {
    line = 1;
    // Rows without a picture key have no symbol of their own and are left alone.
    std::vector<int32_t> qualifying;
    for (int32_t i : positions) {
      if (!rows_.Rows().at(static_cast<size_t>(i)).imageKey.empty()) qualifying.push_back(i);
    }
    if (qualifying.empty()) return;
    line = 2;
    const auto& first = rows_.Rows()[static_cast<size_t>(qualifying.front())];
    if (!first.symbol) {
      SymbolIsNothing(Message(kMsgSymbolIsNothing));
      return;
    }
    line = 3;
    // One selector for the command, seeded with the first row's symbol; every row then holds
    // the one chosen symbol.
    const auto chosen = SelectSymbol(first.symbol, hWnd());
    if (!chosen) return;
    line = 4;
    const RowStyle style = RandomRowStyle();
    ChangeRows([&](ChartFieldRows& rows) {
      rows.SetSymbol(qualifying, chosen, style);
      return true;
    });
  });
}

std::vector<int32_t> FrmGrafuna::RowPositions(bool selectedOnly) {
  ReadRowViews();
  std::vector<int32_t> positions;
  for (int32_t i = 0; i < rows_.Count(); ++i) {
    if (!selectedOnly || rows_.Rows()[static_cast<size_t>(i)].selected) positions.push_back(i);
  }
  return positions;
}

void FrmGrafuna::mnuAllElements_Click() {
  PickRowSymbol("mnuAllElements_Click ", RowPositions(false));
}

void FrmGrafuna::mnuSelectedElements_Click() {
  PickRowSymbol("mnuSelectedElements_Click ", RowPositions(true));
}

}  // namespace frmGrafuna_ListView
