// Colours and fonts, with their stream persistence.
#include "platform/display/color.h"

#include <cmath>

namespace platform {

// Saves and loads colours and fonts as plain sequences of fields, so each Load must read in
// exactly the order and widths its Save writes.
void RgbColor::Save(ObjectOutStream& out) const {
  out.WriteInt32(RGB());
  out.WriteInt16(transparency_);
}

void RgbColor::Load(ObjectInStream& in) {
  int32_t rgb = in.ReadInt32();
  if (rgb < 0 || rgb > 0xFFFFFF) in.Fail("colour value out of range");
  int16_t transparency = in.ReadInt16();
  // Tested before the cast to a byte, which would turn 256 into 0 and make the colour fully
  // transparent.
  if (transparency < 0 || transparency > 255) in.Fail("colour transparency out of range");
  // The fields are set only once both values have been read and checked.
  SetRGB(rgb);
  transparency_ = static_cast<uint8_t>(transparency);
}

void StdFont::Save(ObjectOutStream& out) const {
  out.WriteString(Name);
  out.WriteDouble(Size);
  out.WriteBool(Bold);
  out.WriteBool(Italic);
  out.WriteBool(Underline);
  out.WriteBool(Strikethrough);
  out.WriteInt16(Charset);
}

void StdFont::Load(ObjectInStream& in) {
  Name = in.ReadString();
  Size = in.ReadDouble();
  // The finite test is needed because NaN is not below 0 and would pass the second test. A size of
  // 0 is accepted.
  if (!std::isfinite(Size) || Size < 0) in.Fail("font size out of range");
  Bold = in.ReadBool();
  Italic = in.ReadBool();
  Underline = in.ReadBool();
  Strikethrough = in.ReadBool();
  Charset = in.ReadInt16();
}

PLATFORM_REGISTER_CLASS(RgbColor);
PLATFORM_REGISTER_CLASS(StdFont);

}  // namespace platform
