// Whole sessions of the program: each test replays a script with the headless front end in a fresh
// folder and checks the exit status, the transcript of everything written to the display, and the PNG
// captures.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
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
  int status = -1;  // exit status, or -1 when the program did not exit by itself
  std::string dir;  // where it ran: transcript.txt, final.png, stderr.txt and its own captures
  std::string transcript;
  std::string errors;
  std::shared_ptr<void> cleanup;  // removes dir unless the test has failed
};

// Runs the program on a script (a file, or the text of one) with the settings given on top of the
// headless ones.
Session Replay(const std::string& script_file,
               const std::vector<std::pair<std::string, std::string>>& extra = {}) {
  Session s;
  scratch_folder::Folder folder = scratch_folder::Make("ovaldemo-e2e");
  if (folder.path.empty()) return s;
  s.dir = folder.path;
  s.cleanup = std::move(folder.cleanup);
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(s.dir.c_str()) != 0) _exit(126);
    for (const char* name : {"RADUVOD_RECORD", "RADUVOD_WORKMEM", "RADUVOD_WORKMEM_FAIL", "RADUVOD_SCALE"})
      unsetenv(name);
    setenv("RADUVOD_VIDEO", "headless", 1);
    setenv("RADUVOD_INPUT", script_file.c_str(), 1);
    setenv("RADUVOD_TRANSCRIPT", (s.dir + "/transcript.txt").c_str(), 1);
    setenv("RADUVOD_CAPTURE", (s.dir + "/final.png").c_str(), 1);
    setenv("RADUVOD_LANG", "en", 1);
    for (const auto& [name, value] : extra) setenv(name.c_str(), value.c_str(), 1);
    if (!freopen("stderr.txt", "w", stderr) || !freopen("stdout.txt", "w", stdout)) _exit(126);
    execl(OVALDEMO_EXE, OVALDEMO_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }
  int wstatus = 0;
  if (child > 0 && waitpid(child, &wstatus, 0) == child && WIFEXITED(wstatus))
    s.status = WEXITSTATUS(wstatus);
  s.transcript = ReadFile(s.dir + "/transcript.txt");
  s.errors = ReadFile(s.dir + "/stderr.txt");
  return s;
}

Session ReplayText(const std::string& script,
                   const std::vector<std::pair<std::string, std::string>>& extra = {}) {
  char path[] = "/tmp/ovaldemo-script-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0 || write(fd, script.data(), script.size()) != static_cast<ssize_t>(script.size())) {
    ADD_FAILURE() << "cannot write the script";
  }
  if (fd >= 0) close(fd);
  Session s = Replay(path, extra);
  unlink(path);
  return s;
}

const std::string kBar =
    "button 0 0  SET DOTS \n"
    "button 95 0    EXEC   \n"
    "button 380 0  HELP \n"
    "button 445 0  QUIT \n";
const std::string kJapaneseBar = std::string("button 0 0 ") + TEXT_MENU_SET_DOTS_UTF8 + "\n" +  //
                                 "button 95 0 " + TEXT_MENU_EXEC_UTF8 + "\n" +                  //
                                 "button 380 0 " + TEXT_MENU_HELP_UTF8 + "\n" +                 //
                                 "button 445 0 " + TEXT_MENU_QUIT_UTF8 + "\n";
const std::string kHelp = std::string("text 10 8 ") + TEXT_HELP_HEADING_UTF8 + "\n" +  //
                          "text 11 10 " + TEXT_HELP_LINE_1_UTF8 + "\n" +               //
                          "text 11 12 " + TEXT_HELP_LINE_2_UTF8 + "\n";
const std::string kConfirm = "button 430 0 " TEXT_CONFIRM_BUTTON_UTF8 "\n";

// The three result lines of the transcript with the values as they are to show.
std::string ResultLines(double cx, double cy, double major, double minor, double tilt) {
  char text[3][128];
  std::snprintf(text[0], sizeof text[0], TEXT_RESULT_CENTRE_UTF8, cx, cy);
  std::snprintf(text[1], sizeof text[1], TEXT_RESULT_AXES_UTF8, major, minor);
  std::snprintf(text[2], sizeof text[2], TEXT_RESULT_TILT_UTF8, tilt);
  return std::string("text 1 28 ") + text[0] + "\ntext 1 29 " + text[1] + "\ntext 1 30 " + text[2] + "\n";
}

// ---- the tilted half ellipse: transcript and pictures ----

