// The session player: reading a session whole, then playing its actions.
#include "host/session_player.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>

#include "platform/carto/export.h"
#include "platform/carto/ogr_layer.h"
#include "platform/forms/form_picture.h"
#include "platform/forms/person.h"
#include "platform/runtime/vb.h"
#include "platform/system/persist.h"
#include "platform/system/write_folder.h"

namespace host {

namespace fs = std::filesystem;
using namespace platform;

// Turns the text of a session into closures and plays them against an application, its forms and
// the scripted user services. Session::Parse checks each line's words through Line and stores what
// the reader functions return, so a badly written line fails before an action runs.
// SessionPlayer::Play then makes one PlayState, which the closures share: it finds documents,
// forms and controls and knows the line being played, which its failures name. PlayActions
// brackets an action with BeginAction and EndAction to collect the messages it showed and the
// answers it took. CheckEnd comes last and fails on anything left over.
SessionError::SessionError(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message),
      line_(line),
      message_(message) {}

// ---- What an action plays against ---------------------------------------------------------

// A control as a session names it: CmdOK(0) for an element of a control array.
struct ControlName {
  std::string name;
  // -1 stands for no index: Line::Control gives it for a word without brackets, and Text() then
  // leaves the brackets off.
  int16_t index = -1;
  std::string Text() const { return index < 0 ? name : name + "(" + std::to_string(index) + ")"; }
};

namespace {

// Whether a relative path stays below the folder it is taken in: no root, no "..".
bool BelowFolder(const fs::path& path) {
  // Normalised first, so that only the outcome counts: "a/../b" becomes "b" and passes,
  // "a/../../b" becomes "../b" and fails. A path ending in "/" has no file name and is refused
  // too.
  const fs::path p = path.lexically_normal();
  if (p.empty() || p.has_root_path() || !p.has_filename()) return false;
  return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

// The edit distance of two names, letter case ignored.
size_t NameDistance(std::string_view a, std::string_view b) {
  // One row of the edit distance table is enough: after round i, row[j] is the distance between
  // the first i letters of a and the first j of b. "CmdOKK" against "CmdOK" ends at 1.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous round's value at j - 1, which the write to row[j] would otherwise have
    // lost by the time the next column needs it.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // The cast keeps letters above 127 from reaching tolower as negative numbers, for which it
      // is undefined.
      const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
      const size_t next = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = row[j];
      row[j] = next;
    }
  }
  return row[b.size()];
}

// "unknown control 'CmdOKK' on frmGrafuna; the nearest: CmdOK(0), CmdOK(1), ...": the
// controls a person can name, nearest first (design order among equals).
std::string UnknownControl(Form& form, const ControlName& wanted) {
  constexpr size_t kNearest = 6;
  std::vector<std::pair<size_t, std::string>> names;
  for (const Control* c : form.Controls()) {
    const ControlName name{c->Name(), c->Index()};
    // A wrong index costs one step, like a wrong letter. For "CmdOKK(1)" the element CmdOK(1) is
    // at 1 and CmdOK(0) at 2, so the one with the wanted index is named first.
    const size_t distance = NameDistance(wanted.name, c->Name()) +
                            (wanted.index >= 0 && wanted.index != c->Index() ? 1 : 0);
    names.emplace_back(distance, name.Text());
  }
  std::stable_sort(names.begin(), names.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string text = "unknown control '" + wanted.Text() + "' on " + form.Name();
  // The nearest and those one step further, not a list of everything far off.
  for (size_t i = 0; i < names.size() && i < kNearest && names[i].first <= names[0].first + 1; ++i)
    text += (i == 0 ? "; the nearest: " : ", ") + names[i].second;
  return text;
}

// "has no row 'FID'; it holds 'fid', 'NAME', ... (12 rows)": the first few rows of a list.
std::string NoRow(const std::string& where, const std::string& row,
                  const std::vector<std::string>& rows) {
  constexpr size_t kShown = 8;
  std::string text = where + " has no row '" + row + "'";
  if (rows.empty()) return text + "; the list is empty";
  for (size_t i = 0; i < rows.size() && i < kShown; ++i)
    text += (i == 0 ? "; it holds '" : ", '") + rows[i] + "'";
  // The total is added only when rows were left out: 8 rows are listed plainly, 12 rows end in ",
  // ... (12 rows)".
  if (rows.size() > kShown) text += ", ... (" + std::to_string(rows.size()) + " rows)";
  return text;
}

}  // namespace

// The state of one play, handed to each action's closure: where to look things up, what the
// session has queued and not yet used, and what was shown and not yet expected. Play makes a fresh
// one, so nothing carries over from an earlier session.
class PlayState {
 public:
  PlayState(SessionPlayer& player, Ref<Application> application, Ref<ScriptedUserServices> services,
            std::string outputFolder, std::string inputFolder)
      : player(player),
        services(std::move(services)),
        application_(std::move(application)),
        outputFolder_(std::move(outputFolder)),
        inputFolder_(std::move(inputFolder)) {}

  SessionPlayer& player;
  Ref<ScriptedUserServices> services;
  // The line that Fail names. BeginAction sets it, and a modal block puts the outer line back when
  // it ends.
  int line = 0;
  // Kept between actions: a "view" line sets the size, and each later "open" fits the map into it
  // again.
  int viewWidth = 1600, viewHeight = 1300;

  // Being noreturn lets a function with a result end in Fail, as FeatureLayerNamed does, without a
  // return after it.
  [[noreturn]] void Fail(const std::string& message) const { throw SessionError(line, message); }

  // Asked of the application at each use rather than kept, so an action works on the document open
  // at that moment.
  MxDocument& Document() const {
    if (!application_ || !application_->Document()) Fail("the host has no document open");
    return *application_->Document();
  }
  Map& FocusMap() const {
    const Ref<Map>& map = Document().FocusMap();
    if (!map) Fail("the document has no focus map");
    return *map;
  }
  Ref<FeatureLayer> FeatureLayerNamed(const std::string& name) const {
    // Layers of another kind give null from As and are passed over. The name must match in letter
    // case as well, and of two feature layers with one name the first in the map's order is taken.
    Map& map = FocusMap();
    for (int32_t i = 0; i < map.LayerCount(); ++i) {
      auto layer = As<FeatureLayer>(map.Layer(i));
      if (layer && layer->Name() == name) return layer;
    }
    Fail("no feature layer '" + name + "' in the focus map");
  }
  Form& FormNamed(const std::string& name) const {
    Form* form = FindLoadedForm(name);
    if (!form) Fail("unknown form '" + name + "' (no form of that name is loaded)");
    return *form;
  }
  Control& ControlOf(Form& form, const ControlName& c) const {
    // Looked up by name alone first, to learn whether the name belongs to a control array; that
    // lets the failures below say what is wrong with the way it was written. A bare CmdOK, where
    // the form has CmdOK(0), is told to name the element.
    Control* any = form.Controls().Find(c.name);
    if (!any) Fail(UnknownControl(form, c));
    if (c.index < 0 && any->Index() >= 0)
      Fail(c.name + " on " + form.Name() + " is a control array: name the element, as " + c.name +
           "(" + std::to_string(any->Index()) + ")");
    if (c.index >= 0 && any->Index() < 0)
      Fail(c.name + " on " + form.Name() + " is not a control array");
    // The name is known by now, so a null here means that the array has no element of that index.
    // A control outside an array is looked up with -1.
    Control* control = form.Controls().Find(c.name, c.index);
    if (!control) Fail(UnknownControl(form, c));
    return *control;
  }
  // The control, of the kind T a person's action needs (what: the kind in words).
  template <class T>
  T& ControlAs(const std::string& form, const ControlName& c, const char* what) const {
    Control& control = ControlOf(FormNamed(form), c);
    // With T = Control the cast holds for whatever was found. Actions that accept several kinds,
    // such as "type" and "select", ask for that and test the kind themselves.
    auto* t = dynamic_cast<T*>(&control);
    if (!t)
      Fail(c.Text() + " on " + control.Parent().Name() + " is a " + KindName(control.Kind()) +
           ", not " + what);
    return *t;
  }

