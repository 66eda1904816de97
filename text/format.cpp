// The library's printf-style formatter: one static state, one scanning core that hands every character to
// a sink (a buffer, bounded or not, or the system's text output), and the integer, fixed-point and
// exponent conversions. No heap: the state with its conversion area and digit scratch is all the storage.
#include "text/format.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstring>

#include "syslib/syslib.h"
#include "text/text.h"

namespace {

// A conversion's text fits these 80 bytes with its NUL; precisions are cut so that it does. Only the
// integer part of a fixed-point value of 1e77 or more cannot fit at any precision: it runs on into the
// rest of the area, which holds a sign, the 309 digits of the largest double, the point and the NUL.
constexpr int32_t kAreaFit = 80;
constexpr int32_t kMaxWholeDigits = 309;
constexpr int32_t kAreaBytes = 1 + kMaxWholeDigits + 1 + 1 + 8;

struct FormatState {
  int32_t count;       // characters emitted so far (saturating)
  const char* format;  // next byte of the format
  char* output;        // next byte of the destination (buffer mode)
  int32_t room;        // bytes that may still be stored at output; negative: no bound
  va_list* args;       // the caller's argument list
  char area[kAreaBytes];
  char scratch[32];  // integer digits, least significant first (32 for radix 2)
};

FormatState g_state;

// ---- where the scanning core puts its characters ----

// One store of T's size at each end of n bytes (sizeof(T) <= n <= 2 * sizeof(T)).
template <typename T>
void copy_ends(char* to, const char* from, int64_t n) {
  T head, tail;
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
  std::memcpy(to, &head, sizeof head);
  std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
}

// Short pieces, the usual ones, are copied and filled in place rather than through a call: two stores of
// one size that overlap in the middle cover any length from that size to twice it (as memcpy does inside).
void copy_short(char* to, const char* from, int64_t n) {
  if (n >= 8)
    copy_ends<uint64_t>(to, from, n);
  else if (n >= 4)
    copy_ends<uint32_t>(to, from, n);
  else if (n >= 2)
    copy_ends<uint16_t>(to, from, n);
  else if (n == 1)
    *to = *from;
}

void fill_short(char* to, char c, int64_t n) {
  const uint64_t eight = 0x0101010101010101u * static_cast<unsigned char>(c);
  if (n >= 8) {
    std::memcpy(to, &eight, 8);
    std::memcpy(to + n - 8, &eight, 8);
  } else if (n >= 4) {
    const auto four = static_cast<uint32_t>(eight);
    std::memcpy(to, &four, 4);
    std::memcpy(to + n - 4, &four, 4);
  } else if (n >= 2) {
    const auto two = static_cast<uint16_t>(eight);
    std::memcpy(to, &two, 2);
    std::memcpy(to + n - 2, &two, 2);
  } else if (n == 1) {
    *to = c;
  }
}

// A run of a few lines' length is copied sixteen bytes a step, the last step overlapping, in fewer cycles
// than the call of memcpy takes to set itself up; longer ones go to memcpy.
void copy(char* to, const char* from, int64_t n) {
  if (n <= 16) {
    copy_short(to, from, n);
  } else if (n <= 256) {
    for (int64_t k = 0; k + 16 < n; k += 16) copy_ends<uint64_t>(to + k, from + k, 16);
    copy_ends<uint64_t>(to + n - 16, from + n - 16, 16);
  } else {
    std::memcpy(to, from, static_cast<size_t>(n));
  }
}

void fill(char* to, char c, int64_t n) {
  if (n <= 16) {
    fill_short(to, c, n);
  } else {
    std::memset(to, static_cast<unsigned char>(c), static_cast<size_t>(n));
  }
}

// A buffer, bounded or not. The scanning core keeps its sink in locals through a whole format (so that a
// character stored at the output cannot be taken for the cursor or the count) and writes it back at the
// end. In a bounded buffer the part of a piece beyond the bound is counted without being looped over.
struct BufferSink {
  char* output;   // next byte of the destination
  int64_t room;   // bytes that may still be stored at output; INT64_MAX: no bound
  int64_t count;  // characters emitted so far

  int64_t storable(int64_t n) const { return n < room ? n : room; }

  // Where n characters can be written straight in, or null when fewer fit; then advance(n).
  char* reserve(int64_t n) const { return n <= room ? output : nullptr; }
  void advance(int64_t n) {
    output += n;
    room -= n;
    count += n;
  }

