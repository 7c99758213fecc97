#pragma once
// What the dialog files fuzzer and its seeder share: the input format, three files in one
// input, and the main dialog opened by the command on a small map of three towns.
//
// Input format: the legend file's length (u32, little-endian), the parameter file's length
// (u32), the legend file's bytes, the parameter file's bytes, then the graphics-layer file's
// bytes to the end. A length beyond the bytes left takes what is left.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "command/cls_grafuna.h"
#include "command/event_errors.h"
#include "dialog/frm_grafuna.h"
#include "platform/carto/map.h"
#include "platform/forms/person.h"
#include "platform/framework/framework.h"

namespace dialog_fuzz {

struct DialogFiles {
  std::vector<uint8_t> legend, parameters, graphics;
};

inline DialogFiles Split(const uint8_t* data, size_t size) {
  DialogFiles files;
  size_t at = 0;
  const auto length = [&]() -> size_t {
    uint32_t n = 0;
    for (int i = 0; i < 4 && at < size; ++i) n |= uint32_t{data[at++]} << (8 * i);
    return std::min<size_t>(n, size - at);
  };
  const size_t legendLength = length();
  const size_t parametersLength = length();
  const auto take = [&](size_t n) {
    std::vector<uint8_t> part(data + at, data + at + std::min(n, size - at));
    at += part.size();
    return part;
  };
  files.legend = take(legendLength);
  files.parameters = take(parametersLength);
  files.graphics = take(size - at);
  return files;
}

inline std::vector<uint8_t> Join(const DialogFiles& files) {
  std::vector<uint8_t> input;
  for (const auto* part : {&files.legend, &files.parameters}) {
    const auto n = static_cast<uint32_t>(part->size());
    for (int i = 0; i < 4; ++i) input.push_back(static_cast<uint8_t>(n >> (8 * i)));
  }
  for (const auto* part : {&files.legend, &files.parameters, &files.graphics})
    input.insert(input.end(), part->begin(), part->end());
  return input;
}

// A map of three towns (fields NAME, A, B, C) at a scale where a point is a metre, its view
// 200 x 150 pixels on them, and the main dialog opened on it by the command, with A, B and C
// charted by NAME. Scripted services answer every prompt; ended, it leaves no dialog behind.
class DialogSession {
 public:
  DialogSession();
  ~DialogSession();
  DialogSession(const DialogSession&) = delete;
  DialogSession& operator=(const DialogSession&) = delete;

  frmGrafuna_ListView::FrmGrafuna& Dialog() const { return frmGrafuna_ListView::frmGrafuna(); }
  // Clicks the control as a person does, on its tab.
  void Click(const char* control, int16_t index = -1) const {
    platform::Control& c = Dialog().Controls().Item(control, index);
    for (const platform::Control* at = &c; at->Container(); at = at->Container()) {
      if (auto* tabs = dynamic_cast<platform::SSTab*>(at->Container())) {
        if (tabs->Tab() != at->TabPage()) platform::person::SwitchTab(*tabs, at->TabPage());
        break;
      }
    }
    platform::person::Click(c);
  }

  platform::ScopedScriptedServices services;
  platform::ScopedModalScripts scripts;
  platform::Ref<platform::Application> app = platform::New<platform::Application>();
  platform::Ref<platform::MxDocument> doc = platform::New<platform::MxDocument>();
  platform::Ref<platform::Map> map;

 private:
  std::unique_ptr<ClsGrafuna> command_;
};

inline DialogSession::DialogSession() {
  using namespace platform;
  app->SetDocument(doc);
  map = doc->FocusMap();
  Fields schema;
  schema.AddField(Field("OBJECTID", FieldType::OID));
  schema.AddField(Field("Shape", FieldType::Geometry));
  schema.AddField(Field("NAME", FieldType::String));
  for (const char* name : {"A", "B", "C"}) schema.AddField(Field(name, FieldType::Double));
  auto towns = New<FeatureClass>("Towns", GeomType::Point, schema);
  for (int i = 0; i < 3; ++i) {
    auto feature = towns->CreateFeature();
    feature->SetShape(New<Point>(40.0 * i, 20.0 * i));
    feature->SetValue(2, "T" + std::to_string(i + 1));
    for (int32_t v = 0; v < 3; ++v) feature->SetValue(3 + v, 1.0 + i + 3 * v);
    towns->Store(feature);
  }
  auto layer = New<FeatureLayer>();
  layer->SetName("Towns");
  layer->SetFeatureClass(towns);
  auto renderer = New<SimpleRenderer>();
  auto marker = New<SimpleMarkerSymbol>();
  marker->SetSize(6);
  renderer->SetSymbol(marker);
  layer->SetRenderer(renderer);
  map->AddLayer(layer);
  map->SetMapScale(72 / 0.0254);
  auto& view = *map->Screen()->DisplayTransformation();
  view.SetDeviceFrame(200, 150);
  view.SetCenter(40, 20);

  GrafunaEvents::InstallEventErrorReporter();
  command_ = std::make_unique<ClsGrafuna>();
  command_->OnCreate(app);
  command_->OnClick();
  auto& fields = Dialog().Get<ListBox>("LstFields");
  for (int32_t r = 0; r < fields.ListCount(); ++r) person::ClickRow(fields, r, true);
  Click("CmdFieldsTo");
  auto& key = Dialog().Get<ComboBox>("CmbKey");
  for (int32_t r = 0; r < key.ListCount(); ++r)
    if (key.List(r) == "NAME") person::Choose(key, r);
}

inline DialogSession::~DialogSession() {
  command_.reset();
  platform::DefaultForm<frmGrafuna_ListView::FrmGrafuna>::Release();
  GrafunaEvents::RemoveEventErrorReporter();
}

}  // namespace dialog_fuzz
