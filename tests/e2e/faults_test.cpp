// The program under hostile input and failing outputs: scripts that would write elsewhere, inputs that
// never end, files that cannot be written (a full disk, a closed standard output, a closed pipe), and
// sessions killed midway. Each run is the real program in a fresh folder, its standard streams chosen by
// the test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/program_output.h"
#include "tests/support/scratch_folder.h"

using program_output::ReadFile;
using program_output::WriteFile;

namespace {

const std::string kExamples = OVALDEMO_EXAMPLES;

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Where standard output goes.
enum class Out { kFile, kClosed, kClosedPipe, kFull };

struct Launch {
  std::vector<std::pair<std::string, std::string>> env;  // on top of a headless video in English
  Out out = Out::kFile;
  std::string signal_when = "";  // a signal is sent once this file of the run's folder holds some lines
  int signal_number = SIGTERM;
  std::size_t signal_bytes = 2000;  // how much "some lines" is
  const char* program = OVALDEMO_EXE;
  std::string within = "/tmp";  // where the run's folder is made
};

struct Result {
  int status = -1;      // exit status, or -1 when a signal ended the process
  int signal_seen = 0;  // the signal that ended it
  std::string dir;      // where it ran: stderr.txt and stdout.txt
  std::string errors;
  std::shared_ptr<void> cleanup;
  std::string file(const std::string& name) const { return ReadFile(dir + "/" + name); }
};

Result Start(const Launch& run) {
  Result r;
  auto folder = scratch_folder::Make("ovaldemo-faults", run.within);
  if (folder.path.empty()) return r;
  r.dir = folder.path;
  r.cleanup = folder.cleanup;
  int pipe_ends[2] = {-1, -1};
  if (run.out == Out::kClosedPipe && pipe(pipe_ends) != 0) ADD_FAILURE() << "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(r.dir.c_str()) != 0) _exit(126);
    for (const char* name : {"RADUVOD_RECORD", "RADUVOD_WORKMEM", "RADUVOD_WORKMEM_FAIL", "RADUVOD_SCALE",
                             "RADUVOD_TRANSCRIPT", "RADUVOD_CAPTURE", "RADUVOD_CAPTURE_DIR", "RADUVOD_FONT"})
      unsetenv(name);
    setenv("RADUVOD_VIDEO", "headless", 1);
    setenv("RADUVOD_LANG", "en", 1);
    for (const auto& [name, value] : run.env) setenv(name.c_str(), value.c_str(), 1);
    if (!freopen("stderr.txt", "w", stderr)) _exit(126);
    if (run.out == Out::kFile && !freopen("stdout.txt", "w", stdout)) _exit(126);
    if (run.out == Out::kClosed) close(STDOUT_FILENO);
    if (run.out == Out::kFull && !freopen("/dev/full", "w", stdout)) _exit(126);
    if (run.out == Out::kClosedPipe) {
      close(pipe_ends[0]);  // nobody reads
      dup2(pipe_ends[1], STDOUT_FILENO);
      close(pipe_ends[1]);
      signal(SIGPIPE, SIG_DFL);  // as a shell leaves it
    }
    execl(run.program, run.program, static_cast<char*>(nullptr));
    _exit(127);
  }
  if (run.out == Out::kClosedPipe) {
    close(pipe_ends[0]);
    close(pipe_ends[1]);
  }
  if (!run.signal_when.empty()) {
    // Midway: once the session has written something, however busy the machine is.
    const std::string watched = r.dir + "/" + run.signal_when;
    for (int i = 0; i < 20000; ++i) {
      std::error_code ec;
      if (std::filesystem::file_size(watched, ec) > run.signal_bytes && !ec) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(child, run.signal_number);
  }
  int wstatus = 0;
  if (child > 0 && waitpid(child, &wstatus, 0) == child) {
    if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) r.signal_seen = WTERMSIG(wstatus);
  }
  r.errors = r.file("stderr.txt");
  return r;
}

// A script in the run's own folder is not known before the folder is: a test's scripts are written in a
// folder of their own.
class Scripts {
 public:
  std::string Write(const std::string& text) {
    const std::string path = folder_.path + "/script-" + std::to_string(n_++) + ".txt";
    WriteFile(path, text);
    return path;
  }

 private:
  const scratch_folder::Folder folder_ = scratch_folder::Make("ovaldemo-faults-scripts");
  int n_ = 0;
};

