#pragma once
// The dialog with a folder of its own for the files it writes and reads; a snapshot of what
// it holds (every control's values, the chart-field rows with their symbols and pictures, the
// dialog's own symbols); and the charts a chart run makes from it.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/dialog/grafuna_fixture.h"

namespace dialog_test {

// One line per value, "control.Property = value", so that a difference reads as a diff.
using DialogSnapshot = std::vector<std::string>;

class DialogFilesTest : public GrafunaTest {
 public:
  DialogFilesTest();
  ~DialogFilesTest() override;

  std::string File(const std::string& name) const { return (folder_ / name).string(); }
  // The folder with its trailing separator, as the dialog remembers a folder.
  std::string Folder() const { return folder_.string() + "/"; }

  DialogSnapshot Snapshot();
  // Brings up the tab a control stands on; a person's click on it, its tab brought up first.
  platform::Control& ShowTabOf(const char* control, int16_t index = -1);
  void Press(const char* control, int16_t index = -1);
  // Makes the charts of the chosen layer with the OK button, and returns the persisted bytes
  // of every element of its chart sub-layer, one text per element.
  std::vector<std::string> Charts();

  // The answers of the scripted file prompts.
  void AnswerPath(const std::string& path) { services->Push(path); }
  void AnswerCancel() { services->Push(platform::ScriptedUserServices::Cancel{}); }
  std::vector<platform::ScriptedUserServices::Call> FilePrompts() const {
    return services->CallsOf("FileDialog");
  }
  // Every message box and report shown since the last call.
  std::vector<platform::ScriptedUserServices::Call> TakeShown();

 private:
  std::filesystem::path folder_;
};

// Success when both snapshots are the same; otherwise the lines that differ.
::testing::AssertionResult Same(const DialogSnapshot& now, const DialogSnapshot& expected);

// A hash of persisted bytes, as short text.
std::string Digest(const std::vector<uint8_t>& bytes);
std::string DigestOf(const std::shared_ptr<platform::Object>& object);

}  // namespace dialog_test
