// The device over a front end of the test's own: how it polls and presents, and what the plane-clearing
// functions take away.
#include "raduvod/device.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "raduvod/dispatch.h"
#include "tests/support/scratch_folder.h"

namespace {

using raduvod::Device;
using raduvod::Family;
using raduvod::Frame;
using raduvod::MouseReport;

// A window-like front end: answers queued reports, else nothing, and remembers how it was asked.
class FakeFrontend : public raduvod::Frontend {
 public:
  std::deque<MouseReport> reports;
  std::vector<int> timeouts;
  int presented = 0;
  std::optional<MouseReport> poll_mouse(int timeout_ms) override {
    timeouts.push_back(timeout_ms);
    if (reports.empty()) return std::nullopt;
    MouseReport r = reports.front();
    reports.pop_front();
    return r;
  }
  std::optional<raduvod::KeyInput> poll_keys(int) override { return std::nullopt; }
  void present(const Frame&) override { ++presented; }
  std::uint32_t ticks() override { return 1234; }
};

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    device_ = Device::start_with(
        raduvod::Settings{}, nullptr,
        [this](const raduvod::FrontendContext&) {
          auto fe = std::make_unique<FakeFrontend>();
          frontend_ = fe.get();
          return fe;
        },
        &error);
    ASSERT_TRUE(device_) << error;
  }
  void TearDown() override {
    if (device_) device_->finish();
  }
  std::int32_t call(std::int32_t number, std::initializer_list<SysWord> args) {
    ParamBlock b{};
    b.w[0] = number;
    int k = 1;
    for (SysWord a : args) b.w[k++] = a;
    return raduvod::dispatch(device_.get(), Family::kUser, &b);
  }
  std::unique_ptr<Device> device_;
  FakeFrontend* frontend_ = nullptr;
};

// ---- polling without burning a core ----

TEST_F(DeviceTest, IdlePollPresentsOnceAndWaitsAboutAFrame) {
  std::int32_t x = -1, y = -1;
  call(1011, {100, 100});
  EXPECT_EQ(call(1006, {reinterpret_cast<SysWord>(&x), reinterpret_cast<SysWord>(&y)}), 0);
  EXPECT_EQ(frontend_->timeouts, (std::vector<int>{0, raduvod::kFrameMs}));
  EXPECT_EQ(frontend_->presented, 1);
  EXPECT_EQ(x, 255);  // nothing reported yet: the middle of the display
  EXPECT_EQ(y, 239);
  // Nothing changed: no new frame, and still the wait.
  call(1006, {reinterpret_cast<SysWord>(&x), reinterpret_cast<SysWord>(&y)});
  EXPECT_EQ(frontend_->presented, 1);
  EXPECT_EQ(frontend_->timeouts.size(), 4u);
}

TEST_F(DeviceTest, WaitingReportIsAnsweredAtOnceAndItsPositionKept) {
  frontend_->reports.push_back({40, 50, 1});
  std::int32_t x = 0, y = 0;
  EXPECT_EQ(call(1006, {reinterpret_cast<SysWord>(&x), reinterpret_cast<SysWord>(&y)}), 1);
  EXPECT_EQ(frontend_->timeouts, (std::vector<int>{0}));
  EXPECT_EQ(call(1006, {reinterpret_cast<SysWord>(&x), reinterpret_cast<SysWord>(&y)}), 0);
  EXPECT_EQ(x, 40);  // no new input: where the mouse last was, no press
  EXPECT_EQ(y, 50);
  EXPECT_EQ(call(807, {}), 1234);
}

// ---- what 454 and 455 clear ----

TEST_F(DeviceTest, ClearsTakeTheirPlanesOnly) {
  call(359, {0, 0, 511, 479, 0xFF, -1});  // every plane set
  ASSERT_EQ(device_->display().pixel(7, 9), 0xFF);
  call(454, {-1});
  EXPECT_EQ(device_->display().pixel(7, 9), 0xE0);
  EXPECT_EQ(device_->display().pixel(511, 479), 0xE0);
  call(455, {-1});
  EXPECT_EQ(device_->display().pixel(0, 0), 0xC0);
  EXPECT_EQ(device_->display().pixel(511, 479), 0xC0);
}

// ---- the glyphs kept in the cache folder ----

namespace fs = std::filesystem;

// A font whose every printable ASCII glyph has the given first row (two hex digits), and extra lines.
std::string font_text(const char* first_row, int extra = 0) {
  std::string text;
  char line[64];
  for (int c = 0x20; c < 0x7F + extra; ++c) {
    std::snprintf(line, sizeof line, "%04X:%s%s\n", c, first_row, std::string(30, '0').c_str());
    text += line;
  }
  return text;
}

void put_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;  // in place: the same inode
}