const std::string kHelpThenQuit = "press 1 412 11\npress 1 478 11\n";

// ---- captures stay in the capture folder ----

TEST(Faults, CaptureLineWithAFolderIsRefusedBeforeTheProgramStarts) {
  // The runs' folders are made in this one, so that a name that went up from one would land here.
  const auto base = scratch_folder::Make("ovaldemo-faults");
  ASSERT_FALSE(base.path.empty());
  const std::string outside = base.path + "/outside.png";
  Scripts scripts;
  for (const std::string& name : {std::string("../escape.png"), outside, std::string("sub/x.png")}) {
    SCOPED_TRACE(name);
    const std::string script = scripts.Write("press 1 412 11\ncapture " + name + "\npress 1 478 11\n");
    Launch run{{{"RADUVOD_INPUT", script}, {"RADUVOD_TRANSCRIPT", "transcript.txt"}}};
    run.within = base.path;
    const Result r = Start(run);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.errors.find(script +
                            ":2: expected capture FILE.png with FILE.png a plain file name, without "
                            "a folder, found \"" +
                            name + "\""),
              std::string::npos)
        << r.errors;
    EXPECT_EQ(r.file("transcript.txt"), "") << "the program started";
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(r.dir) / name));
    EXPECT_FALSE(std::filesystem::exists(outside));
  }
}

TEST(Faults, CaptureLinesWriteIntoTheCaptureFolder) {
  Scripts scripts;
  const std::string script = scripts.Write("press 1 412 11\ncapture help.png\npress 1 478 11\n");
  const auto shots = scratch_folder::Make("ovaldemo-faults-shots");
  ASSERT_FALSE(shots.path.empty());
  const Result r = Start({{{"RADUVOD_INPUT", script}, {"RADUVOD_CAPTURE_DIR", shots.path}}});
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_TRUE(std::filesystem::exists(shots.path + "/help.png"));
  EXPECT_FALSE(std::filesystem::exists(r.dir + "/help.png"));
}

// A name in the capture folder that leads elsewhere (a link to a file outside it or to no file yet, or a
// second name of a file outside) is not written through: the file outside keeps its bytes and nothing is
// made where the link points.
TEST(Faults, CaptureLineOnALinkOutOfTheCaptureFolderWritesNothingThere) {
  const auto base = scratch_folder::Make("ovaldemo-faults-links");
  ASSERT_FALSE(base.path.empty());
  const std::string shots = base.path + "/shots", outside = base.path + "/outside.png",
                    nowhere = base.path + "/nowhere.png";
  std::filesystem::create_directory(shots);
  WriteFile(outside, "keep");
  std::filesystem::create_symlink(outside, shots + "/link.png");
  std::filesystem::create_symlink(nowhere, shots + "/dangling.png");
  std::filesystem::create_hard_link(outside, shots + "/hard.png");
  const std::pair<std::string, std::string> cases[] = {
      {"link.png", "it is a symbolic link"}, {"dangling.png", "it is a symbolic link"},
      {"hard.png", "it is one of several names of a file"}};
  Scripts scripts;
  for (const auto& [name, why] : cases) {
    SCOPED_TRACE(name);
    const std::string script = scripts.Write("press 1 412 11\ncapture " + name + "\npress 1 478 11\n");
    const Result r = Start({{{"RADUVOD_INPUT", script}, {"RADUVOD_CAPTURE_DIR", shots}}});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.errors.find(script + ":2: cannot write the capture " + shots + "/" + name +
                            ": " + why + ", and a capture writes only into the capture folder"),
              std::string::npos)
        << r.errors;
    EXPECT_TRUE(ReadFile(outside) == "keep") << "the file outside was written";
    EXPECT_FALSE(std::filesystem::exists(nowhere));
  }
}

// ---- inputs without end ----

