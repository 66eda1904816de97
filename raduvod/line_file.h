// A file the user named for the device to write (the record, the transcript), written one whole line at
// a time: each line goes out in one write and nothing waits in a buffer, so a session that is killed keeps
// every line it wrote and never half of one. The first write that fails is reported once on standard
// error with the setting, the file and the reason; a part of a line that a full disk cut is taken back,
// later lines are dropped, what was written stays, and failed() tells the device to end non-zero.
#ifndef RADUVOD_LINE_FILE_H
#define RADUVOD_LINE_FILE_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace raduvod {

class LineFile {
 public:
  // setting names the variable that named the file, for the messages.
  explicit LineFile(const char* setting) : setting_(setting) {}
  LineFile(const LineFile&) = delete;
  LineFile& operator=(const LineFile&) = delete;
  ~LineFile() { close(); }

  // Opens path with mode ("wb" or "ab") through the host; "-" is standard output. False with a message in
  // *error when the file cannot be opened.
  bool open(const std::string& path, const char* mode, std::string* error);
  bool is_open() const { return file_ != nullptr; }
  // Writes the line and its line end; after a failure, nothing.
  void write_line(std::string_view line);
  // Closes the file (standard output is only flushed). A failure here counts as a write failure.
  void close();
  // True once a write has failed.
  bool failed() const { return failed_; }

 private:
  void fail(int error_number);

  const char* setting_;
  std::string path_;
  std::FILE* file_ = nullptr;
  bool is_stdout_ = false;
  bool failed_ = false;
  std::int64_t whole_ = -1;  // bytes of a regular file that hold whole lines; -1 when it is no such file
};

}  // namespace raduvod

#endif
