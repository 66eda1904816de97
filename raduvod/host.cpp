// The device's road to the program's runtime: environment, files and exit through the registered routines.
#include "raduvod/host.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace raduvod {

HostRoutines& host() {
  static HostRoutines routines;
  return routines;
}

std::optional<std::string> host_getenv(const char* name) {
  auto* fn = host().getenv_fn ? host().getenv_fn : &std::getenv;
  const char* value = fn(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::FILE* host_fopen(const std::string& path, const char* mode) {
  auto* fn = host().fopen_fn ? host().fopen_fn : &std::fopen;
  return fn(path.c_str(), mode);
}

bool host_fwrite(std::FILE* file, std::string_view bytes) {
  if (bytes.empty()) return true;
  auto* fn = host().fwrite_fn ? host().fwrite_fn : &std::fwrite;
  return fn(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

void host_fclose(std::FILE* file) {
  auto* fn = host().fclose_fn ? host().fclose_fn : &std::fclose;
  fn(file);
}

namespace {

std::string too_large_reason(std::size_t max_bytes) {
  return "it holds more than " + std::to_string(max_bytes) + " bytes";
}

// The rest of an open file, which it closes.
std::optional<std::string> read_open_file(std::FILE* file, std::string* error, std::size_t max_bytes,
                                          bool* too_large) {
  auto* read = host().fread_fn ? host().fread_fn : &std::fread;
  std::string text;
  // The file's size (the host's files are this process's C library's, so fileno answers) lets it be read
  // straight into a text of that size instead of through a chunk into a text that grows by copies (a
  // glyph file is megabytes). The size is only a hint: a shorter file ends the text where it ends, a
  // longer one is read on below, with the bound.
  {
    struct stat info {};
    const int fd = ::fileno(file);
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        static_cast<std::uintmax_t>(info.st_size) <= max_bytes) {
      text.resize(static_cast<std::size_t>(info.st_size));
      std::size_t have = 0;
      while (have < text.size()) {
        std::size_t got = read(text.data() + have, 1, text.size() - have, file);
        if (got == 0) break;
        have += got;
      }
      if (have < text.size()) {
        text.resize(have);
        host_fclose(file);
        return text;
      }
    }
  }
  char chunk[65536];
  for (;;) {
    std::size_t got = read(chunk, 1, sizeof chunk, file);
    text.append(chunk, got);
    if (text.size() > max_bytes) {
      host_fclose(file);
      *error = too_large_reason(max_bytes);
      if (too_large != nullptr) *too_large = true;
      return std::nullopt;
    }
    if (got < sizeof chunk) break;
  }
  // A short read is either the end of the file or an error; the host's ferror is not registered, so a
  // directory (which opens but reads nothing) is caught by its empty text at the caller.
  host_fclose(file);
  return text;
}

std::FILE* open_to_read(const std::string& path, std::string* error) {
  errno = 0;
  std::FILE* file = host_fopen(path, "rb");
  if (file == nullptr) *error = errno != 0 ? std::strerror(errno) : "cannot open";
  return file;
}

}  // namespace

std::optional<std::string> host_read_file(const std::string& path, std::string* error, std::size_t max_bytes,
                                          bool* too_large) {
  std::FILE* file = open_to_read(path, error);
  if (file == nullptr) return std::nullopt;
  return read_open_file(file, error, max_bytes, too_large);
}

bool host_read_pieces(const std::string& path, std::string* error, std::size_t max_bytes, bool* too_large,
                      const std::function<void(std::string_view)>& take) {
  std::FILE* file = open_to_read(path, error);
  if (file == nullptr) return false;
  auto refuse = [&] {
    host_fclose(file);
    *error = too_large_reason(max_bytes);
    if (too_large != nullptr) *too_large = true;
    return false;
  };
  struct stat info {};
  const int fd = ::fileno(file);
  if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<std::uintmax_t>(info.st_size) > max_bytes)
    return refuse();
  auto* read = host().fread_fn ? host().fread_fn : &std::fread;
  char chunk[65536];
  std::size_t total = 0;
  for (;;) {
    const std::size_t got = read(chunk, 1, sizeof chunk, file);
    total += got;
    if (total > max_bytes) return refuse();
    if (got > 0) take(std::string_view(chunk, got));
    if (got < sizeof chunk) break;  // the end, or an error (the host's ferror is not registered)
  }
  host_fclose(file);
  return true;
}

namespace {

// Writes the bytes and closes the file; then(file) runs after a whole write, before the close. False with a
// reason in *error.
template <typename Then>
bool write_and_close(std::FILE* file, std::string_view bytes, std::string* error, Then then) {
  errno = 0;
  bool written = host_fwrite(file, bytes) && then(file);
  if (!written) *error = errno != 0 ? std::strerror(errno) : "write failed";
  auto* close = host().fclose_fn ? host().fclose_fn : &std::fclose;
  if (close(file) != 0 && written) {
    *error = errno != 0 ? std::strerror(errno) : "close failed";
    written = false;
  }
  return written;
}

}  // namespace

bool host_write_file(const std::string& path, std::string_view bytes, const char* mode, std::string* error) {
  errno = 0;
  std::FILE* file = host_fopen(path, mode);
  if (file == nullptr) {
    *error = errno != 0 ? std::strerror(errno) : "cannot open";
    return false;
  }
  return write_and_close(file, bytes, error, [](std::FILE*) { return true; });
}

bool host_write_over_file(const std::string& path, std::string_view bytes, std::string* error) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return host_write_file(path, bytes, "wb", error);
  std::FILE* file = host_fopen(path, "r+b");
  if (file == nullptr) return host_write_file(path, bytes, "wb", error);  // e.g. a file that may not be read
  // The host's files are this process's C library's, so setvbuf and fileno answer. The bytes go out in
  // one write, without the stream's own buffer to fill and copy from.
  std::setvbuf(file, nullptr, _IONBF, 0);
  // Only a file that was longer is cut: cutting one to the length it has still costs the file system an
  // update of the file.
  const bool longer = static_cast<std::uintmax_t>(st.st_size) > bytes.size();
  return write_and_close(file, bytes, error, [&](std::FILE* f) {
    return std::fflush(f) == 0 && (!longer || ::ftruncate(::fileno(f), static_cast<off_t>(bytes.size())) == 0);
  });
}

void host_exit(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  if (host().exit_fn != nullptr) host().exit_fn(status);
  std::exit(status);
}

void fatal(const std::string& message, int status) {
  std::fprintf(stderr, "raduvod: %s\n", message.c_str());
  host_exit(status);
}

}  // namespace raduvod
