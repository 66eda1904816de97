// The routines of our own on the real device, headless: a picture loaded at its own depth, read back,
// viewed through the displayed gray memory, refused in words; input events from a script, recorded as a
// script that replays them; the program's own transcript lines.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "syslib/ours.h"
#include "syslib/syslib.h"
#include "tests/raduvod/png_fixtures.h"
#include "tests/raduvod/session.h"

namespace {

using device_test::finish;
using device_test::read_file;
using device_test::scratch;
using device_test::start_headless;
using device_test::write_file;

constexpr int kW = 512, kH = 480;

class OwnDevice : public ::testing::Test {
 protected:
  void Start(const std::string& script, std::map<std::string, std::string> vars = {}) {
    start_headless(script, std::move(vars));
    started_ = true;
  }
  void TearDown() override {
    if (started_) {
      EXPECT_EQ(finish(), 0);
    }
  }
  bool started_ = false;
};

// A 16-bit gray PNG of w x h whose level at (x, y) is 100 x + 7 y.
std::string Ramp16(uint32_t w, uint32_t h, std::vector<uint16_t>* levels) {
  png_fixture::Picture p;
  p.color_type = PNG_COLOR_TYPE_GRAY;
  p.depth = 16;
  p.width = w;
  p.height = h;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) p.samples.push_back(static_cast<uint16_t>(100 * x + 7 * y));
  *levels = p.samples;
  return png_fixture::encode(p);
}

TEST_F(OwnDevice, APictureKeepsItsDepthAndIsShownThroughTheStretch) {
  std::vector<uint16_t> levels;
  const std::string path = scratch("ramp.png");
  write_file(path, Ramp16(600, 400, &levels));
  Start("idle 1\n");
  OwnPictureInfo none;
  EXPECT_EQ(Own_picinfo(&none), -1);
  uint16_t sample = 0;
  EXPECT_EQ(Own_picread(0, 0, 1, 1, &sample), -1);

  OwnPictureInfo info{};
  char error[80] = "untouched";
  ASSERT_EQ(Own_picload(path.c_str(), &info, error, sizeof error), 0);
  EXPECT_STREQ(error, "untouched");
  EXPECT_EQ(info.width, 600);
  EXPECT_EQ(info.height, 400);
  EXPECT_EQ(info.bits, 16);
  EXPECT_LT(info.black, info.white);
  OwnPictureInfo again{};
  ASSERT_EQ(Own_picinfo(&again), 0);
  EXPECT_EQ(std::memcmp(&info, &again, sizeof info), 0);

  // Full depth, and the nearest pixel for samples beyond the right edge.
  std::vector<uint16_t> out(3 * 2);
  ASSERT_EQ(Own_picread(598, 10, 3, 2, out.data()), 0);
  const std::vector<uint16_t> expected = {levels[10 * 600 + 598], levels[10 * 600 + 599], levels[10 * 600 + 599],
                                          levels[11 * 600 + 598], levels[11 * 600 + 599], levels[11 * 600 + 599]};
  EXPECT_EQ(out, expected);
  EXPECT_EQ(Own_picread(0, 0, 257, 1, out.data()), -1);

  // Zoom 2 from (100, 50): display pixel (x, y) shows picture pixel (100 + x / 2, 50 + y / 2).
  const OwnView view{2, 100, 50};
  ASSERT_EQ(Own_picview(&view), 0);
  const uint8_t* shown = Lib_u302(0);
  ASSERT_NE(shown, nullptr);
  for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {2, 0}, {511, 479}, {300, 7}}) {
    const uint16_t level = levels[(50 + y / 2) * 600 + 100 + x / 2];
    const double v = std::clamp((level - info.black) * 255.0 / (info.white - info.black), 0.0, 255.0);
    EXPECT_NEAR(shown[y * kW + x], v, 0.51) << x << ", " << y;
  }
  // Black beyond the picture's right edge: the view reaches x = 100 + 255.75 at most, so move it.
  const OwnView right{1, 300, 0};
  ASSERT_EQ(Own_picview(&right), 0);
  EXPECT_EQ(shown[0 * kW + 350], 0);
  EXPECT_NE(shown[100 * kW + 299], 0);

  // Refused views leave the memory as it is.
  std::vector<uint8_t> before(shown, shown + kW * kH);
  for (double z : {0.0, 1.0 / 8192, 17.0}) {
    const OwnView bad{z, 0, 0};
    EXPECT_EQ(Own_picview(&bad), -1) << z;
  }
  EXPECT_EQ(Own_picview(nullptr), -1);
  EXPECT_EQ(std::memcmp(before.data(), shown, before.size()), 0);
}

