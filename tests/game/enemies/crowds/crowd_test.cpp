/*
 * Checks crowds of simple enemies in an arena part: how many an area spawns, how they walk at the
 * player and shove, what knocks them down, and how a knock chains to neighbours. The fixture
 * builds a player and figures in code, records each knock with its cause and time, and steps the
 * scene by fixed frames. Figures and spawn areas have to be placed before StartPart, because the
 * part gathers its crowd when it is initialized. Tests then hit a figure with a made-up contact,
 * push it or move it, and read the outcome from the records, the part's list or the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "game/boxers/boxer_test_support.h"
#include "game/core/level_info.h"
#include "game/enemies/crowds/crowd_fall_behaviour.h"
#include "game/enemies/crowds/crowd_spawner.h"
#include "game/enemies/crowds/simple_enemy_behaviour.h"
#include "game/enemies/enemy_behaviour.h"
#include "game/levels/level_part_behaviour.h"
#include "game/player/player_behaviour.h"
#include "platform/core/log.h"
#include "platform/core/object_template.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace sj {
namespace {

using testing_support::BoxerArena;
using testing_support::TestBoxer;
using testing_support::TestPunchSource;

// A fixed step keeps the frame counts in these tests equal to known times: 30 frames are half a
// second.
constexpr float kFrame = 1.f / 60.f;

// An arena part on a level's root with the player at the origin facing +z and figures built in
// code: a capsule on a movement controller, a model with a renderer, the fall, the behaviour.
class CrowdTest : public BoxerArena {
 protected:
  CrowdTest() {
    // Room for a figure beyond the chase distance; fallen figures keep off standing ones.
    SceneObject& ground = scene.CreateObject("Ground");
    ground.SetLayer(Layer("Floor"));
    // The box is 1 thick and centred at -0.5, which puts the walking surface at y 0, where the
    // boxers' and figures' feet are placed.
    ground.GetTransform().SetPosition({0.f, -0.5f, 0.f});
    ground.AddComponent<BoxCollider>().SetSize({60.f, 1.f, 60.f});
    world->SetLayerCollision("Dead", "SimpleEnemy", false);
    SceneObject& level = scene.CreateObject("Level");
    info = &level.AddComponent<LevelInfo>();
    partObject = &scene.CreateObject("Part", &level.GetTransform());
    part = &partObject->AddComponent<LevelPartBehaviour>();
    player = MakeBoxer({.Feet = {0.f, 0.f, 0.f}, .Parent = &partObject->GetTransform()});
    player.Boxer->Object().AddComponent<PlayerBehaviour>();
    figureTemplate.Name = "Test Figure";
    // The template calls back into this fixture, so figures can be instantiated only while the
    // fixture lives.
    figureTemplate.Build = [this](SceneObject& root) { BuildFigure(root); };
    // Has to be set before the first figure is instantiated, since BuildFigure hands it to each
    // figure as its hit material.
    deadMaterial = Material::Create("Lit", glm::vec4(0.5f));
  }

  // Builds one figure on the root the template supplies. The fall and the behaviour are linked by
  // hand to the mover, controller and model, so a new dependency of either must be wired here too.
  void BuildFigure(SceneObject& root) {
    root.SetLayer(Layer("SimpleEnemy"));
    auto& mover = root.AddComponent<CharacterMover>();
    mover.SetColliderHeight(1.4f);
    mover.SetColliderThickness(0.5f);
    // Half of the 1.4 height, so the capsule's bottom rests at the root and the figure's position
    // is that of its feet.
    mover.SetColliderOffset({0.f, 0.7f, 0.f});
    root.AddComponent<ScriptedCharacterInput>();
    auto& controller = root.AddComponent<MovementController>();
    SceneObject& model = scene.CreateObject("Model", &root.GetTransform());
    model.SetLayer(root.Layer());
    model.AddComponent<MeshRenderer>();
    auto& fall = root.AddComponent<CrowdFallBehaviour>();
    fall.Model = &model;
    fall.Mover = &mover;
    fall.MovementController = &controller;
    auto& figure = root.AddComponent<SimpleEnemyBehaviour>();
    figure.MovementController = &controller;
    figure.HitTarget = &model;
    figure.HitMaterial = deadMaterial;
    figure.Fall = &fall;
  }

  // Places a figure under the part and starts recording its knocks. Names count up from 1 in
  // creation order, and the chain test relies on the first being "Figure 1".
  SimpleEnemyBehaviour& Figure(const glm::vec3& at) {
    SceneObject& root = scene.Instantiate(figureTemplate, at, glm::quat(1.f, 0.f, 0.f, 0.f),
                                          &partObject->GetTransform());
    root.SetName("Figure " + std::to_string(++figures));
    SimpleEnemyBehaviour& figure = *root.GetComponent<SimpleEnemyBehaviour>();
    figure.OnKnocked.Subscribe([this, &figure](std::string_view cause) {
      // Causes are appended, not overwritten, so a second knock on the same figure shows up as an
      // extra entry.
      knocks[&figure].push_back(std::string(cause));
      knockTimes[&figure] = scene.GetTime().Now();
    });
    return figure;
  }

  // The part collects its figures, switches everything off, then the part starts.
  void StartPart() {
    part->Initialize(nullptr, 0);
    part->MakeActive();
    Step();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.RunFrame(kFrame);
  }

  // A glove's first touch of the figure, as the physics reports it.
  void GloveHits(SimpleEnemyBehaviour& figure, const glm::vec3& travel = {0.f, 0.f, 1.f}) {
    // The glove is a real punch source held 1 m above the figure's feet. The contact is then
    // passed to OnContact directly, so the outcome does not depend on the physics step finding an
    // overlap.
    TestPunchSource& glove = MakeSource("Gloves", figure.Position() + glm::vec3(0.f, 1.f, 0.f));
    glove.TravelDirection = travel;
    ContactEvent contact;
    contact.Other = glove.GetComponent<Collider>();
    figure.OnContact(contact);
  }

  // A figure that was never knocked has no entry yet; the lookup adds an empty one and gives 0.
  int Knocks(SimpleEnemyBehaviour& figure) { return static_cast<int>(knocks[&figure].size()); }

  LevelInfo* info = nullptr;
  SceneObject* partObject = nullptr;
  LevelPartBehaviour* part = nullptr;
  TestBoxer player;
  ObjectTemplate figureTemplate;
  std::shared_ptr<Material> deadMaterial;
  int figures = 0;
  std::map<SimpleEnemyBehaviour*, std::vector<std::string>> knocks;
  std::map<SimpleEnemyBehaviour*, double> knockTimes;
};

// --- Spawning ------------------------------------------------------------------------------------

struct CrowdSizeCase {
  // One expected crowd size for an area set to five figures. The size is fractional, and rounding
  // it to whole figures is left to spawning.
  int level;
  bool everyFour;
  float size;
};

class CrowdSizeTest : public ::testing::TestWithParam<CrowdSizeCase> {};

TEST_P(CrowdSizeTest, GrowsWithTheLevelOrComesWholeEveryFourth) {
  const CrowdSizeCase c = GetParam();
  EXPECT_FLOAT_EQ(CrowdSpawner::CrowdSize(c.level, 5, c.everyFour), c.size);
}

// Without the every-fourth rule the size is 5 * (level - 1) / 30, held between 0 and 5: level 16
// gives 2.5, and 31 and 90 both give 5. With it, levels 4 and 40 bring all five while 3 and 5
// bring none.
INSTANTIATE_TEST_SUITE_P(
    Levels, CrowdSizeTest,
    ::testing::Values(CrowdSizeCase{1, false, 0.f}, CrowdSizeCase{16, false, 2.5f},
                      CrowdSizeCase{31, false, 5.f}, CrowdSizeCase{90, false, 5.f},
                      CrowdSizeCase{0, false, 0.f}, CrowdSizeCase{3, true, 0.f},
                      CrowdSizeCase{4, true, 5.f}, CrowdSizeCase{5, true, 0.f},
                      CrowdSizeCase{40, true, 5.f}));

class CrowdSpawnTest : public CrowdTest {
 protected:
  CrowdSpawner& Area(const glm::vec3& at, const glm::vec3& size, int count) {
    SceneObject& object = scene.CreateObject("Crowd Area", &partObject->GetTransform());
    object.GetTransform().SetPosition(at);
    auto& box = object.AddComponent<BoxCollider>();
    // The box only marks out the area. Enabled, it would be a solid obstacle among the figures
    // spawned inside it.
    box.SetEnabled(false);
    box.SetSize(size);
    auto& spawner = object.AddComponent<CrowdSpawner>();
    spawner.EnemyTemplate = &figureTemplate;
    spawner.NumberOfEnemies = count;
    return spawner;
  }
  std::vector<SimpleEnemyBehaviour*> Spawned() {
    std::vector<SimpleEnemyBehaviour*> found;
    partObject->GetComponentsInChildren<SimpleEnemyBehaviour>(found, true);
    return found;
  }
};

TEST_F(CrowdSpawnTest, ThePartSpawnsEachAreaForItsLevelInsideTheArea) {
  // Must be set before StartPart, because the part spawns its areas for this level when it starts.
  info->Level = 16;
  LogCapture log(scene.GetLog());
  Area({0.f, 0.f, 4.f}, {4.f, 1.f, 2.f}, 5);   // 2.5: three figures
  Area({0.f, 0.f, -4.f}, {4.f, 1.f, 2.f}, 8);  // 4 figures
  StartPart();
  const std::vector<SimpleEnemyBehaviour*> crowd = Spawned();
  // Level 16 halves both areas: 5 becomes 2.5 and is rounded up to 3, 8 becomes 4, together 7.
  ASSERT_EQ(crowd.size(), 7u);
  EXPECT_EQ(part->GetSimpleBoxers().size(), 7u);
  int ahead = 0;
  for (SimpleEnemyBehaviour* figure : crowd) {
    const glm::vec3 at = figure->GetTransform().Position();
    EXPECT_LE(std::abs(at.x), 2.f);
    // Both areas are 2 deep and centred at z 4 and -4, so folding z with abs checks the two of
    // them with a single bound of 1.
    EXPECT_LE(std::abs(std::abs(at.z) - 4.f), 1.f);
    EXPECT_EQ(figure->GetTransform().Parent(), &partObject->GetTransform());
    EXPECT_TRUE(figure->IsInitialized());
    // Adds 1 for each figure on the positive side, which separates the first area's three from the
    // second area's four.
    ahead += at.z > 0.f;
  }
  EXPECT_EQ(ahead, 3);
  EXPECT_TRUE(log.Contains("crowd: Crowd Area spawned 3 figures (level 16)"));
}

TEST_F(CrowdSpawnTest, ATinyAreaHoldsOneFigureAndLevelOneNone) {
  info->Level = 31;
  CrowdSpawner& tiny = Area({0.f, 0.f, 4.f}, {0.1f, 1.f, 0.1f}, 5);
  EXPECT_EQ(tiny.Spawn(31), 1) << "every other point lies within 0.3 of the first";
  EXPECT_EQ(tiny.Spawn(1), 0);
  // A spawner with no template must spawn nothing and report 0, even at a level that would fill
  // the area.
  tiny.EnemyTemplate = nullptr;
  EXPECT_EQ(tiny.Spawn(31), 0);
}

// --- The chase and the shove ---------------------------------------------------------------------

TEST_F(CrowdTest, WalksAtThePlayerWithinReachAndHurriesOnceNoBoxerIsLeft) {
  SimpleEnemyBehaviour& near = Figure({0.f, 0.f, 4.f});
  // It stands about 13.3 m from the player, the square root of 9 + 169, just past the chase
  // distance.
  SimpleEnemyBehaviour& far = Figure({3.f, 0.f, 13.f});
  StartPart();
  Step();
  MovementController& walker = *near.MovementController;
  EXPECT_TRUE(walker.IsMoving());
  EXPECT_FALSE(far.MovementController->IsMoving()) << "more than 12 m away";
  // No enemy boxer was added to this part, so the figure uses the faster of the two walking
  // inputs.
  EXPECT_FLOAT_EQ(walker.GetMovementDirection().y, SimpleEnemyBehaviour::HURRY_INPUT);
  EXPECT_NEAR(walker.GetTransform().Forward().z, -1.f, 1e-3f) << "it faces the player";
  const float before = walker.GetTransform().Position().z;
  Step(30);
  EXPECT_LT(walker.GetTransform().Position().z, before - 0.5f);
}

TEST_F(CrowdTest, WalksSlowerWhileAnEnemyBoxerStands) {
  // An enemy boxer is one with a brain; the part counts those.
  MakeBoxer({.Feet = {4.f, 0.f, 5.f}, .Parent = &partObject->GetTransform()})
      .Boxer->Object()
      .AddComponent<EnemyBehaviour>();
  // The setup differs from the hurrying case mainly in the enemy boxer above, which is what brings
  // the input down to the walking value.
  SimpleEnemyBehaviour& figure = Figure({0.f, 0.f, 3.f});
  StartPart();
  Step();
  EXPECT_FLOAT_EQ(figure.MovementController->GetMovementDirection().y,
                  SimpleEnemyBehaviour::WALK_INPUT);
}

TEST_F(CrowdTest, AtThePlayerItStopsAndShovesThePlayerBack) {
  SimpleEnemyBehaviour& figure = Figure({0.f, 0.f, 0.9f});
  const float before = player.Controller->GetTransform().Position().z;
  StartPart();
  // At 0.9 m the figure is already close enough, so the first frame gives no walking input and
  // starts the shove at once.
  EXPECT_EQ(figure.MovementController->GetMovementDirection(), glm::vec2(0.f));
  EXPECT_TRUE(player.Controller->IsBeingKnockedBack());
  Step(10);
  EXPECT_LT(player.Controller->GetTransform().Position().z, before - 0.2f)
      << "pushed along the figure's facing, away from it";
}

TEST_F(CrowdTest, OffScreenOrOutOfPlayItStandsStill) {
  SimpleEnemyBehaviour& figure = Figure({0.f, 0.f, 3.f});
  camera->GetTransform().SetRotation(LookRotation({0.f, 0.f, -1.f}));  // looking away
  StartPart();
  Step(10);
  // The figure is well within chase distance, so only being out of the camera's view can explain
  // that it stays put.
  EXPECT_FALSE(figure.MovementController->IsMoving());
  EXPECT_FALSE(player.Controller->IsBeingKnockedBack());
}

// --- Going down ----------------------------------------------------------------------------------

TEST_F(CrowdTest, OneGloveKnocksItDownForGood) {
  SimpleEnemyBehaviour& figure = Figure({0.f, 0.f, 4.f});
  SimpleEnemyBehaviour& other = Figure({2.f, 0.f, 4.f});
  StartPart();
  // The glove travels along x while the figure faces along z, so the velocity check below can tell
  // the glove's direction from the figure's own facing.
  GloveHits(figure, {1.f, 0.f, 0.f});
  EXPECT_TRUE(figure.IsDead());
  EXPECT_EQ(knocks[&figure], std::vector<std::string>{"glove"});
  EXPECT_EQ(figure.Object().Layer(), Layer("Dead"));
  EXPECT_EQ(figure.GetComponentInChildren<MeshRenderer>()->SharedMaterialHandle(), deadMaterial);
  // A downed figure leaves the part's list at once, and the list decides both the aim and whether
  // the part is won.
  ASSERT_EQ(part->GetSimpleBoxers().size(), 1u);
  EXPECT_EQ(part->GetSimpleBoxers()[0].Get(), &other);
  CrowdFallBehaviour& fall = *figure.Fall;
  ASSERT_TRUE(fall.HasBegun());
  EXPECT_GT(fall.Body()->Velocity().x, 5.f) << "thrown along the glove's travel";
  EXPECT_FALSE(figure.MovementController->Enabled());

  // A second glove and a push on a figure already down must both be ignored; the 30 frames also
  // give a late chain time to show itself.
  GloveHits(figure);
  figure.Push({0.f, 0.f, 1.f}, 1.f, 1.f);
  Step(30);
  EXPECT_EQ(Knocks(figure), 1);
  EXPECT_FALSE(other.IsDead()) << "2 m away: out of the chain's reach";
}

TEST_F(CrowdTest, AGloveWithoutDamageOrSlowSceneryChangesNothing) {
  SimpleEnemyBehaviour& figure = Figure({0.f, 0.f, 4.f});
  StartPart();
  SceneObject& sleeve = scene.CreateObject("Sleeve");
  // The layer alone is not enough: this collider sits on the gloves' layer but carries no punch
  // source, so it deals no knock.
  sleeve.SetLayer(Layer("Gloves"));
  ContactEvent contact;
  contact.Other = &sleeve.AddComponent<SphereCollider>();
  figure.OnContact(contact);
  SceneObject& block = scene.CreateObject("Block");
  block.SetLayer(Layer("Environment"));
  RigidBody& body = block.AddComponent<RigidBody>();
  // Gravity would add downward speed during the step and blur the speeds being compared.
  body.SetUseGravity(false);
  contact.Other = &block.AddComponent<BoxCollider>();
  contact.OtherBody = &body;
  body.SetVelocity({3.f, 0.f, 0.f});
  Step();
  figure.OnContact(contact);
  EXPECT_FALSE(figure.IsDead());
  // The earlier speed of 3 left the figure standing. This velocity is about 4.47 long, the square
  // root of 4 + 16, and must knock it down.
  body.SetVelocity({0.f, 2.f, 4.f});
  Step();
  figure.OnContact(contact);
  EXPECT_EQ(knocks[&figure], std::vector<std::string>{"scenery"});
}

TEST_F(CrowdTest, FallingOffTheArenaKillsItOnce) {
  SimpleEnemyBehaviour& dropped = Figure({0.f, 0.f, 4.f});
  SimpleEnemyBehaviour& walkedOff = Figure({1.f, 0.f, 4.f});
  StartPart();
  // Put 1.5 below the floor's surface, this figure has to be caught by its height alone, as no
  // fall event is raised for it by the test.
  dropped.GetTransform().SetPosition({0.f, -1.5f, 4.f});
  walkedOff.MovementController->OnFall.Raise();
  // Raised twice to show that a repeated event adds no second knock.
  walkedOff.MovementController->OnFall.Raise();
  Step(3);
  EXPECT_EQ(knocks[&dropped], std::vector<std::string>{"fall"});
  EXPECT_EQ(knocks[&walkedOff], std::vector<std::string>{"fall"});
}

// A row 0.6 apart from the struck figure, a cluster at its end each within 0.8 of another, and
// a straggler 0.9 out. The camera looks away, so nobody walks while the chain runs.
TEST_F(CrowdTest, TheChainSpreadsKnocksEachFigureOnceAndEnds) {
  LogCapture log(scene.GetLog());
  SimpleEnemyBehaviour& struck = Figure({0.f, 0.f, 4.f});
  std::vector<SimpleEnemyBehaviour*> chained;
  for (int i = 1; i <= 3; ++i) chained.push_back(&Figure({0.6f * i, 0.f, 4.f}));
  for (const glm::vec3 at : {glm::vec3(2.3f, 0.f, 4.f), glm::vec3(2.1f, 0.f, 4.55f),
                             glm::vec3(2.6f, 0.f, 3.5f)})
    chained.push_back(&Figure(at));
  // It is 0.9 from the struck figure, its nearest neighbour, so no link of the chain comes close
  // enough to take it.
  SimpleEnemyBehaviour& straggler = Figure({-0.9f, 0.f, 4.f});
  camera->GetTransform().SetRotation(LookRotation({0.f, 0.f, -1.f}));
  StartPart();
  GloveHits(struck);
  EXPECT_FALSE(chained[0]->IsDead()) << "the chain waits a moment first";
  // About a second, long enough for the chain to pass through all six neighbours and finish.
  Step(static_cast<int>(1.f / kFrame));
  for (SimpleEnemyBehaviour* figure : chained) {
    // Several cluster figures are within reach of more than one other, so exactly one knock shows
    // that those already down are skipped.
    ASSERT_EQ(Knocks(*figure), 1) << figure->Object().Name();
    EXPECT_TRUE(knocks[figure][0].starts_with("chain from Figure 1"));
  }
  EXPECT_FALSE(straggler.IsDead());
  EXPECT_GT(knockTimes[chained[1]], knockTimes[chained[0]]) << "one by one";
  // The total counts the struck figure as well as the six chained ones.
  EXPECT_TRUE(log.Contains("crowd: chain from Figure 1 ended, 7 figures down"));
  EXPECT_TRUE(struck.HasChainStarted());
  EXPECT_FALSE(chained[0]->HasChainStarted()) << "a chained figure starts no chain of its own";
}

// --- The part ------------------------------------------------------------------------------------

TEST_F(CrowdTest, ThePartIsWonOnlyOnceTheCrowdIsDownToo) {
  // The two stand 3 m apart, out of the chain's reach, so knocking the first cannot bring down the
  // second and win the part early.
  SimpleEnemyBehaviour& first = Figure({0.f, 0.f, 4.f});
  SimpleEnemyBehaviour& second = Figure({3.f, 0.f, 4.f});
  StartPart();
  // The first figure is 4 m away and the second 5 m, so the player aims at the first until it
  // falls and then at the other.
  EXPECT_EQ(player.Boxer->GetComponent<PlayerBehaviour>()->TargetToHitTransform(),
            first.HitTargetTransform());
  first.Push({0.f, 0.f, 1.f}, 0.5f, 0.5f);
  EXPECT_FALSE(part->IsCompleting());
  EXPECT_EQ(player.Boxer->GetComponent<PlayerBehaviour>()->TargetToHitTransform(),
            second.HitTargetTransform());
  second.Push({0.f, 0.f, 1.f}, 0.5f, 0.5f);
  EXPECT_TRUE(part->IsCompleting());
}

TEST_F(CrowdTest, TheAimPrefersAFigureOnScreenToANearerOneOffIt) {
  // At 20 m it is far behind the other figure in distance, about 7.1 m, so only its being on
  // screen can win it the aim.
  SimpleEnemyBehaviour& seen = Figure({0.f, 0.f, 20.f});
  Figure({5.f, 0.f, -5.f});  // beside the camera
  StartPart();
  EXPECT_EQ(part->GetClosestSimpleEnemy({0.f, 0.f, 0.f}), seen.HitTargetTransform());
  // With the visible figure down, the aim must fall back to the one off screen instead of coming
  // up empty.
  seen.Push({0.f, 0.f, 1.f}, 0.5f, 0.5f);
  EXPECT_NE(part->GetClosestSimpleEnemy({0.f, 0.f, 0.f}), nullptr) << "else the one off screen";
}

}  // namespace
}  // namespace sj
