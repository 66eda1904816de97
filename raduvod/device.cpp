// Start-up and shutdown of the device, and the functions that span the model, the front end and the
// text outputs.
#include "raduvod/device.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "raduvod/frontends/frontends.h"
#include "raduvod/host.h"
#include "raduvod/png_capture.h"
#include "raduvod/png_image.h"
#include "raduvod/signals.h"

namespace raduvod {

std::string transcript_name(std::string_view name) {
  std::string out;
  std::size_t i = 0;
  while (i < name.size()) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(name[k]); };
    const unsigned char b = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (b >= 0x20 && b < 0x7F) {
      length = 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    }
    bool whole = length != 0 && i + length <= name.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
      const unsigned char c = byte(i + k);
      whole = k == 1 ? c >= low && c <= high : c >= 0x80 && c <= 0xBF;
    }
    if (whole) {
      out.append(name.substr(i, length));
      i += length;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

namespace {

// ---- the glyphs kept in compact form: a file per font path in the cache folder ----

constexpr std::size_t kMaxFontCacheBytes = std::size_t{16} << 20;

// What the compact glyphs of a font file are valid for: its name as given and the file's identity, so a
// font replaced, rewritten or touched is read again.
std::string font_identity(const std::string& path, const struct stat& st) {
  std::string id = path;
  id += '\0';
  for (const std::uint64_t v :
       {static_cast<std::uint64_t>(st.st_size), static_cast<std::uint64_t>(st.st_mtim.tv_sec),
        static_cast<std::uint64_t>(st.st_mtim.tv_nsec), static_cast<std::uint64_t>(st.st_ino),
        static_cast<std::uint64_t>(st.st_dev)})
    id.append(reinterpret_cast<const char*>(&v), sizeof v);
  return id;
}

bool same_identity(const struct stat& a, const struct stat& b) {
  return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
         a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ino == b.st_ino && a.st_dev == b.st_dev;
}

std::string font_cache_file(const std::string& folder, const std::string& path) {
  std::uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a of the font's name
  for (const char c : path) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  char name[32];
  std::snprintf(name, sizeof name, "/glyphs-%016llx.bin", static_cast<unsigned long long>(h));
  return folder + name;
}

// The folder and the ones above it that are missing, each made for the user alone.
bool make_folders(const std::string& folder) {
  for (std::size_t at = 1; at <= folder.size(); ++at) {
    if (at < folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The kept glyphs, read into memory: the font reads them in place all session, and a mapping would fault
// on its lost pages if the file were cut short meanwhile. The open cannot wait (a named pipe in the file's
// place would hold every start for good) and only a regular file is read: anything else is said once on
// standard error and passed over. Null when there is nothing to take; *size the bytes read.
std::shared_ptr<const std::uint64_t[]> read_font_cache(const std::string& file, std::size_t* size) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  std::shared_ptr<std::uint64_t[]> words;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    // nothing to take
  } else if (!S_ISREG(st.st_mode)) {
    std::fprintf(stderr, "raduvod: the glyph cache %s is not a regular file: it is passed over\n", file.c_str());
  } else if (st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) <= kMaxFontCacheBytes) {
    // Fresh pages of its own, made present in one call: taken one fault at a time as the read fills them,
    // they cost the start more than the read itself. Page-aligned, so on a multiple of 8 as the font wants.
    const auto want = static_cast<std::size_t>(st.st_size);
    void* block =
        ::mmap(nullptr, want, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (block == MAP_FAILED) {
      ::close(fd);
      return nullptr;
    }
    words.reset(static_cast<std::uint64_t*>(block), [want](std::uint64_t* p) { ::munmap(p, want); });
    char* to = reinterpret_cast<char*>(words.get());
    std::size_t have = 0;
    while (have < want) {
      const ssize_t n = ::read(fd, to + have, want - have);
      if (n > 0) {
        have += static_cast<std::size_t>(n);
      } else if (n == 0 || errno != EINTR) {
        break;  // cut short meanwhile: the block's own length then refuses it
      }
    }
    *size = have;
  }
  ::close(fd);
  return words;
}

// Stray temporaries that earlier writers of the cache, killed on the way, left in the folder.
void remove_stale_temporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const struct dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name.size() == 14 && name.starts_with(".glyphs-")) ::unlinkat(::dirfd(dir), e->d_name, 0);
  }
  ::closedir(dir);
}

