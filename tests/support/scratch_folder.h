// A folder of one test's own under /tmp for the files a program run leaves, removed when the last copy of
// its handle goes, unless the test has failed: then it stays, to be looked at.
#ifndef TESTS_SUPPORT_SCRATCH_FOLDER_H
#define TESTS_SUPPORT_SCRATCH_FOLDER_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

namespace scratch_folder {

struct Folder {
  std::string path;  // empty when none could be made (the test has then failed)
  std::shared_ptr<void> cleanup;
};

// A new folder /tmp/PREFIX-XXXXXX.
inline Folder Make(const std::string& prefix) {
  std::string name = "/tmp/" + prefix + "-XXXXXX";
  if (!mkdtemp(name.data())) {
    ADD_FAILURE() << "no temporary folder";
    return {};
  }
  return {name, std::shared_ptr<void>(nullptr, [name](void*) {
            if (!::testing::Test::HasFailure()) std::filesystem::remove_all(name);
          })};
}

}  // namespace scratch_folder

#endif