TEST_F(OwnDevice, AFileThatCannotBeReadIsSaidByItsNameAndKeepsThePictureKept) {
  std::vector<uint16_t> levels;
  const std::string good = scratch("good.png"), bad = scratch("notes.png");
  write_file(good, Ramp16(20, 10, &levels));
  write_file(bad, "these are no pixels\n");
  Start("idle 1\n");
  OwnPictureInfo info{};
  ASSERT_EQ(Own_picload(good.c_str(), &info, nullptr, 0), 0);
  char error[200];
  ASSERT_EQ(Own_picload(bad.c_str(), &info, error, sizeof error), -1);
  EXPECT_EQ(std::string(error).rfind(bad + " ", 0), 0u) << error;
  EXPECT_EQ(info.width, 20);
  // A short area takes what fits and is terminated.
  char shorter[6] = "xxxxx";
  ASSERT_EQ(Own_picload(scratch("missing.png").c_str(), nullptr, shorter, 4), -1);
  EXPECT_EQ(std::string(shorter), scratch("missing.png").substr(0, 3));
  ASSERT_EQ(Own_picinfo(&info), 0);
  EXPECT_EQ(info.width, 20);
  EXPECT_EQ(info.bits, 16);
}

TEST_F(OwnDevice, EventsComeFromEveryScriptLineAndAreRecordedSoThatTheyReplay) {
  const std::string script =
      "move 10 20\n"
      "press 1 11 21\n"
      "move 30 40\n"
      "release 1 31 41\n"
      "press 2 600 -5\n"
      "wheel -2 5 6\n"
      "key n\n"
      "key Home\n"
      "key +\n"
      "type passed over outside a dialog\n"
      "idle 3\n"
      "idle 1\n";
  const std::string record = scratch("record.txt");
  Start(script, {{"RADUVOD_RECORD", record}});
  struct Want {
    int32_t result, kind, x, y, button, buttons, wheel;
    const char* key;
  };
  const Want wants[] = {
      {1, OWN_EVENT_MOVE, 10, 20, 0, 0, 0, ""},      {1, OWN_EVENT_PRESS, 11, 21, 1, 1, 0, ""},
      {1, OWN_EVENT_MOVE, 30, 40, 0, 1, 0, ""},      {1, OWN_EVENT_RELEASE, 31, 41, 1, 0, 0, ""},
      {1, OWN_EVENT_PRESS, 511, 0, 2, 2, 0, ""},     {1, OWN_EVENT_WHEEL, 5, 6, 0, 2, -2, ""},
      {1, OWN_EVENT_KEY, 5, 6, 0, 2, 0, "N"},        {1, OWN_EVENT_KEY, 5, 6, 0, 2, 0, "Home"},
      {1, OWN_EVENT_KEY, 5, 6, 0, 2, 0, "+"},        {0, OWN_EVENT_NONE, 5, 6, 0, 2, 0, ""},
  };
  const int32_t t0 = Lib_tickcount();
  for (const Want& w : wants) {
    OwnEvent e;
    std::memset(&e, 0x5A, sizeof e);
    ASSERT_EQ(Own_event(&e, 0), w.result);
    EXPECT_EQ(e.kind, w.kind);
    EXPECT_EQ(e.x, w.x);
    EXPECT_EQ(e.y, w.y);
    EXPECT_EQ(e.button, w.button);
    EXPECT_EQ(e.buttons, w.buttons);
    EXPECT_EQ(e.wheel, w.wheel);
    EXPECT_STREQ(e.key, w.key);
  }
  // Nine events and an idle of three, each a step of the virtual clock.
  EXPECT_EQ(Lib_tickcount() - t0, 12 * 20);
  EXPECT_EQ(Own_event(nullptr, 0), -1);
  EXPECT_EQ(finish(), 0);
  started_ = false;
  const std::string lines = read_file(record);
  const std::string events = lines.substr(lines.find('\n') + 1);
  EXPECT_EQ(events,
            "move 10 20\npress 1 11 21\nmove 30 40\nrelease 1 31 41\npress 2 511 0\nwheel -2 5 6\n"
            "key N\nkey Home\nkey +\nidle 3\n");
}

