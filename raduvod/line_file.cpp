// The files the device writes line by line.
#include "raduvod/line_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "raduvod/host.h"

namespace raduvod {

bool LineFile::open(const std::string& path, const char* mode, std::string* error) {
  close();
  failed_ = false;
  path_ = path;
  if (path == "-") {
    file_ = stdout;
    is_stdout_ = true;
    whole_ = -1;
    return true;
  }
  errno = 0;
  file_ = host_fopen(path, mode);
  if (file_ == nullptr) {
    *error = std::string(setting_) + ": cannot open " + path +
             " to write to it: " + (errno != 0 ? std::strerror(errno) : "cannot open");
    return false;
  }
  // Unbuffered: a line goes to the file in one write as soon as it is written.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  struct stat st;
  const int fd = ::fileno(file_);
  whole_ =
      fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : -1;
  return true;
}

void LineFile::write_line(std::string_view line) {
  if (file_ == nullptr || failed_) return;
  std::string bytes;
  bytes.reserve(line.size() + 1);
  bytes.append(line);
  bytes.push_back('\n');
  errno = 0;
  bool written;
  if (is_stdout_) {
    written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
  } else {
    written = host_fwrite(file_, bytes);
  }
  if (!written) {
    fail(errno);
    return;
  }
  if (whole_ >= 0) whole_ += static_cast<std::int64_t>(bytes.size());
}

void LineFile::fail(int error_number) {
  failed_ = true;
  // A line that the disk cut short would replay as another line: only whole lines stay.
  if (whole_ >= 0 && file_ != nullptr) {
    const int fd = ::fileno(file_);
    if (fd >= 0 && ::ftruncate(fd, static_cast<off_t>(whole_)) != 0) {
      // Nothing more can be done; the message below still says what failed.
    }
  }
  std::fprintf(stderr, "raduvod: %s: cannot write %s: %s; what was written before stays\n", setting_,
               is_stdout_ ? "standard output" : path_.c_str(),
               error_number != 0 ? std::strerror(error_number) : "write failed");
}

void LineFile::close() {
  if (file_ == nullptr) return;
  errno = 0;
  if (is_stdout_) {
    if (std::fflush(stdout) != 0 && !failed_) fail(errno);
  } else {
    auto* close_fn = host().fclose_fn ? host().fclose_fn : &std::fclose;
    if (close_fn(file_) != 0 && !failed_) {
      file_ = nullptr;
      whole_ = -1;
      fail(errno);
    }
  }
  file_ = nullptr;
  is_stdout_ = false;
}

}  // namespace raduvod
