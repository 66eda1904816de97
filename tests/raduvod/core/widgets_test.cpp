// Buttons, message boxes, saved areas, the cursor and the composition of a frame.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "raduvod/core/display.h"

namespace raduvod {
namespace {

// The planes hold one byte per pixel, row after row, so pixel (x, y) is element y * kDisplayWidth
// + x of the copy. The copy is a snapshot: later drawing on the display leaves it as it was, which
// lets a test compare before and after.
std::vector<uint8_t> planes_copy(const Display& d) {
  return std::vector<uint8_t>(d.planes(), d.planes() + kDisplayWidth * kDisplayHeight);
}

// Whether any pixel outside r differs between two plane copies.
bool changed_outside(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, Rect r) {
  // Both corners of the rectangle belong to it, so a change on x1 or y1 still counts as inside.
  for (int y = 0; y < kDisplayHeight; ++y)
    for (int x = 0; x < kDisplayWidth; ++x)
      if ((x < r.x0 || x > r.x1 || y < r.y0 || y > r.y1) &&
          a[y * kDisplayWidth + x] != b[y * kDisplayWidth + x])
        return true;
  return false;
}

// Counts the pixels of r, corners included, with at least one plane of the mask set. A pixel with
// both drawing planes set counts once, so a full area gives width times height. A rectangle with
// x1 < x0 gives 0.
int count_plane(const Display& d, uint8_t mask, Rect r) {
  int n = 0;
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x) n += (d.pixel(x, y) & mask) != 0;
  return n;
}

// ---- buttons ----

TEST(Button, SizeGrowsEightPixelsPerLabelByte) {
  // The width is 8 * bytes + 15: 10 bytes give 95 and 1 byte gives 23. A negative count is taken
  // as 0, giving 15, and a count too large for the sum gives INT32_MAX instead of overflowing.
  struct Case {
    int32_t bytes, width;
  } cases[] = {{10, 95}, {6, 63}, {8, 79}, {1, 23}, {0, 15}, {-3, 15}, {INT32_MAX, INT32_MAX}};
  for (const Case& c : cases) {
    int32_t w = 0, h = 0;
    Display::button_size(c.bytes, &w, &h);
    EXPECT_EQ(w, c.width) << c.bytes;
    EXPECT_EQ(h, 22);
  }
}

// The positions follow from the sizes: a label of 10 bytes is 95 wide, so the first button covers
// x 0 to 94 and the second 95 to 189. A label of 6 bytes is 63 wide, so the last one covers 445 to
// 507. The gaps from 190 to 379 and from 508 on, and the rows below 21, must stay empty.
TEST(Button, MenuBarTilesWithoutOverlap) {
  auto d = std::make_unique<Display>();
  d->button(0, 0, " SET DOTS ", 1);
  const auto first = planes_copy(*d);
  d->button(95, 0, "   EXEC   ", 1);
  // The second button starts where the first ends: nothing of the first changes.
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 95; ++x) ASSERT_EQ(d->pixel(x, y), first[y * kDisplayWidth + x]);
  d->button(380, 0, " HELP ", 1);
  d->button(445, 0, " QUIT ", 1);
  EXPECT_EQ(count_plane(*d, 0xFF, {0, 22, 511, 479}), 0);
  EXPECT_EQ(count_plane(*d, 0xFF, {190, 0, 379, 21}), 0);
  EXPECT_GT(count_plane(*d, kInterfacePlane, {445, 0, 507, 21}), 0);
  EXPECT_EQ(count_plane(*d, 0xFF, {508, 0, 511, 21}), 0);
}

TEST(Button, RaisedPressedAndTakenAway) {
  auto d = std::make_unique<Display>();
  d->fill(0, 0, 511, 479, kDrawPlanes, 1);  // drawing under the button is left alone
  const Rect r{430, 0, 430 + 79 - 1, 21};
  d->button(430, 0, "  OK OK ", 1);
  const auto raised = planes_copy(*d);
  const int face = count_plane(*d, kInterfacePlane, r);
  // The button covers 79 * 22 = 1738 pixels, so the face must have more than 869 of them and fewer
  // than 1698.
  EXPECT_GT(face, 79 * 22 / 2);   // mostly face
  EXPECT_LT(face, 79 * 22 - 40);  // with a label and a bevel cut out
  EXPECT_EQ(count_plane(*d, kDrawPlanes, {0, 0, 511, 479}), kDisplayWidth * kDisplayHeight);
  // The pressed look must differ from the raised one, yet stay within the same rectangle. State 0
  // then clears the interface plane there and leaves the drawing planes full.
  d->button(430, 0, "  OK OK ", 2);
  EXPECT_NE(planes_copy(*d), raised);
  EXPECT_FALSE(changed_outside(raised, planes_copy(*d), r));
  d->button(430, 0, "  OK OK ", 0);
  EXPECT_EQ(count_plane(*d, kInterfacePlane, {0, 0, 511, 479}), 0);
  EXPECT_EQ(count_plane(*d, kDrawPlanes, {0, 0, 511, 479}), kDisplayWidth * kDisplayHeight);
}

