// The device through its six entries, as the program drives it: sizes and version, the settings record,
// work memory, unknown numbers, the mouse script and the tick counter, captures, the transcript, the text
// output, and input that must not hurt it.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "raduvod/core/display.h"
#include "session.h"
#include "system_texts.h"

namespace {

using namespace device_test;

class Device : public ::testing::Test {
 protected:
  void TearDown() override { finish(); }
};

// ---- sizes, version, language ----

TEST_F(Device, SizesAndVersion) {
  start_headless("");
  struct Case {
    int32_t number, value;
  };
  const Case cases[] = {{326, 512}, {327, 480}, {317, 512}, {318, 480}, {157, 0x20016}};
  for (const Case& c : cases) EXPECT_EQ(user(c.number), c.value) << c.number;
}

TEST_F(Device, LanguageFromTheSettings) {
  start_headless("", {{"RADUVOD_LANG", "ja"}});
  EXPECT_EQ(user(1), 1);
  finish();
  start_headless("", {{"LANG", "en_GB.UTF-8"}});
  EXPECT_EQ(user(1), 0);
  finish();
  start_headless("", {{"LC_ALL", "ja_JP.UTF-8"}});
  EXPECT_EQ(user(1), 1);
}

// ---- the settings record ----

TEST_F(Device, SettingsRecordIsWholeAndKeepsItsAddress) {
  start_headless("");
  SysWord a = user(2);
  ASSERT_NE(a, 0);
  EXPECT_EQ(user(2), a);
  auto* record = reinterpret_cast<unsigned char*>(a);
  // The program reads and writes the whole record in place; the sanitizer build checks its extent.
  unsigned char last = record[0x8017];
  record[0x8017] = static_cast<unsigned char>(last + 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(record + 0x510 + 16), "GRAYMEM0.SYS");
  EXPECT_STREQ(reinterpret_cast<const char*>(record + 0x510 + 68), "BIN_MEM0.SYS");
  int32_t baud;
  std::memcpy(&baud, record + 0x7C, 4);
  EXPECT_EQ(baud, 9600);
}

// ---- work memory ----

TEST_F(Device, WorkMemoryIsBoundedAndCounted) {
  start_headless("", {{"RADUVOD_WORKMEM", "4096"}});
  SysWord a = user(320, {4000});
  ASSERT_NE(a, 0);
  std::memset(reinterpret_cast<void*>(a), 0x11, 4000);
  EXPECT_EQ(user(320, {200}), 0);  // beyond what is free
  EXPECT_EQ(user(320, {-1}), 0);
  EXPECT_EQ(user(321, {a}), 0);
  SysWord b = user(320, {4096});
  EXPECT_NE(b, 0);
  int local = 0;
  EXPECT_EQ(user(321, {addr(&local)}), -1);  // not a block: ignored
  EXPECT_EQ(user(321, {a + 16}), -1);
  EXPECT_EQ(user(321, {b}), 0);
  EXPECT_EQ(user(321, {b}), -1);  // twice
}

TEST_F(Device, ChosenWorkMemoryRequestIsRefused) {
  start_headless("", {{"RADUVOD_WORKMEM_FAIL", "2"}});
  SysWord first = user(320, {64});
  EXPECT_NE(first, 0);
  EXPECT_EQ(user(320, {64}), 0);
  SysWord third = user(320, {64});
  EXPECT_NE(third, 0);
  user(321, {first});
  user(321, {third});
}

TEST_F(Device, BlocksNotGivenBackAreReportedAtTheEnd) {
  start_headless("");
  SysWord kept = user(320, {100});
  ASSERT_NE(kept, 0);
  ::testing::internal::CaptureStderr();
  finish();
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("1 block(s) of work memory (112 bytes) were not given back"), std::string::npos)
      << said;
}

// ---- numbers the device does not implement ----