  // n copies of c.
  void run(char c, int64_t n) {
    if (n <= 0) return;
    const int64_t stored = storable(n);
    fill(output, c, stored);
    output += stored;
    room -= stored;
    count += n;
  }

  void text(const char* text, int64_t n) {
    if (n <= 0) return;
    const int64_t stored = storable(n);
    copy(output, text, stored);
    output += stored;
    room -= stored;
    count += n;
  }
};

// The system's text output: every character is handed to Lib_putchar as a byte value.
struct ConsoleSink {
  int64_t count;

  char* reserve(int64_t) const { return nullptr; }  // nothing is written straight in
  void advance(int64_t) {}

  void run(char c, int64_t n) {
    for (int64_t k = 0; k < n; ++k) Lib_putchar(static_cast<unsigned char>(c));
    if (n > 0) count += n;
  }

  void text(const char* text, int64_t n) {
    for (int64_t k = 0; k < n; ++k) Lib_putchar(static_cast<unsigned char>(text[k]));
    if (n > 0) count += n;
  }
};

int32_t saturated(int64_t count) { return count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count); }

// ---- decimal digits of a word ----

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// How many decimal digits v has, with one addition: for each bit width the table holds that width's
// smallest digit count in the high word, and in the low word what lifts v into the next count when it
// reaches the power of ten inside the width's range.
constexpr auto kDigitCounts = [] {
  struct Counts {
    uint64_t at[32];
  } t{};
  for (int width = 1; width <= 32; ++width) {
    const uint64_t low = uint64_t{1} << (width - 1), high = (uint64_t{1} << width) - 1;
    uint64_t digits = 1, power = 10;
    for (; power <= low; power *= 10) ++digits;
    t.at[width - 1] = (digits << 32) + (power <= high ? (uint64_t{1} << 32) - power : 0);
  }
  return t;
}();

int32_t decimal_length(uint32_t v) {
  return static_cast<int32_t>((v + kDigitCounts.at[std::bit_width(v | 1) - 1]) >> 32);
}

// The last n decimal digits of v (leading zeros where v has fewer) just before end, two a step from the
// last one back, each pair one two-byte store.
void write_digits(uint32_t v, char* end, int32_t n) {
  for (; n >= 2; n -= 2) {
    end -= 2;
    std::memcpy(end, kDigitPairs + v % 100 * 2, 2);
    v /= 100;
  }
  if (n == 1) end[-1] = static_cast<char>('0' + v);
}

// The sign (none when 0), the decimal digits of v and a NUL at text; answers where the NUL is.
char* write_decimal(uint32_t v, char* text, char sign) {
  char* p = text;
  if (sign != 0) *p++ = sign;
  const int32_t digits = decimal_length(v);
  p += digits;
  *p = '\0';
  write_digits(v, p, digits);
  return p;
}

// ---- digits of the integer part of a double ----

