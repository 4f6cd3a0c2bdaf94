// Where the game finds its data at run time: an installed copy (cmake --install into a fresh
// prefix) runs on the data installed beside it, also once the prefix is moved; --assets DIR runs
// on a changed copy without rebuilding, and a bad DIR is a clear error with exit code 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/app_support.h"
#include "platform/core/assets_directory.h"

namespace sj {
namespace {

namespace fs = std::filesystem;

class AssetsAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::MakeTempDir();
    ASSERT_FALSE(root.empty());
  }
  void TearDown() override {
    if (!root.empty()) fs::remove_all(root);
  }

  // A short headless run of the sandbox (which loads the glove kinds, clips and camera shakes).
  int Run(const fs::path& binary, const std::string& flags, std::string& output) const {
    std::string command = "'";
    command += binary.string();
    command += "' --headless --scene sandbox --frames 60 --data-dir '" + (root / "data").string() + "' " + flags;
    return test::RunCommand(command, output);
  }

  fs::path root;
};

TEST_F(AssetsAppTest, AnInstalledCopyRunsOnTheDataInstalledBesideIt) {
  const fs::path prefix = root / "prefix";
  std::string output;
  ASSERT_EQ(test::RunCommand(std::string("'") + SPRINGJAB_CMAKE + "' --install '" + SPRINGJAB_BUILD_DIR +
                                 "' --prefix '" + prefix.string() + "'",
                             output),
            0)
      << output;

  for (const fs::path& at : {prefix, root / "moved"}) {
    SCOPED_TRACE(at.string());
    if (at != prefix) fs::rename(prefix, at);
    output.clear();
    ASSERT_EQ(Run(at / "bin" / "springjab", "", output), 0) << output;
    const fs::path data = at / "share" / "springjab" / "assets";
    EXPECT_NE(output.find("Assets: using " + data.string() + "\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("[error]"), std::string::npos) << output;
    EXPECT_NE(output.find("summary: sandbox"), std::string::npos) << output;
  }
}

TEST_F(AssetsAppTest, AChangedCopyOfTheDataIsReadWithoutRebuilding) {
  const fs::path copy = root / "my assets";
  fs::copy(AssetsDirectory(), copy, fs::copy_options::recursive);
  std::ofstream(copy / "gloves" / "ice_gloves.json") << "{ \"broken\": ";
  std::string output;
  ASSERT_EQ(Run(SPRINGJAB_BINARY, "--assets '" + copy.string() + "'", output), 0) << output;
  EXPECT_NE(output.find("Assets: using " + copy.string()), std::string::npos) << output;
  // Data lines name a file inside the folder in use, which the first line names.
  EXPECT_NE(output.find("[error] gloves/ice_gloves.json: not valid JSON"), std::string::npos)
      << "the error names the changed file\n" << output;
}

TEST_F(AssetsAppTest, AMissingOrPlainFileAssetsFolderIsAClearError) {
  std::ofstream(root / "notes.txt") << "not a folder";
  for (const auto& [dir, reason] : {std::pair{root / "missing", "does not exist"},
                                    std::pair{root / "notes.txt", "is not a folder"}}) {
    std::string output;
    const int status = Run(SPRINGJAB_BINARY, "--assets '" + dir.string() + "'", output);
    EXPECT_EQ(WEXITSTATUS(status), 2) << output;
    EXPECT_NE(output.find("--assets '" + dir.string() + "' " + reason), std::string::npos) << output;
  }
}

}  // namespace
}  // namespace sj
