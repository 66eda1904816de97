// The prompt dialog's model: its layout words and geometry, the answer as it is typed, the answer area,
// and the table of live dialogs behind their handles.
#include "raduvod/core/prompt_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace raduvod {
namespace {

void expect_rect(const Rect& r, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  EXPECT_EQ(r.x0, x0);
  EXPECT_EQ(r.y0, y0);
  EXPECT_EQ(r.x1, x1);
  EXPECT_EQ(r.y1, y1);
}

// ---- layout ----

TEST(PromptDialog, GeometryFromTheLayoutWords) {
  // The library's words: margins 9 and 9, option 0, gap 5 and padding 5.
  PromptDialog d;
  d.set_prompt("Your name?");
  ASSERT_TRUE(d.set_layout(9, 9, 0, 0));
  ASSERT_TRUE(d.place(10, 20, 5, 5));
  EXPECT_EQ(d.longest(), 39);
  // The field holds 39 cells and one for the caret, padded by 5: 330 x 26. The box adds the margins,
  // the prompt's row and the gap: 348 x 65.
  expect_rect(d.field(), 19, 50, 348, 75);
  expect_rect(d.box(), 10, 20, 357, 84);
  EXPECT_EQ(d.prompt_x(), 19);
  EXPECT_EQ(d.prompt_y(), 29);
  EXPECT_EQ(d.answer_x(), 24);
  EXPECT_EQ(d.answer_y(), 55);
}

TEST(PromptDialog, ALongPromptWidensTheBoxAndIsReadToFortyBytesAtMost) {
  char prompt[PromptDialog::kPromptLimit];  // no NUL within: nothing past it may be read
  std::memset(prompt, 'p', sizeof prompt);
  PromptDialog d;
  d.set_prompt(prompt);
  EXPECT_EQ(d.prompt(), std::string(40, 'p'));
  d.set_layout(9, 9, 5, 0);
  d.place(0, 0, 5, 5);
  expect_rect(d.box(), 0, 0, 18 + 320 - 1, 64);
  d.set_prompt(nullptr);
  EXPECT_EQ(d.prompt(), "");
}

TEST(PromptDialog, LayoutWordsOutsideTheirRangeAreRefused) {
  PromptDialog d;
  ASSERT_TRUE(d.set_layout(4, 6, 12, 0));
  ASSERT_TRUE(d.place(30, 40, 2, 3));
  const Rect before = d.box();
  for (int32_t bad : {-1, 65, INT32_MIN}) {
    EXPECT_FALSE(d.set_layout(bad, 9, 5, 0)) << bad;
    EXPECT_FALSE(d.set_layout(9, bad, 5, 0)) << bad;
    EXPECT_FALSE(d.place(0, 0, bad, 5)) << bad;
    EXPECT_FALSE(d.place(0, 0, 5, bad)) << bad;
  }
  expect_rect(d.box(), before.x0, before.y0, before.x1, before.y1);
  EXPECT_EQ(d.longest(), 12);
  // The longest answer: 1 to 39 as given, anything else 39.
  const std::pair<int32_t, int32_t> longest[] = {{1, 1}, {39, 39}, {0, 39}, {40, 39}, {-3, 39}};
  for (auto [word, expected] : longest) {
    ASSERT_TRUE(d.set_layout(9, 9, word, 0));
    EXPECT_EQ(d.longest(), expected) << word;
  }
}

TEST(PromptDialog, OnlyABoxWhollyOnTheDisplayFits) {
  PromptDialog d;
  d.set_layout(9, 9, 0, 0);
  EXPECT_TRUE(d.fits_display());  // not placed: centred
  const Rect centred = d.box();
  EXPECT_EQ(centred.x0 + centred.x1, kDisplayWidth - 1 - (kDisplayWidth - centred.width()) % 2);
  struct Case {
    int32_t x, y;
    bool fits;
  };
  const Case cases[] = {
      {0, 0, true},   {164, 415, true}, {165, 0, false},       {0, 416, false},
      {-1, 0, false}, {0, -1, false},   {INT32_MAX, 0, false}, {INT32_MIN, INT32_MIN, false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(d.place(c.x, c.y, 5, 5));
    EXPECT_EQ(d.fits_display(), c.fits) << c.x << " " << c.y;
  }
}

// ---- typing ----

TEST(PromptDialog, TypedCharactersAreCheckedAndCounted) {
  PromptDialog d;
  d.set_layout(9, 9, 5, 0);
  struct Step {
    std::string ch;
    bool taken;
  };
  const Step steps[] = {
      {"A", true},         {"\xB1", true},   // ASCII, half-width katakana
      {"\t", false},       {"\x7F", false},  // control characters
      {"\x80", false},     {"\x8A", false},  // no character, a lead byte alone
      {"\x8A\x20", false}, {"abc", false},
      {"", false},         {"\x85\x40", false},  // a pair the code page leaves empty
      {"\x8A\x6D", true},                        // a two-byte character: 4 bytes now
      {"\x94\x46", false},                       // would make 6 of 5
      {"z", true},         {"!", false},         // full
  };
  for (const Step& s : steps) EXPECT_EQ(d.type(s.ch), s.taken) << s.ch;
  EXPECT_EQ(d.answer(), "A\xB1\x8A\x6Dz");
  EXPECT_TRUE(d.backspace());
  EXPECT_TRUE(d.backspace());  // the two-byte character goes whole
  EXPECT_EQ(d.answer(), "A\xB1");
  EXPECT_TRUE(d.type("\x94\x46"));
  EXPECT_EQ(d.answer(), "A\xB1\x94\x46");
  d.clear_answer();
  EXPECT_FALSE(d.backspace());
  EXPECT_EQ(d.answer(), "");
}

TEST(PromptDialog, AnswerAreaGetsAtMostThirtyNineBytesAndANul) {
  PromptDialog d;
  d.set_layout(9, 9, 0, 0);
  for (int i = 0; i < 45; ++i) d.type(i % 2 ? "b" : "a");
  EXPECT_EQ(d.answer().size(), 39u);
  char area[PromptDialog::kAnswerArea + 1];
  std::memset(area, '#', sizeof area);
  d.write_answer(area, false);
  EXPECT_EQ(std::string(area), d.answer());
  EXPECT_EQ(area[40], '#');  // the byte past the area
  d.write_answer(area, true);
  EXPECT_EQ(area[0], '\0');
  EXPECT_EQ(area[1], 'b');  // a cancelled answer writes only the empty text
  d.write_answer(nullptr, false);
}

// ---- handles ----

TEST(DialogTable, HandlesAreBoundedAndNotGivenTwice) {
  DialogTable t;
  std::int32_t handles[DialogTable::kMaxAlive];
  for (auto& h : handles) {
    h = t.create();
    EXPECT_GT(h, 0);
  }
  EXPECT_EQ(t.create(), -1);  // all are alive
  EXPECT_EQ(t.alive(), DialogTable::kMaxAlive);
  EXPECT_TRUE(t.release(handles[3]));
  EXPECT_FALSE(t.release(handles[3]));
  EXPECT_EQ(t.find(handles[3]), nullptr);
  const std::int32_t fresh = t.create();
  ASSERT_GT(fresh, 0);
  for (auto h : handles) EXPECT_NE(fresh, h);
  EXPECT_NE(t.find(fresh), nullptr);
  for (std::int32_t bad : {0, -1, INT32_MAX, INT32_MIN}) {
    EXPECT_EQ(t.find(bad), nullptr);
    EXPECT_FALSE(t.release(bad));
  }
}

TEST(DialogTable, TheOpenDialogIsFound) {
  DialogTable t;
  const std::int32_t a = t.create(), b = t.create();
  EXPECT_EQ(t.open_dialog(), nullptr);
  t.find(b)->set_open(SavedArea{});
  EXPECT_EQ(t.open_dialog(), t.find(b));
  t.find(b)->take_under();
  EXPECT_EQ(t.open_dialog(), nullptr);
  EXPECT_NE(t.find(a), nullptr);
}

}  // namespace
}  // namespace raduvod

