// An enemy's own moves stay on the arena: the floor map's step rule on small floors (edges, gaps,
// steps, scenery, other boxers), the way round a gap, and the enemy's dodges, rests, backflips
// and walks on arenas where the straight way would leave the floor.
#include "game/enemies/arena_floor_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "enemy_test_support.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace sj {
namespace {

using testing_support::EnemyArena;
using testing_support::EnemyOptions;
using testing_support::GloveBoxer;

// A floor piece by its extent on the ground and the height of its top.
struct Piece {
  glm::vec2 Min;
  glm::vec2 Max;
  float Top = 0.f;
};

SceneObject& AddBox(Scene& scene, const char* layer, const glm::vec3& centre,
                    const glm::vec3& size) {
  SceneObject& box = scene.CreateObject(layer);
  box.SetLayer(scene.Layers().NameToLayer(layer));
  box.GetTransform().SetPosition(centre);
  box.AddComponent<BoxCollider>().SetSize(size);
  return box;
}

void AddFloor(Scene& scene, const Piece& piece) {
  const glm::vec2 centre = (piece.Min + piece.Max) * 0.5f;
  const glm::vec2 size = piece.Max - piece.Min;
  AddBox(scene, "Floor", {centre.x, piece.Top - 0.5f, centre.y}, {size.x, 1.f, size.y});
}

// A 1 m crate on the floor, free to be pushed.
SceneObject& AddCrate(Scene& scene, const glm::vec2& at) {
  SceneObject& crate = AddBox(scene, "Pushable", {at.x, 0.5f, at.y}, glm::vec3(1.f));
  crate.AddComponent<RigidBody>().SetMass(5.f);
  return crate;
}

// --- The step rule -------------------------------------------------------------------------------

struct StepCase {
  const char* name;
  std::vector<Piece> floors;
  glm::vec3 from;
  glm::vec3 to;
  bool safe;
  std::optional<glm::vec2> crate = std::nullopt;
  std::optional<glm::vec2> boxer = std::nullopt;  // another boxer's capsule stands here
};

const Piece kMat{{-3.f, -3.f}, {3.f, 3.f}};

class StepRuleTest : public testing::TestWithParam<StepCase> {};

TEST_P(StepRuleTest, AStepIsSafeOnlyOverFloorClearOfEdgesSceneryAndBoxers) {
  const StepCase& c = GetParam();
  Scene scene;
  scene.GetLog().SetStderr(false);
  PhysicsWorld& world = PhysicsWorld::Of(scene);
  for (const Piece& piece : c.floors) AddFloor(scene, piece);
  if (c.crate) AddCrate(scene, *c.crate);
  if (c.boxer) {
    SceneObject& other = scene.CreateObject("Other Boxer");
    other.SetLayer(scene.Layers().NameToLayer("Enemy"));
    other.GetTransform().SetPosition({c.boxer->x, 0.f, c.boxer->y});
    auto& capsule = other.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.25f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0.f, 0.9f, 0.f});
  }
  world.SyncTransforms();
  EXPECT_EQ(ArenaFloorMap::Of(scene).IsSafeStep(c.from, c.to, nullptr), c.safe);
}

