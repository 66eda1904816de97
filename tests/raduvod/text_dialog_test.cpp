// Through the entries, headless: the console of functions 560 to 567, the segment of 366, and the prompt
// dialog of 1020 to 1053 with typed input from the script, its picture and its transcript lines.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "raduvod/core/display.h"
#include "session.h"

namespace {

using namespace device_test;

class TextAndDialogs : public ::testing::Test {
 protected:
  void TearDown() override { finish(); }
};

std::string u8s(const char8_t* s) { return reinterpret_cast<const char*>(s); }

void send(const std::string& cp932) {
  for (unsigned char c : cp932) user(563, {c});
}

int32_t* text_target_field() { return reinterpret_cast<int32_t*>(user(2) + 0x74); }

// ---- the console ----

TEST_F(TextAndDialogs, ConsoleShowsCodePage932AsUtf8AndCopiesLinesToTheTranscript) {
  const std::string transcript = scratch("console.txt");
  std::remove(transcript.c_str());
  start_headless("", {{"RADUVOD_TRANSCRIPT", transcript}});
  ::testing::internal::CaptureStdout();
  send("\x96\xBC\x91\x4F: \xB1\xB2 abc\n");  // code page 932 bytes of the line below
  send("\x94\xBC\x8A");  // the lead byte at the end waits across the flush of 561 for its trail byte
  EXPECT_EQ(user(561), 0);
  const std::string flushed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(flushed, u8s(u8"名前: ｱｲ abc\n半"));
  ::testing::internal::CaptureStdout();
  send("\x6D\x80\n");
  send("end");
  finish();  // the unfinished line ends at exit
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), u8s(u8"確\uFFFD\nend\n"));
  EXPECT_EQ(read_file(transcript), u8s(u8"console 名前: ｱｲ abc\nconsole 半確\uFFFD\nconsole end\n"));
}

TEST_F(TextAndDialogs, OpenStateIsKeptPerTargetAndTheSettingsNameTheTarget) {
  start_headless("");
  int32_t* target = text_target_field();
  *target = 100;
  EXPECT_EQ(user(567, {100}), 0);
  EXPECT_EQ(user(560), 0);
  EXPECT_EQ(user(567, {100}), 1);
  EXPECT_EQ(user(567, {101}), 0);
  *target = 101;  // a target chosen later is opened and closed by itself
  EXPECT_EQ(user(560), 0);
  EXPECT_EQ(user(561), 0);
  EXPECT_EQ(user(567, {101}), 0);
  EXPECT_EQ(user(567, {100}), 1);
  // 564 and 565 open and close a target named in their word.
  EXPECT_EQ(user(564, {7}), 0);
  EXPECT_EQ(user(567, {7}), 1);
  EXPECT_EQ(user(565, {7}), 0);
  EXPECT_EQ(user(567, {7}), 0);
  EXPECT_EQ(user(562), 0);
  // 566 sends the low byte of its second word and answers it.
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(user(566, {100, 0x141}), 0x41);
  EXPECT_EQ(user(562), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "A");
}

// ---- the segment ----

TEST_F(TextAndDialogs, SegmentInTheDrawingPlanesClipped) {
  const std::string shot = scratch("segment.png");
  start_headless("", {{"RADUVOD_CAPTURE", shot}});
  EXPECT_EQ(user(366, {10, 20, 40, 20, 1}), 0);
  EXPECT_EQ(user(366, {50, 60, 50, 30, -1}), 0);            // drawn upwards
  EXPECT_EQ(user(366, {-100000, 400, 600000, 400, 2}), 0);  // far ends, clipped
  EXPECT_EQ(user(366, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, -1}), 0);
  finish();
  const Probe probes[] = {
      {10, 20, raduvod::kColourValue1},   {40, 20, raduvod::kColourValue1},
      {41, 20, raduvod::kColourGround},   {50, 30, raduvod::kColourValue3},
      {50, 60, raduvod::kColourValue3},   {50, 61, raduvod::kColourGround},
      {0, 400, raduvod::kColourValue2},   {511, 400, raduvod::kColourValue2},
      {300, 300, raduvod::kColourValue3},
  };
  expect_pixels(shot, probes);
}

// ---- the prompt dialog ----

int32_t new_dialog(const char* prompt, int32_t x, int32_t y, int32_t option = 0) {
  const int32_t h = static_cast<int32_t>(user(1020));
  EXPECT_GT(h, 0);
  EXPECT_EQ(user(1030, {h, addr(prompt)}), 0);
  EXPECT_EQ(user(1022, {h, 9, 9, option, 0}), 0);
  EXPECT_EQ(user(1053, {h, x, y, 5, 5}), 0);
  return h;
}

