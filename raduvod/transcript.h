// The transcript: a line for every text line, shown button and message box line, appended as UTF-8 to a
// file, or written to standard output, each line whole as it happens (see LineFile). Without one open,
// lines go nowhere.
#ifndef RADUVOD_TRANSCRIPT_H
#define RADUVOD_TRANSCRIPT_H

#include <string>

#include "raduvod/line_file.h"

namespace raduvod {

class Transcript {
 public:
  Transcript() = default;
  Transcript(const Transcript&) = delete;
  Transcript& operator=(const Transcript&) = delete;

  // Appends to the file at path from now on ("-" for standard output); false with a reason in *error.
  bool open(const std::string& path, std::string* error) { return file_.open(path, "ab", error); }
  // One line; the newline is added.
  void write_line(const std::string& utf8) { file_.write_line(utf8); }
  // Whether lines go anywhere: without a transcript, callers need not make them.
  bool is_open() const { return file_.is_open(); }
  // Flushes, and closes the file (standard output stays open).
  void close() { file_.close(); }
  // True once a line could not be written (said on standard error when it happened).
  bool failed() const { return file_.failed(); }

 private:
  LineFile file_{"RADUVOD_TRANSCRIPT"};
};

}  // namespace raduvod

#endif
