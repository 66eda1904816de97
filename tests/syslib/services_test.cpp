// Every service routine against the recording double, in one table: the entry of each, its function
// number, every word it defines and its result by its convention. The double answers every word with a
// value of its own, so a routine that hands back the wrong word is caught. The routines that combine calls,
// write through the caller's addresses or cut a text follow the table as tests of their own.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "syslib/syslib.h"
#include "tests/support/recording_double.h"

namespace {

using testing_support::Call;
using testing_support::Entry;
using testing_support::RecordingDouble;
using syslib::low32;
using syslib::word;

constexpr Entry kU = Entry::kUser;
constexpr Entry kI = Entry::kIlvo;

// What a routine hands back.
enum class Result {
  kWord0,       // the int32 of word 0
  kEntryValue,  // the entry's return value
  kWord1,       // the int32 of word 1
  kWord2,       // the int32 of word 2
  kLowByte0,    // the low byte of word 0, 0..255
  kAddress,     // word 0 whole
  kNone,        // nothing; outputs only
};

// The words the double leaves in the block after each call: distinct low bytes, some negative, and on a
// 64-bit host a high half that the routines must drop.
SysWord Answer(int k) {
  // Entries 0, 2 and 4 are negative as int32, and the low bytes are 0xCE, 0x01, 0xDD, 0x03 and
  // 0x04. As int32, entry 0 is -424242. A result read from the wrong word, or a low byte read as
  // signed, therefore gives a number the table does not expect. The array has five entries, so k
  // must stay in 0..4.
  static const uint32_t low[5] = {0xFFF986CEu, 0x11110001u, 0xAABBCCDDu, 0x33330003u, 0xC4440004u};
#if INTPTR_MAX > INT32_MAX
  // The high half carries k too: word 2 becomes 0x5A5A0002AABBCCDD. That half is neither 0 nor all
  // ones, so the whole word equals neither the zero-extended nor the sign-extended low half. The
  // entry is unsigned, so the OR does not smear a sign bit into the high half.
  return static_cast<SysWord>((uint64_t{0x5A5A0000u + static_cast<uint32_t>(k)} << 32) | low[k]);
#else
  return static_cast<SysWord>(low[k]);
#endif
}
// The expected value of an int32 result or output. AnswerInt(0) is -424242, the high half having
// been dropped by the library's own low32.
int32_t AnswerInt(int k) { return low32(Answer(k)); }
// Differs from all five answer words, so a routine that confuses the entry's return value with a
// word of the block is noticed.
constexpr int32_t kEntryAnswer = 31337;

// Arguments and outputs with addresses the table can name.
int32_t g_x, g_y;
// An array and not a pointer to a literal, because function 1030's routine may write into its
// text. At 3 characters it is below that routine's limit of 40 and stays as it is in the table.
char g_text[] = "ABC";
char g_title[] = "T";
// In the table only the addresses of this buffer, g_block and g_record matter: they are compared
// with the recorded words, and Script's handler writes nothing through them.
char g_answer[40];
char g_block[16];
char g_record[124];
char g_address_answer[8];  // an address above 4 GiB on a 64-bit host, so truncation shows
// Four slots because Lib_i300 has four outputs, the largest number in the table. The rows share
// them, so the table test refills them before each call.
int32_t g_out[4];
uint8_t g_byte;
// Matches none of the answer words, so an output that still holds it was not written.
constexpr int32_t kUnwritten = 0x7E7E7E7E;
// Lies outside 0..255, so it cannot be mistaken for a byte that a row really expects.
constexpr int kNoByte = -1;

// Expected words are built with the library's own conversion, so addresses and negative numbers
// are compared at the full width of a word.
SysWord A(const void* p) { return word(p); }
SysWord I(int32_t v) { return word(v); }

// One routine call and all that is expected of it. The rows are filled by position, so a new
// member belongs at the end with a default, as outputs and byte have; otherwise the existing rows
// would shift.
struct Row {
  const char* name;
  Entry entry;
  std::function<SysWord()> call;  // the routine's result, widened
  int32_t function;
  std::vector<SysWord> words;  // words 1.. exactly as the system must see them
  Result result;
  std::vector<int32_t> outputs = {};  // what g_out[0..] must hold afterwards
  int byte = kNoByte;                 // what g_byte must hold afterwards
};

// Accepts a plain function or a lambda that returns a number. The callable is copied into the
// returned function, since the row outlives the expression that built it. A negative int32 is
// sign-extended by the cast, which is the form Expected gives. Routines that return a pointer need
// a lambda with A() instead, because static_cast does not turn a pointer into an integer, and the
// void Lib_i300 needs a lambda that returns 0.
template <typename F>
std::function<SysWord()> R(F f) {
  return [f] { return static_cast<SysWord>(f()); };
}

// The double's script for one function: every answer word and the entry value.
void Script(RecordingDouble& sys, Entry entry, int32_t function, bool address) {
  // The entry value and the words are both scripted for every row, whichever of them the routine
  // should use, so picking the wrong source gives a wrong number and not an unset one.
  sys.EntryValue(entry, function, kEntryAnswer);
  // The flag is captured by value because the handler runs after Script has returned. The handler
  // overwrites word 0, which held the function number, while the table test still expects raw(0)
  // to show that number; the test thus relies on the double recording the block before the handler
  // changes it.
  sys.Handle(entry, function, [address](ParamBlock& block) {
    for (int k = 0; k < 5; ++k) block.w[k] = Answer(k);
    // Must follow the loop, which has just put the ordinary answer into word 0. Rows of kind
    // kAddress need a whole address there to compare with.
    if (address) block.w[0] = A(g_address_answer);
  });
}

// Both the full check and the word 0 check walk these rows. A row stores a callable and not a
// result, so no library routine runs while the table is built; it runs when a test invokes
// row.call() with a scripted double in place.
const std::vector<Row>& Table() {
  using RS = Result;
  // The arguments differ where order matters, so the words show rearrangement. Lib_u202b(11, -22)
  // sends -22, 11; Lib_i201 swaps its fourth and fifth arguments; Lib_u1001 drops its first and
  // Lib_i230 its first two. Some routines add words: Lib_line ends with -1, Lib_u354a with 0, and
  // Lib_i214a starts with 2. Some values are changed: Lib_u367(0) sends -1 but 5 goes through, and
  // Lib_i21set sends 1 for 0 and 0 for 7 or -1. In the ilvo set and get pairs word 1 is 0 to set
  // and 1 to get.
  static const std::vector<Row> rows = {
      // ---- user_0xx.cpp: 0..99
      {"Lib_u0", kU, R([] { return Lib_u0(-5); }), 0, {I(-5)}, RS::kEntryValue},
      {"Lib_lang", kU, R(Lib_lang), 1, {}, RS::kWord0},
      {"Lib_workarea", kU, [] { return A(Lib_workarea()); }, 2, {}, RS::kAddress},
      {"Lib_u3", kU, R(Lib_u3), 3, {}, RS::kWord0},
      // ---- user_1xx.cpp: 100..199
      {"Lib_u150", kU, R(Lib_u150), 150, {}, RS::kEntryValue},
      {"Lib_u151", kU, R(Lib_u151), 151, {}, RS::kEntryValue},
      {"Lib_u152", kU, R(Lib_u152), 152, {}, RS::kEntryValue},
      {"Lib_u154", kU, R([] { return Lib_u154(7); }), 154, {7}, RS::kEntryValue},
      {"Lib_u155", kU, R([] { return Lib_u155(-8); }), 155, {I(-8)}, RS::kWord0},
      {"Lib_u156", kU, R([] { return Lib_u156(9); }), 156, {9}, RS::kWord0},
      {"Lib_sysversion", kU, R(Lib_sysversion), 157, {}, RS::kWord0},
      // ---- user_2xx.cpp: 200..299
      {"Lib_planeenable", kU, R([] { return Lib_planeenable(224); }), 200, {224}, RS::kWord0},
      {"Lib_u201", kU, R([] { return Lib_u201(1, -2, 3, -4); }), 201, {1, I(-2), 3, I(-4)}, RS::kWord0},
      {"Lib_u202a", kU, R([] { return Lib_u202a(-6); }), 202, {I(-6), 0}, RS::kWord0},
      {"Lib_u202b", kU, R([] { return Lib_u202b(11, -22); }), 202, {I(-22), 11}, RS::kWord0},
      {"Lib_u203", kU, R([] { return Lib_u203(3); }), 203, {3}, RS::kWord0},
      {"Lib_u204", kU, R([] { return Lib_u204(4); }), 204, {4}, RS::kWord0},
      {"Lib_u205", kU, R([] { return Lib_u205(-5); }), 205, {I(-5)}, RS::kEntryValue},
      {"Lib_u207", kU, R([] { return Lib_u207(7); }), 207, {7}, RS::kEntryValue},
      {"Lib_u210", kU, R([] { return Lib_u210(1, 2, 3, 4); }), 210, {1, 2, 3, 4}, RS::kWord0},
      {"Lib_planeselect", kU, R([] { return Lib_planeselect(32); }), 211, {32}, RS::kEntryValue},
      {"Lib_u213", kU, R(Lib_u213), 213, {}, RS::kEntryValue},
      {"Lib_u214", kU, R([] { return Lib_u214(-1, 2, -3, 4); }), 214, {I(-1), 2, I(-3), 4}, RS::kWord0},
      {"Lib_u215", kU, R([] { return Lib_u215(5, -6); }), 215, {5, I(-6)}, RS::kWord0},
      {"Lib_u216", kU, R([] { return Lib_u216(3); }), 216, {3}, RS::kWord0},
      // ---- user_3xx.cpp: 300..399
      {"Lib_u302", kU, [] { return A(Lib_u302(15)); }, 302, {15}, RS::kAddress},
      {"Lib_u303", kU, R([] { return Lib_u303(-1); }), 303, {I(-1)}, RS::kWord0},
      {"Lib_u305", kU, R(Lib_u305), 305, {}, RS::kWord0},
      {"Lib_u306", kU, R([] { return Lib_u306(6); }), 306, {6}, RS::kWord0},
      {"Lib_u307", kU, R(Lib_u307), 307, {}, RS::kWord0},
      {"Lib_u308", kU, R([] { return Lib_u308(8); }), 308, {8}, RS::kWord0},
      {"Lib_u312", kU, R(Lib_u312), 312, {}, RS::kWord0},
      {"Lib_u313", kU, R(Lib_u313), 313, {}, RS::kWord0},
      {"Lib_u314", kU, R([] { return Lib_u314(-14); }), 314, {I(-14)}, RS::kWord0},
      {"Lib_u315", kU, R([] { return Lib_u315(15); }), 315, {15}, RS::kWord0},
      {"Lib_u316", kU, R([] { return Lib_u316(16); }), 316, {16}, RS::kWord0},
      {"Lib_memwidth", kU, R(Lib_memwidth), 317, {}, RS::kWord0},
      {"Lib_memwidthalt", kU, R(Lib_memwidthalt), 317, {}, RS::kWord0},
      {"Lib_memheight", kU, R(Lib_memheight), 318, {}, RS::kWord0},
      {"Lib_memheightalt", kU, R(Lib_memheightalt), 318, {}, RS::kWord0},
      {"Lib_workalloc", kU, [] { return A(Lib_workalloc(4096)); }, 320, {4096}, RS::kAddress},
      {"Lib_workallocalt", kU, [] { return A(Lib_workallocalt(4096)); }, 320, {4096}, RS::kAddress},
      {"Lib_workfree", kU, R([] { return Lib_workfree(g_block); }), 321, {A(g_block)}, RS::kEntryValue},
      {"Lib_workfreealt", kU, R([] { return Lib_workfreealt(g_block); }), 321, {A(g_block)}, RS::kEntryValue},
      {"Lib_u322", kU, R([] { return Lib_u322(22); }), 322, {22}, RS::kWord0},
      {"Lib_u323", kU, R([] { return Lib_u323(-23); }), 323, {I(-23)}, RS::kEntryValue},
      {"Lib_u324", kU, R(Lib_u324), 324, {}, RS::kWord0},
      {"Lib_u325", kU, R(Lib_u325), 325, {}, RS::kWord0},
      {"Lib_u328", kU, R(Lib_u328), 328, {}, RS::kWord0},
      {"Lib_dot", kU, R([] { return Lib_dot(-3, 479, 1); }), 352, {I(-3), 479, 1}, RS::kWord0},
      {"Lib_line", kU, R([] { return Lib_line(10, -20, 300, 400); }), 354, {10, I(-20), 300, 400, I(-1)}, RS::kWord0},
      {"Lib_u354", kU, R([] { return Lib_u354(1, 2, 3, 4, -7); }), 354, {1, 2, 3, 4, I(-7)}, RS::kWord0},
      {"Lib_linealt", kU, R([] { return Lib_linealt(10, -20, 300, 400); }), 354, {10, I(-20), 300, 400, I(-1)}, RS::kWord0},
      {"Lib_u354a", kU, R([] { return Lib_u354a(1, 2, -3, 4); }), 354, {1, 2, I(-3), 4, 0}, RS::kWord0},
      {"Lib_u356", kU, R([] { return Lib_u356(5, 6, 7, 8, 9); }), 356, {5, 6, 7, 8, 9}, RS::kWord0},
      {"Lib_u356a", kU, R([] { return Lib_u356a(5, 6, 7, 8); }), 356, {5, 6, 7, 8, I(-1)}, RS::kWord0},
      {"Lib_u356b", kU, R([] { return Lib_u356b(5, 6, 7, 8); }), 356, {5, 6, 7, 8, 0}, RS::kWord0},
      {"Lib_circle", kU, R([] { return Lib_circle(256, 240, 100, 50, -512, 887, 1); }), 358, {256, 240, 100, 50, I(-512), 887, 1}, RS::kWord0},
      {"Lib_u358a", kU, R([] { return Lib_u358a(256, -240, 100); }), 358, {256, I(-240), 100, 100, 0, 0, 1}, RS::kWord0},
      {"Lib_u358b", kU, R([] { return Lib_u358b(256, -240, 100); }), 358, {256, I(-240), 100, 100, 0, 0, 0}, RS::kWord0},
      {"Lib_u359", kU, R([] { return Lib_u359(10, 20, 30, 40, 192, -1); }), 359, {10, 20, 30, 40, 192, I(-1)}, RS::kWord0},
      {"Lib_u361", kU, R([] { return Lib_u361(1, 2, 3, 4, 224, g_block); }), 361, {1, 2, 3, 4, 224, A(g_block)}, RS::kWord0},
      {"Lib_u363", kU, R([] { return Lib_u363(-1, 2, -3, 4, -5); }), 363, {I(-1), 2, I(-3), 4, I(-5)}, RS::kWord0},
      {"Lib_u365", kU, R([] { return Lib_u365(g_block); }), 365, {A(g_block)}, RS::kWord0},
      {"Lib_segment",
       kU,
       R([] { return Lib_segment(1, -2, 3, -4, -1); }),
       366,
       {1, I(-2), 3, I(-4), I(-1)},
       RS::kWord0},
      {"Lib_u367 0", kU, R([] { return Lib_u367(0); }), 367, {I(-1)}, RS::kEntryValue},
      {"Lib_u367 5", kU, R([] { return Lib_u367(5); }), 367, {5}, RS::kEntryValue},
      {"Lib_u367 -2", kU, R([] { return Lib_u367(-2); }), 367, {I(-2)}, RS::kEntryValue},
      // ---- user_4xx.cpp: 400..499
      {"Lib_u400", kU, R([] { return Lib_u400(-40); }), 400, {I(-40)}, RS::kWord0},
      {"Lib_u401", kU, R(Lib_u401), 401, {}, RS::kWord0},
      {"Lib_memtext",
       kU,
       R([] { return Lib_memtext(3, 1, 0, -8, 470, g_text); }),
       402,
       {3, 1, 0, I(-8), 470, A(g_text)},
       RS::kWord0},
      {"Lib_text", kU, R([] { return Lib_text(1, 28, g_text); }), 403, {1, 28, A(g_text)}, RS::kWord0},
      {"Lib_u405", kU, R([] { return Lib_u405(5, -6, 7); }), 405, {5, I(-6), 7}, RS::kWord0},
      {"Lib_u406", kU, R([] { return Lib_u406(-6, 7, 8); }), 406, {I(-6), 7, 8}, RS::kWord0},
      {"Lib_u407", kU, R([] { return Lib_u407(7, 8, -9); }), 407, {7, 8, I(-9)}, RS::kWord0},
      {"Lib_u412", kU, R([] { return Lib_u412(12); }), 412, {12}, RS::kEntryValue},
      {"Lib_u454", kU, R([] { return Lib_u454(-1); }), 454, {I(-1)}, RS::kWord0},
      {"Lib_u455", kU, R([] { return Lib_u455(7); }), 455, {7}, RS::kWord0},
      // ---- user_5xx.cpp: 500..599
      {"Lib_u550", kU, R([] { return Lib_u550(50); }), 550, {50}, RS::kEntryValue},
      {"Lib_u551", kU, R(Lib_u551), 551, {}, RS::kWord0},
      {"Lib_u552", kU, R([] { return Lib_u552(-52); }), 552, {I(-52)}, RS::kEntryValue},
      {"Lib_u553", kU, R(Lib_u553), 553, {}, RS::kWord0},
      {"Lib_textopen", kU, R(Lib_textopen), 560, {}, RS::kWord0},
      {"Lib_textclose", kU, R(Lib_textclose), 561, {}, RS::kWord0},
      {"Lib_u562", kU, R(Lib_u562), 562, {}, RS::kWord0},
      {"Lib_putchar 0x41", kU, R([] { return Lib_putchar(0x41); }), 563, {65}, RS::kWord0},
      {"Lib_putchar 0x82", kU, R([] { return Lib_putchar(0x82); }), 563, {130}, RS::kWord0},
      {"Lib_putchar signed 0x82", kU, R([] { return Lib_putchar(static_cast<signed char>(0x82)); }), 563, {130}, RS::kWord0},
      {"Lib_putchar 0xff", kU, R([] { return Lib_putchar(0xff); }), 563, {255}, RS::kWord0},
      {"Lib_u564", kU, R([] { return Lib_u564(64); }), 564, {64}, RS::kWord0},
      {"Lib_u565", kU, R([] { return Lib_u565(-65); }), 565, {I(-65)}, RS::kWord0},
      {"Lib_u566 0x1FF", kU, R([] { return Lib_u566(-3, 0x1FF); }), 566, {I(-3), 255}, RS::kLowByte0},
      {"Lib_u566 -1", kU, R([] { return Lib_u566(1, -1); }), 566, {1, 255}, RS::kLowByte0},
      {"Lib_u566 0x182", kU, R([] { return Lib_u566(1, 0x182); }), 566, {1, 130}, RS::kLowByte0},
      {"Lib_u566 0x100", kU, R([] { return Lib_u566(1, 0x100); }), 566, {1, 0}, RS::kLowByte0},
      {"Lib_textstate", kU, R([] { return Lib_textstate(-2); }), 567, {I(-2)}, RS::kLowByte0},
      {"Lib_u597", kU, R(Lib_u597), 597, {}, RS::kWord0},
      {"Lib_u598", kU, R(Lib_u598), 598, {}, RS::kWord0},
      // ---- user_8xx.cpp: 800..899
      {"Lib_u800", kU, R(Lib_u800), 800, {}, RS::kEntryValue},
      {"Lib_u801", kU, R(Lib_u801), 801, {}, RS::kWord0},
      {"Lib_u802", kU, R([] { return Lib_u802(1, -2); }), 802, {1, I(-2)}, RS::kEntryValue},
      {"Lib_u803", kU, R([] { return Lib_u803(3); }), 803, {3}, RS::kWord0},
      {"Lib_u804", kU, R([] { return Lib_u804(-4); }), 804, {I(-4)}, RS::kEntryValue},
      {"Lib_u805", kU, R(Lib_u805), 805, {}, RS::kEntryValue},
      {"Lib_u806", kU, R(Lib_u806), 806, {}, RS::kEntryValue},
      {"Lib_u806alt", kU, R(Lib_u806alt), 806, {}, RS::kEntryValue},
      {"Lib_tickcount", kU, R(Lib_tickcount), 807, {}, RS::kWord0},
      {"Lib_u808", kU, R([] { return Lib_u808(8, -8); }), 808, {8, I(-8)}, RS::kEntryValue},
      {"Lib_u809", kU, R([] { return Lib_u809(9); }), 809, {9}, RS::kEntryValue},
      // ---- user_10xx.cpp: 1000..1099
      {"Lib_u1000", kU, R(Lib_u1000), 1000, {}, RS::kEntryValue},
      {"Lib_u1001", kU, R([] { return Lib_u1001(77, -88); }), 1001, {I(-88)}, RS::kEntryValue},
      {"Lib_u1002", kU, R(Lib_u1002), 1002, {}, RS::kEntryValue},
      {"Lib_u1003", kU, R(Lib_u1003), 1003, {}, RS::kEntryValue},
      {"Lib_u1004", kU, R(Lib_u1004), 1004, {}, RS::kEntryValue},
      {"Lib_u1005", kU, R([] { return Lib_u1005(5, -5); }), 1005, {5, I(-5)}, RS::kWord0},
      {"Lib_mouse", kU, R([] { return Lib_mouse(&g_x, &g_y); }), 1006, {A(&g_x), A(&g_y)}, RS::kWord0},
      {"Lib_u1007", kU, R([] { return Lib_u1007(7, 8); }), 1007, {7, 8}, RS::kWord0},
      {"Lib_cursorinit", kU, R(Lib_cursorinit), 1010, {}, RS::kEntryValue},
      {"Lib_cursoron", kU, R([] { return Lib_cursoron(511, 0); }), 1011, {511, 0}, RS::kEntryValue},
      {"Lib_cursoroff", kU, R(Lib_cursoroff), 1012, {}, RS::kEntryValue},
      {"Lib_cursormove", kU, R([] { return Lib_cursormove(-1, 480); }), 1013, {I(-1), 480}, RS::kEntryValue},
      {"Lib_u1014", kU, R([] { return Lib_u1014(14); }), 1014, {14}, RS::kEntryValue},
      {"Lib_cursorstate", kU, R(Lib_cursorstate), 1015, {}, RS::kWord0},
      {"Lib_u1016", kU, R([] { return Lib_u1016(1, 2); }), 1016, {1, 2}, RS::kEntryValue},
      {"Lib_u1017", kU, R([] { return Lib_u1017(-3, 4); }), 1017, {I(-3), 4}, RS::kEntryValue},
      {"Lib_u1018", kU, R([] { return Lib_u1018(-18); }), 1018, {I(-18)}, RS::kEntryValue},
      {"Lib_u1020", kU, R(Lib_u1020), 1020, {}, RS::kWord0},
      {"Lib_u1021", kU, R([] { return Lib_u1021(21); }), 1021, {21}, RS::kWord0},
      {"Lib_u1022", kU, R([] { return Lib_u1022(1, 9, 9, -4, 0); }), 1022, {1, 9, 9, I(-4), 0}, RS::kWord0},
      {"Lib_u1023", kU, R([] { return Lib_u1023(-1, -2, -3, -4, -5); }), 1023, {I(-1), I(-2), I(-3), I(-4), I(-5)}, RS::kWord0},
      {"Lib_u1024", kU, R([] { return Lib_u1024(1, 2, 3, 4, 5, 6); }), 1024, {1, 2, 3, 4, 5, 6}, RS::kWord0},
      {"Lib_u1025", kU, R([] { return Lib_u1025(1, 2, 3, 4, 5, 6, 7, -8); }), 1025, {1, 2, 3, 4, 5, 6, 7, I(-8)}, RS::kWord0},
      {"Lib_u1026", kU, R([] { return Lib_u1026(1, 2, 3, 4, 5, 6, -7); }), 1026, {1, 2, 3, 4, 5, 6, I(-7)}, RS::kWord0},
      {"Lib_u1027", kU, R([] { return Lib_u1027(8, 7, 6, 5, 4, 3, 2, 1); }), 1027, {8, 7, 6, 5, 4, 3, 2, 1}, RS::kWord0},
      {"Lib_u1028", kU, R([] { return Lib_u1028(1, 2, 3, 4, 5, 6, 7, 8, -9); }), 1028, {1, 2, 3, 4, 5, 6, 7, 8, I(-9)}, RS::kWord0},
      {"Lib_u1029", kU, R([] { return Lib_u1029(-1, 2, 3, 4, 5, 6, 7, 8); }), 1029, {I(-1), 2, 3, 4, 5, 6, 7, 8}, RS::kWord0},
      {"Lib_u1030", kU, R([] { return Lib_u1030(-30, g_text); }), 1030, {I(-30), A(g_text)}, RS::kWord0},
      {"Lib_u1031", kU, R([] { return Lib_u1031(101, 102, 103, 104, 105, 106, 107, 108, 109, 110, -111); }), 1031, {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, I(-111)}, RS::kWord0},
      {"Lib_u1032", kU, R([] { return Lib_u1032(101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, -113); }), 1032, {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, I(-113)}, RS::kWord0},
      {"Lib_u1033", kU, R([] { return Lib_u1033(101, 102, 103, 104, 105, 106, 107, 108, 109, -110); }), 1033, {101, 102, 103, 104, 105, 106, 107, 108, 109, I(-110)}, RS::kWord0},
      {"Lib_u1034", kU, R([] { return Lib_u1034(101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, -112); }), 1034, {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, I(-112)}, RS::kWord0},
      {"Lib_u1040", kU, R([] { return Lib_u1040(40); }), 1040, {40}, RS::kWord0},
      {"Lib_u1041", kU, R([] { return Lib_u1041(-41); }), 1041, {I(-41)}, RS::kWord0},
      {"Lib_u1042", kU, R([] { return Lib_u1042(42); }), 1042, {42}, RS::kWord0},
      {"Lib_u1043", kU, R([] { return Lib_u1043(43); }), 1043, {43}, RS::kWord0},
      {"Lib_u1050", kU, R([] { return Lib_u1050(50); }), 1050, {50}, RS::kWord0},
      {"Lib_u1051", kU, R([] { return Lib_u1051(3, g_answer); }), 1051, {3, A(g_answer)}, RS::kWord0},
      {"Lib_u1052", kU, R([] { return Lib_u1052(1, 2, -3, 4); }), 1052, {1, 2, I(-3), 4}, RS::kEntryValue},
      {"Lib_u1053", kU, R([] { return Lib_u1053(3, 100, -50, 5, 5); }), 1053, {3, 100, I(-50), 5, 5}, RS::kWord0},
      {"Lib_u1060", kU, R([] { return Lib_u1060(-1, 2); }), 1060, {I(-1), 2}, RS::kEntryValue},
      {"Lib_buttonsize", kU, R([] { return Lib_buttonsize(10, &g_x, &g_y); }), 1061, {10, A(&g_x), A(&g_y)}, RS::kEntryValue},
      {"Lib_u1062", kU, R([] { return Lib_u1062(62); }), 1062, {62}, RS::kWord0},
      {"Lib_u1063", kU, R([] { return Lib_u1063(63); }), 1063, {63}, RS::kWord0},
      {"Lib_u1064", kU, R(Lib_u1064), 1064, {}, RS::kWord0},
      {"Lib_button", kU, R([] { return Lib_button(95, 0, g_text, 2); }), 1065, {95, 0, A(g_text), 2}, RS::kEntryValue},
      {"Lib_u1066", kU, R([] { return Lib_u1066(1, 2, 3, 4, -5); }), 1066, {1, 2, 3, 4, I(-5)}, RS::kWord0},
      {"Lib_u1067", kU, R([] { return Lib_u1067(6, 7); }), 1067, {6, 7}, RS::kWord0},
      {"Lib_u1068", kU, R([] { return Lib_u1068(-68); }), 1068, {I(-68)}, RS::kWord0},
      {"Lib_u1069", kU, R(Lib_u1069), 1069, {}, RS::kEntryValue},
      {"Lib_u1070", kU, R(Lib_u1070), 1070, {}, RS::kEntryValue},
      {"Lib_msgbox", kU, R([] { return Lib_msgbox(100, 200, g_title, g_text); }), 1071, {100, 200, A(g_title), A(g_text)}, RS::kEntryValue},
      {"Lib_u1072", kU, R([] { return Lib_u1072(5, 4, 3, 2, 1); }), 1072, {5, 4, 3, 2, 1}, RS::kWord0},
      {"Lib_u1073", kU, R([] { return Lib_u1073(1, -2, 3, 4); }), 1073, {1, I(-2), 3, 4}, RS::kWord0},
      {"Lib_cursorpos", kU, R([] { return Lib_cursorpos(&g_x, &g_y); }), 1074, {A(&g_x), A(&g_y)}, RS::kEntryValue},
      {"Lib_u1075", kU, R([] { return Lib_u1075(1, 2, 3, 4); }), 1075, {1, 2, 3, 4}, RS::kEntryValue},
      {"Lib_u1076", kU, R([] { return Lib_u1076(4, 3, 2, -1); }), 1076, {4, 3, 2, I(-1)}, RS::kEntryValue},
      {"Lib_u1077", kU, R([] { return Lib_u1077(77); }), 1077, {77}, RS::kEntryValue},
      {"Lib_u1078", kU, R([] { return Lib_u1078(1, 2, 3); }), 1078, {1, 2, 3}, RS::kEntryValue},
      {"Lib_u1079", kU, R([] { return Lib_u1079(9, 8, -7, 6); }), 1079, {9, 8, I(-7), 6}, RS::kEntryValue},
      // ---- ilvo_0xx.cpp: 0..99
      {"Lib_i0set", kI, R([] { return Lib_i0set(-10); }), 0, {0, I(-10)}, RS::kWord0},
      {"Lib_i0get", kI, R(Lib_i0get), 0, {1}, RS::kWord2},
      {"Lib_i1set", kI, R([] { return Lib_i1set(11); }), 1, {0, 11}, RS::kWord0},
      {"Lib_i1get", kI, R(Lib_i1get), 1, {1}, RS::kWord2},
      {"Lib_i2set", kI, R([] { return Lib_i2set(12); }), 2, {0, 12}, RS::kWord0},
      {"Lib_i2get", kI, R(Lib_i2get), 2, {1}, RS::kWord2},
      {"Lib_i3set", kI, R([] { return Lib_i3set(-13); }), 3, {0, I(-13)}, RS::kWord0},
      {"Lib_i3get", kI, R(Lib_i3get), 3, {1}, RS::kWord2},
      {"Lib_i4set", kI, R([] { return Lib_i4set(4, -4); }), 4, {0, 4, I(-4)}, RS::kEntryValue},
      {"Lib_i4get", kI, R([] { return Lib_i4get(-44); }), 4, {1, I(-44), 0}, RS::kEntryValue},
      {"Lib_i6set", kI, R([] { return Lib_i6set(16); }), 6, {0, 16}, RS::kWord0},
      {"Lib_i6get", kI, R(Lib_i6get), 6, {1}, RS::kWord2},
      {"Lib_i6setalt", kI, R([] { return Lib_i6setalt(16); }), 6, {0, 16}, RS::kWord0},
      {"Lib_i6getalt", kI, R(Lib_i6getalt), 6, {1}, RS::kWord2},
      {"Lib_i9", kI, R(Lib_i9), 9, {}, RS::kWord0},
      {"Lib_i10set", kI, R([] { return Lib_i10set(20); }), 10, {0, 20}, RS::kEntryValue},
      {"Lib_i10get", kI, R(Lib_i10get), 10, {1}, RS::kWord2},
      {"Lib_i20set", kI, R([] { return Lib_i20set(-20); }), 20, {0, I(-20)}, RS::kEntryValue},
      {"Lib_i20get", kI, R(Lib_i20get), 20, {1}, RS::kWord2},
      {"Lib_i21set 0", kI, R([] { return Lib_i21set(0); }), 21, {0, 1}, RS::kEntryValue},
      {"Lib_i21set 7", kI, R([] { return Lib_i21set(7); }), 21, {0, 0}, RS::kEntryValue},
      {"Lib_i21set -1", kI, R([] { return Lib_i21set(-1); }), 21, {0, 0}, RS::kEntryValue},
      {"Lib_i21get", kI, R(Lib_i21get), 21, {1}, RS::kWord2},
      {"Lib_i22set", kI, R([] { return Lib_i22set(22); }), 22, {0, 22}, RS::kWord0},
      {"Lib_i22get", kI, R(Lib_i22get), 22, {1}, RS::kWord2},
      {"Lib_i23set", kI, R([] { return Lib_i23set(23); }), 23, {0, 23}, RS::kWord0},
      {"Lib_i23get", kI, R(Lib_i23get), 23, {1}, RS::kWord2},
      {"Lib_i50set", kI, R([] { return Lib_i50set(5, -5); }), 50, {0, 5, I(-5)}, RS::kWord0},
      {"Lib_i50get", kI, R([] { return Lib_i50get(&g_out[0], &g_out[1]); }), 50, {1}, RS::kWord0, {AnswerInt(2), AnswerInt(3)}},
      {"Lib_i51set", kI, R([] { return Lib_i51set(-51, 51); }), 51, {0, I(-51), 51}, RS::kWord0},
      {"Lib_i51get", kI, R([] { return Lib_i51get(&g_out[0], &g_out[1]); }), 51, {1}, RS::kWord0, {AnswerInt(2), AnswerInt(3)}},
      {"Lib_i98set", kI, R([] { return Lib_i98set(98); }), 98, {0, 98}, RS::kEntryValue},
      {"Lib_i98get", kI, R(Lib_i98get), 98, {1}, RS::kWord2},
      // ---- ilvo_2xx.cpp: 200..299
      {"Lib_i201", kI, R([] { return Lib_i201(1, 2, 3, 4, 5, 6, 7, g_text); }), 201, {1, 2, 3, 5, 4, 6, 7, A(g_text)}, RS::kWord0},
      {"Lib_i201 drawtext", kI, R([] { return Lib_i201(1, 16, 4, 0, -9, 0, 479, g_text); }), 201, {1, 16, 4, I(-9), 0, 0, 479, A(g_text)}, RS::kWord0},
      {"Lib_i208", kI, R([] { return Lib_i208(1, -2, 3); }), 208, {1, I(-2), 3}, RS::kWord0},
      {"Lib_i210", kI, R([] { return Lib_i210(1, 2, 3, 4); }), 210, {1, 2, 3, 4}, RS::kWord0},
      {"Lib_i211", kI, R([] { return Lib_i211(1, 2, 3, 4, 5, -6); }), 211, {1, 2, 3, 4, 5, I(-6)}, RS::kWord0},
      {"Lib_i212", kI, R([] { return Lib_i212(-1, 2, 3, 4, 5, 6); }), 212, {I(-1), 2, 3, 4, 5, 6}, RS::kWord0},
      {"Lib_i213", kI, R([] { return Lib_i213(1, 2, 3, 4, 5, 6, 7, 8); }), 213, {1, 2, 3, 4, 5, 6, 7, 8}, RS::kWord0},
      {"Lib_i214", kI, R([] { return Lib_i214(1, 2, 3, 4, 5); }), 214, {1, 2, 3, 4, 5}, RS::kWord0},
      {"Lib_i214a", kI, R([] { return Lib_i214a(-1, 20, 30, 40); }), 214, {2, I(-1), 20, 30, 40}, RS::kWord0},
      {"Lib_i220", kI, R([] { return Lib_i220(6, 5, 4, 3, 2, 1); }), 220, {6, 5, 4, 3, 2, 1}, RS::kWord0},
      {"Lib_i221", kI, R([] { return Lib_i221(1, 2, 3, -4, 5, 6); }), 221, {1, 2, 3, I(-4), 5, 6}, RS::kWord0},
      {"Lib_i222", kI, R([] { return Lib_i222(22); }), 222, {22}, RS::kWord0},
      {"Lib_i223", kI, R([] { return Lib_i223(1, 2, 3, 4, -5); }), 223, {1, 2, 3, 4, I(-5)}, RS::kWord0},
      {"Lib_i230", kI, R([] { return Lib_i230(-11, -22, 33, 44, 55, -66); }), 230, {33, 44, 55, I(-66)}, RS::kWord0},
      {"Lib_i240", kI, R([] { return Lib_i240(5, 4, 3, 2, 1); }), 240, {5, 4, 3, 2, 1}, RS::kWord0},
      {"Lib_i250", kI, R([] { return Lib_i250(1, -2, 3); }), 250, {1, I(-2), 3}, RS::kEntryValue},
      {"Lib_i251", kI, R([] { return Lib_i251(51); }), 251, {51}, RS::kEntryValue},
      {"Lib_i252", kI, R([] { return Lib_i252(-52, 52); }), 252, {I(-52), 52}, RS::kWord0},
      // ---- ilvo_3xx.cpp: 300..399
      {"Lib_i300", kI, [] { Lib_i300(&g_out[0], &g_out[1], &g_out[2], &g_out[3]); return SysWord{0}; }, 300, {}, RS::kNone, {AnswerInt(1), AnswerInt(2), AnswerInt(3), AnswerInt(4)}},
      {"Lib_i310", kI, R([] { return Lib_i310(1, 2, 3, 4, 5, 6); }), 310, {1, 2, 3, 4, 5, 6}, RS::kWord0},
      {"Lib_i311a", kI, R([] { return Lib_i311a(-3, &g_byte); }), 311, {I(-3), 0}, RS::kWord0, {}, AnswerInt(2) & 0xFF},
      {"Lib_i311b", kI, R([] { return Lib_i311b(3, &g_out[0]); }), 311, {3, 1}, RS::kWord0, {AnswerInt(2)}},
      {"Lib_i311c", kI, R([] { return Lib_i311c(-3); }), 311, {I(-3), 2}, RS::kWord0},
      {"Lib_i311d", kI, R([] { return Lib_i311d(3); }), 311, {3, 3}, RS::kWord0},
      {"Lib_i312a 0x182", kI, R([] { return Lib_i312a(-5, 0x182); }), 312, {I(-5), 0, 130}, RS::kWord0},
      {"Lib_i312a -1", kI, R([] { return Lib_i312a(5, -1); }), 312, {5, 0, 255}, RS::kWord0},
      {"Lib_i312b", kI, R([] { return Lib_i312b(4, &g_out[0]); }), 312, {4, 1}, RS::kWord0, {AnswerInt(2)}},
      {"Lib_i312c", kI, R([] { return Lib_i312c(4); }), 312, {4, 2}, RS::kWord0},
      {"Lib_i312d", kI, R([] { return Lib_i312d(-4); }), 312, {I(-4), 3}, RS::kWord0},
      {"Lib_i320", kI, R(Lib_i320), 320, {}, RS::kWord1},
      {"Lib_i321", kI, R([] { return Lib_i321(21); }), 321, {21}, RS::kEntryValue},
      {"Lib_i330", kI, R([] { return Lib_i330(-30); }), 330, {I(-30)}, RS::kEntryValue},
      {"Lib_i399", kI, R([] { return Lib_i399(g_record); }), 399, {A(g_record)}, RS::kEntryValue},
  };
  // The vector is static, so the reference stays valid and later calls get the rows already built.
  return rows;
}

// Turns a row's convention into the number Script's answers must produce: -424242 for kWord0,
// 31337 for kEntryValue, 206 for kLowByte0. It has to stay in step with Script, since neither
// checks the other.
SysWord Expected(Result result) {
  switch (result) {
    case Result::kWord0:
      return I(AnswerInt(0));
    case Result::kEntryValue:
      return I(kEntryAnswer);
    case Result::kWord1:
      return I(AnswerInt(1));
    case Result::kWord2:
      return I(AnswerInt(2));
    case Result::kLowByte0:
      // The mask keeps 0xCE of -424242, so the expectation is 206 and not the negative number a
      // signed byte would give.
      return I(AnswerInt(0) & 0xFF);
    case Result::kAddress:
      // Compared as a whole word, without low32, so an address that lost its high half does not
      // match.
      return A(g_address_answer);
    case Result::kNone:
      break;
  }
  // Reached for kNone only. The table test skips the comparison for such rows, so the 0 merely
  // gives every path a return value.
  return 0;
}

// ---- Every routine: entry, number, words, result, outputs

TEST(CallTable, EachRoutinePassesItsWordsAndReturnsByItsConvention) {
  // Each row gets a new double, so the count of one call below refers to this row alone and no
  // script of an earlier row can answer.
  for (const Row& row : Table()) {
    SCOPED_TRACE(row.name);
    RecordingDouble sys;
    Script(sys, row.entry, row.function, row.result == Result::kAddress);
    // Neighbouring rows expect the same numbers: Lib_i50get and Lib_i51get both leave AnswerInt(2)
    // and AnswerInt(3). Without this refill, a routine that wrote nothing could pass on what an
    // earlier row left behind.
    for (int32_t& out : g_out) out = kUnwritten;
    // Not the byte Lib_i311a is expected to write, which is 0xDD, so a missing write is seen.
    g_byte = 0x11;

    const SysWord result = row.call();

    // An assertion and not an expectation, because calls()[0] is read next and needs an element. A
    // failure here ends the whole test, so the rows after it are not tried; the expectations below
    // let the loop go on.
    ASSERT_EQ(sys.calls().size(), 1u);
    const Call& call = sys.calls()[0];
    EXPECT_EQ(call.entry, row.entry);
    // Word 0 carries the function number on the way in and the answer on the way out, hence the
    // offset of one between words[k] and raw(k + 1) below.
    EXPECT_EQ(call.raw(0), I(row.function));
    // Compares just as many words as the row lists. A word that the routine sets but the row omits
    // goes unnoticed, so a row has to name every word its function defines, fixed ones included.
    for (size_t k = 0; k < row.words.size(); ++k)
      EXPECT_EQ(call.raw(static_cast<int>(k + 1)), row.words[k]) << "word " << k + 1;
    // For kNone the callable returns a made-up 0, which says nothing about the routine; its
    // outputs are checked below.
    if (row.result != Result::kNone) {
      EXPECT_EQ(result, Expected(row.result));
    }
    // Goes over all four slots and not just the expected ones, so a write too many shows as well.
    // After Lib_i50get the first two hold the answers of words 2 and 3, and the last two must
    // still hold 0x7E7E7E7E.
    for (size_t k = 0; k < 4; ++k)
      EXPECT_EQ(g_out[k], k < row.outputs.size() ? row.outputs[k] : kUnwritten) << "output " << k;
    // Lib_i311a must leave 0xDD, the low byte of word 2; other rows must leave 0x11. Widening to
    // int makes a failure print a number and not a character.
    EXPECT_EQ(int{g_byte}, row.byte == kNoByte ? 0x11 : row.byte);
  }
}

// The table test uses one answer for word 0. This one uses special ones, to show that these
// routines hand on NotImplemented, -1 and the int32 limits without treating them as errors.
TEST(CallTable, Word0ResultsPassThroughUnchanged) {
  // Each pair is the word placed in the block and the int32 the caller must get. They are equal
  // except for the entry added on a 64-bit host, where only the low half, 5, may come back.
  std::vector<std::pair<SysWord, int32_t>> answers = {
      {I(NotImplemented), NotImplemented}, {I(-1), -1}, {I(INT32_MIN), INT32_MIN},
      {I(INT32_MAX), INT32_MAX},           {0, 0},      {I(0x20016), 0x20016}};
#if INTPTR_MAX > INT32_MAX
  // A 64-bit word carries the int32 in its low half.
  answers.push_back({(SysWord{1} << 32) | 5, 5});
#endif
  for (const Row& row : Table()) {
    // The other kinds take their result from elsewhere, or return an address that is not cut to an
    // int32, so these pairs do not apply to them.
    if (row.result != Result::kWord0) continue;
    for (const auto& [word0, expected] : answers) {
      SCOPED_TRACE(std::string(row.name) + " answering " + std::to_string(word0));
      // A new double for every answer, so that no row meets an answer scripted for an earlier
      // pair. Only word 0 is scripted here; outputs some rows also write are left unchecked.
      RecordingDouble sys;
      sys.Answer(row.entry, row.function, word0);
      EXPECT_EQ(row.call(), I(expected));
    }
  }
}

// ---- Second names ("alt"): the same words and the same result as the routine they repeat

TEST(CallTable, SecondRoutinesRepeatTheirFirst) {
  // Both callables of a pair are given the same arguments, so any difference between the two calls
  // comes from the routines themselves.
  struct Pair {
    const char* name;
    Entry entry;
    int32_t function;
    int words;  // words 1.. that the function defines
    std::function<SysWord()> first;
    std::function<SysWord()> second;
  };
  // Arguments are negative where a number is passed, so a second name that widened them
  // differently from the first would give different words.
  const Pair pairs[] = {
      {"Lib_memwidthalt", kU, 317, 0, R(Lib_memwidth), R(Lib_memwidthalt)},
      {"Lib_memheightalt", kU, 318, 0, R(Lib_memheight), R(Lib_memheightalt)},
      {"Lib_workallocalt", kU, 320, 1, [] { return A(Lib_workalloc(-7)); },
       [] { return A(Lib_workallocalt(-7)); }},
      {"Lib_workfreealt", kU, 321, 1, R([] { return Lib_workfree(g_block); }),
       R([] { return Lib_workfreealt(g_block); })},
      {"Lib_linealt", kU, 354, 5, R([] { return Lib_line(-1, 2, -3, 4); }),
       R([] { return Lib_linealt(-1, 2, -3, 4); })},
      {"Lib_u806alt", kU, 806, 0, R(Lib_u806), R(Lib_u806alt)},
      {"Lib_i6setalt", kI, 6, 2, R([] { return Lib_i6set(-6); }), R([] { return Lib_i6setalt(-6); })},
      {"Lib_i6getalt", kI, 6, 1, R(Lib_i6get), R(Lib_i6getalt)},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.name);
    RecordingDouble sys;
    // One script answers both calls alike. For Lib_workalloc word 0 then becomes a pointer that
    // leads nowhere useful; it is compared and not dereferenced.
    Script(sys, p.entry, p.function, false);
    // The order matters: calls()[0] below is taken as the first routine's call and calls()[1] as
    // the second's.
    const SysWord first = p.first();
    const SysWord second = p.second();
    EXPECT_EQ(second, first);
    // Exactly one call from each routine. It is an assertion because both elements are indexed
    // next.
    ASSERT_EQ(sys.calls().size(), 2u);
    const Call& a = sys.calls()[0];
    const Call& b = sys.calls()[1];
    EXPECT_EQ(b.entry, a.entry);
    EXPECT_EQ(b.entry, p.entry);
    // Starts at word 0, so the function number is compared too, and stops at the last word the
    // function defines; what lies behind it in the block carries no meaning. Whether the values
    // themselves are right is the table's concern.
    for (int k = 0; k <= p.words; ++k) EXPECT_EQ(b.raw(k), a.raw(k)) << "word " << k;
  }
}