// Digits of whole (an integer-valued double, 0 <= whole < 2^1024), least significant first; answers the
// count (at least 1). Exact for every double: above 2^64 the value is taken apart into 32-bit words and
// divided down by 10^9.
int32_t whole_digits_lsb_first(double whole, char* out) {
  int32_t n = 0;
  if (whole < 18446744073709551616.0) {
    uint64_t u = static_cast<uint64_t>(whole);
    do {
      out[n++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u != 0);
    return n;
  }
  int exponent = 0;
  const double mantissa = std::frexp(whole, &exponent);  // whole = mantissa * 2^exponent
  const uint64_t bits = static_cast<uint64_t>(std::ldexp(mantissa, 53));
  const int shift = exponent - 53;  // at least 12 here
  const int at = shift / 32, bit = shift % 32;
  uint32_t words[34] = {};
  const uint64_t low = (bits & 0xffffffffu) << bit;
  const uint64_t high = ((bits >> 32) << bit) + (low >> 32);
  words[at] = static_cast<uint32_t>(low);
  words[at + 1] = static_cast<uint32_t>(high);
  words[at + 2] = static_cast<uint32_t>(high >> 32);
  int used = at + 3;
  while (used > 0 && words[used - 1] == 0) --used;
  while (used > 0) {
    uint64_t rest = 0;
    for (int k = used - 1; k >= 0; --k) {
      const uint64_t cur = (rest << 32) | words[k];
      words[k] = static_cast<uint32_t>(cur / 1000000000u);
      rest = cur % 1000000000u;
    }
    while (used > 0 && words[used - 1] == 0) --used;
    // A chunk below the top has all nine digits, its leading zeros included.
    for (int k = 0; k < 9 && (used > 0 || rest != 0 || k == 0); ++k) {
      out[n++] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    }
  }
  return n;
}

int32_t write_whole(double whole, char* out) {
  const int32_t n = whole_digits_lsb_first(whole, out);
  for (int32_t a = 0, b = n - 1; a < b; ++a, --b) {
    const char t = out[a];
    out[a] = out[b];
    out[b] = t;
  }
  return n;
}

// The sign that both double conversions write: '+' for signmode 2 or more, '-' for a value below 0 (or a
// NaN with its sign bit set); negative zero gets none. Answers where the digits start.
int32_t write_sign(double value, char* text, int32_t signmode) {
  int32_t at = 0;
  if (signmode >= 2) text[at++] = '+';
  if (value < 0 || (std::isnan(value) && std::signbit(value))) {
    text[0] = '-';
    at = 1;
  }
  return at;
}

// Answers where the NUL is, as the two conversions below do.
char* write_non_finite(double value, char* text, int32_t signmode, int32_t upper) {
  char* p = text + write_sign(value, text, signmode);
  const char* word = std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
  std::memcpy(p, word, 4);
  return p + 3;
}

// 0.5 x 10^-precision, the rounding term of both conversions. The precisions that the area can show are
// looked up in a table made once with the standard power function, so each term is the same to the bit
// as the function gives it; a larger precision asks the function.
double half_unit(int32_t precision) {
  constexpr int32_t kKept = kAreaFit;
  static const auto table = [] {
    struct Terms {
      double at[kKept];
    } t;
    for (int32_t p = 0; p < kKept; ++p) t.at[p] = 0.5 * std::pow(10.0, -p);
    return t;
  }();
  return precision >= 0 && precision < kKept ? table.at[precision] : 0.5 * std::pow(10.0, -precision);
}

// The fixed-point conversion of Lib_fixconv; answers where the NUL is.
char* write_fixed(double value, char* text, int32_t precision, int32_t signmode) {
  if (!std::isfinite(value)) return write_non_finite(value, text, signmode, 0);
  if (precision < 0) precision = 0;
  char* p = text + write_sign(value, text, signmode);
  if (value < 0) value = -value;
  value = value + half_unit(precision);
  // Below 2^31 this is the int32 truncation; above it the digits come from the double itself.
  const double whole = std::trunc(value);
  double fraction = value - whole;
  p += write_whole(whole, p);
  *p++ = '.';
  for (int32_t k = 0; k < precision; ++k) {
    fraction = fraction * 10;
    const int digit = static_cast<int>(fraction);
    *p++ = static_cast<char>('0' + digit);
    fraction = fraction - digit;
  }
  *p = '\0';
  return p;
}

// 10^k for -307 <= k <= 308, each as the standard power function gives it.
const double* powers_of_ten() {
  static const auto table = [] {
    struct Powers {
      double at[307 + 1 + 308];
    } t;
    for (int32_t k = -307; k <= 308; ++k) t.at[k + 307] = std::pow(10.0, k);
    return t;
  }();
  return table.at + 307;
}

// The exponent form's leading digit, point and decimals of a positive magnitude, and its decimal exponent,
// found without the logarithm and the power function where they follow from the magnitude alone; answers
// false, having written nothing, where they might not.
//
// The rule takes L = log10(magnitude), e = L truncated, and the mantissa m = 10^(L - e), then writes the
// digits of m + 0.5 x 10^-precision one at a time. Here m is the magnitude over 10^e, within a bound on
// what the two standard functions may put it off by: 8 units in the last place of L, scaled by ln 10, and
// 4 units of the power's result (more than either function is known to miss by). The digits are then
// those of floor(m x 10^precision + 0.5) wherever that number is further from a whole one than the bound
// and the rounding of the digit loop could move it, and e is certain wherever the magnitude is not within
// 10^-11 of a power of ten. Elsewhere, and for more than 8 decimals, the rule itself is followed.
bool write_mantissa_certain(double magnitude, int32_t precision, char* text, int32_t* exponent) {
  if (precision > 8 || !(magnitude >= 1e-307 && magnitude < 1e307)) return false;
  const double* ten = powers_of_ten();
  // floor(log10 of the binary exponent's power of two), put right by one comparison.
  uint64_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int32_t binary = static_cast<int32_t>(bits >> 52) - 1023;
  int32_t k = (binary * 78913) >> 18;
  double y = magnitude * ten[-k];
  if (y >= 10) {
    ++k;
    y = magnitude * ten[-k];
  } else if (y < 1) {
    --k;
    y = magnitude * ten[-k];
  }
  if (!(y >= 1 + 1e-11 && y <= 10 - 1e-10)) return false;  // near 10^k: e is not certain
  // A magnitude below 1 has a negative L, which truncates toward zero: e = k + 1 and m below 1.
  const int32_t e = k >= 0 ? k : k + 1;
  const double m = k >= 0 ? y : magnitude * ten[-e];
  // The unit in the last place of L, whose magnitude is below |k| + 1.
  const uint32_t whole = static_cast<uint32_t>(k >= 0 ? k : -k) + 1;
  const uint64_t ulp_bits = static_cast<uint64_t>(1023 - 53 + std::bit_width(whole)) << 52;
  double ulp_l = 0;
  std::memcpy(&ulp_l, &ulp_bits, sizeof ulp_l);
  const double spread = ten[precision + 1] * (8 * 2.303 * ulp_l + 4e-15);
  const double scaled = m * ten[precision] + 0.5;
  const double digits = std::floor(scaled);
  const double part = scaled - digits;
  if (!(part > spread && part < 1 - spread) || digits >= ten[precision + 1]) return false;
  // The leading digit and the decimals, then the point moved in after the leading digit.
  write_digits(static_cast<uint32_t>(digits), text + precision + 2, precision + 1);
  text[0] = text[1];
  text[1] = '.';
  *exponent = e;
  return true;
}

// The exponent conversion of Lib_expconv; answers where the NUL is.
char* write_exponent(double value, char* text, int32_t precision, int32_t signmode, int32_t upper) {
  if (!std::isfinite(value)) return write_non_finite(value, text, signmode, upper);
  if (precision < 0) precision = 0;
  char* p = text + write_sign(value, text, signmode);
  if (value < 0) value = -value;
  int32_t exponent = 0;
  if (value != 0 && write_mantissa_certain(value, precision, p, &exponent)) {
    p += precision + 2;
  } else {
    int32_t leading = 0;
    double fraction = 0;
    if (value != 0) {
      const double l = std::log10(value);
      exponent = static_cast<int32_t>(l);
      // The power function gives exactly 1 for a zero exponent, as it must; an exact power of ten (1, 10,
      // 100 and on) has a whole logarithm and skips the call.
      double m = l == exponent ? 1.0 : std::pow(10.0, l - exponent);
      m = m + half_unit(precision);
      if (m >= 10) {  // the rounding carried into a second digit: one digit fewer, one exponent more
        m = m / 10;
        ++exponent;
      }
      leading = static_cast<int32_t>(m);
      fraction = (m - leading) * 10;
    }
    *p++ = static_cast<char>('0' + leading);
    *p++ = '.';
    for (int32_t k = 0; k < precision; ++k) {
      const int digit = static_cast<int>(fraction);
      *p++ = static_cast<char>('0' + digit);
      fraction = (fraction - digit) * 10;
    }
  }
  const char e = upper ? 'E' : 'e';
  *p++ = e;
  if (exponent < 0) {
    *p++ = '-';
    exponent = -exponent;
  } else {
    *p++ = '+';
  }
  if (exponent > 308) {
    p = text;
    *p++ = '*';
    *p++ = '.';
    for (int32_t k = 0; k < precision; ++k) *p++ = '*';
    *p++ = e;
    *p++ = '*';
    *p++ = '*';
    *p++ = '*';
  } else {
    if (exponent >= 100) *p++ = static_cast<char>('0' + exponent / 100);
    *p++ = static_cast<char>('0' + exponent / 10 % 10);
    *p++ = static_cast<char>('0' + exponent % 10);
  }
  *p = '\0';
  return p;
}

// Length of the fixed-point text at this precision, without writing it.
int64_t fixed_length(double value, int32_t precision, int32_t signmode) {
  const int64_t sign = (signmode >= 2 || value < 0 || (std::isnan(value) && std::signbit(value))) ? 1 : 0;
  if (!std::isfinite(value)) return sign + 3;
  const double rounded = std::fabs(value) + half_unit(precision);
  char digits[kMaxWholeDigits + 1];
  return sign + whole_digits_lsb_first(std::trunc(rounded), digits) + 1 + precision;
}

// The largest precision, at most the one asked, at which the fixed-point text fits the conversion area
// (0 when none does).
int32_t fit_fixed(double value, int32_t precision, int32_t signmode) {
  // Below 1e15 the integer part has at most 16 digits, and then a sign, the point and up to 61 decimals
  // fit without measuring the text.
  if (precision >= 0 && precision <= kAreaFit - 1 - 18 && std::fabs(value) < 1e15) return precision;
  if (precision > kAreaFit - 3) precision = kAreaFit - 3;
  for (;;) {
    const int64_t over = fixed_length(value, precision, signmode) - (kAreaFit - 1);
    if (over <= 0 || precision == 0) return precision;
    precision = over >= precision ? 0 : precision - static_cast<int32_t>(over);
  }
}

// The largest precision, at most the one asked, at which the exponent form fits the conversion area. The
// form needs at most sign, digit, point, 'e', the exponent's sign and three digits besides the decimals;
// above that the text itself is measured, since the asterisk form of the tiniest magnitudes has no sign.
int32_t fit_exponent(double value, int32_t precision, int32_t signmode) {
  if (precision <= kAreaFit - 1 - 9) return precision;
  if (precision > kAreaFit - 1) precision = kAreaFit - 1;
  for (;;) {
    // The area has room beyond its 80 bytes.
    const int32_t over =
        static_cast<int32_t>(write_exponent(value, g_state.area, precision, signmode, 0) - g_state.area) -
        (kAreaFit - 1);
    if (over <= 0) return precision;
    precision -= over;
  }
}

// Whether g takes the exponent form of a finite value: when the fixed text at the precision that fits the
// area would be longer than the precision as written plus 7 (6 without one). The fixed text is the sign,
// the whole digits, the point and the decimals, so that is when the sign and the whole digits come to
// more than 6: when the rounded magnitude reaches 10^6, or 10^5 with a sign. The form follows from the
// magnitude alone, and only the form taken is ever written. Without a precision even "0." and its six
// decimals is longer than 6, so the exponent form is taken without asking this.
bool general_takes_exponent(double value, int32_t precision, int32_t signmode) {
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e15) return true;  // sixteen whole digits at least
  const double too_long = signmode >= 2 || value < 0 ? 1e5 : 1e6;
  // Rounding adds at most 0.5, so only a magnitude just below the bound needs the rounded value.
  if (magnitude < too_long - 1) return false;
  if (magnitude >= too_long) return true;
  const int32_t fixed = fit_fixed(value, precision, signmode);
  return magnitude + half_unit(fixed) >= too_long;
}

