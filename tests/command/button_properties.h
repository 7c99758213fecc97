#pragma once
// The properties the application reads to draw the command's button, the same whether the
// command is made here or by the loaded library.

#include <gtest/gtest.h>

#include "platform/forms/resources.h"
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
  // The bitmap resource 101, pixel for pixel.
  const auto resource = platform::LoadResPicture(platform::Variant(int32_t{101}));
  ASSERT_EQ(bitmap->Width(), resource->Width());
  ASSERT_EQ(bitmap->Height(), resource->Height());
  for (int y = 0; y < resource->Height(); ++y)
    for (int x = 0; x < resource->Width(); ++x)
      ASSERT_EQ(bitmap->Image().Pixel(x, y), resource->Image().Pixel(x, y)) << x << ", " << y;
}

}  // namespace testing_support
