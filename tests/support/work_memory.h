// Work memory for tests: on a RecordingDouble, function 320 hands out real blocks of the requested size and
// 321 takes them back by address. The fixture counts the blocks that are out, keeps the order of every
// request and release, and can refuse chosen requests, so that a test reaches each failure path and then
// asserts that everything taken was given back.
#ifndef TESTS_SUPPORT_WORK_MEMORY_H
#define TESTS_SUPPORT_WORK_MEMORY_H

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "tests/support/recording_double.h"

namespace testing_support {

class WorkMemory {
 public:
  enum class Kind { kGrant, kRefuse, kRelease };
  struct Event {
    Kind kind;
    const void* address;  // the block granted or released; null for a refusal
    int32_t bytes;        // the size requested (grant and refusal); for a release the size it was granted
                          // with, or -1 when the address was not out
  };

  // Installs the handlers of 320 and 321 on the device. A new block is filled with 0xFF bytes (a NaN in
  // every double) so that reading an element before writing it shows. A request of zero bytes gets a
  // distinct block of its own; a negative request is refused.
  explicit WorkMemory(RecordingDouble& device);
  // Gives back every block still out. From then on the device refuses requests and ignores releases.
  ~WorkMemory();
  WorkMemory(const WorkMemory&) = delete;
  WorkMemory& operator=(const WorkMemory&) = delete;

  // Answers 0 to the k-th request (counting from 1 over the fixture's life); may be called for several k.
  void RefuseRequest(int k) { refused_.insert(k); }
  // Answers 0 to the k-th request and every one after it.
  void RefuseFrom(int k) { refuse_from_ = k; }

  int requests() const { return requests_; }                         // every request, granted or refused
  int outstanding() const { return static_cast<int>(out_.size()); }  // granted and not yet released
  int bad_releases() const { return bad_releases_; }  // releases of an address that was not out
  const std::vector<Event>& events() const { return events_; }
  // The addresses granted, and the addresses released, each in the order it happened.
  std::vector<const void*> granted() const;
  std::vector<const void*> released() const;
  // The size that an outstanding block was requested with; -1 when the address is not out.
  int32_t SizeOf(const void* block) const;

 private:
  void OnRequest(ParamBlock& block);
  void OnRelease(ParamBlock& block);

  RecordingDouble& device_;
  std::map<const void*, int32_t> out_;
  std::vector<Event> events_;
  std::set<int> refused_;
  int refuse_from_ = 0;
  int requests_ = 0;
  int bad_releases_ = 0;
};

}  // namespace testing_support

#endif
