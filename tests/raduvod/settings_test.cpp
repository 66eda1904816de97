// The RADUVOD_* settings: good values are taken, every bad one is refused with its variable and value.
#include "raduvod/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "tests/support/scratch_folder.h"

namespace {

using raduvod::Settings;

// The device's two front ends.
constexpr std::string_view kFrontends[] = {"window", "headless"};
// Fixes the list of front ends, so that a test passes only its variables. An empty result means
// the settings were refused, and error then says why.
std::optional<Settings> read_settings(const raduvod::Getenv& getenv, std::string* error) {
  return raduvod::read_settings(getenv, kFrontends, error);
}

struct Env {
  std::map<std::string, std::string> vars;
  // The function returned keeps a pointer to this Env, so the Env must outlive it. It looks into
  // vars at each call, and a variable changed between two reads is therefore seen.
  raduvod::Getenv getenv() const {
    return [this](const char* name) -> std::optional<std::string> {
      auto it = vars.find(name);
      // Unset and set to empty are different answers: an unset RADUVOD_FONT gives the default
      // path, while an empty one is refused.
      if (it == vars.end()) return std::nullopt;
      return it->second;
    };
  }
};

// ---- defaults and accepted values ----

TEST(Settings, DefaultsWhenNothingIsSet) {
  Env env;
  std::string error;
  auto s = read_settings(env.getenv(), &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->video, "");
  // 16 shifted by 20 bits is 16777216 bytes, or 16 MiB.
  EXPECT_EQ(s->work_memory, 16u << 20);
  EXPECT_FALSE(s->japanese);
  EXPECT_EQ(s->font, "/usr/share/unifont/unifont_jp.hex");
  EXPECT_TRUE(s->capture.empty() && s->capture_dir.empty() && s->transcript.empty() &&
              s->refused_requests.empty());
}

// Sets many variables at once, so it also shows that these values do not exclude one another. The
// capture folder is /tmp because a folder that does not exist is refused.
TEST(Settings, AcceptedValues) {
  Env env{{{"RADUVOD_VIDEO", "headless"},
           {"RADUVOD_INPUT", "-"},
           {"RADUVOD_CAPTURE", "out.png"},
           {"RADUVOD_CAPTURE_DIR", "/tmp"},
           {"RADUVOD_TRANSCRIPT", "-"},
           {"RADUVOD_LANG", "ja"},
           {"RADUVOD_SCALE", "3"},
           {"RADUVOD_WORKMEM", "64K"},
           {"RADUVOD_WORKMEM_FAIL", "2,5"},
           {"RADUVOD_FONT", "/tmp/f.hex"}}};
  std::string error;
  auto s = read_settings(env.getenv(), &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->video, "headless");
  EXPECT_EQ(s->input, "-");
  EXPECT_EQ(s->capture, "out.png");
  EXPECT_EQ(s->capture_dir, "/tmp");
  EXPECT_TRUE(s->japanese);
  EXPECT_EQ(s->scale, 3);
  // The suffix K multiplies by 1024: 64 * 1024 = 65536.
  EXPECT_EQ(s->work_memory, 65536u);
  EXPECT_EQ(s->refused_requests, (std::vector<std::uint64_t>{2, 5}));
  EXPECT_EQ(s->font, "/tmp/f.hex");
}

TEST(Settings, WorkMemoryZeroRefusesEverythingButIsValid) {
  Env env{{{"RADUVOD_WORKMEM", "0"}}};
  std::string error;
  auto s = read_settings(env.getenv(), &error);
  ASSERT_TRUE(s) << error;
  // Zero must come through as a real value and not fall back to the 16 MiB default.
  EXPECT_EQ(s->work_memory, 0u);
}

// The cache folder: the setting, else the base folders; empty (set so, or without a home) for none.
TEST(Settings, FontCacheFolder) {
  struct Case {
    std::map<std::string, std::string> vars;
    const char* folder;
  };
  // The rows go through the order of choice. An XDG_CACHE_HOME that is relative or empty counts as
  // unset, so "rel" with the home /home/u still gives /home/u/.cache/ovaldemo. A HOME that is
  // relative or empty gives no folder at all. RADUVOD_FONT_CACHE is taken as it stands, without
  // "ovaldemo" added, and need not exist yet; set to empty, it wins over a usable XDG_CACHE_HOME.
  const Case cases[] = {
      {{{"HOME", "/home/u"}}, "/home/u/.cache/ovaldemo"},
      {{{"XDG_CACHE_HOME", "/var/c"}, {"HOME", "/home/u"}}, "/var/c/ovaldemo"},
      {{{"XDG_CACHE_HOME", "rel"}, {"HOME", "/home/u"}}, "/home/u/.cache/ovaldemo"},
      {{{"XDG_CACHE_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.cache/ovaldemo"},
      {{{"RADUVOD_FONT_CACHE", "/nonexistent/glyphs"}, {"HOME", "/home/u"}}, "/nonexistent/glyphs"},
      {{{"RADUVOD_FONT_CACHE", ""}, {"XDG_CACHE_HOME", "/var/c"}}, ""},
      {{}, ""},
      {{{"HOME", ""}}, ""},
      {{{"HOME", "home"}}, ""},
  };
  for (const Case& c : cases) {
    Env env{c.vars};
    std::string error;
    auto s = read_settings(env.getenv(), &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->font_cache, c.folder) << ::testing::PrintToString(c.vars);
  }
}

// The first locale variable that is set and not empty decides; RADUVOD_LANG overrides them all.
TEST(Settings, LanguageFromTheLocale) {
  struct Case {
    std::map<std::string, std::string> vars;
    bool japanese;
  };
  // The order is LC_ALL, LC_MESSAGES, LANG. With LC_ALL=C and LC_MESSAGES=ja_JP the first decides
  // and the answer is false; with LC_ALL empty the search goes on to LC_MESSAGES=ja and the answer
  // is true.
  const Case cases[] = {
      {{{"LANG", "ja_JP.UTF-8"}}, true},
      {{{"LANG", "en_US.UTF-8"}}, false},
      {{{"LC_MESSAGES", "ja_JP"}, {"LANG", "C"}}, true},
      {{{"LC_ALL", "C"}, {"LC_MESSAGES", "ja_JP"}}, false},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "ja"}}, true},
      {{{"LANG", "jazz"}}, true},  // ja* as stated: any locale name starting with ja
      {{{"RADUVOD_LANG", "en"}, {"LC_ALL", "ja_JP"}}, false},
      {{{"RADUVOD_LANG", "ja"}, {"LC_ALL", "C"}}, true},
  };
  for (const Case& c : cases) {
    Env env{c.vars};
    std::string error;
    auto s = read_settings(env.getenv(), &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->japanese, c.japanese) << ::testing::PrintToString(c.vars);
  }
}