// ---- Low bytes

TEST(LowByte, AnswersKeepOnlyTheirLowByte) {
  struct Case {
    int32_t word0;
    int32_t expected;
  };
  // The result is 0..255, not a signed byte: 0x80 gives 128 and not -128, and -1 gives 255. 0x100
  // and INT32_MIN give 0, because all their set bits lie above the low byte.
  const Case cases[] = {{0x1234, 0x34}, {0x100, 0}, {-1, 255}, {0xFF, 255}, {0x80, 128}, {INT32_MIN, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word0);
    RecordingDouble sys;
    // Both functions share one double and get the same word, so the two routines can be held to
    // the same expectation.
    sys.Answer(kU, 566, I(c.word0));
    sys.Answer(kU, 567, I(c.word0));
    // The byte is cut in both directions: 0x1FF goes out as 255, checked in the recorded word 2
    // below, and the answer is cut on its way back.
    EXPECT_EQ(Lib_u566(1, 0x1FF), c.expected);
    EXPECT_EQ(Lib_textstate(0), c.expected);
    EXPECT_EQ(sys.calls()[0].raw(2), SysWord{255});
  }
}

// The row for Lib_i311a sees only the one byte it names. Here the bytes on either side are watched
// as well.
TEST(LowByte, Function311ModeZeroWritesOneByteOnly) {
  RecordingDouble sys;
  sys.Handle(kI, 311, [](ParamBlock& block) {
    block.w[0] = I(-9);
    // More than a byte on purpose: 0x34 is to be stored, and 0x12 would land in a neighbour if the
    // routine wrote two bytes or more.
    block.w[2] = I(0x1234);
  });
  // The routine is given the middle byte; the outer two are guards that must keep 0xEE.
  uint8_t bytes[3] = {0xEE, 0xEE, 0xEE};
  // The int32 of word 0 is the return value, while the byte comes from word 2. Both travel in the
  // same answer.
  EXPECT_EQ(Lib_i311a(7, &bytes[1]), -9);
  EXPECT_EQ(bytes[0], 0xEE);
  EXPECT_EQ(bytes[1], 0x34);
  EXPECT_EQ(bytes[2], 0xEE);
}

