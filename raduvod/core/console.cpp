// The console's byte assembler: code page 932 characters put together byte by byte and passed on as
// UTF-8, to the terminal as they come and to the line sink line by line.
#include "raduvod/core/console.h"

#include <utility>

#include "raduvod/core/font.h"

namespace raduvod {
namespace {

bool is_lead(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool is_trail(std::uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// One character of one or two bytes as UTF-8; U+FFFD when the code page has none for it.
std::string decode(std::uint8_t first, int second) {
  const char text[3] = {static_cast<char>(first), static_cast<char>(second < 0 ? 0 : second), 0};
  return sjis_to_utf8(text);
}

}  // namespace

Console::Console(TerminalSink terminal, LineSink lines)
    : terminal_(std::move(terminal)), lines_(std::move(lines)) {}

void Console::put(std::uint8_t byte) {
  if (lead_ >= 0) {
    const auto lead = static_cast<std::uint8_t>(lead_);
    lead_ = -1;
    if (is_trail(byte)) {
      append(decode(lead, byte));
      return;
    }
    append(kReplacement);
  }
  if (is_lead(byte)) {
    lead_ = byte;
    return;
  }
  switch (byte) {
    case '\n':
      end_line();
      return;
    case '\r':
    case 0:
      return;
    default:
      append(decode(byte, -1));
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
  if (lead_ >= 0) {
    lead_ = -1;
    append(kReplacement);
  }
  if (!line_.empty() || !unsent_.empty() || line_started_) {
    end_line();
  } else {
    terminal_({}, true);
  }
}

}  // namespace raduvod
