// The formatter on arbitrary formats and arguments. The text is formatted four ways: counted only
// (Lib_snprintf with no room), into a buffer of a size chosen by the input (Lib_snprintf), into a buffer
// of exactly the text's length plus its NUL (Lib_sprintf), and to the console (mode 0). Each buffer is
// followed by canary bytes that must survive; every way must give the same length, the bounded ones the
// same leading text and a NUL where it belongs, and the console the same bytes as the buffer. The number
// conversions are run on their own into exactly the room their callers must provide.
#include "text/format.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/device_double.h"
#include "text/text.h"

using fuzzing::Bytes;
using fuzzing::Check;
using fuzzing::DeviceDouble;

namespace {

constexpr std::size_t kCanaryBytes = 32;
constexpr unsigned char kCanary = 0xA5;
// Texts longer than this are only counted: a width can ask for two thousand million blanks.
constexpr int32_t kLongestCompared = 1 << 16;
constexpr int kMaxArguments = 6;

// A buffer of exactly `size` bytes followed by canaries, all on the heap, so that a write just past the
// end changes a canary and one further out meets the address sanitizer.
class Guarded {
 public:
  explicit Guarded(std::size_t size) : bytes_(size + kCanaryBytes, 0) {
    std::memset(bytes_.data() + size, kCanary, kCanaryBytes);
    size_ = size;
  }
  char* data() { return reinterpret_cast<char*>(bytes_.data()); }
  bool canaries_intact() const {
    for (std::size_t i = size_; i < bytes_.size(); ++i)
      if (bytes_[i] != kCanary) return false;
    return true;
  }

