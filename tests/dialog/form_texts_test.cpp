// Every text of the four dialogs, in both languages, against the design's own dialog font:
// a caption, tab, column header or list row that fits its control in that font (MS Sans Serif
// at 8 points, 13 pixels a line: a free copy of it is read here with FreeType) fits it in the
// font the pictures draw with, and no text is drawn outside its control. The pictures of the
// main dialog's tabs and of the field dialogs go beside the suite for a person to look at.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <filesystem>
#include <map>

#include "dialog/grafuna_design.h"
#include "layerfiles/frm_multy_fields_delete.h"
#include "layerfiles/frm_open_save_graph_layer.h"
#include "layerfiles/frm_rela_fields.h"
#include "platform/forms/form_picture.h"
#include "tests/dialog/grafuna_fixture.h"

namespace dialog_test {
namespace {

using namespace platform;

constexpr const char* kDesignFontFile = "/usr/share/wine/fonts/ms_sans_serif.ttf";

// The code points of UTF-8 text.
std::vector<char32_t> CodePoints(const std::string& text) {
  std::vector<char32_t> points;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? lead : lead & (0x3F >> (n - 1));
    for (size_t k = 1; k < n && i + k < text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    points.push_back(cp);
    i += n;
  }
  return points;
}

// The design font's advance widths at its 8-point strike; bold as the host makes it from the
// regular strike, a pixel wider a character.
class DesignFont {
 public:
  DesignFont() {
    if (FT_Init_FreeType(&library_) != 0) return;
    if (FT_New_Face(library_, kDesignFontFile, 0, &face_) != 0) return;
    for (int i = 0; i < face_->num_fixed_sizes; ++i)
      if (face_->available_sizes[i].height == 13) ok_ = FT_Select_Size(face_, i) == 0;
  }
  ~DesignFont() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }
  bool Ok() const { return ok_; }
  double Width(const std::string& text, bool bold) {
    double w = 0;
    for (char32_t ch : CodePoints(text)) {
      auto it = advances_.find(ch);
      if (it == advances_.end()) {
        double advance = 0;
        if (FT_Load_Char(face_, ch, FT_LOAD_DEFAULT) == 0)
          advance = static_cast<double>(face_->glyph->advance.x) / 64;
        it = advances_.emplace(ch, advance).first;
      }
      w += it->second + (bold ? 1 : 0);
    }
    return w;
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  bool ok_ = false;
  std::map<char32_t, double> advances_;
};

// A control's box in pixels of the form's client area.
struct Area {
  double x, y, w, h;
};
Area BoxOf(const Control& c) {
  // Rounded to pixels at each container, as the picture places them.
  auto px = [](int32_t twips) { return std::round(twips / double(kTwipsPerPixel)); };
  double x = px(c.Left()), y = px(c.Top());
  for (const Control* p = c.Container(); p; p = p->Container())
    x += px(p->Left()), y += px(p->Top());
  return {x, y, px(c.Width()), px(c.Height())};
}

// How many lines the text takes in the box's width with the measure; one for a box that
// keeps its text on one line, unless it is wider than the box.
size_t LinesOf(const FormText& t, const std::function<double(const std::string&)>& measure) {
  if (!t.wraps) return measure(t.text) <= t.w + 0.01 ? 1 : 1000;
  size_t lines = 0;
  for (const std::string& line : WrapText(t.text, t.w, measure))
    lines += measure(line) <= t.w + 0.01 ? 1 : 1000;
  return lines;
}

class FormTextsTest : public GrafunaTest {
 protected:
  // The four dialogs, loaded in the language (the graphics-layer file dialog in each of its
  // two modes, which lay it out apart), each with what it shows; a name for each picture.
  std::vector<std::pair<Form*, std::string>> Forms(const std::string& language, int16_t graphMode) {
    Open(language);
    auto& remove = LayerFiles::frmMultyFieldsDelete();
    remove.pFClass = towns->GetFeatureClass();
    remove.LblLayerName().SetCaption("Towns");
    rela.Load();
    LayerFiles::frmOpenSaveGraphLayer().Open(doc, graphMode, language);
    return {{&f(), "frmGrafuna"},
            {&rela, "FrmRelaFields"},
            {&remove, "FrmMultyFieldsDelete"},
            {&LayerFiles::frmOpenSaveGraphLayer(),
             std::string("FrmOpenSaveGraphLayer_") + (graphMode == 1 ? "save" : "load")}};
  }
  void Drop() {
    if (rela.Loaded()) rela.Unload();
    DefaultForm<LayerFiles::FrmMultyFieldsDelete>::Release();
    DefaultForm<LayerFiles::FrmOpenSaveGraphLayer>::Release();
    DefaultForm<FrmGrafuna>::Release();
  }
  ~FormTextsTest() override { Drop(); }
  LayerFiles::FrmRelaFields rela;
};

TEST_F(FormTextsTest, WhatFitsInTheDesignFontFitsInThePicturesAndStaysInsideItsControl) {
  DesignFont design;
  ASSERT_TRUE(design.Ok()) << "the design's dialog font " << kDesignFontFile
                           << " is missing: scripts/setup.sh installs it (fonts-wine)";
  std::filesystem::create_directories("dialog_pictures");
  for (const char* language : {"English", "Русский"})
    for (int16_t graphMode : {1, 0}) {
      SCOPED_TRACE(language);
      const std::string lang = language == std::string("English") ? "en" : "ru";
      for (auto [form, name] : Forms(language, graphMode)) {
        if (graphMode == 0 && name.find("Graph") == std::string::npos) continue;
        // Every page of a tabbed dialog.
        SSTab* tabs = nullptr;
        for (Control* c : form->Controls())
          if (!tabs) tabs = dynamic_cast<SSTab*>(c);
        const int16_t pages = tabs ? tabs->Tabs() : 1;
        for (int16_t page = 0; page < pages; ++page) {
          if (tabs) tabs->SetTab(page);
          SaveFormPicture(*form, "dialog_pictures/look_" + name + "_" + lang +
                                     (tabs ? "_tab" + std::to_string(page) : "") + ".png");
          const std::vector<FormText> texts = FormTexts(*form);
          EXPECT_FALSE(texts.empty()) << name;
          for (const FormText& t : texts) {
            SCOPED_TRACE(name + "." + t.control->Name() + ": \"" + t.text + "\"");
            const Area c = BoxOf(*t.control);
            EXPECT_GE(t.x, c.x - 0.01);
            EXPECT_GE(t.y, c.y - 0.01);
            EXPECT_LE(t.x + t.w, c.x + c.w + 0.01);
            EXPECT_LE(t.y + t.h, c.y + c.h + 0.01);
            const size_t room = t.wraps ? static_cast<size_t>(t.h / 13) : 1;
            const size_t designLines =
                LinesOf(t, [&](const std::string& s) { return design.Width(s, t.font.Bold); });
            if (designLines > room) continue;  // cut in the design too
            const size_t drawnLines =
                LinesOf(t, [&](const std::string& s) { return FormTextWidth(t.font, s); });
            EXPECT_LE(static_cast<double>(drawnLines) * t.lineHeight, t.h + 0.01)
                << "design width " << design.Width(t.text, t.font.Bold) << ", drawn "
                << FormTextWidth(t.font, t.text) << ", room " << t.w << " x " << t.h;
          }
        }
        if (tabs) tabs->SetTab(0);
      }
      Drop();
    }
}

}  // namespace
}  // namespace dialog_test
