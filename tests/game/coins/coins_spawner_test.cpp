// Arena coin lines: how many lines a level lays (the same every time), where each coin stands
// along its line, and spawners that cannot lay anything.
#include "game/coins/coins_spawner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "game/core/level_info.h"
#include "platform/core/log.h"
#include "platform/core/object_template.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace sj {
namespace {

constexpr float kFrame = 1.f / 60.f;

struct PerLineCase {
  float length;
  float spacing;
  int expected;
};

TEST(CoinsSpawnerMath, CoinsPerLineStopsShortOfTheFarEnd) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (PerLineCase c : {PerLineCase{2.f, 0.5f, 4}, {2.1f, 0.5f, 5}, {0.4f, 0.5f, 1},
                        {0.f, 0.5f, 0}, {2.f, 0.f, 0}, {2.f, -1.f, 0}, {2.f, nan, 0},
                        {nan, 0.5f, 0}, {inf, 0.5f, 0}, {2.f, inf, 0},
                        {1e9f, 0.5f, CoinsSpawner::MAX_COINS_PER_LINE}})
    EXPECT_EQ(CoinsSpawner::CoinsPerLine(c.length, c.spacing), c.expected)
        << "length " << c.length << " spacing " << c.spacing;
}

TEST(CoinsSpawnerMath, ALevelAlwaysLaysTheSameNumberOfLines) {
  std::map<int, int> seen;
  for (int level = 1; level <= 60; ++level) {
    const int lines = CoinsSpawner::LineCountForLevel(level);
    ASSERT_GE(lines, 1);
    ASSERT_LE(lines, 3);
    EXPECT_EQ(CoinsSpawner::LineCountForLevel(level), lines) << "level " << level;
    ++seen[lines];
  }
  EXPECT_EQ(seen.size(), 3u) << "every line count turns up over sixty levels";
}

// A level root with its LevelInfo, a spawner on it and line ends 2 m apart along +z.
class CoinsSpawnerTest : public ::testing::Test {
 protected:
  CoinsSpawnerTest() {
    scene.GetLog().SetStderr(false);
    coin = {"Test Coin", [](SceneObject&) {}};
  }

  CoinsSpawner& Make(int level, glm::vec3 at = glm::vec3(0.f)) {
    scene.BeginCreation();
    SceneObject& root = scene.CreateObject("Level");
    root.AddComponent<LevelInfo>().SetLevel(level);
    SceneObject& place = scene.CreateObject("Coin Spawner", &root.GetTransform());
    place.GetTransform().SetPosition(at);
    SceneObject& from = scene.CreateObject("From", &place.GetTransform());
    SceneObject& to = scene.CreateObject("To", &place.GetTransform());
    to.GetTransform().SetLocalPosition({0.f, 0.f, 2.f});
    CoinsSpawner& spawner = place.AddComponent<CoinsSpawner>();
    spawner.CoinTemplate = &coin;
    spawner.From = &from;
    spawner.To = &to;
    scene.EndCreation();
    return spawner;
  }

  // The spawned coins' local positions (the two line ends are children too).
  static std::vector<glm::vec3> Coins(const CoinsSpawner& spawner) {
    std::vector<glm::vec3> out;
    for (const Transform* child : spawner.GetTransform().Children())
      if (child->Object().Name() == "Test Coin") out.push_back(child->LocalPosition());
    return out;
  }

  Scene scene;
  ObjectTemplate coin;
};

TEST_F(CoinsSpawnerTest, LaysFourCoinsPerLineFromTheNearEndSideBySide) {
  for (int level : {1, 2, 3, 4, 5, 6, 7, 8}) {
    CoinsSpawner& spawner = Make(level, {3.f, 0.f, 10.f});
    scene.RunFrame(kFrame);
    const int lines = CoinsSpawner::LineCountForLevel(level);
    const std::vector<glm::vec3> coins = Coins(spawner);
    ASSERT_EQ(coins.size(), static_cast<std::size_t>(4 * lines)) << "level " << level;
    const float offsets[3][3] = {{0.f}, {-0.4f, 0.4f}, {-0.5f, 0.f, 0.5f}};
    for (int line = 0; line < lines; ++line)
      for (int k = 0; k < 4; ++k) {
        const glm::vec3 at = coins[static_cast<std::size_t>(line * 4 + k)];
        EXPECT_NEAR(at.x, offsets[lines - 1][line], 1e-5f) << "level " << level;
        EXPECT_NEAR(at.z, 0.5f * static_cast<float>(k), 1e-5f) << "level " << level;
      }
    scene.Destroy(spawner.Object());
    scene.RunFrame(kFrame);
  }
}

TEST_F(CoinsSpawnerTest, SpawnerThatCannotLayCoinsSaysWhyAndLaysNone) {
  LogCapture log(scene.GetLog());
  CoinsSpawner& noTemplate = Make(1);
  noTemplate.CoinTemplate = nullptr;
  CoinsSpawner& badSpacing = Make(1);
  badSpacing.distanceBetweenCoins = std::numeric_limits<float>::quiet_NaN();
  CoinsSpawner& noEnds = Make(1);
  noEnds.To = Ref<SceneObject>();
  scene.RunFrame(kFrame);
  EXPECT_TRUE(Coins(noTemplate).empty());
  EXPECT_TRUE(Coins(badSpacing).empty());
  EXPECT_TRUE(Coins(noEnds).empty());
  EXPECT_TRUE(log.Contains("no coin template"));
  EXPECT_TRUE(log.Contains("spacing is not a positive number"));
  EXPECT_TRUE(log.Contains("no line ends"));
}

}  // namespace
}  // namespace sj