TEST_F(Device, UnknownNumbersAnswerNotImplementedInEveryFamily) {
  start_headless("");
  for (int32_t n : {0, 3, 150, 301, 999, 1019, 1062, -1, INT32_MAX, INT32_MIN}) {
    EXPECT_EQ(user(n), NotImplemented) << n;
  }
  for (int32_t n : {0, 1, 98, 202, 320, 1006}) EXPECT_EQ(ilvo(n), NotImplemented) << n;
  ParamBlock b = block(1, {});
  EXPECT_EQ(DLL_IlvoExtendCallBaseFunction(&b), NotImplemented);
  EXPECT_EQ(b.w[0], NotImplemented);
}

TEST_F(Device, NothingIsImplementedBeforeStartOrAfterFinish) {
  EXPECT_EQ(user(326), NotImplemented);
  start_headless("");
  EXPECT_EQ(user(326), 512);
  finish();
  EXPECT_EQ(user(326), NotImplemented);
  EXPECT_EQ(user(2), NotImplemented);
}

TEST_F(Device, FinishWithoutAStartedSystemAnswersZero) {
  EXPECT_EQ(DLL_FinishSystem(0), 0);
  start_headless("");
  EXPECT_EQ(DLL_FinishSystem(3), 0);
  EXPECT_EQ(DLL_FinishSystem(3), 0);
}

TEST_F(Device, StartingAgainFinishesTheFirstSystem) {
  std::string first = scratch("first.png");
  std::remove(first.c_str());
  start_headless("", {{"RADUVOD_CAPTURE", first}, {"RADUVOD_WORKMEM", "4096"}});
  user(352, {3, 4, 1});
  ASSERT_NE(user(320, {4096}), 0);
  ::testing::internal::CaptureStderr();
  DLL_InitSystem();  // the same environment: a second system in place of the first
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("1 block(s) of work memory (4096 bytes) were not given back"), std::string::npos)
      << said;
  Image image;
  std::string error;
  ASSERT_TRUE(decode_png(first, &image, &error)) << error;
  EXPECT_EQ(image.at(3, 4), raduvod::kColourValue1);
  // The second system starts with empty planes and the whole pool.
  EXPECT_EQ(low32(user(326)), 512);
  SysWord block = user(320, {4096});
  EXPECT_NE(block, 0);
  user(321, {block});
  EXPECT_EQ(finish(), 0);
  ASSERT_TRUE(decode_png(first, &image, &error)) << error;
  EXPECT_EQ(image.at(3, 4), raduvod::kColourGround);
}

// ---- words ----

TEST_F(Device, IntegerWordsAreReadAsTheirLow32Bits) {
  std::string shot = scratch("low32.png");
  start_headless("", {{"RADUVOD_CAPTURE", shot}});
  // What lies above bit 31 of an integer word is not part of the value.
  auto with_junk = [](int32_t value) {
    return static_cast<SysWord>((static_cast<uint64_t>(0x5A5A5A5A) << 32 | static_cast<uint32_t>(value)) &
                                UINTPTR_MAX);
  };
  SysWord block = user(320, {with_junk(100)});
  EXPECT_NE(block, 0);
  EXPECT_EQ(user(321, {block}), 0);
  EXPECT_EQ(user(320, {with_junk(-1)}), 0);
  user(352, {with_junk(30), with_junk(40), with_junk(-1)});
  finish();
  Image image;
  std::string error;
  ASSERT_TRUE(decode_png(shot, &image, &error)) << error;
  EXPECT_EQ(image.at(30, 40), raduvod::kColourValue3);
}

// ---- the mouse script and the tick counter ----