std::string get_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs body in a child process: its wait status, or -1 when it had not ended within the seconds given
// (it is then killed). What it wrote on standard error goes to err_file.
int in_child(const std::function<int()>& body, int seconds, const std::string& err_file) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err >= 0) ::dup2(err, 2);
    ::_exit(body());
  }
  int status = 0;
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);;) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    if (std::chrono::steady_clock::now() > until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return -1;
}

class FontCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.empty());
    font_ = dir_ + "/font.hex";
    cache_ = dir_ + "/made/for/glyphs";  // folders that do not exist yet
    put_file(font_, font_text("FF"));
  }

  // The first row of 'A' as the font loads with the cache folder.
  int first_row_of_A() {
    std::string error;
    auto font = raduvod::load_font(font_, &error, cache_);
    EXPECT_TRUE(font) << error;
    return font ? font->glyph('A').rows[0] >> 8 : -1;
  }
  // The one file in the cache folder.
  std::string cache_file() {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(cache_)) files.push_back(e.path());
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? "" : files[0].string();
  }
  // Rewrites the font with other glyphs but the same size and times: what the cache cannot tell apart.
  void rewrite_keeping_identity(const char* first_row) {
    struct stat st;
    ASSERT_EQ(::stat(font_.c_str(), &st), 0);
    std::string text = get_file(font_);
    for (std::size_t at = text.find(':'); at != std::string::npos; at = text.find(':', at + 1))
      text.replace(at + 1, 2, first_row);
    put_file(font_, text);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, font_.c_str(), times, 0), 0);
  }

  const scratch_folder::Folder folder_ = scratch_folder::Make("font-cache");
  const std::string dir_ = folder_.path;
  std::string font_, cache_;
};

// The second load takes the cache (as a font rewritten behind it shows); a font whose time or size
// changed is read again and its cache rewritten.
TEST_F(FontCacheTest, KeptForTheSameFileAndRewrittenWhenItChanges) {
  EXPECT_EQ(first_row_of_A(), 0xFF);
  const std::string file = cache_file();
  EXPECT_EQ(fs::path(file).filename().string().rfind("glyphs-", 0), 0u) << file;
  struct stat st;
  ASSERT_EQ(::stat(cache_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  rewrite_keeping_identity("0F");
  EXPECT_EQ(first_row_of_A(), 0xFF) << "from the cache";

  struct Change {
    const char* why;
    std::function<void()> make;
    int row;
  };
  const Change changes[] = {
      {"time", [&] {
         ASSERT_EQ(::stat(font_.c_str(), &st), 0);
         st.st_mtim.tv_nsec = (st.st_mtim.tv_nsec + 1) % 1000000000;
         const struct timespec times[2] = {st.st_atim, st.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, font_.c_str(), times, 0), 0);
       }, 0x0F},
      {"size", [&] { put_file(font_, font_text("3C", 1)); }, 0x3C},
  };
  for (const Change& c : changes) {
    c.make();
    EXPECT_EQ(first_row_of_A(), c.row) << c.why;
    rewrite_keeping_identity("81");
    EXPECT_EQ(first_row_of_A(), c.row) << c.why << ": the cache rewritten";
  }
  EXPECT_EQ(cache_file(), file);  // the same name, no file left behind
}

// A cache file cut short or damaged is passed over and written again whole.
TEST_F(FontCacheTest, DamagedCacheIsReadAgainFromTheFont) {
  EXPECT_EQ(first_row_of_A(), 0xFF);
  const std::string file = cache_file(), good = get_file(file);
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x01;
  for (const std::string& bad : {good.substr(0, good.size() / 2), flipped, std::string()}) {
    put_file(file, bad);
    EXPECT_EQ(first_row_of_A(), 0xFF);
    EXPECT_EQ(get_file(file), good);
  }
}

// Anything but a regular file where the cache's file should be (a named pipe would hold an open for
// reading until someone writes to it) is passed over with one line on standard error, and left as it is.
TEST_F(FontCacheTest, APipeOrAFolderInTheCachesPlaceIsPassedOver) {
  EXPECT_EQ(first_row_of_A(), 0xFF);
  const std::string file = cache_file(), err = dir_ + "/stderr.txt";
  struct Other {
    const char* what;
    std::function<int()> make;
    std::function<bool()> still;
  };
  const Other others[] = {
      {"a named pipe", [&] { return ::mkfifo(file.c_str(), 0600); }, [&] { return fs::is_fifo(file); }},
      {"a folder", [&] { return ::mkdir(file.c_str(), 0700); }, [&] { return fs::is_directory(file); }},
  };
  for (const Other& o : others) {
    SCOPED_TRACE(o.what);
    fs::remove_all(file);
    ASSERT_EQ(o.make(), 0);
    for (int start = 0; start < 2; ++start) {
      EXPECT_EQ(in_child([&] { return first_row_of_A() == 0xFF ? 0 : 1; }, 20, err), 0);
      EXPECT_EQ(get_file(err), "raduvod: the glyph cache " + file + " is not a regular file: it is passed over\n");
      EXPECT_TRUE(o.still());
    }
  }
}

// The font and its cache cut short while a font made from them is in use: its glyphs stay as they were.
TEST_F(FontCacheTest, FilesCutShortWhileInUseLoseNothing) {
  for (const bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "glyphs from the cache" : "glyphs from the font");
    fs::remove_all(cache_);
    put_file(font_, font_text("FF"));
    if (kept) {
      EXPECT_EQ(first_row_of_A(), 0xFF);  // kept
    }
    std::string error;
    auto font = raduvod::load_font(font_, &error, cache_);
    ASSERT_TRUE(font) << error;
    auto sum = [&] {
      std::uint64_t s = 0;
      for (unsigned code = 0; code <= 0xFFFF; ++code)
        for (const std::uint16_t row : font->glyph(static_cast<std::uint16_t>(code)).rows) s = s * 31 + row;
      return s;
    };
    const std::uint64_t before = sum();
    fs::resize_file(font_, 0);
    fs::resize_file(cache_file(), 0);
    EXPECT_EQ(in_child([&] { return sum() == before ? 0 : 1; }, 20, dir_ + "/stderr.txt"), 0);
  }
}

