// Number stamping against the recording double. The writes of user function 402 are played into a row of
// cells as image memory would keep them (each character replaces its cell), so a case reads as the row a
// user would see; a few cases check the calls themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "syslib/syslib.h"
#include "tests/support/recording_double.h"
#include "text/text.h"

namespace {

using testing_support::Call;
using testing_support::Entry;
using testing_support::RecordingDouble;
using syslib::low32;

constexpr int32_t kDispWidth = 326, kDispHeight = 327, kMemText = 402;
constexpr int32_t kTarget = 5;

struct Write {
  int32_t x, y;
  std::string text;
  bool operator==(const Write&) const = default;
};

struct Stamp {
  RecordingDouble device;
  std::map<int32_t, char> cells;  // cell x -> character, row kY only
  std::vector<Write> writes;
  bool words_ok = true;
  int32_t size;
  explicit Stamp(int32_t size_word = 0) : size(size_word) {
    device.Answer(Entry::kUser, kDispWidth, 512);
    device.Answer(Entry::kUser, kDispHeight, 480);
    device.Handle(Entry::kUser, kMemText, [this](ParamBlock& b) {
      const int32_t w = size == 0 ? 8 : 16;
      Write wr{low32(b.w[4]), low32(b.w[5]), reinterpret_cast<const char*>(b.w[6])};
      if (low32(b.w[1]) != kTarget || low32(b.w[2]) != size || low32(b.w[3]) != 0) words_ok = false;
      for (size_t i = 0; i < wr.text.size(); ++i) cells[wr.x + static_cast<int32_t>(i) * w] = wr.text[i];
      writes.push_back(wr);
    });
  }
  // The cells from x, count of them, '.' for a cell never written.
  std::string Row(int32_t x, int32_t count) const {
    const int32_t w = size == 0 ? 8 : 16;
    std::string out;
    for (int32_t k = 0; k < count; ++k) {
      auto it = cells.find(x + k * w);
      out.push_back(it == cells.end() ? '.' : it->second);
    }
    return out;
  }
};

constexpr int32_t kX = 200, kY = 100;

// ---- three digits, and a sign with three digits ----

TEST(StampDigits, ThreeDigitsWithLeadingZerosOrNothing) {
  struct Case {
    int32_t value;
    const char* row;  // four cells from x
  };
  const Case cases[] = {
      {7, "007."},    {-7, "007."},    {999, "999."},       {0, "000."},
      {1000, "...."}, {-1000, "...."}, {INT32_MIN, "...."},
  };
  for (const Case& k : cases) {
    Stamp s;
    EXPECT_EQ(Lib_stampdigits3(kTarget, 0, kX, kY, k.value), 0) << k.value;
    EXPECT_EQ(s.Row(kX, 4), k.row) << k.value;
    EXPECT_TRUE(s.words_ok);
  }
}

TEST(StampSigned, SignCellThenDigits) {
  struct Case {
    int32_t value;
    const char* row;  // five cells from x
  };
  const Case cases[] = {{-42, "-042."}, {42, " 042."}, {0, " 000."}, {1234, " ...."}, {-1234, "-...."}};
  for (const Case& k : cases) {
    Stamp s;
    EXPECT_EQ(Lib_stampsigned3(kTarget, 0, kX, kY, k.value), 0) << k.value;
    EXPECT_EQ(s.Row(kX, 5), k.row) << k.value;
  }
  // The calls of -42: the sign at x, the digits one cell on.
  Stamp s;
  Lib_stampsigned3(kTarget, 0, kX, kY, -42);
  EXPECT_EQ(s.writes, (std::vector<Write>{{kX, kY, "-"}, {kX + 8, kY, "042"}}));
}

// A sign in the display's last cell: the digits go beyond the edge as one more write, not refused.
TEST(StampSigned, SignInTheLastCellStillWritesTheDigits) {
  for (int32_t size : {0, 1}) {
    const int32_t w = size == 0 ? 8 : 16;
    Stamp s(size);
    EXPECT_EQ(Lib_stampsigned3(kTarget, size, 512 - w, kY, -42), 0) << size;
    EXPECT_EQ(s.writes, (std::vector<Write>{{512 - w, kY, "-"}, {512, kY, "042"}})) << size;
  }
}

TEST(StampSigned, AnySizeButZeroHasSixteenPixelCells) {
  for (int32_t size : {1, -1, 2}) {
    Stamp s(size);
    Lib_stampsigned3(kTarget, size, kX, kY, -42);
    EXPECT_EQ(s.writes, (std::vector<Write>{{kX, kY, "-"}, {kX + 16, kY, "042"}})) << size;
    EXPECT_TRUE(s.words_ok);
  }
}

// ---- the grouped field: twelve digit cells ending at x, and the cell left of them ----

// What the field must show for a value below 1e12: the integer part right-aligned in cells 11..0, a
// minus just left of it, and the cell left of the field written only for twelve digits and a minus.
std::string GroupedExpectation(double value) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%s%.0f", value < 0 ? "-" : "", std::trunc(std::fabs(value)));
  std::string text = digits;
  std::string row(13, ' ');
  row[0] = '.';
  row.replace(13 - text.size(), text.size(), text);
  return row;
}