TEST_F(Device, ScriptedMouseReportsEachPressOnceAndClampsToTheDisplay) {
  start_headless(
      "move 10 20\n"
      "press 1 94 5\n"
      "type some text\n"
      "key Enter\n"
      "idle 2\n"
      "press 2 -50 9999\n"
      "move 600 -3\n");
  struct Expected {
    int32_t x, y, code;
    int32_t ticks;
  };
  // `idle 2` is one report that moves the clock on by two steps.
  const Expected expected[] = {
      {10, 20, 0, 20}, {94, 5, 1, 40}, {94, 5, 0, 80}, {0, 479, 2, 100}, {511, 0, 0, 120}};
  EXPECT_EQ(user(807), 0);
  for (const Expected& e : expected) {
    Mouse m = mouse();
    EXPECT_EQ(m.x, e.x);
    EXPECT_EQ(m.y, e.y);
    EXPECT_EQ(m.code, e.code);
    EXPECT_EQ(user(807), e.ticks);
  }
}

// An idle of any length is one report: the clock moves on by all of it at once (modulo 2^32), and the
// next report is the line after it.
TEST_F(Device, IdleIsOneReportThatMovesTheClockAtOnce) {
  start_headless("idle 2147483647\nidle 2147483647\npress 1 3 4\n");
  const Mouse first = mouse();
  EXPECT_EQ(first.code, 0);
  EXPECT_EQ(static_cast<uint32_t>(low32(user(807))), static_cast<uint32_t>(2147483647ull * 20));
  mouse();
  const Mouse press = mouse();
  EXPECT_EQ(press.code, 1);
  EXPECT_EQ(press.x, 3);
  EXPECT_EQ(static_cast<uint32_t>(low32(user(807))), static_cast<uint32_t>(2 * 2147483647ull * 20 + 20));
}

TEST_F(Device, RecordedInputReplaysTheSameReports) {
  const std::string record = scratch("record.txt");
  start_headless("move 10 20\npress 1 94 5\nidle 3\npress 2 -50 9999\nmove 600 -3\nidle 1\n",
                 {{"RADUVOD_RECORD", record}});
  std::vector<Mouse> first;
  for (int i = 0; i < 6; ++i) first.push_back(mouse());
  finish();
  const std::string script = read_file(record);
  EXPECT_NE(script.find("move 10 20\npress 1 94 5\nidle 3\npress 2 0 479\nmove 511 0\nidle 1\n"),
            std::string::npos)
      << script;

  start_headless(script);
  for (const Mouse& m : first) {
    const Mouse again = mouse();
    EXPECT_EQ(again.x, m.x);
    EXPECT_EQ(again.y, m.y);
    EXPECT_EQ(again.code, m.code);
  }
}

TEST_F(Device, MouseWithNullAddressesStillAnswers) {
  start_headless("press 1 3 4\n");
  EXPECT_EQ(user(1006, {0, 0}), 1);
}

void run_past_the_script(const std::string& capture) {
  start_headless("move 1 1\n# the end\n", {{"RADUVOD_CAPTURE", capture}});
  user(352, {5, 5, 1});
  mouse();
  mouse();
}

TEST(DeviceDeath, ScriptThatEndsFirstSaysSoAndStopsAfterTheCapture) {
  std::string capture = scratch("end.png");
  std::remove(capture.c_str());
  EXPECT_EXIT(run_past_the_script(capture), ::testing::ExitedWithCode(2),
              "script.txt: the script ended before the program did.*after line 1");
  Image image;
  std::string error;
  ASSERT_TRUE(decode_png(capture, &image, &error)) << error;
  EXPECT_EQ(image.at(5, 5), raduvod::kColourValue1);
}

// ---- captures ----

