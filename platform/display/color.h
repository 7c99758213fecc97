/*
 * Defines the colour and font objects, which can be cloned and persisted. A colour keeps three
 * byte channels and packs them into one number on request, with transparency held apart from that
 * number. Channel setters clamp their input, while SetRGB masks it.
 */
#pragma once
// Colours and fonts.

#include <cstdint>
#include <string>

#include "platform/runtime/object.h"
#include "platform/system/persist.h"

namespace platform {

class IColor : public virtual IClone, public virtual IPersistStream {
 public:
  // VB's RGB number: red + 256 green + 65536 blue.
  virtual int32_t RGB() const = 0;
  virtual void SetRGB(int32_t rgb) = 0;
  // 255 opaque, 0 fully transparent (the host's "no colour").
  virtual uint8_t Transparency() const = 0;
  virtual void SetTransparency(uint8_t t) = 0;
};

class RgbColor final : public Cloneable<RgbColor, IColor> {
 public:
  RgbColor() = default;
  // Out-of-range channels saturate: 300 becomes 255 and -5 becomes 0. The colour starts opaque.
  RgbColor(int r, int g, int b) : r_(Clamp(r)), g_(Clamp(g)), b_(Clamp(b)) {}
  int Red() const { return r_; }
  int Green() const { return g_; }
  int Blue() const { return b_; }
  void SetRed(int v) { r_ = Clamp(v); }
  void SetGreen(int v) { g_ = Clamp(v); }
  void SetBlue(int v) { b_ = Clamp(v); }
  // For example, (64, 64, 64) gives 64 + 16384 + 4194304 = 4210752.
  int32_t RGB() const override { return r_ + 256 * g_ + 65536 * b_; }
  // Takes red from the low byte: 0xFF8000 gives red 0, green 128, blue 255. Bits above the lowest
  // 24 are dropped without an error, and transparency is unchanged.
  void SetRGB(int32_t rgb) override {
    r_ = rgb & 0xFF, g_ = (rgb >> 8) & 0xFF, b_ = (rgb >> 16) & 0xFF;
  }
  uint8_t Transparency() const override { return transparency_; }
  void SetTransparency(uint8_t t) override { transparency_ = t; }
  std::string_view ClassTag() const override { return "RgbColor"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

 private:
  // Limits before narrowing, as the cast alone would wrap 256 to 0.
  static uint8_t Clamp(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }
  uint8_t r_ = 0, g_ = 0, b_ = 0;
  // With the zero channels above, a new colour is opaque black.
  uint8_t transparency_ = 255;
};

inline Ref<RgbColor> MakeRgb(int r, int g, int b) { return New<RgbColor>(r, g, b); }

// The host's StdFont: a font by family name with its size in points.
class StdFont final : public Cloneable<StdFont, IClone, IPersistStream> {
 public:
  std::string Name = "Arial";
  double Size = 8.0;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strikethrough = false;
  int16_t Charset = 0;

  std::string_view ClassTag() const override { return "StdFont"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;
};

}  // namespace platform