// ---- 1030: the dialog text is cut in place at byte 40

TEST(DialogText, LongTextsAreCutAtByte40BeforeTheCall) {
  // Grouped round the limit: 39 and 40 characters pass whole, 41 is the shortest text that is cut.
  // Length 0 covers a buffer holding nothing but its NUL.
  const size_t lengths[] = {0, 1, 39, 40, 41, 45, 100};
  for (size_t length : lengths) {
    SCOPED_TRACE(length);
    // A buffer exactly as long as the text and its NUL, so reading past the NUL shows.
    std::vector<char> text(length + 1);
    // Fills everything but the last byte, which the vector has already set to 0 and which serves
    // as the NUL. With 41 characters or more, byte 40 is 'o', so the cut there is visible.
    for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
    const std::vector<char> before = text;
    // No expected length equals this, so a handler that did not run fails the comparison.
    size_t seen = SIZE_MAX;
    RecordingDouble sys;
    // The length is measured inside the call, which proves the cut came before it; looking only
    // afterwards could not tell. The text is in word 2 because word 1 holds the 5.
    sys.Handle(kU, 1030,
               [&seen](ParamBlock& block) { seen = std::strlen(reinterpret_cast<char*>(block.w[2])); });

    Lib_u1030(5, text.data());

    // A text of 45 characters reaches the system as 40, one of 39 as 39.
    const size_t kept = length > 40 ? 40 : length;
    EXPECT_EQ(seen, kept);
    ASSERT_EQ(sys.calls().size(), 1u);
    // The system must see the caller's own buffer. A shortened copy would also give the right
    // length, but would have another address.
    EXPECT_EQ(sys.calls()[0].raw(2), A(text.data()));
    // Runs up to and including the NUL. Only byte 40 may change, and only in a longer text: with
    // 45 characters, bytes 41 to 44 keep their letters behind the new NUL.
    for (size_t i = 0; i <= length; ++i) {
      const char expected = (length > 40 && i == 40) ? '\0' : before[i];
      EXPECT_EQ(text[i], expected) << "byte " << i;
    }
  }
}

