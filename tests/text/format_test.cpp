// The formatter: its own rules as one table, the cases it mends, the cases where it agrees with the host
// C library, the bounded sink and the console mode.
#include "text/format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/recording_double.h"
#include "text/text.h"

namespace {

using testing_support::Entry;
using testing_support::RecordingDouble;

// One variable argument of a table case.
struct Arg {
  enum Kind { kInt, kDouble, kText } kind;
  int32_t i = 0;
  double d = 0;
  const char* s = nullptr;
};
Arg I(int32_t v) { return {Arg::kInt, v, 0, nullptr}; }
Arg D(double v) { return {Arg::kDouble, 0, v, nullptr}; }
Arg S(const char* v) { return {Arg::kText, 0, 0, v}; }

// Calls f(a...) with the case's arguments in their own types, at most three of them.
template <typename F, typename... T>
int Apply(const std::vector<Arg>& args, F f, T... a) {
  if constexpr (sizeof...(a) < 3) {
    if (sizeof...(a) < args.size()) {
      const Arg& next = args[sizeof...(a)];
      switch (next.kind) {
        case Arg::kInt:
          return Apply(args, f, a..., next.i);
        case Arg::kDouble:
          return Apply(args, f, a..., next.d);
        case Arg::kText:
          return Apply(args, f, a..., next.s);
      }
    }
  }
  return f(a...);
}

struct Formatted {
  int32_t length;
  std::string text;
};

Formatted Ours(const char* format, const std::vector<Arg>& args) {
  char buffer[512];
  std::memset(buffer, '#', sizeof buffer);
  const int32_t n = Apply(args, [&](auto... a) { return Lib_sprintf(buffer, format, a...); });
  return {n, buffer};
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
Formatted Host(const char* format, const std::vector<Arg>& args) {
  char buffer[512];
  const int n = Apply(args, [&](auto... a) { return std::snprintf(buffer, sizeof buffer, format, a...); });
  return {n, buffer};
}
#pragma GCC diagnostic pop

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

struct Case {
  const char* format;
  std::vector<Arg> args;
  std::string expected;
};

std::string Describe(const Case& c) { return std::string("format \"") + c.format + "\""; }

// ---- the formatter's own rules, differences from the standard printf included ----

TEST(Format, RulesTable) {
  const double negative_zero = -0.0;
  const std::vector<Case> cases = {
      {"%d", {I(0)}, "0"},
      {"%+d", {I(0)}, "0"},
      {"%+d", {I(5)}, "+5"},
      {"%d", {I(INT32_MIN)}, "-2147483648"},
      {"%04d", {I(-42)}, "-042"},
      {"%-03d", {I(42)}, "420"},
      {"%*d", {I(5), I(42)}, Blanks(3) + "42"},
      {"%*d", {I(-5), I(42)}, "42"},
      {"%.2d", {I(12345)}, "12"},
      {"%.2d", {I(-123)}, "-1"},
      {"%#x", {I(255)}, "0xff"},
      {"%#8x", {I(255)}, "0x" + Blanks(6) + "ff"},
      {"%#06x", {I(255)}, "0x0000ff"},
      {"%-#6x", {I(10)}, "0xa" + Blanks(5)},
      {"%#x", {I(0)}, "0x0"},
      {"%#o", {I(8)}, "010"},
      {"%#o", {I(0)}, "00"},
      {"%x", {I(-1)}, "ffffffff"},
      {"%X", {I(2748)}, "ABC"},
      {"%o", {I(-1)}, "37777777777"},
      {"%u", {I(-1)}, "4294967295"},
      {"%hd", {I(65536 + 5)}, "5"},
      {"%hd", {I(-(65536 + 5))}, "-65541"},
      {"%hx", {I(-1)}, "ffff"},
      {"%c", {I(0)}, ""},
      {"%c", {I(65)}, "A"},
      {"%5s", {S("ab")}, Blanks(3) + "ab"},
      {"%-5s", {S("ab")}, "ab" + Blanks(3)},
      {"%.1s", {S("ab")}, "a"},
      {"%%", {}, "%"},
      {"%5%", {}, "%"},
      {"%+-5d", {I(42)}, "-5d"},
      {"% d", {I(42)}, " d"},
      {"%Lf", {D(1.0)}, "Lf"},
      {"%lf", {D(1.0)}, "1.000000"},
      {"%f", {D(1.0)}, "1.000000"},
      {"%f", {D(negative_zero)}, "0.000000"},
      {"%+.2f", {D(2.0)}, "+2.00"},
      {"%08.3f", {D(-3.14159)}, "-003.142"},
      {"%.0f", {D(2.5)}, "3."},
      {"%.0f", {D(3.7)}, "4."},
      {"%5.1f", {D(50.0)}, " 50.0"},
      {"%5.1f", {D(0.0)}, Blanks(2) + "0.0"},
      {"%5.1f", {D(255.97)}, "256.0"},
      {"%e", {D(123.456)}, "1.234560e+02"},
      {"%E", {D(1.5)}, "1.500000E+00"},
      {"%+e", {D(2.0)}, "+2.000000e+00"},
      {"%e", {D(0.0)}, "0.000000e+00"},
      {"%.0e", {D(5.0)}, "5.e+00"},
      {"%e", {D(0.05)}, "0.500000e-01"},
      {"%e", {D(0.5)}, "0.500000e+00"},
      {"%e", {D(2.5e150)}, "2.500000e+150"},
      {"%e", {D(-0.000123)}, "-0.123000e-03"},
      {"%e", {D(5e-324)}, "*.******e***"},
      {"%g", {D(1.5)}, "1.500000e+00"},
      {"%.1g", {D(1.5)}, "1.5"},
      {"%.2g", {D(1e8)}, "1.00e+08"},
      {"%10s %4d(msec)", {S("abc"), I(42)}, Blanks(7) + "abc" + Blanks(3) + "42(msec)"},
      // More of the same rules.
      {"%+.0f", {D(negative_zero)}, "+0."},
      {"%-05d", {I(-7)}, "-7000"},
      {"%+05d", {I(7)}, "+0007"},
      {"%.3x", {I(0x12345)}, "123"},
      {"%.0d", {I(-5)}, ""},
      {"%3c", {I('z')}, Blanks(2) + "z"},
      {"%#X", {I(255)}, "0XFF"},
      {"%#5o", {I(8)}, std::string("0") + Blanks(3) + "10"},  // std::string first: GCC 12's false -Wrestrict
      {"%ho", {I(-1)}, "177777"},
      {"%+hd", {I(65536)}, "+0"},
      {"%D %U %O", {I(-1), I(-1), I(8)}, "-1 4294967295 10"},
      {"%S %C %F", {S("s"), I('c'), D(0.5)}, "s c 0.500000"},
      {"%G", {D(2.0)}, "2.000000E+00"},
      {"%.3g", {D(-12.0)}, "-12.000"},
      {"%.3g", {D(1234567.0)}, "1.235e+06"},
      // g keeps the fixed form while the sign and the whole digits of the rounded value come to 6 at most
      {"%.1g", {D(999999.94)}, "999999.9"},
      {"%.1g", {D(999999.96)}, "1.0e+06"},  // rounds up to seven whole digits
      {"%+.1g", {D(99999.9)}, "+99999.9"},
      {"%+.1g", {D(99999.96)}, "+1.0e+05"},
      {"%.0g", {D(-99999.4)}, "-99999."},
      {"%.0g", {D(-99999.5)}, "-1.e+05"},
      {"%i %p %n", {}, "i p n"},
      {"%*.*s", {I(4), I(2), S("abcdef")}, Blanks(2) + "ab"},
      {"%.*f", {I(-3), D(1.0)}, "1.000000"},
      {"%e", {D(2e-300)}, "0.200000e-299"},
      {"%e", {D(-1e-310)}, "*.******e***"},
      {"%.2f", {D(0.125)}, "0.13"},
      {"\x82\xa0%d\x82",
       {I(1)},
       "\x82\xa0"
       "1\x82"},
  };
  for (const Case& c : cases) {
    const Formatted got = Ours(c.format, c.args);
    EXPECT_EQ(got.text, c.expected) << Describe(c);
    EXPECT_EQ(got.length, static_cast<int32_t>(c.expected.size())) << Describe(c);
  }
}

// Width and precision digits accumulate as an int32 word and wrap around past 2^31 - 1, to a small value
// or to a negative one, which counts as absent. Bounded, so that a width taken as huge cannot overrun.
TEST(Format, WidthAndPrecisionDigitsWrapAsInt32) {
  const std::vector<Case> cases = {
      {"%4294967301d|", {I(7)}, Blanks(4) + "7|"},
      {"%-8589934594d|", {I(7)}, "7 |"},
      {"%2147483648d|", {I(7)}, "7|"},
      {"%.4294967298s", {S("abcd")}, "ab"},
      {"%.2147483648f", {D(1.0)}, "1.000000"},
      {"%.8589934593g", {D(-2.5e-27)}, "-0.0"},
  };
  for (const Case& c : cases) {
    char buffer[64];
    const int32_t n =
        Apply(c.args, [&](auto... a) { return Lib_snprintf(buffer, sizeof buffer, c.format, a...); });
    EXPECT_EQ(std::string(buffer), c.expected) << Describe(c);
    EXPECT_EQ(n, static_cast<int32_t>(c.expected.size())) << Describe(c);
  }
}

TEST(Format, DoubleEntriesApplyTheDefaultPrecision) {
  char text[64];
  EXPECT_STREQ(Lib_ftoa(3.14159, text, -1, 1), "3.141590");
  EXPECT_STREQ(Lib_ftoa(3.14159, text, 2, 2), "+3.14");
  EXPECT_STREQ(Lib_ftoa(-2.0, text, 0, 2), "-2.");
  EXPECT_STREQ(Lib_etoa(123.456, text, -5, 1, 0), "1.234560e+02");
  EXPECT_STREQ(Lib_etoa(123.456, text, 1, 2, 1), "+1.2E+02");
  EXPECT_EQ(Lib_ftoa(1.0, text, 1, 1), text);
  EXPECT_EQ(Lib_etoa(1.0, text, 1, 1, 0), text);
}

TEST(Format, IntegerConversionAnswersItsEnd) {
  char text[40];
  char* end = Lib_itoa(-305, text, 10, 1, 1, 0);
  EXPECT_STREQ(text, "-305");
  EXPECT_EQ(end, text + 4);
  end = Lib_itoa(5, text, 2, 0, 1, 0);
  EXPECT_STREQ(text, "101");
  EXPECT_EQ(*end, '\0');
  Lib_itoa(INT32_MIN, text, 2, 0, 1, 0);
  EXPECT_EQ(std::string(text), std::string("1").append(31, '0'));  // not "1" + ...: GCC 12's false -Wrestrict
  Lib_itoa(255, text, 16, 2, 1, 1);
  EXPECT_STREQ(text, "+FF");
  // Full-word hexadecimal and octal digits are two's complement and carry no sign.
  Lib_itoa(-5, text, 16, 1, 1, 0);
  EXPECT_STREQ(text, "fffffffb");
  Lib_itoa(-1, text, 8, 2, 1, 0);
  EXPECT_STREQ(text, "37777777777");
  // A negative signmode takes the magnitude of a negative value, in full even for 16 bits, unsigned.
  end = Lib_itoa(-305, text, 10, -1, 1, 0);
  EXPECT_STREQ(text, "305");
  EXPECT_EQ(end, text + 3);
  Lib_itoa(-65541, text, 10, -2, 0, 0);
  EXPECT_STREQ(text, "65541");
  Lib_itoa(65541, text, 10, -1, 0, 0);
  EXPECT_STREQ(text, "5");
}

// ---- faults of the original rules, mended ----

TEST(Format, MendedCases) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Case> cases = {
      // The format ends inside a conversion: the scan stops at its NUL.
      {"ab%", {}, "ab"},
      {"ab%-#+0", {}, "ab"},
      {"ab%12", {}, "ab"},
      {"ab%.3", {}, "ab"},
      {"ab%5.2h", {}, "ab"},
      {"ab%*", {I(3)}, "ab"},
      // A null text.
      {"%s", {S(nullptr)}, "(null)"},
      {"%.3s|%8s", {S(nullptr), S(nullptr)}, "(nu|  (null)"},
      // The integer part from 2^31 on.
      {"%f", {D(2147483648.0)}, "2147483648.000000"},
      {"%.2f", {D(-4294967296.5)}, "-4294967296.50"},
      {"%.0f", {D(9007199254740993.0)}, "9007199254740992."},
      {"%f", {D(1e20)}, "100000000000000000000.000000"},
      {"%.2f", {D(18446744073709551616.0)}, "18446744073709551616.00"},
      {"%g", {D(3e9)}, "3.000000e+09"},
      {"%.1g", {D(-5e12)}, "-5.0e+12"},
      // Rounding that carries the exponent form's leading digit to ten.
      {"%e", {D(9.9999999)}, "1.000000e+01"},
      {"%.2e", {D(-99.999)}, "-1.00e+02"},
      {"%.0e", {D(9.6e99)}, "1.e+100"},
      // Infinities and NaNs.
      {"%f", {D(inf)}, "inf"},
      {"%f", {D(-inf)}, "-inf"},
      {"%+f", {D(inf)}, "+inf"},
      {"%E", {D(-inf)}, "-INF"},
      {"%g", {D(inf)}, "inf"},
      {"%G", {D(nan)}, "nan"},  // g keeps the fixed text, which has no upper case
      {"%E", {D(nan)}, "NAN"},
      {"%e", {D(nan)}, "nan"},
      {"%+e", {D(nan)}, "+nan"},
      {"%e", {D(std::copysign(nan, -1.0))}, "-nan"},
      {"%06f|%-6e|%07e", {D(-inf), D(inf), D(nan)}, "-00inf|inf   |0000nan"},  // padded as any text
  };
  for (const Case& c : cases) {
    const Formatted got = Ours(c.format, c.args);
    EXPECT_EQ(got.text, c.expected) << Describe(c);
    EXPECT_EQ(got.length, static_cast<int32_t>(c.expected.size())) << Describe(c);
  }
}

// A precision beyond the 80-byte area is cut to what fits it with its NUL: 79 characters.
TEST(Format, PrecisionIsCutToTheConversionArea) {
  struct Cut {
    const char* format;
    double value;
    int32_t length;
  };
  const Cut cuts[] = {
      {"%.200f", 1.0, 79},                                // 1. and 77 digits
      {"%.67f", -2147483647.0, 79},                       // the documented limit still fits in full
      {"%+.100f", 1e30, 79},                              // sign, 31 digits, point, 46 decimals
      {"%.100e", -1.5, 79},                               // sign, digit, point, 72 decimals, e+NN
      {"%.100e", 1e-200, 79},                             // digit, point, 72 decimals, e-NNN
      {"%.100e", 5e-324, 79},                             // asterisk form with 73 asterisks
      {"%.100e", -5e-324, 79},                            // the asterisk form has no sign: still 73 of them
      {"%+.90E", 1e-320, 79},       {"%.100g", 1.0, 79},  // the fixed form, cut like f
      {"%.100g", -1e10, 79},                              // the exponent form, cut like e
      {"%.2147483647f", 0.5, 79},
  };
  for (const Cut& c : cuts) {
    const Formatted got = Ours(c.format, {D(c.value)});
    EXPECT_EQ(got.length, c.length) << c.format << " " << c.value << ": " << got.text;
    EXPECT_EQ(got.text.size(), static_cast<size_t>(got.length)) << c.format;
  }
  // What remains is the leading part of the full text.
  EXPECT_EQ(Ours("%.100f", {D(0.5)}).text, "0.5" + std::string(76, '0'));
  EXPECT_EQ(Ours("%.100e", {D(-1.5)}).text, "-1.5" + std::string(71, '0') + "e+00");
  EXPECT_EQ(Ours("%+.100e", {D(-1e-310)}).text, "*." + std::string(73, '*') + "e***");
}

// An integer part too long for the area even without decimals is still written in full.
TEST(Format, HugeFixedPointKeepsEveryDigit) {
  const double values[] = {1e80, -1e300, 1.7976931348623157e308, 123456789e200};
  for (double v : values) {
    char host[400];
    std::snprintf(host, sizeof host, "%.0f.", v);
    const Formatted got = Ours("%.6f", {D(v)});
    EXPECT_EQ(got.text, host) << v;
    EXPECT_EQ(got.length, static_cast<int32_t>(std::strlen(host)));
  }
  char text[400];
  char host[400];
  std::snprintf(host, sizeof host, "%.3f", -1e300);
  EXPECT_STREQ(Lib_ftoa(-1e300, text, 3, 1), host);
}

// The exponent form as its rule states it: the decimal logarithm, its whole part, the power of ten of the
// rest, the rounding term, and the digits one at a time (a carry into a second digit moves the exponent).
std::string ExponentByTheRule(double value, int32_t precision) {
  std::string text = value < 0 ? "-" : "";
  value = std::fabs(value);
  int32_t exponent = 0;
  double m = 0;
  if (value != 0) {
    const double l = std::log10(value);
    exponent = static_cast<int32_t>(l);
    m = std::pow(10.0, l - exponent) + 0.5 * std::pow(10.0, -precision);
    if (m >= 10) m /= 10, ++exponent;
  }
  const int leading = static_cast<int>(m);
  text += static_cast<char>('0' + leading);
  text += '.';
  for (double fraction = (m - leading) * 10; precision > 0; --precision) {
    const int digit = static_cast<int>(fraction);
    text += static_cast<char>('0' + digit);
    fraction = (fraction - digit) * 10;
  }
  char tail[16];
  std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  return text + tail;
}

// Where the rule's digits are hardest to get: values a few units in the last place from a decimal rounding
// boundary at each precision, values next to powers of ten, and every magnitude in between, at both signs.
TEST(Format, ExponentDigitsFollowTheirRuleAtEveryMagnitude) {
  std::vector<std::pair<double, int32_t>> cases;
  uint64_t state = 12345;
  const auto next = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return state >> 33;
  };
  const auto nudged = [](double v, int ulps) {
    for (; ulps > 0; --ulps) v = std::nextafter(v, INFINITY);
    for (; ulps < 0; ++ulps) v = std::nextafter(v, 0.0);
    return v;
  };
  for (int32_t precision = 0; precision <= 12; ++precision) {
    for (int k = 0; k < 6000; ++k) {
      // d.ddd...d5 x 10^e, a boundary of the rounding at this precision.
      std::string digits = std::to_string(next() % 9 + 1) + ".";
      for (int32_t d = 0; d < precision; ++d) digits += static_cast<char>('0' + next() % 10);
      digits += "5e" + std::to_string(static_cast<int>(next() % 601) - 300);
      const double boundary = std::strtod(digits.c_str(), nullptr);
      cases.push_back({nudged(boundary, static_cast<int>(next() % 9) - 4), precision});
      const double power = std::pow(10.0, static_cast<int>(next() % 601) - 300);
      cases.push_back({nudged(power, static_cast<int>(next() % 13) - 6), precision});
      cases.push_back({std::pow(10.0, (static_cast<double>(next()) / (1u << 31) - 0.5) * 600), precision});
    }
  }
  char text[96];
  int32_t differ = 0;
  for (auto [value, precision] : cases) {
    for (double v : {value, -value}) {
      const std::string expected = ExponentByTheRule(v, precision);
      if (expected != Lib_expconv(v, text, precision, 1, 0) && ++differ <= 10)
        ADD_FAILURE() << "%." << precision << "e of " << std::hexfloat << v << ": " << text
                      << ", the rule gives " << expected;
    }
  }
  EXPECT_EQ(differ, 0);
}

