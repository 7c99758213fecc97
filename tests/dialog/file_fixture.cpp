/*
 * Reduces the state of the dialog, and the charts made from it, to plain text that a test can keep
 * and compare. Snapshot walks the controls, the chart rows and the symbols in a fixed order and
 * writes one line per value; Same then compares two such lists position by position. Objects enter
 * a line as digests of their persisted bytes and pictures as hashes of their pixels, so two
 * separate copies with the same content compare equal. Charts and Press drive the dialog through
 * simulated clicks, bringing the control's tab to the front first.
 */
#include "tests/dialog/file_fixture.h"

#include <unistd.h>

#include <functional>

#include "dialog/default_symbols.h"
#include "tests/support/file_bytes.h"

namespace dialog_test {

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The type number stands before the text, so an integer 5 and a string "5" give different lines
// although both read "5". Empty, Null and object values are answered by name before any text is
// asked of them.
std::string Describe(const Variant& v) {
  if (v.IsEmpty()) return "Empty";
  if (v.IsNull()) return "Null";
  if (v.IsObject()) return "Object";
  return std::to_string(static_cast<int>(v.Type())) + ":" + v.ToText();
}

// The comma after each pixel keeps neighbours apart: pixels 1 and 23 give "1,23," while 12 and 3
// give "12,3,". std::hash promises equal results only within one run of the program, so compare
// these texts within a test and don't store them.
std::string PixelsOf(const Ref<StdPicture>& picture) {
  if (!picture) return "none";
  std::string pixels;
  const Picture& image = picture->Image();
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) pixels += std::to_string(image.Pixel(x, y)) + ",";
  return std::to_string(std::hash<std::string>{}(pixels));
}

// Snapshot tries these names on every control; a name a control doesn't have simply adds no line.
constexpr const char* kProperties[] = {"Text",      "Value",   "Caption", "BackColor",
                                       "ForeColor", "Visible", "Enabled", "ToolTipText",
                                       "ListIndex", "Locked",  "Tab",     "Style"};

}  // namespace

::testing::AssertionResult Same(const DialogSnapshot& now, const DialogSnapshot& expected) {
  if (now == expected) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  // Going up to the longer length makes surplus lines show against "(none)". The comparison is by
  // position, so one inserted line makes the lines after it differ too: {"a", "b"} against {"b"}
  // reports a/b and then b/(none).
  const size_t n = std::max(now.size(), expected.size());
  for (size_t i = 0; i < n; ++i) {
    const std::string a = i < now.size() ? now[i] : "(none)";
    const std::string b = i < expected.size() ? expected[i] : "(none)";
    if (a != b) failure << "\n  now: " << a << "\n  was: " << b;
  }
  return failure;
}

std::string Digest(const std::vector<uint8_t>& bytes) {
  return std::to_string(bytes.size()) + "#" +
         std::to_string(std::hash<std::string>{}(std::string(bytes.begin(), bytes.end())));
}

// A null object gives "none", which no digest can equal, since a digest starts with the byte
// count.
std::string DigestOf(const std::shared_ptr<Object>& object) {
  return object ? Digest(testing_support::Persisted(object)) : "none";
}