// ---- Start-up's record, the fixed -1 and refusals

TEST(CallTable, FixedMinusOneHasAllBitsSet) {
  // Word 5 of Lib_line is not given by the caller; the routine adds it itself.
  RecordingDouble sys;
  Lib_line(0, 0, 1, 1);
  ASSERT_EQ(sys.calls().size(), 1u);
  EXPECT_EQ(sys.calls()[0].raw(5), SysWord{-1});
  // The same check in unsigned form. On a 64-bit host a -1 widened without its sign would be
  // 0x00000000FFFFFFFF and fail.
  EXPECT_EQ(static_cast<uintptr_t>(sys.calls()[0].raw(5)), UINTPTR_MAX);
}

// Lib_workarea asks the system and stores the answer; Lib_sysarea hands back what was stored, so
// the order of the two matters.
TEST(CallTable, WorkareaKeepsTheAddress) {
  RecordingDouble sys;
  sys.Answer(Entry::kUser, 2, A(g_address_answer));
  Lib_workarea();
  EXPECT_EQ(A(Lib_sysarea()), A(g_address_answer));
  // Scripting the function again replaces the answer. A refusal must overwrite the address kept
  // from the first call, or Lib_sysarea would still return the old one.
  sys.Answer(Entry::kUser, 2, 0);
  Lib_workarea();
  EXPECT_EQ(Lib_sysarea(), nullptr);
}