namespace raduvod {
namespace {

// ---- drawing ----

bool interface_at(const Display& s, int x, int y) { return (s.pixel(x, y) & kInterfacePlane) != 0; }

TEST(PromptDialogDrawing, BoxFieldAndCaretInTheInterfacePlaneAndPutBack) {
  Display s;  // no font: characters are replacement boxes
  s.fill(0, 0, kDisplayWidth - 1, kDisplayHeight - 1, kDrawPlanes, -1);
  PromptDialog d;
  d.set_prompt("Name?");
  d.set_layout(9, 9, 0, 0);
  d.place(10, 20, 5, 5);
  d.type("a");
  d.type("b");
  const SavedArea under = s.save(d.box());
  s.prompt_dialog(d);
  // The box covers (10, 20)-(357, 84) and hides the drawing there; nothing outside changes.
  EXPECT_TRUE(interface_at(s, 10, 20));
  EXPECT_TRUE(interface_at(s, 357, 84));
  EXPECT_EQ(s.pixel(9, 20), kDrawPlanes);
  EXPECT_EQ(s.pixel(358, 84), kDrawPlanes);
  EXPECT_EQ(s.pixel(10, 85), kDrawPlanes);
  EXPECT_EQ(s.pixel(11, 21) & kDrawPlanes, 0);
  EXPECT_FALSE(interface_at(s, 12, 40));  // the frame
  // The field's outline, its light face, and the caret bar after two cells of answer.
  EXPECT_FALSE(interface_at(s, 19, 60));
  EXPECT_FALSE(interface_at(s, 348, 60));
  EXPECT_TRUE(interface_at(s, 21, 52));
  EXPECT_FALSE(interface_at(s, 40, 55));
  EXPECT_FALSE(interface_at(s, 41, 70));
  EXPECT_TRUE(interface_at(s, 42, 60));
  s.restore(under);
  for (int y = 0; y < kDisplayHeight; y += 7)
    for (int x = 0; x < kDisplayWidth; x += 5) ASSERT_EQ(s.pixel(x, y), kDrawPlanes) << x << " " << y;
}

TEST(PromptDialogDrawing, ABoxThatDoesNotFitIsNotDrawn) {
  Display s;
  PromptDialog d;
  d.set_layout(9, 9, 0, 0);
  d.place(400, 400, 5, 5);
  const uint64_t before = s.generation();
  s.prompt_dialog(d);
  EXPECT_EQ(s.generation(), before);
  for (int y = 0; y < kDisplayHeight; ++y)
    for (int x = 0; x < kDisplayWidth; ++x) ASSERT_EQ(s.pixel(x, y), 0);
}

}  // namespace
}  // namespace raduvod
