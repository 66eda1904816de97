// Image memories by name: the two tables of names, the selection of the memories that the current area
// entry names, and clearing bit planes of a gray memory.
#include <cstdint>
#include <cstring>

#include "syslib/syslib.h"

namespace {

using Exists = bool (*)(int32_t n);

bool gray_exists(int32_t n) { return Lib_u302(n) != nullptr; }
bool binary_exists(int32_t n) { return Lib_u303(n) != 0; }

constexpr int32_t kMemories = 16;

// Sixteen pixels as one vector of the compiler's, which it turns into the host's vector instructions (or
// plain words where there are none). may_alias and an alignment of 1 let it stand on any byte of a memory.
typedef uint8_t Pixels16 __attribute__((vector_size(16), may_alias, aligned(1)));
constexpr int32_t kGray = 0;
constexpr int32_t kBinary = 1;

// Existence is asked first; the entry's name is fetched only for a memory that exists. Names compare
// byte for byte, case included.
bool names(int32_t kind, int32_t n) {
  const bool exists = kind == kGray ? gray_exists(n) : binary_exists(n);
  if (!exists) return false;
  const char* const* table = kind == kGray ? GrayMemNames : BinMemNames;
  return std::strcmp(Lib_getareamem(kind), table[n]) == 0;
}

}  // namespace

extern "C" {

const char* const GrayMemNames[16] = {
    "GRAYMEM0.SYS", "GRAYMEM1.SYS", "GRAYMEM2.SYS", "GRAYMEM3.SYS", "GRAYMEM4.SYS", "GRAYMEM5.SYS",
    "GRAYMEM6.SYS", "GRAYMEM7.SYS", "GRAYMEM8.SYS", "GRAYMEM9.SYS", "GRAYMEMa.SYS", "GRAYMEMb.SYS",
    "GRAYMEMc.SYS", "GRAYMEMd.SYS", "GRAYMEMe.SYS", "GRAYMEMf.SYS",
};

const char* const BinMemNames[16] = {
    "BIN_MEM0.SYS", "BIN_MEM1.SYS", "BIN_MEM2.SYS", "BIN_MEM3.SYS", "BIN_MEM4.SYS", "BIN_MEM5.SYS",
    "BIN_MEM6.SYS", "BIN_MEM7.SYS", "BIN_MEM8.SYS", "BIN_MEM9.SYS", "BIN_MEMa.SYS", "BIN_MEMb.SYS",
    "BIN_MEMc.SYS", "BIN_MEMd.SYS", "BIN_MEMe.SYS", "BIN_MEMf.SYS",
};

// The gray search stops at its first match, the binary search at its own; neither depends on the other.
void Lib_areamemselect(void) {
  for (int32_t n = 0; n < kMemories; ++n) {
    if (names(kGray, n)) {
      Lib_u315(n);
      break;
    }
  }
  for (int32_t n = 0; n < kMemories; ++n) {
    if (names(kBinary, n)) {
      Lib_u316(n);
      return;
    }
  }
}

// Every number is tried, so the last match would win; a match of memory 0 and no match both answer 0.
int32_t Lib_areamemno(int32_t kind) {
  const int32_t which = kind == 0 ? kGray : kBinary;
  int32_t result = 0;
  for (int32_t n = 0; n < kMemories; ++n)
    if (names(which, n)) result = n;
  return result;
}

int32_t Lib_clearbits(int32_t n, int32_t bits) {
  uint8_t* pixels = Lib_u302(n);
  if (pixels == nullptr) return 0;
  // The size as 64 bits, so that no answer of the system overflows the product.
  const int64_t count = int64_t{Lib_memwidth()} * int64_t{Lib_memheight()} / 4;
  if (count <= 0) return 0;
  // Every byte of a word loses the same bits, so the words are cleared as bytes: the same pixels, 64 at a
  // time in four vectors, then the last ones singly.
  const auto keep = static_cast<uint8_t>(~static_cast<uint8_t>(bits));
  const auto bytes = static_cast<size_t>(count) * 4;
  const Pixels16 keep16 = keep - Pixels16{};
  auto* run = reinterpret_cast<Pixels16*>(pixels);
  const size_t runs = bytes / 64;
  for (size_t r = 0; r < runs; ++r, run += 4) {
    run[0] &= keep16;
    run[1] &= keep16;
    run[2] &= keep16;
    run[3] &= keep16;
  }
  for (size_t i = runs * 64; i < bytes; ++i) pixels[i] &= keep;
  return static_cast<int32_t>(count);
}

}  // extern "C"