  // A file below the output folder, its folders made. Every folder on the way must be a
  // folder of its own, not a link that could lead out.
  std::string OutputPath(const fs::path& relative) const {
    // Goes down one folder at a time: "maps/run1/a.png" checks maps, then maps/run1, then the
    // file. The path must have at least one part, since the loop looks one part ahead;
    // Line::OutputPath refuses an empty one.
    fs::path dir = outputFolder_;
    for (auto part = relative.begin(); std::next(part) != relative.end(); ++part) {
      dir /= *part;
      std::error_code ec;
      // symlink_status describes the link itself, where status would follow it and report the
      // folder it leads to. For a name that does not exist it gives "not found", which the test
      // below turns into a new folder.
      auto status = fs::symlink_status(dir, ec);
      if (fs::is_symlink(status)) Fail("'" + dir.string() + "' is a link: not written through");
      if (!fs::exists(status)) {
        // One level is enough, because the folder above was checked or made in the round before.
        fs::create_directory(dir);
      } else if (!fs::is_directory(status)) {
        Fail("'" + dir.string() + "' is not a folder");
      }
    }
    fs::path target = dir / relative.filename();
    // A target that does not exist yet passes, and so does an existing plain file, which the
    // caller may then overwrite.
    auto status = fs::symlink_status(target);
    if (fs::is_symlink(status) || fs::is_directory(status))
      Fail("'" + target.string() + "' is not a file that can be written");
    return target.string();
  }
  // A file to read: from the session's folder, else (a relative path below it) from the
  // output folder, where an earlier line of the session may have written it.
  std::string InputPath(const std::string& path) const {
    const fs::path p(path);
    if (p.is_absolute()) return p.string();
    const fs::path here = fs::path(inputFolder_) / p;
    std::error_code ec;
    // The session's own folder wins when both hold the file. A path with ".." left after
    // normalising is taken from there alone and never looked for among the outputs.
    if (fs::exists(here, ec) || !BelowFolder(p)) return here.string();
    const fs::path written = fs::path(outputFolder_) / p.lexically_normal();
    // When neither folder has the file, the path in the session's folder is returned, so the
    // failure to open it names the place where a person would expect it.
    return fs::exists(written, ec) ? written.string() : here.string();
  }

  // The map shows all of its layers whole in a view of the session's size.
  void ShowWholeMap() const {
    Map& map = FocusMap();
    auto transformation = map.Screen()->DisplayTransformation();
    transformation->SetDeviceFrame(viewWidth, viewHeight);
    Ref<Envelope> extent = map.FullExtent();
    // Not a failure: a "view" line may come before the first "open". The frame size set above
    // holds all the same.
    if (!extent || extent->IsEmpty()) return;
    // A copy, so that adding the margin does not change the envelope the map handed out.
    Envelope shown = *extent;
    // A margin, so that the markers at the edge show whole; one point alone gets a square.
    const double side = std::max({shown.Width(), shown.Height(), 1.0});
    // An extent of 200 by 100 has a side of 200 and is expanded by 10 in both directions; a single
    // point has the least side of 1 and is expanded by 0.05.
    shown.Expand(side / 20, side / 20);
    transformation->SetVisibleBounds(shown);
  }

  // Answers and popups queued by the session, with the line that gave them.
  void QueueAnswer(ScriptedUserServices::Answer answer, const std::string& text) {
    // The services hold the answer and answers_ holds its line and text, one entry for each, so
    // that CheckEnd can name an answer nobody asked for. queuedNow_ lets EndAction tell answers
    // added during the action from answers taken.
    services->Push(std::move(answer));
    answers_.push_back({line, text});
    ++queuedNow_;
  }
  void QueuePopup(const std::string& menu, const std::string& item, const std::string& text) {
    // Shared between the entry in popups_ and the script, which runs later: the vector may move
    // its entries as it grows, so the script could not keep a pointer into it.
    auto taken = std::make_shared<bool>(false);
    popups_.push_back({line, text, taken});
    ScriptPopup(menu, [taken, item](Menu& popup) {
      *taken = true;
      // The flag is already set here, so a menu that opened and had nothing chosen counts as used.
      // Items are matched by their name, not their caption, with letter case ignored.
      if (item == "none") return;
      for (Menu* m : popup.Items())
        if (EqualsIgnoreCase(m->Name(), item)) return person::ChooseMenu(*m);
      Raise(kErrInvalidCall, "session", "The popup menu " + popup.Name() + " has no item " + item);
    });
  }
  void ExpectMessage(const std::string& text) {
    // Messages are expected in the order they were shown, one "expect message" line for each. The
    // text need only be a part of the message, so "3 charts" accepts "Created 3 charts.".
    if (shown_.empty()) Fail("no message was shown (expected \"" + text + "\")");
    const Shown message = shown_.front();
    if (message.text.find(text) == std::string::npos)
      Fail("the message shown was \"" + message.text + "\", not \"" + text + "\"");
    shown_.pop_front();
  }