TEST(CallTable, WorkallocRefusedGivesNull) {
  RecordingDouble sys;
  sys.Answer(Entry::kUser, 320, 0);
  // The double answers 0 whatever the size is, so nothing of this size is really allocated.
  EXPECT_EQ(Lib_workalloc(1 << 30), nullptr);
}

// ---- Outputs written through the caller's addresses

TEST(WriteThrough, RoutinesHandBackWhatTheSystemWrote) {
  // The table shows that the addresses arrive; these cases show that values written through them
  // reach the caller's variables.
  struct Case {
    const char* name;
    int32_t function;
    int first_word;  // word that holds the address of the first output
    std::function<int32_t(int32_t*, int32_t*)> call;
  };
  // Lib_buttonsize starts at word 2 because its size argument, 10, takes word 1. In the other two
  // the addresses come first.
  const Case cases[] = {
      {"Lib_mouse", 1006, 1, [](int32_t* x, int32_t* y) { return Lib_mouse(x, y); }},
      {"Lib_buttonsize", 1061, 2, [](int32_t* w, int32_t* h) { return Lib_buttonsize(10, w, h); }},
      {"Lib_cursorpos", 1074, 1, [](int32_t* x, int32_t* y) { return Lib_cursorpos(x, y); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDouble sys;
    // The two values differ, so exchanged addresses would show, and the second is negative to
    // cover the sign.
    sys.WriteThrough(Entry::kUser, c.function, c.first_word, 511);
    sys.WriteThrough(Entry::kUser, c.function, c.first_word + 1, -7);
    int32_t first = 0, second = 0;
    c.call(&first, &second);
    EXPECT_EQ(first, 511);
    EXPECT_EQ(second, -7);
  }
}

TEST(WriteThrough, MouseCodeComesFromWord0) {
  RecordingDouble sys;
  // Three things are scripted for one function: the word that becomes the return value and the two
  // numbers written through the addresses. The result 2 must not get mixed up with the position
  // 100, 12.
  sys.Answer(Entry::kUser, 1006, 2);
  sys.WriteThrough(Entry::kUser, 1006, 1, 100);
  sys.WriteThrough(Entry::kUser, 1006, 2, 12);
  int32_t x = -1, y = -1;
  EXPECT_EQ(Lib_mouse(&x, &y), 2);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 12);
}

// ---- Routines that combine calls

TEST(DisplaySize, AskedOnceWhenTheSystemKnowsIt) {
  RecordingDouble sys;
  sys.Answer(Entry::kUser, 326, 512);
  sys.Answer(Entry::kUser, 327, 480);
  // The memory size is scripted with a different number, so a routine that used it by mistake
  // would return 1024.
  sys.Answer(Entry::kUser, 317, 1024);
  sys.Answer(Entry::kUser, 318, 1024);
  EXPECT_EQ(Lib_dispwidth(), 512);
  EXPECT_EQ(Lib_dispheight(), 480);
  // The list of calls proves that functions 317 and 318 were not asked at all, which the results
  // alone could not show.
  EXPECT_EQ(sys.functions(), (std::vector<int32_t>{326, 327}));
}

TEST(DisplaySize, FallsBackToTheMemorySizeWhenNotImplemented) {
  RecordingDouble sys;
  sys.Answer(Entry::kUser, 326, NotImplemented);
  sys.Answer(Entry::kUser, 327, NotImplemented);
  sys.Answer(Entry::kUser, 317, 640);
  sys.Answer(Entry::kUser, 318, 400);
  EXPECT_EQ(Lib_dispwidth(), 640);
  EXPECT_EQ(Lib_dispheight(), 400);
  // Each routine finishes its own fallback before the next begins, which gives 326, 317 and then
  // 327, 318. Nothing is remembered from the width for the height.
  EXPECT_EQ(sys.functions(), (std::vector<int32_t>{326, 317, 327, 318}));
}

TEST(DisplaySize, OtherNegativeAnswersAreTakenAsTheyAre) {
  RecordingDouble sys;
  sys.Answer(Entry::kUser, 326, -1);
  // One above the marker, the closest value that is not the marker. Together with -1 it shows that
  // the fallback depends on an exact match and not on the answer being negative.
  sys.Answer(Entry::kUser, 327, NotImplemented + 1);
  EXPECT_EQ(Lib_dispwidth(), -1);
  EXPECT_EQ(Lib_dispheight(), NotImplemented + 1);
  EXPECT_EQ(sys.functions(), (std::vector<int32_t>{326, 327}));
}

TEST(FillScreen, FillsTheWholeDisplayBothCornersIncluded) {
  struct Case {
    bool old_system;
    std::vector<int32_t> functions;
  };
  // Both kinds of system must end in the same fill. They differ only in the calls before it, where
  // the older one needs the memory size for each dimension.
  const Case cases[] = {{false, {326, 327, 359}}, {true, {326, 317, 327, 318, 359}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.old_system ? "older system" : "current system");
    RecordingDouble sys;
    sys.Answer(Entry::kUser, 326, c.old_system ? NotImplemented : 512);
    sys.Answer(Entry::kUser, 327, c.old_system ? NotImplemented : 480);
    sys.Answer(Entry::kUser, 317, 512);
    sys.Answer(Entry::kUser, 318, 480);
    // An unusual answer to the fill itself, so that the result of Lib_fillscreen is seen to come
    // from function 359 and not from a size query.
    sys.Answer(Entry::kUser, 359, -5);
    EXPECT_EQ(Lib_fillscreen(192, -1), -5);
    EXPECT_EQ(sys.functions(), c.functions);
    // The fill is the last call in both cases, whatever number of queries went before.
    const Call& fill = sys.calls().back();
    // The second corner is part of the rectangle, so 512 by 480 ends at 511, 479. The colour
    // arguments 192 and -1 follow unchanged.
    const std::vector<SysWord> words = {0, 0, 511, 479, 192, I(-1)};
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(fill.raw(k), words[k - 1]) << "word " << k;
  }
}

// Pins down the subtraction of one at its edges. 0 becomes -1, and INT32_MIN becomes INT32_MAX; in
// plain int32 arithmetic the latter would be an overflow, which C++ leaves undefined.
TEST(FillScreen, ZeroSizeWrapsLikeA32BitWord) {
  RecordingDouble sys;
  sys.Answer(Entry::kUser, 326, 0);
  sys.Answer(Entry::kUser, 327, INT32_MIN);
  Lib_fillscreen(32, 0);
  // The fill is sent even for these sizes; the routine does not refuse them.
  const Call& fill = sys.calls().back();
  EXPECT_EQ(fill.raw(3), I(-1));
  EXPECT_EQ(fill.raw(4), I(INT32_MAX));
}

TEST(ClearPlanes, ExtraClearsFollowTheMaskBits) {
  struct Case {
    int32_t mask;
    std::vector<int32_t> after_fill;
  };
  // Bit 0 of the mask calls for function 454 and bit 5, value 32, for 455. 192 is 128 + 64 and has
  // neither; 224 adds 32 and gets 455; 33 is 32 + 1 and gets both, 454 first; -1 has every bit
  // set.
  const Case cases[] = {{192, {}}, {224, {455}}, {1, {454}}, {33, {454, 455}}, {-1, {454, 455}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    RecordingDouble sys;
    sys.Answer(Entry::kUser, 326, 512);
    sys.Answer(Entry::kUser, 327, 480);
    Lib_clearplanes(c.mask);
    // The size queries and the fill are common to all masks; the extra clears are appended because
    // they have to come after the fill.
    std::vector<int32_t> expected = {326, 327, 359};
    expected.insert(expected.end(), c.after_fill.begin(), c.after_fill.end());
    // Must hold before going on, since calls[2] is read below as the fill.
    ASSERT_EQ(sys.functions(), expected);
    const std::vector<Call>& calls = sys.calls();
    // The mask is handed to the fill whole, bits 0 and 5 included, and the last word is 0.
    const std::vector<SysWord> fill_words = {0, 0, 511, 479, I(c.mask), 0};
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(calls[2].raw(k), fill_words[k - 1]) << "word " << k;
    // Whatever follows the fill is an extra clear, and each of them takes a word 1 of -1 with all
    // bits set. For a mask such as 192 the loop has nothing to do.
    for (size_t i = 3; i < calls.size(); ++i) EXPECT_EQ(calls[i].raw(1), SysWord{-1});
  }
}

}  // namespace
