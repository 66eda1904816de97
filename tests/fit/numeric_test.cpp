// The numeric utilities: the generator against a model of its recurrence, seeding by value and by the tick
// counter, the statistics with their refusals and their order of summation, and the sort over tables and
// every arrangement of short lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "fit/fit.h"
#include "tests/support/recording_double.h"

namespace {

using testing_support::Entry;
using testing_support::RecordingDouble;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The recurrence worked in 64 bits and reduced modulo 2^32, independent of the library's unsigned wrap.
struct ModelGenerator {
  uint64_t state;
  int32_t Next() {
    state = (state * 1103515245ull + 12345ull) % 4294967296ull;
    return static_cast<int32_t>((state >> 16) & 0x7FFF);
  }
};

std::vector<int32_t> Draw(int count) {
  std::vector<int32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(Lib_rand());
  return out;
}
std::vector<int32_t> DrawModel(uint32_t seed, int count) {
  ModelGenerator model{seed};
  std::vector<int32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(model.Next());
  return out;
}

// ---- Generator ----

// The tests of one program share the generator, so the state that the program starts with is looked at in
// a fresh process of this test alone.
TEST(Generator, UnseededStartsFromZeroAndFirstGivesZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::vector<int32_t> expected = DrawModel(0, 6);
  ASSERT_EQ(expected[0], 0);
  std::string pattern = "results";
  for (int32_t r : expected) pattern += " " + std::to_string(r);
  pattern += ";";
  EXPECT_EXIT(
      {
        std::fprintf(stderr, "results");
        for (int i = 0; i < 6; ++i) std::fprintf(stderr, " %d", static_cast<int>(Lib_rand()));
        std::fprintf(stderr, ";\n");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), pattern);
}

TEST(Generator, SeedOf12345GivesTheUnseededSequenceFromItsSecondResult) {
  EXPECT_EQ(Lib_srand(0), 0u);  // the state of a program that never seeded
  const std::vector<int32_t> unseeded = Draw(50);
  EXPECT_EQ(unseeded[0], 0);
  EXPECT_EQ(Lib_srand(12345), 12345u);
  EXPECT_EQ(Draw(49), std::vector<int32_t>(unseeded.begin() + 1, unseeded.end()));
}

TEST(Generator, SeedOfOneGivesBits16To30OfTheFirstStep) {
  Lib_srand(1);
  const int32_t first = Lib_rand();
  EXPECT_EQ(first, static_cast<int32_t>(((1103515245u + 12345u) >> 16) & 32767u));
  EXPECT_EQ(first, 16838);
  EXPECT_EQ(Draw(4), (std::vector<int32_t>{5758, 10113, 17515, 31051}));
}

// Seeds with the high bit set, all bits set, and states whose bit 31 turns up: the result keeps bits 16..30
// only, and the sequence follows the recurrence for long runs.
TEST(Generator, FollowsTheRecurrenceFromAnySeedWithinRange) {
  for (uint32_t seed : {0u, 1u, 12345u, 0x7FFFFFFFu, 0x80000000u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
    EXPECT_EQ(Lib_srand(seed), seed);
    const std::vector<int32_t> got = Draw(2000);
    EXPECT_EQ(got, DrawModel(seed, 2000)) << "seed " << seed;
    for (int32_t r : got) ASSERT_TRUE(r >= 0 && r <= 32767) << "seed " << seed << " result " << r;
  }
}

TEST(Generator, SeedingByValueAndDrawingLeaveTheDeviceAlone) {
  RecordingDouble device;
  Lib_srand(99);
  Draw(10);
  EXPECT_TRUE(device.calls().empty());
}

// The count that function 807 answers becomes the state, a negative count as its 32-bit pattern.
TEST(Generator, TickSeedTakesTheCountOfFunction807) {
  for (int32_t ticks : {0, 1, 0x01234567, kMax, -2, kMin}) {
    RecordingDouble device;
    device.Answer(Entry::kUser, 807, ticks);
    Lib_srand(5);  // a state that the tick seed must replace
    EXPECT_EQ(Lib_srandtick(), ticks);
    EXPECT_EQ(device.functions(Entry::kUser), std::vector<int32_t>{807}) << "ticks " << ticks;
    EXPECT_EQ(device.numbered().size(), 1u);
    EXPECT_EQ(Draw(20), DrawModel(static_cast<uint32_t>(ticks), 20)) << "ticks " << ticks;
  }
}

// ---- Statistics ----

struct Outputs {
  static constexpr double kUntouched = -777.25;
  double mean = kUntouched, variance = kUntouched, deviation = kUntouched;
  bool Untouched() const { return mean == kUntouched && variance == kUntouched && deviation == kUntouched; }
};

int32_t Stats(const std::vector<double>& values, Outputs& out) {
  return Lib_stats(static_cast<int32_t>(values.size()), values.data(), &out.mean, &out.variance,
                   &out.deviation);
}

struct StatsCase {
  const char* name;
  std::vector<double> values;
  double mean, variance, deviation;
};
std::ostream& operator<<(std::ostream& os, const StatsCase& c) { return os << c.name; }

class StatsKnown : public ::testing::TestWithParam<StatsCase> {};

// Exact results: each of these is computed without rounding by the rule (two sums in order, divisor n).
TEST_P(StatsKnown, GivesTheExactMeanVarianceAndDeviation) {
  const StatsCase& c = GetParam();
  Outputs out;
  ASSERT_EQ(Stats(c.values, out), 0);
  EXPECT_EQ(out.mean, c.mean);
  EXPECT_EQ(out.variance, c.variance);
  EXPECT_EQ(out.deviation, c.deviation);
}

// 2^53: the first value absorbs each 1 that follows it, so only the input order gives a mean of exactly 0
// (the reverse order or a compensated sum gives 0.5, a pairwise sum 0.25). Around 1e9 the deviations are
// taken from the mean, not from a difference of large squares.
INSTANTIATE_TEST_SUITE_P(
    Table, StatsKnown,
    ::testing::Values(
        StatsCase{"eight_values", {2, 4, 4, 4, 5, 5, 7, 9}, 5.0, 4.0, 2.0},
        StatsCase{"two_values", {1, 2}, 1.5, 0.25, 0.5},
        StatsCase{"equal_values", {-3.5, -3.5, -3.5}, -3.5, 0.0, 0.0},
        StatsCase{"symmetric", {-1, 1}, 0.0, 1.0, 1.0},
        StatsCase{"input_order",
                  {9007199254740992.0, 1, 1, -9007199254740992.0},
                  0.0,
                  std::ldexp(1.0, 105),
                  std::sqrt(std::ldexp(1.0, 105))},
        StatsCase{"large_offset", {1e9 + 1, 1e9 + 2, 1e9 + 3}, 1e9 + 2, 2.0 / 3.0, std::sqrt(2.0 / 3.0)}),
    [](const ::testing::TestParamInfo<StatsCase>& info) { return std::string(info.param.name); });

TEST(Stats, MatchesTwoPassSumsInInputOrderOnRandomLists) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> dist(-1000.0, 1000.0);
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<double> values(2 + trial % 17);
    for (double& v : values) v = dist(gen);
    Outputs out;
    ASSERT_EQ(Stats(values, out), 0);
    double sum = 0.0;
    for (double v : values) sum += v;
    const double mean = sum / values.size();
    double squares = 0.0;
    for (double v : values) squares += (v - mean) * (v - mean);
    EXPECT_EQ(out.mean, mean) << "trial " << trial;
    EXPECT_EQ(out.variance, squares / values.size()) << "trial " << trial;
    EXPECT_EQ(out.deviation, std::sqrt(out.variance)) << "trial " << trial;
  }
}

