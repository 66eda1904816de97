// A picture file read at its own resolution, as luminance: for a program that measures in the picture's
// own pixels rather than in the display's.
#ifndef RADUVOD_PICTURE_FILE_H
#define RADUVOD_PICTURE_FILE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace raduvod {

// A picture at its own resolution, as luminance (0.299 R + 0.587 G + 0.114 B of the stored values;
// alpha laid over black). 8-bit files keep 8 bits, 16-bit files keep 16.
struct FullPicture {
  std::uint32_t width = 0, height = 0;
  int bits = 8;                          // 8 or 16
  std::vector<std::uint8_t> samples8;    // width x height, row by row, when bits == 8
  std::vector<std::uint16_t> samples16;  // width x height, row by row, when bits == 16
};

// Reads a PNG, JPEG or TIFF file (the first page) of at most kMaxPicturePixels pixels, streaming it
// row by row. nullopt with what is wrong in *error ("is not a PNG, JPEG or TIFF file", "is cut short",
// "is damaged: ...", "is too large: ..."); the caller puts the file's name before it.
std::optional<FullPicture> read_full_picture(const std::string& path, std::string* error);

}  // namespace raduvod

#endif
