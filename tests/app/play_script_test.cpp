// scripts/play on a machine without a display: it runs two short headless demo games of the
// player's build (of the development build with --dev), and those must leave the player's own
// data folder alone, so a newcomer's first real game starts at level 1. The script runs from a
// copy of the checkout whose install and build steps are stubs; each build's game is the test's
// binary behind a line that names the build.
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

void WriteScript(const fs::path& file, const std::string& body) {
  std::ofstream(file) << "#!/bin/sh\n" << body;
  fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
}

void WriteStub(const fs::path& file) { WriteScript(file, "exit 0\n"); }

// The game of one build: says which, then runs the real binary.
void WriteGame(const fs::path& file, const std::string& build) {
  WriteScript(file, "echo \"game of the " + build + " build\"\nexec '" +
                        std::string(SPRINGJAB_BINARY) + "' \"$@\"\n");
}

class PlayScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::MakeTempDir();
    ASSERT_FALSE(root.empty());
    const fs::path source = SPRINGJAB_SOURCE_DIR;
    fs::create_directories(root / "scripts");
    fs::create_directories(root / "build");
    fs::create_directories(root / "build-play");
    fs::create_directories(home());
    fs::create_directories(temp());
    fs::copy_file(source / "scripts" / "play", root / "scripts" / "play");
    WriteStub(root / "scripts" / "install-deps");
    WriteStub(root / "scripts" / "build");
    WriteStub(root / "scripts" / "build-play");
    WriteGame(root / "build" / "springjab", "development");
    WriteGame(root / "build-play" / "springjab", "player's");
    fs::create_directory_symlink(source / "assets", root / "assets");
  }

  // scripts/play with these flags, without a display; its exit status.
  int Play(const std::string& flags, std::string& output) {
    return test::RunCommand(
        "cd '" + root.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY HOME='" +
            home().string() + "' XDG_DATA_HOME='" + (home() / ".local/share").string() +
            "' TMPDIR='" + temp().string() + "' scripts/play" + flags,
        output);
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
  ASSERT_EQ(Play("", output), 0) << output;
  EXPECT_NE(output.find("No display found"), std::string::npos) << output;
  EXPECT_NE(output.find("game of the player's build"), std::string::npos) << output;
  EXPECT_EQ(output.find("game of the development build"), std::string::npos) << output;
  EXPECT_NE(output.find("summary: sandbox hits=3"), std::string::npos) << output;
  EXPECT_NE(output.find("summary: autoplay won"), std::string::npos) << output;

  for (const auto& entry : fs::recursive_directory_iterator(home()))
    EXPECT_NE(entry.path().filename().string(), std::string(PreferenceStore::FileName))
        << "the demo stored progress in " << entry.path();
  EXPECT_TRUE(fs::is_empty(temp())) << "the demo's own data folder is removed afterwards";
}

// --dev plays the development build and is not handed to the game (which would refuse it);
// --creator, a development tool, takes the development build too.
TEST_F(PlayScriptTest, DevAndCreatorPlayTheDevelopmentBuild) {
  for (const std::string flags : {" --dev", " --creator"}) {
    SCOPED_TRACE(flags);
    std::string output;
    ASSERT_EQ(Play(flags, output), 0) << output;
    EXPECT_NE(output.find("game of the development build"), std::string::npos) << output;
    EXPECT_EQ(output.find("game of the player's build"), std::string::npos) << output;
    EXPECT_NE(output.find("summary: sandbox hits=3"), std::string::npos) << output;
  }
}

}  // namespace
}  // namespace sj
