// Pictures for the image memories: a PNG file of any colour type and depth (palette, gray, RGB, with or
// without alpha, 1 to 16 bits, interlaced or not), a JPEG or a TIFF file, decoded to luminance and fitted
// into a memory, scaled down by area averaging when it is larger.
#ifndef RADUVOD_PNG_IMAGE_H
#define RADUVOD_PNG_IMAGE_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "raduvod/picture_rows.h"

namespace raduvod {

struct GrayPicture {
  std::uint32_t source_width = 0, source_height = 0;  // the file's own size
  int width = 0, height = 0;                          // as fitted: at most the bounds given
  double scale = 1.0;                                 // width / source_width (1 when not reduced)
  std::vector<std::uint8_t> pixels;                   // width x height levels, row by row
};

// Decodes the bytes of a PNG, JPEG or TIFF file and fits the picture into max_width x max_height.
// Luminance is 0.299 R + 0.587 G + 0.114 B of the stored values; a pixel with alpha is laid over black.
// On failure answers nullopt with what is wrong in *error: "is not a PNG, JPEG or TIFF file", "is cut
// short", "is damaged: ...", "is too large: ...".
std::optional<GrayPicture> decode_fitted_picture(std::string_view bytes, int max_width, int max_height,
                                              std::string* error);

// Why a picture file could not be loaded.
enum class LoadFailure {
  kOpen,      // the file cannot be opened (*error the system's reason)
  kTooLarge,  // the file holds more than max_bytes
  kContent,   // what it holds is no picture that can be read (*error as decode_fitted_picture says it)
};
// Reads a picture file as a stream, a row at a time, and fits it as decode_fitted_picture does; at most
// max_bytes of the file are read.
std::optional<GrayPicture> load_picture(const std::string& path, int max_width, int max_height,
                                        std::uint64_t max_bytes, std::string* error, LoadFailure* failure);

// By how much of 8, 4 or 2 a decoder that can (a JPEG's DCT scaling) makes a picture of width x height
// smaller before it is fitted into max_width x max_height, or 1. Only by a factor that divides both
// sides, and only when the smaller picture then goes into the bounds by a whole factor, so that each
// display pixel is the mean of whole pixels of it: measured on photographs, sharp edges and fine texture,
// the view is then within one level of the one made from every pixel of the file, while a fractional
// factor left to the area filter put some pixels 27 levels off.
int fit_reduction(std::uint32_t width, std::uint32_t height, int max_width, int max_height);

// The picture's pixels into an image memory of width x height bytes: at the top left, the rest black.
// A memory known to be black already has only the picture's rows written: the pages below them, which
// may never have been touched, stay so.
void put_picture(const GrayPicture& picture, std::uint8_t* memory, int width, int height, bool black = false);

// The factor as the device reports it: up to six significant digits, "1" when the picture was not reduced.
std::string scale_text(double scale);

}  // namespace raduvod

#endif
