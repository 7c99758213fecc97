// Parameter files: 24 of the dialog's settings, keyed by the names of their controls, saved to
// a property-set file and loaded back; and the file prompts that the dialog's files share.
#include <algorithm>
#include <limits>
#include <string_view>

#include "dialog/frm_grafuna.h"
#include "dialog/traps.h"
#include "engine/error_handling.h"
#include "engine/layer_file.h"
#include "engine/property_files.h"
#include "language/translation_table.h"
#include "platform/display/drawable_limits.h"
#include "platform/runtime/vb.h"

namespace frmGrafuna_ListView {

using namespace platform;

namespace {

constexpr size_t kMsgParameterFilter = 6;
constexpr size_t kMsgLoadParameters = 7;
constexpr size_t kMsgSaveParameters = 15;

// The prompts of the dialog's files ask before overwriting, want an existing folder and leave
// the name's characters unchecked.
constexpr int32_t kFilePromptFlags = 2306;

enum class Setting { Text, Flag, Placement, Color };

// What a text holds, when it is bounded by what a map can draw: a number within those bounds
// (or no number at all, which the run refuses as typed), or a font name.
enum class Bound { None, Size, LineWidth, Millimetres, FontName };

struct ParameterKey {
  std::string_view name;
  Setting kind;
  Bound bound = Bound::None;
};

// The settings a parameter file holds, in the order they are written. A file of this system
// holds these and nothing else, so a load takes no other key: no file can write a caption, a
// hidden control or any other box of the dialog.
constexpr ParameterKey kParameterKeys[] = {
    {"TxtMinValue", Setting::Text},
    {"TxtMaxValue", Setting::Text},
    {"ChkAutoMapping", Setting::Flag},
    {"ChkSkipPropPage", Setting::Flag},
    {"ChkSaveLyrFile", Setting::Flag},
    {"OpChartPosition", Setting::Placement},
    {"TxtLabelDistance", Setting::Text},
    {"ChkLabelDiagramm", Setting::Flag},
    {"TxtMinLabelValue", Setting::Text},
    {"TxtSignNumber", Setting::Text},
    {"TxtFontName", Setting::Text, Bound::FontName},
    {"TxtFontSize", Setting::Text, Bound::Size},
    {"TxtChartWidth", Setting::Text, Bound::Size},
    {"TxtOutlineWidth", Setting::Text, Bound::LineWidth},
    {"TxtChartMarkerSize", Setting::Text, Bound::Size},
    {"ChkShowLeader", Setting::Flag},
    {"TxtMinValueMM", Setting::Text, Bound::Millimetres},
    {"TglBtnLockMin", Setting::Flag},
    {"TxtNullValue", Setting::Text},
    {"TxtLeaderWidth", Setting::Text, Bound::LineWidth},
    {"Txt3DThickness", Setting::Text, Bound::Size},
    {"Chk3D", Setting::Flag},
    {"CmdLeaderColor", Setting::Color},
    {"CmdOutlineColor", Setting::Color},
};
static_assert(std::size(kParameterKeys) == 24);

// The placement items are 0 to 14; a dialog with none chosen saves the design's choice.
constexpr int16_t kLastPlacement = 14;
constexpr int16_t kDesignPlacement = 1;
constexpr int32_t kLargestRgb = 0xFFFFFF;

const ParameterKey* KeyNamed(std::string_view name) {
  for (const auto& key : kParameterKeys)
    if (EqualsIgnoreCase(key.name, name)) return &key;
  return nullptr;
}

[[noreturn]] void RefuseValue(const ParameterKey& key, const std::string& why) {
  Raise(kErrInvalidPropertyValue, std::string(kFormName),
        "The parameter file's " + std::string(key.name) + " " + why + "; nothing was loaded");
}

// A whole number within [low, high] from a number, or from a text of decimal digits (with a
// sign) when texts are taken.
bool WholeNumber(const Variant& value, bool fromText, int64_t low, int64_t high, int64_t& out) {
  if (value.IsString()) {
    if (!fromText) return false;
    std::string text = Trim(value.AsString());
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.erase(0, 1);
    if (text.empty() || text.size() > 10 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    out = std::stoll(text) * (negative ? -1 : 1);
    return out >= low && out <= high;
  }
  if (!value.IsNumber()) return false;
  const double d = value.ToDouble();
  if (!(d >= static_cast<double>(low) && d <= static_cast<double>(high)) ||
      d != static_cast<int64_t>(d))
    return false;
  out = static_cast<int64_t>(d);
  return true;
}

// A text within its bound, or a refusal naming the bound. A box holds its text even when
// disabled, and the labels, bars and previews take it from there.
void CheckBound(const ParameterKey& key, const std::string& text) {
  using L = DrawableLimits;
  if (key.bound == Bound::None) return;
  if (key.bound == Bound::FontName) {
    if (!L::FontNameOk(text))
      RefuseValue(key, "is longer than a font name (" + std::to_string(L::kMaxFontNameLength) +
                           " characters)");
    return;
  }
  // A text that is no number is left for the run to refuse; one beyond a Double is no size.
  double v = std::numeric_limits<double>::infinity();
  try {
    v = TextToNumber(text);
  } catch (const Error& e) {
    if (e.Number() != kErrOverflow) return;
  }
  const double high = key.bound == Bound::LineWidth     ? L::kMaxLineWidthPoints
                      : key.bound == Bound::Millimetres ? L::kMaxSizePoints * 25.4 / 72
                                                        : L::kMaxSizePoints;
  if (!(v >= 0 && v <= high))
    RefuseValue(key, "\"" + text + "\" is beyond what a map can draw (0 to " +
                         Trim(NumberToText(high)) + ")");
}

// A setting's value as the control takes it, or a refusal naming what is wrong.
Variant Checked(const ParameterKey& key, const Variant& value) {
  switch (key.kind) {
    case Setting::Text:
      if (!value.IsString()) RefuseValue(key, "is no text");
      CheckBound(key, value.AsString());
      return value;
    case Setting::Flag:
      if (value.Type() == VarType::Boolean) return value;
      if (value.IsString() && EqualsIgnoreCase(Trim(value.AsString()), "True")) return true;
      if (value.IsString() && EqualsIgnoreCase(Trim(value.AsString()), "False")) return false;
      RefuseValue(key, "is neither \"True\" nor \"False\"");
    case Setting::Placement: {
      int64_t item = 0;
      if (!WholeNumber(value, false, 0, kLastPlacement, item))
        RefuseValue(key, "is no placement from 0 to " + std::to_string(kLastPlacement));
      return static_cast<int16_t>(item);
    }
    case Setting::Color: {
      int64_t rgb = 0;
      if (!WholeNumber(value, true, 0, kLargestRgb, rgb))
        RefuseValue(key, "is no colour number from 0 to " + std::to_string(kLargestRgb));
      return static_cast<int32_t>(rgb);
    }
  }
  RefuseValue(key, "is of no known kind");
}

}  // namespace

std::optional<std::string> FrmGrafuna::ChooseFile(const FilePrompt& prompt) {
  CommonDialog& dialog = Get<CommonDialogControl>("CommonDialog1").Dialog();
  dialog.Flags = kFilePromptFlags;
  dialog.Filter = prompt.filter;
  dialog.FilterIndex = prompt.filterIndex;
  dialog.FileName = Get<ComboBox>("CmbLayers").Text() + prompt.nameEnding;
  dialog.CancelError = true;
  dialog.DialogTitle = prompt.title;
  dialog.InitDir = initDir;
  try {
    if (prompt.save) {
      dialog.ShowSave();
    } else {
      dialog.ShowOpen();
    }
  } catch (const Error& e) {
    // A cancel keeps the folder the dialog opened in for the next prompt.
    if (e.Number() == kErrCancel) return std::nullopt;
    throw;
  }
  initDir = Plotvik::FolderWithSeparator(dialog.FileName);
  return dialog.FileName;
}

void FrmGrafuna::CmdSaveParam_Click() {
  Trap(std::string("CmdSaveParam_Click ") + std::string(kFormName), [this](int32_t& line) {
    line = 1;
    const auto path =
        ChooseFile({true, Message(kMsgParameterFilter), 1, ".par", Message(kMsgSaveParameters)});
    if (!path) return;
    line = 2;
    // A set that could not be built has been reported; nothing is written then.
    const auto set = PopulateParameters();
    if (!set) return;
    line = 3;
    Plotvik::SavePropertySetToFile(set, *path);
  });
}

void FrmGrafuna::CmdLoadParam_Click() {
  Trap(std::string("CmdLoadParam_Click ") + std::string(kFormName), [this](int32_t& line) {
    line = 1;
    const auto path =
        ChooseFile({false, Message(kMsgParameterFilter), 1, ".par", Message(kMsgLoadParameters)});
    if (!path) return;
    line = 2;
    // A file that cannot be read has been reported by the reader, once.
    const auto set = Plotvik::LoadPropertySetFromFile(*path);
    if (!set) return;
    line = 3;
    PopulateControls(set);
  });
}

Ref<IPropertySet> FrmGrafuna::PopulateParameters() {
  Ref<IPropertySet> result;
  Trap(std::string("PopulateParameters ") + std::string(kFormName), [&](int32_t& line) {
    line = 1;
    auto set = New<PropertySet>();
    const auto flag = [](const Control& c) {
      return std::string(dynamic_cast<const CheckBox&>(c).Ticked() ? "True" : "False");
    };
    for (const auto& key : kParameterKeys) {
      line = 2;
      const std::string name(key.name);
      switch (key.kind) {
        case Setting::Text:
          set->SetProperty(name, Get<TextBox>(name).Text());
          break;
        case Setting::Flag:
          set->SetProperty(name, flag(Get<CheckBox>(name)));
          break;
        case Setting::Placement: {
          int16_t chosen = kDesignPlacement;
          for (Control* item : Array(name)) {
            if (static_cast<OptionButton*>(item)->Value()) {
              chosen = item->Index();
              break;
            }
          }
          set->SetProperty(name, chosen);
          break;
        }
        case Setting::Color:
          set->SetProperty(name, std::to_string(Get<CommandButton>(name).BackColor()));
          break;
      }
    }
    result = set;
  });
  return result;
}

void FrmGrafuna::PopulateControls(const Ref<IPropertySet>& set) {
  if (!set) return;
  Trap(std::string("PopulateControls ") + std::string(kFormName), [&](int32_t& line) {
    line = 1;
    std::vector<std::string> names;
    std::vector<Variant> values;
    set->GetAllProperties(names, values);
    line = 2;
    // Every value is checked before any is written: a file with one bad value loads nothing.
    struct Write {
      const ParameterKey* key;
      Variant value;
    };
    std::vector<Write> writes;
    std::vector<std::string> ignored;
    for (size_t i = 0; i < names.size(); ++i) {
      const ParameterKey* key = KeyNamed(names[i]);
      if (!key) {
        ignored.push_back(names[i]);
        continue;
      }
      writes.push_back({key, Checked(*key, values[i])});
    }
    line = 3;
    // Written as a person's edits, in the file's order, so that the controls' handlers follow.
    for (const auto& w : writes) {
      const std::string name(w.key->name);
      switch (w.key->kind) {
        case Setting::Text:
          Get<TextBox>(name).SetText(w.value.AsString());
          break;
        case Setting::Flag:
          Get<CheckBox>(name).SetValue(w.value);
          break;
        case Setting::Placement:
          Get<OptionButton>(name, w.value.ToInteger()).SetValue(true);
          break;
        case Setting::Color:
          Get<CommandButton>(name).SetBackColor(w.value.ToLong());
          break;
      }
    }
    line = 4;
    // The symbols, the outline width and the previews follow the boxes and buttons.
    ApplyBoxesToSymbols();
    line = 5;
    // Keys the dialog does not keep are no failure of the load: the person is told which.
    if (!ignored.empty()) {
      std::string list;
      for (const auto& name : ignored) list += (list.empty() ? "" : ", ") + name;
      const bool russian = TranslateGrafuna::IsRussian(Language);
      UserServices()->MsgBox(
          (russian ? "Параметры файла, которых нет в диалоге, пропущены: "
                   : "The parameter file's settings that the dialog does not keep were ignored: ") +
              list,
          msgbox::Information, Message(kMsgLoadParameters));
    }
  });
}

}  // namespace frmGrafuna_ListView
