// The results files: one row for each kept object in the objects file and one for each of its dots in
// the dots file. Each row is written whole and flushed when its object is kept, so a session that is
// stopped loses no kept object; an existing file is appended to, its header written only when it is new.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "measure/calibration.h"
#include "measure/session.h"

namespace measure {

inline constexpr char kObjectsHeader[] =
    "picture,object,dots,cx_px,cy_px,semi_major_px,semi_minor_px,tilt_deg,area_px2,rms_px,"
    "cx_se_px,cy_se_px,semi_major_se_px,semi_minor_se_px,tilt_se_deg,outliers,pixel_size,unit";
inline constexpr char kDotsHeader[] = "picture,object,dot,x_px,y_px,outlier,distance_px";

// A field as CSV writes it: quoted when it holds a comma, a quote or a line end.
std::string csv_field(const std::string& text);
// The rows of a kept object, each ending in a line end.
std::string object_row(const std::string& picture, const Object& object, const Calibration& calibration);
std::string dot_rows(const std::string& picture, const Object& object);

class Results {
 public:
  // Opens (or creates) both files for appending; nullopt with the reason in *error, naming the file.
  static std::optional<Results> open(const std::string& objects_path, const std::string& dots_path,
                                     std::string* error);
  // The largest object number that the objects file already holds for this picture (0 for none), so
  // that a second session on the same picture numbers on.
  int last_object(const std::string& picture) const { return last_object_for(objects_path_, picture); }
  // Writes and flushes the object's dots and then its row; false with the reason in *error.
  bool write(const std::string& picture, const Object& object, const Calibration& calibration,
             std::string* error);

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  using File = std::unique_ptr<std::FILE, Closer>;
  static int last_object_for(const std::string& path, const std::string& picture);
  std::string objects_path_, dots_path_;
  File objects_, dots_;
};

}  // namespace measure