TEST(StampGrouped, TheFieldShowsTheIntegerPartAlignedOnItsUnits) {
  struct Case {
    double value;
    const char* row;  // cells x - 12w .. x
  };
  const Case cases[] = {
      {0, ".           0"},
      {-5, ".          -5"},
      {123, ".         123"},
      {-123, ".        -123"},
      {-1234, ".       -1234"},
      {1234567, ".     1234567"},
      {1000000005, ".  1000000005"},
      {123456789012, ".123456789012"},
      {-123456789012, "-123456789012"},
      {12.7, ".          12"},
      {-0.5, ".          -0"},
      {-0.0, ".           0"},
      {999999999999, ".999999999999"},
      {-10, ".         -10"},
      {100, ".         100"},
  };
  for (const Case& k : cases) {
    Stamp s;
    EXPECT_EQ(Lib_stampgrouped(kTarget, 0, kX, kY, k.value), 0) << k.value;
    EXPECT_EQ(s.Row(kX - 12 * 8, 13), k.row) << k.value;
    EXPECT_TRUE(s.words_ok);
  }
}

TEST(StampGrouped, EveryGroupBoundaryShowsItsDigits) {
  // Whole numbers of billions, millions and thousands, and one less: where a scaled product lands one
  // unit off, a group would lose its digits.
  std::vector<double> values;
  for (double k = 1; k < 1000; ++k) {
    for (double base : {1e9, 1e6, 1e3}) {
      values.push_back(k * base);
      values.push_back(k * base - 1);
      values.push_back(k * base - 0.5);
      values.push_back(std::nextafter(k * base, 0.0));  // the largest double below it
      values.push_back(-k * base);
    }
  }
  for (double v : values) {
    Stamp s;
    ASSERT_EQ(Lib_stampgrouped(kTarget, 0, kX, kY, v), 0) << v;
    ASSERT_EQ(s.Row(kX - 12 * 8, 13), GroupedExpectation(v)) << std::fixed << v;
  }
}

TEST(StampGrouped, AShorterNumberCoversALongerOne) {
  Stamp s(1);
  Lib_stampgrouped(kTarget, 1, kX + 300, kY, -123456789);
  Lib_stampgrouped(kTarget, 1, kX + 300, kY, 42);
  EXPECT_EQ(s.Row(kX + 300 - 12 * 16, 13), ".          42");
}

TEST(StampGrouped, WritesEachGroupAtItsFirstCell) {
  Stamp s;
  Lib_stampgrouped(kTarget, 0, kX, kY, -1234);
  const int32_t w = 8;
  EXPECT_EQ(s.writes, (std::vector<Write>{{kX - 11 * w, kY, "   "},
                                          {kX - 8 * w, kY, "   "},
                                          {kX - 5 * w, kY, "001"},
                                          {kX - 5 * w, kY, " "},
                                          {kX - 4 * w, kY, "-"},
                                          {kX - 2 * w, kY, "234"}}));
}

TEST(StampGrouped, NumbersTheFieldCannotHoldAreRefusedUnwritten) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double v : {1e12, -1e12, 4e15, inf, -inf, std::nan("")}) {
    Stamp s;
    EXPECT_EQ(Lib_stampgrouped(kTarget, 0, kX, kY, v), -1) << v;
    EXPECT_TRUE(s.writes.empty()) << v;
  }
}

// ---- the formatted field ----

TEST(StampField, SignCellThenTheDigitsRightAlignedInTheirCells) {
  struct Case {
    int32_t c, zeros;
    double value;
    const char* row;  // 14 cells from x
  };
  const Case cases[] = {
      {5, 0, 12, "   12........."},
      {5, 1, 12, " 0012........."},
      {5, 0, -12.9, "-  12........."},
      {5, 1, -12.9, "-0012........."},
      {2, 0, 7, " 7............"},
      {13, 0, 7, "            7."},
      {6, 0, 12.9999999, "    12........"},  // the integer part: no rounding carries into it
      {3, 0, 12345, " 12345........"},       // too long for its field: it runs on
      {10, 0, 99999999, "  99999999...."},
      // From 1e8 on: the high part in c - 9 cells, the low eight digits after it with their zeros.
      {10, 0, 123456789, " 123456789...."},
      {10, 0, 100000005, " 100000005...."},
      {12, 0, 100000005, "   100000005.."},
      {12, 1, 100000005, " 00100000005.."},
      {13, 0, -987654321012.7, "-987654321012."},
      {11, 0, 1999999999.9, " 1999999999..."},
      {12, 0, 123456789012, " 123456789012."},  // one digit more than its field: it runs on
      {10, 1, 98765432101, " 98765432101.."},
  };
  for (const Case& k : cases) {
    Stamp s;
    EXPECT_EQ(Lib_stampfield(kTarget, 0, k.c, k.zeros, kX, kY, k.value), 0) << k.c << " " << k.value;
    EXPECT_EQ(s.Row(kX, 14), k.row) << k.c << " " << k.value;
    EXPECT_TRUE(s.words_ok);
  }
}

