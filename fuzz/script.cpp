// The script reader on arbitrary bytes, handed over in blocks of sizes the input chooses. Whatever the
// blocks, the reader must give the events (or the error) that the whole text gives at once; every event
// must be one a script can mean, and an error must name the script and the line.
#include "raduvod/script.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/device_double.h"

using fuzzing::Check;
using raduvod::ScriptEvent;
using raduvod::ScriptReader;

namespace {

bool SameEvent(const ScriptEvent& a, const ScriptEvent& b) {
  return a.kind == b.kind && a.line == b.line && a.x == b.x && a.y == b.y && a.key == b.key &&
         a.count == b.count && a.text == b.text;
}

// As the reader gives a key back: a listed name as listed, or one printable character other than `#`,
// a letter in upper case.
bool IsKeyName(const std::string& text) {
  static constexpr std::string_view kNames[] = {"Enter", "Escape", "Backspace", "Tab", "Delete", "Left", "Right",
                                                "Up",    "Down",   "Home",      "End", "Space",  "PageUp", "PageDown"};
  if (text.size() == 1) return text[0] > ' ' && text[0] < 0x7F && text[0] != '#' && !(text[0] >= 'a' && text[0] <= 'z');
  for (std::string_view name : kNames)
    if (text == name) return true;
  return false;
}

void CheckEvent(const ScriptEvent& e, std::int64_t previous_line) {
  using Kind = ScriptEvent::Kind;
  Check(e.line > previous_line, "event lines do not increase");
  switch (e.kind) {
    case Kind::kPress:
    case Kind::kRelease:
      Check(e.key == 1 || e.key == 2, "a press or release of a key other than 1 or 2");
      break;
    case Kind::kWheel:
      Check(e.count != 0 && e.count >= -INT32_MAX && e.count <= INT32_MAX,
            "a wheel of no steps or of steps outside -2147483647..2147483647");
      break;
    case Kind::kKey:
      Check(IsKeyName(e.text), "a key that is neither a listed name nor one printable character");
      break;
    case Kind::kIdle:
      Check(e.count >= 0 && e.count <= INT32_MAX, "an idle count outside 0..2147483647");
      break;
    case Kind::kType:
      Check(!e.text.empty() && e.text.size() <= raduvod::kMaxScriptLine, "a typed text empty or too long");
      break;
    case Kind::kCapture:
      Check(e.text.find('/') == std::string::npos, "a capture name with a folder part");
      Check(e.text.size() > 4, "a capture name without a name");
      break;
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the block sizes; the rest is the script.
  const unsigned step = data[0] % 16 == 0 ? 65536 : 1 + data[0] % 16 * (data[0] >> 4);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  std::string whole_error;
  const auto whole = raduvod::parse_script(text, "f.txt", &whole_error);

  std::string_view rest = text;
  ScriptReader reader(
      [&rest, step](char* buffer, std::size_t n) {
        const std::size_t got = std::min<std::size_t>({n, step, rest.size()});
        std::memcpy(buffer, rest.data(), got);
        rest.remove_prefix(got);
        return got;
      },
      "f.txt");
  std::vector<ScriptEvent> events;
  ScriptEvent event;
  std::string error;
  ScriptReader::Next next;
  std::int64_t line = 0;
  while ((next = reader.next(&event, &error)) == ScriptReader::Next::kEvent) {
    CheckEvent(event, line);
    line = event.line;
    events.push_back(event);
  }
  if (next == ScriptReader::Next::kError) {
    Check(!whole, "the stream failed where the whole text did not");
    Check(error == whole_error, "the stream and the whole text fail with different messages");
    Check(error.rfind("f.txt:", 0) == 0 && error.find(": expected ") != std::string::npos,
          "an error that does not name the script, the line and what was expected");
  } else {
    Check(whole.has_value(), "the whole text failed where the stream did not");
    Check(whole->size() == events.size(), "the stream and the whole text give different event counts");
    for (std::size_t i = 0; i < events.size(); ++i)
      Check(SameEvent(events[i], (*whole)[i]), "the stream and the whole text give different events");
  }
  return 0;
}
