// Reading a whole file through the host: every byte back whatever its size against the read's chunk,
// and the bound kept for a file larger than it.
#include "raduvod/host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <unistd.h>

namespace {

// The process id keeps two runs of the tests at the same time from sharing a file. Within one run
// a name gives the same path each time, so a loop can write and remove it again and again.
std::string temp_path(const char* name) {
  return ::testing::TempDir() + "host_test_" + std::to_string(::getpid()) + "_" + name;
}

// The ASSERT macros return from this function only: after a failure here the calling test goes on,
// already marked as failed. Mode "wb" empties a file left from before, and zero bytes still create
// an empty file, since fwrite then returns 0, which equals the size.
void write(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
}

TEST(HostReadFile, GivesBackEveryByteOfFilesAroundTheChunkSize) {
  // One byte below, exactly at and one byte above 65536, then 196625 bytes, which is three times
  // 65536 with 17 left over. All lie below the bound of 1 << 20, so no refusal is expected.
  for (std::size_t size : {0u, 1u, 65535u, 65536u, 65537u, 3 * 65536u + 17u}) {
    std::string bytes(size, '\0');
    // i * 131 alone would repeat every 256 bytes and make blocks of 65536 bytes alike. The term i
    // / 251 sets them apart: byte 0 is 0, but byte 65536 is 0 + 261, kept as 5, so a repeated or
    // swapped block shows.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 131 + i / 251);
    const std::string path = temp_path("sizes");
    write(path, bytes);
    std::string error;
    bool too_large = false;
    auto text = raduvod::host_read_file(path, &error, 1 << 20, &too_large);
    // Removed before the first ASSERT, so that a failing size leaves no file behind.
    std::remove(path.c_str());
    ASSERT_TRUE(text.has_value()) << size << ": " << error;
    EXPECT_FALSE(too_large);
    EXPECT_EQ(*text, bytes) << size;
  }
}

TEST(HostReadFile, RefusesAFileLargerThanTheBoundAndTakesOneOfExactlyIt) {
  const std::string path = temp_path("bound");
  write(path, std::string(70000, 'x'));
  std::string error;
  bool too_large = false;
  EXPECT_FALSE(raduvod::host_read_file(path, &error, 69999, &too_large).has_value());
  EXPECT_TRUE(too_large);
  EXPECT_EQ(error, "it holds more than 69999 bytes");
  // Reset by hand after the refusal, so that the check below tells what the second call did.
  too_large = false;
  auto text = raduvod::host_read_file(path, &error, 70000, &too_large);
  std::remove(path.c_str());
  ASSERT_TRUE(text.has_value());
  EXPECT_FALSE(too_large);
  EXPECT_EQ(text->size(), 70000u);
}

TEST(HostReadFile, NamesWhyAMissingFileCannotBeRead) {
  std::string error;
  EXPECT_FALSE(raduvod::host_read_file(temp_path("missing"), &error, 100, nullptr).has_value());
  EXPECT_EQ(error, "No such file or directory");
}

// ---- a whole file mapped ----

TEST(HostMapFile, MapsARegularFileAndReadsAnyOtherOne) {
  for (std::size_t size : {0u, 1u, 4096u, 65537u}) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 131 + i / 251);
    const std::string path = temp_path("map");
    write(path, bytes);
    std::string error;
    bool too_large = false;
    auto file = raduvod::host_map_file(path, &error, 1 << 20, &too_large);
    std::remove(path.c_str());  // the mapping keeps the bytes
    ASSERT_TRUE(file.has_value()) << size << ": " << error;
    EXPECT_FALSE(too_large);
    // mmap refuses a length of 0, so an empty file comes back unmapped with no bytes.
    EXPECT_EQ(file->mapped(), size > 0) << size;
    EXPECT_EQ(file->bytes(), bytes) << size;
    // The move hands the bytes over whole, and the source reads as empty afterwards: one object is
    // left that refers to them.
    raduvod::FileBytes moved = std::move(*file);
    EXPECT_EQ(moved.bytes(), bytes) << size;
    EXPECT_TRUE(file->bytes().empty());
  }
  // A device and a folder are read: nothing.
  std::string error;
  for (const std::string& path : {std::string("/dev/null"), ::testing::TempDir()}) {
    auto file = raduvod::host_map_file(path, &error, 100, nullptr);
    ASSERT_TRUE(file.has_value()) << path << ": " << error;
    EXPECT_FALSE(file->mapped()) << path;
    EXPECT_TRUE(file->bytes().empty()) << path;
  }
}

TEST(HostMapFile, RefusesAFileLargerThanTheBound) {
  const std::string path = temp_path("map_bound");
  write(path, std::string(70000, 'x'));
  std::string error;
  bool too_large = false;
  EXPECT_FALSE(raduvod::host_map_file(path, &error, 69999, &too_large).has_value());
  EXPECT_TRUE(too_large);
  EXPECT_EQ(error, "it holds more than 69999 bytes");
  too_large = false;
  auto file = raduvod::host_map_file(path, &error, 70000, &too_large);
  std::remove(path.c_str());
  ASSERT_TRUE(file.has_value());
  EXPECT_FALSE(too_large);
  EXPECT_EQ(file->bytes().size(), 70000u);
  // A device without end is read up to the bound.
  too_large = false;
  // /dev/zero has no useful size to compare with the bound, so the refusal has to come from
  // counting what is read. The bound differs from the 69999 above, so the message cannot be one
  // left over in error.
  EXPECT_FALSE(raduvod::host_map_file("/dev/zero", &error, 100000, &too_large).has_value());
  EXPECT_TRUE(too_large);
  EXPECT_EQ(error, "it holds more than 100000 bytes");
  EXPECT_FALSE(raduvod::host_map_file(temp_path("missing"), &error, 100, nullptr).has_value());
  EXPECT_EQ(error, "No such file or directory");
}

// A file already there ends up holding exactly the new bytes, whether it was shorter, as long or longer.
TEST(HostWriteOverFile, LeavesExactlyTheNewBytesOverAnyOldFile) {
  const std::string bytes(300, 'n');
  // Around the 300 new bytes the old length is one less, equal and one more. Without a cut to the
  // new length, 301 would leave one 'o' at the end and 5000 would leave 4700.
  for (std::size_t old_size : {0u, 299u, 300u, 301u, 5000u}) {
    const std::string path = temp_path("over");
    write(path, std::string(old_size, 'o'));
    std::string error;
    EXPECT_TRUE(raduvod::host_write_over_file(path, bytes, &error)) << old_size << ": " << error;
    auto text = raduvod::host_read_file(path, &error);
    std::remove(path.c_str());
    ASSERT_TRUE(text.has_value()) << old_size << ": " << error;
    EXPECT_EQ(*text, bytes) << old_size;
  }
}

}  // namespace
