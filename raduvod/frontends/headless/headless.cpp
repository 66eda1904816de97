// Replay of a script of input events.
#include "raduvod/frontends/headless/headless.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "raduvod/host.h"

namespace raduvod {
namespace {

// The file a script is read from, closed when the last reader of it goes.
struct ScriptFile {
  std::FILE* file = nullptr;
  bool ours = false;  // opened by the device's own library (a temporary file), not through the host
  bool host_opened = false;
  ~ScriptFile() {
    if (file == nullptr) return;
    if (host_opened) {
      host_fclose(file);
    } else if (ours) {
      std::fclose(file);
    }
  }
  std::size_t read(char* buffer, std::size_t n) {
    auto* fn = host_opened && host().fread_fn ? host().fread_fn : &std::fread;
    return fn(buffer, 1, n, file);
  }
  // The position of a file that can be read again from there; -1 for a pipe or a terminal.
  long position() {
    auto* tell = host_opened && host().ftell_fn ? host().ftell_fn : &std::ftell;
    return tell(file);
  }
  bool seek(long at) {
    auto* fn = host_opened && host().fseek_fn ? host().fseek_fn : &std::fseek;
    return fn(file, at, SEEK_SET) == 0;
  }
};

// The whole of a plain file measured at `size` bytes, read at once; nullopt when it holds more (it grew
// since it was measured) or a read fails, and then the file is back at its start for reading as a stream.
std::optional<std::string> read_whole(ScriptFile& f, std::size_t size) {
  // Read straight into the text: the stream's own buffer would only be filled and copied from.
  std::setvbuf(f.file, nullptr, _IONBF, 0);
  std::string text(size + 1, '\0');
  const std::size_t got = f.read(text.data(), text.size());
  if (got <= size && !std::ferror(f.file)) {
    text.resize(got);
    return text;
  }
  std::clearerr(f.file);
  f.seek(0);
  return std::nullopt;
}

ScriptSource source_of(std::shared_ptr<ScriptFile> f) {
  return [f](char* buffer, std::size_t n) { return f->read(buffer, n); };
}

// Reads the whole script once, so that a malformed line anywhere stops the run before the program starts.
bool check_whole(ScriptReader reader, std::string* error) {
  ScriptEvent event;
  for (;;) {
    switch (reader.next(&event, error)) {
      case ScriptReader::Next::kEvent:
        break;
      case ScriptReader::Next::kEnd:
        return true;
      case ScriptReader::Next::kError:
        return false;
    }
  }
}

}  // namespace

std::unique_ptr<Frontend> make_headless_frontend(const FrontendContext& context, const Settings& settings,
                                                 std::string* error) {
  const bool from_stdin = settings.input == "-";
  const std::string name = from_stdin ? "(standard input)" : settings.input;
  auto script = std::make_shared<ScriptFile>();
  if (from_stdin) {
    // Standard input is the device's own: the host hands over no stream of its own.
    script->file = stdin;
  } else {
    errno = 0;
    script->file = host_fopen(settings.input, "rb");
    if (script->file == nullptr) {
      *error = "RADUVOD_INPUT: cannot read the script " + settings.input + ": " +
               (errno != 0 ? std::strerror(errno) : "cannot open");
      return nullptr;
    }
    script->host_opened = true;
    // A folder opens, and then reads as nothing: it would pass for an empty script.
    struct stat st;
    const bool known = ::fstat(::fileno(script->file), &st) == 0;
    if (known && S_ISDIR(st.st_mode)) {
      *error = "RADUVOD_INPUT: cannot read the script " + settings.input + ": " + std::strerror(EISDIR);
      return nullptr;
    }
    // A short script is read once and replayed from memory.
    if (known && S_ISREG(st.st_mode) && st.st_size <= static_cast<off_t>(kWholeScript)) {
      if (auto text = read_whole(*script, static_cast<std::size_t>(st.st_size))) {
        script.reset();
        auto whole = std::make_shared<const std::string>(std::move(*text));
        if (!check_whole(ScriptReader(whole, name), error)) return nullptr;
        return std::make_unique<HeadlessFrontend>(context, ScriptReader(whole, name), settings.capture_dir);
      }
      if (script->position() != 0) {
        *error = "RADUVOD_INPUT: cannot read the script " + name + " again from its start";
        return nullptr;
      }
    }
  }

  const long start = script->position();
  if (start >= 0) {
    // A file: checked, then read again from where it began.
    if (!check_whole(ScriptReader(source_of(script), name), error)) return nullptr;
    if (!script->seek(start)) {
      *error = "RADUVOD_INPUT: cannot read the script " + name + " again from its start";
      return nullptr;
    }
    return std::make_unique<HeadlessFrontend>(context, ScriptReader(source_of(script), name),
                                              settings.capture_dir);
  }

  // A pipe: what is checked is kept in an unnamed temporary file, up to a bound, and replayed from there.
  auto kept = std::make_shared<ScriptFile>();
  kept->file = std::tmpfile();
  kept->ours = true;
  if (kept->file == nullptr) {
    *error = "RADUVOD_INPUT: no temporary file to keep the script " + name + " in: " + std::strerror(errno);
    return nullptr;
  }
  std::uint64_t total = 0;
  bool too_long = false, unkept = false;
  ScriptSource keeping = [&, script, kept](char* buffer, std::size_t n) -> std::size_t {
    if (too_long || unkept) return 0;
    const std::size_t got = script->read(buffer, n);
    total += got;
    if (total > kMaxPipedScript) {
      too_long = true;
      return 0;
    }
    if (got > 0 && std::fwrite(buffer, 1, got, kept->file) != got) unkept = true;
    return got;
  };
  const bool whole = check_whole(ScriptReader(keeping, name), error);
  if (too_long) {
    *error = "RADUVOD_INPUT: the script " + name + " is longer than " + std::to_string(kMaxPipedScript) +
             " bytes, the most that is kept of a script read from a pipe";
    return nullptr;
  }
  if (unkept || std::fflush(kept->file) != 0 || !kept->seek(0)) {
    *error =
        "RADUVOD_INPUT: the script " + name + " cannot be kept in a temporary file: " + std::strerror(errno);
    return nullptr;
  }
  if (!whole) return nullptr;
  return std::make_unique<HeadlessFrontend>(context, ScriptReader(source_of(kept), name),
                                            settings.capture_dir);
}

HeadlessFrontend::HeadlessFrontend(FrontendContext context, ScriptReader reader, std::string capture_dir)
    : context_(std::move(context)), reader_(std::move(reader)), capture_dir_(std::move(capture_dir)) {}

const ScriptEvent* HeadlessFrontend::peek() {
  if (next_) return &*next_;
  if (ended_) return nullptr;
  ScriptEvent event;
  std::string error;
  switch (reader_.next(&event, &error)) {
    case ScriptReader::Next::kEvent:
      next_ = std::move(event);
      return &*next_;
    case ScriptReader::Next::kEnd:
      ended_ = true;
      return nullptr;
    case ScriptReader::Next::kError:
      break;
  }
  context_.input_ended(error);
  std::abort();  // input_ended does not come back
}

bool HeadlessFrontend::run_captures(std::string* error) {
  for (const ScriptEvent* e; (e = peek()) != nullptr && e->kind == ScriptEvent::Kind::kCapture;) {
    last_line_ = e->line;
    const std::string path = capture_dir_.empty() ? e->text : capture_dir_ + "/" + e->text;
    std::string why;
    // A link would take the picture out of the capture folder, to whatever it points at; a file with a
    // second name may have it outside.
    struct stat st;
    const bool found = ::lstat(path.c_str(), &st) == 0;
    const bool symbolic = found && S_ISLNK(st.st_mode);
    const bool shared = found && S_ISREG(st.st_mode) && st.st_nlink > 1;
    const bool link = symbolic || shared;
    if (link) {
      why = std::string(symbolic ? "it is a symbolic link" : "it is one of several names of a file") +
            ", and a capture writes only into the capture folder";
    }
    const bool written = !link && context_.capture(path, &why);
    if (!written) {
      *error =
          reader_.name() + ":" + std::to_string(e->line) + ": cannot write the capture " + path + ": " + why;
    }
    take();
    if (!written) return false;
  }
  return true;
}

void HeadlessFrontend::run_captures_or_end() {
  std::string error;
  if (!run_captures(&error)) context_.input_ended(error);
}

bool HeadlessFrontend::at_finish(std::string* error) {
  // The program ended with the picture it leaves: the captures right after the input it used show it.
  return run_captures(error);
}

void HeadlessFrontend::end_of_script() {
  std::string where = last_line_ > 0 ? " after line " + std::to_string(last_line_) : "";
  context_.input_ended(reader_.name() + ": the script ended before the program did (its last event was used" +
                       where + "); add input events or end the program in the script");
  std::abort();  // input_ended does not come back
}

ScriptEvent HeadlessFrontend::next_input() {
  run_captures_or_end();
  const ScriptEvent* e = peek();
  if (e == nullptr) end_of_script();
  last_line_ = e->line;
  ScriptEvent event = std::move(*next_);
  take();
  return event;
}

std::optional<MouseReport> HeadlessFrontend::poll_mouse(int) {
  for (;;) {
    const ScriptEvent event = next_input();
    switch (event.kind) {
      case ScriptEvent::Kind::kMove:
      case ScriptEvent::Kind::kPress:
      case ScriptEvent::Kind::kRelease:
        move_to(event);
        return MouseReport{position_.x_px, position_.y_px,
                           event.kind == ScriptEvent::Kind::kPress ? event.key : 0};
      case ScriptEvent::Kind::kIdle:
        if (event.count == 0) break;
        // The clock moves on by the whole idle at once (modulo 2^32, as the counter does).
        ticks_ += static_cast<std::uint32_t>(static_cast<std::uint64_t>(event.count) * kTickStep);
        return MouseReport{position_.x_px, position_.y_px, 0, event.count};
      case ScriptEvent::Kind::kWheel:
      case ScriptEvent::Kind::kType:
      case ScriptEvent::Kind::kKey:
      case ScriptEvent::Kind::kCapture:
        break;  // the wheel, and typed input, which belongs to a dialog: a mouse poll passes over them
    }
  }
}

void HeadlessFrontend::move_to(const ScriptEvent& event) {
  position_.x_px = std::clamp<std::int32_t>(event.x, 0, kDisplayWidth - 1);
  position_.y_px = std::clamp<std::int32_t>(event.y, 0, kDisplayHeight - 1);
  const std::int32_t bit = event.key == 2 ? 2 : 1;
  if (event.kind == ScriptEvent::Kind::kPress) held_ |= bit;
  if (event.kind == ScriptEvent::Kind::kRelease) held_ &= ~bit;
  ticks_ += kTickStep;
}

std::optional<InputEvent> HeadlessFrontend::poll_event(int) {
  for (;;) {
    const ScriptEvent event = next_input();
    InputEvent out;
    switch (event.kind) {
      case ScriptEvent::Kind::kMove:
      case ScriptEvent::Kind::kPress:
      case ScriptEvent::Kind::kRelease:
      case ScriptEvent::Kind::kWheel:
        move_to(event);
        out.kind = event.kind == ScriptEvent::Kind::kMove    ? InputEvent::Kind::kMove
                   : event.kind == ScriptEvent::Kind::kPress ? InputEvent::Kind::kPress
                   : event.kind == ScriptEvent::Kind::kWheel ? InputEvent::Kind::kWheel
                                                             : InputEvent::Kind::kRelease;
        if (event.kind == ScriptEvent::Kind::kPress || event.kind == ScriptEvent::Kind::kRelease)
          out.button = event.key;
        if (event.kind == ScriptEvent::Kind::kWheel) out.wheel = static_cast<std::int32_t>(event.count);
        break;
      case ScriptEvent::Kind::kKey:
        ticks_ += kTickStep;
        out.kind = InputEvent::Kind::kKey;
        out.key = event.text;
        break;
      case ScriptEvent::Kind::kIdle:
        if (event.count == 0) continue;
        ticks_ += static_cast<std::uint32_t>(static_cast<std::uint64_t>(event.count) * kTickStep);
        out.idle = event.count;
        break;
      case ScriptEvent::Kind::kType:
      case ScriptEvent::Kind::kCapture:
        continue;  // typed text belongs to a dialog
    }
    out.x = position_.x_px;
    out.y = position_.y_px;
    out.buttons = held_;
    return out;
  }
}

std::optional<KeyInput> HeadlessFrontend::poll_keys(int) {
  run_captures_or_end();
  const ScriptEvent* e = peek();
  if (e == nullptr) return std::nullopt;
  if (e->kind == ScriptEvent::Kind::kType || e->kind == ScriptEvent::Kind::kKey) {
    last_line_ = e->line;
    KeyInput input = e->kind == ScriptEvent::Kind::kType ? KeyInput{e->text, {}} : KeyInput{{}, e->text};
    take();
    return input;
  }
  return std::nullopt;
}

}  // namespace raduvod