TEST(Session, TiltedHalfEllipseIsFittedDrawnAndPrinted) {
  const Session s = Replay(kExamples + "/tilted.txt");
  ASSERT_EQ(s.status, 0) << s.errors;
  EXPECT_EQ(s.transcript, kBar + kBar + ResultLines(256.0, 240.1, 100.4, 49.5, 29.8) + kConfirm + kBar);

  // While the result is shown: the ellipse through the drawing words (centre (255, 240), semi-axes 100
  // and 49, direction 508/1024, 888/1024) and the cross at its centre.
  Picture shown;
  ASSERT_TRUE(ReadPng(s.dir + "/tilted-result.png", &shown));
  ASSERT_EQ(shown.width, 512);
  ASSERT_EQ(shown.height, 480);
  const uint32_t ground = shown.at(10, 300);
  const uint32_t dot = shown.at(343, 290);
  const uint32_t cross = shown.at(255, 240);
  EXPECT_NE(dot, ground);
  EXPECT_NE(cross, ground);
  for (int d = -3; d <= 3; ++d) {
    EXPECT_EQ(shown.at(255 + d, 240), cross) << d;
    EXPECT_EQ(shown.at(255, 240 + d), cross) << d;
  }
  EXPECT_EQ(shown.at(259, 240), ground);
  EXPECT_EQ(shown.at(255, 236), ground);
  EXPECT_EQ(shown.at(255, 262), ground);  // inside the ellipse, off the cross
  const double c = 888 / 1024.0, sn = 508 / 1024.0;
  auto near_colour = [](const Picture& p, int x, int y, uint32_t colour) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (p.at(x + dx, y + dy) == colour) return true;
    return false;
  };
  std::vector<std::pair<int, int>> ellipse;
  for (int k = 0; k < 72; ++k) {
    const double phi = k * 2 * M_PI / 72;
    ellipse.emplace_back(
        static_cast<int>(std::lround(255 + 100 * std::cos(phi) * c - 49 * std::sin(phi) * sn)),
        static_cast<int>(std::lround(240 + 100 * std::cos(phi) * sn + 49 * std::sin(phi) * c)));
  }
  for (const auto& [x, y] : ellipse) EXPECT_TRUE(near_colour(shown, x, y, dot)) << x << ", " << y;

  // After QUIT: the confirm button's clearing has removed the dots, the ellipse and the cross.
  Picture last;
  ASSERT_TRUE(ReadPng(s.dir + "/final.png", &last));
  EXPECT_EQ(last.at(343, 290), ground);
  EXPECT_EQ(last.at(255, 240), ground);
  for (const auto& [x, y] : ellipse) EXPECT_FALSE(near_colour(last, x, y, dot)) << x << ", " << y;
}

TEST(Session, ResultLinesAndConfirmButtonAreTheSameInBothLanguages) {
  const Session s = Replay(kExamples + "/tilted.txt", {{"RADUVOD_LANG", "ja"}});
  ASSERT_EQ(s.status, 0) << s.errors;
  EXPECT_EQ(s.transcript, kJapaneseBar + kJapaneseBar + ResultLines(256.0, 240.1, 100.4, 49.5, 29.8) +
                              kConfirm + kJapaneseBar);
}

// ---- dot entry ----

TEST(Session, FewerThanFiveDotsAskForMoreAndEntryGoesOn) {
  const Session s = Replay(kExamples + "/too-few.txt");
  ASSERT_EQ(s.status, 0) << s.errors;
  EXPECT_EQ(s.transcript, kBar +
                              "msgbox 70 200 CANCEL err!\n"
                              "msgbox 70 200 " TEXT_TOO_FEW_DOTS_UTF8 "\n" +
                              kBar + ResultLines(256.0, 240.0, 100.0, 50.0, 360.0) + kConfirm + kBar);
}

TEST(Session, ThirtyTwoDotsEndEntryByThemselves) {
  // The press that follows the 32nd dot is EXEC on the menu again, not a dot.
  const Session s = Replay(kExamples + "/full-32.txt");
  ASSERT_EQ(s.status, 0) << s.errors;
  EXPECT_EQ(s.transcript, kBar + kBar + ResultLines(256.0, 250.0, 150.0, 79.9, 19.9) + kConfirm + kBar);
}

// ---- the menu ----

TEST(Session, ExecBeforeAnyDotShowsTheFitsCode) {
  const Session s = Replay(kExamples + "/exec-first.txt");
  ASSERT_EQ(s.status, 0) << s.errors;
  EXPECT_EQ(s.transcript, kBar + "text 1 30 Lib_fcalelps ERR! ( rtn = -1 )\n" + kConfirm + kBar);
}

TEST(Session, HelpInBothLanguages) {
  const Session english = Replay(kExamples + "/help.txt");
  ASSERT_EQ(english.status, 0) << english.errors;
  EXPECT_EQ(english.transcript, kBar + kHelp + kBar);

  const Session japanese = Replay(kExamples + "/help.txt", {{"RADUVOD_LANG", "ja"}});
  ASSERT_EQ(japanese.status, 0) << japanese.errors;
  EXPECT_EQ(japanese.transcript, kJapaneseBar + kHelp + kJapaneseBar);
}

TEST(Session, OnlyQuitEndsTheProgram) {
  // Presses beside the buttons and the second key do nothing; the script ending before QUIT is an error
  // of the replay, not an ordinary end.
  const Session unfinished = ReplayText("press 1 95 11\npress 1 445 11\npress 1 300 11\npress 2 47 11\n");
  EXPECT_NE(unfinished.status, 0);
  EXPECT_EQ(unfinished.transcript, kBar);

  const Session quit = ReplayText("press 1 95 11\npress 1 478 11\n");
  EXPECT_EQ(quit.status, 0) << quit.errors;
  EXPECT_EQ(quit.transcript, kBar);
}

}  // namespace
