// Feeds arbitrary bytes to the property-set file reader, as LoadPropertySetFromFile does with
// a file's content. Any input must end in a set or in the reader's error; a set that loads
// must save again, and read back to the same bytes. The legend reader then checks whatever
// symbols set it holds.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/property_files.h"
#include "engine/state.h"
#include "platform/framework/framework.h"

using namespace platform;

namespace {

std::vector<uint8_t> Saved(const PropertySet& set) {
  auto blob = New<MemoryBlobStream>();
  ObjectStream(blob).SaveObject(set);
  return blob->Data();
}

Ref<PropertySet> Read(const std::vector<uint8_t>& bytes) {
  auto blob = New<MemoryBlobStream>();
  blob->Data() = bytes;
  return Plotvik::ReadPropertySet(blob);
}

ScriptedUserServices& Services() {
  // Nothing here may wait for a user; the scripted services answer at once.
  static Ref<ScriptedUserServices> services = [] {
    auto s = New<ScriptedUserServices>();
    SetUserServices(s);
    Plotvik::SetMessageTexts();
    return s;
  }();
  return *services;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScriptedUserServices& services = Services();
  services.ClearCalls();

  Ref<PropertySet> set;
  try {
    set = Read(std::vector<uint8_t>(data, data + size));
  } catch (const Error&) {
    return 0;  // the reader's clear error
  }
  // The reader talks to nobody.
  if (!services.Calls().empty()) std::abort();

  const std::vector<uint8_t> once = Saved(*set);
  if (Saved(*Read(once)) != once) std::abort();

  const Variant symbols = set->GetProperty(Plotvik::kLegendSymbolsKey);
  if (symbols.IsObject()) {
    Plotvik::FieldArray fields;
    Ref<ISymbolArray> list = New<SymbolArray>();
    Plotvik::ReadLegendSymbols(As<IPropertySet>(symbols.AsObject()), list, fields);
    // Either one symbol slot per row, or a message and nothing read.
    if (static_cast<size_t>(list->SymbolCount()) != fields.size()) std::abort();
    if (!fields.empty() && !services.Calls().empty()) std::abort();
  }
  return 0;
}