TEST_F(Device, CaptureShowsTheComposedPicture) {
  std::string shot = scratch("shot.png");
  std::remove(shot.c_str());
  start_headless(capture_line(shot) + "\nmove 300 300\n");
  user(211, {32});
  user(200, {224});
  user(359, {0, 0, 511, 479, 192, 0});
  user(352, {10, 12, 1});                   // value 1: plane 6
  user(354, {20, 30, 40, 30, -1});          // value -1: both drawing planes
  user(359, {100, 100, 102, 101, 192, 2});  // value 2: plane 7, both corners included
  user(1011, {300, 300});
  EXPECT_EQ(user(1015), 1);
  Mouse m = mouse();  // the capture line runs before this report is made
  EXPECT_EQ(m.x, 300);
  Image image;
  std::string error;
  ASSERT_TRUE(decode_png(shot, &image, &error)) << error;
  ASSERT_EQ(image.width, 512);
  ASSERT_EQ(image.height, 480);
  EXPECT_EQ(image.at(10, 12), raduvod::kColourValue1);
  EXPECT_EQ(image.at(11, 12), raduvod::kColourGround);
  EXPECT_EQ(image.at(20, 30), raduvod::kColourValue3);
  EXPECT_EQ(image.at(40, 30), raduvod::kColourValue3);
  EXPECT_EQ(image.at(41, 30), raduvod::kColourGround);
  EXPECT_EQ(image.at(102, 101), raduvod::kColourValue2);
  EXPECT_EQ(image.at(103, 101), raduvod::kColourGround);
  EXPECT_EQ(image.at(102, 102), raduvod::kColourGround);
  // The cursor is in the capture, its tip at its position.
  EXPECT_EQ(image.at(301, 303), raduvod::kColourCursorFill);
}

TEST_F(Device, PlaneEnableHidesWhatIsNotEnabled) {
  std::string shot = scratch("hidden.png");
  start_headless(capture_line(shot) + "\nidle 1\n");
  user(352, {50, 50, 1});
  user(200, {32 | 128});  // plane 6 not shown
  mouse();
  Image image;
  std::string error;
  ASSERT_TRUE(decode_png(shot, &image, &error)) << error;
  EXPECT_EQ(image.at(50, 50), raduvod::kColourGround);
}

TEST_F(Device, EllipseAndTextCellsFromTheirWords) {
  std::string shot = scratch("ellipse.png");
  start_headless("", {{"RADUVOD_CAPTURE", shot}});
  // Axis 100 along (cos, sin) = (1, 0), 50 across; then 60 along (0, 1), 20 across.
  EXPECT_EQ(user(358, {380, 150, 100, 50, 0, 1024, 1}), 0);
  EXPECT_EQ(user(358, {380, 150, 60, 20, 1024, 0, 1}), 0);
  // Drawn and erased again with value 0.
  EXPECT_EQ(user(358, {100, 100, 30, 30, 0, 1024, 1}), 0);
  EXPECT_EQ(user(358, {100, 100, 30, 30, 0, 1024, 0}), 0);
  // Column 1, row 28 is the cell from (8, 420); the blank cell at column 3 erases the dot under it.
  user(352, {26, 423, 1});
  EXPECT_EQ(user(403, {1, 28, addr("Ab ")}), 0);
  finish();
  const Probe probes[] = {
      {480, 150, raduvod::kColourValue1}, {280, 150, raduvod::kColourValue1},
      {380, 100, raduvod::kColourValue1}, {380, 200, raduvod::kColourValue1},
      {380, 90, raduvod::kColourValue1},  {380, 210, raduvod::kColourValue1},
      {360, 150, raduvod::kColourValue1}, {400, 150, raduvod::kColourValue1},
      {380, 150, raduvod::kColourGround}, {481, 150, raduvod::kColourGround},
      {130, 100, raduvod::kColourGround}, {100, 70, raduvod::kColourGround},
      {8, 420, raduvod::kColourValue3},   {15, 434, raduvod::kColourValue3},
      {23, 434, raduvod::kColourValue3},  {8, 435, raduvod::kColourGround},
      {26, 423, raduvod::kColourGround},
  };
  expect_pixels(shot, probes);
}

