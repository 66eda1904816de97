// The console report of Google Benchmark that also keeps each run's time per iteration, so that a
// benchmark program can print the ratio of ours to a peer's once every run is done.
#ifndef BENCH_RATIO_REPORTER_H
#define BENCH_RATIO_REPORTER_H

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred)
        ns_[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  // Prints "ratio OURS / PEER = R" when both ran.
  void PrintRatio(const char* ours, const char* peer) const {
    auto a = ns_.find(ours), b = ns_.find(peer);
    if (a == ns_.end() || b == ns_.end() || b->second <= 0) return;
    std::printf("ratio %s / %s = %.2f\n", ours, peer, a->second / b->second);
  }

 private:
  std::map<std::string, double> ns_;
};

}  // namespace bench

#endif
