// scripts/play on a machine without a display: it runs two short headless demo games, and those
// must leave the player's own data folder alone, so a newcomer's first real game starts at
// level 1. The script runs from a copy of the checkout whose install and build steps are stubs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/app_support.h"
#include "platform/core/prefs.h"

namespace sj {
namespace {

namespace fs = std::filesystem;

void WriteStub(const fs::path& file) {
  std::ofstream(file) << "#!/bin/sh\nexit 0\n";
  fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
}

class PlayScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::MakeTempDir();
    ASSERT_FALSE(root.empty());
    const fs::path source = SPRINGJAB_SOURCE_DIR;
    fs::create_directories(root / "scripts");
    fs::create_directories(root / "build");
    fs::create_directories(home());
    fs::create_directories(temp());
    fs::copy_file(source / "scripts" / "play", root / "scripts" / "play");
    WriteStub(root / "scripts" / "install-deps");
    WriteStub(root / "scripts" / "build");
    fs::create_symlink(SPRINGJAB_BINARY, root / "build" / "springjab");
    fs::create_directory_symlink(source / "assets", root / "assets");
  }
  void TearDown() override {
    if (!root.empty()) fs::remove_all(root);
  }

  fs::path home() const { return root / "home"; }
  fs::path temp() const { return root / "tmp"; }

  fs::path root;
};

TEST_F(PlayScriptTest, DemoGamesWithoutADisplayLeaveThePlayersProgressAlone) {
  std::string output;
  const int status = test::RunCommand(
      "cd '" + root.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY HOME='" + home().string() +
          "' XDG_DATA_HOME='" + (home() / ".local/share").string() + "' TMPDIR='" + temp().string() +
          "' scripts/play",
      output);
  ASSERT_EQ(status, 0) << output;
  EXPECT_NE(output.find("No display found"), std::string::npos) << output;
  EXPECT_NE(output.find("summary: sandbox hits=3"), std::string::npos) << output;
  EXPECT_NE(output.find("summary: autoplay won"), std::string::npos) << output;

  for (const auto& entry : fs::recursive_directory_iterator(home()))
    EXPECT_NE(entry.path().filename().string(), std::string(PreferenceStore::FileName))
        << "the demo stored progress in " << entry.path();
  EXPECT_TRUE(fs::is_empty(temp())) << "the demo's own data folder is removed afterwards";
}

}  // namespace
}  // namespace sj
