// Whole measuring sessions replayed headless on the real device, over the picture the build draws:
// examples/measure.txt measured against the ellipses as drawn, its transcript against the view's mapping,
// the same session on the JPEG and the 16-bit TIFF, the refusals at start, a session killed after keeping
// an object, and a results file that stops taking rows.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "examples/measure_fixture.h"
#include "measure_texts.h"
#include "measure/view.h"
#include "tests/support/scratch_folder.h"

namespace {

const std::string kScript = std::string(OVALDEMO_EXAMPLES) + "/measure.txt";
const std::string kPicture = MEASURE_PICTURE;  // without its extension

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// A CSV file as rows of fields by column name (no quoted fields in these files).
std::vector<std::map<std::string, std::string>> Csv(const std::string& path) {
  std::vector<std::map<std::string, std::string>> rows;
  const std::vector<std::string> lines = Lines(ReadFile(path));
  if (lines.empty()) return rows;
  std::vector<std::string> names;
  std::stringstream header(lines[0]);
  for (std::string f; std::getline(header, f, ',');) names.push_back(f);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::map<std::string, std::string> row;
    std::stringstream in(lines[i] + ",");
    std::size_t k = 0;
    for (std::string f; std::getline(in, f, ',') && k < names.size(); ++k) row[names[k]] = f;
    rows.push_back(row);
  }
  return rows;
}

double Num(const std::map<std::string, std::string>& row, const char* name) {
  const auto it = row.find(name);
  return it == row.end() ? NAN : std::atof(it->second.c_str());
}

struct Outcome {
  int status = -1;  // exit status, or 128 + the signal that ended it
  std::string dir, transcript, errors;
  std::shared_ptr<void> cleanup;  // removes dir unless the test has failed
};

struct Options {
  std::vector<std::string> args;  // after the program's name
  const char* language = "en";
  std::string script;             // the script's text, when not script_file
  std::string script_file;        // a script to replay as it is
  long file_limit = 0;            // RLIMIT_FSIZE in bytes, 0 for none
  bool transcript = true;
  // Non-empty: the transcript goes through a pipe that this test reads, and the program is killed as soon
  // as this line has come through (the test reading no further, the program cannot run on past it).
  std::string kill_at;
};