// Fewer than two values, and a null array or output address with enough values, write nothing.
TEST(Stats, RefusalsReturnMinusOneAndWriteNothing) {
  const double values[] = {1.0, 2.0, 3.0};
  for (int32_t n : {1, 0, -1, kMin}) {
    Outputs out;
    EXPECT_EQ(Lib_stats(n, values, &out.mean, &out.variance, &out.deviation), -1) << "n " << n;
    EXPECT_TRUE(out.Untouched()) << "n " << n;
    EXPECT_EQ(Lib_stats(n, nullptr, &out.mean, &out.variance, &out.deviation), -1) << "null values, n " << n;
    EXPECT_TRUE(out.Untouched()) << "null values, n " << n;
  }
  Outputs out;
  EXPECT_EQ(Lib_stats(3, nullptr, &out.mean, &out.variance, &out.deviation), -1);
  EXPECT_TRUE(out.Untouched());
  EXPECT_EQ(Lib_stats(3, values, nullptr, &out.variance, &out.deviation), -1);
  EXPECT_EQ(Lib_stats(3, values, &out.mean, nullptr, &out.deviation), -1);
  EXPECT_EQ(Lib_stats(3, values, &out.mean, &out.variance, nullptr), -1);
  EXPECT_TRUE(out.Untouched());
}

TEST(Stats, ReadsOnlyTheFirstNValues) {
  const double values[] = {1.0, 2.0, 1e300};
  Outputs out;
  ASSERT_EQ(Lib_stats(2, values, &out.mean, &out.variance, &out.deviation), 0);
  EXPECT_EQ(out.mean, 1.5);
  EXPECT_EQ(out.variance, 0.25);
}