// ---- refused values: the message names the variable and the value ----

TEST(Settings, BadValuesNameTheVariableAndTheValue) {
  struct Case {
    const char* name;
    const char* value;
  };
  // Rows sit just past a limit (scale 0 and 17, 17 image memories), carry stray characters ("2x",
  // "1,", " 4,4"), or overflow: the long row of nines is far beyond 64 bits. RADUVOD_LANG is
  // matched by case, so "JA" is refused although "ja" is taken.
  const Case cases[] = {
      {"RADUVOD_VIDEO", "sdl"},
      {"RADUVOD_VIDEO", ""},
      {"RADUVOD_LANG", "de"},
      {"RADUVOD_LANG", "JA"},
      {"RADUVOD_SCALE", "0"},
      {"RADUVOD_SCALE", "17"},
      {"RADUVOD_SCALE", "2x"},
      {"RADUVOD_SCALE", "-1"},
      {"RADUVOD_WORKMEM", "lots"},
      {"RADUVOD_WORKMEM", "-5"},
      {"RADUVOD_WORKMEM", "12T"},
      {"RADUVOD_WORKMEM", "65G"},
      {"RADUVOD_WORKMEM", "99999999999999999999999"},
      {"RADUVOD_WORKMEM", ""},
      {"RADUVOD_WORKMEM_FAIL", "0"},
      {"RADUVOD_WORKMEM_FAIL", "1,"},
      {"RADUVOD_WORKMEM_FAIL", "a"},
      {"RADUVOD_CAPTURE", ""},
      {"RADUVOD_CAPTURE_DIR", ""},
      {"RADUVOD_CAPTURE_DIR", "/nonexistent-folder"},
      {"RADUVOD_CAPTURE_DIR", "/etc/passwd"},  // a file, not a folder
      {"RADUVOD_TRANSCRIPT", ""},
      {"RADUVOD_FONT", ""},
      {"RADUVOD_MEMORIES", "4"},
      {"RADUVOD_MEMORIES", "17,0"},
      {"RADUVOD_MEMORIES", "0,17"},
      {"RADUVOD_MEMORIES", "-1,4"},
      {"RADUVOD_MEMORIES", "4,4,4"},
      {"RADUVOD_MEMORIES", " 4,4"},
      {"RADUVOD_MEMORIES", ","},
      {"RADUVOD_IMAGE", ""},
      {"RADUVOD_FONT_CACHE", "cache/ovaldemo"},  // relative
      {"RADUVOD_FONT_CACHE", "/etc/passwd"},     // a file, not a folder
  };
  for (const Case& c : cases) {
    // Each bad value stands alone in the environment, so no other variable can be the cause of the
    // refusal.
    Env env{{{c.name, c.value}}};
    std::string error;
    EXPECT_FALSE(read_settings(env.getenv(), &error)) << c.name << "=" << c.value;
    // Looks for the exact pair inside the message, for example RADUVOD_SCALE="17"; the words
    // around it are free to change.
    EXPECT_NE(error.find(std::string(c.name) + "=\"" + c.value + "\""), std::string::npos) << error;
  }
}