// ---- where our rules agree with the host C library ----

TEST(Format, AgreesWithHostSnprintf) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<Case> cases = {
      {"%d", {I(0)}, ""},
      {"%d", {I(-123)}, ""},
      {"%d", {I(INT32_MAX)}, ""},
      {"%d", {I(INT32_MIN)}, ""},
      {"%+d", {I(7)}, ""},
      {"%5d|%-5d|%05d", {I(42), I(42), I(-42)}, ""},
      {"%*d", {I(6), I(-3)}, ""},
      {"%u", {I(-1)}, ""},
      {"%x %X %o", {I(48879), I(48879), I(511)}, ""},
      {"%x", {I(INT32_MIN)}, ""},
      {"%o", {I(-1)}, ""},
      {"%#x|%#X|%#o", {I(255), I(255), I(8)}, ""},
      {"%hx|%hd|%hu", {I(-1), I(65541), I(70000)}, ""},
      {"%c%c", {I('o'), I('k')}, ""},
      {"%s|%8s|%-8s", {S("text"), S("text"), S("text")}, ""},
      {"%.2s", {S("text")}, ""},
      {"%%|%ld", {I(12)}, ""},
      {"%f", {D(1.0)}, ""},
      {"%f", {D(-3.25)}, ""},
      {"%.2f", {D(2.675e3)}, ""},
      {"%+.3f", {D(0.5)}, ""},
      {"%010.4f", {D(-3.14159)}, ""},
      {"%-10.1f|", {D(255.97)}, ""},
      {"%5.1f", {D(0.0)}, ""},
      {"%f", {D(2147483648.0)}, ""},
      {"%f", {D(1e20)}, ""},
      {"%.2f", {D(-4294967296.5)}, ""},
      {"%e", {D(123.456)}, ""},
      {"%E", {D(1.5)}, ""},
      {"%+e", {D(2.0)}, ""},
      {"%e", {D(0.0)}, ""},
      {"%e", {D(2.5e150)}, ""},
      {"%.3e", {D(-6.02214076e23)}, ""},
      {"%e", {D(9.9999999)}, ""},
      {"%15.2e|%-15.2e|", {D(31415.9), D(31415.9)}, ""},
      {"%f|%e|%g", {D(inf), D(-inf), D(inf)}, ""},
      {"%+f|%E", {D(inf), D(inf)}, ""},
      {"%8f|%-8e", {D(inf), D(-inf)}, ""},
      {"%10s %4d(msec)", {S("abc"), I(42)}, ""},
      {"%d|%d|%d", {I(7), I(-9), I(42)}, ""},
      {"%d|%d|%d", {I(-99), I(100), I(-100)}, ""},
      {"%+d|%+5d|%-+5d", {I(99), I(-9), I(42)}, ""},
      {"%+05d|%-4d|", {I(-7), I(5)}, ""},
  };
  for (const Case& c : cases) {
    const Formatted host = Host(c.format, c.args);
    const Formatted got = Ours(c.format, c.args);
    EXPECT_EQ(got.text, host.text) << Describe(c);
    EXPECT_EQ(got.length, host.length) << Describe(c);
  }
}