INSTANTIATE_TEST_SUITE_P(
    Floors, StepRuleTest,
    testing::Values(
        StepCase{"AcrossTheMat", {kMat}, {0.f, 0.f, 0.f}, {1.5f, 0.f, 0.f}, true},
        StepCase{"ToTheMatsEdge", {kMat}, {0.f, 0.f, 0.f}, {2.8f, 0.f, 0.f}, false},
        StepCase{"OverAGapToAnotherFloor",
                 {kMat, {{4.f, -3.f}, {8.f, 3.f}}},
                 {2.f, 0.f, 0.f},
                 {5.f, 0.f, 0.f},
                 false},
        StepCase{"OntoASunkBridge",
                 {kMat, {{3.f, -0.7f}, {7.f, 0.7f}, -9.7f}},
                 {2.f, 0.f, 0.f},
                 {4.f, 0.f, 0.f},
                 false},
        StepCase{"UpAStair",
                 {{{-3.f, -3.f}, {1.f, 3.f}}, {{1.f, -3.f}, {4.f, 3.f}, 0.4f}},
                 {0.f, 0.f, 0.f},
                 {2.f, 0.4f, 0.f},
                 true},
        StepCase{"UpAWall",
                 {{{-3.f, -3.f}, {1.f, 3.f}}, {{1.f, -3.f}, {4.f, 3.f}, 0.8f}},
                 {0.f, 0.f, 0.f},
                 {2.f, 0.8f, 0.f},
                 false},
        StepCase{
            "IntoACrate", {kMat}, {0.f, 0.f, 0.f}, {1.5f, 0.f, 0.f}, false, glm::vec2(1.5f, 0.f)},
        StepCase{"OntoAnotherBoxer",
                 {kMat},
                 {0.f, 0.f, 0.f},
                 {1.1f, 0.f, 0.f},
                 false,
                 std::nullopt,
                 glm::vec2(1.5f, 0.f)},
        StepCase{"AwayFromABoxerTooClose",
                 {kMat},
                 {0.f, 0.f, 0.f},
                 {-1.f, 0.f, 0.f},
                 true,
                 std::nullopt,
                 glm::vec2(0.4f, 0.f)},
        // Thrown to the edge, a boxer may walk back in, but not along it.
        StepCase{"BackInFromTheEdge", {kMat}, {2.85f, 0.f, 0.f}, {2.f, 0.f, 0.f}, true},
        StepCase{"AlongTheEdge", {kMat}, {2.85f, 0.f, -1.f}, {2.85f, 0.f, 1.f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Ways ----------------------------------------------------------------------------------------

// Two arms joined at their far end, a gap between them.
const std::vector<Piece> kHorseshoe{
    {{1.f, -3.f}, {4.f, 3.f}}, {{-4.f, -3.f}, {4.f, -1.f}}, {{-4.f, -3.f}, {-1.f, 3.f}}};

TEST(ArenaFloorMapTest, TheWayToAGoalAcrossAGapGoesRoundIt) {
  Scene scene;
  scene.GetLog().SetStderr(false);
  for (const Piece& piece : kHorseshoe) AddFloor(scene, piece);
  ArenaFloorMap& map = ArenaFloorMap::Of(scene);
  const glm::vec3 feet{2.5f, 0.f, 2.f};
  const glm::vec3 goal{-2.5f, 1.f, 2.f};  // 5 m away straight over the gap
  const ArenaFloorMap::Way way = map.FindWay(feet, goal, 1.5f, 1.f, nullptr);
  ASSERT_EQ(way.Kind, ArenaFloorMap::WayKind::Walk);
  EXPECT_GT(way.Point.x, 1.f) << "along its own arm first";
  EXPECT_LT(way.Point.z, feet.z) << "toward the joint";
  EXPECT_TRUE(map.IsSafeStep(feet, way.Point, nullptr));

  EXPECT_EQ(map.FindWay(goal - glm::vec3(0.f, 1.f, 1.f), goal, 1.5f, 1.f, nullptr).Kind,
            ArenaFloorMap::WayKind::There);
}

TEST(ArenaFloorMapTest, WithTheGoalOutOfReachTheWayEndsWhereItIsNearest) {
  Scene scene;
  scene.GetLog().SetStderr(false);
  AddFloor(scene, {{-1.5f, 4.5f}, {1.5f, 7.5f}});  // the enemy's island
  AddFloor(scene, {{-1.5f, -1.5f}, {1.5f, 1.5f}});
  ArenaFloorMap& map = ArenaFloorMap::Of(scene);
  const glm::vec3 goal{0.f, 1.f, 0.f};
  glm::vec3 feet{0.f, 0.f, 7.f};
  for (int step = 0; step < 20; ++step) {
    const ArenaFloorMap::Way way = map.FindWay(feet, goal, 1.5f, 1.f, nullptr);
    if (way.Kind == ArenaFloorMap::WayKind::Stuck) break;
    ASSERT_EQ(way.Kind, ArenaFloorMap::WayKind::Walk);
    ASSERT_TRUE(map.IsSafeStep(feet, way.Point, nullptr));
    feet = way.Point;
  }
  EXPECT_EQ(map.FindWay(feet, goal, 1.5f, 1.f, nullptr).Kind, ArenaFloorMap::WayKind::Stuck);
  EXPECT_LT(feet.z, 5.5f) << "it waits at the near side";
  EXPECT_GT(feet.z, 4.8f) << "on its island";
}

// --- The enemy's own moves -----------------------------------------------------------------------

enum class Move { Walk, KeepClose, Dodge, Rest };

struct MoveCase {
  const char* name;
  std::vector<Piece> floors;  // also where the enemy may stand
  glm::vec3 enemy;
  glm::vec3 player;
  Move move;
  // The action that shows the enemy got to the player, or null when it cannot.
  const char* reaches = nullptr;
  bool obstacles = false;  // another boxer and a crate stand in the straight way
};

// The least distance the enemy's feet keep from the edges of its floor.
constexpr float kEdgeMargin = 0.25f;
constexpr float kSeconds = 7.f;

bool OnFloor(const std::vector<Piece>& floors, const glm::vec2& point) {
  return std::any_of(floors.begin(), floors.end(), [&](const Piece& piece) {
    return point.x > piece.Min.x && point.x < piece.Max.x && point.y > piece.Min.y &&
           point.y < piece.Max.y;
  });
}

// Floor under the feet and all round them within the margin.
bool OnFloorWithMargin(const std::vector<Piece>& floors, const glm::vec3& feet) {
  constexpr int kDirections = 16;
  const glm::vec2 at(feet.x, feet.z);
  if (!OnFloor(floors, at)) return false;
  for (int i = 0; i < kDirections; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / kDirections;
    if (!OnFloor(floors, at + kEdgeMargin * glm::vec2(std::cos(angle), std::sin(angle))))
      return false;
  }
  return true;
}

class OwnMovesTest : public testing::TestWithParam<MoveCase> {};

TEST_P(OwnMovesTest, NeverLeaveTheFloorNorWalkIntoBoxersOrCrates) {
  const MoveCase& c = GetParam();
  EnemyArena arena({.EnemyFeet = c.enemy,
                    .HitDetectionChance = c.move == Move::Dodge ? 1.f : -1.f,
                    .Stamina = c.move == Move::Rest ? 0.f : 1.f});
  arena.floor->SetActive(false);
  for (const Piece& piece : c.floors) AddFloor(arena.scene, piece);
  arena.player.Root->GetTransform().SetPosition(c.player);
  arena.enemy.Movement->SetDefaultSpeed(3.f);
  arena.hit->executionRangeLimit = 2.5f;
  arena.dodge->shuffleDistance = FloatGenerative::Fixed(2.5f);
  // With its hit shut, the enemy keeps close between its other moves (and dodges at once).
  if (c.move == Move::KeepClose || c.move == Move::Dodge) {
    arena.brain->SetState(BoxerStateName::HitPerformed, true);
    arena.enemy.Boxer->CanHitPlayer = false;
  }
  if (c.move == Move::Rest) arena.brain->staminaRecoverLerpStep = 0.f;
  GloveBoxer other;
  SceneObject* crate = nullptr;
  const glm::vec3 between = (c.enemy + c.player) * 0.5f;
  if (c.obstacles) {
    other = arena.MakeBoxer({.Feet = between, .Player = false, .PrepareGloves = false});
    crate = &AddCrate(arena.scene, {between.x + 1.f, between.z + 1.f});
  }
  const glm::vec3 crateAt = crate ? crate->GetTransform().Position() : glm::vec3(0.f);

  bool reached = false;
  for (int frame = 0; frame * EnemyArena::kStep < kSeconds && !reached; ++frame) {
    if (c.move == Move::Dodge && frame % 25 == 0)
      arena.player.Gloves->OnGloveLaunched.Raise(arena.brain->BodyPosition());
    arena.Frame();
    const glm::vec3 feet = arena.brain->FeetPosition();
    ASSERT_TRUE(OnFloorWithMargin(c.floors, feet))
        << "at " << feet.x << ", " << feet.z << " after " << frame << " frames";
    ASSERT_FALSE(arena.enemy.Controller->HasFallen());
    if (other.Root) {
      const glm::vec3 d = feet - other.Controller->GetTransform().Position();
      ASSERT_GT(glm::length(glm::vec2(d.x, d.z)), 0.7f) << "after " << frame << " frames";
    }
    reached = c.reaches && arena.Running() == c.reaches;
  }
  EXPECT_EQ(reached, c.reaches != nullptr);
  if (crate) {
    EXPECT_LT(glm::distance(crate->GetTransform().Position(), crateAt), 0.01f) << "pushed";
  }
}

const std::vector<Piece> kBridge{{{-0.7f, -2.f}, {0.7f, 8.f}}};
const std::vector<Piece> kPlatform{{{-3.f, -3.f}, {3.f, 6.f}}};
const std::vector<Piece> kIslands{{{-1.5f, 4.5f}, {1.5f, 7.5f}}, {{-1.5f, -1.5f}, {1.5f, 1.5f}}};
const std::vector<Piece> kHall{{{-3.f, -2.f}, {3.f, 9.f}}};

INSTANTIATE_TEST_SUITE_P(
    Arenas, OwnMovesTest,
    testing::Values(
        MoveCase{"WalksRoundAGapToThePlayer",
                 kHorseshoe,
                 {2.5f, 0.f, 2.f},
                 {-2.5f, 0.f, 2.f},
                 Move::Walk,
                 "hit"},
        MoveCase{"KeepsCloseRoundAGap",
                 kHorseshoe,
                 {2.5f, 0.f, 2.f},
                 {-2.5f, 0.f, 2.f},
                 Move::KeepClose,
                 "keep close"},
        MoveCase{"WaitsOnItsIslandForAPlayerOutOfReach",
                 kIslands,
                 {0.f, 0.f, 6.5f},
                 {0.f, 0.f, 0.f},
                 Move::Walk},
        MoveCase{"WalksRoundABoxerAndACrate",
                 kHall,
                 {0.f, 0.f, 7.f},
                 {0.f, 0.f, 0.f},
                 Move::Walk,
                 "hit",
                 true},
        MoveCase{"DodgesOnANarrowBridge", kBridge, {0.f, 0.f, 5.f}, {0.f, 0.f, 0.f}, Move::Dodge},
        MoveCase{"RestsBesideAnEdge", kPlatform, {2.4f, 0.f, 4.f}, {0.f, 0.f, 0.f}, Move::Rest}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The backflip's room -------------------------------------------------------------------------

enum class Behind { Floor, Edge, Boxer, Crate, CrateInFront };

struct BackflipCase {
  const char* name;
  Behind behind;
  bool usable;
};

class BackflipRoomTest : public testing::TestWithParam<BackflipCase> {};

TEST_P(BackflipRoomTest, ABackflipNeedsSafeRoomBehindAndWhereItsLegsSwing) {
  const BackflipCase& c = GetParam();
  // The enemy at z 3 faces the player at the origin: behind it is +z.
  EnemyArena arena;
  arena.backflip->TimeBetweenBackflips = 0.f;
  if (c.behind == Behind::Edge) {
    arena.floor->SetActive(false);
    AddFloor(arena.scene, {{-5.f, -5.f}, {5.f, 3.8f}});
  }
  if (c.behind == Behind::Boxer)
    arena.MakeBoxer({.Feet = {0.f, 0.f, 4.2f}, .Player = false, .PrepareGloves = false});
  if (c.behind == Behind::Crate) AddCrate(arena.scene, {0.f, 4.3f});
  if (c.behind == Behind::CrateInFront) AddCrate(arena.scene, {0.f, 2.f});
  arena.Frames(2);
  arena.agent->AbortPlan();
  EXPECT_EQ(arena.backflip->CheckProceduralPrecondition(*arena.agent), c.usable);
}

INSTANTIATE_TEST_SUITE_P(Behind, BackflipRoomTest,
                         testing::Values(BackflipCase{"OpenFloor", Behind::Floor, true},
                                         BackflipCase{"AnEdge", Behind::Edge, false},
                                         BackflipCase{"AnotherBoxer", Behind::Boxer, false},
                                         BackflipCase{"ACrate", Behind::Crate, false},
                                         BackflipCase{"ACrateWhereTheLegsSwing",
                                                      Behind::CrateInFront, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sj