 private:
  std::vector<unsigned char> bytes_;
  std::size_t size_;
};

// The arguments that a format asks for, in order, found by the formatter's own grammar: the flags -, #,
// + and 0 (each once, in that order), width digits or *, a point with precision digits or *, l or h,
// then the conversion. A format that ends inside a conversion takes the arguments named up to there.
enum class Kind { kInt, kDouble, kText };

std::vector<Kind> ArgumentsOf(const std::string& format) {
  std::vector<Kind> kinds;
  std::size_t i = 0;
  auto at = [&](std::size_t k) { return k < format.size() ? format[k] : '\0'; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  while (i < format.size()) {
    if (format[i++] != '%') continue;
    for (char flag : {'-', '#', '+', '0'})
      if (at(i) == flag) ++i;
    while (digit(at(i))) ++i;
    if (at(i) == '*') kinds.push_back(Kind::kInt), ++i;
    if (at(i) == '.') {
      ++i;
      while (digit(at(i))) ++i;
      if (at(i) == '*') kinds.push_back(Kind::kInt), ++i;
    }
    if (at(i) == 'l' || at(i) == 'h') ++i;
    const char c = at(i);
    if (c == '\0') break;
    ++i;
    switch (c) {
      case 'd':
      case 'D':
      case 'u':
      case 'U':
      case 'o':
      case 'O':
      case 'x':
      case 'X':
      case 'c':
      case 'C':
        kinds.push_back(Kind::kInt);
        break;
      case 's':
      case 'S':
        kinds.push_back(Kind::kText);
        break;
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
        kinds.push_back(Kind::kDouble);
        break;
      default:
        break;
    }
  }
  return kinds;
}

// Texts that %s may be given: empty, short, Shift-JIS, long, and none (null).
const char* const kTexts[] = {"",
                              "abc",
                              "\x83\x65\x83\x4C\x83\x58\x83\x67",
                              nullptr,
                              "a text of some length that runs past the sixty bytes of a library line....",
                              "%d %s %f"};

struct Arguments {
  std::vector<Kind> kinds;
  std::vector<int32_t> ints;
  std::vector<double> doubles;
  std::vector<const char*> texts;
};

int32_t ToConsole(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Lib_formatbegin(format, &args, nullptr, 0);
  const int32_t n = Lib_format(0);
  va_end(args);
  return n;
}

// What one way of formatting does with the arguments, once they are spread into a real call.
struct Way {
  enum { kCount, kBounded, kExact, kConsole } how;
  char* buffer;
  int32_t size;
};

template <typename... A>
int32_t Call(const Way& way, const char* format, A... a) {
  switch (way.how) {
    case Way::kCount:
      return Lib_snprintf(nullptr, 0, format, a...);
    case Way::kBounded:
      return Lib_snprintf(way.buffer, way.size, format, a...);
    case Way::kExact:
      return Lib_sprintf(way.buffer, format, a...);
    default:
      return ToConsole(format, a...);
  }
}

// Spreads the arguments one by one into a parameter pack of the right types.
template <typename... A>
int32_t Spread(const Way& way, const char* format, const Arguments& args, std::size_t k, std::size_t ints,
               std::size_t doubles, std::size_t texts, A... a) {
  if constexpr (sizeof...(A) >= kMaxArguments) {
    return Call(way, format, a...);
  } else {
    if (k == args.kinds.size()) return Call(way, format, a...);
    switch (args.kinds[k]) {
      case Kind::kInt:
        return Spread(way, format, args, k + 1, ints + 1, doubles, texts, a..., args.ints[ints]);
      case Kind::kDouble:
        return Spread(way, format, args, k + 1, ints, doubles + 1, texts, a..., args.doubles[doubles]);
      default:
        return Spread(way, format, args, k + 1, ints, doubles, texts + 1, a..., args.texts[texts]);
    }
  }
}

int32_t Format(const Way& way, const std::string& format, const Arguments& args) {
  return Spread(way, format.c_str(), args, 0, 0, 0, 0);
}

void FuzzFormat(Bytes& in) {
  const std::string format = in.text(200);
  Arguments args;
  args.kinds = ArgumentsOf(format);
  if (args.kinds.size() > kMaxArguments) return;
  for (Kind k : args.kinds) {
    if (k == Kind::kInt) args.ints.push_back(in.u8() & 1 ? static_cast<int8_t>(in.u8()) : in.edgy());
    if (k == Kind::kDouble) args.doubles.push_back(in.f64());
    if (k == Kind::kText) args.texts.push_back(kTexts[in.u8() % (sizeof kTexts / sizeof kTexts[0])]);
  }
  const int32_t size = static_cast<int32_t>(in.u8() % 128) - 2;

  DeviceDouble device;
  const int32_t length = Format({Way::kCount, nullptr, 0}, format, args);
  Check(length >= 0, "a negative length");

  Guarded bounded(size > 0 ? static_cast<std::size_t>(size) : 0);
  Check(Format({Way::kBounded, bounded.data(), size}, format, args) == length,
        "the bounded call answers another length");
  Check(bounded.canaries_intact(), "the bounded call wrote past its size");
  const int32_t kept = size <= 0 ? -1 : (length < size - 1 ? length : size - 1);
  if (kept >= 0) Check(bounded.data()[kept] == '\0', "the bounded text does not end with its NUL there");

  if (length > kLongestCompared) return;
  Guarded exact(static_cast<std::size_t>(length) + 1);
  Check(Format({Way::kExact, exact.data(), 0}, format, args) == length, "sprintf answers another length");
  Check(exact.canaries_intact(), "sprintf wrote past the text and its NUL");
  Check(exact.data()[length] == '\0', "sprintf's text does not end with its NUL");
  if (kept > 0) Check(std::memcmp(bounded.data(), exact.data(), kept) == 0, "the bounded text differs");

  Check(Format({Way::kConsole, nullptr, 0}, format, args) == length, "the console answers another length");
  Check(device.console().size() == static_cast<std::size_t>(length) &&
            std::memcmp(device.console().data(), exact.data(), static_cast<std::size_t>(length)) == 0,
        "the console shows other bytes than the buffer holds");
}

// The conversions into exactly the room that their callers must provide.
void FuzzConversions(Bytes& in) {
  const double value = in.f64();
  const int32_t precision = static_cast<int32_t>(in.u8() % 64) - 2 + (in.u8() == 0 ? 300 : 0);
  const int32_t signmode = static_cast<int32_t>(in.u8() % 4) - 1;
  const int32_t shown = precision < 0 ? 6 : precision;
  {
    Guarded text(static_cast<std::size_t>(312 + shown));
    Lib_ftoa(value, text.data(), precision, signmode);
    Check(text.canaries_intact(), "Lib_ftoa wrote past its room");
  }
  {
    Guarded text(static_cast<std::size_t>(9 + shown));
    Lib_etoa(value, text.data(), precision, signmode, in.u8() & 1);
    Check(text.canaries_intact(), "Lib_etoa wrote past its room");
  }
  {
    const int32_t radix = static_cast<int32_t>(in.u8() % 20);
    Guarded text(34);  // 32 binary digits, a sign and the NUL
    char* end = Lib_itoa(in.edgy(), text.data(), radix, signmode, in.u8() & 1, in.u8() & 1);
    Check(text.canaries_intact(), "Lib_itoa wrote past 34 bytes");
    Check(end >= text.data() && end < text.data() + 34 && *end == '\0', "Lib_itoa's end is not its NUL");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Bytes in(data + 1, size - 1);
  if (data[0] % 4 == 0) {
    FuzzConversions(in);
  } else {
    FuzzFormat(in);
  }
  return 0;
}
