/* The wall time of whole processes, from the moment one is spawned to the moment its parent sees it end,
 * for programs that alternate so that a change in the machine's load falls on each alike. A shell that
 * times a command also counts the copy of its own address space that fork makes for it; posix_spawn
 * starts the program without that copy, so what is counted is the program's own start, run and exit.
 * Usage: spawn_clock RUNS PROGRAM... (each program run without arguments, its standard output going to
 * /dev/null, the environment as given). Prints, for each program in order, "median_us min_us".
 * Exits 1 when a program cannot be started or ends with a status other than 0. */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

static double now_us(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

static int by_value(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  if (argc < 3 || atoi(argv[1]) < 1) {
    fprintf(stderr, "usage: spawn_clock RUNS PROGRAM...\n");
    return 2;
  }
  const int runs = atoi(argv[1]), programs = argc - 2;
  double* times = malloc(sizeof(double) * (size_t)runs * (size_t)programs);
  if (times == NULL) return 1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  for (int r = 0; r < runs; ++r) {
    for (int p = 0; p < programs; ++p) {
      char* args[] = {argv[2 + p], NULL};
      pid_t child;
      int status;
      const double t0 = now_us();
      const int failed = posix_spawn(&child, argv[2 + p], &actions, NULL, args, environ);
      if (failed != 0) {
        fprintf(stderr, "spawn_clock: cannot start %s: %s\n", argv[2 + p], strerror(failed));
        return 1;
      }
      if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "spawn_clock: %s did not end with status 0\n", argv[2 + p]);
        return 1;
      }
      times[(size_t)p * (size_t)runs + (size_t)r] = now_us() - t0;
    }
  }
  for (int p = 0; p < programs; ++p) {
    double* mine = times + (size_t)p * (size_t)runs;
    qsort(mine, (size_t)runs, sizeof *mine, by_value);
    const double median = runs % 2 ? mine[runs / 2] : (mine[runs / 2 - 1] + mine[runs / 2]) / 2;
    printf("%.0f %.0f\n", median, mine[0]);
  }
  free(times);
  return 0;
}
