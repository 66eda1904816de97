// The settings accessors on a record of exactly the size the library reaches (0x8018 bytes, on the heap,
// so that a byte read or written past it meets the address sanitizer), with arbitrary values, arbitrary
// bytes poked into the record between calls (the system may leave anything in its selector words), texts
// of every length and table entries in exactly sized blocks. A setter that refuses must leave every byte
// of the record as it was; a text that a getter answers must end within reach.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/device_double.h"
#include "syslib/syslib.h"

using fuzzing::Bytes;
using fuzzing::Check;
using fuzzing::DeviceDouble;

namespace {

constexpr std::size_t kRecordBytes = 0x8018;

// A copy of the input's bytes in a block of exactly that size, on the heap.
template <typename T>
struct Exact {
  T* p;
  explicit Exact(Bytes& in) : p(static_cast<T*>(std::malloc(sizeof(T)))) {
    auto* bytes = reinterpret_cast<unsigned char*>(p);
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = in.u8();
  }
  ~Exact() { std::free(p); }
};

// A NUL-terminated text of 0 to 40 bytes in a block of exactly its size.
struct Text {
  char* p;
  explicit Text(Bytes& in) {
    const std::string s = in.text(in.u8() % 41);
    p = static_cast<char*>(std::malloc(s.size() + 1));
    std::memcpy(p, s.c_str(), s.size() + 1);
  }
  ~Text() { std::free(p); }
};

// A text answered by a getter. The texts are the record's own, so they end only where the record puts a
// NUL: `sound` tells that there is a record, that it started as zeros and that only the setters wrote
// texts into it, and then every text ends within its longest field.
void CheckText(const char* text, bool sound) {
  Check(text != nullptr, "a text getter answered null");
  if (sound) Check(strnlen(text, 41) <= 40, "a text runs past the longest field");
}

using Setter = int32_t (*)(Bytes&);  // a setter that checks: 0 stored, -1 refused with nothing changed

int32_t I(Bytes& in) { return in.u8() & 1 ? static_cast<int8_t>(in.u8()) : in.edgy(); }

const Setter kSetters[] = {
    [](Bytes& in) { return Lib_setdisprect(I(in), I(in), I(in), I(in)); },
    [](Bytes& in) { return Lib_setmemrect(I(in), I(in), I(in), I(in)); },
    [](Bytes& in) { return Lib_setchan(I(in)); },
    [](Bytes& in) { return Lib_setport(I(in)); },
    [](Bytes& in) { return Lib_setsize1(I(in)); },
    [](Bytes& in) { return Lib_setsize2(I(in)); },
    [](Bytes& in) { return Lib_setsize3(I(in)); },
    [](Bytes& in) { return Lib_settextmem(I(in)); },
    [](Bytes& in) { return Lib_setflag(I(in)); },
    [](Bytes& in) { return Lib_setareano(I(in)); },
    [](Bytes& in) { return Lib_setcount1(I(in)); },
    [](Bytes& in) { return Lib_setcount2(I(in)); },
    [](Bytes& in) { return Lib_setslotno(I(in)); },
    [](Bytes& in) { return Lib_setparam1(I(in)); },
    [](Bytes& in) { return Lib_setparam2(I(in)); },
    [](Bytes& in) { return Lib_setparam3(I(in)); },
    [](Bytes& in) { return Lib_setlistno(I(in)); },
    [](Bytes& in) { return Lib_setlistcount(I(in)); },
    [](Bytes& in) { return Lib_setchanoffset(I(in)); },
    [](Bytes& in) { return Lib_setchanlevel(I(in)); },
    [](Bytes& in) { return Lib_setcount3(I(in)); },
    [](Bytes& in) { return Lib_settag1(I(in)); },
    [](Bytes& in) { return Lib_settag2(I(in)); },
    [](Bytes& in) { return Lib_setname1(Text(in).p); },
    [](Bytes& in) { return Lib_setname2(Text(in).p); },
    [](Bytes& in) { return Lib_setportrec(I(in), Exact<PortSettings>(in).p); },
    [](Bytes& in) { return Lib_setbaud(I(in)); },
    [](Bytes& in) { return Lib_setdatabits(I(in)); },
    [](Bytes& in) { return Lib_setparity(I(in)); },
    [](Bytes& in) { return Lib_setstopbits(I(in)); },
    [](Bytes& in) { return Lib_setportopt(I(in)); },
    [](Bytes& in) { return Lib_setleveltable(I(in), Exact<LevelTable>(in).p); },
    [](Bytes& in) { return Lib_setlevels(I(in), I(in), I(in)); },
    [](Bytes& in) { return Lib_setareaentry(I(in), Exact<AreaEntry>(in).p); },
    [](Bytes& in) { return Lib_setareaname(Text(in).p); },
    [](Bytes& in) { return Lib_setareamem(I(in), Text(in).p); },
    [](Bytes& in) { return Lib_setareatext(Text(in).p); },
    [](Bytes& in) { return Lib_setarealevel(I(in)); },
    [](Bytes& in) { return Lib_setarearect(I(in), I(in), I(in), I(in)); },
    [](Bytes& in) {
      Exact<int32_t[4]> rect(in);
      return Lib_setarearectv(*rect.p);
    },
    [](Bytes& in) { return Lib_setslotentry(I(in), Exact<SlotEntry>(in).p); },
    [](Bytes& in) { return Lib_setlistentry(I(in), Exact<ListEntry>(in).p); },
    [](Bytes& in) { return Lib_setplainentry(I(in), Exact<PlainEntry>(in).p); },
};

// Setters without the refusal promise (they store unchecked, or store -1 on a refusal), and getters.
void Other(Bytes& in, bool record) {
  // The area texts are copies that keep what an earlier call left while the area number names no entry.
  const bool area = record && Lib_getareano() >= 0 && Lib_getareano() < 128;
  int32_t a, b, c, d;
  switch (in.u8() % 24) {
    case 0:
      Lib_setgen1(I(in)), Lib_setgen2(I(in)), Lib_setgen3(I(in)), Lib_setgen4(I(in));
      break;
    case 1:
      Lib_setgen5(I(in)), Lib_setgen6(I(in)), Lib_setgen7(I(in));
      break;
    case 2:
      Lib_setmode(I(in)), Lib_setmodex(I(in));
      break;
    case 3:
      Lib_settarget(I(in)), Lib_settexttarget(I(in));
      break;
    case 4:
      Lib_setinitial(Text(in).p);
      break;
    case 5:
      Lib_getdisprect(&a, &b, &c, &d), Lib_getmemrect(&a, &b, &c, &d);
      break;
    case 6:
      Lib_getgen1(), Lib_getgen2(), Lib_getgen3(), Lib_getgen4(), Lib_getgen5(), Lib_getgen6(), Lib_getgen7();
      Lib_gettag1(), Lib_gettag2(), Lib_getchan(), Lib_getport(), Lib_getsize1(), Lib_getsize2();
      break;
    case 7:
      Lib_getsize3(), Lib_gettextmem(), Lib_getflag(), Lib_getareano(), Lib_getcount1(), Lib_getcount2();
      Lib_getslotno(), Lib_getparam1(), Lib_getparam2(), Lib_getparam3(), Lib_getlistno(), Lib_getlistcount();
      break;
    case 8:
      Lib_getchanoffset(), Lib_getchanlevel(), Lib_getmode(), Lib_gettarget(), Lib_gettexttarget();
      Lib_getcount3(), Lib_getbaud(), Lib_getdatabits(), Lib_getparity(), Lib_getstopbits(), Lib_getportopt();
      Lib_getarealevel();
      break;
    case 9:
      CheckText(Lib_getname1(), record), CheckText(Lib_getname2(), record);
      break;
    case 10:
      CheckText(Lib_getinitial(), record);
      break;
    case 11:
      CheckText(Lib_getareaname(), area), CheckText(Lib_getareatext(), area);
      break;
    case 12:
      CheckText(Lib_getareamem(I(in)), area);
      break;
    case 13:
      Lib_getportrec(I(in), Exact<PortSettings>(in).p);
      break;
    case 14:
      Lib_getleveltable(I(in), Exact<LevelTable>(in).p);
      break;
    case 15:
      Lib_getlevels(&a, &b, &c);
      break;
    case 16:
      Lib_getareaentry(I(in), Exact<AreaEntry>(in).p);
      break;
    case 17:
      Lib_getarearect(&a, &b, &c, &d);
      break;
    case 18: {
      Exact<int32_t[4]> rect(in);
      Lib_getarearectv(*rect.p);
      break;
    }
    case 19:
      Lib_getslotentry(I(in), Exact<SlotEntry>(in).p);
      break;
    case 20:
      Lib_getlistentry(I(in), Exact<ListEntry>(in).p);
      break;
    case 21:
      Lib_getplainentry(I(in), Exact<PlainEntry>(in).p);
      break;
    default:
      break;
  }
}

// The selector words and other places the accessors index by; pokes land there most often.
const uint32_t kHotOffsets[] = {0x001C, 0x0078, 0x050C, 0x3B80, 0x3DCC, 0x3DD0, 0x7FE8, 0x7FF8};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Bytes in(data + 1, size - 1);
  const bool with_record = data[0] % 8 != 0;
  auto* record = static_cast<unsigned char*>(std::malloc(kRecordBytes));
  bool sound = with_record && (data[0] & 0x10);
  std::memset(record, sound ? 0 : in.u8(), kRecordBytes);
  std::vector<unsigned char> before(kRecordBytes);
  const std::vector<unsigned char> untouched(record, record + kRecordBytes);
  {
    DeviceDouble device;
    device.SetWorkArea(with_record ? record : nullptr);
    Lib_workarea();
    for (int step = 0; step < 200 && !in.empty(); ++step) {
      const uint8_t op = in.u8();
      if (op < 40 && with_record) {  // a word of the input poked into the record
        const uint32_t offset = op & 1 ? kHotOffsets[in.u8() % (sizeof kHotOffsets / sizeof kHotOffsets[0])]
                                       : in.u32() % (kRecordBytes - 3);
        const int32_t value = I(in);
        std::memcpy(record + offset, &value, 4);
        sound = false;
      } else if (op < 150) {
        std::memcpy(before.data(), record, kRecordBytes);
        const int32_t result = kSetters[op % (sizeof kSetters / sizeof kSetters[0])](in);
        Check(result == 0 || result == -1, "a setter answered other than 0 or -1");
        if (result != 0)
          Check(std::memcmp(before.data(), record, kRecordBytes) == 0, "a refusal changed the record");
        if (!with_record) Check(result == -1, "a setter stored without a record");
      } else {
        Other(in, sound);
      }
    }
    if (!with_record)
      Check(std::memcmp(untouched.data(), record, kRecordBytes) == 0,
            "a record that was not handed out changed");
  }
  std::free(record);
  return 0;
}
