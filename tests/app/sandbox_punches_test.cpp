// The sandbox played by scripted touches on its joystick, headless: a left hook, a right hook and
// a straight punch land on an enemy, one printed line each, and the enemy's health drops by
// exactly the damage each line names.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/app_support.h"
#include "platform/core/assets_directory.h"

namespace sj {
namespace {

struct Hit {
  std::string punch;
  std::string enemy;
  int damage = 0;
  int health = 0;
};

std::vector<Hit> ParseHits(const std::string& output) {
  static const std::regex line(
      R"(hit: (left hook|right hook|straight punch|trap) on (.+) damage=(\d+) health=(\d+))");
  std::vector<Hit> hits;
  for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it)
    hits.push_back({(*it)[1], (*it)[2], std::stoi((*it)[3]), std::stoi((*it)[4])});
  return hits;
}

TEST(SandboxPunchesAppTest, ThreeScriptedFlicksLandThreeKindsOfPunchOnAnEnemy) {
  const std::string dir = test::MakeTempDir();
  ASSERT_FALSE(dir.empty());
  std::string output;
  const int status = test::RunCommand(
      std::string(SPRINGJAB_BINARY) + " --headless --scene sandbox --data-dir " + dir +
          " --input " + (AssetsDirectory() / "input" / "sandbox_punches.json").string() + " --frames 420",
      output);
  std::system(("rm -rf " + dir).c_str());
  ASSERT_EQ(status, 0) << output;

  // The player read each flick: the sway picked the curve.
  for (const char* swing : {"Swing Value: -0.25", "Swing Value: 0.25", "Swing Value: 0\n"})
    EXPECT_NE(output.find(swing), std::string::npos) << swing << "\n" << output;

  const std::vector<Hit> hits = ParseHits(output);
  ASSERT_EQ(hits.size(), 3u) << output;
  EXPECT_EQ(hits[0].punch, "left hook");
  EXPECT_EQ(hits[1].punch, "right hook");
  EXPECT_EQ(hits[2].punch, "straight punch");
  // Full health is 100; every blow takes off exactly what it says.
  std::map<std::string, int> health;
  for (const Hit& hit : hits) {
    SCOPED_TRACE(hit.punch);
    EXPECT_EQ(hit.enemy, hits[0].enemy) << "all three at the same enemy";
    EXPECT_GT(hit.damage, 0);
    const int before = health.count(hit.enemy) ? health[hit.enemy] : 100;
    EXPECT_EQ(hit.health, before - hit.damage);
    health[hit.enemy] = hit.health;
  }
  EXPECT_NE(output.find("summary: sandbox hits=3 shots=3 misses=0"), std::string::npos) << output;
}

}  // namespace
}  // namespace sj