// The process ID and the test name keep test processes that run side by side out of each other's
// folder. The name comes from the running test, so this class can only be constructed inside one.
// Clearing first removes what an earlier process with the same ID may have left behind.
DialogFilesTest::DialogFilesTest()
    : folder_(fs::temp_directory_path() /
              ("grafuna-dialog-files-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
  fs::remove_all(folder_);
  fs::create_directories(folder_);
}

DialogFilesTest::~DialogFilesTest() { fs::remove_all(folder_); }

Control& DialogFilesTest::ShowTabOf(const char* control, int16_t index) {
  Control& c = f().Controls().Item(control, index);
  // Climbs from the control until the container is a tab control. The page is asked of the direct
  // child of that tab control: for a button in a frame on a tab, it is the frame's page that
  // counts. The climb ends at the innermost tab control, and a control on no tab is returned as it
  // is.
  for (const Control* at = &c; at->Container(); at = at->Container()) {
    if (auto* tabs = dynamic_cast<SSTab*>(at->Container())) {
      if (tabs->Tab() != at->TabPage()) person::SwitchTab(*tabs, at->TabPage());
      break;
    }
  }
  return c;
}

void DialogFilesTest::Press(const char* control, int16_t index) {
  person::Click(ShowTabOf(control, index));
}

// Needs a loaded dialog, because the symbol list is null after an unload.
DialogSnapshot DialogFilesTest::Snapshot() {
  auto& form = f();
  DialogSnapshot lines;
  const auto add = [&lines](const std::string& what, const std::string& value) {
    lines.push_back(what + " = " + value);
  };
  for (Control* c : form.Controls()) {
    const std::string name =
        c->Name() + (c->Index() >= 0 ? "(" + std::to_string(c->Index()) + ")" : "");
    for (const char* property : kProperties) {
      try {
        // The value is read before add runs, so a property that throws leaves no half-written
        // line.
        add(name + "." + property, Describe(c->Property(property)));
      } catch (const std::exception&) {
        // The kind has no such property.
      }
    }
    if (auto* button = dynamic_cast<CommandButton*>(c))
      add(name + ".Picture", PixelsOf(button->Picture()));
    if (auto* list = dynamic_cast<ListBox*>(c)) {
      for (const auto& row : list->Table())
        for (const auto& cell : row) add(name + ".List", Describe(cell));
    }
    if (auto* combo = dynamic_cast<ComboBox*>(c)) {
      for (int32_t r = 0; r < combo->ListCount(); ++r) add(name + ".List", combo->List(r));
    }
    if (auto* view = dynamic_cast<ListView*>(c)) {
      auto& items = view->ListItems();
      // List items, subitems and images count from 1, unlike the rows of list and combo boxes,
      // which count from 0.
      for (int32_t k = 1; k <= items.Count(); ++k) {
        const ListItem& item = items.Item(k);
        std::string text = item.Key() + "|" + item.Text();
        for (int32_t i = 1; i <= item.SubItemCount(); ++i) text += "|" + item.SubItems(i);
        add(name + ".Item", text + "|" + Describe(item.Icon()) + "|" + Describe(item.SmallIcon()));
      }
    }
    if (auto* images = dynamic_cast<ImageList*>(c)) {
      for (int32_t i = 1; i <= images->ListImages().Count(); ++i) {
        const ListImage& image = images->ListImages().Item(i);
        add(name + ".Image", image.Key() + "|" + PixelsOf(image.Picture()));
      }
    }
  }
  for (const auto& row : form.FieldRows().Rows()) {
    add("row", row.field + "|" + std::to_string(row.fieldIndex) + "|" + row.legendField + "|" +
                   row.legendIndex + "|" + row.imageKey + "|" + row.caption + "|" +
                   DigestOf(row.symbol) + "|" + PixelsOf(row.picture));
  }
  for (int32_t i = 0; i < form.pFieldsSymbolArray->SymbolCount(); ++i)
    add("pFieldsSymbolArray", DigestOf(form.pFieldsSymbolArray->Symbol(i)));
  add("pLabelTextSymbol", DigestOf(form.pLabelTextSymbol));
  add("pZigZagLineSymbol", DigestOf(form.pZigZagLineSymbol));
  add("pDiagrOutLineSymbol", DigestOf(form.pDiagrOutLineSymbol));
  add("pLeaderLineSymbol", DigestOf(form.pLeaderLineSymbol));
  add("pLegendTextSymbol", DigestOf(form.pLegendTextSymbol));
  add("OutlineWidth", std::to_string(basMakeSymbols::OutlineWidth));
  return lines;
}

// The chart layer is found by the chosen layer's name, "Towns_charts" for Towns. If pressing OK
// made no such layer, the result is empty.
std::vector<std::string> DialogFilesTest::Charts() {
  map->SetMapScale(testing_support::kPointScale);
  Press("CmdOK");
  std::vector<std::string> elements;
  const auto charts = map->BasicGraphicsLayer()->FindLayer(CmbLayers().Text() + "_charts");
  if (!charts) return elements;
  for (const auto& element : charts->Elements()) elements.push_back(DigestOf(element));
  return elements;
}

std::vector<ScriptedUserServices::Call> DialogFilesTest::TakeShown() {
  std::vector<ScriptedUserServices::Call> shown;
  for (const auto& call : services->Calls())
    if (call.kind == "MsgBox" || call.kind == "CallStack.SetText") shown.push_back(call);
  // This clears all recorded calls, not just those returned, so read FilePrompts before calling
  // this.
  services->ClearCalls();
  return shown;
}

}  // namespace dialog_test