TEST_F(TextAndDialogs, DialogTakesTypedTextUntilEnterAndPutsBackWhatWasUnder) {
  const std::string during = scratch("dialog_during.png"), after = scratch("dialog_after.png");
  const std::string transcript = scratch("dialog.txt");
  std::remove(transcript.c_str());
  start_headless(u8s(u8"type Bobx\n"
                     u8"key Backspace\n"
                     u8"move 300 300\n"  // the mouse may move while the dialog waits; its keys do nothing
                     u8"press 1 60 110\n"
                     u8"type  確認\n") +
                     capture_line(during) + "\nkey Enter\n",
                 {{"RADUVOD_TRANSCRIPT", transcript}, {"RADUVOD_CAPTURE", after}});
  user(359, {30, 90, 450, 200, 192, 1});  // something under the box
  const int32_t h = new_dialog("Your name?", 40, 100);
  EXPECT_EQ(user(1040, {h}), 0);
  char area[41];
  std::memset(area, '#', sizeof area);
  EXPECT_EQ(user(1051, {h, addr(area)}), 0);
  EXPECT_STREQ(area, "Bob \x8A\x6D\x94\x46");  // code page 932 bytes
  EXPECT_EQ(area[40], '#');
  EXPECT_EQ(user(1042, {h}), 0);
  EXPECT_EQ(user(1042, {h}), -1);  // not open any more
  EXPECT_EQ(user(1021, {h}), 0);
  EXPECT_EQ(user(1021, {h}), -1);
  finish();
  EXPECT_EQ(read_file(transcript), u8s(u8"dialog 40 100 Your name?\nanswer Bob 確認\n"));
  Image box, back;
  std::string error;
  ASSERT_TRUE(decode_png(during, &box, &error)) << error;
  ASSERT_TRUE(decode_png(after, &back, &error)) << error;
  // The box (348 x 65 from (40, 100)) in the interface plane; the cursor stays hidden.
  EXPECT_EQ(box.at(41, 101), raduvod::kColourInterface);
  EXPECT_EQ(box.at(387, 164), raduvod::kColourInterface);
  EXPECT_EQ(box.at(388, 164), raduvod::kColourValue1);
  EXPECT_EQ(box.at(40, 165), raduvod::kColourValue1);
  for (int y = 90; y <= 200; y += 2)
    for (int x = 30; x <= 450; x += 2) ASSERT_EQ(back.at(x, y), raduvod::kColourValue1) << x << "," << y;
}

TEST_F(TextAndDialogs, EscapeCancelsAndCharactersWithoutACodePage932FormAreRefused) {
  const std::string transcript = scratch("cancel.txt");
  std::remove(transcript.c_str());
  start_headless(u8s(u8"type a😀é b\nkey Tab\nkey Space\nkey Enter\ntype nothing\nkey Escape\n"),
                 {{"RADUVOD_TRANSCRIPT", transcript}});
  const int32_t h = new_dialog("Name?", 0, 0);
  char area[40];
  ASSERT_EQ(user(1040, {h}), 0);
  EXPECT_EQ(user(1051, {h, addr(area)}), 0);
  EXPECT_STREQ(area, "a b ");
  // Run again while it stays open: Escape leaves an empty text.
  EXPECT_EQ(user(1051, {h, addr(area)}), 1);
  EXPECT_STREQ(area, "");
  EXPECT_EQ(user(1021, {h}), 0);  // released while open: closed first
  finish();
  EXPECT_EQ(read_file(transcript), "dialog 0 0 Name?\nanswer a b \nanswer cancelled\n");
}

// Broken UTF-8 on a type line is not typed, and every character after it is.
TEST_F(TextAndDialogs, BrokenUtf8IsNotTypedAndEveryCharacterAfterItIs) {
  struct Case {
    const char* what;
    std::string typed;
    std::string answer;  // UTF-8, as the transcript shows it
  };
  const Case cases[] = {
      {"a two-byte sequence cut short", "A\xC3" "BC", "ABC"},
      {"a three-byte sequence cut short", "A\xE3\x81" "BC", "ABC"},
      {"a four-byte sequence cut short", "A\xF0\x9F\x98" "BC", "ABC"},
      {"a stray continuation byte", "A\x81" "BC", "ABC"},
      {"a sequence cut short by another", "\xE3\x81" + u8s(u8"あい"), u8s(u8"あい")},
      {"a sequence cut short by the line's end", "AB\xE3\x81", "AB"},
  };
  const std::string transcript = scratch("broken-utf8.txt");
  std::remove(transcript.c_str());
  std::string script, expected;
  for (const Case& c : cases) {
    script += "type " + c.typed + "\nkey Enter\n";
    expected += "dialog 0 0 Name?\nanswer " + c.answer + "\n";
  }
  start_headless(script, {{"RADUVOD_TRANSCRIPT", transcript}});
  char area[40];
  for (const Case& c : cases) {
    const int32_t h = new_dialog("Name?", 0, 0);
    ASSERT_EQ(user(1040, {h}), 0);
    EXPECT_EQ(user(1051, {h, addr(area)}), 0) << c.what;
    EXPECT_EQ(user(1021, {h}), 0);
  }
  finish();
  EXPECT_EQ(read_file(transcript), expected);
}