// ---- the scanning core ----

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Width and precision digits accumulate as int32 words do: past 2^31 - 1 they wrap around, so that a long
// digit string can give a small, or a negative (absent), width or precision.
int32_t accumulate(int32_t so_far, char digit) {
  const uint32_t v = static_cast<uint32_t>(so_far) * 10u + static_cast<uint32_t>(digit - '0');
  return static_cast<int32_t>(v);
}

// What Lib_itoa writes for a signed decimal word (signmode 1 or 2), without its other cases. Without a
// precision, and where the whole field fits, the padding, sign and digits are written straight into the
// output in the order the general placing would emit them, and the answer is -1; otherwise the text goes
// to area and the answer is its length. Inlined at both its calls, so that the sink stays in the scanning
// core's registers.
template <typename Sink>
[[gnu::always_inline]] inline int64_t put_decimal(Sink& s, int32_t value, int32_t width, int32_t precision,
                                                  bool left, char pad, int32_t signmode, char* area) {
  const uint32_t bits = static_cast<uint32_t>(value);
  const uint32_t magnitude = value < 0 ? 0u - bits : bits;
  char sign = signmode >= 2 && value > 0 ? '+' : value < 0 ? '-' : 0;
  const int32_t digits = decimal_length(magnitude);
  const int64_t n = digits + (sign != 0 ? 1 : 0);
  const int64_t field = width > n ? width : n;
  char* out = precision < 0 ? s.reserve(field) : nullptr;
  if (out == nullptr) return write_decimal(magnitude, area, sign) - area;
  if (field > n) {
    if (left) {
      fill(out + n, pad, field - n);
    } else {
      if (pad == '0' && sign != 0) *out++ = sign, sign = 0;  // zeros go between the sign and the digits
      fill(out, pad, field - n);
      out += field - n;
    }
  }
  if (sign != 0) *out++ = sign;
  if (magnitude < 100) {  // one or two digits, the usual count, straight from the table
    const char* pair = kDigitPairs + 2 * magnitude;
    if (digits == 2) {
      std::memcpy(out, pair, 2);
    } else {
      *out = pair[1];
    }
  } else {
    write_digits(magnitude, out + digits, digits);
  }
  s.advance(field);
  return -1;
}