// Both labels have two bytes, so both buttons are 31 by 22 and only the label can make the counts
// differ.
TEST(Button, LabelIsCutOutOfTheFace) {
  auto blank = std::make_unique<Display>();
  blank->button(100, 100, "  ", 1);
  auto labelled = std::make_unique<Display>();
  labelled->button(100, 100, "##", 1);
  const Rect r{100, 100, 130, 121};
  EXPECT_LT(count_plane(*labelled, kInterfacePlane, r), count_plane(*blank, kInterfacePlane, r));
}

TEST(Button, ClipsAtTheDisplayEdges) {
  auto d = std::make_unique<Display>();
  d->button(500, 470, " QUIT ", 1);
  // A 63 by 22 button at (-50, -10) reaches x 12 and y 11, which is the corner checked below.
  d->button(-50, -10, " QUIT ", 2);
  // These two lie wholly off the display, where adding the size to the position could overflow.
  // They are not taken away again, so the final count of 0 also shows that they drew nothing.
  d->button(INT32_MAX, INT32_MAX, " QUIT ", 1);
  d->button(INT32_MIN, INT32_MIN, " QUIT ", 1);
  EXPECT_GT(count_plane(*d, kInterfacePlane, {500, 470, 511, 479}), 0);
  EXPECT_GT(count_plane(*d, kInterfacePlane, {0, 0, 12, 11}), 0);
  d->button(500, 470, " QUIT ", 0);
  d->button(-50, -10, " QUIT ", 0);
  EXPECT_EQ(count_plane(*d, 0xFF, {0, 0, 511, 479}), 0);
}

// Buttons cut by both edges of the same rows show just the part of themselves that is on the display,
// their labels' cells cut at the edges too; no pixel of one reaches the other.
TEST(Button, CutAtTheEdgesEachShowsItsOwnVisiblePart) {
  // The reference button stands clear of the edges, on the same rows as the cut ones, so its
  // pixels can be compared at the same y.
  auto whole = std::make_unique<Display>();
  whole->button(100, 100, "MWMW", 1);
  for (const auto& [left, right] : {std::pair{-20, 475}, std::pair{-17, 478}, std::pair{-25, 470}}) {
    SCOPED_TRACE(::testing::Message() << left << " and " << right);
    auto d = std::make_unique<Display>();
    d->button(left, 100, "MWMW", 1);
    d->button(right, 100, "MWMW", 1);
    int width, height;
    Display::button_size(4, &width, &height);
    int wrong = 0;
    for (int y = 0; y < kDisplayHeight; ++y)
      for (int x = 0; x < kDisplayWidth; ++x) {
        // The column within the button that covers x, or -1 between the two. The buttons are 47
        // wide, so with left at -20 the display's x 0 shows column 20 and x 26 shows column 46,
        // the last. A pixel carried past x 511 to the start of the next row would be counted as
        // wrong.
        const int from = x <= left + width - 1 ? x - left : x >= right ? x - right : -1;
        const uint8_t want = from >= 0 ? whole->pixel(100 + from, y) : 0;
        wrong += d->pixel(x, y) != want;
      }
    EXPECT_EQ(wrong, 0);
  }
}

// ---- message box and saved areas ----