  // Before an action: the messages shown before must all have been expected.
  void CheckMessagesExpected() const {
    // Names the line that showed the message, not the line about to play.
    if (!shown_.empty())
      throw SessionError(shown_.front().line, "unexpected message \"" + shown_.front().text + "\"");
  }
  // Notes how many answers are waiting, for the count in EndAction. Whoever calls this must have
  // finished the action before, or its messages would be put down to the new line.
  void BeginAction(int actionLine) {
    line = actionLine;
    pendingBefore_ = services->PendingAnswers();
    queuedNow_ = 0;
  }
  // After an action: what it showed, and the answers it took.
  void EndAction() {
    // callsSeen_ runs on through the services' whole list of calls, so a call is looked at once
    // even when a modal block makes EndAction run in the middle of an action.
    const auto& calls = services->Calls();
    for (; callsSeen_ < calls.size(); ++callsSeen_) {
      const auto& call = calls[callsSeen_];
      // Only message boxes and call stack reports wait for an "expect message" line; calls of
      // other kinds are passed over here.
      if (call.kind != "MsgBox" && call.kind != "CallStack.SetText") continue;
      shown_.push_back({line, call.text});
      if (player.log) *player.log << "  shown: " << call.text << "\n";
    }
    // What was waiting before, plus what was queued since, less what is waiting now. With 2
    // before, 1 queued and 1 left, 2 were taken, and the 2 oldest entries leave answers_. An
    // answer pushed without QueueAnswer would put this count and answers_ out of step.
    size_t taken = pendingBefore_ + queuedNow_ - services->PendingAnswers();
    for (; taken > 0 && !answers_.empty(); --taken) answers_.pop_front();
  }
  // Plays the actions in order: the session's top level, or the lines of a modal form.
  void PlayActions(const std::vector<SessionAction>& actions);
  // The next modal show of the form plays the block's lines while the form is shown; a failing
  // line there fails the session, whatever the code that showed the form makes of its error.
  void QueueModal(const std::string& form, std::shared_ptr<const std::vector<SessionAction>> block,
                  const std::string& text) {
    auto taken = std::make_shared<bool>(false);
    modals_.push_back({line, text, taken});
    ScriptModal(form, [this, block, taken, form](Form&) {
      *taken = true;
      // The line that showed the form is still in the middle of its work, while the block's own
      // lines overwrite the current line.
      const int outer = line;
      EndAction();  // what the line that showed the form did up to here
      try {
        // The first line of the block checks the messages collected just above, so a message shown
        // before the form opened has to be expected inside the block, ahead of its other actions.
        PlayActions(*block);
      } catch (const SessionError& e) {
        // Only the first failure is kept. With one modal block inside another, the outer one meets
        // the error raised for the inner one and must not replace the line that really failed.
        if (!failure_) failure_ = std::make_shared<SessionError>(e);
      }
      // Starts the count of answers anew, so that those the block's lines took are not counted a
      // second time when the outer action ends. Messages of the block's last line stay waiting and
      // may be expected after "end".
      BeginAction(outer);
      // Stops the code that showed the form. PlayActions recognises this error by failure_ being
      // set and throws the stored one in its place.
      if (failure_) Raise(kErrInvalidCall, "session", "the lines for " + form + " failed");
    });
  }
  void CheckEnd() const {
    // Reports the first thing left over, under the line that queued or showed it: a message, then
    // a form never shown, an answer never taken, a menu never opened.
    CheckMessagesExpected();
    for (const auto& modal : modals_)
      if (!*modal.taken)
        throw SessionError(modal.line, modal.text + ": the form was never shown modally");
    if (!answers_.empty())
      throw SessionError(answers_.front().line, answers_.front().text + ": never asked for");
    for (const auto& popup : popups_)
      if (!*popup.taken) throw SessionError(popup.line, popup.text + ": the menu never opened");
  }

 private:
  struct Shown {
    int line;
    std::string text;
  };
  struct Queued {
    int line;
    std::string text;
  };
  struct Popup {
    int line;
    std::string text;
    // Set by the script when the menu opens or the form is shown, and read by CheckEnd.
    std::shared_ptr<bool> taken;
  };
  Ref<Application> application_;
  std::string outputFolder_, inputFolder_;
  // Messages shown and not yet expected, oldest first, each with the line that showed it.
  std::deque<Shown> shown_;
  // Matches the answers still waiting in the services: QueueAnswer adds at the back, EndAction
  // removes from the front.
  std::deque<Queued> answers_;
  // Entries stay here for the whole play; their flag, not their removal, tells that they were
  // used.
  std::vector<Popup> popups_, modals_;
  std::shared_ptr<SessionError> failure_;  // a line of a modal form's that failed
  // callsSeen_ grows through the whole play, while the other two start over at each BeginAction.
  size_t callsSeen_ = 0, pendingBefore_ = 0, queuedNow_ = 0;
};

// ---- Reading a session --------------------------------------------------------------------

namespace {

using Play = std::function<void(PlayState&)>;

// The words of a line: blanks apart, double quotes around a word with blanks, a "#" that
// begins a word outside quotes ends the line.
std::vector<std::string> Words(std::string_view line, int lineNumber) {
  std::vector<std::string> words;
  size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size() || line[i] == '#') return words;
    std::string word;
    // A NUL would cut the word where it is handed on as a path.
    const auto add = [&](char c) {
      if (c == '\0') throw SessionError(lineNumber, "a word holds a NUL character");
      word += c;
    };
    if (line[i] == '"') {
      // Ends only at the closing quote or with a failure. A pair of quotes with nothing between
      // gives an empty word, which is kept as an argument.
      for (++i;; ++i) {
        if (i == line.size()) throw SessionError(lineNumber, "a quote is not closed");
        if (line[i] == '"') break;
        // Inside quotes a backslash itself is written twice, as in "C:\\maps"; outside quotes it
        // is a letter like any other.
        if (line[i] == '\\') {
          if (i + 1 == line.size() || (line[i + 1] != '"' && line[i + 1] != '\\'))
            throw SessionError(lineNumber, "a backslash in quotes goes before \" or \\ only");
          // Moves on to the escaped character, which is then added below without being tested as a
          // closing quote.
          ++i;
        }
        add(line[i]);
      }
      ++i;
      // Refuses "ab"cd rather than reading it as one word or two.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t')
        throw SessionError(lineNumber, "a blank must follow a closing quote");
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
        if (line[i] == '"') throw SessionError(lineNumber, "a quote inside a word");
        add(line[i++]);
      }
    }
    words.push_back(std::move(word));
  }
}

// The words of one line with the checks an action makes of them.
class Line {
 public:
  Line(int number, std::vector<std::string> words, std::string usage)
      : number_(number), words_(std::move(words)), usage_(std::move(usage)) {}

  [[noreturn]] void Fail(const std::string& message) const { throw SessionError(number_, message); }
  // The words after the action's; checks their count against the usage.
  void Count(size_t min, size_t max) const {
    // Word 0 is the action itself, so arguments are numbered from 1 and left uncounted here is the
    // action's name. Parse skips lines without words, which keeps this from going below zero.
    const size_t n = words_.size() - 1;
    if (n < min) Fail("missing argument: " + usage_);
    if (n > max) Fail("too many arguments: " + usage_);
  }
  // Readers call Count before they ask for a word; an index beyond the line makes at() throw
  // instead of reading past the end.
  const std::string& Word(size_t i) const { return words_.at(i); }
  size_t Size() const { return words_.size(); }
  std::vector<std::string> From(size_t i) const { return {words_.begin() + i, words_.end()}; }

