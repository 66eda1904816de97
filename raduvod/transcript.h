// The transcript: a line for every text line, shown button and message box line, appended as UTF-8 to a
// file, or written to standard output. Without one open, lines go nowhere.
#ifndef RADUVOD_TRANSCRIPT_H
#define RADUVOD_TRANSCRIPT_H

#include <cstdio>
#include <string>

namespace raduvod {

class Transcript {
 public:
  Transcript() = default;
  Transcript(const Transcript&) = delete;
  Transcript& operator=(const Transcript&) = delete;
  ~Transcript() { close(); }

  // Appends to the file at path from now on ("-" for standard output); false with a reason in *error.
  bool open(const std::string& path, std::string* error);
  // One line; the newline is added.
  void write_line(const std::string& utf8);
  // Flushes, and closes the file (standard output stays open).
  void close();

 private:
  std::FILE* file_ = nullptr;
  bool is_stdout_ = false;
};

}  // namespace raduvod

#endif
