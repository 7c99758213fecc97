#pragma once
// The session player: a file of a person's actions, played against the loaded forms through
// the input a person raises (platform/forms/person.h), against the focus map of the host's
// document, and against the user services, whose modal prompts it answers from the session.
//
// The format: UTF-8 text (a byte-order mark first is skipped), one action a line, lines ending
// in LF, CR LF or CR, blank lines skipped. A line is words apart by blanks; a "#"
// that begins a word starts a comment to the end of the line. A word holding blanks, or
// beginning with "#", is written in double quotes, inside which a backslash escapes a quote or
// a backslash. A form is named as it is loaded (letter case ignored); a control by its name,
// an element of a control array by its name and index, CmdOK(0). Numbers are written with "."
// as the decimal point; no word holds a NUL. Files read are taken from the session file's
// folder (an absolute path as it stands) and, when not there, from the output folder, so that
// a file an earlier line wrote is read back by the name it was written as; files written go
// below the output folder, as a relative path without "..". While a session plays, nothing
// is written anywhere else, whatever answered a prompt or was typed into a box. The forms'
// controls, with their kinds, captions and the actions that apply to them, are listed in
// docs/controls.md.
//
//   open <dataset> [<layer>]           reads a point layer through OGR into the focus map,
//                                      which then shows all of its layers whole
//   view <width> <height>              the map view's size in pixels (1600 x 1300 until set);
//                                      the map then shows all of its layers whole
//   scale <n>                          the map's scale, 1:n
//   reference-scale <n>                the map's reference scale (0: none)
//   command                            clicks the command, through the host's ClickCommand
//   click <form> <control>             a click: buttons, option buttons, check boxes, labels
//   double-click <form> <control>
//   right-click <form> <control>       the right mouse button (opens a popup menu)
//   type <form> <box> <text>           selects the text of a text box or an editable combo
//                                      box and types the text over it
//   choose <form> <combo> <row text>   picks the row of that text from a combo box's list
//   tick <form> <check> on|off         clicks a check box or toggle button unless it is so
//   spin <form> <spin> up|down [<n>]   n clicks (1 unless given) of a spin button's arrow
//   tab <form> <tabs> <tab>            clicks the tab of that number (from 0) or caption
//   select <form> <list> <row>...      clicks the first row of that text and Ctrl-clicks the
//                                      others: a list box row by any of its cells, a list
//                                      view row by its text or any of its sub-items
//   column <form> <list view> <column> clicks the header of that number (from 1) or text
//   menu <form> <item>                 chooses a menu item
//   close <form>                       the window's close box
//   select-features <layer> all|none|<field> <value>
//                                      the layer's selection: every feature, none, or those
//                                      whose field holds the value (numbers compare as numbers)
//   select-elements <sub-layer> all|none|<name>
//                                      the map's selection of graphic elements: every element
//                                      of the graphics sub-layer, none, or those named so (a
//                                      group also by the name of a member, as charts by key)
//   answer message OK|Cancel|Abort|Retry|Ignore|Yes|No
//                                      the button the next message box that asks is answered
//                                      with (one with only OK needs no answer)
//   answer file save <path>|open <path>|cancel
//                                      the next file dialog: a save prompt's file below the
//                                      output folder, an open prompt's file to read, or its
//                                      Cancel button
//   answer colour <red> <green> <blue>|cancel
//                                      the next colour selector
//   answer symbol fill|line|marker <red> <green> <blue> [<size>]|cancel
//                                      the next symbol selector: a simple symbol of that
//                                      colour (a line's width and a marker's size in points)
//   answer popup <menu> <item>|none    the next popup of that menu: the item chosen, or none
//   expect message <text>              the oldest message shown and not yet expected holds
//                                      the text
//   expect charts <layer> <n>          the layer's chart sub-layer "<layer>_charts" holds n
//                                      charts (none when there is no such sub-layer)
//   expect rows <form> <list> <n>      a combo box, list box or list view holds n rows
//   expect selected <layer> <n>        n features of the layer are selected
//   picture <form> <file.png>          the picture of the form as a person sees it
//   export map|layout <file.png|.svg>  the map view or the page layout
//   modal <form>                       the lines up to the matching "end" play while the
//     ...                              form is next shown modally (a dialog that waits for
//   end                                its person), as on any form; they must close it
//
// A message shown (a message box, an error report) must be expected by an "expect message"
// line before the next other action; else that action's line fails, naming the message, and
// so does the end of the session. Answers are taken in the order given; one left untaken at
// the end fails its line. The whole file is read before the first action plays, so a line
// that cannot be read (an unknown action, a missing or extra word, a bad number) stops the
// session before it starts; a line whose action fails (an unknown form or control, a control
// of another kind, a row the list does not have, a person who cannot reach the control, a
// check that does not hold) stops it there. Either way the error names the line:
//   line 12: unknown control 'CmdOKK' on frmGrafuna; the nearest: CmdOK(0), CmdOK(1), ...
//   line 14: CmbKey on frmGrafuna has no row 'FID'; it holds 'fid', 'NAME', 'POP_K', ...
//
// The host installs the click of its command before playing:
//   host::SessionPlayer player(application, "out");
//   player.ClickCommand = [&] { command->OnClick(); };
//   player.Play(host::Session::Read("samples/main_job.session"));

#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/framework.h"

namespace host {

// A line that cannot be read or whose action fails: "line <n>: <message>".
class SessionError : public std::runtime_error {
 public:
  SessionError(int line, const std::string& message);
  int Line() const { return line_; }
  const std::string& Message() const { return message_; }

 private:
  int line_;
  std::string message_;
};

class PlayState;  // session_player.cpp: what an action plays against

struct SessionAction {
  int line = 0;
  std::string text;  // the line as written
  bool expectsMessage = false;
  std::function<void(PlayState&)> play;
};

// A session read whole: every line checked, its action ready to play.
class Session {
 public:
  // Raises SessionError at the first line that cannot be read. Files the session reads are
  // taken from inputFolder.
  static Session Parse(std::string_view text, std::string inputFolder = ".");
  // Raises SessionError (line 0) when the file cannot be read or is not a regular file.
  static Session Read(const std::string& path);
  const std::vector<SessionAction>& Actions() const { return actions_; }
  const std::string& InputFolder() const { return inputFolder_; }

 private:
  std::vector<SessionAction> actions_;
  std::string inputFolder_;
};

class SessionPlayer {
 public:
  // Plays against the application's document; files written go below outputFolder, which
  // is made when missing.
  SessionPlayer(platform::Ref<platform::Application> application, std::string outputFolder);
  ~SessionPlayer();
  SessionPlayer(const SessionPlayer&) = delete;
  SessionPlayer& operator=(const SessionPlayer&) = delete;

  // The host's click of its command, for the "command" action.
  std::function<void()> ClickCommand;
  // Where each action and each message shown is written as it plays (nothing when empty).
  std::ostream* log = nullptr;

  // Plays the actions in order with the session's answering services installed (the ones
  // installed before come back after) and a clear queue of scripted popups. Raises
  // SessionError at the first failing line.
  void Play(const Session& session);
  // The services of the last play: every call made to them, in order.
  const platform::ScriptedUserServices& Services() const { return *services_; }
  const std::string& OutputFolder() const { return outputFolder_; }

 private:
  platform::Ref<platform::Application> application_;
  std::string outputFolder_;
  platform::Ref<platform::ScriptedUserServices> services_;
};

}  // namespace host
