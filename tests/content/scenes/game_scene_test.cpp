// The game scene builds its levels from the shipped templates: level 1 stands with its player at
// the template's player spawn and its enemies at the enemy spawns, the first touch starts it, and
// after a win the follow camera moves on to the next level's player.
#include "content/scenes/game_scene.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "content/prefabs/boxer_templates.h"
#include "content/levels/level_object_templates.h"
#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/boxers/gloves/gloves_controller.h"
#include "game/boxers/gloves/glove_launcher_behaviour.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "platform/physics/ragdoll.h"
#include "game/core/level_manager.h"
#include "game/enemies/enemy_behaviour.h"
#include "game/levels/level_behaviour.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_part_behaviour.h"
#include "game/player/player_behaviour.h"
#include "game/screens/win_panel.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/camera_brain.h"
#include "platform/render/particle_system.h"
#include "platform/render/virtual_camera.h"

namespace sj {
namespace {

class GameSceneTest : public ::testing::Test {
 protected:
  GameSceneTest() {
    scene.GetLog().SetStderr(false);
    BuildGameScene(scene);
    Frames(2);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame(1.f / 60.f);
  }
  LevelController& Controller() { return *LevelController::Instance(scene); }
  LevelPartBehaviour& Part() { return *Controller().CurrentLevelBehaviour->GetCurrentLevelPart(); }
  LevelManager& Levels() { return *LevelManager::Instance(scene); }
  void Tap() {
    Input(scene).Inject({3, {270.f, 190.f}, PointerPhase::Down});
    Frames(1);
    Input(scene).Inject({3, {270.f, 190.f}, PointerPhase::Up});
    Frames(1);
  }
  // The marker's position under the current level's root (Part N / name).
  const Transform* Marker(const char* name) {
    for (const Transform* part : Controller().CurrentLevelBehaviour->GetTransform().Children())
      if (const Transform* found = part->Find(name)) return found;
    return nullptr;
  }

  Scene scene;
};

TEST_F(GameSceneTest, LevelOneStandsWithItsPlayerAndEnemiesAtTheirSpawns) {
  ASSERT_TRUE(Controller().CurrentLevelBehaviour);
  const std::string& name = Controller().CurrentLevelBehaviour->Object().Name();
  const LevelTemplateData* data = nullptr;
  const auto templates = LoadLevelSet(LevelDirectory() / "new", scene.GetLog());
  for (const LevelTemplateData& t : templates.Templates)
    if (t.Name == name) data = &t;
  ASSERT_NE(data, nullptr) << name << " is a template of the regular set";

  PlayerBehaviour* player = Part().Player.Get();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->Object().ActiveInHierarchy());
  const Transform* spawn = Marker("Player Spawn");
  ASSERT_NE(spawn, nullptr);
  const glm::vec3 feet = player->BoxerBehaviour->BoxerRoot().GetTransform().Position();
  EXPECT_LT(glm::distance(glm::vec2(feet.x, feet.z),
                          glm::vec2(spawn->Position().x, spawn->Position().z)), 0.3f);