// Writes the file whole or not at all, and so that a start killed on the way leaves nothing behind: into
// an unnamed file of the folder, which takes the cache's name only once it is complete. A name that
// stands for anything but a regular file is left as it is. Failures are left unsaid: the glyphs were
// loaded. (A file system without unnamed files keeps no cache.)
void write_font_cache(const std::string& folder, const std::string& file, const std::string& bytes) {
#ifdef O_TMPFILE
  struct stat st;
  if (!make_folders(folder) || (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))) return;
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return;
  bool written = true;
  for (std::size_t at = 0; written && at < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n > 0) {
      at += static_cast<std::size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      written = false;  // a write that takes nothing would take nothing again
    }
  }
  if (written) {
    remove_stale_temporaries(folder);
    // A link does not replace a name, so the old cache goes first: a start in between finds none and reads
    // the font. A name taken meanwhile is another start's cache of the same font.
    char self[40];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    ::unlink(file.c_str());
    ::linkat(AT_FDCWD, self, AT_FDCWD, file.c_str(), AT_SYMLINK_FOLLOW);
  }
  ::close(fd);
#else
  (void)folder, (void)file, (void)bytes;
#endif
}

}  // namespace

std::unique_ptr<Font> load_font(const std::string& path, std::string* error,
                                const std::string& cache_folder) {
  // The compact glyphs, when the folder holds them for this very file.
  struct stat before;
  std::string cache_file, identity;
  if (!cache_folder.empty() && ::stat(path.c_str(), &before) == 0 && S_ISREG(before.st_mode)) {
    cache_file = font_cache_file(cache_folder, path);
    identity = font_identity(path, before);
    std::size_t size = 0;
    if (auto block = read_font_cache(cache_file, &size)) {
      // The font reads its glyphs from the block in place and keeps it until it goes.
      auto font = std::make_unique<Font>();
      if (font->load_compact(block, std::string_view(reinterpret_cast<const char*>(block.get()), size), identity))
        return font;
    }
  }
  // The text a piece at a time, never held whole (the glyph file is megabytes, of which a few hundred
  // kilobytes are glyphs); a file of compact glyphs is kept whole, as the font takes it.
  std::string reason, compact;
  bool too_large = false, first = true, is_compact = false;
  HexFontReader reader;
  const bool read = host_read_pieces(path, &reason, kMaxFontBytes, &too_large, [&](std::string_view piece) {
    if (std::exchange(first, false)) is_compact = piece.starts_with("OVGLYPHS");
    if (is_compact) {
      compact.append(piece);
    } else {
      reader.add(piece);
    }
  });
  if (too_large) {
    *error = "RADUVOD_FONT: the font " + path + " is larger than " + std::to_string(kMaxFontBytes) +
             " bytes, the most that is read of a glyph file";
    return nullptr;
  }
  if (!read) {
    *error = "cannot read the font " + path + " (" + reason +
             "): install the Debian package unifont, or set RADUVOD_FONT to a unifont .hex file";
    return nullptr;
  }
  auto font = std::make_unique<Font>();
  if (is_compact) {
    if (font->load_compact(compact, kCompactFontSource)) return font;
    *error = "RADUVOD_FONT: the font " + path + " holds compact glyphs that are damaged or of another format";
    return nullptr;
  }
  if (!reader.finish(font.get(), &reason)) {
    *error = "RADUVOD_FONT: the font " + path + " is not usable: " + reason;
    return nullptr;
  }
  // Kept for the next start, unless the file changed while it was read.
  struct stat after;
  if (!cache_file.empty() && ::stat(path.c_str(), &after) == 0 && same_identity(before, after))
    write_font_cache(cache_folder, cache_file, font->save_compact(identity));
  return font;
}

Device::Device(const Settings& settings, std::unique_ptr<Font> font)
    : settings_(settings),
      font_(std::move(font)),
      display_(font_.get()),
      work_memory_(settings.work_memory),
      memories_(settings.gray_memories, settings.binary_memories),
      console_([this](std::string_view utf8, bool flush) { console_out(utf8, flush); },
               [this](std::string_view line) {
                 if (transcript_.is_open()) transcript_.write_line("console " + std::string(line));
               }) {
  static_assert(ImageMemories::kWidth == kDisplayWidth && ImageMemories::kHeight == kDisplayHeight,
                "the display shows a gray memory pixel for pixel");
  for (std::uint64_t n : settings.refused_requests) work_memory_.refuse_request(n);
}

Device::~Device() = default;

