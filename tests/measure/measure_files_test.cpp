// The command line, lengths and calibration, and the results files: their headers, one row for each kept
// object, appending, and every refusal naming what it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "measure/args.h"
#include "measure/calibration.h"
#include "measure/results.h"

namespace {

using measure::Args;

// Reads in binary so that line ends compare byte for byte. A file that cannot be opened gives an
// empty string, the same as an empty file.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ---- lengths ----

TEST(MeasureLength, ReadsANumberAndAUnit) {
  struct Case {
    const char* text;
    double value;
    const char* unit;
  };
  // Spaces around and between the parts are optional, exponents count as part of the number, and
  // the UTF-8 micro sign (bytes C2 B5) comes back as plain "um", so one unit has one spelling.
  const Case cases[] = {{"0.65 um", 0.65, "um"}, {"10mm", 10, "mm"},       {"  2.5   in ", 2.5, "in"},
                        {"1e-3 m", 0.001, "m"},  {"3 \xC2\xB5m", 3, "um"}, {"12 nm", 12, "nm"}};
  for (const Case& c : cases) {
    std::string error;
    const auto l = measure::parse_length(c.text, &error);
    ASSERT_TRUE(l) << c.text << ": " << error;
    EXPECT_DOUBLE_EQ(l->value, c.value);
    EXPECT_EQ(l->unit, c.unit);
  }
}

TEST(MeasureLength, RefusalsNameTheValue) {
  // "nan" and "inf" are listed because C's own number parsing accepts both words, and neither is a
  // usable length.
  for (const char* text : {"", "mm", "0 mm", "-1 mm", "10", "10 furlongs", "nan mm", "inf um", "1,5 mm"}) {
    std::string error;
    EXPECT_FALSE(measure::parse_length(text, &error)) << text;
    // The quotes are part of what is searched for, so even the empty text is a real check: the
    // message must contain "".
    EXPECT_NE(error.find(std::string("\"") + text + "\""), std::string::npos) << error;
  }
}

TEST(MeasureLength, CalibrationFromAKnownLength) {
  std::string error;
  // 10 mm over 400 pixels is 10 / 400 = 0.025 mm a pixel.
  const auto c = measure::calibrate({10, "mm"}, 400, &error);
  ASSERT_TRUE(c);
  EXPECT_DOUBLE_EQ(c->pixel_size, 0.025);
  EXPECT_EQ(c->unit, "mm");
  // A span of half a pixel is refused, though it is above zero.
  EXPECT_FALSE(measure::calibrate({10, "mm"}, 0.5, &error));
}

// ---- the command line ----

TEST(MeasureArgs, DefaultsAndOptions) {
  std::string error;
  auto a = measure::parse_args({"shots/cells.tif"}, &error);
  ASSERT_TRUE(a) << error;
  // The default drops both the folder and the extension: shots/cells.tif gives cells.ellipses.csv.
  EXPECT_EQ(a->results, "cells.ellipses.csv");  // in the current folder
  EXPECT_EQ(a->dots, "cells.dots.csv");
  EXPECT_TRUE(a->snap);
  EXPECT_FALSE(a->pixel_size);

  // The picture may stand between options, and the length may be two arguments, as here, or one,
  // as in "0.5mm" below.
  a = measure::parse_args({"--pixel-size", "0.65", "um", "p.jpg", "--results", "out/r.csv", "--snap", "off"},
                          &error);
  ASSERT_TRUE(a) << error;
  EXPECT_EQ(a->picture, "p.jpg");
  EXPECT_EQ(a->results, "out/r.csv");
  // With --results given, the dots file follows that name and keeps its folder: out/r.csv gives
  // out/r.dots.csv.
  EXPECT_EQ(a->dots, "out/r.dots.csv");
  EXPECT_FALSE(a->snap);
  ASSERT_TRUE(a->pixel_size);
  EXPECT_DOUBLE_EQ(a->pixel_size->value, 0.65);
  EXPECT_EQ(a->pixel_size->unit, "um");

  a = measure::parse_args({"p.png", "--pixel-size", "0.5mm"}, &error);
  ASSERT_TRUE(a) << error;
  EXPECT_EQ(a->pixel_size->unit, "mm");
}

TEST(MeasureArgs, Refusals) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // Each case pairs a command line with a piece of the message it must produce. "-2" has to be
  // taken as the option's value, not as another option, for its message to quote "-2 mm".
  const Case cases[] = {
      {{}, "no picture"},
      {{"a.png", "b.png"}, "b.png is a second"},
      {{"a.png", "--pixel-size", "0.65"}, "\"0.65\" has no unit"},
      {{"a.png", "--pixel-size", "-2", "mm"}, "\"-2 mm\""},
      {{"a.png", "--pixel-size", "x", "mm"}, "\"x\""},
      {{"a.png", "--pixel-size"}, "--pixel-size needs"},
      {{"a.png", "--snap", "maybe"}, "\"maybe\""},
      {{"a.png", "--results"}, "--results needs"},
      {{"a.png", "--zoom", "2"}, "--zoom is not an option"},
      {{"a.png", "--snap", "on", "--snap", "off"}, "--snap is given twice"},
      {{"a.png", "--results", "a.png"}, "the picture"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(measure::parse_args(c.args, &error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// ---- the results files ----

class MeasureResults : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array and not
    // a pointer to a literal.
    char dir[] = "/tmp/measure-results-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The fit is the same for every object, so rows differ only in number, dot count and
  // calibration. Pass at least 3 dots: only the dot at index 2 is flagged, and with fewer the
  // flags would not add up to f.outliers.
  static measure::Object Fitted(int number, int dots) {
    measure::Object o;
    o.number = number;
    measure::Fit f;
    f.ellipse = {100.5, 200.25, 40, 20, 0.5};
    f.se = {0.01, 0.02, 0.03, 0.04, 0.001};
    f.rms = 0.125;
    f.outliers = 1;
    for (int i = 0; i < dots; ++i) {
      o.dots.push_back({{1.0 * i, 2.0 * i}, {1.0 * i, 2.0 * i}});
      f.distances.push_back(i == 2 ? 3.5 : -0.25);
      f.outlier.push_back(i == 2);
    }
    o.fit = f;
    return o;
  }

  std::string dir_;
};

TEST_F(MeasureResults, HeaderOnceAndARowForEachKeptObject) {
  const std::string objects = dir_ + "/r.csv", dots = dir_ + "/r.dots.csv";
  std::string error;
  {
    auto r = measure::Results::open(objects, dots, &error);
    ASSERT_TRUE(r) << error;
    // 0 means that the file has no object of this picture yet.
    EXPECT_EQ(r->last_object("my, picture.png"), 0);
    ASSERT_TRUE(r->write("my, picture.png", Fitted(1, 5), {}, &error)) << error;
    // Flushed at once: what a kill would leave on disk is already there.
    EXPECT_NE(Read(objects).find("\n\"my, picture.png\",1,5,"), std::string::npos);
  }
  {
    // The first Results is gone by now, so the number 1 can only come from the file, found under a
    // name that holds a comma and is quoted there.
    auto r = measure::Results::open(objects, dots, &error);  // a second session appends
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->last_object("my, picture.png"), 1);
    EXPECT_EQ(r->last_object("other.png"), 0);
    // The calibration fills only the last two columns; the measured columns stay in pixels, which
    // is why both rows below share the same text.
    ASSERT_TRUE(r->write("my, picture.png", Fitted(2, 6), {0.025, "mm"}, &error)) << error;
  }
  const std::string text = Read(objects);
  const std::string header =
      "picture,object,dots,cx_px,cy_px,semi_major_px,semi_minor_px,tilt_deg,area_px2,rms_px,"
      "cx_se_px,cy_se_px,semi_major_se_px,semi_minor_se_px,tilt_se_deg,outliers,pixel_size,unit\n";
  // tilt: 180 - 0.5 rad in degrees; area pi * 40 * 20; tilt se 0.001 rad in degrees.
  const std::string row =
      ",100.500,200.250,40.000,20.000,151.352,2513.274,0.125,0.010,0.020,0.030,0.040,0.057,1,";
  // The first object has no calibration, so its row ends in two empty fields: the comma that
  // closes row, then one more.
  EXPECT_EQ(text, header + "\"my, picture.png\",1,5" + row + ",\n" + "\"my, picture.png\",2,6" + row +
                      "0.025,mm\n");
  const std::string dot_text = Read(dots);
  EXPECT_EQ(dot_text.rfind("picture,object,dot,x_px,y_px,outlier,distance_px\n", 0), 0u);
  EXPECT_EQ(dot_text.find("picture,object", 1), std::string::npos);  // the header once
  // Dots are numbered from 1: index 2 is dot 3, at (2, 4), the flagged one with distance 3.5.
  EXPECT_NE(dot_text.find("\"my, picture.png\",1,3,2.000,4.000,1,3.500\n"), std::string::npos);
  EXPECT_NE(dot_text.find("\"my, picture.png\",2,6,5.000,10.000,0,-0.250\n"), std::string::npos);
  int lines = 0;
  for (char c : dot_text) lines += c == '\n';
  EXPECT_EQ(lines, 1 + 5 + 6);
}

TEST_F(MeasureResults, RefusedWhenTheFileCannotBeOpened) {
  std::string error;
  EXPECT_FALSE(measure::Results::open(dir_ + "/no/such/r.csv", dir_ + "/r.dots.csv", &error));
  EXPECT_NE(error.find(dir_ + "/no/such/r.csv"), std::string::npos) << error;
  // The old message contains dir_ as the start of its path, so without clearing it the last check
  // could pass on stale text.
  error.clear();
  EXPECT_FALSE(measure::Results::open(dir_ + "/r.csv", dir_, &error));  // a folder is not a file
  EXPECT_NE(error.find(dir_), std::string::npos) << error;
}

TEST_F(MeasureResults, AFileThatCannotBeWrittenIsSaid) {
  // On Linux /dev/full opens normally, but writes to it fail as on a full disk.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  std::string error;
  auto r = measure::Results::open("/dev/full", dir_ + "/r.dots.csv", &error);
  // The failure may show when the file is opened or only when a row is written; either will do, as
  // long as the message names the file.
  if (r) {
    EXPECT_FALSE(r->write("p.png", Fitted(1, 5), {}, &error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
  } else {
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
  }
}

}  // namespace