// ---- the bounded sink ----

TEST(Format, BoundedBufferNeverWritesPastItsSize) {
  // The integers' fields also right-aligned, with zeros after the sign and blanks before it, so that each
  // fits the room in some sizes and not in others. The doubles without padding before them are written
  // straight into the output when their longest text fits, through the area otherwise.
  const std::vector<Arg> labelled = {S("label:"), I(-12345)};
  const std::pair<const char*, std::vector<Arg>> cases[] = {
      {"%s%d", labelled},
      {"%20s|%-20d", labelled},
      {"%-8s|%012d", labelled},
      {"%s%+9d", labelled},
      {"%#030x", {I(-1)}},
      {"%.70f", {D(-1e40)}},
      {"%f", {D(-1e40)}},
      {"%e|%+g", {D(-1e40), D(2.5)}},
      {"%-14.3f|%.9e", {D(-123.456), D(0.0)}},
      {"%.1g%E", {D(1e5), D(NAN)}},
      {"%-20.10e|", {D(5e-324)}},
  };
  for (const auto& one : cases) {
    const char* const format = one.first;
    const std::vector<Arg>& args = one.second;
    const Formatted whole = Ours(format, args);
    for (int32_t size = 0; size <= whole.length + 2; ++size) {
      char buffer[160];
      std::memset(buffer, '#', sizeof buffer);
      const int32_t n = Apply(args, [&](auto... a) { return Lib_snprintf(buffer + 8, size, format, a...); });
      EXPECT_EQ(n, whole.length) << format << " size " << size;
      const int32_t kept = size == 0 ? 0 : std::min(size - 1, whole.length);
      if (size > 0) {
        EXPECT_EQ(std::string(buffer + 8), whole.text.substr(0, static_cast<size_t>(kept)))
            << format << " size " << size;
      }
      const int32_t touched = size == 0 ? 0 : kept + 1;
      for (int k = 0; k < static_cast<int>(sizeof buffer); ++k) {
        if (k >= 8 && k < 8 + touched) continue;
        ASSERT_EQ(buffer[k], '#') << format << " size " << size << " byte " << k;
      }
    }
  }
}

