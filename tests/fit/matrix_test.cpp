// The matrix and vector kit over the work-memory fixture: allocation and release with their order, the
// inversion and its failures, the products and their order of summation, copy, zero and row count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

#include "fit/fit.h"
#include "tests/support/recording_double.h"
#include "tests/support/work_memory.h"

namespace {

using testing_support::RecordingDouble;
using testing_support::WorkMemory;
using Rows = std::vector<std::vector<double>>;

class KitTest : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_EQ(memory.outstanding(), 0) << "blocks left allocated";
    EXPECT_EQ(memory.bad_releases(), 0) << "a release of a block that was not out";
  }

  // A square matrix with the given elements, in work memory.
  Matrix Make(const Rows& rows) {
    Matrix m = Lib_matalloc(static_cast<int32_t>(rows.size()), static_cast<int32_t>(rows.size()));
    EXPECT_NE(m, nullptr);
    for (size_t i = 0; i < rows.size(); ++i)
      for (size_t j = 0; j < rows.size(); ++j) m[i][j] = rows[i][j];
    return m;
  }
  static Rows Read(Matrix m) {
    Rows out(Lib_matrows(m));
    for (size_t i = 0; i < out.size(); ++i) out[i].assign(m[i], m[i] + out.size());
    return out;
  }

  RecordingDouble device;
  WorkMemory memory{device};
};

// Each element within `relative` of the expected one (absolutely, for expected elements below 1).
void ExpectNear(const Rows& actual, const Rows& expected, double relative) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    for (size_t j = 0; j < expected.size(); ++j)
      EXPECT_NEAR(actual[i][j], expected[i][j], relative * std::fmax(1.0, std::fabs(expected[i][j])))
          << "element (" << i << ", " << j << ")";
}

// ---- Allocation and release ----

TEST_F(KitTest, MatrixTakesThePointerArrayThenEachRowAndGivesThemBackInThatOrder) {
  Matrix m = Lib_matalloc(3, 4);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(memory.granted().size(), 4u);
  EXPECT_EQ(memory.granted()[0], static_cast<const void*>(m));
  EXPECT_EQ(memory.SizeOf(m), static_cast<int32_t>(4 * sizeof(double*)));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(memory.granted()[i + 1], static_cast<const void*>(m[i]));
    EXPECT_EQ(memory.SizeOf(m[i]), 4 * 8);
  }
  EXPECT_EQ(m[3], nullptr);
  EXPECT_EQ(Lib_matrows(m), 3);

  const std::vector<const void*> expected = {m[0], m[1], m[2], m};
  Lib_matfree(m);
  EXPECT_EQ(memory.released(), expected);
}

TEST_F(KitTest, RefusedThirdRowReleasesRowsOneAndZeroThenTheArray) {
  memory.RefuseRequest(4);  // the array, row 0, row 1, then row 2 is refused
  EXPECT_EQ(Lib_matalloc(5, 5), nullptr);
  EXPECT_EQ(memory.requests(), 4);
  const auto granted = memory.granted();
  ASSERT_EQ(granted.size(), 3u);
  const std::vector<const void*> expected = {granted[2], granted[1], granted[0]};
  EXPECT_EQ(memory.released(), expected);
}

TEST_F(KitTest, RefusedPointerArrayOrVectorGivesNullWithNothingHeld) {
  memory.RefuseFrom(1);
  EXPECT_EQ(Lib_matalloc(5, 5), nullptr);
  EXPECT_EQ(Lib_vecalloc(5), nullptr);
  EXPECT_EQ(memory.requests(), 2);
  EXPECT_TRUE(memory.released().empty());
}

TEST_F(KitTest, VectorIsEightBytesAnElement) {
  Vector v = Lib_vecalloc(5);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(memory.SizeOf(v), 40);
  Lib_vecfree(v);
  EXPECT_EQ(memory.released(), std::vector<const void*>{v});
}

// Counts that cannot describe a block are refused before work memory is asked; an empty vector or row is
// still a block of its own (one element), so it can be told from a refusal and released like any other.
TEST_F(KitTest, NegativeAndOversizedCountsGiveNullWithoutARequest) {
  EXPECT_EQ(Lib_vecalloc(-1), nullptr);
  EXPECT_EQ(Lib_vecalloc(INT32_MAX), nullptr);
  EXPECT_EQ(Lib_matalloc(-1, 3), nullptr);
  EXPECT_EQ(Lib_matalloc(3, -1), nullptr);
  EXPECT_EQ(Lib_matalloc(INT32_MAX, 1), nullptr);
  EXPECT_EQ(Lib_matalloc(1, INT32_MAX), nullptr);
  EXPECT_EQ(memory.requests(), 0);
}