TEST(MessageBox, IsSizedToItsTextsAndClipped) {
  auto d = std::make_unique<Display>();
  const Rect shortbox = d->msgbox_rect(100, 100, "Error", "no");
  const Rect longbox = d->msgbox_rect(100, 100, "Error", "a much longer message");
  EXPECT_EQ(shortbox.x0, 100);
  EXPECT_EQ(shortbox.y0, 100);
  // The longer of the two texts sets the width, at 8 pixels a byte: 21 bytes for the long message,
  // but 5 for the short box, where "Error" is longer than "no".
  EXPECT_EQ(longbox.width() - shortbox.width(), 8 * (21 - 5));
  EXPECT_EQ(longbox.height(), shortbox.height());
  const Rect clipped = d->msgbox_rect(450, 460, "Error", "a much longer message");
  EXPECT_EQ(clipped.x1, 511);
  EXPECT_EQ(clipped.y1, 479);
  // A box wholly off the display gives an empty rectangle, told by x1 < x0.
  const Rect gone = d->msgbox_rect(600, 10, "Error", "x");
  EXPECT_LT(gone.x1, gone.x0);

  d->fill(0, 0, 511, 479, kDrawPlanes, -1);
  const auto before = planes_copy(*d);
  d->msgbox(100, 100, "Error", "no");
  EXPECT_FALSE(changed_outside(before, planes_copy(*d), shortbox));
  EXPECT_GT(count_plane(*d, kInterfacePlane, shortbox), shortbox.width() * shortbox.height() / 2);
  EXPECT_EQ(count_plane(*d, kDrawPlanes, shortbox), 0);  // the box hides the drawing under it
  // These calls have no expectation on the picture: a clipped box, one far off the display and one
  // with null texts just have to return.
  d->msgbox(450, 460, "Error", "a much longer message");
  d->msgbox(INT32_MAX, INT32_MAX, "x", "y");
  d->msgbox(-100, -100, nullptr, nullptr);
}

TEST(SavedArea, RestorePutsBackWhatTheBoxCovered) {
  auto d = std::make_unique<Display>();
  // Lines, low planes and a button under the box give the saved area varied bytes, so a plane lost
  // in saving would show.
  for (int i = 0; i < 480; i += 3) d->line(0, i, 511, 479 - i, i % 2 ? 1 : -1);
  d->fill(0, 0, 511, 479, 0x1F, 1);
  d->button(120, 110, " HELP ", 1);
  const auto before = planes_copy(*d);
  const Rect r = d->msgbox_rect(100, 100, "Error", "Something failed");
  const SavedArea saved = d->save(r);
  EXPECT_EQ(saved.bytes.size(), static_cast<std::size_t>(r.width() * r.height()));
  d->msgbox(100, 100, "Error", "Something failed");
  // Without this the comparison after the restore would pass even if the box had drawn nothing.
  ASSERT_NE(planes_copy(*d), before);
  d->restore(saved);
  EXPECT_EQ(planes_copy(*d), before);
}

TEST(SavedArea, ClipsAndRefusesAreasThatDoNotFit) {
  auto d = std::make_unique<Display>();
  d->fill(0, 0, 511, 479, 0xFF, -1);
  SavedArea corner = d->save({505, 475, 600, 600});
  EXPECT_EQ(corner.rect.x1, 511);
  EXPECT_EQ(corner.rect.y1, 479);
  EXPECT_EQ(corner.bytes.size(), 7u * 5u);
  EXPECT_TRUE(d->save({600, 0, 700, 10}).bytes.empty());
  const SavedArea swapped = d->save({20, 30, 10, 25});  // corners in either order
  EXPECT_EQ(swapped.bytes.size(), 11u * 6u);

  d->fill(0, 0, 511, 479, 0xFF, 0);
  const auto cleared = planes_copy(*d);
  SavedArea bad = corner;
  bad.bytes.pop_back();  // not the size of its rectangle
  d->restore(bad);
  bad = corner;
  // 7 by 5 pixels, the same 35 bytes as the corner, so only its place partly off the display can
  // make restore refuse it.
  bad.rect = {-5, 0, 1, 4};
  d->restore(bad);
  EXPECT_EQ(planes_copy(*d), cleared);
  d->restore(corner);
  EXPECT_EQ(count_plane(*d, 0xFF, {505, 475, 511, 479}), 35);
}

// ---- cursor and composition ----