TEST_F(TextAndDialogs, AnswerStopsAtTheLongestAndTheAreaGetsAtMost39Bytes) {
  start_headless(std::string("type ") + std::string(45, 'z') + "\nkey Enter\ntype 12345678\nkey Enter\n");
  char area[41];
  std::memset(area, '#', sizeof area);
  int32_t h = new_dialog("Long", 10, 10);
  ASSERT_EQ(user(1040, {h}), 0);
  EXPECT_EQ(user(1051, {h, addr(area)}), 0);
  EXPECT_EQ(std::string(area), std::string(39, 'z'));
  EXPECT_EQ(area[40], '#');
  user(1021, {h});
  h = new_dialog("Short", 10, 10, 5);  // option 5: five bytes at most
  ASSERT_EQ(user(1040, {h}), 0);
  EXPECT_EQ(user(1051, {h, addr(area)}), 0);
  EXPECT_STREQ(area, "12345");
  user(1021, {h});
}

TEST_F(TextAndDialogs, DialogRefusalsAnswerMinusOneAndNeitherDrawNorWait) {
  const std::string transcript = scratch("refusals.txt");
  std::remove(transcript.c_str());
  start_headless("", {{"RADUVOD_TRANSCRIPT", transcript}});  // no input: any wait would end the run
  char area[40] = "kept";
  for (int32_t bad : {0, -1, 12345, INT32_MIN}) {
    EXPECT_EQ(user(1021, {bad}), -1);
    EXPECT_EQ(user(1022, {bad, 9, 9, 0, 0}), -1);
    EXPECT_EQ(user(1030, {bad, addr("x")}), -1);
    EXPECT_EQ(user(1040, {bad}), -1);
    EXPECT_EQ(user(1042, {bad}), -1);
    EXPECT_EQ(user(1051, {bad, addr(area)}), -1);
    EXPECT_EQ(user(1053, {bad, 0, 0, 5, 5}), -1);
  }
  const int32_t h = new_dialog("A prompt that is forty bytes long, quite", 165, 0);
  EXPECT_EQ(user(1040, {h}), -1);              // 348 wide from 165 reaches past 511
  EXPECT_EQ(user(1051, {h, addr(area)}), -1);  // not open
  EXPECT_EQ(user(1022, {h, 65, 9, 0, 0}), -1);
  EXPECT_EQ(user(1053, {h, 0, 0, -1, 5}), -1);
  EXPECT_EQ(user(1053, {h, 164, 415, 5, 5}), 0);
  EXPECT_EQ(user(1040, {h}), 0);
  EXPECT_EQ(user(1040, {h}), 0);                  // already open
  EXPECT_EQ(user(1051, {h, 0}), -1);              // no area
  EXPECT_EQ(user(1030, {h, addr("other")}), -1);  // no changes while open
  EXPECT_EQ(user(1053, {h, 0, 0, 5, 5}), -1);
  // One dialog open at a time.
  const int32_t second = new_dialog("second", 0, 0);
  EXPECT_EQ(user(1040, {second}), -1);
  EXPECT_STREQ(area, "kept");
  // A bounded number alive at once.
  int32_t more[8];
  int made = 0;
  for (int32_t& m : more) {
    m = static_cast<int32_t>(user(1020));
    if (m > 0) ++made;
  }
  EXPECT_EQ(made, 6);  // two are alive already
  EXPECT_EQ(more[6], -1);
  EXPECT_EQ(more[7], -1);
  finish();
  EXPECT_EQ(read_file(transcript), "dialog 164 415 A prompt that is forty bytes long, quite\n");
}

TEST_F(TextAndDialogs, TypedInputIsRecordedAndReplays) {
  const std::string record = scratch("typed_record.txt");
  start_headless(u8s(u8"idle 2\ntype  Ann 名\nkey Backspace\nkey Enter\n"), {{"RADUVOD_RECORD", record}});
  const int32_t h = new_dialog("Who?", 20, 20);
  ASSERT_EQ(user(1040, {h}), 0);
  char area[40];
  EXPECT_EQ(user(1051, {h, addr(area)}), 0);
  EXPECT_STREQ(area, " Ann ");
  user(1021, {h});
  finish();
  const std::string script = read_file(record);
  EXPECT_NE(script.find(u8s(u8"idle 2\ntype  Ann 名\nkey Backspace\nkey Enter\n")), std::string::npos)
      << script;
  start_headless(script);
  const int32_t again = new_dialog("Who?", 20, 20);
  ASSERT_EQ(user(1040, {again}), 0);
  EXPECT_EQ(user(1051, {again, addr(area)}), 0);
  EXPECT_STREQ(area, " Ann ");
  user(1021, {again});
}

}  // namespace
