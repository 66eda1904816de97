// Reading lengths and turning a known length into a pixel size.
#include "measure/calibration.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <cmath>

namespace measure {

namespace {

constexpr std::array<std::string_view, 7> kUnits{"nm", "um", "mm", "cm", "m", "km", "in"};

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<Length> parse_length(std::string_view text, std::string* error) {
  // Not "\"" + ...: GCC 12 warns falsely (-Wrestrict) on a literal + a temporary string.
  const std::string quoted = std::string("\"").append(text) + "\"";
  const std::string_view s = trim(text);
  // strtod in the C locale, which the program never changes; from_chars for doubles is missing from some
  // C++ libraries that build it.
  const std::string number(s);
  char* stop = nullptr;
  const double value = std::strtod(number.c_str(), &stop);
  const char* end = s.data() + (stop - number.c_str());
  if (stop == number.c_str() || !(std::isdigit(static_cast<unsigned char>(number[0])) || number[0] == '.' ||
                                  number[0] == '-' || number[0] == '+')) {
    *error = quoted + " is not a length: a number and a unit are expected, such as 0.65 um or 10 mm";
    return std::nullopt;
  }
  if (!std::isfinite(value) || value <= 0) {
    *error = quoted + " is not a length: the number must be greater than 0";
    return std::nullopt;
  }
  std::string unit(trim(std::string_view(end, static_cast<std::size_t>(s.data() + s.size() - end))));
  if (unit == "\xC2\xB5m" || unit == "\xCE\xBCm") unit = "um";  // micro sign, Greek mu
  for (std::string_view known : kUnits) {
    if (unit == known) return Length{value, unit};
  }
  *error = quoted + (unit.empty() ? " has no unit" : " has an unknown unit") +
           ": one of nm, um, mm, cm, m, km, in is expected";
  return std::nullopt;
}

std::optional<Calibration> calibrate(const Length& known, double pixels, std::string* error) {
  if (!(pixels >= 1)) {
    *error = "the two ends are less than a pixel apart";
    return std::nullopt;
  }
  return Calibration{known.value / pixels, known.unit};
}

}  // namespace measure
