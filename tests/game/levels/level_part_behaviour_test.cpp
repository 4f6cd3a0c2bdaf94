#include <gtest/gtest.h>

#include "game/levels/level_test_support.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_contacts.h"

namespace sj {
namespace {

using testing_levels::LevelWorld;

class LevelPartTest : public LevelWorld {
 protected:
  void PrepareAndStart() {
    Prepare();
    levels->StartLevel();
    Step();
  }
  EnemyBehaviour& Enemy(std::size_t i) { return *CurrentPart().GetEnemies()[i].Get(); }
  BoxerBehaviour& Boxer(std::size_t i) { return *Enemy(i).BoxerBehaviour(); }
  Transform* Head(std::size_t i) { return Boxer(i).RagdollBehaviour->Head; }
  void Kill(EnemyBehaviour& enemy) {
    enemy.BoxerBehaviour()->BoxerHealthBehaviour->UpdateHealth(-100000.f);
  }
};

TEST_F(LevelPartTest, TwoEnemiesDownInOneFrameCompleteThePartOnceAfterASlowSecond) {
  PrepareAndStart();
  LevelPartBehaviour& part = CurrentPart();
  int completions = 0;
  part.OnPartComplete.Subscribe([&] { ++completions; });
  EnemyBehaviour& first = Enemy(0);
  Kill(first);
  Kill(Enemy(0));
  part.RemoveBoxer(first);  // a second report of the same death changes nothing
  EXPECT_TRUE(part.IsCompleting());
  EXPECT_FLOAT_EQ(time->TargetTimeScale, LevelPartBehaviour::SLOW_MOTION_TIME_SCALE);
  Step(static_cast<int>(0.9f / kFrame));
  EXPECT_FALSE(part.IsComplete());  // the second is real time, however slow the game runs
  EXPECT_EQ(levels->LevelState(), LevelStateType::Playing);
  Step(static_cast<int>(0.2f / kFrame));
  EXPECT_TRUE(part.IsComplete());
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(time->TargetTimeScale, 1.f);
  EXPECT_EQ(levels->LevelState(), LevelStateType::Won);
}

TEST_F(LevelPartTest, ALossDuringTheSlowSecondStandsAndARevivedPlayerStillWins) {
  PrepareAndStart();
  LevelPartBehaviour& part = CurrentPart();
  KillEnemies();
  levels->LoseLevel();
  Step(static_cast<int>(1.2f / kFrame));
  EXPECT_EQ(levels->LevelState(), LevelStateType::Lost);
  EXPECT_FALSE(part.IsComplete());  // the part waits: completing it now would leave it unwinnable
  // A revive resumes and then pauses the level; the next touch resumes it, and the part that
  // was cleared while the player was down wins the level.
  levels->ResumeLevel();
  levels->PauseLevel();
  Step(10);
  EXPECT_FALSE(part.IsComplete());
  levels->ResumeLevel();
  Step();
  EXPECT_TRUE(part.IsComplete());
  EXPECT_EQ(levels->LevelState(), LevelStateType::Won);
}

TEST_F(LevelPartTest, TheTargetFollowsThePlayersMovingBody) {
  PrepareAndStart();
  LevelPartBehaviour& part = CurrentPart();
  PlayerBehaviour& player = *part.Player.Get();
  // The body stands at z 3: the enemy straight ahead at z 6 is nearer than the one at (2, 8).
  EXPECT_EQ(player.TargetToHitTransform(), Head(0));
  EXPECT_TRUE(Boxer(0).CanHitPlayer);
  // The body walks over beside the far enemy; the boxer's own transform stays behind.
  Transform* pelvis = player.BoxerBehaviour->RagdollBehaviour->PelvisRigidbody;
  pelvis->SetPosition(Enemy(1).BodyPosition() + glm::vec3(0.f, 0.f, -0.5f));
  EXPECT_EQ(part.GetClosestTarget(player.BodyPosition()), Head(1));
  EXPECT_EQ(part.GetClosestEnemy(player.BodyPosition()), &Boxer(1).Object());
  // When an enemy goes down while another is left, the player chooses again.
  Kill(Enemy(0));
  EXPECT_EQ(player.TargetToHitTransform(), Head(0));
  EXPECT_FALSE(part.IsCompleting());
}

class CheckpointTest : public LevelPartTest {
 protected:
  CheckpointTest() {
    controller->UseCheckpoints = true;
    controller->NumberOfGeneratedLevelsAtATime = 1;
  }
  CheckpointBehaviour& Checkpoint() { return *CurrentPart().GetCheckpoints()[0].Get(); }
  void Touch(const char* layer) {
    SceneObject& visitor = scene.CreateObject(std::string("Visitor on ") + layer);
    visitor.SetLayer(Layer(layer));
    TriggerEvent trigger;
    trigger.Other = &visitor.AddComponent<SphereCollider>();
    Checkpoint().OnTriggerContact(trigger);
  }
};

TEST_F(CheckpointTest, ANearerCheckpointIsTheTargetUntilItIsReached) {
  PrepareAndStart();
  PlayerBehaviour& player = *CurrentPart().Player.Get();
  EXPECT_EQ(player.TargetToHitTransform(), &Checkpoint().GetTransform());
  EXPECT_FALSE(Boxer(0).CanHitPlayer);  // a checkpoint target lets no enemy hit
  EXPECT_FALSE(Enemy(0).Enabled()) << "and no enemy thinks yet";
  Touch("Player");
  EXPECT_TRUE(Checkpoint().IsReached());
  EXPECT_EQ(player.TargetToHitTransform(), Head(0));
  EXPECT_TRUE(Boxer(0).CanHitPlayer);
  EXPECT_TRUE(Enemy(0).Enabled() && Enemy(0).Agent()->Enabled()) << "the aimed-at enemy wakes";
  EXPECT_FALSE(Enemy(1).Enabled()) << "the other waits for its turn";
  EXPECT_EQ(CurrentPart().GetClosestCheckpoint(player.BodyPosition()), nullptr);
}

TEST_F(CheckpointTest, OnlyThePlayerActivatesAndTheLevelPausesOnce) {
  PrepareAndStart();
  Touch("Enemy");
  EXPECT_FALSE(Checkpoint().IsActivated());
  int pauses = 0;
  levels->OnLevelPause.Subscribe([&] { ++pauses; });
  Touch("Player");
  Touch("Player");
  Step(static_cast<int>(0.3f / kFrame));
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(levels->LevelState(), LevelStateType::Paused);
}

}  // namespace
}  // namespace sj