TEST_F(KitTest, ZeroCountsGiveRealBlocks) {
  Vector v = Lib_vecalloc(0);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(memory.SizeOf(v), 8);
  Matrix m = Lib_matalloc(2, 0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(Lib_matrows(m), 2);
  EXPECT_EQ(memory.SizeOf(m[0]), 8);
  Lib_matfree(m);
  Lib_vecfree(v);
}

// ---- Inversion ----

struct InversionCase {
  const char* name;
  Rows matrix;
  int32_t result;
  Rows after;  // the inverse, or what a failure leaves
};

void PrintTo(const InversionCase& c, std::ostream* os) { *os << c.name; }

class Inversion : public KitTest, public ::testing::WithParamInterface<InversionCase> {};

TEST_P(Inversion, GivesTheResultAndLeavesTheMatrix) {
  const InversionCase& c = GetParam();
  Matrix m = Make(c.matrix);
  EXPECT_EQ(Lib_matinv(m), c.result);
  ExpectNear(Read(m), c.after, 1e-12);
  if (c.result == 0) {
    // Within rounding the inverse times the original is the identity.
    Matrix original = Make(c.matrix);
    Matrix product = Lib_matalloc(Lib_matrows(m), Lib_matrows(m));
    ASSERT_EQ(Lib_matmul(m, original, product), 0);
    Rows identity(c.matrix.size(), std::vector<double>(c.matrix.size(), 0.0));
    for (size_t i = 0; i < identity.size(); ++i) identity[i][i] = 1.0;
    ExpectNear(Read(product), identity, 1e-12);
    Lib_matfree(product);
    Lib_matfree(original);
  }
  Lib_matfree(m);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Kit, Inversion,
    ::testing::Values(
        InversionCase{"Symmetric2", {{4, 2}, {2, 3}}, 0, {{0.375, -0.25}, {-0.25, 0.5}}},
        InversionCase{
            "Diagonal3", {{2, 0, 0}, {0, 4, 0}, {0, 0, 0.5}}, 0, {{0.5, 0, 0}, {0, 0.25, 0}, {0, 0, 2}}},
        InversionCase{"PivotOfExactly1e9", {{1e-9, 0}, {0, 1}}, 0, {{1e9, 0}, {0, 1}}},
        InversionCase{"NegativePivotOf1e9", {{-1e-9, 0}, {0, 1}}, 0, {{-1e9, 0}, {0, 1}}},
        InversionCase{"Full3", {{2, 1, 1}, {1, 3, 2}, {1, 0, 0}}, 0, {{0, 0, 1}, {-2, 1, 3}, {3, -1, -5}}},
        // No exchanges: a zero on the diagonal fails although the matrix is invertible; nothing is undone.
        InversionCase{"ZeroFirstPivot", {{0, 1}, {1, 0}}, -1, {{0, 1}, {1, 0}}},
        InversionCase{"SingularAtSecondPivot", {{1, 2}, {2, 4}}, -1, {{1, 2}, {-2, 0}}},
        InversionCase{"PivotJustBelow1e9", {{0.999999999e-9, 0}, {0, 1}}, -1, {{0.999999999e-9, 0}, {0, 1}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(KitTest, NotANumberPivotFails) {
  Matrix m = Make({{1, 0}, {0, kNaN}});
  EXPECT_EQ(Lib_matinv(m), -1);
  EXPECT_EQ(m[0][0], 1.0);
  EXPECT_TRUE(std::isnan(m[1][1]));
  Lib_matfree(m);
}

// The pivot row and the pivot column are true divisions by the pivot; a multiplication by its reciprocal
// rounds differently for these values.
TEST_F(KitTest, InversionDividesByThePivot) {
  ASSERT_NE(-(5.0 / 3.0), -(5.0 * (1.0 / 3.0)));
  Matrix row = Make({{3, 5}, {0, 1}});
  Matrix column = Make({{3, 0}, {5, 1}});
  ASSERT_EQ(Lib_matinv(row), 0);
  ASSERT_EQ(Lib_matinv(column), 0);
  EXPECT_EQ(row[0][0], 1.0 / 3.0);
  EXPECT_EQ(row[0][1], -(5.0 / 3.0));
  EXPECT_EQ(column[1][0], -(5.0 / 3.0));
  EXPECT_EQ(column[1][1], 1.0);
  Lib_matfree(column);
  Lib_matfree(row);
}

// ---- Products, copy and zero ----

// Outputs start as NaN (fresh work memory), so an output that is not cleared first shows.
TEST_F(KitTest, ProductsOfAnAsymmetricMatrix) {
  Matrix m = Make({{1, 2}, {3, 4}});
  Matrix b = Make({{5, 6}, {7, 8}});
  Matrix c = Lib_matalloc(2, 2);
  Vector v = Lib_vecalloc(2);
  Vector out = Lib_vecalloc(2);
  v[0] = 10;
  v[1] = 100;

  EXPECT_EQ(Lib_matmulvec(out, m, v), 0);
  EXPECT_EQ(out[0], 210.0);
  EXPECT_EQ(out[1], 430.0);
  EXPECT_EQ(Lib_vecmulmat(out, v, m), 0);
  EXPECT_EQ(out[0], 310.0);
  EXPECT_EQ(out[1], 420.0);
  EXPECT_EQ(Lib_matmul(m, b, c), 0);
  ExpectNear(Read(c), {{19, 22}, {43, 50}}, 0.0);

  Lib_vecfree(out);
  Lib_vecfree(v);
  Lib_matfree(c);
  Lib_matfree(b);
  Lib_matfree(m);
}

// Summed in ascending order 1 + 1e16 rounds to 1e16 and the total is 0; any other order gives 1.
TEST_F(KitTest, ProductsSumInAscendingOrder) {
  const double big = 1e16;
  Matrix m = Make({{1, 1, 1}, {0, 0, 0}, {0, 0, 0}});
  Matrix mt = Make({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
  Matrix x = Make({{1, big, -big}, {0, 0, 0}, {0, 0, 0}});
  Matrix xt = Make({{1, 0, 0}, {big, 0, 0}, {-big, 0, 0}});
  Matrix c = Lib_matalloc(3, 3);
  Vector v = Lib_vecalloc(3);
  Vector out = Lib_vecalloc(3);
  v[0] = 1;
  v[1] = big;
  v[2] = -big;

  Lib_matmulvec(out, m, v);
  EXPECT_EQ(out[0], 0.0);
  Lib_vecmulmat(out, v, mt);
  EXPECT_EQ(out[0], 0.0);
  Lib_matmul(x, mt, c);
  EXPECT_EQ(c[0][0], 0.0);
  Lib_matmul(m, xt, c);
  EXPECT_EQ(c[0][0], 0.0);

  Lib_vecfree(out);
  Lib_vecfree(v);
  Lib_matfree(c);
  Lib_matfree(xt);
  Lib_matfree(x);
  Lib_matfree(mt);
  Lib_matfree(m);
}

TEST_F(KitTest, UnequalRowCountsWriteNothing) {
  Matrix a = Make({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  Matrix b = Make({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  Matrix four = Make({{7, 7, 7, 7}, {7, 7, 7, 7}, {7, 7, 7, 7}, {7, 7, 7, 7}});
  const Rows untouched = Read(four);

  EXPECT_EQ(Lib_matmul(a, b, four), -1);
  EXPECT_EQ(Lib_matmul(a, four, b), -1);
  EXPECT_EQ(Lib_matmul(four, a, b), -1);
  EXPECT_EQ(Lib_matcopy(a, four), -1);
  EXPECT_EQ(Read(four), untouched);
  EXPECT_EQ(Read(b), (Rows{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));

  Lib_matfree(four);
  Lib_matfree(b);
  Lib_matfree(a);
}

TEST_F(KitTest, CopyAndZero) {
  Matrix a = Make({{1, -2}, {3, 4.5}});
  Matrix b = Lib_matalloc(2, 2);
  EXPECT_EQ(Lib_matcopy(a, b), 0);
  EXPECT_EQ(Read(b), Read(a));
  EXPECT_EQ(Lib_matzero(a), 0);
  for (const auto& row : Read(a))
    for (double x : row) {
      EXPECT_EQ(x, 0.0);
      EXPECT_FALSE(std::signbit(x));
    }
  Lib_matfree(b);
  Lib_matfree(a);
}

TEST_F(KitTest, MatrixOfNoRows) {
  Matrix m = Lib_matalloc(0, 5);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(memory.requests(), 1);
  EXPECT_EQ(m[0], nullptr);
  EXPECT_EQ(Lib_matrows(m), 0);
  EXPECT_EQ(Lib_matinv(m), 0);
  EXPECT_EQ(Lib_matzero(m), 0);
  EXPECT_EQ(Lib_matmul(m, m, m), 0);
  EXPECT_EQ(Lib_matcopy(m, m), 0);
  double sentinel[1] = {42.0};
  EXPECT_EQ(Lib_matmulvec(sentinel, m, sentinel), 0);
  EXPECT_EQ(Lib_vecmulmat(sentinel, sentinel, m), 0);
  EXPECT_EQ(sentinel[0], 42.0);
  Lib_matfree(m);
  EXPECT_EQ(memory.released(), std::vector<const void*>{m});
}

}  // namespace
