// A whole headless session through the six entries for valgrind's memcheck: every implemented function
// is called with only its own words set, the others left uninitialised, so that a read of a word beyond
// a function's arguments, or a block not freed, makes the run fail.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "syslib/syslib.h"

namespace {

// Drives the library through one fixed session: the font and the input script are written, the
// environment is filled, the C runtime's routines are handed over, and the numbered functions are
// then called one after another. Calls to the user entry share one helper, which compares the
// entry value with word 0. Disagreements and wrong answers add to one count, which decides the
// exit status. The map below takes the place of the process environment; fill it before
// DLL_Initialize2 and leave it alone afterwards, because the library is given pointers into its
// strings.
std::map<std::string, std::string> env;

char* fake_getenv(const char* name) {
  auto it = env.find(name);
  return it == env.end() ? nullptr : it->second.data();
}

template <typename F>
SysHostRoutine routine(F f) {
  return reinterpret_cast<SysHostRoutine>(f);
}

void write_text(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

int failures = 0;

// A block of its own for each call, fresh from the heap: nothing but the words set is initialised.
SysWord call(int32_t number, int words, const SysWord* args) {
  auto* b = static_cast<ParamBlock*>(std::malloc(sizeof(ParamBlock)));
  b->w[0] = number;
  for (int k = 0; k < words; ++k) b->w[k + 1] = args[k];
  int32_t entry = DLL_UserCallBaseFunction(b);
  SysWord result = b->w[0];
  // Only the low 32 bits can be compared: the entry returns an int32_t, while word 0 may hold a
  // whole address.
  if (entry != static_cast<int32_t>(result)) {
    std::fprintf(stderr, "function %d: entry value %d, word 0 %ld\n", number, entry,
                 static_cast<long>(result));
    ++failures;
  }
  std::free(b);
  return result;
}

template <typename... A>
SysWord u(int32_t number, A... args) {
  // The closing 0 keeps the array from being empty when there are no arguments; sizeof...(A) does
  // not count it, so it is not copied into the block.
  const SysWord words[] = {static_cast<SysWord>(args)..., 0};
  return call(number, static_cast<int>(sizeof...(A)), words);
}

SysWord p(const void* address) { return reinterpret_cast<SysWord>(address); }

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : "/tmp";
  std::string font = dir + "/valgrind_font.hex", script = dir + "/valgrind_script.txt";
  std::string hex;
  char line[48];
  for (int c = 0x20; c < 0x7F; ++c) {
    std::snprintf(line, sizeof line, "%04X:%s\n", c,
                  c == ' ' ? "00000000000000000000000000000000" : "0018243C424242424242427E42424200");
    hex += line;
  }
  write_text(font, hex);
  std::remove((dir + "/valgrind_transcript.txt").c_str());
  write_text(script,
             "move 100 100\n"
             "press 1 94 5\n"
             "capture valgrind_mid.png\n"
             "idle 2\n"
             "type ignored by the mouse\n"
             "press 2 80 210\n"
             "move 5 5\n"
             "type Ann\n"
             "key Backspace\n"
             "key Enter\n");
  env = {{"RADUVOD_VIDEO", "headless"},
         {"RADUVOD_INPUT", script},
         {"RADUVOD_FONT", font},
         {"RADUVOD_CAPTURE", dir + "/valgrind_final.png"},
         {"RADUVOD_CAPTURE_DIR", dir},
         {"RADUVOD_TRANSCRIPT", dir + "/valgrind_transcript.txt"},
         {"RADUVOD_WORKMEM", "65536"}};

  using fopen_t = FILE* (*)(const char*, const char*);
  DLL_Initialize2(routine(&std::malloc), routine(&std::realloc), routine(&std::free),
                  routine(static_cast<fopen_t>(&std::fopen)), routine(&std::fclose), routine(&fake_getenv),
                  routine(&std::exit), routine(&std::fwrite), routine(&std::fread));
  DLL_InitSystem();
  if (u(157) >= 0x20016) {
    DLL_Initialize2(nullptr, routine(&std::fseek), routine(&std::ftell), nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr);
  }
  // Function 2 answers the address of the settings record. Flipping a bit at 0x8017 both reads and
  // writes the last of its first 0x8018 bytes, to reach the record's far end.
  auto* record = reinterpret_cast<unsigned char*>(u(2));
  record[0x8017] ^= 1;
  u(1);
  u(211, 32);
  u(200, 224);
  u(326), u(327), u(317), u(318);
  u(359, 0, 0, 511, 479, 192, 0);
  u(454, -1);
  u(455, -1);
  u(1010);
  u(1011, 255, 239);
  u(1014, 0);
  int32_t w = 0, h = 0;
  u(1061, 10, p(&w), p(&h));
  u(1065, 0, 0, p(" SET DOTS "), 1);
  u(1065, 95, 0, p("   EXEC   "), 2);
  u(1065, 95, 0, p("   EXEC   "), 0);
  int32_t x = 0, y = 0;
  u(1006, p(&x), p(&y));
  u(1013, x, y);
  u(1006, p(&x), p(&y));
  u(352, x, y, 1);
  u(354, 10, 10, 200, 100, -1);
  u(358, 256, 240, 100, 50, 511, 886, 1);
  u(358, 256, 240, -1, 50, 0, 1024, 1);
  u(403, 1, 28, p("centre ( 256.0, 240.0 )"));
  // In Shift-JIS 0x82 opens a two-byte character, so here the terminator stands where the second
  // byte belongs; text handling must stop at it.
  const char broken[] = {'a', '\x82', '\0'};
  u(403, 1, 29, p(broken));
  for (const char* c = "abc 42(msec)\n"; *c; ++c) u(563, static_cast<unsigned char>(*c));
  u(807);
  SysWord block = u(320, 1000);
  if (block == 0) ++failures;
  std::memset(reinterpret_cast<void*>(block), 1, 1000);
  u(321, block);
  // Released a second time on purpose: the call must still return normally.
  u(321, block);
  // Image memories, a saved area, the channel, the redraw.
  auto* pixels = reinterpret_cast<unsigned char*>(u(302, 0));
  if (pixels == nullptr || u(303, 3) == 0 || u(302, 4) != 0) ++failures;
  // 511 + 479 * 512 is 245759, the last byte of a memory of 512 x 480 = 245760 bytes.
  pixels[511 + 479 * 512] = 200;
  u(315, 1), u(316, 2), u(315, 0);
  // For 16 x 10 pixels this gives 3 bytes a row, 30 in all, and 20 more: 50 bytes. The block must
  // stay allocated until function 365 has used it.
  SysWord area = u(320, (16 / 8 + 1) * 10 + 20);
  u(361, 0, 0, 15, 9, 224, area);
  u(359, 0, 0, 15, 9, 224, 0);
  u(365, area);
  u(321, area);
  u(153, 1), u(216, 3), u(212, 100);
  u(1071, 70, 200, p("CANCEL err!"), p("Five dots are needed."));
  u(1015);
  u(1074, p(&x), p(&y));
  u(1012);
  u(1006, p(&x), p(&y));
  u(366, 5, 5, 300, 200, -1);
  u(560);
  // Without the cast, a byte such as 0x96 would be passed as -106 where char is signed, not as
  // 150.
  for (const char* c = "\x96\xBC\x91\x4F \x8A\n"; *c; ++c) u(563, static_cast<unsigned char>(*c));
  u(567, 100);
  u(562);
  u(561);
  u(564, 3), u(566, 3, 0x41), u(565, 3);
  SysWord dialog = u(1020);
  u(1030, dialog, p("Name?"));
  u(1022, dialog, 9, 9, 0, 0);
  u(1053, dialog, 20, 20, 5, 5);
  u(1040, dialog);
  char answer[40];
  u(1051, dialog, p(answer));
  // The script types Ann, Backspace and Enter, which leaves An. The buffer starts uninitialised,
  // so memcheck also notices if function 1051 wrote nothing.
  if (std::strcmp(answer, "An") != 0) ++failures;
  u(1042, dialog);
  u(1021, dialog);
  u(999);
  u(402, 1, 0, 0, 500, 470, p("12\x8A\x6D"));  // cut at the memory's corner
  u(402, 0, 1, 0, 3, 4, p("-042"));
  auto* b = static_cast<ParamBlock*>(std::malloc(sizeof(ParamBlock)));
  b->w[0] = 202;  // not implemented: no word is read
  DLL_IlvoCallBaseFunction(b);
  const SysWord text_words[] = {1, 16, 4, 0, 0, 30, 40, p("framed")};
  b->w[0] = 201;
  std::memcpy(&b->w[1], text_words, sizeof text_words);
  if (DLL_IlvoCallBaseFunction(b) != 0) ++failures;
  // Room for 31 words of 4 bytes; word 18 starts at byte 18 * 4 = 72, the one checked below.
  unsigned char system_record[124];
  b->w[0] = 399;
  b->w[1] = p(system_record);
  DLL_IlvoCallBaseFunction(b);
  if (system_record[72] != 4) ++failures;  // word 18: four gray memories
  b->w[0] = 1;
  DLL_IlvoExtendCallBaseFunction(b);
  std::free(b);
  DLL_FinishSystem(0);
  if (failures != 0) std::fprintf(stderr, "%d failures\n", failures);
  return failures == 0 ? 0 : 1;
}