TEST(Faults, InputsThatNeverEndStopStartUpWithTheirBound) {
  struct Case {
    const char* variable;
    const char* value;
    const char* said;
  };
  const Case cases[] = {
      {"RADUVOD_INPUT", "/dev/zero", "/dev/zero:1: expected a line of text, found a NUL byte"},
      {"RADUVOD_FONT", "/dev/zero",
       "RADUVOD_FONT: the font /dev/zero is larger than 67108864 bytes, the most that is read of a glyph "
       "file"},
      // A picture is read as a stream: its first bytes already say that it is none.
      {"RADUVOD_IMAGE", "/dev/zero", "RADUVOD_IMAGE: the picture /dev/zero is not a PNG, JPEG or TIFF file"},
  };
  Scripts scripts;
  const std::string script = scripts.Write(kHelpThenQuit);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable);
    std::vector<std::pair<std::string, std::string>> env = {{"RADUVOD_INPUT", script}};
    env.emplace_back(c.variable, c.value);
    const Result r = Start({env});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.errors.find(c.said), std::string::npos) << r.errors;
  }
}

// ---- outputs that cannot be written ----

TEST(Faults, EveryFailedWriteIsSaidOnceAndEndsTheProcessNonZero) {
  struct Case {
    const char* what;
    Launch run;
    std::string said;
  };
  Scripts scripts;
  const std::string script = scripts.Write(kHelpThenQuit);
  const Case cases[] = {
      {"transcript on a full disk",
       {{{"RADUVOD_INPUT", script}, {"RADUVOD_TRANSCRIPT", "/dev/full"}}},
       "RADUVOD_TRANSCRIPT: cannot write /dev/full: No space left on device"},
      {"record on a full disk",
       {{{"RADUVOD_INPUT", script},
         {"RADUVOD_RECORD", "/dev/full"},
         {"RADUVOD_TRANSCRIPT", "transcript.txt"}}},
       "RADUVOD_RECORD: cannot write /dev/full: No space left on device"},
      {"final capture on a full disk",
       {{{"RADUVOD_INPUT", script}, {"RADUVOD_CAPTURE", "/dev/full"}}},
       "RADUVOD_CAPTURE: cannot write /dev/full"},
      {"transcript to a closed standard output",
       {{{"RADUVOD_INPUT", script}, {"RADUVOD_TRANSCRIPT", "-"}}, Out::kClosed},
       "RADUVOD_TRANSCRIPT: cannot write standard output: Bad file descriptor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = Start(c.run);
    EXPECT_EQ(r.signal_seen, 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Count(r.errors, c.said), 1u) << r.errors;
  }
  // The record failed, the transcript beside it is whole.
  const Result r = Start(cases[1].run);
  EXPECT_EQ(Count(r.file("transcript.txt"), "button 445 0  QUIT \n"), 2u) << r.file("transcript.txt");
}

// The console, where the program's text output goes, is standard output: a failed write there is said
// once and ends the process non-zero too, and the transcript keeps the console's lines.
TEST(Faults, FailedConsoleOutputIsSaidOnceAndEndsTheProcessNonZero) {
  struct Case {
    const char* what;
    Out out;
    const char* reason;
  };
  const Case cases[] = {{"a full disk", Out::kFull, "No space left on device"},
                        {"a closed standard output", Out::kClosed, "Bad file descriptor"},
                        {"a pipe nobody reads", Out::kClosedPipe, "Broken pipe"}};
  Scripts scripts;
  const std::string script = scripts.Write(ReadFile(kExamples + "/tour.txt"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Launch run{{{"RADUVOD_INPUT", script}, {"RADUVOD_TRANSCRIPT", "transcript.txt"}}, c.out};
    run.program = OVALTOUR_EXE;
    const Result r = Start(run);
    EXPECT_EQ(r.signal_seen, 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Count(r.errors, std::string("the console: cannot write standard output: ") + c.reason), 1u)
        << r.errors;
    EXPECT_EQ(Count(r.errors, "cannot write"), 1u) << r.errors;
    EXPECT_NE(r.file("transcript.txt").find("console "), std::string::npos) << "the console said nothing";
  }
}

// A transcript into a pipe that nobody reads any more is a failed write like another: the program is not
// killed by it, says it once and keeps the record whole.
TEST(Faults, ClosedTranscriptPipeIsReportedAndTheRecordIsKept) {
  Scripts scripts;
  const std::string script = scripts.Write(ReadFile(kExamples + "/tilted.txt"));
  const Result plain = Start({{{"RADUVOD_INPUT", script}, {"RADUVOD_RECORD", "record.txt"}}});
  ASSERT_EQ(plain.status, 0) << plain.errors;
  const Result r =
      Start({{{"RADUVOD_INPUT", script}, {"RADUVOD_RECORD", "record.txt"}, {"RADUVOD_TRANSCRIPT", "-"}},
             Out::kClosedPipe});
  EXPECT_EQ(r.signal_seen, 0) << "killed by a signal";
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(Count(r.errors, "RADUVOD_TRANSCRIPT: cannot write standard output: Broken pipe"), 1u) << r.errors;
  EXPECT_EQ(r.file("record.txt"), plain.file("record.txt"));
}

// ---- sessions stopped midway ----

// A script long enough to be stopped in the middle: back and forth over the display, then QUIT.
std::string LongScript() {
  std::string text;
  for (int i = 0; i < 300000; ++i)
    text += "move " + std::to_string(i % 500) + " " + std::to_string(100 + i % 7) + "\n";
  return text + "press 1 478 11\n";
}

// Every line ends with its line end, and each is one a script may hold.
void ExpectWholeLines(const std::string& text, const char* what) {
  ASSERT_FALSE(text.empty()) << what;
  EXPECT_EQ(text.back(), '\n') << what << " ends in the middle of a line";
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const bool known = line.rfind("move ", 0) == 0 || line.rfind("press ", 0) == 0 ||
                       line.rfind("idle ", 0) == 0 || line.rfind("# ", 0) == 0 ||
                       line.rfind("button ", 0) == 0 || line.rfind("text ", 0) == 0;
    EXPECT_TRUE(known) << what << ": \"" << line << "\"";
  }
}

TEST(Faults, StopSignalsEndTheSessionCleanly) {
  Scripts scripts;
  const std::string script = scripts.Write(LongScript());
  for (const int signal_number : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal_number);
    const Result r = Start({{{"RADUVOD_INPUT", script},
                             {"RADUVOD_RECORD", "record.txt"},
                             {"RADUVOD_TRANSCRIPT", "transcript.txt"},
                             {"RADUVOD_CAPTURE", "final.png"}},
                            Out::kFile,
                            "record.txt",
                            signal_number});
    EXPECT_EQ(r.signal_seen, 0);
    EXPECT_EQ(r.status, 128 + signal_number) << r.errors;
    EXPECT_NE(r.errors.find("stopped by signal " + std::to_string(signal_number)), std::string::npos)
        << r.errors;
    const std::string record = r.file("record.txt");
    ExpectWholeLines(record, "the record");
    EXPECT_GT(Count(record, "move "), 10u) << "stopped before it ran";
    EXPECT_EQ(Count(record, "press 1 478 11"), 0u) << "not stopped midway";
    ExpectWholeLines(r.file("transcript.txt"), "the transcript");
    EXPECT_TRUE(std::filesystem::exists(r.dir + "/final.png"));
  }
}