  template <class T>
  T Number(size_t i, const char* what, T min, T max) const {
    const std::string& w = Word(i);
    T value{};
    // The whole word must be the number: "12px" stops at "p" and is refused, and so are a leading
    // "+" and an empty word. The computer's language settings have no effect on the decimal point.
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    if (ec != std::errc() || end != w.data() + w.size()) Fail("bad number '" + w + "' for " + what);
    // Written as "not inside the range" so that "nan", which from_chars reads as a double, fails
    // too: both comparisons are false for it.
    if (!(value >= min && value <= max))
      Fail(std::string(what) + " " + w + " is out of range (" + NumberText(min) + " to " +
           NumberText(max) + ")");
    return value;
  }
  ControlName Control(size_t i) const {
    const std::string& w = Word(i);
    const size_t open = w.find('(');
    if (open == std::string::npos) return {w, -1};
    if (open == 0 || w.back() != ')') Fail("bad control '" + w + "': write Name or Name(index)");
    ControlName c{w.substr(0, open), 0};
    // For "CmdOK(0)" the bracket is at 5 and the size is 8, so one character is taken from
    // position 6: "0".
    const std::string index = w.substr(open + 1, w.size() - open - 2);
    // Read into 16 bits, so "(40000)" fails as too large, and "()" fails for having no digits. A
    // negative index parses but is refused, since -1 already means no index.
    auto [end, ec] = std::from_chars(index.data(), index.data() + index.size(), c.index);
    if (ec != std::errc() || end != index.data() + index.size() || c.index < 0)
      Fail("bad control index in '" + w + "'");
    return c;
  }
  // One of the choices; fails naming them.
  size_t Choice(size_t i, std::initializer_list<const char*> choices) const {
    // The result is the position in the list, which callers compare with a number or switch on, so
    // the order of the choices matters to them. k also tells whether a "|" is needed before the
    // next name.
    size_t k = 0;
    std::string all;
    for (const char* c : choices) {
      if (EqualsIgnoreCase(Word(i), c)) return k;
      all += (k++ ? "|" : "") + std::string(c);
    }
    Fail("'" + Word(i) + "' is not one of " + all);
  }
  // A path below the output folder: relative, without "..".
  std::filesystem::path OutputPath(size_t i) const {
    // Looks at the text alone, while the session is read, so a path leading out stops the session
    // before anything plays. Links on the disk are checked by PlayState::OutputPath when the line
    // plays.
    const fs::path p = fs::path(Word(i)).lexically_normal();
    bool leaves = p.empty() || p.is_absolute() || p.has_root_path() || !p.has_filename();
    for (const auto& part : p) leaves = leaves || part == "..";
    if (leaves) Fail("the path '" + Word(i) + "' is not below the output folder");
    return p;
  }
  Ref<IColor> Colour(size_t i) const {
    // Takes three words in a row, starting at i.
    return MakeRgb(Number<int>(i, "red", 0, 255), Number<int>(i + 1, "green", 0, 255),
                   Number<int>(i + 2, "blue", 0, 255));
  }

 private:
  template <class T>
  static std::string NumberText(T v) {
    // A stream writes the bounds briefly, as 1e-09 and 1e+12, where std::to_string would turn the
    // first into 0.000000.
    std::ostringstream s;
    s << v;
    return s.str();
  }
  int number_;
  std::vector<std::string> words_;
  std::string usage_;
};

// ---- The actions --------------------------------------------------------------------------

// The control as a failure names it: "CmdOK(0) on frmGrafuna".
std::string Where(const Control& c) {
  return ControlName{c.Name(), c.Index()}.Text() + " on " + c.Parent().Name();
}

// Acts on a control of a loaded form named by the words at `at` and after it, of the kind T
// (what: the kind in words).
template <class T = Control>
Play On(const Line& l, const char* what, std::function<void(T&, PlayState&)> act, size_t at = 1) {
  // The names are copied, since the Line is gone when the closure runs. Form and control are
  // looked up only then, because a form may be loaded by an earlier line of the session. The text
  // in what is kept as a pointer and has to be a literal.
  std::string form = l.Word(at);
  ControlName control = l.Control(at + 1);
  return [form, control, what, act](PlayState& s) { act(s.ControlAs<T>(form, control, what), s); };
}

Play Open(const Line& l) {
  l.Count(1, 2);
  std::string dataset = l.Word(1), layer = l.Size() > 2 ? l.Word(2) : "";
  return [dataset, layer](PlayState& s) {
    OgrPointLayer data = OpenOgrPointLayer(s.InputPath(dataset), layer);
    Map& map = s.FocusMap();
    // The first layer that has a spatial reference gives it to the map; later layers leave it as
    // it is.
    if (data.spatialReference && !map.SpatialReference())
      map.SetSpatialReference(data.spatialReference);
    map.AddLayer(data.layer);
    s.ShowWholeMap();
  };
}

Play View(const Line& l) {
  l.Count(2, 2);
  int width = l.Number<int>(1, "the width", 1, 20000);
  int height = l.Number<int>(2, "the height", 1, 20000);
  return [width, height](PlayState& s) {
    s.viewWidth = width;
    s.viewHeight = height;
    s.ShowWholeMap();
  };
}

Play Scale(const Line& l, bool reference) {
  l.Count(1, 1);
  // A reference scale of 0 is accepted, a map scale of 0 is not: its least value is 1e-9.
  double scale = l.Number<double>(1, "the scale", reference ? 0.0 : 1e-9, 1e12);
  return [scale, reference](PlayState& s) {
    reference ? s.FocusMap().SetReferenceScale(scale) : s.FocusMap().SetMapScale(scale);
  };
}

Play Command(const Line& l) {
  l.Count(0, 0);
  return [](PlayState& s) {
    // The host sets ClickCommand before the play. In host/main_job.cpp it raises an error while
    // the button is disabled, which PlayActions reports as a failure of this line.
    if (!s.player.ClickCommand) s.Fail("the host gives no command to click");
    s.player.ClickCommand();
  };
}

Play Click(const Line& l, int kind) {
  l.Count(2, 2);
  return On<Control>(l, "a control", [kind](Control& c, PlayState&) {
    // The kinds are numbered in ActionKinds: 0 for "click", 1 for "double-click", and 2 for
    // "right-click", which is played as button 2 going up.
    if (kind == 0) return person::Click(c);
    if (kind == 1) return person::DoubleClick(c);
    person::MouseUp(c, 2);
  });
}

Play Type(const Line& l) {
  l.Count(3, 3);
  std::string text = l.Word(3);
  return On<Control>(l, "a control", [text](Control& c, PlayState& s) {
    // On can ask for one kind only, so the two kinds that take text are told apart here.
    if (!dynamic_cast<TextBox*>(&c) && !dynamic_cast<ComboBox*>(&c))
      s.Fail(Where(c) + " is a " + KindName(c.Kind()) + ", not a text box or combo box");
    person::Type(c, text);
  });
}

