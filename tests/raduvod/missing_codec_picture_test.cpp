// Pictures where the JPEG and TIFF libraries cannot be loaded: this program's loader looks for libraries
// that are not there (see CMakeLists.txt). Such a file is refused, naming itself and the library; PNG,
// which needs neither, still reads.
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <fstream>
#include <string>
#include <vector>

#include "raduvod/device.h"
#include "raduvod/picture_file.h"
#include "tests/raduvod/picture_fixtures.h"
#include "tests/raduvod/png_fixtures.h"
#include "tests/support/scratch_folder.h"

namespace raduvod {
namespace {

// A file in a scratch folder of its own for as long as the test needs it.
struct TempFile {
  TempFile(const std::string& name, const std::string& bytes)
      : folder(scratch_folder::Make("missing-codec")), path(folder.path + "/" + name) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  scratch_folder::Folder folder;
  std::string path;
};

std::string gray_tiff() {
  picture_fixture::Tiff page;
  page.width = 4, page.height = 3, page.bits = 8, page.samples = 1, page.photometric = PHOTOMETRIC_MINISBLACK;
  page.values.assign(12, 100);
  return picture_fixture::encode_tiff({page});
}

struct Case {
  const char* name;
  std::string bytes;
  std::string reason;  // what follows the file's name
};

std::vector<Case> cases() {
  return {
      {"photo.jpg", picture_fixture::encode_jpeg(std::vector<std::uint8_t>(16 * 8, 128), 16, 8, 1, 90),
       "cannot be read: the JPEG library " RADUVOD_JPEG_LIBRARY " could not be loaded (" RADUVOD_JPEG_LIBRARY
       ": cannot open shared object file: No such file or directory); install the Debian package libjpeg62-turbo"},
      {"scan.tif", gray_tiff(),
       "cannot be read: the TIFF library " RADUVOD_TIFF_LIBRARY " could not be loaded (" RADUVOD_TIFF_LIBRARY
       ": cannot open shared object file: No such file or directory); install the Debian package libtiff6"},
  };
}

TEST(MissingCodec, AJpegOrTiffIsRefusedNamingTheLibraryEveryTimeItIsAsked) {
  for (const Case& c : cases()) {
    const TempFile file(c.name, c.bytes);
    for (int attempt = 0; attempt < 2; ++attempt) {
      std::string error;
      EXPECT_FALSE(read_full_picture(file.path, &error)) << c.name;
      EXPECT_EQ(error, c.reason) << c.name << " attempt " << attempt;
    }
  }
}

TEST(MissingCodec, TheDemosPictureIsRefusedWithTheFileAndTheLibrary) {
  for (const Case& c : cases()) {
    const TempFile file(c.name, c.bytes);
    Settings settings;
    settings.image = file.path;
    std::string error;
    auto device = Device::start_with(
        settings, nullptr, [](const FrontendContext&) -> std::unique_ptr<Frontend> { return nullptr; }, &error);
    EXPECT_FALSE(device) << c.name;
    EXPECT_EQ(error, "RADUVOD_IMAGE: the picture " + settings.image + " " + c.reason);
  }
}

TEST(MissingCodec, APngNeedsNeitherLibrary) {
  png_fixture::Picture picture{PNG_COLOR_TYPE_GRAY, 8, false, 3, 2, {0, 50, 100, 150, 200, 250}, {}};
  const TempFile file("plain.png", png_fixture::encode(picture));
  std::string error;
  const auto full = read_full_picture(file.path, &error);
  ASSERT_TRUE(full) << error;
  EXPECT_EQ(full->samples8, (std::vector<std::uint8_t>{0, 50, 100, 150, 200, 250}));
}

}  // namespace
}  // namespace raduvod
