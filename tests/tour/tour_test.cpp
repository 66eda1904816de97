// The library tour replayed headless on the real device: each screen's lines in the transcript, a name
// typed into the dialog and a dialog cancelled with Escape, the console's UTF-8 on standard output, and
// what the captures show of the stamped numbers and of the saved area.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "system_texts.h"
#include "tests/support/program_output.h"
#include "tests/support/scratch_folder.h"

using program_output::Picture;
using program_output::ReadFile;
using program_output::ReadPng;

namespace {

const std::string kExamples = OVALDEMO_EXAMPLES;

struct Session {
  int status = -1;  // exit status, or -1 when the tour did not exit by itself
  std::string dir;  // where it ran: its captures, transcript.txt, stdout.txt, stderr.txt
  std::string transcript, out, errors;
  std::shared_ptr<void> cleanup;  // removes dir unless the test has failed
};

// Runs the tour headless on the text of a script, in a fresh folder; refuse names the work-memory
// requests the device refuses (RADUVOD_WORKMEM_FAIL), none when empty.
Session Replay(const std::string& script, const char* refuse = "") {
  Session s;
  scratch_folder::Folder folder = scratch_folder::Make("ovaltour");
  if (folder.path.empty()) return s;
  s.dir = folder.path;
  s.cleanup = std::move(folder.cleanup);
  std::ofstream(s.dir + "/script.txt", std::ios::binary) << script;
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(s.dir.c_str()) != 0) _exit(126);
    for (const char* name : {"RADUVOD_RECORD", "RADUVOD_WORKMEM", "RADUVOD_WORKMEM_FAIL", "RADUVOD_SCALE",
                             "RADUVOD_IMAGE", "RADUVOD_MEMORIES"})
      unsetenv(name);
    if (*refuse) setenv("RADUVOD_WORKMEM_FAIL", refuse, 1);
    setenv("RADUVOD_VIDEO", "headless", 1);
    setenv("RADUVOD_INPUT", "script.txt", 1);
    setenv("RADUVOD_TRANSCRIPT", "transcript.txt", 1);
    setenv("RADUVOD_LANG", "en", 1);
    if (!freopen("stderr.txt", "w", stderr) || !freopen("stdout.txt", "w", stdout)) _exit(126);
    execl(OVALTOUR_EXE, OVALTOUR_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }
  int wstatus = 0;
  if (child > 0 && waitpid(child, &wstatus, 0) == child && WIFEXITED(wstatus))
    s.status = WEXITSTATUS(wstatus);
  s.transcript = ReadFile(s.dir + "/transcript.txt");
  s.out = ReadFile(s.dir + "/stdout.txt");
  s.errors = ReadFile(s.dir + "/stderr.txt");
  return s;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Whether the lines appear in the text in this order (others may come between them).
::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& wanted) {
  const std::vector<std::string> lines = Lines(text);
  size_t at = 0;
  for (const std::string& w : wanted) {
    while (at < lines.size() && lines[at] != w) ++at;
    if (at == lines.size())
      return ::testing::AssertionFailure() << "missing, or out of order: \"" << w << "\"";
    ++at;
  }
  return ::testing::AssertionSuccess();
}

std::string StartingWith(const std::string& text, const std::string& prefix) {
  for (const std::string& line : Lines(text))
    if (line.rfind(prefix, 0) == 0) return line;
  return {};
}

// The pixels of a rectangle that are not of the colour given.
int CountOther(const Picture& p, int x0, int y0, int x1, int y1, uint32_t colour) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += p.at(x, y) != colour;
  return n;
}

std::string TourScript() { return ReadFile(kExamples + "/tour.txt"); }

// The titles of the seven screens, as the transcript shows them.
const std::vector<std::string> kTitles = {
    "text 1 1 1/7 Number stamping: gray memory 1, shown on the display",
    "text 1 1 2/7 Framed and plain text written into gray memory 0",
    "text 1 1 3/7 The timing line: the tick counter in milliseconds",
    "text 1 1 4/7 A saved display area taken away and put back",
    "text 1 1 5/7 The prompt dialog: asking for a name and greeting it",
    "text 1 1 6/7 Console output: Lib_printf writes to the terminal",
    "text 1 1 7/7 The memory names of the current area entry",
};