  ASSERT_EQ(Part().GetEnemies().size(), data->Parts.front().Enemies.size())
      << "the first part holds its own enemies";
  for (const Ref<EnemyBehaviour>& enemy : Part().GetEnemies()) {
    ASSERT_TRUE(enemy);
    const BoxerBehaviour* boxer = enemy->BoxerBehaviour();
    EXPECT_TRUE(boxer->BoxerRoot().ActiveInHierarchy());
    EXPECT_GT(boxer->BoxerHealthBehaviour->MaxHealth(), 0.f);
  }
  // The levels ahead are built and wait with their boxers off.
  EXPECT_EQ(Levels().LevelState(), LevelStateType::NotPlaying);
  Tap();
  EXPECT_EQ(Levels().LevelState(), LevelStateType::Playing) << "the first touch starts the level";
}

TEST_F(GameSceneTest, TheCameraFollowsTheNextLevelsPlayerAfterAWin) {
  Tap();
  PlayerBehaviour* first = Part().Player.Get();
  const CameraBrain* brain = Camera::Main(scene)->Object().GetComponent<CameraBrain>();
  ASSERT_NE(brain, nullptr);
  Frames(2);
  ASSERT_NE(brain->ActiveVirtualCamera(), nullptr);
  EXPECT_TRUE(brain->ActiveVirtualCamera()->GetTransform().IsChildOf(
      first->BoxerBehaviour->BoxerRoot().GetTransform()));

  // Every part of level 1 is cleared in turn.
  for (int i = 0; i < 1800 && Levels().Level() == 1; ++i) {
    std::vector<BoxerBehaviour*> enemies;
    for (const Ref<EnemyBehaviour>& e : Part().GetEnemies()) enemies.push_back(e->BoxerBehaviour());
    for (BoxerBehaviour* e : enemies) e->BoxerHealthBehaviour->UpdateHealth(-100000.f);
    Frames(1);
    // The win screen's continue completes the level.
    if (WinPanel* win = PanelRegistry::Of(scene).Get<WinPanel>(); win && win->IsOpen()) win->OnCloseClick();
  }
  ASSERT_EQ(Levels().Level(), 2) << "the win completes and the next level is prepared";
  Tap();
  Frames(2);
  PlayerBehaviour* next = Part().Player.Get();
  ASSERT_NE(next, first);
  ASSERT_NE(brain->ActiveVirtualCamera(), nullptr);
  EXPECT_TRUE(brain->ActiveVirtualCamera()->GetTransform().IsChildOf(
      next->BoxerBehaviour->BoxerRoot().GetTransform()));
}

// Confetti cheers a won level, and a lost one gets none.
TEST_F(GameSceneTest, ConfettiPlaysForAWinAndNotForALoss) {
  for (const bool win : {false, true}) {
    SCOPED_TRACE(win ? "a win" : "a loss");
    if (win) {
      Levels().CompleteLevel();  // the lost level again
      Frames(2);
      Levels().StartLevel();
    } else {
      Tap();
    }
    ASSERT_EQ(Levels().LevelState(), LevelStateType::Playing);
    if (win) Levels().WinLevel(); else Levels().LoseLevel();
    Frames(1);
    const SceneObject* confetti = scene.FindObject("Confetti Left");
    ASSERT_NE(confetti, nullptr);
    EXPECT_EQ(confetti->GetComponent<ParticleSystem>()->IsPlaying(), win);
  }
}

// A paused level waits for a touch, and the playing screen says so while it waits.
TEST_F(GameSceneTest, APausedLevelAsksForATouch) {
  Tap();
  const auto prompt = [&] { return scene.FindObject("Tap To Fight On") != nullptr; };
  Frames(30);
  EXPECT_FALSE(prompt());
  Levels().PauseLevel();
  Frames(1);
  EXPECT_TRUE(prompt());
  Tap();  // the touch resumes the level
  Frames(1);
  EXPECT_EQ(Levels().LevelState(), LevelStateType::Playing);
  EXPECT_FALSE(prompt());
}

// Before the level starts the enemies already hold their gloves (they lay loose on the floor,
// slid apart and fell out of the arena).
TEST_F(GameSceneTest, EnemiesHoldTheirGlovesBeforeTheLevelStarts) {
  Frames(60);
  ASSERT_FALSE(Part().GetEnemies().empty());
  for (const Ref<EnemyBehaviour>& enemy : Part().GetEnemies()) {
    const BoxerBehaviour* boxer = enemy->BoxerBehaviour();
    const GlovesController* gloves = boxer->GlovesController.Get();
    const RagdollBehaviour* ragdoll = boxer->RagdollBehaviour.Get();
    ASSERT_TRUE(gloves && ragdoll);
    EXPECT_EQ(ragdoll->LeftHandSlot->CurrentProp(), gloves->LeftGloveLauncher->Prop.Get());
    EXPECT_EQ(ragdoll->RightHandSlot->CurrentProp(), gloves->RightGloveLauncher->Prop.Get());
  }
}

TEST(LevelTemplateObjectTest, ATemplateOfTwoPartsPutsThePlayerAndEveryEnemyAtTheirSpawns) {
  Scene scene;
  scene.GetLog().SetStderr(false);
  RegisterBoxerTemplates(scene);
  LevelTemplateData data = BuiltInLevelTemplate();
  data.Name = "Two Parts";
  data.Parts.push_back(data.Parts.front());
  data.Parts[0].Ending.reset();
  data.Parts[1].Beginning.reset();
  for (EnemySpawn& e : data.Parts[1].Enemies) {
    e.At.Position.z += 20.f;
    e.Tier.reset();
    e.Kind = std::string(kBigEnemyBoxerTemplate);  // a named template stands as it is
  }
  const ObjectTemplate& level = RegisterLevelTemplate(scene, data);
  SceneObject& root = scene.Instantiate(level, {0.f, 0.f, 50.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
  ASSERT_NE(root.GetComponent<LevelBehaviour>(), nullptr);
  EXPECT_EQ(root.GetComponent<LevelPartBehaviour>(), nullptr) << "the parts sit on Part N";

  const std::vector<LevelPartBehaviour*> parts =
      root.GetComponentsInChildren<LevelPartBehaviour>(true);
  ASSERT_EQ(parts.size(), data.Parts.size()) << "one arena part per template part";
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const std::vector<PlayerBehaviour*> players =
        parts[p]->Object().GetComponentsInChildren<PlayerBehaviour>(true);
    ASSERT_EQ(players.size(), 1u) << "each part has its own player";
    const glm::vec3 spawn = data.Parts[p].Player.Position + glm::vec3(0.f, 0.f, 50.f);
    EXPECT_LT(
        glm::distance(players[0]->BoxerBehaviour->BoxerRoot().GetTransform().Position(), spawn),
        1e-3f);
    const std::vector<BoxerBehaviour*> boxers =
        parts[p]->Object().GetComponentsInChildren<BoxerBehaviour>(true);
    ASSERT_EQ(boxers.size(), 1 + data.Parts[p].Enemies.size());
    std::size_t at = 0;
    for (const EnemySpawn& spawnPoint : data.Parts[p].Enemies) {
      const BoxerBehaviour* enemy = boxers[++at];
      EXPECT_LT(glm::distance(enemy->BoxerRoot().GetTransform().Position(),
                              spawnPoint.At.Position + glm::vec3(0.f, 0.f, 50.f)),
                1e-3f)
          << enemy->BoxerRoot().Name();
    }
  }
}

// A shipped template of two rooms plays them in turn: each part has its own player, and when the
// first room is cleared the second one's player takes the follow camera.
TEST_F(GameSceneTest, AShippedTwoPartLevelPlaysItsPartsInTurnWithTheCameraOnEachPlayer) {
  const ObjectTemplate* made = scene.Templates().Find("two_rooms");
  ASSERT_NE(made, nullptr);
  SceneObject& root = scene.Instantiate(*made, {0.f, 0.f, 400.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
  LevelBehaviour* level = root.GetComponent<LevelBehaviour>();
  ASSERT_NE(level, nullptr);
  level->GenerateParts();
  ASSERT_EQ(level->LevelParts().size(), 2u);
  for (const Ref<LevelPartBehaviour>& part : level->LevelParts()) {
    ASSERT_TRUE(part);
    ASSERT_NE(part->Player.Get(), nullptr);
    EXPECT_FALSE(part->Player->Object().ActiveInHierarchy()) << "off until its part starts";
    EXPECT_FALSE(part->GetEnemies().empty());
  }
  EXPECT_NE(level->LevelParts()[0]->Player.Get(), level->LevelParts()[1]->Player.Get());

  const CameraBrain* brain = Camera::Main(scene)->Object().GetComponent<CameraBrain>();
  ASSERT_NE(brain, nullptr);
  for (std::size_t p = 0; p < 2; ++p) {
    level->ActivateNextLevelPart();
    Frames(2);
    LevelPartBehaviour* part = level->GetCurrentLevelPart();
    ASSERT_EQ(part, level->LevelParts()[p].Get());
    EXPECT_TRUE(part->Player->Object().ActiveInHierarchy());
    ASSERT_NE(brain->ActiveVirtualCamera(), nullptr);
    EXPECT_TRUE(brain->ActiveVirtualCamera()->GetTransform().IsChildOf(
        part->Player->BoxerBehaviour->BoxerRoot().GetTransform()))
        << "the camera follows part " << p + 1 << "'s player";
  }
}

}  // namespace
}  // namespace sj
