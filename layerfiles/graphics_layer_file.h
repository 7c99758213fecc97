#pragma once
// Graphics-layer files (*.obj): every element of one graphics sub-layer of the focus map,
// with the map's scale, reference scale and spatial reference and the sub-layer's reference
// scale, in a property-set file. The graphics-layer dialog validates its inputs and calls
// SaveGraphics and LoadGraphics with its document and its message texts.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "layerfiles/message_texts.h"
#include "platform/carto/map.h"
#include "platform/system/property_set.h"

namespace GraphicsLayerFiles {

// The file's keys in the order a load reads, checks, names and restores them; each key's
// description is message kMsgGraphicsKey + its position. A save writes them in another order:
// "Graphics", "Scale", "SpatialReference", "ReferenceScale", "GraphicsLayerReferenceScale".
inline constexpr std::array<std::string_view, 5> kLoadKeys = {
    "Graphics", "SpatialReference", "Scale", "ReferenceScale", "GraphicsLayerReferenceScale"};
enum Position : size_t {
  kGraphics = 0,
  kSpatialReference = 1,
  kScale = 2,
  kReferenceScale = 3,
  kGraphicsLayerReferenceScale = 4,
};

// The form whose procedures these are, as their reports name it.
inline constexpr std::string_view kFormName = "frmOpenSaveGraphLayer";
// The location its error traps report: the literal, then the form's name with no blank before
// the line text.
std::string FormLocation(std::string_view literal, int32_t line);

// The checked content of a graphics-layer file.
struct GraphicsLayerContent {
  platform::Ref<platform::IGroupElement> graphics;  // its members, each once
  platform::Ref<platform::SpatialReference> spatialReference;
  double scale = 0;
  double referenceScale = 0;
  double graphicsLayerReferenceScale = 0;
};

// What a file's property set gives a load: everything, the first key that is missing (absent,
// or not of its kind: a scale that is not a finite number is missing), or nothing usable (the
// graphics hold one element twice, which no sub-layer can take).
struct GraphicsLayerFileCheck {
  enum class State { Complete, Missing, Unreadable };
  State state = State::Unreadable;
  Position missing = kGraphics;  // with State::Missing
  GraphicsLayerContent content;  // with State::Complete
};
// Never raises: an empty set is unreadable.
GraphicsLayerFileCheck CheckGraphicsLayerFile(const platform::Ref<platform::IPropertySet>& set);

// The set persisted in the file, or empty after a failure (reported in mode 1 at
// "LoadPropertySetFromFile "): the engine's property-set file reader.
platform::Ref<platform::IPropertySet> LoadPropertySetFromFile(const std::string& path);

// Writes the group with the document's focus map's parameters and the sub-layer's reference
// scale to the path, atomically: a failure leaves an old file whole. A map without a spatial
// reference is written with an unknown one (no name), so that the file loads again. False
// after a failure, reported in mode 1 at "WriteGraphics2File ".
bool WriteGraphics2File(const platform::Ref<platform::MxDocument>& doc,
                        const platform::Ref<platform::IGroupElement>& group,
                        const platform::Ref<platform::GraphicsSubLayer>& subLayer,
                        const std::string& path);

// Writes every element of the focus map's sub-layer named sGLName (they stay in it) to the
// file, replacing it. True when the file was written; false after a failure (no such
// sub-layer, say), reported in mode 1, with no file written.
bool SaveGraphics(const platform::Ref<platform::MxDocument>& doc, const std::string& sGLName,
                  const std::string& sFileName);

// A new sub-layer of that name in the focus map's basic graphics layer, tied to no feature
// layer, not made active, with the platform's first reference scale. Empty after a failure,
// shown as the error's description and "not exist" with the name.
platform::Ref<platform::GraphicsSubLayer> AddGraphicsSubLayer(
    const platform::Ref<platform::MxDocument>& doc, const std::string& name,
    const MessageTable& texts);

// Appends the file's elements to the focus map's sub-layer named sToLayer, after offering to
// restore the stored map parameters that differ from the present ones; a stored scale that no
// map can draw at (DrawableLimits) is named in a message instead and left unrestored. The whole
// file is read and checked first, and the sub-layer is made (when the map has none of that name)
// only for a complete file, so that an unreadable or incomplete file, told in its message, leaves
// the map as it was. True when the elements were added; false after a stop or a failure.
bool LoadGraphics(const platform::Ref<platform::MxDocument>& doc, const std::string& sToLayer,
                  const std::string& sFileName, const MessageTable& texts);

}  // namespace GraphicsLayerFiles