// ---- the whole tour ----

TEST(Tour, EveryScreenSaysWhatItShowsAndTheTourEndsWithStatusZero) {
  const Session s = Replay(TourScript());
  ASSERT_EQ(s.status, 0) << s.errors;
  EXPECT_TRUE(InOrder(s.transcript, kTitles));
  EXPECT_EQ(s.errors.find("not given back"), std::string::npos) << s.errors;
  EXPECT_TRUE(InOrder(s.transcript, {
                                        "text 1 4 Lib_stampdigits3  7:",
                                        "button 420 450   NEXT  ",
                                        "text 1 26 Lib_drawtext off the display answers -1.",
                                        "text 1 22 Lib_areasave took it away into slot 0.",
                                        "text 1 24 Lib_arearestore put it back.",
                                        "text 1 4 Current area entry: 0",
                                        "text 1 6 Gray memory:   GRAYMEM0.SYS = number 0",
                                        "text 1 8 Binary memory: BIN_MEM0.SYS = number 0",
                                        "button 420 450   END   ",
                                    }));
}

TEST(Tour, TheTimingLineShowsTheTicksAsMilliseconds) {
  const Session s = Replay(TourScript());
  ASSERT_EQ(s.status, 0) << s.errors;
  // "    opened   NN(msec)": the name right-aligned in ten bytes, the milliseconds in four digits.
  const std::string opened = StartingWith(s.transcript, "text 1 4     opened ");
  const std::string pressed = StartingWith(s.transcript, "text 1 8    pressed ");
  ASSERT_FALSE(opened.empty()) << s.transcript;
  ASSERT_FALSE(pressed.empty()) << s.transcript;
  EXPECT_EQ(opened.substr(opened.size() - 6), "(msec)");
  const int a = std::atoi(opened.c_str() + 20), b = std::atoi(pressed.c_str() + 20);
  EXPECT_GT(b, a) << "the virtual clock runs while the tour waits for TIME";
  EXPECT_TRUE(
      InOrder(s.transcript, {"text 1 10 " + std::to_string(b - a) + " ms passed between the two lines."}));
}

// ---- the prompt dialog ----

TEST(Tour, ANameTypedIntoTheDialogIsGreeted) {
  const Session s = Replay(TourScript());
  ASSERT_EQ(s.status, 0) << s.errors;
  EXPECT_TRUE(InOrder(s.transcript, {kTitles[4], "dialog 120 150 What is your name?", "answer Ada Lovelace",
                                     "text 1 16 Hello, Ada Lovelace!"}));
}

TEST(Tour, ADialogCancelledWithEscapeGivesNoName) {
  std::string script = TourScript();
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"type Ada Lovelace\n", "type Ad\nkey Backspace\n"},
        {"key Enter\n", "key Escape\n"}}) {
    const size_t at = script.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    script.replace(at, from.size(), to);
  }
  const Session s = Replay(script);
  ASSERT_EQ(s.status, 0) << s.errors;
  EXPECT_TRUE(InOrder(s.transcript, {"dialog 120 150 What is your name?", "answer cancelled",
                                     "text 1 16 No name: the dialog was cancelled (1)."}));
  EXPECT_EQ(s.transcript.find("Hello,"), std::string::npos);
}

// ---- console output ----