Play Choose(const Line& l) {
  l.Count(3, 3);
  std::string row = l.Word(3);
  return On<ComboBox>(l, "a combo box", [row](ComboBox& box, PlayState& s) {
    std::vector<std::string> rows;
    for (int32_t i = 0; i < box.ListCount(); ++i) {
      // The first row with exactly this text is chosen. The rows passed over are gathered only for
      // the failure, which lists some of them.
      if (box.List(i) == row) return person::Choose(box, i);
      rows.push_back(box.List(i));
    }
    s.Fail(NoRow(Where(box), row, rows));
  });
}

Play Tick(const Line& l) {
  l.Count(3, 3);
  bool on = l.Choice(3, {"off", "on"}) == 1;
  return On<CheckBox>(l, "a check box or toggle button", [on](CheckBox& box, PlayState&) {
    // A box already in the wanted state is not clicked, so the same line played twice changes
    // nothing the second time.
    if (box.Ticked() != on) person::Click(box);
  });
}

Play Spin(const Line& l) {
  l.Count(3, 4);
  bool up = l.Choice(3, {"down", "up"}) == 1;
  int times = l.Size() > 4 ? l.Number<int>(4, "the clicks", 1, 100000) : 1;
  return On<SpinButton>(l, "a spin button", [up, times](SpinButton& spin, PlayState&) {
    // Played as that many separate clicks, not as one jump of the value.
    for (int i = 0; i < times; ++i) up ? person::SpinUp(spin) : person::SpinDown(spin);
  });
}

