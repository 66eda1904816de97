// Start-up against the recording double. Lib_startup ends the process, so each run happens in a death
// test's child: at exit the child writes what the double saw as one line to standard error, and the parent
// matches that line and the exit status.
#include "syslib/startup/startup.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <cstdint>
#include <string>

#include "syslib/cpuquery.h"
#include "syslib/syslib.h"
#include "tests/support/recording_double.h"

namespace {

using testing_support::Call;
using testing_support::Entry;
using testing_support::RecordingDouble;

// What AppMain does and sees in the child.
int32_t g_app_status = 0;
RecordingDouble* g_sys = nullptr;
size_t g_calls_before_app = SIZE_MAX;
std::string g_app_saw;

char g_area[64];  // stands in for the settings record

std::string RoutineName(SysHostRoutine r) {
  struct Known {
    SysHostRoutine routine;
    const char* name;
  };
  const Known known[] = {
      {reinterpret_cast<SysHostRoutine>(&malloc), "malloc"},
      {reinterpret_cast<SysHostRoutine>(&realloc), "realloc"},
      {reinterpret_cast<SysHostRoutine>(&free), "free"},
      {reinterpret_cast<SysHostRoutine>(&fopen), "fopen"},
      {reinterpret_cast<SysHostRoutine>(&fclose), "fclose"},
      {reinterpret_cast<SysHostRoutine>(&getenv), "getenv"},
      {reinterpret_cast<SysHostRoutine>(&exit), "exit"},
      {reinterpret_cast<SysHostRoutine>(&fwrite), "fwrite"},
      {reinterpret_cast<SysHostRoutine>(&fread), "fread"},
      {reinterpret_cast<SysHostRoutine>(&fseek), "fseek"},
      {reinterpret_cast<SysHostRoutine>(&ftell), "ftell"},
  };
  if (!r) return "0";
  for (const Known& k : known)
    if (k.routine == r) return k.name;
  return "?";
}

// One token per call: I2(r1,...,r9) IS U<n> I<n> X<n> FS(status), with APP where AppMain ran. Tokens are
// appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal + a temporary string.
std::string Trace() {
  std::string out;
  const std::vector<Call>& calls = g_sys->calls();
  for (size_t i = 0; i <= calls.size(); ++i) {
    if (i == g_calls_before_app) out += "APP" + g_app_saw + " ";
    if (i == calls.size()) break;
    const Call& c = calls[i];
    switch (c.entry) {
      case Entry::kInitialize2:
        out += "I2(";
        for (int k = 0; k < 9; ++k) out.append(k ? "," : "").append(RoutineName(c.routines[k]));
        out += ")";
        break;
      case Entry::kInitSystem:
        out += "IS";
        break;
      case Entry::kFinishSystem:
        out += "FS(" + std::to_string(c.status) + ")";
        break;
      case Entry::kUser:
        out.append("U").append(std::to_string(c.function()));
        break;
      case Entry::kIlvo:
        out.append("I").append(std::to_string(c.function()));
        break;
      case Entry::kIlvoExtend:
        out.append("X").append(std::to_string(c.function()));
        break;
    }
    out += " ";
  }
  return out;
}

void WriteTraceAtExit() { fprintf(stderr, "trace: %s\n", Trace().c_str()); }

// Processors that answer feature flags with and without the MMX bit, and nothing to other functions.
void FeaturesWithMmx(uint32_t function, CpuIdRegs* regs) {
  if (function == 1) regs->edx = 0x800000u | 0x1u;
}
void FeaturesWithoutMmx(uint32_t function, CpuIdRegs* regs) {
  if (function == 1) regs->edx = ~0x800000u;
}

// Runs Lib_startup in the child against a double that answers the version and the settings record.
void RunStartup(int32_t version, int32_t status, CpuQuery query) {
  static RecordingDouble* sys = new RecordingDouble;  // lives until the child's exit handlers have run
  g_sys = sys;
  sys->Answer(Entry::kUser, 157, version);
  sys->Answer(Entry::kUser, 2, reinterpret_cast<SysWord>(g_area));
  sys->LifecycleValue(-1);  // start-up goes on whatever the entries answer
  g_app_status = status;
  Lib_setcpuquery(query);
  atexit(WriteTraceAtExit);
  Lib_startup();
}

const char kFirst[] = "I2\\(malloc,realloc,free,fopen,fclose,getenv,exit,fwrite,fread\\) IS U157 ";
const char kSecond[] = "I2\\(0,fseek,ftell,0,0,0,0,0,0\\) ";

// ---- Order of calls by system version

TEST(StartupDeathTest, NewerSystemGetsTheFilePositionRoutines) {
  EXPECT_EXIT(RunStartup(0x20016, 0, FeaturesWithMmx), testing::ExitedWithCode(0),
              std::string("trace: ") + kFirst + kSecond + "U2 APP\\(0,null,area,mmx=1\\) FS\\(0\\) \n");
}

TEST(StartupDeathTest, OlderSystemDoesNot) {
  EXPECT_EXIT(RunStartup(0x20015, 0, FeaturesWithMmx), testing::ExitedWithCode(0),
              std::string("trace: ") + kFirst + "U2 APP\\(0,null,area,mmx=1\\) FS\\(0\\) \n");
}

TEST(StartupDeathTest, NegativeVersionIsOlder) {
  EXPECT_EXIT(RunStartup(NotImplemented, 0, FeaturesWithMmx), testing::ExitedWithCode(0),
              std::string("trace: ") + kFirst + "U2 APP\\(0,null,area,mmx=1\\) FS\\(0\\) \n");
}

// ---- The application's status and the processor flag

TEST(StartupDeathTest, StatusOfAppMainGoesToFinishAndExit) {
  EXPECT_EXIT(RunStartup(0x20017, 7, FeaturesWithoutMmx), testing::ExitedWithCode(7),
              std::string("trace: ") + kFirst + kSecond + "U2 APP\\(0,null,area,mmx=0\\) FS\\(7\\) \n");
}

TEST(MmxCheck, FlagFollowsBit23) {
  const CpuQuery before = Lib_setcpuquery(FeaturesWithMmx);
  EXPECT_EQ(Lib_mmxcheck(), 1);
  EXPECT_EQ(Lib_mmxflag(), 1);
  Lib_setcpuquery(FeaturesWithoutMmx);
  EXPECT_EQ(Lib_mmxcheck(), 0);
  EXPECT_EQ(Lib_mmxflag(), 0);
  Lib_setcpuquery(before);
}

#if defined(__x86_64__)
TEST(MmxCheck, EveryX86_64ProcessorHasIt) {
  Lib_setcpuquery(nullptr);
  EXPECT_EQ(Lib_mmxcheck(), 1);
}
#endif

}  // namespace

// The application of these tests: it notes what start-up left for it and returns the status asked for.
extern "C" int32_t AppMain(int32_t argc, char** argv) {
  g_calls_before_app = g_sys ? g_sys->calls().size() : SIZE_MAX;
  // Not "(" + ...: GCC 12 warns falsely (-Wrestrict) on a literal + a temporary string.
  g_app_saw = std::string("(").append(std::to_string(argc)) + "," + (argv ? "argv" : "null") + "," +
              (Lib_sysarea() == reinterpret_cast<SystemWorkArea*>(g_area) ? "area" : "no area") +
              ",mmx=" + std::to_string(Lib_mmxflag()) + ")";
  return g_app_status;
}