TEST_F(Device, FinalCaptureAndButtonsInTheInterfacePlane) {
  std::string final_shot = scratch("final.png");
  std::remove(final_shot.c_str());
  start_headless("", {{"RADUVOD_CAPTURE", final_shot}});
  int32_t w = 0, h = 0;
  user(1061, {10, addr(&w), addr(&h)});
  EXPECT_EQ(w, 95);
  EXPECT_EQ(h, 22);
  user(1061, {6, addr(&w), addr(&h)});
  EXPECT_EQ(w, 63);
  user(1065, {0, 0, addr(" SET DOTS "), 1});
  user(1065, {445, 0, addr(" QUIT "), 1});
  user(1065, {445, 0, addr(" QUIT "), 0});  // taken away again
  EXPECT_EQ(finish(), 0);
  Image image;
  std::string error;
  ASSERT_TRUE(decode_png(final_shot, &image, &error)) << error;
  // Somewhere on the SET DOTS button the interface colour shows; the QUIT button is gone.
  int interface_pixels = 0;
  for (int y = 0; y < 22; ++y) {
    for (int x = 0; x < 95; ++x) interface_pixels += image.at(x, y) == raduvod::kColourInterface;
  }
  EXPECT_GT(interface_pixels, 95 * 22 / 3);
  for (int y = 0; y < 22; ++y) {
    for (int x = 445; x < 445 + 63; ++x) ASSERT_EQ(image.at(x, y), raduvod::kColourGround) << x << "," << y;
  }
}

TEST_F(Device, ButtonSizeIsEightPixelsALabelByteAndFifteen) {
  start_headless("");
  struct Case {
    int32_t bytes, width;
  };
  const Case cases[] = {{0, 15},     {1, 23},      {10, 95}, {512, 4111},
                        {513, 4119}, {1000, 8015}, {-4, 15}, {INT32_MAX, INT32_MAX}};
  for (const Case& c : cases) {
    int32_t w = -1, h = -1;
    EXPECT_EQ(user(1061, {c.bytes, addr(&w), addr(&h)}), 0);
    EXPECT_EQ(w, c.width) << c.bytes;
    EXPECT_EQ(h, 22) << c.bytes;
  }
}

TEST_F(Device, InterfacePlaneClearForgetsButtons) {
  std::string shot = scratch("cleared.png");
  start_headless("", {{"RADUVOD_CAPTURE", shot}});
  user(1065, {0, 0, addr(" HELP "), 1});
  EXPECT_EQ(user(455, {-1}), 0);
  EXPECT_EQ(user(454, {-1}), 0);
  finish();
  Image image;
  std::string error;
  ASSERT_TRUE(decode_png(shot, &image, &error)) << error;
  for (int y = 0; y < 22; ++y) {
    for (int x = 0; x < 63; ++x) ASSERT_EQ(image.at(x, y), raduvod::kColourGround);
  }
}

// A capture that cannot be written at the end is said, and the process ends non-zero although the
// program ended with 0.
TEST_F(Device, UnwritableFinalCaptureIsReportedAndEndsNonZero) {
  EXPECT_EXIT(
      {
        start_headless("", {{"RADUVOD_CAPTURE", "/nonexistent-dir/x.png"}});
        finish();
      },
      ::testing::ExitedWithCode(1), "RADUVOD_CAPTURE: cannot write /nonexistent-dir/x.png");
}

TEST_F(Device, CaptureLinesAfterTheLastInputShowThePictureTheProgramLeft) {
  std::string end = scratch("end.png"), later = scratch("later.png");
  std::remove(end.c_str());
  std::remove(later.c_str());
  start_headless("move 1 1\n" + capture_line(end) + "\nmove 2 2\n" + capture_line(later) + "\n");
  mouse();
  user(352, {7, 7, -1});
  EXPECT_EQ(finish(), 0);
  Image image;
  std::string error;
  ASSERT_TRUE(decode_png(end, &image, &error)) << error;
  EXPECT_EQ(image.at(7, 7), raduvod::kColourValue3);
  // Behind input that the program did not use, a capture line is not reached.
  EXPECT_FALSE(decode_png(later, &image, &error));
}

TEST_F(Device, TrailingCaptureThatCannotBeWrittenIsReported) {
  // A folder where the picture would go: it opens for reading only.
  const std::string end = scratch("end.png");
  std::filesystem::create_directories(end);
  EXPECT_EXIT(
      {
        start_headless(capture_line(end) + "\n");
        finish();
      },
      ::testing::ExitedWithCode(1), "script.txt:1: cannot write the capture " + end);
}

