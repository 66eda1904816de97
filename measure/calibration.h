// Calibration: how long one picture pixel is, in a unit of length, from a setting ("0.65 um") or from a
// known length between two points of the picture ("10 mm" over so many pixels).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace measure {

struct Length {
  double value = 0;  // > 0 and finite
  std::string unit;  // nm, um, mm, cm, m, km, in
};

// "0.65 um", "10mm", "2.5 in": a positive number and a unit. "µm" is taken as "um". nullopt with the reason
// in *error, which names the text as given.
std::optional<Length> parse_length(std::string_view text, std::string* error);

struct Calibration {
  double pixel_size = 0;  // units per picture pixel; 0 when the picture is not calibrated
  std::string unit;
  bool calibrated() const { return pixel_size > 0; }
};

// The calibration that makes `known` the length of a line of `pixels` picture pixels; nullopt, with the
// reason in *error, for a line shorter than a pixel.
std::optional<Calibration> calibrate(const Length& known, double pixels, std::string* error);

}  // namespace measure
