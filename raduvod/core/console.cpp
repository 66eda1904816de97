// The console's byte assembler: code page 932 characters put together byte by byte and passed on as
// UTF-8, to the terminal as they come and to the line sink line by line.
#include "raduvod/core/console.h"

#include <utility>

namespace raduvod {

Console::Console(TerminalSink terminal, LineSink lines)
    : terminal_(std::move(terminal)), lines_(std::move(lines)) {}

void Console::put(std::uint8_t byte) {
  decoder_.push(byte, [this](const SjisChar& ch) { take(ch); });
}

void Console::take(const SjisChar& ch) {
  switch (ch.code) {
    case '\n':
      end_line();
      return;
    case '\r':
    case 0:
      return;
    default: {
      // One character as UTF-8; a broken byte, or a code the code page has no character for, is U+FFFD.
      const char bytes[2] = {static_cast<char>(ch.bytes == 2 ? ch.code >> 8 : ch.code),
                             static_cast<char>(ch.code & 0xFF)};
      append(sjis_to_utf8(std::string_view(bytes, ch.bytes)));
    }
  }
}

void Console::append(std::string_view utf8) {
  unsent_ += utf8;
  line_ += utf8;
  if (line_.size() >= kLineLimit) {
    // A line without end is passed on in pieces so that neither buffer grows without bound.
    lines_(line_);
    line_.clear();
    line_split_ = true;
    flush();
  }
}

void Console::end_line() {
  unsent_ += '\n';
  terminal_(unsent_, true);
  unsent_.clear();
  line_started_ = false;
  if (!(line_.empty() && line_split_)) lines_(line_);
  line_.clear();
  line_split_ = false;
}

void Console::flush() {
  if (!unsent_.empty()) line_started_ = true;
  terminal_(unsent_, true);
  unsent_.clear();
}

void Console::finish() {
  decoder_.finish([this](const SjisChar& ch) { take(ch); });
  if (!line_.empty() || !unsent_.empty() || line_started_) {
    end_line();
  } else {
    terminal_({}, true);
  }
}

}  // namespace raduvod