void Device::console_out(std::string_view utf8, bool flush) {
  if (console_failed_) return;
  errno = 0;
  const bool written = (utf8.empty() || std::fwrite(utf8.data(), 1, utf8.size(), stdout) == utf8.size()) &&
                       (!flush || std::fflush(stdout) == 0);
  if (written) return;
  console_failed_ = true;
  std::fprintf(stderr, "raduvod: the console: cannot write standard output: %s; what was written before stays\n",
               errno != 0 ? std::strerror(errno) : "write failed");
}

namespace {

// A standard stream the process was started without would be the first file opened next: the console's
// text would then go into the transcript. Each closed one is taken by /dev/null opened for reading only,
// so that writes to it still fail (and are said) and reads see the end.
void take_closed_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int taken = ::open("/dev/null", O_RDONLY);
    if (taken >= 0 && taken != fd) {
      ::dup2(taken, fd);
      ::close(taken);
    }
  }
}

}  // namespace

std::unique_ptr<Device> Device::start(const Settings& settings, std::string* error) {
  take_closed_standard_streams();
  auto font = load_font(settings.font, error, settings.font_cache);
  if (!font) return nullptr;
  FrontendMaker make = [&](const FrontendContext& context) {
    return start_frontend(context, settings, error);
  };
  return start_with(settings, std::move(font), make, error);
}

std::unique_ptr<Device> Device::start_with(const Settings& settings, std::unique_ptr<Font> font,
                                           const FrontendMaker& make_frontend, std::string* error) {
  std::unique_ptr<Device> device(new Device(settings, std::move(font)));
  Device* self = device.get();
  install_signal_handlers();
  if (!settings.transcript.empty() && !device->transcript_.open(settings.transcript, error)) return nullptr;
  if (!settings.record.empty() && !device->recorder_.open(settings.record, error)) return nullptr;
  if (!settings.image.empty() && !device->load_image(error)) return nullptr;
  FrontendContext context;
  context.compose = [self]() -> const Frame& { return self->compose(); };
  context.capture = [self](const std::string& path, std::string* why) {
    return self->write_capture(path, why);
  };
  context.input_ended = [self](const std::string& why) { self->input_ended(why); };
  context.closed = [self]() { host_exit(self->finish() == 0 ? 0 : 1); };
  context.scale = settings.scale;
  context.capture_dir = settings.capture_dir;
  device->frontend_ = make_frontend(context);
  if (!device->frontend_) return nullptr;
  return device;
}

std::int32_t Device::finish() {
  if (finished_) return 0;
  finished_ = true;
  std::int32_t result = 0;
  console_.finish();
  std::string why;
  if (frontend_ && !frontend_->at_finish(&why)) {
    std::fprintf(stderr, "raduvod: %s\n", why.c_str());
    result = -1;
  }
  if (!settings_.capture.empty()) {
    std::string error;
    if (!write_capture(settings_.capture, &error)) {
      std::fprintf(stderr, "raduvod: RADUVOD_CAPTURE: cannot write %s: %s\n", settings_.capture.c_str(),
                   error.c_str());
      result = -1;
    }
  }
  recorder_.close();
  if (recorder_.failed()) result = -1;
  if (work_memory_.blocks_out() > 0) {
    std::fprintf(stderr, "raduvod: %zu block(s) of work memory (%llu bytes) were not given back\n",
                 work_memory_.blocks_out(), static_cast<unsigned long long>(work_memory_.bytes_out()));
  }
  transcript_.close();
  if (transcript_.failed()) result = -1;
  console_out("", true);
  if (console_failed_) result = -1;
  return result;
}

void Device::input_ended(const std::string& why) {
  std::fprintf(stderr, "raduvod: %s\n", why.c_str());
  finish();
  host_exit(2);
}

bool Device::load_image(std::string* error) {
  const std::string& path = settings_.image;
  std::string reason;
  LoadFailure failure{};
  auto picture = load_picture(path, ImageMemories::kWidth, ImageMemories::kHeight, kMaxImageBytes, &reason, &failure);
  if (!picture) {
    if (failure == LoadFailure::kTooLarge) {
      *error = "RADUVOD_IMAGE: the picture " + path + " is larger than " + std::to_string(kMaxImageBytes) +
               " bytes, the most that is read of a picture";
    } else if (failure == LoadFailure::kOpen) {
      *error = "RADUVOD_IMAGE: cannot read the picture " + path + ": " + reason;
    } else {
      *error = "RADUVOD_IMAGE: the picture " + path + " " + reason;
    }
    return false;
  }
  const bool black = !memories_.gray_written(0);  // still the zeros it started with
  put_picture(*picture, memories_.gray(0), ImageMemories::kWidth, ImageMemories::kHeight, black);
  // The factor takes a length measured on the display back to the picture's own pixels.
  const std::string size = std::to_string(picture->source_width) + "x" +
                           std::to_string(picture->source_height) + " scale " + scale_text(picture->scale);
  std::fprintf(stderr, "raduvod: image %s %s\n", path.c_str(), size.c_str());
  transcript_.write_line("image " + transcript_name(path) + " " + size);
  return true;
}

