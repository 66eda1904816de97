// Writing the results files.
#include "measure/results.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>

#include <unistd.h>

#include "measure/math/ellipse.h"

namespace measure {

namespace {

// Turns a kept object into CSV rows, appends them to two files held open, and reads the objects
// file back to find the highest number used for a picture. Results::open readies both files
// through open_for_rows; write then sends the text of dot_rows and object_row through put, which
// flushes each block. last_object_for splits lines with fields, which undoes the quoting of
// csv_field. Positions and fitted values are rounded to three decimals here, so 1.23456 is written
// as 1.235.
std::string number(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", v);
  return text;
}

// Writes the text and flushes it; false with the file's name and the system's reason in *error, the file
// then cut back to where it ended before, so that no row is left half written.
bool put(std::FILE* f, const std::string& path, const std::string& text, std::string* error) {
  const long before = std::ftell(f);
  // Cleared first so that an older error is not reported as the reason for this one.
  errno = 0;
  // fwrite may only fill the stream's buffer, so a full disk can show first at fflush; both must
  // succeed.
  if (std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0) return true;
  *error = path + ": cannot be written: " + (errno != 0 ? std::strerror(errno) : "write failed");
  if (before >= 0 && ftruncate(fileno(f), before) == 0) std::clearerr(f);
  return false;
}

// Opens the file for appending and writes the header when it is empty.
std::FILE* open_for_rows(const std::string& path, const char* header, std::string* error) {
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (f == nullptr) {
    *error = path + ": cannot be opened for writing: " + (errno != 0 ? std::strerror(errno) : "refused");
    return nullptr;
  }
  // The position of a stream opened for appending need not be the end before the first write,
  // hence the seek before ftell tests for an empty file. A failed put has already filled *error;
  // the message below is for a failed seek and appears only if the caller's string was empty.
  if (std::fseek(f, 0, SEEK_END) != 0 || (std::ftell(f) == 0 && !put(f, path, std::string(header) + "\n", error))) {
    if (error->empty()) *error = path + ": cannot be read to its end";
    std::fclose(f);
    return nullptr;
  }
  return f;
}

// Splits one CSV line into its fields (quotes as csv_field writes them).
std::vector<std::string> fields(const std::string& line) {
  // Starts with one field, so an empty line gives one empty field and "a,,b" gives three.
  std::vector<std::string> out(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // A doubled quote inside quotes stands for one, and its second half is skipped: "a""b,c",7
      // splits into a"b,c and 7.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        out.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        out.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

}  // namespace

std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    // Inner quotes are doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string object_row(const std::string& picture, const Object& object, const Calibration& calibration) {
  // The object must have a fit, as Session::keep ensures; reading an empty optional is undefined.
  const Fit& f = *object.fit;
  const Ellipse& e = f.ellipse;
  constexpr double kDegrees = 180 / std::numbers::pi;
  std::string row = csv_field(picture) + "," + std::to_string(object.number) + "," +
                    std::to_string(object.dots.size());
  // The order must follow kObjectsHeader. The angle's error is in radians and is converted for its
  // degree column.
  for (double v : {e.cx, e.cy, e.a, e.b, tilt_degrees(e), std::numbers::pi * e.a * e.b, f.rms, f.se.cx, f.se.cy,
                   f.se.a, f.se.b, f.se.angle * kDegrees})
    row.append(",").append(number(v));  // not "," + ...: GCC 12's false -Wrestrict
  row.append(",").append(std::to_string(f.flagged()));
  // Both branches add two fields, so a row has 18 columns with or without a calibration. Six
  // significant digits keep a small pixel size that three decimals would turn into 0.000.
  if (calibration.calibrated()) {
    char size[64];
    std::snprintf(size, sizeof size, "%.6g", calibration.pixel_size);
    row += std::string(",") + size + "," + csv_field(calibration.unit);
  } else {
    row += ",,";
  }
  return row + "\n";
}

std::string dot_rows(const std::string& picture, const Object& object) {
  std::string rows;
  const std::string name = csv_field(picture);
  for (std::size_t i = 0; i < object.dots.size(); ++i) {
    const Dot& d = object.dots[i];
    // A dot without an entry in the fit is written as no outlier with distance 0.000.
    const bool outlier = object.fit && i < object.fit->outlier.size() && object.fit->outlier[i];
    const double distance = object.fit && i < object.fit->distances.size() ? object.fit->distances[i] : 0.0;
    rows += name + "," + std::to_string(object.number) + "," + std::to_string(i + 1) + "," + number(d.at.x) +
            "," + number(d.at.y) + "," + (outlier ? "1" : "0") + "," + number(distance) + "\n";
  }
  return rows;
}

std::optional<Results> Results::open(const std::string& objects_path, const std::string& dots_path,
                                     std::string* error) {
  Results r;
  r.objects_path_ = objects_path;
  r.dots_path_ = dots_path;
  r.objects_.reset(open_for_rows(objects_path, kObjectsHeader, error));
  if (!r.objects_) return std::nullopt;
  r.dots_.reset(open_for_rows(dots_path, kDotsHeader, error));
  // Returning here destroys r, which closes the objects file already opened.
  if (!r.dots_) return std::nullopt;
  return r;
}

int Results::last_object_for(const std::string& path, const std::string& picture) {
  std::ifstream in(path, std::ios::binary);
  int last = 0;
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> f = fields(line);
    if (f.size() < 2 || f[0] != picture) continue;
    char* end = nullptr;
    const long n = std::strtol(f[1].c_str(), &end, 10);
    // The whole field must be a number, which passes over the header's "object", and the upper
    // bound keeps the value within int. The largest number wins, not the last row: 3 then 1 gives
    // 3.
    if (end != f[1].c_str() && *end == '\0' && n > last && n < 1000000000) last = static_cast<int>(n);
  }
  return last;
}

bool Results::write(const std::string& picture, const Object& object, const Calibration& calibration,
                    std::string* error) {
  // Dots go first, and a failure there stops the object's row from being written.
  return put(dots_.get(), dots_path_, dot_rows(picture, object), error) &&
         put(objects_.get(), objects_path_, object_row(picture, object, calibration), error);
}

}  // namespace measure