// A start killed while it writes the cache leaves nothing in the folder; temporaries that such starts
// left there before are removed when a cache is written.
TEST_F(FontCacheTest, AStartKilledWhileWritingTheCacheLeavesNothing) {
  const int status = in_child(
      [&] {
        // No file longer than a page: the cache's write ends the process.
        const struct rlimit no_core {0, 0}, page{4096, 4096};
        ::setrlimit(RLIMIT_CORE, &no_core);
        ::setrlimit(RLIMIT_FSIZE, &page);
        std::signal(SIGXFSZ, SIG_DFL);
        first_row_of_A();
        return 0;
      },
      20, dir_ + "/stderr.txt");
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  EXPECT_TRUE(fs::is_empty(cache_));
  put_file(cache_ + "/.glyphs-Ab3xYz", "left by a start that was killed");
  EXPECT_EQ(first_row_of_A(), 0xFF);
  EXPECT_EQ(fs::path(cache_file()).filename().string().rfind("glyphs-", 0), 0u);
}

// A folder that cannot be made (a file stands in its way) costs nothing but the cache; no folder, none.
TEST_F(FontCacheTest, FontLoadsWithoutACache) {
  const std::string folder = cache_;
  for (const std::string& none : {font_ + "/glyphs", std::string()}) {
    cache_ = none;
    EXPECT_EQ(first_row_of_A(), 0xFF);
  }
  // A font that is missing or malformed says so as without a cache, and leaves nothing there.
  std::string error;
  EXPECT_FALSE(raduvod::load_font(dir_ + "/missing.hex", &error, folder));
  EXPECT_EQ(error.rfind("cannot read the font " + dir_ + "/missing.hex (", 0), 0u) << error;
  put_file(font_, "0041:" + std::string(31, '0') + "\n");
  EXPECT_FALSE(raduvod::load_font(font_, &error, folder));
  EXPECT_EQ(error, "RADUVOD_FONT: the font " + font_ + " is not usable: line 1: a glyph has 32 or 64 hex digits");
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir_)) names.push_back(e.path().string());
  EXPECT_EQ(names, std::vector<std::string>{font_});
}

// A font file may hold the glyphs in compact form already (as the page ships them): it is taken as it
// is, whatever its name, with no cache; one that is damaged, or was made for another source, is refused
// with the file's name.
TEST_F(FontCacheTest, AFontFileInCompactFormIsTakenAsItIs) {
  raduvod::Font made;
  std::string error;
  ASSERT_TRUE(made.load_hex(get_file(font_), &error)) << error;
  const std::string block = made.save_compact(raduvod::kCompactFontSource);
  const std::string compact = dir_ + "/glyphs.bin";
  put_file(compact, block);
  auto font = raduvod::load_font(compact, &error, cache_);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->glyph('A').rows, made.glyph('A').rows);
  EXPECT_EQ(font->glyph_count(), made.glyph_count());
  EXPECT_FALSE(fs::exists(cache_));

  const std::string refused = "RADUVOD_FONT: the font " + compact +
                              " holds compact glyphs that are damaged or of another format";
  for (const std::string& bad : {block.substr(0, block.size() - 1), made.save_compact("another source")}) {
    put_file(compact, bad);
    EXPECT_FALSE(raduvod::load_font(compact, &error));
    EXPECT_EQ(error, refused);
  }
}

}  // namespace
