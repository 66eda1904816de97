// Scripts of input events for the headless front end: one event a line, `#` starts a comment, blank lines
// are ignored.
//
//   move X Y           the mouse moves to (X, Y)
//   press 1 X Y        the first (left) key is pressed at (X, Y); press 2 for the second key
//   idle N             N mouse reports without a press
//   type TEXT          text typed into a dialog (the rest of the line, blanks kept)
//   key NAME           one key pressed in a dialog: Enter, Escape, Backspace, Tab, Delete, Left, Right,
//                      Up, Down, Home, End, Space
//   capture FILE.png   the picture at this point as PNG
//
// A `#` at the start of a line, or after a blank on a line other than `type`, starts a comment.
#ifndef RADUVOD_SCRIPT_H
#define RADUVOD_SCRIPT_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace raduvod {

struct ScriptEvent {
  enum class Kind { kMove, kPress, kIdle, kType, kKey, kCapture };
  Kind kind;
  int line = 0;        // where it came from, for messages
  std::int32_t x = 0;  // move, press: as written; the front end clamps to the display
  std::int32_t y = 0;
  std::int32_t key = 0;    // press: 1 or 2
  std::int64_t count = 0;  // idle
  std::string text;        // type: the text; key: the key's name as listed above; capture: the file
};

// Parses a whole script; nullopt with "NAME:LINE: expected ..." in *error at the first malformed line.
std::optional<std::vector<ScriptEvent>> parse_script(std::string_view text, const std::string& name,
                                                     std::string* error);

}  // namespace raduvod

#endif