TEST(Tour, ConsoleOutputReachesStandardOutputAsUtf8) {
  const Session s = Replay(TourScript());
  ASSERT_EQ(s.status, 0) << s.errors;
  EXPECT_EQ(s.out,
            "OVALDEMO tour, screen 6 of 7: console output\n"
            "left      |     right|\n" TEXT_TOUR_CONSOLE_LINE_UTF8
            "\n"
            "pi is about 3.14159, and 255 is ff in hexadecimal\n");
  // 45 + 23 + the Japanese line's Shift-JIS bytes and its newline + 21 + 29.
  const int sent = 45 + 23 + static_cast<int>(sizeof TEXT_TOUR_CONSOLE_LINE) + 21 + 29;
  EXPECT_TRUE(
      InOrder(s.transcript, {"text 1 4 " + std::to_string(sent) + " bytes went to the console."}));
}

// ---- what the captures show ----

TEST(Tour, StampedNumbersShowInTheDisplayedGrayMemory) {
  const Session s = Replay(TourScript());
  ASSERT_EQ(s.status, 0) << s.errors;
  Picture p;
  ASSERT_TRUE(ReadPng(s.dir + "/tour-1-stamping.png", &p));
  ASSERT_EQ(p.width, 512);
  const uint32_t ground = p.at(500, 400);  // the level gray memory 1 was filled with
  // Cell k of the grouped field lies at 432 - 8k, 8 x 16 pixels. Row at y = 120: -1234567890, the sign
  // in cell 10 and the digits in cells 9..0, cell 11 blank. An opaque blank cell shows no ink.
  auto cell_ink = [&](int k, int y, uint32_t blank) {
    return CountOther(p, 432 - 8 * k, y, 440 - 8 * k, y + 16, blank);
  };
  const uint32_t blank = p.at(432 - 8 * 11, 120);
  EXPECT_NE(blank, ground);
  for (int k = 0; k <= 11; ++k) {
    if (k <= 10) {
      EXPECT_GT(cell_ink(k, 120, blank), 0) << "cell " << k;
    } else {
      EXPECT_EQ(cell_ink(k, 120, blank), 0) << "cell " << k;
    }
  }
  // Row at y = 150: 42 stamped over 987654321098 blanks cells 11..2 and shows 4 and 2.
  for (int k = 0; k <= 11; ++k) {
    if (k <= 1) {
      EXPECT_GT(cell_ink(k, 150, blank), 0) << "cell " << k;
    } else {
      EXPECT_EQ(cell_ink(k, 150, blank), 0) << "cell " << k;
    }
  }
}

TEST(Tour, TheSavedAreaIsTakenAwayAndPutBackAsItWas) {
  const Session s = Replay(TourScript());
  ASSERT_EQ(s.status, 0) << s.errors;
  Picture drawn, away, back;
  ASSERT_TRUE(ReadPng(s.dir + "/tour-4-drawn.png", &drawn));
  ASSERT_TRUE(ReadPng(s.dir + "/tour-4-taken-away.png", &away));
  ASSERT_TRUE(ReadPng(s.dir + "/tour-4-put-back.png", &back));
  const uint32_t ground = drawn.at(500, 200);
  // The rectangle (16, 100) .. (320, 300) holds the text and the circle, and nothing else after the save.
  EXPECT_GT(CountOther(drawn, 16, 100, 321, 301, ground), 500);
  EXPECT_EQ(CountOther(away, 16, 100, 321, 301, ground), 0);
  int differ = 0;
  for (int y = 100; y <= 300; ++y)
    for (int x = 16; x <= 320; ++x) differ += drawn.at(x, y) != back.at(x, y);
  EXPECT_EQ(differ, 0);
}

// Without work memory for the block the area is only cleared: the screen says so, names no slot and
// offers nothing to put back.
TEST(Tour, ASaveWithoutWorkMemorySaysThatNothingWasKept) {
  const Session s = Replay(TourScript(), "1");
  EXPECT_TRUE(
      InOrder(s.transcript, {kTitles[3], "text 1 22 Lib_areasave cleared it but had no memory to keep it."}))
      << s.transcript;
  EXPECT_EQ(StartingWith(s.transcript, "text 1 22 Lib_areasave took it away"), "");
  EXPECT_EQ(StartingWith(s.transcript, "button 420 450  RESTORE "), "");
}

}  // namespace