// The scanning core: the format from f to its NUL into the sink, with the arguments from args. Answers
// where it stopped (at the NUL). The sink, the format pointer and the argument list stay in locals.
template <typename Sink>
const char* scan(Sink& sink, const char* f, va_list* args) {
  Sink s = sink;
  // Every character is taken only after one that is not the NUL, and the scan stops at the first NUL
  // taken: f never passes the byte after it.
  const auto next = [&f] { return *f++; };
  const auto arg_int = [args] { return va_arg(*args, int32_t); };
  for (char c = next(); c != '\0'; c = next()) {
    if (c != '%') {
      // A run of plain characters goes out in one piece, as one character after another would; the C
      // library finds its end a vector at a time.
      const char* run = f - 1;
      const char* end = *f == '%' || *f == '\0' ? f : strchrnul(f + 1, '%');
      f = end;
      s.text(run, end - run);
      continue;
    }
    bool left = false, alternate = false;
    int32_t signmode = 1;
    char pad = ' ';
    int32_t width = -1, precision = -1, wide = 1;

    c = next();
    if (c == 'd') {
      // The plain conversion of a signed word, the usual one, without the flags and letters looked for.
      const int64_t n = put_decimal(s, arg_int(), -1, -1, false, ' ', 1, g_state.area);
      if (n >= 0) s.text(g_state.area, n);
      continue;
    }
    // The flags all come before '1', and they, the digits, '*' and '.' all before '9': a conversion
    // letter right after the '%' skips them all.
    if (c <= '9') {
      if (c < '1') {
        if (c == '-') left = true, c = next();
        if (c == '#') alternate = true, c = next();
        if (c == '+') signmode = 2, c = next();
        if (c == '0') pad = '0', c = next();
      }
      if (is_digit(c)) {
        width = 0;
        for (; is_digit(c); c = next()) width = accumulate(width, c);
      }
      if (c == '*') width = arg_int(), c = next();
      if (c == '.') {
        precision = 0;
        for (c = next(); is_digit(c); c = next()) precision = accumulate(precision, c);
        if (c == '*') precision = arg_int(), c = next();
      }
    }
    if (c == 'l') {
      c = next();
    } else if (c == 'h') {
      wide = 0;
      c = next();
    }
    if (c == '\0') break;  // the format ends inside a conversion: nothing of it is emitted

    char* const area = g_state.area;
    const char* text = area;
    int64_t n = -1;  // -1: measure text
    const int32_t floating = precision < 0 ? 6 : precision;
    // Every conversion letter is taken in either case. The conversions are told apart by comparisons, the
    // usual ones first, rather than by a switch: the one indirect jump of its table predicts poorly when
    // the conversions of a format alternate.
    const char conversion = static_cast<char>(c | 0x20);
    if (conversion == 'd') {
      if (wide != 0) {
        n = put_decimal(s, arg_int(), width, precision, left, pad, signmode, area);
        if (n < 0) continue;
      } else {
        n = Lib_itoa(arg_int(), area, 10, signmode, wide, 0) - area;
      }
    } else if (conversion == 's') {
      text = va_arg(*args, const char*);
      if (text == nullptr) text = "(null)";
      if (precision >= 0) n = static_cast<int64_t>(strnlen(text, static_cast<size_t>(precision)));
    } else if (conversion == 'f' || conversion == 'e' || conversion == 'g') {
      const double value = va_arg(*args, double);
      const int32_t upper = c == 'E' || c == 'G';
      // Where no padding goes before the text, and the longest text of the form with its NUL fits, the
      // text is written straight into the output rather than into the area and copied from there.
      const bool straight = width <= 0 || left;
      char* end;
      char* out;
      if (!std::isfinite(value)) {
        // As the conversions would: only the exponent form writes its letters in upper case (the
        // fixed text that g keeps has none of its own).
        out = straight ? s.reserve(5) : nullptr;
        end = write_non_finite(value, out != nullptr ? out : area, signmode, c == 'E');
      } else if (conversion == 'f' || (conversion == 'g' && precision >= 0 &&
                                       !general_takes_exponent(value, precision, signmode))) {
        const int32_t fitted = fit_fixed(value, floating, signmode);
        // Below 1e15 the rounded integer part has at most 16 digits; the sign and the point besides.
        out = straight && std::fabs(value) < 1e15 ? s.reserve(fitted + 19) : nullptr;
        end = write_fixed(value, out != nullptr ? out : area, fitted, signmode);
      } else {
        const int32_t fitted = fit_exponent(value, floating, signmode);
        // The sign, the digit, the point, 'e', the exponent's sign and three digits besides the decimals.
        out = straight ? s.reserve(fitted + 9) : nullptr;
        end = write_exponent(value, out != nullptr ? out : area, fitted, signmode, upper);
      }
      if (out != nullptr) {
        n = end - out;
        s.advance(n);
        s.run(pad, static_cast<int64_t>(width) - n);
        continue;
      }
      n = end - area;
      precision = -1;
    } else if (conversion == 'u') {
      n = Lib_itoa(arg_int(), area, 10, 0, wide, 0) - area;
    } else if (conversion == 'o') {
      if (alternate) s.run('0', 1);
      n = Lib_itoa(arg_int(), area, 8, 0, wide, 0) - area;
    } else if (conversion == 'x') {
      if (alternate) {
        s.run('0', 1);
        s.run(c, 1);
      }
      n = Lib_itoa(arg_int(), area, 16, 0, wide, c == 'X') - area;
    } else if (conversion == 'c') {
      area[0] = static_cast<char>(arg_int());
      area[1] = '\0';
      n = area[0] != '\0' ? 1 : 0;  // a NUL character ends the text: none is emitted
    } else {
      s.run(c, 1);  // not a conversion: the character itself, '%' among them
      continue;
    }

    if (n < 0) {
      n = 0;
      while (n < 8 && text[n] != '\0') ++n;
      if (n == 8) n += static_cast<int64_t>(std::strlen(text + 8));
    }
    if (precision >= 0 && n > precision) n = precision;
    const int64_t padding = static_cast<int64_t>(width) - n;
    if (!left) {
      if (pad == '0' && n > 0 && (text[0] == '-' || text[0] == '+')) {
        s.run(text[0], 1);
        ++text;
        --n;
      }
      s.run(pad, padding);
      s.text(text, n);
    } else {
      s.text(text, n);
      s.run(pad, padding);
    }
  }
  sink = s;
  return f - 1;  // at the NUL
}

