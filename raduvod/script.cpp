// The script parser.
#include "raduvod/script.h"

#include <strings.h>

#include <array>
#include <charconv>
#include <cstring>

namespace raduvod {
namespace {

// Turns script text into events, one line at a time. The reader gathers a line from blocks of
// bytes, splits it into words and has the verb choose how they are checked and stored. A line that
// fails is matched with the form its verb expects to make the message, and that message is then
// given again on later calls. Parsing a whole text runs the same reader over it, so both ways
// accept the same scripts.
constexpr std::array<const char*, 14> kKeyNames = {"Enter", "Escape", "Backspace", "Tab",  "Delete", "Left",   "Right",
                                                   "Up",    "Down",   "Home",      "End",  "Space",  "PageUp", "PageDown"};

// The name of a key as a script writes it: one of kKeyNames in any case, given back as listed, or one
// printable character (a letter given back in upper case). `#` cannot be named: it starts a comment.
std::optional<std::string> key_name(std::string_view word) {
  // Every listed name is longer than one character, so a single character can only be a key of its
  // own.
  if (word.size() == 1) return character_key_name(word[0]);
  for (const char* name : kKeyNames) {
    // The lengths are compared first: the word is a view with no NUL at its end, and without the
    // check "Ent" would pass as a prefix of "Enter".
    if (word.size() == std::char_traits<char>::length(name) && strncasecmp(word.data(), name, word.size()) == 0)
      return std::string(name);
  }
  return std::nullopt;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The words of a line into *words, whose room is kept from line to line.
void split_words(std::string_view line, std::vector<std::string_view>* words) {
  words->clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    // A `#` counts only where a word would start, so "a#b" stays one word while "a #b" ends after
    // "a".
    if (i >= line.size() || line[i] == '#') break;
    std::size_t start = i;
    while (i < line.size() && !is_blank(line[i])) ++i;
    // The words point into the line and hold only until the line's text changes.
    words->push_back(line.substr(start, i - start));
  }
}

// Reads the whole word as a decimal number from lo to hi, both included. On failure *out keeps its
// value.
bool parse_int(std::string_view word, std::int64_t lo, std::int64_t hi, std::int64_t* out) {
  if (word.empty()) return false;
  // std::from_chars takes a minus sign but no plus sign, so a leading plus is stepped over here.
  std::size_t skip = word[0] == '+' ? 1 : 0;
  const char* first = word.data() + skip;
  const char* last = word.data() + word.size();
  if (first == last) return false;
  std::int64_t value = 0;
  auto [ptr, ec] = std::from_chars(first, last, value);
  // Stopping before the end of the word is a failure too, so "12x" is refused and not read as 12.
  if (ec != std::errc() || ptr != last || value < lo || value > hi) return false;
  *out = value;
  return true;
}

constexpr std::int64_t kInt32Min = INT32_MIN, kInt32Max = INT32_MAX;

// What each event expects, as the messages name it.
const char* expected_form(std::string_view verb) {
  // These forms describe what parse_line accepts and must change with it. A null answer tells the
  // reader that the verb itself is unknown.
  if (verb == "move") return "move X Y";
  if (verb == "press") return "press 1 X Y or press 2 X Y";
  if (verb == "release") return "release 1 X Y or release 2 X Y";
  if (verb == "wheel") return "wheel N X Y with N a number of steps other than 0 (positive away from the user)";
  if (verb == "idle") return "idle N with N from 0 to 2147483647";
  if (verb == "type") return "type TEXT";
  if (verb == "key")
    return "key NAME with NAME one of Enter, Escape, Backspace, Tab, Delete, Left, Right, Up, "
           "Down, Home, End, Space, PageUp, PageDown, or one letter, digit or sign";
  if (verb == "capture") return "capture FILE.png with FILE.png a plain file name, without a folder";
  return nullptr;
}

// A capture names a file of the capture folder: a name that ends in .png and has no folder part, so that
// a script cannot write anywhere else.
bool is_capture_name(std::string_view name) {
  // More than four characters are asked for, so ".png" alone is refused while "a.PNG" passes.
  return name.size() > 4 && strncasecmp(name.data() + name.size() - 4, ".png", 4) == 0 &&
         name.find('/') == std::string_view::npos;
}

// One line that is not blank or a comment; false when it is malformed.
bool parse_line(std::string_view line, const std::vector<std::string_view>& words, ScriptEvent* event) {
  // There is at least one word here, as the reader passes over lines without any.
  std::string_view verb = words[0];
  std::int64_t a = 0, b = 0, c = 0;
  if (verb == "move") {
    if (words.size() != 3 || !parse_int(words[1], kInt32Min, kInt32Max, &a) ||
        !parse_int(words[2], kInt32Min, kInt32Max, &b)) {
      return false;
    }
    event->kind = ScriptEvent::Kind::kMove;
    event->x = static_cast<std::int32_t>(a);
    event->y = static_cast<std::int32_t>(b);
    return true;
  }
  if (verb == "press" || verb == "release") {
    if (words.size() != 4 || !parse_int(words[1], 1, 2, &c) ||
        !parse_int(words[2], kInt32Min, kInt32Max, &a) || !parse_int(words[3], kInt32Min, kInt32Max, &b)) {
      return false;
    }
    event->kind = verb == "press" ? ScriptEvent::Kind::kPress : ScriptEvent::Kind::kRelease;
    event->key = static_cast<std::int32_t>(c);
    event->x = static_cast<std::int32_t>(a);
    event->y = static_cast<std::int32_t>(b);
    return true;
  }
  if (verb == "wheel") {
    // The lowest int32 is left out, so a step count can change its sign and still fit in 32 bits.
    if (words.size() != 4 || !parse_int(words[1], kInt32Min + 1, kInt32Max, &c) || c == 0 ||
        !parse_int(words[2], kInt32Min, kInt32Max, &a) || !parse_int(words[3], kInt32Min, kInt32Max, &b)) {
      return false;
    }
    event->kind = ScriptEvent::Kind::kWheel;
    event->count = c;
    event->x = static_cast<std::int32_t>(a);
    event->y = static_cast<std::int32_t>(b);
    return true;
  }
  if (verb == "idle") {
    if (words.size() != 2 || !parse_int(words[1], 0, kInt32Max, &a)) return false;
    event->kind = ScriptEvent::Kind::kIdle;
    event->count = a;
    return true;
  }
  if (verb == "type") {
    // The text is the rest of the line after one blank, '#' and further blanks included; a carriage
    // return of a DOS line end is not part of it.
    std::size_t start = line.find("type") + 4;
    // The first "type" found is the verb, since only blanks can stand before it. Just one blank is
    // dropped after it: two blanks and "a" give the text " a".
    if (start >= line.size() || !is_blank(line[start])) return false;
    std::string_view text = line.substr(start + 1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text.empty()) return false;
    event->kind = ScriptEvent::Kind::kType;
    event->text = std::string(text);
    return true;
  }
  if (verb == "key") {
    if (words.size() != 2) return false;
    std::optional<std::string> name = key_name(words[1]);
    if (!name) return false;
    event->kind = ScriptEvent::Kind::kKey;
    event->text = std::move(*name);
    return true;
  }
  if (verb == "capture") {
    if (words.size() != 2 || !is_capture_name(words[1])) return false;
    event->kind = ScriptEvent::Kind::kCapture;
    event->text = std::string(words[1]);
    return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> character_key_name(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // The range that remains runs from '!' to '~', so control characters, DEL and the bytes of
  // non-ASCII UTF-8 characters name no key.
  if (byte <= ' ' || byte >= 0x7F || c == '#') return std::nullopt;
  return std::string(1, c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
}

ScriptReader::ScriptReader(ScriptSource source, std::string name)
    : source_(std::move(source)),
      name_(std::move(name)),
      block_(new char[kBlockBytes]),  // not cleared: only what the source wrote is read
      data_(block_.get()) {}

// The text counts as one block already filled, with the end reached, so the empty source_ is never
// called. The shared pointer keeps the bytes that data_ points to alive.
ScriptReader::ScriptReader(std::shared_ptr<const std::string> text, std::string name)
    : name_(std::move(name)), text_(std::move(text)), data_(text_->data()), filled_(text_->size()), ended_(true) {}

// Gathers one line, which may stretch over several blocks: without a newline in the block, all
// that is left of it is appended and the loop fetches the next.
bool ScriptReader::read_line(bool* too_long) {
  line_.clear();
  *too_long = false;
  bool any = false;
  for (;;) {
    if (at_ == filled_) {
      // A last line without a newline still counts as a line, while a newline at the very end of
      // the script does not start another, empty one.
      if (ended_) return any;
      filled_ = source_(block_.get(), kBlockBytes);
      at_ = 0;
      if (filled_ == 0) {
        ended_ = true;
        return any;
      }
    }
    any = true;
    const char* start = data_ + at_;
    const std::size_t available = filled_ - at_;
    const void* newline = std::memchr(start, '\n', available);
    const std::size_t take = newline ? static_cast<const char*>(newline) - start : available;
    // Room for the longest line and the carriage return of a DOS line end, and one byte to tell more.
    const std::size_t room = kMaxScriptLine + 2 - line_.size();
    line_.append(start, take < room ? take : room);
    // With a limit of 4096, 4097 bytes may still be a full line and its carriage return, so only
    // the 4098th settles it here. The rest of the line stays unread, which is harmless because the
    // reader stops at this error.
    if (line_.size() > kMaxScriptLine + 1) {
      *too_long = true;
      return true;
    }
    at_ += take;
    if (newline) {
      ++at_;
      *too_long = line_.size() > kMaxScriptLine && line_.back() != '\r';
      return true;
    }
  }
}

ScriptReader::Next ScriptReader::next(ScriptEvent* event, std::string* error) {
  // A failure is final: reading on would start from the middle of an overlong line or skip a
  // malformed one.
  if (!failure_.empty()) {
    *error = failure_;
    return Next::kError;
  }
  bool too_long = false;
  while (read_line(&too_long)) {
    // Blank and comment lines are counted as well, so the number in a message is the line's place
    // in the script.
    ++number_;
    const auto where = [this] { return name_ + ":" + std::to_string(number_) + ": "; };
    if (line_.find('\0') != std::string::npos) {
      failure_ = where() + "expected a line of text, found a NUL byte";
    } else if (too_long) {
      failure_ = where() + "expected a line of at most " + std::to_string(kMaxScriptLine) + " bytes";
    }
    if (!failure_.empty()) {
      *error = failure_;
      return Next::kError;
    }
    split_words(line_, &words_);
    const auto& words = words_;
    if (words.empty()) continue;
    *event = ScriptEvent{};
    // The event has just been reset because parse_line fills only the fields of its own kind;
    // otherwise a `move` could carry the text of an earlier `key`.
    event->line = number_;
    if (!parse_line(line_, words, event)) {
      const char* form = expected_form(words[0]);
      failure_ = where() + "expected " +
                 (form ? std::string(form)
                       : "an event (move, press, release, wheel, idle, type, key or capture), found \"" +
                             std::string(words[0]) + "\"");
      // A capture with one word after it can only have failed on its name, so the message shows
      // that name.
      if (form && words[0] == "capture" && words.size() == 2)
        failure_ += ", found \"" + std::string(words[1]) + "\"";
      *error = failure_;
      return Next::kError;
    }
    return Next::kEvent;
  }
  return Next::kEnd;
}

std::optional<std::vector<ScriptEvent>> parse_script(std::string_view text, const std::string& name,
                                                     std::string* error) {
  // The source is a view that shrinks by what it hands out. Once it is empty it answers 0, which
  // the reader takes as the end.
  ScriptReader reader(
      [text](char* buffer, std::size_t n) mutable {
        const std::size_t got = text.size() < n ? text.size() : n;
        std::memcpy(buffer, text.data(), got);
        text.remove_prefix(got);
        return got;
      },
      name);
  std::vector<ScriptEvent> events;
  ScriptEvent event;
  for (;;) {
    switch (reader.next(&event, error)) {
      case ScriptReader::Next::kEvent:
        // The moved-from event can be used again, since the reader assigns a fresh one before
        // filling it.
        events.push_back(std::move(event));
        break;
      case ScriptReader::Next::kEnd:
        return events;
      case ScriptReader::Next::kError:
        // The events read before the malformed line are dropped, so the caller gets the whole
        // script or nothing.
        return std::nullopt;
    }
  }
}

}  // namespace raduvod
