// A folder of one test's own under /tmp for the files a test or a program run leaves, removed when the last
// copy of its handle goes, unless the test has failed: then it stays, to be looked at. A folder held for the
// whole process is removed at its end unless a test of it failed.
#ifndef TESTS_SUPPORT_SCRATCH_FOLDER_H
#define TESTS_SUPPORT_SCRATCH_FOLDER_H

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace scratch_folder {

struct Folder {
  std::string path;  // empty when none could be made (the test has then failed)
  std::shared_ptr<void> cleanup;
};

// A new folder PARENT/PREFIX-XXXXXX. Only the process that made it removes it: a forked child (a death
// test's) that drops its copy of the handle or ends through exit() leaves it to its parent.
inline Folder Make(const std::string& prefix, const std::string& parent = "/tmp") {
  std::string name = parent + "/" + prefix + "-XXXXXX";
  if (!mkdtemp(name.data())) {
    ADD_FAILURE() << "no temporary folder";
    return {};
  }
  return {name, std::shared_ptr<void>(nullptr, [name, owner = getpid()](void*) {
            if (getpid() != owner) return;
            const bool failed = ::testing::UnitTest::GetInstance()->current_test_info()
                                    ? ::testing::Test::HasFailure()
                                    : ::testing::UnitTest::GetInstance()->Failed();
            std::error_code ignored;
            if (!failed) std::filesystem::remove_all(name, ignored);
          })};
}

}  // namespace scratch_folder

#endif
