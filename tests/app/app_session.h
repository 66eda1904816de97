// A session of the application against the recording double: a script of mouse reports, a display of
// 512 x 480 with buttons of 8n + 15 by 22 pixels, real work memory, and a log of the drawing calls in the
// order they were made, one readable line each ("button 0 0 < SET DOTS > 1", "text 1 30 <...>").
#ifndef TESTS_APP_APP_SESSION_H
#define TESTS_APP_APP_SESSION_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "tests/support/recording_double.h"
#include "tests/support/work_memory.h"

namespace app_testing {

using testing_support::Call;
using testing_support::Entry;
using testing_support::RecordingDouble;
using testing_support::WorkMemory;
using syslib::low32;

struct MouseReport {
  int32_t code, x, y;
};

// Presses of the first key at the centre of the QUIT button end every loop of the application: the menu
// quits, the confirm button is inside (430..509 wide) and dot entry fills up.
constexpr MouseReport kQuitPress = {1, 470, 10};

class AppSession {
 public:
  explicit AppSession(std::vector<MouseReport> script) : script_(script.begin(), script.end()) {
    dev.Answer(Entry::kUser, 326, 512);
    dev.Answer(Entry::kUser, 327, 480);
    dev.Answer(Entry::kUser, 1015, 1);  // the cursor is shown
    dev.Handle(Entry::kUser, 1006, [this](ParamBlock& b) { Report(b); });
    dev.Handle(Entry::kUser, 1061, [](ParamBlock& b) {
      *reinterpret_cast<int32_t*>(b.w[2]) = 8 * low32(b.w[1]) + 15;
      *reinterpret_cast<int32_t*>(b.w[3]) = 22;
    });
    // Texts are kept as the device receives them: the application reuses its line buffer.
    for (int32_t f : {403, 1065, 1071}) dev.Handle(Entry::kUser, f, [this](ParamBlock& b) { KeepTexts(b); });
  }

  // Mouse reports not yet used.
  size_t unused_reports() const { return script_.size(); }
  // Reports given after the script ran out (each one a QUIT press).
  int overrun() const { return overrun_; }

  // The drawing calls made so far, one line each; functions that only ask (size, position, language,
  // mouse, memory) are left out unless with_queries.
  std::vector<std::string> Log(bool with_queries = false) const {
    std::vector<std::string> out;
    const auto& calls = dev.calls();
    for (size_t i = 0; i < calls.size(); ++i) {
      const Call& c = calls[i];
      if (c.entry != Entry::kUser) continue;
      std::string line = Render(c, i, with_queries);
      if (!line.empty()) out.push_back(line);
    }
    return out;
  }

  // The lines of Log() that start with prefix.
  std::vector<std::string> LogOf(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : Log())
      if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    return out;
  }

  RecordingDouble dev;
  WorkMemory memory{dev};

 private:
  void Report(ParamBlock& b) {
    MouseReport r = kQuitPress;
    if (!script_.empty()) {
      r = script_.front();
      script_.pop_front();
    } else if (++overrun_ == 64) {
      ADD_FAILURE() << "the application keeps polling the mouse after the script";
    }
    *reinterpret_cast<int32_t*>(b.w[1]) = r.x;
    *reinterpret_cast<int32_t*>(b.w[2]) = r.y;
    b.w[0] = r.code;
  }

  void KeepTexts(ParamBlock& b) {
    const size_t index = dev.calls().size() - 1;
    // Word 0 already holds the answer; the function number is in the block as recorded.
    const int32_t function = dev.calls().back().function();
    std::vector<std::string>& kept = texts_[index];
    if (function == 403) kept.push_back(reinterpret_cast<const char*>(b.w[3]));
    if (function == 1065) kept.push_back(reinterpret_cast<const char*>(b.w[3]));
    if (function == 1071) {
      kept.push_back(reinterpret_cast<const char*>(b.w[3]));
      kept.push_back(reinterpret_cast<const char*>(b.w[4]));
    }
  }

  std::string Text(size_t index, size_t k) const {
    auto it = texts_.find(index);
    return it == texts_.end() || k >= it->second.size() ? "?" : "<" + it->second[k] + ">";
  }

  std::string Render(const Call& c, size_t index, bool with_queries) const {
    auto w = [&c](int k) { return std::to_string(c.word(k)); };
    switch (c.function()) {
      case 200:
        return "planeenable " + w(1);
      case 211:
        return "planeselect " + w(1);
      case 352:
        return "dot " + w(1) + " " + w(2) + " " + w(3);
      case 354:
        return "line " + w(1) + " " + w(2) + " " + w(3) + " " + w(4) + " " + w(5);
      case 358:
        return "circle " + w(1) + " " + w(2) + " " + w(3) + " " + w(4) + " " + w(5) + " " + w(6) + " " + w(7);
      case 359:
        return "fill " + w(1) + " " + w(2) + " " + w(3) + " " + w(4) + " " + w(5) + " " + w(6);
      case 403:
        return "text " + w(1) + " " + w(2) + " " + Text(index, 0);
      case 1010:
        return "cursorinit";
      case 1011:
        return "cursoron " + w(1) + " " + w(2);
      case 1012:
        return "cursoroff";
      case 1013:
        return "move " + w(1) + " " + w(2);
      case 1065:
        return "button " + w(1) + " " + w(2) + " " + Text(index, 0) + " " + w(4);
      case 1071:
        return "msgbox " + w(1) + " " + w(2) + " " + Text(index, 0) + " " + Text(index, 1);
      case 1:
        return with_queries ? "lang" : "";
      case 1006:
        return with_queries ? "mouse" : "";
      default:
        return with_queries ? "call " + std::to_string(c.function()) : "";
    }
  }

  std::deque<MouseReport> script_;
  int overrun_ = 0;
  std::map<size_t, std::vector<std::string>> texts_;
};

}  // namespace app_testing

#endif