TEST(Cursor, IsLaidOverTheFrameAndNeverChangesAPlane) {
  auto d = std::make_unique<Display>();
  d->fill(0, 0, 511, 479, kInterfacePlane, 1);
  d->cursor_init();
  const auto planes = planes_copy(*d);
  auto without = std::make_unique<Frame>();
  d->compose(*without);
  // The generation is compared only for being different; it tells whether the picture may have
  // changed since it was last read.
  const uint64_t g0 = d->generation();
  d->cursor_on(100, 200);
  EXPECT_NE(d->generation(), g0);
  EXPECT_TRUE(d->cursor_shown());
  auto with = std::make_unique<Frame>();
  d->compose(*with);
  EXPECT_EQ(planes_copy(*d), planes);
  // The tip sits at the position; the sprite has an outline that differs from the light plane 5.
  EXPECT_EQ((*with)[200 * kDisplayWidth + 100], kColourCursorEdge);
  EXPECT_NE(*with, *without);
  int differ = 0;
  for (std::size_t i = 0; i < with->size(); ++i) differ += (*with)[i] != (*without)[i];
  EXPECT_GT(differ, 40);
  EXPECT_LT(differ, 12 * 19);

  const uint64_t g1 = d->generation();
  d->cursor_move(511, 479);  // only the tip is on the display
  EXPECT_NE(d->generation(), g1);
  d->compose(*with);
  EXPECT_EQ((*with)[479 * kDisplayWidth + 511], kColourCursorEdge);
  // The position is kept as given, not clamped to the display, while the sprite is clipped away
  // completely.
  d->cursor_move(INT32_MAX, INT32_MIN);
  d->compose(*with);
  EXPECT_EQ(*with, *without);
  EXPECT_EQ(d->cursor_x(), INT32_MAX);
  d->cursor_off();
  d->cursor_move(10, 10);
  const uint64_t g2 = d->generation();
  d->cursor_move(20, 20);  // a hidden cursor moves without changing the picture
  EXPECT_EQ(d->generation(), g2);
  d->compose(*with);
  EXPECT_EQ(*with, *without);
  EXPECT_EQ(planes_copy(*d), planes);
}

TEST(Compose, PaletteMapsTheEnabledPlanes) {
  // The enable mask is applied before the colour is chosen: 0xC0 with 0x40 leaves 0x40, value 1. A
  // drawing value wins over the interface plane, and that plane over the low five. Those alone
  // give a grey: 0x10 is 16 * 255 / 31 = 131, or 0x83.
  struct Case {
    uint8_t pixel;
    int32_t enable;
    uint32_t colour;
  } cases[] = {
      {0x00, 0xFF, kColourGround}, {0x40, 0xFF, kColourValue1},    {0x80, 0xFF, kColourValue2},
      {0xC0, 0xFF, kColourValue3}, {0x20, 0xFF, kColourInterface}, {0x60, 0xFF, kColourValue1},
      {0xE0, 224, kColourValue3},  {0x60, 0x20, kColourInterface}, {0x60, 0x00, kColourGround},
      {0x1F, 0xFF, 0xFFFFFF},      {0x10, 0xFF, 0x838383},         {0x3F, 0xFF, kColourInterface},
      {0x1F, 224, kColourGround},  {0xC0, 0x40, kColourValue1},
  };
  for (const Case& c : cases) {
    auto d = std::make_unique<Display>();
    d->fill(3, 4, 3, 4, c.pixel, -1);
    d->set_plane_enable(c.enable);
    auto f = std::make_unique<Frame>();
    d->compose(*f);
    EXPECT_EQ((*f)[4 * kDisplayWidth + 3], c.colour) << std::hex << int(c.pixel) << " " << c.enable;
    EXPECT_EQ((*f)[0], kColourGround);
  }
}

TEST(Compose, GenerationMovesWithEveryChange) {
  auto d = std::make_unique<Display>();
  uint64_t last = d->generation();
  // Each call also takes the current generation as the new base, so every step is measured against
  // the one before it.
  auto moved = [&] {
    const bool m = d->generation() != last;
    last = d->generation();
    return m;
  };
  d->dot(1, 1, 1);
  EXPECT_TRUE(moved());
  d->line(0, 0, 5, 5, -1);
  EXPECT_TRUE(moved());
  d->ellipse(100, 100, 10, 5, 0, 1024, 1);
  EXPECT_TRUE(moved());
  d->fill(0, 0, 9, 9, 192, 0);
  EXPECT_TRUE(moved());
  d->text(0, 0, "A");
  EXPECT_TRUE(moved());
  d->button(0, 0, "A", 1);
  EXPECT_TRUE(moved());
  d->msgbox(0, 0, "A", "B");
  EXPECT_TRUE(moved());
  d->set_plane_enable(0x20);
  EXPECT_TRUE(moved());
  // Putting back the very bytes just saved still moves the generation, though no pixel differs.
  d->restore(d->save({0, 0, 3, 3}));
  EXPECT_TRUE(moved());
  d->clear();
  EXPECT_TRUE(moved());
  d->set_plane_select(32);
  EXPECT_EQ(d->plane_select(), 32);
}

}  // namespace
}  // namespace raduvod
