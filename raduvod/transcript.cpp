// The transcript's file, through the host's routines; standard output through the device's own.
#include "raduvod/transcript.h"

#include "raduvod/host.h"

namespace raduvod {

bool Transcript::open(const std::string& path, std::string* error) {
  // Closing first means a failed open leaves no transcript: the earlier one is gone and file_ is
  // null.
  close();
  if (path == "-") {
    file_ = stdout;
    is_stdout_ = true;
    return true;
  }
  file_ = host_fopen(path, "ab");
  if (file_ == nullptr) {
    *error = "RADUVOD_TRANSCRIPT: cannot open " + path + " to append to it";
    return false;
  }
  return true;
}

void Transcript::write_line(const std::string& utf8) {
  if (file_ == nullptr) return;
  // Joined beforehand so that the text and its newline go out in one write call.
  const std::string line = utf8 + "\n";
  if (is_stdout_) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  } else {
    host_fwrite(file_, line);
  }
}

void Transcript::close() {
  if (file_ == nullptr) return;
  if (is_stdout_) {
    std::fflush(stdout);
  } else {
    host_fclose(file_);
  }
  // Makes a second close() do nothing; open() relies on is_stdout_ being cleared here when a file
  // follows standard output.
  file_ = nullptr;
  is_stdout_ = false;
}

}  // namespace raduvod
