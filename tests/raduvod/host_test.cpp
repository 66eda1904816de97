// Reading a whole file through the host: every byte back whatever its size against the read's chunk,
// and the bound kept for a file larger than it.
#include "raduvod/host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/scratch_folder.h"

namespace {

// An ASSERT that fails in here returns from this helper only, so the calling test runs on with the
// failure recorded. Mode "wb" empties a file already there, which lets a loop reuse one path.
void write(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
}

TEST(HostReadFile, GivesBackEveryByteOfFilesAroundTheChunkSize) {
  const auto folder = scratch_folder::Make("host-test");
  const std::string path = folder.path + "/sizes";
  // No bytes, a single one, one less than 65536, exactly that, one more, and three times that with
  // a tail of 17.
  for (std::size_t size : {0u, 1u, 65535u, 65536u, 65537u, 3 * 65536u + 17u}) {
    std::string bytes(size, '\0');
    // 131 is odd, so the first term alone would repeat every 256 bytes and chunks of 65536 would
    // look alike. The second term tells them apart: byte 0 is 0, while byte 65536 is 261 cut to 8
    // bits, 5.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 131 + i / 251);
    write(path, bytes);
    std::string error;
    bool too_large = false;
    auto text = raduvod::host_read_file(path, &error, 1 << 20, &too_large);
    std::string pieces;
    EXPECT_TRUE(raduvod::host_read_pieces(path, &error, 1 << 20, &too_large,
                                          [&](std::string_view piece) { pieces += piece; }));
    ASSERT_TRUE(text.has_value()) << size << ": " << error;
    EXPECT_FALSE(too_large);
    EXPECT_EQ(*text, bytes) << size;
    EXPECT_EQ(pieces, bytes) << size;
  }
}

TEST(HostReadFile, RefusesAFileLargerThanTheBoundAndTakesOneOfExactlyIt) {
  const auto folder = scratch_folder::Make("host-test");
  const std::string path = folder.path + "/bound";
  // 70000 bytes run past 65536, so a bound of 69999 is crossed only after one whole chunk of that
  // size.
  write(path, std::string(70000, 'x'));
  std::string error;
  bool too_large = false;
  EXPECT_FALSE(raduvod::host_read_file(path, &error, 69999, &too_large).has_value());
  EXPECT_TRUE(too_large);
  EXPECT_EQ(error, "it holds more than 69999 bytes");
  // In pieces: refused from the file's size, before a byte is read; a device without end, at the bound.
  std::size_t given = 0;
  const auto count = [&](std::string_view piece) { given += piece.size(); };
  // Still true from the call above; without the reset the next check would pass on the old value.
  too_large = false;
  EXPECT_FALSE(raduvod::host_read_pieces(path, &error, 69999, &too_large, count));
  EXPECT_TRUE(too_large);
  EXPECT_EQ(given, 0u);
  EXPECT_EQ(error, "it holds more than 69999 bytes");
  too_large = false;
  // The refusal above left the count at 0, so it now measures this call alone. It may stop short
  // of the bound, as a piece that would cross it need not be handed over.
  EXPECT_FALSE(raduvod::host_read_pieces("/dev/zero", &error, 100000, &too_large, count));
  EXPECT_TRUE(too_large);
  EXPECT_LE(given, 100000u);
  too_large = false;
  auto text = raduvod::host_read_file(path, &error, 70000, &too_large);
  ASSERT_TRUE(text.has_value());
  EXPECT_FALSE(too_large);
  EXPECT_EQ(text->size(), 70000u);
}

TEST(HostReadFile, NamesWhyAMissingFileCannotBeRead) {
  const auto folder = scratch_folder::Make("host-test");
  const std::string missing = folder.path + "/missing";
  std::string error;
  EXPECT_FALSE(raduvod::host_read_file(missing, &error, 100, nullptr).has_value());
  EXPECT_EQ(error, "No such file or directory");
  // Emptied so that the second reader has to supply the message itself.
  error.clear();
  EXPECT_FALSE(raduvod::host_read_pieces(missing, &error, 100, nullptr, [](std::string_view) {}));
  EXPECT_EQ(error, "No such file or directory");
}

// A file already there ends up holding exactly the new bytes, whether it was shorter, as long or longer.
TEST(HostWriteOverFile, LeavesExactlyTheNewBytesOverAnyOldFile) {
  const auto folder = scratch_folder::Make("host-test");
  const std::string path = folder.path + "/over";
  const std::string bytes(300, 'n');
  // Old bytes are 'o' and new ones 'n', so with 301 a single byte left at the end would show.
  for (std::size_t old_size : {0u, 299u, 300u, 301u, 5000u}) {
    write(path, std::string(old_size, 'o'));
    std::string error;
    EXPECT_TRUE(raduvod::host_write_over_file(path, bytes, &error)) << old_size << ": " << error;
    auto text = raduvod::host_read_file(path, &error);
    ASSERT_TRUE(text.has_value()) << old_size << ": " << error;
    EXPECT_EQ(*text, bytes) << old_size;
  }
}

}  // namespace