TEST(StampField, TheSplitAtAHundredMillionKeepsEveryDigit) {
  for (double k = 1; k < 10000; ++k) {
    for (double v : {k * 1e8, std::nextafter(k * 1e8, 0.0), k * 1e8 + 99999999, -k * 1e8 - 1}) {
      char expected[32];
      std::snprintf(expected, sizeof expected, "%c%12.0f", v < 0 ? '-' : ' ', std::trunc(std::fabs(v)));
      Stamp s;
      ASSERT_EQ(Lib_stampfield(kTarget, 0, 13, 0, kX, kY, v), 0) << v;
      ASSERT_EQ(s.Row(kX, 13), expected) << std::fixed << v;
    }
  }
}

TEST(StampField, AShorterNumberCoversALongerOne) {
  Stamp s;
  Lib_stampfield(kTarget, 0, 7, 0, kX, kY, -123456);
  Lib_stampfield(kTarget, 0, 7, 0, kX, kY, 42);
  EXPECT_EQ(s.Row(kX, 8), "     42.");
  Lib_stampfield(kTarget, 0, 12, 0, kX, kY, 123456789012.0 / 12);
  Lib_stampfield(kTarget, 0, 12, 0, kX, kY, 100000000);
  EXPECT_EQ(s.Row(kX, 13), "   100000000.");
}

TEST(StampField, WidthsWithoutAFormatAndValuesWithoutDigitsAreRefusedUnwritten) {
  struct Case {
    int32_t c;
    double value;
  };
  const Case cases[] = {
      {0, 5},
      {1, 5},
      {14, 5},
      {-3, 5},
      {9, 1e8},
      {14, 1e8},
      {1, -1e9},
      {13, std::numeric_limits<double>::infinity()},
      {13, std::nan("")},
      {13, 5e17},
      {13, 4294967296e8},  // the high part would need 33 bits
  };
  for (const Case& k : cases) {
    Stamp s;
    EXPECT_EQ(Lib_stampfield(kTarget, 0, k.c, 0, kX, kY, k.value), -1) << k.c << " " << k.value;
    EXPECT_TRUE(s.writes.empty());
  }
}

// ---- what every routine shares: the position check and a refused write ----

TEST(Stamping, APositionOffTheDisplayWritesNothing) {
  const int32_t positions[][2] = {{512, 0}, {0, 480}, {-1, 10}, {10, -1}};
  for (const auto& p : positions) {
    Stamp s;
    EXPECT_EQ(Lib_stampdigits3(kTarget, 0, p[0], p[1], 1), -1);
    EXPECT_EQ(Lib_stampsigned3(kTarget, 0, p[0], p[1], 1), -1);
    EXPECT_EQ(Lib_stampgrouped(kTarget, 0, p[0], p[1], 1), -1);
    EXPECT_EQ(Lib_stampfield(kTarget, 0, 5, 0, p[0], p[1], 1), -1);
    EXPECT_TRUE(s.writes.empty());
  }
}

TEST(Stamping, ARefusedWriteEndsTheRoutineAndWhatWasWrittenStays) {
  // The system takes the blanks and the millions digit and refuses to blank its leading zeros.
  Stamp s;
  s.device.AnswerSequence(Entry::kUser, kMemText, {0, 0, 1});
  EXPECT_EQ(Lib_stampgrouped(kTarget, 0, kX, kY, 1234567), -1);
  EXPECT_EQ(s.writes.size(), 3u);
  EXPECT_EQ(s.Row(kX - 12 * 8, 13), ".     1......");

  Stamp f;
  f.device.AnswerSequence(Entry::kUser, kMemText, {0, 7});
  EXPECT_EQ(Lib_stampfield(kTarget, 0, 12, 0, kX, kY, 123456789), -1);
  EXPECT_EQ(f.writes.size(), 2u);

  Stamp g;
  g.device.Answer(Entry::kUser, kMemText, -1);
  EXPECT_EQ(Lib_stampsigned3(kTarget, 0, kX, kY, 5), -1);
  EXPECT_EQ(g.writes.size(), 1u);
}

TEST(Stamping, AGroupLeftOfTheDisplayEndsTheGroupedField) {
  // The units digit at x = 40: the billions group would start at 40 - 88, off the display.
  Stamp s;
  EXPECT_EQ(Lib_stampgrouped(kTarget, 0, 40, kY, 1e11), -1);
  EXPECT_TRUE(s.writes.empty());
}

}  // namespace