// A file the session writes (record, transcript, final capture) is never one it reads (the script, the
// font, the picture) nor another it writes: the script would be cut before it is read, or two outputs
// mixed in one file. The same file by another spelling counts.
TEST(Settings, AFileWrittenIsNoFileReadAndNoOtherFileWritten) {
  const auto folder = scratch_folder::Make("settings-test");
  const std::string script = folder.path + "/script.txt";
  std::FILE* f = std::fopen(script.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  const std::string script_again = folder.path + "/./script.txt";
  struct Case {
    std::map<std::string, std::string> vars;
    std::string said;  // empty: accepted
  };
  const Case cases[] = {
      {{{"RADUVOD_INPUT", script}, {"RADUVOD_RECORD", script}},
       "RADUVOD_RECORD=\"" + script + "\" is not valid: expected a file other than RADUVOD_INPUT's"},
      {{{"RADUVOD_INPUT", script}, {"RADUVOD_TRANSCRIPT", script_again}},
       "RADUVOD_TRANSCRIPT=\"" + script_again + "\" is not valid: expected a file other than RADUVOD_INPUT's"},
      {{{"RADUVOD_INPUT", script}, {"RADUVOD_CAPTURE", script}}, "expected a file other than RADUVOD_INPUT's"},
      {{{"RADUVOD_RECORD", "out.txt"}, {"RADUVOD_TRANSCRIPT", "./out.txt"}},
       "RADUVOD_TRANSCRIPT=\"./out.txt\" is not valid: expected a file other than RADUVOD_RECORD's"},
      {{{"RADUVOD_FONT", "f.hex"}, {"RADUVOD_CAPTURE", "f.hex"}}, "expected a file other than RADUVOD_FONT's"},
      {{{"RADUVOD_IMAGE", "p.png"}, {"RADUVOD_CAPTURE", "p.png"}}, "expected a file other than RADUVOD_IMAGE's"},
      {{{"RADUVOD_INPUT", "-"}, {"RADUVOD_TRANSCRIPT", "-"}, {"RADUVOD_RECORD", "r.txt"}}, ""},
      {{{"RADUVOD_RECORD", "/dev/null"}, {"RADUVOD_TRANSCRIPT", "/dev/null"}}, ""},
      {{{"RADUVOD_INPUT", script}, {"RADUVOD_RECORD", "r.txt"}, {"RADUVOD_TRANSCRIPT", "t.txt"}}, ""},
  };
  for (const Case& c : cases) {
    Env env{c.vars};
    env.vars.emplace("RADUVOD_VIDEO", "headless");
    env.vars.emplace("RADUVOD_INPUT", "s.txt");
    std::string error;
    auto s = read_settings(env.getenv(), &error);
    if (c.said.empty()) {
      EXPECT_TRUE(s.has_value()) << error;
    } else {
      EXPECT_FALSE(s.has_value()) << c.said;
      EXPECT_NE(error.find(c.said), std::string::npos) << error;
    }
  }
}

// The value is the number of gray memories, a comma, then the number of binary ones. Both run from
// 0 to 16, each independent of the other, and a leading zero is allowed: "07,3" gives 7 and 3.
TEST(Settings, ImageMemoriesFromNoneToAll) {
  struct Case {
    const char* value;  // null: not set
    int gray, binary;
  } cases[] = {{nullptr, 4, 4}, {"0,0", 0, 0},   {"16,16", 16, 16},
               {"1,0", 1, 0},   {"0,16", 0, 16}, {"07,3", 7, 3}};
  for (const Case& c : cases) {
    Env env;
    // A null value leaves the variable out altogether, which gives the default of 4 and 4; an
    // empty string would be a value of its own.
    if (c.value) env.vars["RADUVOD_MEMORIES"] = c.value;
    std::string error;
    auto s = read_settings(env.getenv(), &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->gray_memories, c.gray) << (c.value ? c.value : "unset");
    EXPECT_EQ(s->binary_memories, c.binary) << (c.value ? c.value : "unset");
  }
}

// With "0,4" there is no gray memory to hold the picture. The fault lies in the two variables
// together, so the message has to name both with their values.
TEST(Settings, APictureNeedsGrayMemoryZero) {
  Env env{{{"RADUVOD_IMAGE", "photo.png"}, {"RADUVOD_MEMORIES", "0,4"}}};
  std::string error;
  EXPECT_FALSE(read_settings(env.getenv(), &error));
  EXPECT_NE(error.find("RADUVOD_IMAGE=\"photo.png\""), std::string::npos) << error;
  EXPECT_NE(error.find("RADUVOD_MEMORIES=\"0,4\""), std::string::npos) << error;
  // One gray memory is enough, and no binary one is needed. The same Env is read again, with only
  // this variable changed.
  env.vars["RADUVOD_MEMORIES"] = "1,0";
  auto s = read_settings(env.getenv(), &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->image, "photo.png");
}

// The message must name the variable that is missing, not the one that was set. With no variables
// at all the settings are accepted, so it is the choice of headless that makes the script
// necessary.
TEST(Settings, HeadlessNeedsAScript) {
  Env env{{{"RADUVOD_VIDEO", "headless"}}};
  std::string error;
  EXPECT_FALSE(read_settings(env.getenv(), &error));
  EXPECT_NE(error.find("RADUVOD_INPUT"), std::string::npos) << error;
}

}  // namespace
