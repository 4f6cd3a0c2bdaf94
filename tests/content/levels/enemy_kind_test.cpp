// The enemy kind files: the brain's tuning is read with the kind, a bad value leaves the kind out
// with a line naming the file and the field, and every shipped kind loads.
#include "content/levels/enemy_kind.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace sj {
namespace {

class EnemyKindTest : public ::testing::Test {
 protected:
  EnemyKindTest() { log.SetStderr(false); }
  Log log;
  LogCapture capture{log};
};

TEST_F(EnemyKindTest, TheBrainsTuningIsReadAndTheRestKeepsItsDefaults) {
  const auto kind = ParseEnemyKind(R"({"name": "Quick", "healthModifier": 0.5,
      "brain": {"speed": 2.5, "damageMultiplier": 0.3, "hitDetectionChance": 0.9,
                "staminaLoss": [0.2, 0.4]}})",
                                   "enemies/quick.json", log);
  ASSERT_TRUE(kind);
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_EQ(kind->HealthModifier, 0.5f);
  EXPECT_EQ(kind->Brain.Speed, 2.5f);
  EXPECT_EQ(kind->Brain.DamageMultiplier, 0.3f);
  EXPECT_EQ(kind->Brain.HitDetectionChance, 0.9f);
  EXPECT_EQ(kind->Brain.StaminaLossRange, glm::vec2(0.2f, 0.4f));
  const EnemyBrainTuning defaults;
  EXPECT_EQ(kind->Brain.KnockbackMultiplier, defaults.KnockbackMultiplier);
  EXPECT_EQ(kind->Brain.StaminaRecoverLerpStep, defaults.StaminaRecoverLerpStep);
}

struct BadKind {
  const char* Json;
  const char* Field;  // what the log line names
};

class BadEnemyKindTest : public EnemyKindTest, public ::testing::WithParamInterface<BadKind> {};

TEST_P(BadEnemyKindTest, IsLeftOutWithTheFileAndField) {
  EXPECT_FALSE(ParseEnemyKind(GetParam().Json, "enemies/bad.json", log));
  EXPECT_TRUE(capture.Contains(std::string("enemies/bad.json: ") + GetParam().Field))
      << (capture.Lines().empty() ? "" : capture.Lines().front());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadEnemyKindTest,
    ::testing::Values(
        BadKind{R"({"name": "A", "brain": {"speed": 0}})", "brain.speed"},
        BadKind{R"({"name": "A", "brain": {"speed": "fast"}})", "brain.speed"},
        BadKind{R"({"name": "A", "brain": {"hitDetectionChance": 1.5}})",
                "brain.hitDetectionChance"},
        BadKind{R"({"name": "A", "brain": {"damageMultiplier": 1e39}})", "brain.damageMultiplier"},
        BadKind{R"({"name": "A", "brain": {"staminaLoss": [0.9, 0.1]}})", "brain.staminaLoss"},
        BadKind{R"({"name": "A", "brain": {"staminaLoss": [0.5]}})", "brain.staminaLoss"},
        BadKind{R"({"name": "A", "brain": {"sped": 2}})", "brain"},
        BadKind{R"({"name": "A", "brain": 3})", "brain"},
        BadKind{R"({"name": "A", "healthModifier": -1})", "healthModifier"},
        BadKind{R"({"name": "A", "health": 100})", "health"}));

TEST_F(EnemyKindTest, EveryShippedKindLoadsWithItsBrain) {
  const EnemyRoster roster = LoadEnemyRoster(EnemyKindDirectory(), log);
  EXPECT_EQ(roster.Rejected, 0);
  EXPECT_GE(roster.Kinds.size(), 8u);
  for (const std::string& line : capture.Lines()) ADD_FAILURE() << line;
  for (const EnemyKindData& kind : roster.Kinds) {
    EXPECT_GT(kind.Brain.DamageMultiplier, 0.f) << kind.Name << " can hurt the player";
    EXPECT_LT(kind.Brain.DamageMultiplier, 1.f) << kind.Name << " needs more than three blows";
  }
}

}  // namespace
}  // namespace sj
