// The recording double: see the header.
#include "tests/support/recording_double.h"

#include <cstring>

namespace testing_support {

using syslib::low32;

// Takes the place of the device behind the library's six entries. Those entries are plain
// functions with no object argument, so the static callbacks find their double through this
// pointer; keep only one double alive at a time. The lifecycle entries log the call and return one
// common value. The three numbered entries all go through Numbered, which logs the block first and
// then plays the script for that entry and function number.
RecordingDouble* RecordingDouble::active_ = nullptr;

RecordingDouble::RecordingDouble() {
  active_ = this;
  const SyslibBinding binding = {OnInitialize2, OnInitSystem, OnFinishSystem, OnUser, OnIlvo, OnIlvoExtend};
  Lib_bind(&binding);
}

RecordingDouble::~RecordingDouble() {
  // Unbinding comes first, so that no callback can arrive once the pointer is null.
  Lib_bind(nullptr);
  active_ = nullptr;
}

void RecordingDouble::Answer(Entry entry, int32_t function, SysWord word0) {
  // Replaces whatever was scripted for this function, including the unused rest of a sequence. A
  // single answer is a queue of one and so repeats for good.
  answers_[{entry, function}] = {word0};
}

void RecordingDouble::AnswerSequence(Entry entry, int32_t function, std::vector<SysWord> words0) {
  answers_[{entry, function}] = std::deque<SysWord>(words0.begin(), words0.end());
}

void RecordingDouble::EntryValue(Entry entry, int32_t function, int32_t value) {
  entry_values_[{entry, function}] = value;
}

void RecordingDouble::WriteThrough(Entry entry, int32_t function, int k, int32_t value) {
  writes_[{{entry, function}, k}] = {value};
}

void RecordingDouble::WriteThroughSequence(Entry entry, int32_t function, int k, std::vector<int32_t> values) {
  writes_[{{entry, function}, k}] = std::deque<int32_t>(values.begin(), values.end());
}

void RecordingDouble::Handle(Entry entry, int32_t function, Handler handler) {
  handlers_[{entry, function}] = std::move(handler);
}

std::vector<Call> RecordingDouble::numbered() const {
  std::vector<Call> out;
  // Lifecycle calls are left out because their block is zero-filled and would read as function 0.
  for (const Call& c : calls_)
    if (c.entry == Entry::kUser || c.entry == Entry::kIlvo || c.entry == Entry::kIlvoExtend) out.push_back(c);
  return out;
}

std::vector<int32_t> RecordingDouble::functions(Entry entry) const {
  std::vector<int32_t> out;
  for (const Call& c : calls_)
    if (c.entry == entry) out.push_back(c.function());
  return out;
}

int32_t RecordingDouble::OnInitialize2(SysHostRoutine r1, SysHostRoutine r2, SysHostRoutine r3, SysHostRoutine r4,
                                       SysHostRoutine r5, SysHostRoutine r6, SysHostRoutine r7, SysHostRoutine r8,
                                       SysHostRoutine r9) {
  Call call{};
  call.entry = Entry::kInitialize2;
  SysHostRoutine all[9] = {r1, r2, r3, r4, r5, r6, r7, r8, r9};
  std::memcpy(call.routines, all, sizeof all);
  active_->calls_.push_back(call);
  return active_->lifecycle_value_;
}

int32_t RecordingDouble::OnInitSystem() {
  Call call{};
  call.entry = Entry::kInitSystem;
  active_->calls_.push_back(call);
  return active_->lifecycle_value_;
}

int32_t RecordingDouble::OnFinishSystem(int32_t status) {
  Call call{};
  call.entry = Entry::kFinishSystem;
  call.status = status;
  active_->calls_.push_back(call);
  return active_->lifecycle_value_;
}

int32_t RecordingDouble::OnUser(ParamBlock* block) { return active_->Numbered(Entry::kUser, block); }
int32_t RecordingDouble::OnIlvo(ParamBlock* block) { return active_->Numbered(Entry::kIlvo, block); }
int32_t RecordingDouble::OnIlvoExtend(ParamBlock* block) { return active_->Numbered(Entry::kIlvoExtend, block); }

int32_t RecordingDouble::Numbered(Entry entry, ParamBlock* block) {
  Call call{};
  call.entry = entry;
  // The words beyond a function's arguments are uninitialised by design; the copy keeps them as they are
  // and the tests compare only the words that the function defines.
  std::memcpy(&call.block, block, sizeof(ParamBlock));
  calls_.push_back(call);

  // The key is taken now because word 0, which holds the function number, is overwritten by the
  // answer below.
  const Key key{entry, low32(block->w[0])};
  for (auto& [where, values] : writes_) {
    // One function may have scripts for several words, so the whole map is scanned and each
    // matching word is served.
    if (!(where.first == key) || values.empty()) continue;
    auto* target = reinterpret_cast<int32_t*>(block->w[where.second]);
    if (target) *target = values.front();
    // The last value is never removed: with {5, 7} the first call writes 5, and the second and
    // later ones write 7. A null address is skipped but still uses up its value.
    if (values.size() > 1) values.pop_front();
  }
  SysWord word0 = 0;
  if (auto it = answers_.find(key); it != answers_.end() && !it->second.empty()) {
    word0 = it->second.front();
    if (it->second.size() > 1) it->second.pop_front();
  }
  block->w[0] = word0;
  // The handler comes after the scripted word 0 and may replace it; it no longer finds the
  // function number there.
  if (auto it = handlers_.find(key); it != handlers_.end()) it->second(*block);
  auto ev = entry_values_.find(key);
  return ev == entry_values_.end() ? 0 : ev->second;
}

}  // namespace testing_support
