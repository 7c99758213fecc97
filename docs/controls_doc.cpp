// Writes the table of the dialogs' controls for people who write sessions (docs/controls.md):
// each form's controls in design order with their kind, their caption and tool tip in English
// and in Russian (as the dialogs show them once translated), and the session actions that
// apply to them. With --check it compares the file with what it would write instead.
//
//   grafuna_controls_doc docs/controls.md           writes the table
//   grafuna_controls_doc --check docs/controls.md   exits 1 when the file is not current
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "dialog/frm_grafuna.h"
#include "layerfiles/frm_multy_fields_delete.h"
#include "layerfiles/frm_open_save_graph_layer.h"
#include "layerfiles/frm_rela_fields.h"
#include "platform/framework/framework.h"

namespace {

using namespace platform;
using frmGrafuna_ListView::FrmGrafuna;

// The session actions a control of the kind takes (host/session_player.h).
const char* ActionsOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label:
    case ControlKind::Image:
      return "click, double-click, right-click";
    case ControlKind::Frame:
      return "click";
    case ControlKind::TextBox:
    case ControlKind::MSTextBox:
      return "type, click";
    case ControlKind::CommandButton:
      return "click, double-click, right-click";
    case ControlKind::OptionButton:
    case ControlKind::MSOptionButton:
      return "click";
    case ControlKind::CheckBox:
    case ControlKind::MSCheckBox:
    case ControlKind::MSToggleButton:
      return "tick, click";
    case ControlKind::MSSpinButton:
      return "spin";
    case ControlKind::ComboBox:
    case ControlKind::MSComboBox:
      return "choose, type (an editable one), expect rows";
    case ControlKind::ListBox:
    case ControlKind::MSListBox:
      return "select, double-click, right-click, expect rows";
    case ControlKind::ListView:
      return "select, column, double-click, right-click, expect rows";
    case ControlKind::SSTab:
      return "tab";
    case ControlKind::Menu:
      return "menu (a popup's item: answer popup)";
    case ControlKind::Line:
    case ControlKind::Shape:
    case ControlKind::ImageList:
    case ControlKind::CommonDialog:
      return "";
  }
  return "";
}

// A table cell: line breaks as blanks, bars escaped.
std::string Cell(const std::string& text) {
  std::string cell;
  for (char ch : text) {
    if (ch == '|') {
      cell += "\\|";
    } else if (ch == '\r') {
      continue;
    } else {
      cell += ch == '\n' ? ' ' : ch;
    }
  }
  return cell;
}

// A text property of the control; empty for a kind without it.
std::string TextProperty(const Control& c, const char* name) {
  try {
    const Variant v = c.Property(name);
    return v.IsString() ? v.AsString() : std::string();
  } catch (const Error&) {
    return {};
  }
}

// What a person reads on the control: its caption, a tabbed dialog's tab captions, a list
// view's column headers.
std::string CaptionOf(Control& c) {
  if (auto* tabs = dynamic_cast<SSTab*>(&c)) {
    std::string all;
    for (int16_t i = 0; i < tabs->Tabs(); ++i)
      all += (i ? " / " : "") + std::to_string(i) + ": " + tabs->TabCaption(i);
    return all;
  }
  if (auto* view = dynamic_cast<ListView*>(&c)) {
    std::string all;
    for (int32_t i = 1; i <= view->ColumnHeaders().Count(); ++i)
      all += (i > 1 ? " / " : "") + view->ColumnHeaders().Item(i).Text();
    return all;
  }
  return TextProperty(c, "Caption");
}

struct Texts {
  std::string caption, toolTip;
};

