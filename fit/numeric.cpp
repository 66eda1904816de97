// The pseudo-random generator, the statistics of a list of doubles and the integer sort.
#include <stdint.h>

#include <cmath>

#include "fit/fit.h"
#include "syslib/syslib.h"

namespace {

// The one generator state of the program.
uint32_t g_rand_state = 0;

}  // namespace

extern "C" {

uint32_t Lib_srand(uint32_t seed) {
  g_rand_state = seed;
  return seed;
}

int32_t Lib_srandtick(void) {
  const int32_t ticks = Lib_tickcount();
  g_rand_state = static_cast<uint32_t>(ticks);
  return ticks;
}

int32_t Lib_rand(void) {
  g_rand_state = g_rand_state * 1103515245u + 12345u;
  return static_cast<int32_t>((g_rand_state >> 16) & 32767u);
}

int32_t Lib_stats(int32_t n, const double* values, double* mean, double* variance, double* deviation) {
  if (n < 2) return -1;
  if (values == nullptr || mean == nullptr || variance == nullptr || deviation == nullptr) return -1;
  double sum = 0.0;
  for (int32_t i = 0; i < n; ++i) sum += values[i];
  const double m = sum / n;
  double squares = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    const double d = values[i] - m;
    squares += d * d;
  }
  const double v = squares / n;
  *mean = m;
  *variance = v;
  *deviation = std::sqrt(v);
  return 0;
}

void Lib_isort(int32_t n, int32_t* values) {
  // n below 2 would make no exchange; testing it first keeps n - 1 from overflowing.
  if (n < 2 || values == nullptr) return;
  int32_t bound = n - 1;
  while (bound >= 1) {
    int32_t last = -1;
    for (int32_t i = 1; i <= bound; ++i) {
      if (values[i - 1] > values[i]) {
        const int32_t t = values[i - 1];
        values[i - 1] = values[i];
        values[i] = t;
        last = i - 1;
      }
    }
    bound = last;
  }
}

}  // extern "C"