TEST_F(OwnDevice, TheOverlayShowsItsColoursOverThePictureInTheCapture) {
  const std::string shot = scratch("overlay.png");
  Start(device_test::capture_line(shot) + "\nidle 1\n");
  uint8_t* ground = Lib_u302(0);
  ASSERT_NE(ground, nullptr);
  std::memset(ground, 60, kW * kH);
  EXPECT_EQ(Own_overlaycolour(4, 0xFF0000), 0);
  EXPECT_EQ(Own_overlaycolour(5, 0x0000FF), 0);
  EXPECT_EQ(Own_overlayrect(4, 10, 10, 5, 3), 0);
  const double xy[] = {100.2, 200.4, 140.0, 200.0, 140.0, 230.0};
  EXPECT_EQ(Own_overlaypoly(5, 3, xy, 1), 0);
  EXPECT_EQ(Own_overlayclear(12, 10, 1, 1), 0);
  // Refused: colours and counts out of range, a null or unfinished list of points.
  const double bad[] = {0, 0, std::nan(""), 1};
  EXPECT_EQ(Own_overlaycolour(0, 0xFF0000), -1);
  EXPECT_EQ(Own_overlaycolour(32, 0xFF0000), -1);
  EXPECT_EQ(Own_overlayrect(32, 0, 0, 9, 9), -1);
  EXPECT_EQ(Own_overlaypoly(5, 1, xy, 0), -1);
  EXPECT_EQ(Own_overlaypoly(5, 4097, xy, 0), -1);
  EXPECT_EQ(Own_overlaypoly(5, 2, nullptr, 0), -1);
  EXPECT_EQ(Own_overlaypoly(6, 2, bad, 0), -1);
  int32_t x, y;
  Lib_mouse(&x, &y);  // the capture line runs now
  device_test::Image image;
  std::string error;
  ASSERT_TRUE(device_test::decode_png(shot, &image, &error)) << error;
  EXPECT_EQ(image.at(10, 10), 0xFF0000u);
  EXPECT_EQ(image.at(14, 12), 0xFF0000u);
  EXPECT_EQ(image.at(12, 10), 60u * 0x010101u);  // cleared again
  EXPECT_EQ(image.at(15, 10), 60u * 0x010101u);
  EXPECT_EQ(image.at(120, 200), 0x0000FFu);
  EXPECT_EQ(image.at(140, 215), 0x0000FFu);
  EXPECT_EQ(image.at(120, 215), 0x0000FFu);  // the closing side
  EXPECT_EQ(image.at(130, 205), 60u * 0x010101u);
}

TEST_F(OwnDevice, TranscriptLinesAreTheProgramsOwnAndStayOneLine) {
  const std::string transcript = scratch("transcript.txt");
  write_file(transcript, "");  // the transcript is appended to
  Start("idle 1\n", {{"RADUVOD_TRANSCRIPT", transcript}});
  EXPECT_EQ(Own_transcript("view 0.25 12.5 -3"), 0);
  EXPECT_EQ(Own_transcript("dot 1 2.000 3.500\nfit"), 0);
  EXPECT_EQ(Own_transcript(nullptr), -1);
  EXPECT_EQ(finish(), 0);
  started_ = false;
  EXPECT_EQ(read_file(transcript), "view 0.25 12.5 -3\ndot 1 2.000 3.500\xEF\xBF\xBD" "fit\n");
}

}  // namespace
