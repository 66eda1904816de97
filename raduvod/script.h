// Scripts of input events for the headless front end: one event a line, `#` starts a comment, blank lines
// are ignored.
//
//   move X Y           the mouse moves to (X, Y)
//   press 1 X Y        the first (left) key is pressed at (X, Y); press 2 for the second key. It stays
//                      held until its release: a move while a key is held is a drag
//   release 1 X Y      the first key is released at (X, Y); release 2 for the second key
//   wheel N X Y        the wheel turns N steps (not 0; positive away from the user) at (X, Y)
//   idle N             N mouse reports without a press
//   type TEXT          text typed into a dialog (the rest of the line, blanks kept)
//   key NAME           one key pressed: Enter, Escape, Backspace, Tab, Delete, Left, Right, Up, Down,
//                      Home, End, Space, PageUp, PageDown (in any case), or one printable character
//                      other than `#` (a letter in either case is the key of its upper-case letter).
//                      In a dialog Enter gives the answer, Escape cancels, Backspace takes the last
//                      character back and Space types a blank; the others do nothing there
//   capture FILE.png   the picture at this point as PNG, in the capture folder: FILE.png is a plain file
//                      name, without a folder part
//
// The mouse report (function 1006) sees moves and presses; a release moves the mouse to its place, and
// wheel and key lines are passed over. Input events of our own (function 9010) see every line but the
// typed text, which belongs to a dialog, and the captures.
//
// A `#` at the start of a line, or after a blank on a line other than `type`, starts a comment.
#ifndef RADUVOD_SCRIPT_H
#define RADUVOD_SCRIPT_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace raduvod {

struct ScriptEvent {
  enum class Kind { kMove, kPress, kRelease, kWheel, kIdle, kType, kKey, kCapture };
  Kind kind;
  std::int64_t line = 0;  // where it came from, for messages
  std::int32_t x = 0;     // move, press: as written; the front end clamps to the display
  std::int32_t y = 0;
  std::int32_t key = 0;    // press, release: 1 or 2
  std::int64_t count = 0;  // idle; wheel: the steps
  std::string text;        // type: the text; key: the key's name as listed above; capture: the file
};

// The longest line a script may hold, its line end (and a carriage return before it) not counted.
inline constexpr std::size_t kMaxScriptLine = 4096;

// Where a script's bytes come from: up to n bytes into buffer, answering how many; 0 only at the end.
using ScriptSource = std::function<std::size_t(char* buffer, std::size_t n)>;

// Reads a script as a stream, one line at a time: what it holds is the line being read and a block of
// what follows, however long the script. A script already held whole is read from where it is.
class ScriptReader {
 public:
  enum class Next { kEvent, kEnd, kError };
  ScriptReader(ScriptSource source, std::string name);
  ScriptReader(std::shared_ptr<const std::string> text, std::string name);
  // The next event; kEnd after the last one; kError with "NAME:LINE: expected ..." in *error at the first
  // malformed line (and from then on).
  Next next(ScriptEvent* event, std::string* error);
  const std::string& name() const { return name_; }

 private:
  // The next line without its line end; false at the end of the script. A line longer than
  // kMaxScriptLine (the carriage return of a DOS line end not counted) is cut and *too_long set.
  bool read_line(bool* too_long);

  ScriptSource source_;
  std::string name_;
  // What the source gave last, [0, filled_) of kBlockBytes; never read past what it wrote. A text held
  // whole is the one block, with nothing after it.
  static constexpr std::size_t kBlockBytes = 64 * 1024;
  std::unique_ptr<char[]> block_;
  std::shared_ptr<const std::string> text_;
  const char* data_ = nullptr;
  std::size_t at_ = 0, filled_ = 0;
  bool ended_ = false;
  std::string line_;
  std::vector<std::string_view> words_;  // of line_
  std::int64_t number_ = 0;
  std::string failure_;
};

// The key of one typed character as a `key` line names it: a printable ASCII character other than a blank
// and `#`, a letter as its upper-case letter; nullopt for any other byte.
std::optional<std::string> character_key_name(char c);

// Every event of a whole script held as text; nullopt with the reader's message at a malformed line.
std::optional<std::vector<ScriptEvent>> parse_script(std::string_view text, const std::string& name,
                                                     std::string* error);

}  // namespace raduvod

#endif