// The four dialogs loaded in the language, each with what it needs to load.
std::vector<Form*> LoadForms(const std::string& language, const Ref<Application>& app) {
  auto& main = frmGrafuna_ListView::frmGrafuna();
  main.pMxDoc = app->Document();
  main.pMap = app->Document()->FocusMap();
  main.m_pApp = app;
  main.Language = language;
  main.Load();
  auto& remove = LayerFiles::frmMultyFieldsDelete();
  Fields schema;
  schema.AddField(Field("OBJECTID", FieldType::OID));
  remove.pFClass = New<FeatureClass>("Towns", GeomType::Point, schema);
  remove.Load();
  auto& rela = DefaultForm<LayerFiles::FrmRelaFields>::Get();
  rela.Load();
  auto& graph = LayerFiles::frmOpenSaveGraphLayer();
  graph.Open(app->Document(), 1, language);
  return {&main, &rela, &remove, &graph};
}

void DropForms() {
  DefaultForm<LayerFiles::FrmOpenSaveGraphLayer>::Release();
  DefaultForm<LayerFiles::FrmRelaFields>::Release();
  DefaultForm<LayerFiles::FrmMultyFieldsDelete>::Release();
  DefaultForm<FrmGrafuna>::Release();
}

std::string Document() {
  ScopedScriptedServices services;
  auto app = New<Application>();
  app->SetDocument(New<MxDocument>());
  // Per form: the controls' names and kinds, and their texts in each language.
  std::vector<std::vector<std::pair<std::string, Texts>>> english, russian;
  std::vector<std::string> formNames;
  std::vector<std::vector<std::pair<std::string, ControlKind>>> controls;
  for (const char* language : {"English", "Русский"}) {
    auto& into = language == std::string("English") ? english : russian;
    for (Form* form : LoadForms(language, app)) {
      std::vector<std::pair<std::string, Texts>> texts;
      std::vector<std::pair<std::string, ControlKind>> names;
      for (Control* c : form->Controls()) {
        const std::string name =
            c->Index() < 0 ? c->Name() : c->Name() + "(" + std::to_string(c->Index()) + ")";
        texts.push_back({name, {CaptionOf(*c), TextProperty(*c, "ToolTipText")}});
        names.emplace_back(name, c->Kind());
      }
      into.push_back(std::move(texts));
      if (into.size() > formNames.size()) {
        formNames.push_back(form->Name());
        controls.push_back(std::move(names));
      }
    }
    DropForms();
  }
  std::ostringstream md;
  md << "# The dialogs' controls\n\n"
     << "Written by `grafuna_controls_doc` (docs/controls_doc.cpp) from the forms' design tables "
        "and\ntheir translations; a test fails when this file is not current. A session names a "
        "form and a\ncontrol as listed here (an element of a control array with its index); the "
        "actions and their\nwords are at the top of `host/session_player.h`. Captions and tool "
        "tips are those the dialogs\nshow once translated; a list view's cell lists its column "
        "headers, a tabbed dialog's its tabs.\n";
  for (size_t f = 0; f < formNames.size(); ++f) {
    md << "\n## " << formNames[f] << "\n\n"
       << "| control | kind | caption (English) | caption (Russian) | tool tip (English) | "
          "tool tip (Russian) | session actions |\n"
       << "|---|---|---|---|---|---|---|\n";
    for (size_t i = 0; i < controls[f].size(); ++i) {
      const Texts& en = english[f][i].second;
      const Texts& ru = russian[f][i].second;
      md << "| " << controls[f][i].first << " | " << KindName(controls[f][i].second) << " | "
         << Cell(en.caption) << " | " << Cell(ru.caption) << " | " << Cell(en.toolTip) << " | "
         << Cell(ru.toolTip) << " | " << ActionsOf(controls[f][i].second) << " |\n";
    }
  }
  return md.str();
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::cerr << "usage: grafuna_controls_doc [--check] FILE\n";
    return 2;
  }
  const std::string path = argv[argc - 1];
  const std::string text = Document();
  if (check) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream current;
    current << in.rdbuf();
    if (current.str() == text) return 0;
    std::cerr << path << " is not current: run grafuna_controls_doc " << path << "\n";
    return 1;
  }
  std::ofstream out(path, std::ios::binary);
  out << text;
  return out ? 0 : 1;
}
