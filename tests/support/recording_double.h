// A recording double of the system library. Bound in place of the device, it keeps every call as it was
// received (the entry, and the parameter block as the device saw it before answering) and answers from a
// script: a word 0 and an entry value per function number, values to write through the addresses that a
// function passes, or a handler of the test's own.
#ifndef TESTS_SUPPORT_RECORDING_DOUBLE_H
#define TESTS_SUPPORT_RECORDING_DOUBLE_H

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "syslib/syslib.h"

namespace testing_support {

enum class Entry { kInitialize2, kInitSystem, kFinishSystem, kUser, kIlvo, kIlvoExtend };

struct Call {
  Entry entry;
  ParamBlock block;                     // as received (numbered functions only)
  SysHostRoutine routines[9];           // DLL_Initialize2 only
  int32_t status = 0;                   // DLL_FinishSystem only
  int32_t function() const { return syslib::low32(block.w[0]); }
  int32_t word(int k) const { return syslib::low32(block.w[k]); }
  SysWord raw(int k) const { return block.w[k]; }
};

class RecordingDouble {
 public:
  using Handler = std::function<void(ParamBlock& block)>;
  struct Key {
    Entry entry;
    int32_t function;
    auto operator<=>(const Key&) const = default;
  };

  // Binds this double in place of the device; the destructor binds the device again.
  RecordingDouble();
  ~RecordingDouble();
  RecordingDouble(const RecordingDouble&) = delete;
  RecordingDouble& operator=(const RecordingDouble&) = delete;

  // Word 0 that a function answers (default 0). A queue of answers is used up one per call; the last
  // answer then stays.
  void Answer(Entry entry, int32_t function, SysWord word0);
  void AnswerSequence(Entry entry, int32_t function, std::vector<SysWord> words0);
  // The entry's own return value for a function (default 0).
  void EntryValue(Entry entry, int32_t function, int32_t value);
  // Values the function writes through the int32 address held in word k (one set per call, the last set
  // repeating).
  void WriteThrough(Entry entry, int32_t function, int k, int32_t value);
  void WriteThroughSequence(Entry entry, int32_t function, int k, std::vector<int32_t> values);
  // A handler that runs after the scripted answers, with the block to modify as it likes.
  void Handle(Entry entry, int32_t function, Handler handler);
  // The return value of DLL_InitSystem, DLL_FinishSystem and DLL_Initialize2 (default 0).
  void LifecycleValue(int32_t value) { lifecycle_value_ = value; }

  const std::vector<Call>& calls() const { return calls_; }
  // The calls into numbered functions only, in order.
  std::vector<Call> numbered() const;
  // The function numbers called through the user (or another) entry, in order.
  std::vector<int32_t> functions(Entry entry = Entry::kUser) const;
  void Clear() { calls_.clear(); }

 private:
  static RecordingDouble* active_;
  static int32_t OnInitialize2(SysHostRoutine, SysHostRoutine, SysHostRoutine, SysHostRoutine, SysHostRoutine,
                               SysHostRoutine, SysHostRoutine, SysHostRoutine, SysHostRoutine);
  static int32_t OnInitSystem();
  static int32_t OnFinishSystem(int32_t status);
  static int32_t OnUser(ParamBlock* block);
  static int32_t OnIlvo(ParamBlock* block);
  static int32_t OnIlvoExtend(ParamBlock* block);
  int32_t Numbered(Entry entry, ParamBlock* block);

  std::vector<Call> calls_;
  std::map<Key, std::deque<SysWord>> answers_;
  std::map<Key, int32_t> entry_values_;
  std::map<std::pair<Key, int>, std::deque<int32_t>> writes_;
  std::map<Key, Handler> handlers_;
  int32_t lifecycle_value_ = 0;
};

}  // namespace testing_support

#endif