// A number (from a whole-number word) or a text, as tabs and columns are named.
bool Names(const std::string& word, int32_t number, const std::string& text) {
  // At most five digits, so std::stoi cannot overflow. A word of that form is compared with the
  // number alone: "2" means number 2, even if another tab has the caption "2".
  const bool whole =
      !word.empty() && word.size() < 6 &&
      std::all_of(word.begin(), word.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  return whole ? std::stoi(word) == number : text == word;
}

Play Tab(const Line& l) {
  l.Count(3, 3);
  std::string tab = l.Word(3);
  return On<SSTab>(l, "a tabbed dialog", [tab](SSTab& tabs, PlayState& s) {
    // Tabs count from 0, unlike the columns of a list view, which count from 1.
    for (int16_t i = 0; i < tabs.Tabs(); ++i)
      if (Names(tab, i, tabs.TabCaption(i))) return person::SwitchTab(tabs, i);
    s.Fail(Where(tabs) + " has no tab '" + tab + "'");
  });
}

// The text of a list box cell, empty for one not yet written.
std::string CellText(const Variant& cell) {
  return cell.IsNull() || cell.IsEmpty() ? std::string() : cell.ToText();
}

// The row of a list box with a cell of that text (-1 when none), and the list view row with
// that text or sub-item (0 when none).
int32_t RowOf(const ListBox& list, const std::string& text) {
  // Looks through hidden columns as well, so a row can be named by a cell that is not on show. The
  // first row that has the text wins.
  for (int32_t r = 0; r < list.ListCount(); ++r)
    for (int32_t k = 0; k < list.ColumnCount(); ++k)
      if (CellText(list.List(r, k)) == text) return r;
  return -1;
}
// The rows as a person reads them: a list box row by its first shown cell, a list view row by
// its text.
std::vector<std::string> RowTexts(const ListBox& list) {
  // A column of width 0 is hidden. With widths 0, 120 and 60 the rows are named by column 1; when
  // no column has a width, column 0 is used.
  const std::vector<double> widths = ListColumnPixels(list, list.Width() / kTwipsPerPixel);
  const auto shown = std::find_if(widths.begin(), widths.end(), [](double w) { return w > 0; });
  const int32_t column = shown == widths.end() ? 0 : static_cast<int32_t>(shown - widths.begin());
  std::vector<std::string> rows;
  for (int32_t r = 0; r < list.ListCount(); ++r) rows.push_back(CellText(list.List(r, column)));
  return rows;
}
std::vector<std::string> RowTexts(const ListView& list) {
  std::vector<std::string> rows;
  // List items count from 1, which is why 0 can mean "none" in the RowOf below.
  for (int32_t i = 1; i <= list.ListItems().Count(); ++i)
    rows.push_back(list.ListItems().Item(i).Text());
  return rows;
}
int32_t RowOf(const ListView& list, const std::string& text) {
  for (int32_t i = 1; i <= list.ListItems().Count(); ++i) {
    const ListItem& item = list.ListItems().Item(i);
    if (item.Text() == text) return i;
    // Sub-items begin at the second column, the first being the item's own text; with 3 headers
    // there are sub-items 1 and 2.
    for (int32_t k = 1; k < list.ColumnHeaders().Count(); ++k)
      if (item.SubItems(k) == text) return i;
  }
  return 0;
}

Play Select(const Line& l) {
  l.Count(3, 1000000);
  std::vector<std::string> rows = l.From(3);
  return On<Control>(l, "a control", [rows](Control& c, PlayState& s) {
    auto* box = dynamic_cast<ListBox*>(&c);
    auto* view = dynamic_cast<ListView*>(&c);
    if (!box && !view)
      s.Fail(Where(c) + " is a " + KindName(c.Kind()) + ", not a list box or list view");
    // The first row is a plain click and the rest extend it. The rows are clicked as they are
    // found, so when a later one is missing the earlier ones have already been clicked.
    bool extend = false;
    for (const std::string& row : rows) {
      const int32_t found = box ? RowOf(*box, row) : RowOf(*view, row);
      // The two kinds count differently: a list box row is valid from 0 on, a list view item from
      // 1 on.
      if (found < (box ? 0 : 1))
        s.Fail(NoRow(Where(c), row, box ? RowTexts(*box) : RowTexts(*view)));
      box ? person::ClickRow(*box, found, extend) : person::ClickItem(*view, found, extend);
      extend = true;
    }
  });
}

Play Column(const Line& l) {
  l.Count(3, 3);
  std::string column = l.Word(3);
  return On<ListView>(l, "a list view", [column](ListView& list, PlayState& s) {
    for (int32_t i = 1; i <= list.ColumnHeaders().Count(); ++i)
      if (Names(column, i, list.ColumnHeaders().Item(i).Text()))
        return person::ClickColumn(list, i);
    s.Fail(Where(list) + " has no column '" + column + "'");
  });
}

Play MenuItem(const Line& l) {
  l.Count(2, 2);
  return On<Menu>(l, "a menu item", [](Menu& item, PlayState&) { person::ChooseMenu(item); });
}

Play Close(const Line& l) {
  l.Count(1, 1);
  std::string form = l.Word(1);
  return [form](PlayState& s) { person::CloseByFrame(s.FormNamed(form)); };
}

// Whether a feature's value is the one a session gives: numbers as numbers, the rest as text.
bool ValueIs(const Variant& value, const std::string& wanted) {
  // A value that is not set matches nothing, not even an empty word.
  if (value.IsNull() || value.IsEmpty()) return false;
  if (value.IsString()) return value.AsString() == wanted;
  // Reached only by values that are not strings: a number 7 matches "7" and "7.0", while a text
  // field holding "007" matches "007" alone.
  if (IsNumberText(wanted)) return value.ToDouble() == TextToNumber(wanted);
  return value.ToText() == wanted;
}

Play SelectFeatures(const Line& l) {
  l.Count(2, 3);
  std::string layerName = l.Word(1), field = l.Word(2), value;
  // "all" and "none" are taken as these words before any field is looked for, and allow no value
  // after them; a field name requires one.
  if (field == "all" || field == "none") {
    l.Count(2, 2);
  } else {
    l.Count(3, 3);
    value = l.Word(3);
  }
  return [layerName, field, value](PlayState& s) {
    Ref<FeatureLayer> layer = s.FeatureLayerNamed(layerName);
    if (field == "none") return layer->ClearSelection();
    const Ref<FeatureClass> features = layer->GetFeatureClass();
    // Stays at -1 for "all", which the loop below reads as taking each feature without looking at
    // a value.
    int32_t index = -1;
    if (field != "all") {
      index = features->FindField(field);
      if (index < 0) s.Fail("the layer '" + layerName + "' has no field '" + field + "'");
    }
    std::vector<int32_t> oids;
    auto cursor = features->Search(nullptr, false);
    while (Ref<Feature> f = cursor->NextFeature())
      if (index < 0 || ValueIs(f->Value(index), value)) oids.push_back(f->OID());
    // When no feature has the value, this hands over an empty list and does not fail; an "expect
    // selected" line can check the count.
    layer->SelectFeatures(oids);
  };
}

bool ElementIsNamed(const Ref<IElement>& e, const std::string& name) {
  if (auto p = As<IElementProperties>(e); p && p->Name() == name) return true;
  // For a group the names of its direct members count too, so a chart kept as a group can be found
  // by a part's name. Groups inside the group are not searched further.
  if (auto group = As<IGroupElement>(e))
    for (int32_t i = 0; i < group->ElementCount(); ++i)
      if (auto p = As<IElementProperties>(group->Element(i)); p && p->Name() == name) return true;
  return false;
}

Play SelectElements(const Line& l) {
  l.Count(2, 2);
  std::string subLayer = l.Word(1), which = l.Word(2);
  return [subLayer, which](PlayState& s) {
    Map& map = s.FocusMap();
    auto layer = map.BasicGraphicsLayer()->FindLayer(subLayer);
    if (!layer) s.Fail("no graphics sub-layer '" + subLayer + "' in the focus map");
    // Clears the selection of the whole map, not of this sub-layer alone, and only once the
    // sub-layer has been found. "none" therefore needs the name of an existing sub-layer too.
    map.UnselectAllElements();
    if (which == "none") return;
    int32_t selected = 0;
    for (const auto& e : layer->Elements()) {
      if (which != "all" && !ElementIsNamed(e, which)) continue;
      map.SelectElement(e);
      ++selected;
    }
    // "all" on an empty sub-layer is accepted; a name must match at least one element.
    if (which != "all" && selected == 0)
      s.Fail("no element named '" + which + "' in '" + subLayer + "'");
  };
}

Play Answer(const Line& l, const std::string& text) {
  l.Count(2, 6);
  using Answer = ScriptedUserServices::Answer;
  using Cancel = ScriptedUserServices::Cancel;
  // For answers complete at reading time; the closure made here only queues the value when its
  // line plays. File answers are built later, because they depend on what is on the disk by then.
  auto queue = [text](Answer a) { return [a, text](PlayState& s) { s.QueueAnswer(a, text); }; };
  switch (l.Choice(1, {"message", "file", "colour", "symbol", "popup"})) {
    case 0: {
      l.Count(2, 2);
      // Must stay in the order of the words below, whose position is the index: "OK" is 0, "Retry"
      // 3, "Yes" 5.
      static constexpr int32_t results[] = {msgbox::ResultOK,  msgbox::ResultCancel, 3, 4, 5,
                                            msgbox::ResultYes, msgbox::ResultNo};
      return queue(results[l.Choice(2, {"OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"})]);
    }
    case 1: {
      const size_t how = l.Choice(2, {"save", "open", "cancel"});
      if (how == 2) {
        l.Count(2, 2);
        return queue(Cancel{});
      }
      l.Count(3, 3);
      // A file to read answers an open prompt only: a save prompt takes a file below the
      // output folder, or cancel.
      using File = ScriptedUserServices::FileAnswer;
      if (how == 1) {
        std::string path = l.Word(3);
        // The path is resolved when this line plays, not when it is read, so a file written by an
        // earlier line of the session can be found.
        return [path, text](PlayState& s) { s.QueueAnswer(File{false, s.InputPath(path)}, text); };
      }
      fs::path path = l.OutputPath(3);
      // The folders on the way are made and checked for links when this line plays, before the
      // prompt appears.
      return [path, text](PlayState& s) { s.QueueAnswer(File{true, s.OutputPath(path)}, text); };
    }
    case 2:
      // Tested before the count, since "cancel" stands alone where a colour needs three numbers.
      if (EqualsIgnoreCase(l.Word(2), "cancel")) {
        l.Count(2, 2);
        return queue(Cancel{});
      }
      l.Count(4, 4);
      return queue(l.Colour(2));
    case 3: {
      if (EqualsIgnoreCase(l.Word(2), "cancel")) {
        l.Count(2, 2);
        return queue(Cancel{});
      }
      const size_t kind = l.Choice(2, {"fill", "line", "marker"});
      l.Count(5, kind == 0 ? 5 : 6);
      Ref<IColor> colour = l.Colour(3);
      const double size = l.Size() > 6 ? l.Number<double>(6, "the size", 0.0, 1000.0) : 0;
      Ref<ISymbol> symbol;
      if (kind == 0) {
        auto fill = New<SimpleFillSymbol>();
        fill->SetColor(colour);
        symbol = fill;
      } else if (kind == 1) {
        auto line = New<SimpleLineSymbol>();
        line->SetColor(colour);
        // Without a size in the session the symbol keeps the width it was made with; the marker
        // below does the same with its size.
        if (l.Size() > 6) line->SetWidth(size);
        symbol = line;
      } else {
        auto marker = New<SimpleMarkerSymbol>();
        marker->SetColor(colour);
        if (l.Size() > 6) marker->SetSize(size);
        symbol = marker;
      }
      return queue(symbol);
    }
    default: {
      l.Count(3, 3);
      std::string menu = l.Word(2), item = l.Word(3);
      // Kept apart from the answers above: it becomes a script for the named menu and does not
      // count as a waiting answer.
      return [menu, item, text](PlayState& s) { s.QueuePopup(menu, item, text); };
    }
  }
}

Play Expect(const Line& l) {
  l.Count(2, 4);
  switch (l.Choice(1, {"message", "charts", "rows", "selected"})) {
    case 0: {
      l.Count(2, 2);
      std::string text = l.Word(2);
      return [text](PlayState& s) { s.ExpectMessage(text); };
    }
    case 1: {
      l.Count(3, 3);
      std::string layer = l.Word(2);
      int32_t n = l.Number<int32_t>(3, "the count", 0, INT32_MAX);
      return [layer, n](PlayState& s) {
        // The session names the feature layer; the charts lie in the sub-layer called after it, so
        // "towns" is looked up as "towns_charts".
        const std::string name = layer + "_charts";
        auto sub = s.FocusMap().BasicGraphicsLayer()->FindLayer(name);
        // A missing sub-layer counts as no charts, so expecting 0 also holds before charts were
        // ever made. The failure text tells the two cases apart.
        const int32_t found = sub ? sub->ElementCount() : 0;
        if (found != n)
          s.Fail("expected " + std::to_string(n) + " charts in '" + name + "', found " +
                 std::to_string(found) + (sub ? "" : " (no such sub-layer)"));
      };
    }
    case 2: {
      l.Count(4, 4);
      int32_t n = l.Number<int32_t>(4, "the count", 0, INT32_MAX);
      return On<Control>(
          l, "a control",
          [n](Control& c, PlayState& s) {
            // Remains -1 when the control is none of the three kinds, while an empty list gives 0
            // and can be expected.
            int32_t found = -1;
            if (auto* combo = dynamic_cast<ComboBox*>(&c)) found = combo->ListCount();
            if (auto* box = dynamic_cast<ListBox*>(&c)) found = box->ListCount();
            if (auto* view = dynamic_cast<ListView*>(&c)) found = view->ListItems().Count();
            if (found < 0) s.Fail(Where(c) + " is a " + KindName(c.Kind()) + ", not a list");
            if (found != n)
              s.Fail("expected " + std::to_string(n) + " rows in " + Where(c) + ", found " +
                     std::to_string(found));
          },
          2);
    }
    default: {
      l.Count(3, 3);
      std::string layer = l.Word(2);
      int32_t n = l.Number<int32_t>(3, "the count", 0, INT32_MAX);
      return [layer, n](PlayState& s) {
        const int32_t found = s.FeatureLayerNamed(layer)->DisplaySelectionSet()->Count();
        if (found != n)
          s.Fail("expected " + std::to_string(n) + " features selected in '" + layer + "', found " +
                 std::to_string(found));
      };
    }
  }
}

Play Picture(const Line& l) {
  l.Count(2, 2);
  std::string form = l.Word(1);
  fs::path path = l.OutputPath(2);
  // Checked while reading, so a wrong ending stops the session before a form is opened.
  if (!EqualsIgnoreCase(path.extension().string(), ".png"))
    l.Fail("a picture of a form is a .png file: '" + l.Word(2) + "'");
  return [form, path](PlayState& s) { SaveFormPicture(s.FormNamed(form), s.OutputPath(path)); };
}

Play Export(const Line& l) {
  l.Count(2, 2);
  const bool layout = l.Choice(1, {"map", "layout"}) == 1;
  fs::path path = l.OutputPath(2);
  const std::string ext = path.extension().string();
  if (!EqualsIgnoreCase(ext, ".png") && !EqualsIgnoreCase(ext, ".svg"))
    l.Fail("an export is a .png or .svg file: '" + l.Word(2) + "'");
  return [layout, path](PlayState& s) {
    const std::string file = s.OutputPath(path);
    layout ? ExportPageLayout(*s.Document().PageLayout(), file) : ExportMapView(s.FocusMap(), file);
  };
}

// How one action is read: usage is what Line::Count prints when words are missing or too many, and
// read checks the words and returns the closure to play.
struct ActionKind {
  const char* usage;
  std::function<Play(const Line&, const std::string& text)> read;
};

const std::map<std::string, ActionKind, std::less<>>& ActionKinds() {
  // Built once, at the first use. The word that begins a line is the key, in exact letter case.
  // "modal" and "end" are missing here because Parse handles them itself, as they open and close
  // blocks instead of giving a single action.
  static const std::map<std::string, ActionKind, std::less<>> kinds = {
      {"open", {"open <dataset> [<layer>]", [](auto& l, auto&) { return Open(l); }}},
      {"view", {"view <width> <height>", [](auto& l, auto&) { return View(l); }}},
      {"scale", {"scale <n>", [](auto& l, auto&) { return Scale(l, false); }}},
      {"reference-scale", {"reference-scale <n>", [](auto& l, auto&) { return Scale(l, true); }}},
      {"command", {"command", [](auto& l, auto&) { return Command(l); }}},
      {"click", {"click <form> <control>", [](auto& l, auto&) { return Click(l, 0); }}},
      {"double-click",
       {"double-click <form> <control>", [](auto& l, auto&) { return Click(l, 1); }}},
      {"right-click", {"right-click <form> <control>", [](auto& l, auto&) { return Click(l, 2); }}},
      {"type", {"type <form> <box> <text>", [](auto& l, auto&) { return Type(l); }}},
      {"choose", {"choose <form> <combo> <row text>", [](auto& l, auto&) { return Choose(l); }}},
      {"tick", {"tick <form> <check> on|off", [](auto& l, auto&) { return Tick(l); }}},
      {"spin", {"spin <form> <spin> up|down [<n>]", [](auto& l, auto&) { return Spin(l); }}},
      {"tab", {"tab <form> <tabs> <tab>", [](auto& l, auto&) { return Tab(l); }}},
      {"select", {"select <form> <list> <row>...", [](auto& l, auto&) { return Select(l); }}},
      {"column", {"column <form> <list view> <column>", [](auto& l, auto&) { return Column(l); }}},
      {"menu", {"menu <form> <item>", [](auto& l, auto&) { return MenuItem(l); }}},
      {"close", {"close <form>", [](auto& l, auto&) { return Close(l); }}},
      {"select-features",
       {"select-features <layer> all|none|<field> <value>",
        [](auto& l, auto&) { return SelectFeatures(l); }}},
      {"select-elements",
       {"select-elements <sub-layer> all|none|<name>",
        [](auto& l, auto&) { return SelectElements(l); }}},
      {"answer",
       {"answer message|file|colour|symbol|popup ...",
        [](auto& l, auto& text) { return Answer(l, text); }}},
      {"expect",
       {"expect message|charts|rows|selected ...", [](auto& l, auto&) { return Expect(l); }}},
      {"picture", {"picture <form> <file.png>", [](auto& l, auto&) { return Picture(l); }}},
      {"export", {"export map|layout <file>", [](auto& l, auto&) { return Export(l); }}},
  };
  return kinds;
}

}  // namespace

