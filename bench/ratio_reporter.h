// The console report of Google Benchmark that also keeps each run's time per iteration, so that a
// benchmark program can print the ratio of ours to a peer's once every run is done. With repetitions the
// median of the repetitions is taken.
#ifndef BENCH_RATIO_REPORTER_H
#define BENCH_RATIO_REPORTER_H

#include <benchmark/benchmark.h>

#include <algorithm>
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
        times_[run.run_name.str()].push_back(run.GetAdjustedRealTime());
      else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
        medians_[run.run_name.str()] = run.GetAdjustedRealTime();  // the runs were not reported one by one
    ConsoleReporter::ReportRuns(runs);
  }
  // Prints "ratio OURS / PEER = R" when both ran.
  void PrintRatio(const char* ours, const char* peer) const {
    const double a = Median(ours), b = Median(peer);
    if (a < 0 || b <= 0) return;
    std::printf("ratio %s / %s = %.2f\n", ours, peer, a / b);
  }
  // Prints one line of the speed table, "speedup OURS PEER ours-time peer-time peer/ours goal met|MISSED"
  // (times in the benchmarks' own unit), when both ran; the goal is the least speed-up that counts.
  void PrintSpeedup(const std::string& ours, const std::string& peer, double goal) const {
    const double a = Median(ours), b = Median(peer);
    if (a <= 0 || b < 0) return;
    std::printf("speedup %s %s %.1f %.1f %.2fx goal>=%.2fx %s\n", ours.c_str(), peer.c_str(), a, b, b / a, goal,
                b / a >= goal ? "met" : "MISSED");
  }
  // The median time of a benchmark's runs; -1 when it did not run.
  double Median(const std::string& name) const {
    if (auto m = medians_.find(name); m != medians_.end()) return m->second;
    auto it = times_.find(name);
    if (it == times_.end() || it->second.empty()) return -1;
    std::vector<double> t = it->second;
    std::sort(t.begin(), t.end());
    const std::size_t n = t.size();
    return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
  }

 private:
  std::map<std::string, std::vector<double>> times_;
  std::map<std::string, double> medians_;
};

}  // namespace bench

#endif
