// The command line of the measuring program.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "measure/calibration.h"

namespace measure {

struct Args {
  std::string picture;
  std::string results;  // the objects' CSV file
  std::string dots;     // its dots file beside it
  std::optional<Length> pixel_size;
  bool snap = true;
};

inline constexpr char kUsage[] =
    "usage: ovalmeasure PICTURE [--results FILE.csv] [--pixel-size LENGTH UNIT] [--snap on|off]";

// The arguments after the program's name; nullopt with what is wrong in *error.
std::optional<Args> parse_args(const std::vector<std::string>& args, std::string* error);

// STEM.ellipses.csv in the current folder for picture DIR/STEM.EXT, and the dots file beside a results
// file: FILE.csv gives FILE.dots.csv.
std::string default_results(const std::string& picture);
// The file name of a path, without its folder.
std::string file_name(const std::string& path);
std::string dots_file(const std::string& results);

}  // namespace measure
