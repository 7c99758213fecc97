#pragma once
// The graphics-layer dialog's message texts, in English and Russian, and the messages the
// dialog composes from them.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace GraphicsLayerFiles {

inline constexpr size_t kMessageCount = 29;
using MessageTable = std::array<std::string, kMessageCount>;

// The whole table: the Russian texts when the language is exactly "Русский", the English ones
// for any other language.
MessageTable MessageTextsOf(std::string_view language);

// Slots by use. Slots with the same English text (3 and 23, 5 and 11, 9 and 12) stay apart:
// their Russian texts differ.
enum Message : size_t {
  kMsgFilter = 0,                 // file dialog filter
  kMsgNoSaveLayer = 1,            // save: no sub-layer selected
  kMsgNoFileName = 2,             // no file chosen
  kMsgFile = 3,                   // start of the overwrite prompt and of the missing-file message
  kMsgExistReplace = 4,           // end of the overwrite prompt
  kMsgSaveTitle = 5,              // title of the overwrite prompt
  kMsgNoLoadLayer = 6,            // load: no sub-layer selected
  kMsgNoNewLayerName = 7,         // load: new sub-layer without a name
  kMsgNotExist = 8,               // missing file; sub-layer not created
  kMsgLoadTitle = 9,              // title of the missing-file message
  kMsgDone = 10,                  // after a successful save or load
  kMsgSaveCaption = 11,           // OK button in save mode
  kMsgLoadCaption = 12,           // OK button in load mode
  kMsgGraphicsKey = 13,           // descriptions of the file's keys, 13 to 17 in loading order
  kMsgNoGraphicsData = 18,        // load: no elements in the file
  kMsgGraphicsLoadTitle = 19,     // title of the load messages
  kMsgNoDataAbout = 20,           // load: a key missing, followed by its description
  kMsgNotEqualParameters = 21,    // first line of the restore prompt
  kMsgRestoreParameters = 22,     // last line of the restore prompt
  kMsgInFile = 23,                // start of the unreadable-file message
  kMsgNoRequiredParameters = 24,  // end of the unreadable-file message
  kMsgLayerExists = 25,           // new sub-layer name already in use
  kMsgNewLayerTitle = 26,         // title of that message
  kMsgCancelCaption = 27,         // cancel button
  kMsgNotRestorable = 28,         // load: stored parameters no map can draw at, not restored
};

// "File <path> not exist": the path and the end of the message kept apart by a blank.
std::string MissingFileMessage(const MessageTable& texts, const std::string& path);
// "not exist <name>", the last line of the message that a sub-layer could not be made: the
// name kept apart by a blank, as in the missing file's message.
std::string SubLayerNotMadeMessage(const MessageTable& texts, const std::string& name);
// "File <path> have no required parameters!".
std::string UnreadableFileMessage(const MessageTable& texts, const std::string& path);

}  // namespace GraphicsLayerFiles
