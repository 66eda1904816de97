// The three fit entries and the matrix kit on arbitrary numbers, with work memory that refuses chosen
// requests. Every block taken must come back, a fit that answers 0 must give five finite numbers with the
// minor semi-axis no larger than the major, and a failed fit must write nothing.
#include "fit/fit.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/support/device_double.h"

using fuzzing::Bytes;
using fuzzing::Check;
using fuzzing::DeviceDouble;

namespace {

// Fills all five outputs before each fit. The value is exact in binary, so a plain == later tells
// whether an output was written.
constexpr double kUntouched = -12345.5;

// Runs one fit on input-chosen dots, then holds its result code, the count limits and the five
// outputs against each other.
void FuzzFit(Bytes& in) {
  DeviceDouble device;
  device.RefuseRequests(in.u8() % 4 == 0 ? in.u64() : 0);
  const uint8_t entry = in.u8() % 3;
  const uint8_t c = in.u8();
  // Most inputs give 3 to 102, which straddles the lower limit of 5 and the upper limits of 32 and
  // 100: c = 99 gives 102, c = 100 gives 3.
  const int32_t count = c < 240 ? 3 + c % 100 : in.edgy();
  // Dots are stored only for counts 1 to 101. Any other count goes with an empty vector, so the
  // entry has to refuse it before reading a dot.
  const std::size_t stored = count > 0 && count <= 101 ? static_cast<std::size_t>(count) : 0;
  std::vector<DotPos> pixels(stored);
  std::vector<FitPoint> points(stored);
  const bool small = in.u8() & 1;  // display pixels, or any word
  for (std::size_t i = 0; i < stored; ++i) {
    if (entry == 2) {
      // Braces evaluate left to right, so x is read from the input before y and the same bytes
      // rebuild the same dots.
      points[i] = {in.f64(), in.f64()};
    } else if (small) {
      pixels[i] = {static_cast<int32_t>(in.u8()) * 2, static_cast<int32_t>(in.u8()) * 2};
    } else {
      pixels[i] = {in.edgy(), in.edgy()};
    }
  }
  double out[5] = {kUntouched, kUntouched, kUntouched, kUntouched, kUntouched};
  int32_t result;
  if (entry == 2) {
    result = Lib_dcalelps(count, points.data(), &out[0], &out[1], &out[2], &out[3], &out[4]);
  } else {
    result = (entry == 0 ? Lib_fcalelps : Lib_fcalelps100)(count, pixels.data(), &out[0], &out[1], &out[2],
                                                           &out[3], &out[4]);
  }
  Check(result == 0 || result == -1 || result == -2 || result == -3, "a fit result outside 0, -1, -2, -3");
  const int32_t limit = entry == 0 ? 32 : 100;
  if (count < 5 || count > limit) {
    Check(result == -1, "a count out of range was not refused");
    // The refusal has to come before the first allocation, not after a block was taken and given
    // back.
    Check(device.requests() == 0, "work memory asked for a refused count");
  }
  if (result == 0) {
    for (double v : out) Check(std::isfinite(v), "a fit answered 0 with a value that is not finite");
    Check(out[3] >= 0 && out[3] <= out[2], "the minor semi-axis is negative or above the major");
    Check(out[4] >= 0 && out[4] <= 360, "the tilt lies outside 0..360");
  } else {
    // A NaN written by a failed fit is caught too, since it compares unequal to the fill value.
    for (double v : out) Check(v == kUntouched, "a failed fit wrote an output");
  }
}

// ---- The matrix kit ----

struct Mat {
  // The sizes sit beside the pointer because the kit can count rows but not columns. After a
  // refused allocation they are still set, so users test m.
  Matrix m = nullptr;
  int32_t rows = 0, cols = 0;
};
struct Vec {
  Vector v = nullptr;
  int32_t n = 0;
};

// Compares bytes, so a NaN element matches its copy, which == would deny.
bool SameElements(const Mat& a, const Mat& b, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (std::memcmp(a.m[i], b.m[i], sizeof(double) * static_cast<std::size_t>(n)) != 0) return false;
  return true;
}

// Plays up to 64 operations on four matrix and four vector slots that live across steps. The
// operation is op % 12, the first slot bits 4 and 5, the second bits 6 and 7: op 0x99 (153) gives
// 9, 1 and 2, a copy of matrix 1 into matrix 2.
void FuzzMatrices(Bytes& in) {
  DeviceDouble device;
  device.RefuseRequests(in.u8() % 2 ? in.u64() : 0);
  Mat mats[4];
  Vec vecs[4];
  for (int step = 0; step < 64 && !in.empty(); ++step) {
    const uint8_t op = in.u8();
    Mat& a = mats[op >> 4 & 3];
    Mat& b = mats[op >> 6 & 3];
    Vec& v = vecs[op >> 4 & 3];
    Vec& w = vecs[op >> 6 & 3];
    switch (op % 12) {
      case 0: {  // a matrix with at least as many columns as rows, elements from the input
        if (a.m) Lib_matfree(a.m);
        const int32_t rows = in.u8() % 8;
        // The kit indexes columns up to the row count, so fewer columns than rows would send it
        // past the end of a row.
        const int32_t cols = rows + in.u8() % 3;
        // Taken after the old matrix is released, so the comparison sees only what this allocation
        // left behind.
        const std::size_t before = device.outstanding();
        a = {Lib_matalloc(rows, cols), rows, cols};
        if (!a.m) {
          Check(device.outstanding() == before, "a refused matrix kept some of its blocks");
          break;
        }
        Check(Lib_matrows(a.m) == rows, "the row count differs from the rows allocated");
        for (int32_t i = 0; i < rows; ++i)
          for (int32_t j = 0; j < cols; ++j) a.m[i][j] = in.f64();
        break;
      }
      case 1: {
        if (v.v) Lib_vecfree(v.v);
        const int32_t n = in.u8() % 9;
        const std::size_t before = device.outstanding();
        v = {Lib_vecalloc(n), n};
        if (!v.v) Check(device.outstanding() == before, "a refused vector kept a block");
        for (int32_t i = 0; v.v && i < n; ++i) v.v[i] = in.f64();
        break;
      }
      case 2:
        // Clearing the slot keeps a later step or the final loop from releasing the same block
        // twice.
        if (a.m) Lib_matfree(a.m), a = {};
        break;
      case 3:
        if (v.v) Lib_vecfree(v.v), v = {};
        break;
      case 4:
        if (a.m) {
          const int32_t r = Lib_matinv(a.m);
          Check(r == 0 || r == -1, "matinv answered other than 0 or -1");
        }
        break;
      case 5:
        if (a.m) {
          Check(Lib_matzero(a.m) == 0, "matzero answered non-zero");
          // The sign is tested apart because -0.0 == 0 holds. Columns beyond the row count are
          // left out, as the kit does not zero them.
          for (int32_t i = 0; i < a.rows; ++i)
            for (int32_t j = 0; j < a.rows; ++j)
              Check(a.m[i][j] == 0 && !std::signbit(a.m[i][j]), "matzero left an element that is not +0");
        }
        break;
      case 6:
        // The output must be another vector than the input, and both must reach the row count,
        // because the kit cannot see a vector's length.
        if (a.m && v.v && w.v && &v != &w && v.n >= a.rows && w.n >= a.rows)
          Check(Lib_matmulvec(v.v, a.m, w.v) == 0, "matmulvec answered non-zero");
        break;
      case 7:
        if (a.m && v.v && w.v && &v != &w && v.n >= a.rows && w.n >= a.rows)
          Check(Lib_vecmulmat(v.v, w.v, a.m) == 0, "vecmulmat answered non-zero");
        break;
      case 8: {
        Mat& c = mats[in.u8() & 3];
        // Only the output has to be separate; a and b may be the same slot, which squares a
        // matrix.
        if (a.m && b.m && c.m && &c != &a && &c != &b) {
          std::vector<double> before;
          for (int32_t i = 0; i < c.rows; ++i) before.insert(before.end(), c.m[i], c.m[i] + c.cols);
          const int32_t r = Lib_matmul(a.m, b.m, c.m);
          const bool equal = a.rows == b.rows && b.rows == c.rows;
          Check(r == (equal ? 0 : -1), "matmul's answer does not follow the row counts");
          if (!equal) {
            std::vector<double> after;
            for (int32_t i = 0; i < c.rows; ++i) after.insert(after.end(), c.m[i], c.m[i] + c.cols);
            // The first test settles empty matrices without a memcmp; the second accepts unchanged
            // NaN elements, which make == fail.
            Check(before == after || std::memcmp(before.data(), after.data(), before.size() * 8) == 0,
                  "a refused matmul wrote its output");
          }
        }
        break;
      }
      case 9:
        if (a.m && b.m && &a != &b) {
          const int32_t r = Lib_matcopy(a.m, b.m);
          Check(r == (a.rows == b.rows ? 0 : -1), "matcopy's answer does not follow the row counts");
          if (r == 0) Check(SameElements(a, b, a.rows), "matcopy left the copy different");
        }
        break;
      case 10:
        device.RefuseRequests(in.u64());
        break;
      default:
        // An operation that overwrote the closing null pointer or a row pointer with null would
        // show up here as another count.
        if (a.m) Check(Lib_matrows(a.m) == a.rows, "the row count changed");
    }
  }
  for (Mat& m : mats)
    if (m.m) Lib_matfree(m.m);
  for (Vec& v : vecs)
    if (v.v) Lib_vecfree(v.v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // The first byte is read below to choose the target, odd for the matrix kit and even for a fit,
  // so an empty input must leave here.
  if (size == 0) return 0;
  Bytes in(data + 1, size - 1);
  if (data[0] & 1) {
    FuzzMatrices(in);
  } else {
    FuzzFit(in);
  }
  return 0;
}
