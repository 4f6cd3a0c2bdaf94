// The bonus arena end to end: with only the piñata level to play, the autoplay bot walks up to
// the piñata and punches it through the real input path; every damaging blow spills its coins,
// the fifth bursts it, and the level is won.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app_support.h"
#include "platform/core/assets_directory.h"

namespace sj {
namespace {

int Count(const std::string& text, const std::string& what) {
  int count = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST(LevelObjectsAppTest, TheBotBreaksTheBonusPinataAndWinsTheLevel) {
  namespace fs = std::filesystem;
  const fs::path dir = test::MakeTempDir();
  ASSERT_FALSE(dir.empty());
  const fs::path assets = dir / "assets";
  fs::copy(AssetsDirectory(), assets, fs::copy_options::recursive);
  for (const char* set : {"new", "old", "dashing", "checkpoints"}) {
    for (const auto& file : fs::directory_iterator(assets / "levels" / set))
      fs::remove(file.path());
    fs::copy_file(assets / "levels" / "occasional" / "bonus.json",
                  assets / "levels" / set / "bonus.json");
  }
  std::string output;
  test::RunCommand(std::string(SPRINGJAB_BINARY) +
                       " --headless --scene game --autoplay --frames 900" + " --assets " +
                       assets.string() + " --data-dir " + (dir / "data").string(),
                   output);
  EXPECT_NE(output.find("OnLevelStart level=1 template=bonus"), std::string::npos) << output;
  const auto hits = output.find("Pinata hit: 4 hits left, 25 coins spilled");
  const auto burst = output.find("Pinata burst: Pinata (125 coins spilled)");
  const auto won = output.find("OnLevelWin level=1");
  ASSERT_NE(burst, std::string::npos) << output;
  EXPECT_LT(hits, burst);
  EXPECT_LT(burst, won) << output;
  EXPECT_EQ(Count(output.substr(0, won), "Pinata hit:"), 5) << output;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace sj
