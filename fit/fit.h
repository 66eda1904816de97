/* The least-squares ellipse fit and the matrix and vector kit it solves with. All storage comes from the
 * system's work memory; nothing is kept between calls. Beside them, a few numeric utilities. */
#ifndef FIT_FIT_H
#define FIT_FIT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One dot in display pixels. */
typedef struct DotPos {
  int32_t x, y;
} DotPos;

/* One dot in double precision. */
typedef struct FitPoint {
  double x, y;
} FitPoint;

/* Centre x, centre y, major semi-axis, minor semi-axis, tilt of the major axis in degrees. */
typedef struct EllipseResult {
  double cx, cy, major, minor, tilt;
} EllipseResult;

/* Result codes: 0 fitted, every output finite; -1 count out of range or the dot block refused; -2 no ellipse
 * (also when a centre, semi-axis or tilt would not be finite); -3 the matrix or a vector refused. The five
 * outputs are written only on 0. */
int32_t Lib_fcalelps(int32_t count, const DotPos* dots, double* cx, double* cy, double* major, double* minor,
                     double* tilt);
int32_t Lib_fcalelps100(int32_t count, const DotPos* dots, double* cx, double* cy, double* major,
                        double* minor, double* tilt);
int32_t Lib_dcalelps(int32_t count, const FitPoint* dots, double* cx, double* cy, double* major,
                     double* minor, double* tilt);

/* A vector is a block of doubles; a matrix an array of row pointers closed by a null pointer. */
typedef double* Vector;
typedef double** Matrix;

/* Elements are not initialised. A negative count, or one whose bytes do not fit an int32, gives null without
 * asking work memory; a count of zero (elements, or columns of a matrix) gets a block of one element, so
 * the result is a real block that is released like any other. A matrix of 0 rows is valid: only the
 * closing null pointer. */
Vector Lib_vecalloc(int32_t n);
void Lib_vecfree(Vector v);
Matrix Lib_matalloc(int32_t rows, int32_t cols);
void Lib_matfree(Matrix m);
/* The operations below take the matrix as square (its row count, found by counting rows, for both
 * indices); outputs must not share storage with inputs. Inversion is Gauss-Jordan on the diagonal without
 * exchanges: -1 at the first pivot of magnitude below 1e-9 (or NaN), the matrix then left part-way. */
int32_t Lib_matinv(Matrix m);
int32_t Lib_matzero(Matrix m);
int32_t Lib_matmulvec(Vector out, Matrix m, Vector v);
int32_t Lib_vecmulmat(Vector out, Vector v, Matrix m);
int32_t Lib_matmul(Matrix a, Matrix b, Matrix c);
int32_t Lib_matcopy(Matrix src, Matrix dst);
int32_t Lib_matrows(Matrix m);

/* Numeric utilities. One pseudo-random generator serves the whole program: its state is an unsigned 32-bit
 * word, 0 at start, stepped as state * 1103515245 + 12345 modulo 2^32; each result is bits 16..30 of the
 * new state (0..32767). Lib_srand makes the seed the state and returns it; Lib_srandtick makes the
 * system's tick counter the state and returns the count. */
uint32_t Lib_srand(uint32_t seed);
int32_t Lib_srandtick(void);
int32_t Lib_rand(void);
/* Mean, population variance (divisor n) and standard deviation of n values, summed in their order. -1,
 * with nothing written, for n below 2 or a null address; otherwise 0. */
int32_t Lib_stats(int32_t n, const double* values, double* mean, double* variance, double* deviation);
/* Ascending in place, as signed integers, by a bubble sort whose next pass ends at the last exchange. n
 * below 2, or a null array, leaves everything as it was. */
void Lib_isort(int32_t n, int32_t* values);

#ifdef __cplusplus
}
#endif

#endif
