// The system's console: the text output of functions 560 to 567. Code page 932 bytes come in one at a
// time and leave as UTF-8 through two sinks: the terminal (standard output, with the program's own line
// breaks) and whole lines (the transcript). Which targets are open is kept here too. Plain C++: the
// device supplies the sinks.
#ifndef RADUVOD_CORE_CONSOLE_H
#define RADUVOD_CORE_CONSOLE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "raduvod/core/sjis.h"

namespace raduvod {

class Console {
 public:
  // Text for the terminal, already UTF-8; `flush` asks for it to be pushed out now.
  using TerminalSink = std::function<void(std::string_view utf8, bool flush)>;
  // One finished line, UTF-8, without its line break.
  using LineSink = std::function<void(std::string_view utf8)>;

  // A line longer than this many bytes of UTF-8 is passed on in pieces of at most this size.
  static constexpr std::size_t kLineLimit = 4096;

  Console(TerminalSink terminal, LineSink lines);

  // One byte of code page 932. A lead byte waits for the next byte: a trail byte completes the
  // character, any other byte makes the lead byte a U+FFFD of its own and is then taken by itself. A
  // byte (or pair) that is no character of the code page is U+FFFD. A line feed ends the line; carriage
  // returns and NULs are dropped.
  void put(std::uint8_t byte);
  // Pushes what the terminal has not seen yet out to it (the unfinished line included); a lead byte that
  // waits for its trail keeps waiting.
  void flush();
  // The end of the session: a waiting lead byte becomes U+FFFD, an unfinished line is ended on the
  // terminal and passed on as a line, and everything is flushed.
  void finish();

  // Open state per target; targets are any int32 and all of them reach the same console.
  void open(std::int32_t target) { open_.insert(target); }
  void close(std::int32_t target) { open_.erase(target); }
  bool is_open(std::int32_t target) const { return open_.count(target) != 0; }

 private:
  void take(const SjisChar& ch);
  void append(std::string_view utf8);
  void end_line();

  TerminalSink terminal_;
  LineSink lines_;
  std::set<std::int32_t> open_;
  SjisDecoder decoder_;        // holds a lead byte that waits for its trail byte
  std::string unsent_;         // UTF-8 the terminal has not been given yet
  std::string line_;           // UTF-8 of the line so far, for the line sink
  bool line_started_ = false;  // the terminal has been given part of an unfinished line
  bool line_split_ = false;    // the unfinished line has been passed on in pieces
};

}  // namespace raduvod

#endif