TEST(Format, BoundedBufferAcceptsNoRoomAtAll) {
  EXPECT_EQ(Lib_snprintf(nullptr, 0, "%d-%s", 12345, "abc"), 9);
  EXPECT_EQ(Lib_snprintf(nullptr, 50, "%5d", 1), 5);
  char c = '#';
  EXPECT_EQ(Lib_snprintf(&c, -3, "abc"), 3);
  EXPECT_EQ(c, '#');
}

TEST(Format, HugeWidthIsCountedWithoutBeingStored) {
  char buffer[16];
  EXPECT_EQ(Lib_snprintf(buffer, sizeof buffer, "%*d", 100000000, 7), 100000000);
  EXPECT_EQ(std::string(buffer), Blanks(15));
  EXPECT_EQ(Lib_snprintf(buffer, sizeof buffer, "%99999999999d", 7), 1215752191);  // the width wrapped
  EXPECT_EQ(Lib_snprintf(buffer, sizeof buffer, "%2147483647d%d", 1, 2), INT32_MAX);
}

// After a call, Lib_emit continues at the output cursor and count that the call left.
TEST(Format, EmitContinuesWhereTheCallEnded) {
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  ASSERT_EQ(Lib_snprintf(buffer, 4, "ab"), 2);
  Lib_emit(1, 'c');
  Lib_emit(1, 'd');  // no room left for it
  EXPECT_EQ(std::string(buffer, 4), std::string("abc#"));
  EXPECT_EQ(buffer[4], '#');
}