// ---- the message box ----

TEST_F(Device, MessageBoxWaitsForAPressAndPutsBackWhatWasUnder) {
  std::string during = scratch("during.png"), after = scratch("after.png");
  start_headless("move 80 210\n" + capture_line(during) + "\nidle 3\npress 2 100 220\n" +
                 capture_line(after) + "\npress 1 7 8\n");
  user(359, {60, 190, 300, 280, 192, 1});  // something under the box
  user(1011, {255, 239});
  EXPECT_EQ(user(1071, {70, 200, addr("CANCEL err!"), addr("Five dots are needed.")}), 0);
  // The press that closed the box went to it; the next report is the line after it.
  Mouse m = mouse();
  EXPECT_EQ(m.code, 1);
  EXPECT_EQ(m.x, 7);
  int32_t cx = 0, cy = 0;
  user(1074, {addr(&cx), addr(&cy)});
  EXPECT_EQ(cx, 100);  // the box moved the cursor while it waited
  EXPECT_EQ(cy, 220);
  Image box, back;
  std::string error;
  ASSERT_TRUE(decode_png(during, &box, &error)) << error;
  ASSERT_TRUE(decode_png(after, &back, &error)) << error;
  EXPECT_EQ(box.at(71, 201), raduvod::kColourInterface);
  for (int y = 190; y <= 280; y += 3) {
    for (int x = 60; x <= 300; x += 3) {
      if (std::abs(x - 100) < 20 && std::abs(y - 220) < 20) continue;  // the cursor
      ASSERT_EQ(back.at(x, y), raduvod::kColourValue1) << x << "," << y;
    }
  }
}

TEST_F(Device, MessageBoxPutsBackTheInterfacePlaneToo) {
  std::string after = scratch("box_after.png");
  start_headless("press 1 400 400\n", {{"RADUVOD_CAPTURE", after}});
  user(1065, {60, 200, addr(" UNDER THE BOX "), 1});
  user(1071, {50, 190, addr("Title"), addr("A message over the button.")});
  finish();
  Image image;
  std::string error;
  ASSERT_TRUE(decode_png(after, &image, &error)) << error;
  // The button's face is back; beside it the ground shows again where the box was.
  EXPECT_EQ(image.at(61, 201), raduvod::kColourInterface);
  EXPECT_EQ(image.at(62, 210), raduvod::kColourInterface);
  EXPECT_EQ(image.at(52, 192), raduvod::kColourGround);
  EXPECT_EQ(image.at(250, 230), raduvod::kColourGround);
}

// ---- the transcript and the text output ----

TEST_F(Device, TranscriptLinesInTheirFormat) {
  std::string transcript = scratch("transcript.txt");
  std::remove(transcript.c_str());
  write_file(transcript, "earlier run\n");
  start_headless("press 1 1 1\npress 2 1 1\n", {{"RADUVOD_TRANSCRIPT", transcript}});
  user(403, {1, 28, addr("centre ( 256.0, 240.0 )  ")});
  user(403, {10, 8, addr(TEXT_HELP_HEADING)});
  user(1065, {430, 0, addr(TEXT_CONFIRM_BUTTON), 1});
  user(1065, {430, 0, addr(TEXT_CONFIRM_BUTTON), 2});  // pressed: no line
  user(1065, {430, 0, addr(TEXT_CONFIRM_BUTTON), 0});
  user(1071, {70, 200, addr("CANCEL err!"), addr(TEXT_TOO_FEW_DOTS)});
  user(1071, {0, 0, addr("Two"), addr("first\nsecond")});
  finish();
  std::string expected = std::string("earlier run\n") + "text 1 28 centre ( 256.0, 240.0 )  \n" +
                         "text 10 8 " + TEXT_HELP_HEADING_UTF8 + "\n" +       //
                         "button 430 0 " + TEXT_CONFIRM_BUTTON_UTF8 + "\n" +  //
                         "msgbox 70 200 CANCEL err!\n" +                      //
                         "msgbox 70 200 " + TEXT_TOO_FEW_DOTS_UTF8 + "\n" +
                         "msgbox 0 0 Two\nmsgbox 0 0 first\nmsgbox 0 0 second\n";
  EXPECT_EQ(read_file(transcript), expected);
}

