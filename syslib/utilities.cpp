// The small routines beside the image memories: words of the system record, processor facts, the
// display's set-up and a fixed cross.
#include <cstdint>
#include <cstring>

#include "syslib/syslib.h"

namespace {

constexpr int kSystemRecordBytes = 124;

// The record is cleared first, so that a system that leaves a word unwritten answers 0 for it rather
// than whatever the stack held.
int32_t system_record_word(int word) {
  unsigned char record[kSystemRecordBytes] = {};
  Lib_i399(record);
  int32_t value;
  std::memcpy(&value, record + 4 * word, sizeof value);
  return value;
}

// x + d as the system's 32-bit words add: wrapping, never overflowing.
int32_t offset(int32_t x, int32_t d) {
  return static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(d));
}

constexpr uint32_t kVendorFunction = 0;

// The 12 characters of the vendor identification: EBX, EDX, ECX, each from its low byte up.
void vendor_id(char out[13]) {
  CpuIdRegs regs;
  Lib_cpuid(kVendorFunction, &regs);
  const uint32_t parts[3] = {regs.ebx, regs.edx, regs.ecx};
  for (int k = 0; k < 12; ++k) out[k] = static_cast<char>(parts[k / 4] >> (8 * (k % 4)));
  out[12] = '\0';
}

constexpr int32_t kCrossArm = 20;
constexpr int32_t kInterfacePlane = 32;
constexpr int32_t kShownPlanes = 224;
constexpr int32_t kDrawingPlanes = 192;

}  // namespace

extern "C" {

int32_t Lib_sysinfo18(void) { return system_record_word(18); }
int32_t Lib_sysinfo19(void) { return system_record_word(19); }
int32_t Lib_sysinfo20(void) { return system_record_word(20); }

int32_t Lib_zero(void) { return 0; }

int32_t Lib_hasmmx(void) { return Lib_mmxflag(); }

int32_t Lib_cpuvendor(void) {
  char vendor[13];
  vendor_id(vendor);
  if (std::memcmp(vendor, "GenuineIntel", 13) == 0) return 0;
  if (std::memcmp(vendor, "AuthenticAMD", 13) == 0) return 1;
  return -1;
}

void Lib_screeninit(void) {
  Lib_planeselect(kInterfacePlane);
  Lib_planeenable(kShownPlanes);
  Lib_clearplanes(kDrawingPlanes);
  Lib_cursorinit();
}

void Lib_cross(int32_t x, int32_t y) {
  Lib_line(offset(x, -kCrossArm), y, offset(x, kCrossArm), y);
  Lib_line(x, offset(y, -kCrossArm), x, offset(y, kCrossArm));
}

}  // extern "C"
