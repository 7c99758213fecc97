#pragma once
// What the dialog suites share: the main dialog's language for a scope, the default instances
// dropped after each test, and pixel probes that find a control drawn at its design place.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "layerfiles/interface_language.h"
#include "platform/forms/form.h"
#include "platform/forms/form_picture.h"
#include "platform/forms/person.h"
#include "platform/framework/framework.h"

namespace layerfiles_test {

inline constexpr const char* kEnglish = "English";
inline constexpr const char* kRussian = "Русский";

// The main dialog's Language as the field dialogs read it, for a scope.
class ScopedLanguage {
 public:
  explicit ScopedLanguage(std::string language) : language_(std::move(language)) {
    LayerFiles::SetLanguageSource([this] { return language_; });
  }
  ~ScopedLanguage() { LayerFiles::SetLanguageSource({}); }
  ScopedLanguage(const ScopedLanguage&) = delete;
  ScopedLanguage& operator=(const ScopedLanguage&) = delete;
  void Set(std::string language) { language_ = std::move(language); }

 private:
  std::string language_;
};

// The message boxes shown, as "title: text".
inline std::vector<std::string> ShownMessages(const platform::ScriptedUserServices& services) {
  std::vector<std::string> shown;
  for (const auto& call : services.CallsOf("MsgBox"))
    shown.push_back(call.title + ": " + call.text);
  return shown;
}

// The first cell of every row of a list.
inline std::vector<std::string> Rows(const platform::ListBox& list) {
  std::vector<std::string> rows;
  for (int32_t r = 0; r < list.ListCount(); ++r) rows.push_back(list.List(r).ToText());
  return rows;
}

// ---- Pictures -----------------------------------------------------------------------------

// Where the dialog pictures go: beside the suite in the build tree, for a person to look at.
inline std::string PicturePath(const std::string& form, const std::string& mode,
                               const std::string& language) {
  std::filesystem::create_directories("dialog_pictures");
  return "dialog_pictures/" + form + "_" + mode + "_" + language + ".png";
}

// A control's box on the picture, in pixels, as the picture rounds twips.
struct Place {
  int x, y, w, h;
};

inline int Px(int32_t twips) {
  return static_cast<int>(std::lround(twips / static_cast<double>(platform::kTwipsPerPixel)));
}

inline Place PlaceOf(const platform::Control& c) {
  return {Px(c.Left()), Px(c.Top()), Px(c.Width()), Px(c.Height())};
}

// How many pixels of the box have the colour (or, with equal false, another colour).
inline int Count(const platform::Picture& p, const Place& b, int32_t rgb, bool equal = true) {
  int n = 0;
  for (int y = b.y; y < b.y + b.h; ++y)
    for (int x = b.x; x < b.x + b.w; ++x) n += (p.Pixel(x, y) == rgb) == equal;
  return n;
}

inline constexpr int32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kShadow = 0x808080;

// The control's drawing starts and ends at its design place: its border rings on its edges,
// its inside as its kind shows it, its caption or text as ink inside.
inline void ExpectDrawnAtDesignPlace(const platform::Picture& p, platform::Control& c) {
  using platform::ControlKind;
  SCOPED_TRACE(c.Name());
  const Place b = PlaceOf(c);
  const int32_t face = platform::ResolveColor(platform::kSysButtonFace);
  const int midY = b.y + b.h / 2;
  const Place inside{b.x + 3, b.y + 3, b.w - 6, b.h - 6};
  switch (c.Kind()) {
    case ControlKind::CommandButton:
      // Raised: light on the left and top edges, dark on the right and bottom ones.
      EXPECT_EQ(p.Pixel(b.x, midY), kWhite);
      EXPECT_EQ(p.Pixel(b.x + b.w / 2, b.y), kWhite);
      EXPECT_EQ(p.Pixel(b.x + b.w - 1, midY), kBlack);
      EXPECT_EQ(p.Pixel(b.x + b.w / 2, b.y + b.h - 1), kBlack);
      EXPECT_GT(Count(p, inside, face, false), 5) << "the caption";
      break;
    case ControlKind::ListBox:
    case ControlKind::MSListBox:
    case ControlKind::TextBox:
    case ControlKind::MSTextBox:
      // Sunken: dark on the left and top edges, light on the right; a white inside.
      EXPECT_EQ(p.Pixel(b.x, midY), kShadow);
      EXPECT_EQ(p.Pixel(b.x + 1, midY), kBlack);
      EXPECT_EQ(p.Pixel(b.x + b.w - 1, midY), kWhite);
      EXPECT_EQ(p.Pixel(b.x + b.w / 2, b.y), kShadow);
      EXPECT_GT(Count(p, inside, kWhite), inside.w * inside.h / 2);
      break;
    case ControlKind::CheckBox: {
      // The box at the left, centred on the height, and the caption beside it.
      const int top = static_cast<int>(std::lround(b.y + (b.h - 13) / 2.0));
      EXPECT_EQ(p.Pixel(b.x, top + 6), kShadow);
      EXPECT_EQ(p.Pixel(b.x + 6, top + 6), kWhite);
      EXPECT_GT(Count(p, {b.x + 17, b.y, b.w - 17, b.h}, face, false), 5) << "the caption";
      break;
    }
    case ControlKind::Label:
      EXPECT_GT(Count(p, b, face, false), 5) << "the caption";
      break;
    default:
      break;
  }
  // Nothing of it left of its place.
  if (b.x > 0) {
    EXPECT_EQ(p.Pixel(b.x - 1, midY), face);
  }
}

// Every control that shows, each at its place; the hidden ones leave the face bare.
inline void ExpectControlsAtDesignPlaces(const platform::Picture& p, platform::Form& form) {
  const int32_t face = platform::ResolveColor(platform::kSysButtonFace);
  for (platform::Control* c : form.Controls()) {
    if (c->Kind() == platform::ControlKind::CommonDialog) continue;
    if (c->Shown()) {
      ExpectDrawnAtDesignPlace(p, *c);
    } else {
      EXPECT_EQ(Count(p, PlaceOf(*c), face, false), 0) << c->Name() << " is hidden";
    }
  }
}

}  // namespace layerfiles_test