// The format into a buffer from the count so far, leaving in the state what Lib_formatbegin and then
// Lib_format(1) leave there, each field written once at the end. One function for the three entries that
// format into a buffer, so that the scanning core is inlined into it once and into none of them.
[[gnu::noinline]] int32_t format_into(char* output, int32_t room, int32_t count, const char* format,
                                      va_list* args) {
  if (output == nullptr) room = 0;
  const bool bounded = room >= 0;
  BufferSink sink{output, bounded ? room : INT64_MAX, count};
  g_state.format = scan(sink, format, args);
  g_state.output = sink.output;
  g_state.room = bounded ? static_cast<int32_t>(sink.room) : room;
  g_state.args = args;
  g_state.count = saturated(sink.count);
  return g_state.count;
}

}  // namespace

extern "C" {

void Lib_emit(int32_t mode, char character) {
  if (mode == 0) {
    Lib_putchar(static_cast<unsigned char>(character));
  } else if (g_state.room != 0) {
    *g_state.output++ = character;
    if (g_state.room > 0) --g_state.room;
  }
  if (g_state.count < INT32_MAX) ++g_state.count;
}

void Lib_formatbegin(const char* format, va_list* args, char* output, int32_t room) {
  g_state.count = 0;
  g_state.format = format;
  g_state.output = output;
  g_state.room = output == nullptr ? 0 : room;
  g_state.args = args;
}

int32_t Lib_format(int32_t mode) {
  if (mode == 0) {
    ConsoleSink sink{g_state.count};
    g_state.format = scan(sink, g_state.format, g_state.args);
    g_state.count = saturated(sink.count);
    return g_state.count;
  }
  return format_into(g_state.output, g_state.room, g_state.count, g_state.format, g_state.args);
}

int32_t Lib_sprintf(char* buffer, const char* format, ...) {
  va_list args;
  va_start(args, format);
  format_into(buffer, -1, 0, format, &args);
  va_end(args);
  *g_state.output = '\0';
  return g_state.count;
}

int32_t Lib_snprintf(char* buffer, int32_t size, const char* format, ...) {
  const bool storable = buffer != nullptr && size > 0;
  va_list args;
  va_start(args, format);
  format_into(storable ? buffer : nullptr, storable ? size - 1 : 0, 0, format, &args);
  va_end(args);
  if (storable) *g_state.output = '\0';
  return g_state.count;
}

int32_t Lib_printf(const char* format, ...) {
  // Only the low byte of the state counts: 0 means the output is not open, and then this call opens it and
  // closes it again.
  const bool opened_here = Lib_textstate(Lib_gettexttarget()) == 0;
  if (opened_here) Lib_textopen();
  va_list args;
  va_start(args, format);
  Lib_formatbegin(format, &args, nullptr, 0);
  const int32_t count = Lib_format(0);
  va_end(args);
  if (opened_here) Lib_textclose();
  return count;
}

char* Lib_itoa(int32_t value, char* text, int32_t radix, int32_t signmode, int32_t wide, int32_t upper) {
  if (radix < 2 || radix > 16) {
    text[0] = '\0';
    return text;
  }
  const char* digit_chars = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  const uint32_t bits = static_cast<uint32_t>(value);
  const uint32_t magnitude = value < 0 ? 0u - bits : bits;
  char* scratch = g_state.scratch;
  int32_t n = 0;
  bool minus = false;  // the magnitude of a negative value was taken
  if (wide == 0) {
    uint32_t v = bits & 0xffffu;
    if (signmode != 0 && value < 0) {
      minus = true;
      v = magnitude;
    }
    for (; v != 0; v /= static_cast<uint32_t>(radix)) scratch[n++] = static_cast<char>(v % radix);
  } else if (radix == 16) {
    for (uint32_t v = bits; v != 0 && n < 8; v >>= 4) scratch[n++] = static_cast<char>(v & 15);
  } else if (radix == 8) {
    for (uint32_t v = bits; v != 0 && n < 11; v >>= 3) scratch[n++] = static_cast<char>(v & 7);
    if (n == 11) scratch[10] &= 3;
  } else {
    uint32_t v = bits;
    if (signmode != 0 && value < 0) {
      minus = true;
      v = magnitude;
    }
    if (radix == 10)
      return write_decimal(v, text, signmode >= 2 && value > 0 ? '+' : minus && signmode >= 1 ? '-' : 0);
    for (; v != 0; v /= static_cast<uint32_t>(radix)) scratch[n++] = static_cast<char>(v % radix);
  }
  if (n == 0) scratch[n++] = 0;

  // Hexadecimal and octal of full words are two's-complement digits and carry no sign. A negative
  // signmode takes the magnitude of a negative value like a signed one but writes no sign before it.
  char* p = text;
  if (signmode >= 2 && value > 0) {
    *p++ = '+';
  } else if (minus && signmode >= 1) {
    *p++ = '-';
  }
  while (n > 0) *p++ = digit_chars[static_cast<int>(scratch[--n])];
  *p = '\0';
  return p;
}

char* Lib_fixconv(double value, char* text, int32_t precision, int32_t signmode) {
  write_fixed(value, text, precision, signmode);
  return text;
}

char* Lib_expconv(double value, char* text, int32_t precision, int32_t signmode, int32_t upper) {
  write_exponent(value, text, precision, signmode, upper);
  return text;
}

char* Lib_ftoa(double value, char* text, int32_t precision, int32_t signmode) {
  return Lib_fixconv(value, text, precision < 0 ? 6 : precision, signmode);
}

char* Lib_etoa(double value, char* text, int32_t precision, int32_t signmode, int32_t upper) {
  return Lib_expconv(value, text, precision < 0 ? 6 : precision, signmode, upper);
}

}  // extern "C"