Outcome Start(const Options& o) {
  Outcome r;
  auto folder = scratch_folder::Make("ovalmeasure");
  if (folder.path.empty()) return r;
  r.dir = folder.path;
  r.cleanup = folder.cleanup;
  std::ofstream(r.dir + "/script.txt", std::ios::binary) << o.script;
  const std::string fifo = r.dir + "/transcript.fifo";
  if (!o.kill_at.empty() && mkfifo(fifo.c_str(), 0600) != 0) {
    ADD_FAILURE() << "no fifo";
    return r;
  }
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(r.dir.c_str()) != 0) _exit(126);
    for (const char* name : {"RADUVOD_RECORD", "RADUVOD_WORKMEM", "RADUVOD_WORKMEM_FAIL", "RADUVOD_SCALE",
                             "RADUVOD_IMAGE", "RADUVOD_MEMORIES", "RADUVOD_CAPTURE", "RADUVOD_TRANSCRIPT"})
      unsetenv(name);
    setenv("RADUVOD_VIDEO", "headless", 1);
    setenv("RADUVOD_LANG", o.language, 1);
    setenv("RADUVOD_INPUT", o.script_file.empty() ? "script.txt" : o.script_file.c_str(), 1);
    if (!o.kill_at.empty())
      setenv("RADUVOD_TRANSCRIPT", "transcript.fifo", 1);
    else if (o.transcript)
      setenv("RADUVOD_TRANSCRIPT", "transcript.txt", 1);
    if (o.file_limit > 0) {
      setenv("RADUVOD_FONT_CACHE", "", 1);  // nothing else written but the results
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{static_cast<rlim_t>(o.file_limit), static_cast<rlim_t>(o.file_limit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (!freopen("stderr.txt", "w", stderr) || !freopen("stdout.txt", "w", stdout)) _exit(126);
    std::vector<char*> argv{const_cast<char*>(OVALMEASURE_EXE)};
    for (const std::string& a : o.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(OVALMEASURE_EXE, argv.data());
    _exit(127);
  }
  if (!o.kill_at.empty()) {
    std::ifstream in(fifo);
    for (std::string line; std::getline(in, line);) {
      r.transcript += line + "\n";
      if (line == o.kill_at) break;
    }
    kill(child, SIGKILL);
  }
  int wstatus = 0;
  if (child > 0 && waitpid(child, &wstatus, 0) == child)
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  if (o.kill_at.empty()) r.transcript = ReadFile(r.dir + "/transcript.txt");
  r.errors = ReadFile(r.dir + "/stderr.txt");
  return r;
}

// The script of examples/measure.txt up to (not including) the first line that starts with stop.
std::string ScriptUntil(const std::string& stop) {
  std::string out;
  for (const std::string& line : Lines(ReadFile(kScript))) {
    if (line.rfind(stop, 0) == 0) break;
    out += line + "\n";
  }
  return out;
}

// ---- the example session on the PNG ----

class MeasureSession : public ::testing::Test {
 protected:
  static Outcome Replay(const std::string& extension) {
    Options o;
    o.args = {kPicture + "." + extension, "--results", "r.csv"};
    o.script_file = kScript;
    return Start(o);
  }
};

TEST_F(MeasureSession, ExampleMeasuresTheObjectsAsDrawn) {
  const Outcome r = Replay("png");
  ASSERT_EQ(r.status, 0) << r.errors;
  const auto objects = Csv(r.dir + "/r.csv");
  ASSERT_EQ(objects.size(), 3u) << ReadFile(r.dir + "/r.csv");
  const int dots[] = {8, 12, 10};    // after the undo, Delete and DEL; the outlier stays in the file
  const int outliers[] = {0, 1, 0};  // the planted one, left out by REFIT
  for (int i = 0; i < 3; ++i) {
    const auto& row = objects[static_cast<std::size_t>(i)];
    const measure_fixture::Object& truth = measure_fixture::kObjects[i];
    SCOPED_TRACE("object " + std::to_string(i + 1));
    EXPECT_EQ(row.at("picture"), "measure.png");
    EXPECT_EQ(row.at("object"), std::to_string(i + 1));
    EXPECT_EQ(row.at("dots"), std::to_string(dots[i]));
    EXPECT_EQ(row.at("outliers"), std::to_string(outliers[i]));
    // Snapped clicks (objects 1 and 2) and bare clicks zoomed in (object 3) alike within a third of a pixel.
    EXPECT_NEAR(Num(row, "cx_px"), truth.cx, 0.35);
    EXPECT_NEAR(Num(row, "cy_px"), truth.cy, 0.35);
    EXPECT_NEAR(Num(row, "semi_major_px"), truth.a, 0.35);
    EXPECT_NEAR(Num(row, "semi_minor_px"), truth.b, 0.35);
    EXPECT_NEAR(Num(row, "tilt_deg"), truth.tilt, 0.3);
    // The area from the unrounded semi-axes: within what their three decimals leave open.
    EXPECT_NEAR(Num(row, "area_px2"), M_PI * Num(row, "semi_major_px") * Num(row, "semi_minor_px"), 0.5);
    EXPECT_GT(Num(row, "cx_se_px"), 0);
    // Object 1 was kept before the scale bar was measured; the bar is 3 mm over 300 pixels.
    if (i == 0) {
      EXPECT_EQ(row.at("pixel_size"), "");
      EXPECT_EQ(row.at("unit"), "");
    } else {
      EXPECT_NEAR(Num(row, "pixel_size"), measure_fixture::kBarLength / (measure_fixture::kBarX1 - measure_fixture::kBarX0),
                  0.00002);
      EXPECT_EQ(row.at("unit"), "mm");
    }
  }
  // Every dot of every kept object, the planted one flagged.
  const auto dot_rows = Csv(r.dir + "/r.dots.csv");
  ASSERT_EQ(dot_rows.size(), 8u + 12u + 10u);
  int flagged = 0;
  for (const auto& row : dot_rows) flagged += row.at("outlier") == "1";
  EXPECT_EQ(flagged, 1);
  EXPECT_EQ(dot_rows[8 + 5].at("outlier"), "1");  // object 2's sixth dot
  EXPECT_GT(std::fabs(Num(dot_rows[8 + 5], "distance_px")), 5);

  // The transcript tells the story: a dot taken back, one removed, one flagged and then left out.
  const std::string& t = r.transcript;
  // Object 1: the misplaced ninth dot taken back, two stray ninths removed, and dot 1 dragged elsewhere.
  const std::string first = t.substr(0, t.find("\nobject 1\n"));
  std::vector<std::string> first_dots;
  int undos = 0;
  for (const std::string& line : Lines(first)) {
    if (line.rfind("dot 1 ", 0) == 0) first_dots.push_back(line);
    undos += line == "undo 9";
  }
  EXPECT_EQ(undos, 3);  // UNDO, Delete and DEL
  ASSERT_EQ(first_dots.size(), 2u);
  EXPECT_NE(first_dots[0], first_dots[1]);
  EXPECT_NE(t.find("\noutlier 6 "), std::string::npos);
  EXPECT_NE(t.find("\nrefit 1\n"), std::string::npos);
  EXPECT_NE(t.find("\nscale 0.01"), std::string::npos);
  for (const char* line : {"\nobject 1\n", "\nobject 2\n", "\nobject 3\n"}) EXPECT_NE(t.find(line), std::string::npos);
  // The last fit of each object is the one written.
  for (int i = 0; i < 3; ++i) {
    const std::size_t kept = t.find("\nobject " + std::to_string(i + 1) + "\n");
    const std::size_t fit = t.rfind("\nfit ", kept);
    ASSERT_NE(fit, std::string::npos);
    const std::vector<std::string> w = Words(t.substr(fit + 1, t.find('\n', fit + 1) - fit - 1));
    ASSERT_EQ(w.size(), 7u);
    EXPECT_EQ(w[1], objects[static_cast<std::size_t>(i)].at("cx_px"));
    EXPECT_EQ(w[4], objects[static_cast<std::size_t>(i)].at("semi_minor_px"));
  }
}

// With snapping off, each dot is the picture point that the view in force maps its click to.
TEST_F(MeasureSession, TranscriptDotsFollowTheViewsMapping) {
  const Outcome r = Replay("png");
  ASSERT_EQ(r.status, 0) << r.errors;
  std::vector<std::pair<int, int>> presses;  // the left-key clicks after snapping is turned off
  bool off = false;
  for (const std::string& line : Lines(ReadFile(kScript))) {
    const std::vector<std::string> w = Words(line);
    if (w.size() == 2 && w[0] == "key" && w[1] == "S") off = true;
    if (off && w.size() == 4 && w[0] == "press" && w[1] == "1" && std::atoi(w[3].c_str()) > 30)
      presses.emplace_back(std::atoi(w[2].c_str()), std::atoi(w[3].c_str()));
  }
  ASSERT_GE(presses.size(), 5u);
  measure::View view;
  bool have_view = false;
  off = false;
  std::size_t next = 0;
  for (const std::string& line : Lines(r.transcript)) {
    const std::vector<std::string> w = Words(line);
    if (w.size() == 4 && w[0] == "view") {
      view = {std::atof(w[1].c_str()), std::atof(w[2].c_str()), std::atof(w[3].c_str())};
      have_view = true;
      EXPECT_GE(w[1].size(), 7u) << "six significant digits: " << line;
    }
    if (line == "snap off") off = true;
    if (!off || w.size() != 4 || w[0] != "dot") continue;
    ASSERT_TRUE(have_view);
    ASSERT_LT(next, presses.size());
    const measure::Point2 p = view.to_picture({static_cast<double>(presses[next].first),
                                               static_cast<double>(presses[next].second)});
    EXPECT_EQ(std::atoi(w[1].c_str()), static_cast<int>(next) + 1);
    EXPECT_NEAR(std::atof(w[2].c_str()), p.x, 0.0005 + 1e-5) << line;
    EXPECT_NEAR(std::atof(w[3].c_str()), p.y, 0.0005 + 1e-5) << line;
    ++next;
  }
  EXPECT_EQ(next, presses.size());
}

// The same clicks on the JPEG and on the 16-bit TIFF of the same picture find the same objects, within a
// twentieth of a pixel (the JPEG's loss and the TIFF's extra bits move the snapped dots a little).
TEST_F(MeasureSession, JpegAndTiffGiveTheSameObjects) {
  const Outcome png = Replay("png");
  ASSERT_EQ(png.status, 0) << png.errors;
  const auto reference = Csv(png.dir + "/r.csv");
  ASSERT_EQ(reference.size(), 3u);
  struct Case {
    const char* extension;
    double pixels, degrees;
  };
  for (const Case& c : {Case{"jpg", 0.05, 0.05}, Case{"tif", 0.05, 0.05}}) {
    SCOPED_TRACE(c.extension);
    const Outcome r = Replay(c.extension);
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto objects = Csv(r.dir + "/r.csv");
    ASSERT_EQ(objects.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      for (const char* column : {"cx_px", "cy_px", "semi_major_px", "semi_minor_px"})
        EXPECT_NEAR(Num(objects[i], column), Num(reference[i], column), c.pixels) << column << " " << i + 1;
      EXPECT_NEAR(Num(objects[i], "tilt_deg"), Num(reference[i], "tilt_deg"), c.degrees) << i + 1;
      EXPECT_EQ(objects[i].at("dots"), reference[i].at("dots"));
    }
  }
}

// ---- a fit that fails ----

TEST(MeasureFailedFit, SaysWhyInWords) {
  struct Case {
    std::string dots;  // presses on the ground, snapping off
    const char* transcript;
    const char* says;
  };
  auto presses = [](std::initializer_list<std::pair<int, int>> at) {
    std::string s;
    for (const auto& [x, y] : at)
      s += "press 1 " + std::to_string(x) + " " + std::to_string(y) + "\nrelease 1 " + std::to_string(x) + " " +
           std::to_string(y) + "\n";
    return s;
  };
  const Case cases[] = {
      {presses({{60, 100}, {90, 110}, {60, 130}}), "nofit 3", "Too few dots to fit: 3, at least 5 are needed"},
      {presses({{40, 100}, {60, 110}, {80, 120}, {100, 130}, {120, 140}}), "nofit 5", "No ellipse through these dots"},
  };
  for (const Case& c : cases) {
    Options o;
    o.args = {kPicture + ".png", "--snap", "off", "--results", "r.csv"};
    o.script = c.dots + "key Enter\nkey N\nkey Q\n";
    const Outcome r = Start(o);
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_NE(r.transcript.find(std::string("\n") + c.transcript + "\n"), std::string::npos) << r.transcript;
    EXPECT_NE(r.transcript.find(std::string("text 0 30 ") + c.says), std::string::npos) << c.says;
    EXPECT_NE(r.transcript.find("text 0 30 Nothing fitted to keep"), std::string::npos);
    EXPECT_EQ(Csv(r.dir + "/r.csv").size(), 0u);  // nothing kept, nothing written
  }
}

// ---- the bar of buttons ----

// Every action has a button, for a screen without keys: the ten lie side by side across the display, in
// either language, as wide as the device draws their labels (8 pixels a byte and 15 of frame).
TEST(MeasureBar, TheButtonsFitAcrossTheDisplay) {
  struct Label {
    const char* shown;  // as the transcript has it
    const char* bytes;  // as the device draws it
  };
  struct Case {
    const char* language;
    std::vector<Label> labels;
  };
  const Case cases[] = {
      {"en", {{"FIT", "FIT"}, {"NEXT", "NEXT"}, {"UNDO", "UNDO"}, {"DEL", "DEL"}, {"WHOLE", "WHOLE"},
              {"SCALE", "SCALE"}, {"SNAP", "SNAP"}, {"REFIT", "REFIT"}, {"HELP", "HELP"}, {"QUIT", "QUIT"}}},
      {"ja", {{TEXT_MEASURE_FIT_UTF8, TEXT_MEASURE_FIT}, {TEXT_MEASURE_NEXT_UTF8, TEXT_MEASURE_NEXT},
              {TEXT_MEASURE_UNDO_UTF8, TEXT_MEASURE_UNDO}, {TEXT_MEASURE_DELETE_UTF8, TEXT_MEASURE_DELETE},
              {TEXT_MEASURE_WHOLE_UTF8, TEXT_MEASURE_WHOLE}, {TEXT_MEASURE_SCALE_UTF8, TEXT_MEASURE_SCALE},
              {TEXT_MEASURE_SNAP_UTF8, TEXT_MEASURE_SNAP}, {TEXT_MEASURE_REFIT_UTF8, TEXT_MEASURE_REFIT},
              {TEXT_MEASURE_HELP_UTF8, TEXT_MEASURE_HELP}, {TEXT_MEASURE_QUIT_UTF8, TEXT_MEASURE_QUIT}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    Options o;
    o.args = {kPicture + ".png", "--results", "r.csv"};
    o.language = c.language;
    o.script = "key Q\n";
    const Outcome r = Start(o);
    ASSERT_EQ(r.status, 0) << r.errors;
    std::vector<std::string> buttons;
    for (const std::string& line : Lines(r.transcript))
      if (line.rfind("button ", 0) == 0) buttons.push_back(line);
    ASSERT_EQ(buttons.size(), c.labels.size()) << r.transcript;
    int right = 0;  // where the button before ends
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const std::vector<std::string> w = Words(buttons[i]);
      ASSERT_EQ(w.size(), 4u) << buttons[i];
      EXPECT_EQ(w[3], c.labels[i].shown);
      EXPECT_EQ(w[2], "0");
      const int x = std::atoi(w[1].c_str());
      EXPECT_GT(x, i == 0 ? -1 : right) << buttons[i];
      right = x + 8 * static_cast<int>(std::strlen(c.labels[i].bytes)) + 15 - 1;
    }
    EXPECT_LT(right, 512);
  }
}

// DEL and Delete take away the dot nearest the last place the cursor had over the picture: with a mouse
// before it went up to the button, on a touch screen the last place touched.
TEST(MeasureBar, DeleteTakesTheDotNearestTheLastPlaceOverThePicture) {
  // Dot 1 just below DEL, dot 2 far from it; the cursor is last over the picture where dot 2 was placed.
  const std::string dots = "press 1 160 40\nrelease 1 160 40\npress 1 100 300\nrelease 1 100 300\n";
  const std::string del = "press 1 160 10\nrelease 1 160 10\n";  // DEL
  struct Case {
    const char* what;
    std::string script;
    const char* removed;
  };
  const Case cases[] = {
      {"a touch on DEL after the dot", dots + del, "undo 2"},
      {"the mouse from beside dot 2 up to DEL", dots + "move 105 295\nmove 160 10\n" + del, "undo 2"},
      {"the mouse from beside dot 1 up to DEL", dots + "move 165 45\nmove 160 10\n" + del, "undo 1"},
      {"the key with the cursor on the bar", dots + "move 105 295\nmove 160 10\nkey Delete\n", "undo 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Options o;
    o.args = {kPicture + ".png", "--snap", "off", "--results", "r.csv"};
    o.script = c.script + "key Q\n";
    const Outcome r = Start(o);
    ASSERT_EQ(r.status, 0) << r.errors;
    std::vector<std::string> undos;
    for (const std::string& line : Lines(r.transcript))
      if (line.rfind("undo ", 0) == 0) undos.push_back(line);
    EXPECT_EQ(undos, std::vector<std::string>{c.removed}) << r.transcript;
  }
}

// ---- Japanese ----

TEST(MeasureLanguage, JapaneseShowsTheProgramsOwnTexts) {
  Options o;
  o.args = {kPicture + ".png", "--results", "r.csv"};
  o.language = "ja";
  o.script = "key H\nkey Space\nkey Enter\nkey Q\n";
  const Outcome r = Start(o);
  ASSERT_EQ(r.status, 0) << r.errors;
  for (const std::string& line : {std::string("text 1 9 ") + TEXT_MEASURE_HELP_8_UTF8})
    EXPECT_NE(r.transcript.find(line + "\n"), std::string::npos) << line;
  // The fit of no dots says why in Japanese: the message up to its number.
  const std::string too_few = TEXT_MEASURE_TOO_FEW_UTF8;
  EXPECT_NE(r.transcript.find("text 0 30 " + too_few.substr(0, too_few.find('%'))), std::string::npos);
}

// ---- refusals at start ----

TEST(MeasureRefusals, EachSaysWhatAndStopsWithStatusOne) {
  std::ofstream("/tmp/ovalmeasure-not-a-picture.txt") << "plain text\n";
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"/tmp/no-such-picture.png"}, "/tmp/no-such-picture.png"},
      {{"/tmp/ovalmeasure-not-a-picture.txt"}, "/tmp/ovalmeasure-not-a-picture.txt is not a PNG, JPEG or TIFF"},
      {{kPicture + ".png", "--results", "/tmp/no/such/folder/r.csv"}, "/tmp/no/such/folder/r.csv"},
      {{kPicture + ".png", "--pixel-size", "0", "um"}, "\"0 um\""},
      {{kPicture + ".png", "--pixel-size", "2", "parsecs"}, "\"2 parsecs\""},
      {{kPicture + ".png", "--snap", "maybe"}, "\"maybe\""},
      {{}, "usage: ovalmeasure PICTURE"},
  };
  for (const Case& c : cases) {
    Options o;
    o.args = c.args;
    o.script = "key Q\n";
    const Outcome r = Start(o);
    EXPECT_EQ(r.status, 1) << c.says;
    EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
    // Nothing measured, so no results file is left behind by a refused start.
    EXPECT_FALSE(std::filesystem::exists(r.dir + "/no-such-picture.ellipses.csv"));
    EXPECT_FALSE(std::filesystem::exists(r.dir + "/ovalmeasure-not-a-picture.ellipses.csv"));
  }
  std::filesystem::remove("/tmp/ovalmeasure-not-a-picture.txt");
}

// ---- nothing lost ----

// Killed at once after keeping the first object, the session has its row and its dots, whole.
TEST(MeasureResultsKept, AKilledSessionKeepsItsObjects) {
  Options o;
  o.args = {kPicture + ".png", "--results", "r.csv"};
  o.script = ScriptUntil("# The scale bar");
  // More than a pipe holds of the transcript after the object, so the program is still there to kill.
  for (int i = 0; i < 4000; ++i) o.script += "move " + std::to_string(100 + i % 300) + " 300\n";
  o.script += "key Q\n";
  o.kill_at = "object 1";
  const Outcome r = Start(o);
  EXPECT_EQ(r.status, 128 + SIGKILL) << r.errors;
  const std::string text = ReadFile(r.dir + "/r.csv");
  const auto objects = Csv(r.dir + "/r.csv");
  ASSERT_EQ(objects.size(), 1u) << text;
  EXPECT_EQ(text.back(), '\n');
  EXPECT_NEAR(Num(objects[0], "cx_px"), measure_fixture::kObjects[0].cx, 0.35);
  EXPECT_EQ(Csv(r.dir + "/r.dots.csv").size(), 8u);
}

// A results file that stops taking rows (here the limit of a file's size, as a full disk would) ends
// the session at once with status 1, and the rows written before stay whole.
TEST(MeasureResultsKept, AFailedWriteIsSaidAndEarlierRowsStayWhole) {
  Options o;
  o.args = {kPicture + ".png", "--results", "r.csv"};
  // Object 1's rows fit under the limit, object 2's dots do not.
  o.script = ScriptUntil("capture measure-outlier.png") + "key N\nkey Q\n";
  o.file_limit = 700;
  o.transcript = false;
  const Outcome r = Start(o);
  EXPECT_EQ(r.status, 1) << r.errors;
  EXPECT_NE(r.errors.find("r.dots.csv: cannot be written"), std::string::npos) << r.errors;
  const std::string dots = ReadFile(r.dir + "/r.dots.csv");
  EXPECT_EQ(dots.back(), '\n');
  EXPECT_EQ(Csv(r.dir + "/r.dots.csv").size(), 8u);
  const auto objects = Csv(r.dir + "/r.csv");
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0].at("object"), "1");
}

}  // namespace
