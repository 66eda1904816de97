// Reading the command line.
#include "measure/args.h"

#include <cctype>

namespace measure {

// Turns the words of the command line into an Args or a single error message. parse_args walks the
// words once, with one lambda to fetch an option's value and one to refuse a repeat. After the
// walk it derives the results name from the picture if none was given, then the dots name from the
// results name. The caller must pass *error empty, because the repeat check reads it to decide
// whether to go on.
std::string file_name(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

bool ends_with(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string default_results(const std::string& picture) {
  std::string stem = file_name(picture);
  const std::size_t dot = stem.find_last_of('.');
  // A leading dot is not taken for an extension: ".jpg" gives ".jpg.ellipses.csv", while "a.b.jpg"
  // gives "a.b.ellipses.csv".
  if (dot != std::string::npos && dot > 0) stem.resize(dot);
  return stem + ".ellipses.csv";
}

std::string dots_file(const std::string& results) {
  std::string stem = results;
  // The longer ending is tried first, so that "x.ellipses.csv" becomes "x.dots.csv" and not
  // "x.ellipses.dots.csv".
  if (ends_with(stem, ".ellipses.csv"))
    stem.resize(stem.size() - 13);
  else if (ends_with(stem, ".csv"))
    stem.resize(stem.size() - 4);
  return stem + ".dots.csv";
}

std::optional<Args> parse_args(const std::vector<std::string>& args, std::string* error) {
  Args out;
  bool have_results = false, have_pixel_size = false, have_snap = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        *error = a + " needs " + what;
        return nullptr;
      }
      // Advances the loop's own index, so the value is not read again as an option or a picture.
      return &args[++i];
    };
    auto once = [&](bool* seen) {
      if (*seen) *error = a + " is given twice";
      *seen = true;
      return error->empty();
    };
    if (a == "--results") {
      if (!once(&have_results)) return std::nullopt;
      const std::string* v = value("a file name");
      if (!v) return std::nullopt;
      if (v->empty()) {
        *error = "--results needs a file name";
        return std::nullopt;
      }
      out.results = *v;
    } else if (a == "--pixel-size") {
      if (!once(&have_pixel_size)) return std::nullopt;
      const std::string* v = value("a length and its unit, such as 0.65 um");
      if (!v) return std::nullopt;
      std::string text = *v;
      // The unit may be a word of its own: --pixel-size 0.65 um.
      if (text.find_first_not_of("0123456789.+-eE") == std::string::npos && i + 1 < args.size() &&
          args[i + 1].rfind("--", 0) != 0)
        text += " " + args[++i];
      std::string why;
      out.pixel_size = parse_length(text, &why);
      if (!out.pixel_size) {
        *error = "--pixel-size " + why;
        return std::nullopt;
      }
    } else if (a == "--snap") {
      if (!once(&have_snap)) return std::nullopt;
      const std::string* v = value("on or off");
      if (!v) return std::nullopt;
      if (*v != "on" && *v != "off") {
        *error = "--snap \"" + *v + "\": on or off is expected";
        return std::nullopt;
      }
      out.snap = *v == "on";
    } else if (a.rfind("--", 0) == 0) {
      *error = a + " is not an option of ovalmeasure";
      return std::nullopt;
    } else if (!out.picture.empty()) {
      *error = "one picture is measured at a time: " + a + " is a second";
      return std::nullopt;
    } else {
      out.picture = a;
    }
  }
  if (out.picture.empty()) {
    *error = "no picture is named";
    return std::nullopt;
  }
  // An empty name can only mean that --results was not given, since an empty value was refused
  // above.
  if (out.results.empty()) out.results = default_results(out.picture);
  out.dots = dots_file(out.results);
  // With --results a.csv the dots file is a.dots.csv, so a picture of that name is refused here.
  if (out.dots == out.results || out.results == out.picture || out.dots == out.picture) {
    *error = out.results + ": the results would overwrite " + (out.dots == out.results ? "their dots file" : "the picture");
    return std::nullopt;
  }
  return out;
}

}  // namespace measure