const Frame& Device::compose() {
  // Made at the first compose (a front end that shows no frames may never ask), and not cleared: compose
  // writes every pixel.
  if (!frame_) frame_.reset(new Frame);
  display_.compose(*frame_, memories_.shown_ground());
  return *frame_;
}

bool Device::write_capture(const std::string& path, std::string* error) {
  std::string png;
  if (!encode_png(display_, memories_.shown_ground(), &png, error)) return false;
  return host_write_over_file(path, png, error);
}

void Device::present_if_changed() {
  if (!frontend_->shows_frames()) return;
  const std::uint8_t* ground = memories_.shown_ground();
  const bool ground_changed =
      ground != presented_ground_at_ ||
      (ground != nullptr && std::memcmp(ground, presented_ground_.data(), ImageMemories::kPixels) != 0);
  if (display_.generation() == presented_generation_ && !ground_changed) return;
  presented_generation_ = display_.generation();
  presented_ground_at_ = ground;
  if (ground != nullptr) presented_ground_.assign(ground, ground + ImageMemories::kPixels);
  frontend_->present(compose());
}

void Device::stop_if_asked() {
  const int signal_number = pending_stop_signal();
  if (signal_number == 0) return;
  std::fprintf(stderr, "raduvod: stopped by signal %d (%s); the session's files are written and closed\n",
               signal_number, signal_number == SIGINT ? "SIGINT" : "SIGTERM");
  finish();
  host_exit(128 + signal_number);
}

MouseReport Device::mouse() {
  stop_if_asked();
  auto report = frontend_->poll_mouse(0);
  if (!report) {
    present_if_changed();
    report = frontend_->poll_mouse(kFrameMs);
  }
  if (report) last_mouse_ = *report;
  const MouseReport result = report ? *report : MouseReport{last_mouse_.x_px, last_mouse_.y_px, 0};
  recorder_.report(result);
  return result;
}

std::int32_t Device::text(std::int32_t column, std::int32_t row, const char* sjis) {
  if (sjis == nullptr) return -1;
  if (transcript_.is_open()) {
    transcript_.write_line("text " + std::to_string(column) + " " + std::to_string(row) + " " +
                           sjis_to_utf8(sjis));
  }
  // Cells beyond these bounds cannot reach the display; leave them out before any pixel arithmetic.
  constexpr std::int32_t kFarLeft = -(1 << 24);
  if (row < -1 || row > kDisplayHeight / kRowPitch + 1 || column < kFarLeft ||
      column > kDisplayWidth / kCellWidth) {
    return 0;
  }
  display_.text(column, row, sjis);
  return 0;
}

std::int32_t Device::button(std::int32_t x, std::int32_t y, const char* label, std::int32_t state) {
  if (state < 0 || state > 2) return -1;
  if (label == nullptr) label = "";
  display_.button(x, y, label, state);
  if (state == 1 && transcript_.is_open()) {
    transcript_.write_line("button " + std::to_string(x) + " " + std::to_string(y) + " " +
                           sjis_to_utf8(label));
  }
  return 0;
}

std::int32_t Device::message_box(std::int32_t x, std::int32_t y, const char* title, const char* message) {
  if (title == nullptr) title = "";
  if (message == nullptr) message = "";
  const auto lines = message_lines(message);
  SavedArea under = display_.save(display_.msgbox_rect(x, y, title, lines));
  display_.msgbox(x, y, title, lines);
  if (transcript_.is_open()) {
    std::string where = std::to_string(x) + " " + std::to_string(y) + " ";
    transcript_.write_line("msgbox " + where + sjis_to_utf8(title));
    // One transcript line for each line the box shows.
    for (std::string_view line : lines) transcript_.write_line("msgbox " + where + sjis_to_utf8(line));
  }
  for (;;) {
    MouseReport report = mouse();
    if (report.x_px != display_.cursor_x() || report.y_px != display_.cursor_y()) {
      display_.cursor_move(report.x_px, report.y_px);
    }
    if (report.code == 1 || report.code == 2) break;
  }
  display_.restore(under);
  return 0;
}

}  // namespace raduvod