// Lib_format in buffer mode starts from the cursor and count in the state, whatever Lib_emit added there.
int32_t EmitThenFormat(char* buffer, int32_t room, const char* format, ...) {
  va_list args;
  va_start(args, format);
  Lib_formatbegin(format, &args, buffer, room);
  Lib_emit(1, '<');
  const int32_t n = Lib_format(1);
  va_end(args);
  return n;
}

TEST(Format, StateLeftForEmitAndFormat) {
  char buffer[16];
  std::memset(buffer, '#', sizeof buffer);
  ASSERT_EQ(Lib_sprintf(buffer, "%d", -12), 3);
  Lib_emit(1, '>');  // no bound: over the NUL
  EXPECT_EQ(std::string(buffer, 5), std::string("-12>#"));

  std::memset(buffer, '#', sizeof buffer);
  ASSERT_EQ(Lib_snprintf(buffer, 4, "%d%s", 123, "45"), 5);  // cut after "123"
  Lib_emit(1, '>');
  EXPECT_EQ(std::string(buffer, 5), std::string("123\0#", 5));

  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(EmitThenFormat(buffer, -1, "%d!", 7), 3);
  EXPECT_EQ(std::string(buffer, 4), std::string("<7!#"));
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(EmitThenFormat(buffer, 2, "%d!", 7), 3);
  EXPECT_EQ(std::string(buffer, 3), std::string("<7#"));
}

// ---- console mode ----

int32_t FormatToConsole(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Lib_formatbegin(format, &args, nullptr, 0);
  const int32_t n = Lib_format(0);
  va_end(args);
  return n;
}

TEST(Format, ConsoleModeSendsEachByteTo563) {
  RecordingDouble device;
  const int32_t n = FormatToConsole("\x82\xa0%-4s%03d\xff", "\xe9", -5);
  const std::vector<int32_t> expected = {0x82, 0xa0, 0xe9, ' ', ' ', ' ', '-', '0', '5', 0xff};
  ASSERT_EQ(n, static_cast<int32_t>(expected.size()));
  const auto calls = device.numbered();
  ASSERT_EQ(calls.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(calls[k].entry, Entry::kUser);
    EXPECT_EQ(calls[k].function(), 563);
    EXPECT_EQ(calls[k].word(1), expected[k]) << "character " << k;
  }
}

TEST(Format, ConsoleModeEmitGoesToTheDevice) {
  RecordingDouble device;
  Lib_emit(0, '\x82');
  ASSERT_EQ(device.functions(), std::vector<int32_t>{563});
  EXPECT_EQ(device.numbered()[0].word(1), 130);
}

}  // namespace