Session Session::Parse(std::string_view text, std::string inputFolder) {
  Session session;
  session.inputFolder_ = std::move(inputFolder);
  int number = 0;
  // The open blocks of modal forms' lines, innermost last, each with its line and form.
  struct Block {
    int line;
    std::string text;
    std::shared_ptr<std::vector<SessionAction>> actions;
  };
  std::vector<Block> blocks;
  // Chooses anew at each call: the innermost open block, or the session itself when none is open.
  auto into = [&]() -> std::vector<SessionAction>& {
    return blocks.empty() ? session.actions_ : *blocks.back().actions;
  };
  // Text as editors write it: a byte-order mark first, lines ending in LF, CR LF or CR.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty()) {
    // Counted before blank and comment lines are skipped, so the numbers agree with those an
    // editor shows.
    ++number;
    const size_t end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    // CR LF is one line end: for "a" CR LF "b" the end is found at 1 and the next line starts at
    // 3. Taken as two ends, it would double the line numbers.
    const size_t next = end == std::string_view::npos   ? text.size()
                        : text.substr(end, 2) == "\r\n" ? end + 2
                                                        : end + 1;
    text.remove_prefix(next);
    std::vector<std::string> words = Words(line, number);
    if (words.empty()) continue;
    const std::string written = Trim(line);
    if (words[0] == "modal" || words[0] == "end") {
      const bool open = words[0] == "modal";
      if (words.size() != (open ? 2u : 1u))
        throw SessionError(
            number, open ? "modal <form> takes the form's name alone" : "end takes no words");
      if (open) {
        // Still empty when the modal action is stored; the closure and the entry in blocks share
        // it, and the lines that follow fill it.
        auto block = std::make_shared<std::vector<SessionAction>>();
        std::string form = words[1];
        into().push_back({number, written, false, [form, block, written](PlayState& s) {
                            s.QueueModal(form, block, written);
                          }});
        // Only after the modal action was stored: pushed earlier, the new block would be the
        // target of into() and the action would end up inside itself.
        blocks.push_back({number, written, block});
      } else {
        if (blocks.empty()) throw SessionError(number, "end without a modal line");
        blocks.pop_back();
      }
      continue;
    }
    auto kind = ActionKinds().find(words[0]);
    if (kind == ActionKinds().end())
      throw SessionError(number, "unknown action '" + words[0] + "'");
    // Read before the words are moved into the Line. PlayActions uses it to let this one kind of
    // line play while a message is waiting.
    const bool expectsMessage = words.size() > 1 && words[0] == "expect" && words[1] == "message";
    Line l(number, std::move(words), kind->second.usage);
    into().push_back({number, written, expectsMessage, kind->second.read(l, written)});
  }
  // Names the innermost block still open, by the line of its "modal".
  if (!blocks.empty())
    throw SessionError(blocks.back().line, blocks.back().text + ": no end line closes it");
  return session;
}

