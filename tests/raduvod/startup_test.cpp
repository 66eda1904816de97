// Start-up that cannot go on: each stops the process with a message that says what to change.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "session.h"
#include "system_texts.h"

namespace {

using namespace device_test;

// A headless start with one setting more.
void start_with_setting(const std::string& name, const std::string& value) {
  start_headless("", {{name, value}});
}

// Starts the device from exactly this environment (no headless defaults added).
void start_from(std::map<std::string, std::string> vars) {
  // No display to open a window on, whatever the machine has: the window front end (where it is built)
  // gets a video driver that does not exist.
  setenv("SDL_VIDEODRIVER", "raduvod-test-none", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  environment() = std::move(vars);
  register_host();
  DLL_InitSystem();
}

// ---- bad settings name the variable and the value ----

TEST(StartupDeath, BadSettingNamesVariableAndValue) {
  struct Case {
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"RADUVOD_LANG", "fr"}, {"RADUVOD_WORKMEM", "16Q"}, {"RADUVOD_SCALE", "0"}, {"RADUVOD_VIDEO", "tty"}};
  for (const Case& c : cases) {
    std::string pattern = std::string("raduvod: ") + c.name + "=\"" + c.value + "\" is not valid";
    std::map<std::string, std::string> vars = {{c.name, c.value}};
    EXPECT_EXIT(start_headless("", vars), ::testing::ExitedWithCode(1), pattern) << c.name;
  }
}

TEST(StartupDeath, HeadlessWithoutAScript) {
  std::map<std::string, std::string> vars = {{"RADUVOD_VIDEO", "headless"}};
  EXPECT_EXIT(start_from(vars), ::testing::ExitedWithCode(1), "RADUVOD_INPUT");
}

// ---- the script: malformed lines and a missing file ----

TEST(StartupDeath, MalformedScriptLineNamesFileLineAndForm) {
  std::string script = scratch("bad.txt");
  write_file(script, "move 1 1\n\n# fine so far\npress 3 10 10\n");
  EXPECT_EXIT(start_with_setting("RADUVOD_INPUT", script), ::testing::ExitedWithCode(1),
              "bad.txt:4: expected press 1 X Y or press 2 X Y");
  // A script too long to be read whole at once is read as a stream, and checked as closely.
  std::string script_long = scratch("long-bad.txt");
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "idle 0  # a comment that makes the script longer than 64 KB\n";
  write_file(script_long, text + "move 1\n");
  EXPECT_EXIT(start_with_setting("RADUVOD_INPUT", script_long), ::testing::ExitedWithCode(1),
              "long-bad.txt:3001: expected move X Y");
}

TEST(StartupDeath, MissingScript) {
  EXPECT_EXIT(start_with_setting("RADUVOD_INPUT", "/nonexistent/events.txt"), ::testing::ExitedWithCode(1),
              "cannot read the script /nonexistent/events.txt");
  EXPECT_EXIT(start_with_setting("RADUVOD_INPUT", scratch_folder()), ::testing::ExitedWithCode(1),
              "cannot read the script .*: Is a directory");
}

// ---- the font ----

TEST(StartupDeath, MissingFontNamesTheFileAndThePackage) {
  EXPECT_EXIT(start_with_setting("RADUVOD_FONT", "/nonexistent/font.hex"), ::testing::ExitedWithCode(1),
              "cannot read the font /nonexistent/font.hex.*Debian package unifont");
}

TEST(StartupDeath, FontThatIsNotAFont) {
  std::string font = scratch("junk.hex");
  write_file(font, "this is not hex\n");
  EXPECT_EXIT(start_with_setting("RADUVOD_FONT", font), ::testing::ExitedWithCode(1),
              "RADUVOD_FONT: the font .*junk.hex is not usable");
  write_file(font, "0041:" + std::string(32, '0') + "\r\n\r\n0042\r\n");
  EXPECT_EXIT(start_with_setting("RADUVOD_FONT", font), ::testing::ExitedWithCode(1),
              "RADUVOD_FONT: the font .*junk.hex is not usable: line 3: no ':'");
}

TEST(StartupDeath, FontLargerThanTheBoundIsRefusedBeforeItsLinesAreRead) {
  // A sparse file of one byte more than the bound, whose first line is malformed: its size says enough.
  std::string font = scratch("huge.hex");
  write_file(font, "not a glyph\n");
  ASSERT_EQ(::truncate(font.c_str(), (off_t{64} << 20) + 1), 0);
  EXPECT_EXIT(start_with_setting("RADUVOD_FONT", font), ::testing::ExitedWithCode(1),
              "RADUVOD_FONT: the font .*huge.hex is larger than 67108864 bytes");
  std::remove(font.c_str());
}

// ---- the front end ----

TEST(StartupDeath, WithoutAWindowSaysHowToRunHeadless) {
  std::map<std::string, std::string> vars = {{"RADUVOD_FONT", block_font_path()}, {"DISPLAY", ""}};
  EXPECT_EXIT(start_from(vars), ::testing::ExitedWithCode(1),
              "no window can be opened.*RADUVOD_VIDEO=headless.*RADUVOD_INPUT");
}

TEST(StartupDeath, TranscriptThatCannotBeOpened) {
  EXPECT_EXIT(start_with_setting("RADUVOD_TRANSCRIPT", "/nonexistent/t.txt"), ::testing::ExitedWithCode(1),
              "RADUVOD_TRANSCRIPT: cannot open /nonexistent/t.txt");
}

// The glyphs are kept under the home's cache folder unless RADUVOD_FONT_CACHE is set empty.
TEST(Startup, FontCacheUnderTheHomeUnlessTurnedOff) {
  namespace fs = std::filesystem;
  for (const bool off : {false, true}) {
    const std::string home = scratch(off ? "home-off" : "home");
    fs::remove_all(home);
    fs::create_directories(home);
    std::map<std::string, std::string> vars = {{"HOME", home}};
    if (off) vars["RADUVOD_FONT_CACHE"] = "";
    start_headless("", vars);
    EXPECT_EQ(finish(), 0);
    std::vector<std::string> kept;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(home, ec))
      if (e.is_regular_file()) kept.push_back(e.path().parent_path().string());
    EXPECT_EQ(kept, off ? std::vector<std::string>{} : std::vector<std::string>{home + "/.cache/ovaldemo"});
    fs::remove_all(home);
  }
}

// The real font, where it is installed: the default path needs no setting.
TEST(Startup, DefaultFontLoadsWhenInstalled) {
  FILE* f = std::fopen("/usr/share/unifont/unifont_jp.hex", "r");
  if (f == nullptr) GTEST_SKIP() << "unifont is not installed";
  std::fclose(f);
  start_with_setting("RADUVOD_FONT", "/usr/share/unifont/unifont_jp.hex");
  EXPECT_EQ(low32(user(326)), 512);
  EXPECT_EQ(low32(user(403, {1, 1, addr(TEXT_CONFIRM_BUTTON)})), 0);
  DLL_FinishSystem(0);
}

}  // namespace
