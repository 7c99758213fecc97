/*
 * Runs CommonDialog against scripted user services. A test queues the person's answer with Push,
 * shows the dialog, and then checks the recorded FileDialog requests or the dialog's own FileName.
 * The answer has to be queued before the Show call, which consumes it.
 */
#include "platform/forms/common_dialog.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(CommonDialog, PassesItsSettingsAndTakesTheChosenPath) {
  ScopedScriptedServices s;
  CommonDialog d;
  d.Flags = 2306;
  d.Filter = "Layer *.lyr|*.lyr";
  d.FilterIndex = 1;
  d.FileName = "Roads.lyr";
  d.InitDir = "C:\\maps";
  d.DialogTitle = "Save legend as:";
  s->Push(std::string("C:\\maps\\Roads.lyr"));
  d.ShowSave();
  EXPECT_EQ(d.FileName, "C:\\maps\\Roads.lyr");
  // The settings stay as they were except FileName, which now holds the path the save returned.
  // That path is therefore the name the second request offers.
  s->Push(std::string("C:\\in.par"));
  d.ShowOpen();
  auto calls = s->CallsOf("FileDialog");
  ASSERT_EQ(calls.size(), 2u);
  const auto& r = calls[0].file;
  EXPECT_TRUE(r.save);
  EXPECT_EQ(r.flags, 2306);
  EXPECT_EQ(r.filter, "Layer *.lyr|*.lyr");
  EXPECT_EQ(r.filterIndex, 1);
  EXPECT_EQ(r.fileName, "Roads.lyr");
  EXPECT_EQ(r.initDir, "C:\\maps");
  EXPECT_EQ(r.title, "Save legend as:");
  EXPECT_FALSE(calls[1].file.save);
  EXPECT_EQ(calls[1].file.fileName, "C:\\maps\\Roads.lyr");
}

TEST(CommonDialog, CancelRaisesOnlyWithCancelErrorAndKeepsTheName) {
  for (bool cancelError : {false, true}) {
    SCOPED_TRACE(cancelError);
    ScopedScriptedServices s;
    CommonDialog d;
    d.FileName = "Roads.lyr";
    d.CancelError = cancelError;
    s->Push(ScriptedUserServices::Cancel{});
    // Zero stands for a Show that returned without raising.
    int32_t error = 0;
    try {
      d.ShowSave();
    } catch (const Error& e) {
      error = e.Number();
    }
    EXPECT_EQ(error, cancelError ? kErrCancel : 0);
    EXPECT_EQ(d.FileName, "Roads.lyr");
  }
}

TEST(CommonDialog, OtherFailuresAlwaysPass) {
  ScopedScriptedServices s;  // no answer queued
  CommonDialog d;
  EXPECT_THROW(d.ShowOpen(), Error);
}

}  // namespace
}  // namespace platform
