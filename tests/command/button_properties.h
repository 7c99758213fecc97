#pragma once
// The properties the application reads to draw the command's button, the same whether the
// command is made here or by the loaded library.

#include <gtest/gtest.h>

#include "platform/forms/picture.h"
#include "platform/framework/command.h"

namespace testing_support {

inline void ExpectButtonProperties(platform::ICommand& command) {
  EXPECT_EQ(command.Caption(), "Plotvik_4(eng)");
  EXPECT_EQ(command.Category(), "Sorvelsoft");
  EXPECT_EQ(command.Name(), "Sorvelsoft_Plotvik");
  EXPECT_EQ(command.Tooltip(), "Plotvik on GraphicsLayer");
  EXPECT_EQ(command.Message(), "");
  EXPECT_EQ(command.HelpFile(), "");
  EXPECT_EQ(command.HelpContextID(), 0);
  EXPECT_FALSE(command.Checked());

  const int32_t handle = command.Bitmap();
  EXPECT_EQ(command.Bitmap(), handle) << "one bitmap for the command's life";
  const auto bitmap = platform::As<platform::StdPicture>(platform::PictureFromHandle(handle));
  ASSERT_TRUE(bitmap) << handle;
  EXPECT_EQ(bitmap->Width(), 32);
  EXPECT_EQ(bitmap->Height(), 32);
}

}  // namespace testing_support
