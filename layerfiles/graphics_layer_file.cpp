#include "layerfiles/graphics_layer_file.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include "engine/error_handling.h"
#include "engine/property_files.h"
#include "platform/display/drawable_limits.h"
#include "platform/framework/framework.h"

namespace GraphicsLayerFiles {

using namespace platform;

namespace {

// The drawing phase of graphics in a view's partial refresh.
constexpr int32_t kViewGraphics = 2;
constexpr const char* kLineBreak = "\r\n";

// A number as the file stores one; text, Booleans and numbers that are not finite are not.
std::optional<double> StoredNumber(const Variant& value) {
  if (!value.IsNumber()) return std::nullopt;
  const double number = value.ToDouble();
  if (std::isfinite(number)) return number;
  return std::nullopt;
}

// Gives an empty Ref for a value that holds no object, which CheckGraphicsLayerFile then counts as
// a missing key.
template <class T>
Ref<T> StoredObject(const Variant& value) {
  return value.IsObject() ? As<T>(value.AsObject()) : nullptr;
}

// A map without a spatial reference has the unknown one, whose name is empty.
std::string SpatialReferenceName(const Map& map) {
  const auto present = map.SpatialReference();
  return present ? present->Name() : std::string();
}

// A failing FindLayer counts as not found.
Ref<GraphicsSubLayer> FindSubLayer(const Ref<MxDocument>& doc, const std::string& name) {
  // The empty result makes LoadGraphics try to add the sub-layer, so an error that persists comes
  // to light there with a message.
  try {
    return doc->FocusMap()->BasicGraphicsLayer()->FindLayer(name);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The description of a key in the messages.
const std::string& Description(const MessageTable& texts, size_t position) {
  // The descriptions stand one after another in the table, starting at kMsgGraphicsKey and in the
  // order of the keys. A text inserted among them would shift the descriptions after it.
  return texts[kMsgGraphicsKey + position];
}

void ShowLoadMessage(const MessageTable& texts, const std::string& text) {
  UserServices()->MsgBox(text, msgbox::Exclamation | msgbox::OKOnly, texts[kMsgGraphicsLoadTitle]);
}

// The stop that a file which is not complete leads to.
void ShowFileStop(const MessageTable& texts, const GraphicsLayerFileCheck& file,
                  const std::string& path) {
  if (file.state == GraphicsLayerFileCheck::State::Unreadable)
    ShowLoadMessage(texts, UnreadableFileMessage(texts, path));
  else if (file.missing == kGraphics)
    ShowLoadMessage(texts, texts[kMsgNoGraphicsData]);
  else
    ShowLoadMessage(texts, texts[kMsgNoDataAbout] + Description(texts, file.missing));
}

// True when the comparison says so, and when the present value cannot be read.
template <class F>
bool Differs(F compare) {
  try {
    return compare();
  } catch (const std::exception&) {
    // A parameter that cannot be read is therefore offered for restoration and not passed over in
    // silence.
    return true;
  }
}

// Offers to restore the stored parameters that differ from the present ones and restores
// them on Yes; a restoration that fails is passed over.
void OfferRestore(Map& map, GraphicsSubLayer& target, const GraphicsLayerContent& stored,
                  const MessageTable& texts) {
  std::array<bool, kLoadKeys.size()> differing{};
  // The unknown reference of a file saved from a map without one says nothing about the
  // map's: it is never offered in place of a known one.
  differing[kSpatialReference] = Differs([&] {
    const std::string& storedName = stored.spatialReference->Name();
    return !storedName.empty() && SpatialReferenceName(map) != storedName;
  });
  differing[kScale] = Differs([&] { return map.MapScale() != stored.scale; });
  differing[kReferenceScale] =
      Differs([&] { return map.ReferenceScale() != stored.referenceScale; });
  differing[kGraphicsLayerReferenceScale] =
      Differs([&] { return target.ReferenceScale() != stored.graphicsLayerReferenceScale; });

  // A scale no map can draw at is not offered: it is named, once, and the rest goes on.
  std::array<bool, kLoadKeys.size()> drawable{};
  drawable[kSpatialReference] = true;
  drawable[kScale] = DrawableLimits::MapScaleOk(stored.scale);
  drawable[kReferenceScale] = DrawableLimits::ReferenceScaleOk(stored.referenceScale);
  drawable[kGraphicsLayerReferenceScale] =
      DrawableLimits::ReferenceScaleOk(stored.graphicsLayerReferenceScale);
  std::string refused;
  for (size_t position = kSpatialReference; position < kLoadKeys.size(); ++position) {
    if (!differing[position] || drawable[position]) continue;
    refused += (refused.empty() ? "" : ", ") + Description(texts, position);
    differing[position] = false;
  }
  if (!refused.empty()) ShowLoadMessage(texts, texts[kMsgNotRestorable] + refused);

  std::string prompt = texts[kMsgNotEqualParameters] + kLineBreak;
  bool any = false;
  for (size_t position = kSpatialReference; position < kLoadKeys.size(); ++position) {
    if (!differing[position]) continue;
    prompt += Description(texts, position) + kLineBreak;
    any = true;
  }
  if (!any) return;
  prompt += kLineBreak + texts[kMsgRestoreParameters];
  try {
    if (UserServices()->MsgBox(prompt, msgbox::YesNo | msgbox::Exclamation,
                               texts[kMsgGraphicsLoadTitle]) != msgbox::ResultYes)
      return;
  } catch (const std::exception&) {
    return;
  }

  const auto restore = [](bool wanted, auto step) {
    if (!wanted) return;
    try {
      step();
    } catch (const std::exception&) {
    }
  };
  restore(differing[kSpatialReference], [&] { map.SetSpatialReference(stored.spatialReference); });
  restore(differing[kScale], [&] { map.SetMapScale(stored.scale); });
  restore(differing[kReferenceScale], [&] { map.SetReferenceScale(stored.referenceScale); });
  restore(differing[kGraphicsLayerReferenceScale],
          [&] { target.SetReferenceScale(stored.graphicsLayerReferenceScale); });
}

}  // namespace

// No space is added between the parts, so callers end their literal with one, as in "SaveGraphics
// ".
std::string FormLocation(std::string_view literal, int32_t line) {
  return std::string(literal) + std::string(kFormName) + ErrorHandling::FormatErrorLine(line);
}

// Checks without showing anything; LoadGraphics turns the outcome into a message. An empty set
// gives the check back in its initial state, with no key named.
GraphicsLayerFileCheck CheckGraphicsLayerFile(const Ref<IPropertySet>& set) {
  GraphicsLayerFileCheck check;
  if (!set) return check;
  const std::vector<Variant> values =
      set->GetProperties(std::vector<std::string>(kLoadKeys.begin(), kLoadKeys.end()));

  GraphicsLayerContent content;
  content.graphics = StoredObject<IGroupElement>(values[kGraphics]);
  content.spatialReference = StoredObject<SpatialReference>(values[kSpatialReference]);
  const auto scale = StoredNumber(values[kScale]);
  const auto referenceScale = StoredNumber(values[kReferenceScale]);
  const auto layerReferenceScale = StoredNumber(values[kGraphicsLayerReferenceScale]);
  // The order must be that of the position constants, because the loop turns an array index into a
  // position. Only the first absent key is reported: with the scale and the reference scale both
  // absent, the scale is named.
  const std::array<bool, kLoadKeys.size()> present = {
      content.graphics != nullptr, content.spatialReference != nullptr, scale.has_value(),
      referenceScale.has_value(), layerReferenceScale.has_value()};
  for (size_t position = 0; position < present.size(); ++position) {
    if (present[position]) continue;
    check.state = GraphicsLayerFileCheck::State::Missing;
    check.missing = static_cast<Position>(position);
    return check;
  }

  // The members all go into one container, which holds an element once.
  std::unordered_set<const IElement*> members;
  // A repeated element ends the check before the state becomes Complete, so the file is turned
  // down as a whole. Elements are told apart by address: two separate ones that look alike both
  // pass.
  for (int32_t i = 0; i < content.graphics->ElementCount(); ++i)
    if (!members.insert(content.graphics->Element(i).get()).second) return check;

  // Reading the optionals is valid only here, after the loop has returned for each empty one.
  content.scale = *scale;
  content.referenceScale = *referenceScale;
  content.graphicsLayerReferenceScale = *layerReferenceScale;
  check.state = GraphicsLayerFileCheck::State::Complete;
  check.content = std::move(content);
  return check;
}

Ref<IPropertySet> LoadPropertySetFromFile(const std::string& path) {
  return Plotvik::LoadPropertySetFromFile(path);
}

bool WriteGraphics2File(const Ref<MxDocument>& doc, const Ref<IGroupElement>& group,
                        const Ref<GraphicsSubLayer>& subLayer, const std::string& path) {
  int32_t line = 0;
  try {
    line = 1;
    const auto& map = doc->FocusMap();
    auto set = New<PropertySet>();
    set->SetProperty(kLoadKeys[kGraphics], Cast<IElement>(group));
    set->SetProperty(kLoadKeys[kScale], map->MapScale());
    auto spatialReference = map->SpatialReference();
    // The check on loading demands an object under this key, so a map without a spatial reference
    // stores a new one. Otherwise its file would be stopped as incomplete.
    if (!spatialReference) spatialReference = New<SpatialReference>();
    set->SetProperty(kLoadKeys[kSpatialReference], spatialReference);
    set->SetProperty(kLoadKeys[kReferenceScale], map->ReferenceScale());
    set->SetProperty(kLoadKeys[kGraphicsLayerReferenceScale], subLayer->ReferenceScale());
    line = 2;
    Plotvik::SavePropertySetToFile(set, path);
    return true;
  } catch (...) {
    ErrorHandling::ReportCurrentException(
        "WriteGraphics2File " + ErrorHandling::FormatErrorLine(line),
        ErrorHandling::kModeMessageBox);
    return false;
  }
}

bool SaveGraphics(const Ref<MxDocument>& doc, const std::string& sGLName,
                  const std::string& sFileName) {
  int32_t line = 0;
  try {
    line = 1;
    auto subLayer = doc->FocusMap()->BasicGraphicsLayer()->FindLayer(sGLName);
    if (!subLayer) Raise(kErrInvalidCall, "SaveGraphics", "No graphics layer is named " + sGLName);
    line = 2;
    auto group = New<GroupElement>();
    // Next continues from wherever the last walk stopped, so without Reset elements could be left
    // out. An empty sub-layer gives an empty group, which is still written.
    subLayer->Reset();
    while (auto element = subLayer->Next()) group->AddElement(element);
    line = 3;
    return WriteGraphics2File(doc, group, subLayer, sFileName);
  } catch (...) {
    ErrorHandling::ReportCurrentException(FormLocation("SaveGraphics ", line),
                                          ErrorHandling::kModeMessageBox);
    return false;
  }
}

Ref<GraphicsSubLayer> AddGraphicsSubLayer(const Ref<MxDocument>& doc, const std::string& name,
                                          const MessageTable& texts) {
  try {
    return doc->FocusMap()->BasicGraphicsLayer()->AddLayer(name, nullptr);
  } catch (...) {
    UserServices()->MsgBox(ErrorHandling::CurrentErrorInfo().description + kLineBreak +
                               SubLayerNotMadeMessage(texts, name),
                           msgbox::Exclamation | msgbox::OKOnly, "");
    return nullptr;
  }
}

bool LoadGraphics(const Ref<MxDocument>& doc, const std::string& sToLayer,
                  const std::string& sFileName, const MessageTable& texts) {
  int32_t line = 0;
  // These are declared outside the try because the second half, which has no common handler, goes
  // on using them.
  GraphicsLayerFileCheck file;
  Ref<GraphicsSubLayer> target;
  Ref<Map> map;
  try {
    // The whole file is read and checked before the map is touched.
    line = 1;
    const auto set = LoadPropertySetFromFile(sFileName);
    line = 2;
    file = CheckGraphicsLayerFile(set);
    if (file.state != GraphicsLayerFileCheck::State::Complete) {
      ShowFileStop(texts, file, sFileName);
      return false;
    }
    line = 3;
    target = FindSubLayer(doc, sToLayer);
    if (!target) {
      line = 4;
      // AddGraphicsSubLayer has shown its own message when it gives none.
      target = AddGraphicsSubLayer(doc, sToLayer, texts);
      if (!target) return false;
    }
    line = 5;
    map = doc->FocusMap();
  } catch (...) {
    ErrorHandling::ReportCurrentException(FormLocation("LoadGraphics ", line),
                                          ErrorHandling::kModeMessageBox);
    return false;
  }

  // From here on a step that fails is passed over and the load goes on.
  const GraphicsLayerContent& stored = file.content;
  // Both dereferences and the use of the content depend on the returns above: the file is Complete
  // and the target is not empty at this point.
  OfferRestore(*map, *target, stored, texts);
  for (int32_t i = 0; i < stored.graphics->ElementCount(); ++i) {
    try {
      // An element that cannot be added is skipped and the remaining ones are still tried.
      target->AddElement(stored.graphics->Element(i), 0);
    } catch (const std::exception&) {
    }
  }
  // A failing redraw does not change the result, as the elements are already in the sub-layer.
  try {
    map->PartialRefresh(kViewGraphics, Variant(), nullptr);
  } catch (const std::exception&) {
  }
  // True means that the load ran to its end, not that each element or parameter was taken over;
  // declining the restoration gives true as well.
  return true;
}

}  // namespace GraphicsLayerFiles
