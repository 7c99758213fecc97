#pragma once
// Deep object copies, the chart layer file's save prompt and writing, and the path of the
// current map document.

#include <string>

#include "platform/carto/layers.h"
#include "platform/system/persist.h"

namespace Plotvik {

// A deep copy made by the platform's object copier.
platform::Ref<platform::IPersistStream> CloneObject(
    const platform::Ref<platform::IPersistStream>& object);

// Asks for the layer file's path with the main dialog's save prompt (starting in its initDir,
// which afterwards holds the chosen folder) and writes the layer there. A cancelled prompt
// writes nothing; a file that cannot be written is shown in a message.
void SaveLayerFile(const platform::Ref<platform::ILayer>& layer, const std::string& layerName);

// Writes the layer as a layer file at the path; raises when it cannot.
void WriteLayerFile(const std::string& path, const platform::Ref<platform::ILayer>& layer);

// The current map document's path (the application's last template), or its folder; empty
// when there is no application or no template.
std::string GetDocumentPath(bool folderOnly);

// The folder part of a path, without its final separator ("\" or "/"); a path that ends in a
// quote keeps it. Empty when the path has no separator after its first character.
std::string RemoveFileFromPath(const std::string& path);

// The path up to and including its last separator ("\" or "/"); empty when it has none.
std::string FolderWithSeparator(const std::string& path);

}  // namespace Plotvik