Session Session::Read(const std::string& path) {
  const std::string cannot = "cannot read the session file '" + path + "'";
  // Only a regular file: a pipe would be waited on for ever, and a folder reads as nothing.
  if (const std::string kind = NotRegularFileKind(path); !kind.empty())
    throw SessionError(0, cannot + ": it is " + kind + ", not a file of text");
  // Binary, so that the line ends reach Parse as they are in the file.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SessionError(0, cannot);
  std::ostringstream text;
  text << in.rdbuf();
  const fs::path folder = fs::path(path).parent_path();
  // Input files are looked for beside the session file. A path without a folder, such as
  // "a.session", gives an empty parent, which becomes the current folder.
  return Parse(text.str(), folder.empty() ? "." : folder.string());
}

// ---- Playing ------------------------------------------------------------------------------

SessionPlayer::SessionPlayer(Ref<Application> application, std::string outputFolder)
    : application_(std::move(application)),
      outputFolder_(std::move(outputFolder)),
      services_(New<ScriptedUserServices>()) {}

SessionPlayer::~SessionPlayer() = default;

namespace {

// The session's services for the play, and the ones before after it.
class InstalledServices {
 public:
  // The services in use are taken in the initialiser, before they are replaced; the destructor
  // puts them back also when an action throws.
  explicit InstalledServices(const Ref<IUserServices>& services) : previous_(UserServices()) {
    SetUserServices(services);
  }
  ~InstalledServices() { SetUserServices(previous_); }
  // A copy would put the earlier services back too soon, when the first of the two is destroyed.
  InstalledServices(const InstalledServices&) = delete;
  InstalledServices& operator=(const InstalledServices&) = delete;

 private:
  Ref<IUserServices> previous_;
};

}  // namespace

void SessionPlayer::Play(const Session& session) {
  // New for each play, so answers left by an earlier session cannot be taken, and the list of
  // calls starts empty as callsSeen_ expects.
  services_ = New<ScriptedUserServices>();
  fs::create_directories(outputFolder_);
  // Whatever answers a prompt or is typed into a box, the session writes below its folder.
  WriteFolderScope confined(outputFolder_);
  InstalledServices installed(services_);
  ScopedModalScripts popups;
  // Made after the services are installed and destroyed before they are put back, since the locals
  // go in reverse order.
  PlayState state(*this, application_, services_, outputFolder_, session.InputFolder());
  state.PlayActions(session.Actions());
  // Reached only when the actions played through: a line that fails is reported itself, not the
  // answers it left unused.
  state.CheckEnd();
}

// Runs the top level and, called from the script in QueueModal, a block's lines while an outer
// action is still playing. The calls nest as deep as the modal forms do.
void PlayState::PlayActions(const std::vector<SessionAction>& actions) {
  for (const SessionAction& action : actions) {
    // An "expect message" line is let through because it is what takes the waiting message away.
    if (!action.expectsMessage) CheckMessagesExpected();
    BeginAction(action.line);
    if (player.log) *player.log << "line " << action.line << ": " << action.text << "\n";
    const std::string word = action.text.substr(0, action.text.find(' '));
    try {
      action.play(*this);
    } catch (const SessionError&) {
      throw;
    } catch (const Error& e) {
      // With failure_ set, this error only follows from a modal line that failed, and that line is
      // reported below in its place.
      if (!failure_) Fail(word + " failed: " + e.Description());
    } catch (const std::exception& e) {
      if (!failure_) Fail(word + " failed: " + e.what());
    }
    // Also reached when the action returned normally, because the code that showed the form may
    // have handled the raised error itself.
    if (failure_) throw SessionError(*failure_);
    EndAction();
  }
}

}  // namespace host
