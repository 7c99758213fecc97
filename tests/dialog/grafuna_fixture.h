#pragma once
// The main dialog opened on a small map, as the command opens it: its members set, then shown.
// A scripted host answers every prompt; the random colours start from one seed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog/frm_grafuna.h"
#include "platform/forms/person.h"
#include "tests/support/chart_fixture.h"

namespace dialog_test {

using frmGrafuna_ListView::FrmGrafuna;

// A point layer whose fields are, in order: OBJECTID (object ID), Shape (geometry), then one
// field per (name, type).
platform::Ref<platform::FeatureLayer> MakeLayer(
    const std::string& name, const std::vector<std::pair<std::string, platform::FieldType>>& fields,
    int featureCount = 3);

class GrafunaTest : public ::testing::Test {
 public:
  GrafunaTest();
  ~GrafunaTest() override;

  // Sets the dialog's members from the map and shows it (which loads it), then brings the
  // choice of features up to date, as the command does.
  FrmGrafuna& Open(const std::string& language = "English");
  FrmGrafuna& f() { return frmGrafuna_ListView::frmGrafuna(); }

  // Controls by name.
  platform::ComboBox& CmbLayers() { return f().Get<platform::ComboBox>("CmbLayers"); }
  platform::ComboBox& CmbKey() { return f().Get<platform::ComboBox>("CmbKey"); }
  platform::ListBox& LstFields() { return f().Get<platform::ListBox>("LstFields"); }
  platform::ListView& LstViewFields() { return f().Get<platform::ListView>("LstViewFields"); }
  platform::ListView& LstViewLegend() { return f().Get<platform::ListView>("LstViewLegend"); }
  platform::ImageList& ImageList1() { return f().Get<platform::ImageList>("ImageList1"); }
  platform::CommandButton& Button(const char* name, int16_t index = -1) {
    return f().Get<platform::CommandButton>(name, index);
  }
  platform::OptionButton& OpAllObjects(int16_t i) {
    return f().Get<platform::OptionButton>("OpAllObjects", i);
  }
  platform::TextBox& Box(const char* name) { return f().Get<platform::TextBox>(name); }

  // The names in LstFields, in order; the field names of the chart rows, in order.
  std::vector<std::string> Available();
  std::vector<std::string> Charted();
  // Highlights exactly these entries of LstFields (by name) and presses ">".
  void MoveIn(const std::vector<std::string>& names);
  // Selects exactly these chart rows (from 1) as a person's clicks would.
  void SelectRows(const std::vector<int32_t>& rows);
  // The fill colour of a chart row's symbol.
  int32_t RowColor(int32_t row);

  // Every report the dialog showed, and its other message boxes.
  std::vector<testing_support::ShownReport> Reports() const;
  std::vector<std::string> Messages() const;

  platform::ScopedScriptedServices services;
  platform::ScopedModalScripts scripts;
  platform::Ref<platform::Application> app;
  platform::Ref<platform::MxDocument> doc;
  platform::Ref<platform::Map> map;
  // Layers of the map, top first: Towns (fields A, B, C), Rivers (a line layer), Wells (W1, W2).
  platform::Ref<platform::FeatureLayer> towns, wells, rivers;
};

// Every pairing of the chart rows, checked on the controls and the symbol list themselves:
// rows, symbols, pictures, captions and keys; and every chartable field of the layer (as its
// class stands now) once, either available, in field order, or charted.
::testing::AssertionResult RowsArePaired(GrafunaTest& t, FrmGrafuna& f,
                                         const platform::FeatureLayer& layer);

}  // namespace dialog_test
