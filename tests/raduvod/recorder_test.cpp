// The recorder: the script it writes replays as the reports it was given, however long an idle ran.
#include "raduvod/recorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "raduvod/script.h"
#include "tests/support/scratch_folder.h"

namespace {

using raduvod::InputRecorder;
using raduvod::MouseReport;
using Kind = raduvod::ScriptEvent::Kind;

std::string Recorded(const std::vector<MouseReport>& reports) {
  const auto folder = scratch_folder::Make("recorder-test");
  const std::string path = folder.path + "/record.txt";
  {
    InputRecorder recorder;
    std::string error;
    EXPECT_TRUE(recorder.open(path, &error)) << error;
    for (const MouseReport& r : reports) recorder.report(r);
    recorder.close();
    EXPECT_FALSE(recorder.failed());
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A window left alone for a long time gathers more idle reports than one line may say: the idle comes out
// in lines the script reader takes, and their sum is the idle.
TEST(Recorder, LongIdlesAreSplitIntoLinesTheReaderTakes) {
  const std::int64_t idle = 5'000'000'000;
  const std::string text = Recorded({{10, 20, 0}, {10, 20, 0, idle}, {10, 20, 1}, {10, 20, 0, 3}});
  std::string error;
  const auto events = raduvod::parse_script(text, "record", &error);
  ASSERT_TRUE(events) << error << "\n" << text;
  std::int64_t sum = 0;
  int idles = 0;
  for (const auto& e : *events) {
    if (e.kind != Kind::kIdle) continue;
    ++idles;
    sum += e.count;
  }
  EXPECT_EQ(sum, idle + 3);
  EXPECT_EQ(idles, 4);  // three for the long one, one after the press
  EXPECT_NE(text.find("move 10 20\nidle 2147483647\nidle 2147483647\nidle 705032706\npress 1 10 20\nidle 3\n"),
            std::string::npos)
      << text;
}

}  // namespace
