// Comparing what the recording double received with the calls a routine must make: entry, function number
// and the words that function defines, in order.
#ifndef TESTS_SYSLIB_CALLS_H
#define TESTS_SYSLIB_CALLS_H

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/recording_double.h"

namespace syslib_testing {

using testing_support::Call;
using testing_support::Entry;

// One expected call: words 1.. exactly as the system must see them (integers sign-extended, addresses
// whole).
struct Expected {
  Entry entry;
  int32_t function;
  std::vector<SysWord> words;
};

inline SysWord I(int32_t v) { return static_cast<SysWord>(v); }
inline SysWord A(const void* p) { return reinterpret_cast<SysWord>(p); }
inline Expected U(int32_t function, std::vector<SysWord> words = {}) {
  return {Entry::kUser, function, words};
}
inline Expected S(int32_t function, std::vector<SysWord> words = {}) {
  return {Entry::kIlvo, function, words};
}

inline std::string Show(Entry entry, int32_t function, const std::vector<SysWord>& words) {
  std::ostringstream out;
  out << (entry == Entry::kUser   ? "user "
          : entry == Entry::kIlvo ? "second "
                                  : "extended ")
      << function << " (";
  for (size_t k = 0; k < words.size(); ++k) out << (k ? ", " : "") << words[k];
  out << ")";
  return out.str();
}

// The numbered calls received are exactly the expected ones, in order, with the words they define.
inline ::testing::AssertionResult Made(const std::vector<Call>& got, const std::vector<Expected>& want) {
  std::ostringstream log;
  bool same = got.size() == want.size();
  for (size_t i = 0; i < got.size() || i < want.size(); ++i) {
    std::string g = "-", w = "-";
    if (i < want.size()) w = Show(want[i].entry, want[i].function, want[i].words);
    if (i < got.size()) {
      std::vector<SysWord> words;
      const size_t n = i < want.size() ? want[i].words.size() : 0;
      for (size_t k = 1; k <= n && k < PARAM_WORDS; ++k) words.push_back(got[i].raw(static_cast<int>(k)));
      g = Show(got[i].entry, got[i].function(), words);
    }
    if (g != w) same = false;
    log << "\n  " << (g == w ? "  " : "! ") << "got " << g << "   want " << w;
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "calls differ:" << log.str();
}

}  // namespace syslib_testing

#endif