TEST_F(Device, TextOutputGoesToStandardOutputByLines) {
  start_headless("");
  ::testing::internal::CaptureStdout();
  for (unsigned char c : std::string("abc  42(msec)\n")) user(563, {c});
  for (unsigned char c : std::string(TEXT_CONFIRM_BUTTON)) user(563, {c});  // one byte a call
  user(563, {'\n'});
  user(563, {'\n'});
  user(563, {'x'});
  finish();  // the unfinished line is written too
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, std::string("abc  42(msec)\n") + TEXT_CONFIRM_BUTTON_UTF8 "\n" + "\nx\n");
}

// ---- input that must not hurt ----

TEST_F(Device, AbsurdDrawingParametersAnswerAtOnce) {
  std::string shot = scratch("absurd.png");
  start_headless("", {{"RADUVOD_CAPTURE", shot}});
  const int32_t big = INT32_MAX, small = INT32_MIN;
  EXPECT_EQ(user(352, {big, small, 1}), 0);
  EXPECT_EQ(user(354, {small, small, big, big, -1}), 0);
  EXPECT_EQ(user(354, {small, 5, big, 5, -1}), 0);
  EXPECT_EQ(user(359, {small, small, big, big, 0x20, 0}), 0);
  EXPECT_EQ(user(359, {big, big, small, small, 0, 1}), 0);
  EXPECT_EQ(user(358, {256, 240, big, big, 0, 1024, 1}), 0);
  EXPECT_EQ(user(358, {small, big, 1000000, 3000000, 300, 900, 1}), 0);
  EXPECT_NE(user(358, {256, 240, -5, 10, 0, 1024, 1}), 0);
  EXPECT_NE(user(358, {256, 240, 5, 10, 0, 0, 1}), 0);
  EXPECT_EQ(user(403, {small, small, addr("abc")}), 0);
  EXPECT_EQ(user(403, {big, 3, addr("abc")}), 0);
  EXPECT_EQ(user(403, {-3, 31, addr("abcdefgh")}), 0);
  EXPECT_EQ(user(403, {1, 1, 0}), -1);  // no text at all
  EXPECT_EQ(user(1065, {big, big, addr("x"), 1}), 0);
  EXPECT_EQ(user(1065, {small, small, 0, 1}), 0);
  EXPECT_EQ(user(1065, {0, 0, addr("x"), 7}), -1);
  int32_t w = 0, h = 0;
  user(1061, {big, addr(&w), addr(&h)});
  EXPECT_GT(w, 0);
  user(1061, {-4, addr(&w), addr(&h)});
  EXPECT_EQ(w, 15);
  user(1011, {big, small});
  user(1013, {small, big});
  EXPECT_EQ(finish(), 0);  // the capture composes with the cursor far away
}

TEST_F(Device, BrokenShiftJisShowsAReplacementAndStopsAtTheNul) {
  std::string transcript = scratch("broken.txt");
  std::remove(transcript.c_str());
  start_headless("", {{"RADUVOD_TRANSCRIPT", transcript}});
  // A lead byte and then the NUL: the text ends there, whatever follows in memory.
  const char text[] = {'a', '\x82', '\0', 'Z', 'Z'};
  EXPECT_EQ(user(403, {0, 0, addr(text)}), 0);
  const char* lead_only = "\x82";
  EXPECT_EQ(user(403, {0, 1, addr(lead_only)}), 0);
  finish();
  EXPECT_EQ(read_file(transcript), std::string("text 0 0 a\xEF\xBF\xBD\n") + "text 0 1 \xEF\xBF\xBD\n");
}

}  // namespace
