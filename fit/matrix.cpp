// The matrix and vector kit: dense double-precision vectors and square matrices in work memory, with
// inversion in place and the products the ellipse fit solves with. The kit keeps no state; a matrix's
// row count is found by counting its row pointers up to the closing null pointer.
#include <cmath>
#include <cstdint>

#include "fit/fit.h"
#include "syslib/syslib.h"

namespace {

// A pivot whose magnitude is below this ends the inversion.
constexpr double kMinPivot = 1e-9;

// Bytes for `count` items of `size` bytes, as a request to work memory can express it: -1 when the count
// is negative or the total does not fit an int32. A count of zero asks for one item, so that an empty
// vector or row is still a block of its own whatever the system answers to a request of zero bytes.
int32_t request_bytes(int64_t count, int64_t size) {
  if (count < 0) return -1;
  const int64_t bytes = (count == 0 ? 1 : count) * size;
  return bytes > INT32_MAX ? -1 : static_cast<int32_t>(bytes);
}

}  // namespace

extern "C" {

Vector Lib_vecalloc(int32_t n) {
  const int32_t bytes = request_bytes(n, sizeof(double));
  if (bytes < 0) return nullptr;
  return static_cast<Vector>(Lib_workalloc(bytes));
}

void Lib_vecfree(Vector v) { Lib_workfree(v); }

Matrix Lib_matalloc(int32_t rows, int32_t cols) {
  const int32_t row_bytes = request_bytes(cols, sizeof(double));
  const int32_t array_bytes = rows < 0 ? -1 : request_bytes(int64_t{rows} + 1, sizeof(double*));
  if (row_bytes < 0 || array_bytes < 0) return nullptr;

  auto m = static_cast<Matrix>(Lib_workalloc(array_bytes));
  if (!m) return nullptr;
  m[rows] = nullptr;  // closed at once, before any row exists
  for (int32_t i = 0; i < rows; ++i) {
    m[i] = static_cast<double*>(Lib_workalloc(row_bytes));
    if (!m[i]) {
      for (int32_t r = i - 1; r >= 0; --r) Lib_workfree(m[r]);
      Lib_workfree(m);
      return nullptr;
    }
  }
  return m;
}

void Lib_matfree(Matrix m) {
  for (double** row = m; *row; ++row) Lib_workfree(*row);
  Lib_workfree(m);
}

int32_t Lib_matrows(Matrix m) {
  int32_t n = 0;
  while (m[n]) ++n;
  return n;
}

// Gauss-Jordan on the diagonal, without exchanges. On a small pivot it stops where it is: the rows already
// processed stay transformed.
int32_t Lib_matinv(Matrix m) {
  const int32_t n = Lib_matrows(m);
  for (int32_t k = 0; k < n; ++k) {
    double* const pivot_row = m[k];
    const double p = pivot_row[k];
    if (!(std::fabs(p) >= kMinPivot)) return -1;  // NaN fails too
    for (int32_t j = 0; j < n; ++j) pivot_row[j] = pivot_row[j] / p;
    pivot_row[k] = 1.0 / p;
    for (int32_t i = 0; i < n; ++i) {
      if (i == k) continue;
      double* const row = m[i];
      const double f = row[k];
      for (int32_t j = 0; j < n; ++j)
        if (j != k) row[j] = row[j] - pivot_row[j] * f;
      row[k] = -f / p;
    }
  }
  return 0;
}

int32_t Lib_matzero(Matrix m) {
  const int32_t n = Lib_matrows(m);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) m[i][j] = 0.0;
  return 0;
}

// The products clear each output element and add the terms into it in ascending index order.

int32_t Lib_matmulvec(Vector out, Matrix m, Vector v) {
  const int32_t n = Lib_matrows(m);
  for (int32_t i = 0; i < n; ++i) {
    out[i] = 0.0;
    for (int32_t j = 0; j < n; ++j) out[i] += m[i][j] * v[j];
  }
  return 0;
}

int32_t Lib_vecmulmat(Vector out, Vector v, Matrix m) {
  const int32_t n = Lib_matrows(m);
  for (int32_t j = 0; j < n; ++j) {
    out[j] = 0.0;
    for (int32_t i = 0; i < n; ++i) out[j] += v[i] * m[i][j];
  }
  return 0;
}

int32_t Lib_matmul(Matrix a, Matrix b, Matrix c) {
  const int32_t n = Lib_matrows(a);
  if (Lib_matrows(b) != n || Lib_matrows(c) != n) return -1;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) {
      c[i][j] = 0.0;
      for (int32_t k = 0; k < n; ++k) c[i][j] += a[i][k] * b[k][j];
    }
  return 0;
}

int32_t Lib_matcopy(Matrix src, Matrix dst) {
  const int32_t n = Lib_matrows(src);
  if (Lib_matrows(dst) != n) return -1;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) dst[i][j] = src[i][j];
  return 0;
}

}  // extern "C"