// Killed outright, a session keeps every line it wrote, and no line cut in two.
TEST(Faults, KilledSessionKeepsWholeLines) {
  Scripts scripts;
  const std::string script = scripts.Write(LongScript());
  const Result r =
      Start({{{"RADUVOD_INPUT", script}, {"RADUVOD_RECORD", "record.txt"}, {"RADUVOD_TRANSCRIPT", "t.txt"}},
             Out::kFile,
             "record.txt",
             SIGKILL});
  EXPECT_EQ(r.signal_seen, SIGKILL);
  const std::string record = r.file("record.txt");
  ExpectWholeLines(record, "the record");
  EXPECT_GT(Count(record, "move "), 10u);
  ExpectWholeLines(r.file("t.txt"), "the transcript");
}

// The window ends the same way: run under Xvfb by its own test entry, passed over elsewhere.
TEST(FaultsWindow, StopSignalEndsAWindowSessionCleanly) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  const Result r = Start({{{"RADUVOD_VIDEO", "window"},
                           {"SDL_VIDEODRIVER", "x11"},
                           {"RADUVOD_RECORD", "record.txt"},
                           {"RADUVOD_TRANSCRIPT", "transcript.txt"}},
                          Out::kFile,
                          "transcript.txt",
                          SIGTERM,
                          60});
  EXPECT_EQ(r.signal_seen, 0);
  EXPECT_EQ(r.status, 128 + SIGTERM) << r.errors;
  EXPECT_EQ(r.file("transcript.txt"),
            "button 0 0  SET DOTS \nbutton 95 0    EXEC   \nbutton 380 0  HELP \nbutton 445 0  QUIT \n");
  ExpectWholeLines(r.file("record.txt"), "the record");
}

}  // namespace