// ---- Sort ----

using Ints = std::vector<int32_t>;

struct SortCase {
  const char* name;
  Ints input, sorted;
};
std::ostream& operator<<(std::ostream& os, const SortCase& c) { return os << c.name; }

class SortTable : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortTable, SortsAscendingInPlace) {
  const SortCase& c = GetParam();
  Ints values = c.input;
  Lib_isort(static_cast<int32_t>(values.size()), values.data());
  EXPECT_EQ(values, c.sorted);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SortTable,
    ::testing::Values(
        SortCase{"mixed_signs", {3, -1, 1 << 20, 2, -(1 << 20)}, {-(1 << 20), -1, 2, 3, 1 << 20}},
        SortCase{"empty", {}, {}}, SortCase{"one", {42}, {42}}, SortCase{"two_in_order", {-5, 5}, {-5, 5}},
        SortCase{"two_exchanged", {5, -5}, {-5, 5}},
        SortCase{"sorted", {-3, -2, 0, 1, 7, 100}, {-3, -2, 0, 1, 7, 100}},
        SortCase{"reversed", {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        SortCase{"duplicates", {4, 1, 4, 1, 3, 3, 4}, {1, 1, 3, 3, 4, 4, 4}},
        SortCase{"all_equal", {7, 7, 7, 7}, {7, 7, 7, 7}},
        SortCase{"extremes", {kMax, 0, kMin, -1, kMax, kMin, 1}, {kMin, kMin, -1, 0, 1, kMax, kMax}},
        SortCase{"smallest_last", {1, 2, 3, 4, 5, kMin}, {kMin, 1, 2, 3, 4, 5}},
        SortCase{"largest_first", {kMax, -4, -3, -2, -1}, {-4, -3, -2, -1, kMax}}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

// A pass that stopped short of its last exchange, or a run that ended a pass too early, leaves some
// arrangement unsorted: every arrangement of up to eight distinct values, and every list of up to seven
// drawn from four values with repeats, comes out as the reference sort gives it.
TEST(Sort, EveryArrangementOfShortListsComesOutSorted) {
  for (int n = 0; n <= 8; ++n) {
    Ints perm(n);
    for (int i = 0; i < n; ++i) perm[i] = (i % 2 ? -1 : 1) * i * 1000;
    std::sort(perm.begin(), perm.end());
    const Ints sorted = perm;
    do {
      Ints values = perm;
      Lib_isort(n, values.data());
      ASSERT_EQ(values, sorted) << "n " << n;
    } while (std::next_permutation(perm.begin(), perm.end()));
  }
  const int32_t alphabet[] = {kMax, -1, kMin, 0};
  for (int n = 0; n <= 7; ++n) {
    int combos = 1;
    for (int i = 0; i < n; ++i) combos *= 4;
    for (int code = 0; code < combos; ++code) {
      Ints values(n);
      for (int i = 0, c = code; i < n; ++i, c /= 4) values[i] = alphabet[c % 4];
      Ints expected = values;
      std::sort(expected.begin(), expected.end());
      Lib_isort(n, values.data());
      ASSERT_EQ(values, expected) << "n " << n << " code " << code;
    }
  }
}

TEST(Sort, LongRandomListsComeOutAsTheReferenceSortGivesThem) {
  std::mt19937 gen(2024);
  std::uniform_int_distribution<int32_t> full(kMin, kMax);
  std::uniform_int_distribution<int32_t> narrow(-3, 3);
  for (int trial = 0; trial < 20; ++trial) {
    Ints values(100 + trial * 37);
    for (int32_t& v : values) v = trial % 2 ? full(gen) : narrow(gen);
    Ints expected = values;
    std::sort(expected.begin(), expected.end());
    Lib_isort(static_cast<int32_t>(values.size()), values.data());
    ASSERT_EQ(values, expected) << "trial " << trial;
  }
}

// The values beside the n given ones would move if the sort reached them; a count below 2 or a null array
// changes nothing.
TEST(Sort, TouchesOnlyTheGivenValues) {
  Ints buffer = {kMax, 5, 4, 3, kMin};
  Lib_isort(3, buffer.data() + 1);
  EXPECT_EQ(buffer, (Ints{kMax, 3, 4, 5, kMin}));

  for (int32_t n : {1, 0, -1, -5, kMin}) {
    Ints values = {9, 3, 1};
    Lib_isort(n, values.data());
    EXPECT_EQ(values, (Ints{9, 3, 1})) << "n " << n;
  }
  for (int32_t n : {0, 1, 2, 5}) Lib_isort(n, nullptr);
}

}  // namespace
