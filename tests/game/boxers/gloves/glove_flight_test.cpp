// A glove's throw: the shape of its path, its colliders, the pull home, turning back on what it
// strikes, the damage it hands over once, crowd enemies, perfect throws, the boxer's death, the
// hit freeze, the two stretching arms and the glove's vibration.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "game/levels/level_controller.h"
#include "game/cohorts/polish_ab_test.h"
#include "game/audio/haptic_manager.h"
#include "game/boxers/gloves/glove_arm.h"
#include "game/boxers/gloves/glove_vibration_behaviour.h"
#include "gloves_test_support.h"
#include "platform/devices/haptics.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_contacts.h"
#include "platform/render/particle_system.h"

namespace sj {
namespace {

using testing_support::GloveArena;
using testing_support::GloveBoxer;
using testing_support::GloveBoxerOptions;

// Counts a glove's events over a throw.
struct GloveEvents {
  // The lambdas capture this, so the counter has to stay where it was built: a copy would keep its
  // own numbers while the glove went on raising those of the first one. Counting starts at
  // construction, so a test builds it before the throw it wants to measure.
  explicit GloveEvents(GloveLauncherBehaviour& glove) {
    glove.OnGloveShot.Subscribe([this] { ++shot; });
    glove.OnGloveStartReturning.Subscribe([this] { ++startReturning; });
    glove.OnGloveReturned.Subscribe([this] { ++returned; });
  }
  int shot = 0;
  int startReturning = 0;
  int returned = 0;
};

// A crowd enemy on the glove's way: when the glove first passes through it, it reports itself
// and the figures it knocked over in turn.
class StubCrowdEnemy : public Component {
 public:
  // How many figures one contact stands for. The number is passed on as it is, so a single figure
  // with 3 here weighs as much on the glove as three figures with 1.
  int Reports = 1;
  // Set on the first accepted contact and never cleared, so a figure reports at most once. Tests
  // also poll it to learn that the glove has got this far.
  bool KnockedOver = false;
  void OnTriggerContact(const TriggerEvent& trigger) override {
    if (trigger.Phase != TriggerPhase::Enter || KnockedOver || !trigger.Other) return;
    // The search goes up through the parents because the glove's collider sits on an object below
    // the launcher. Anything without a launcher above it passes through and leaves the figure
    // standing, still able to report later.
    auto* glove = trigger.Other->Object().GetComponentInParent<GloveLauncherBehaviour>();
    if (!glove) return;
    // Raised before the report, so the figure already counts as fallen while the glove reacts to
    // it.
    KnockedOver = true;
    glove->TryToReturnAfterHittingSimpleEnemies(Reports);
  }
};

class GloveFlightTest : public GloveArena, public ::testing::Test {
 protected:
  // The player is built in the initializer list, when the arena base is already complete. The
  // frame after it matters: the first arm and the spline are expected to have left the glove's
  // hierarchy by the time a test body starts.
  GloveFlightTest() : player(MakeBoxer()) { Frame(); }

  // The punch is requested and the frames run until the glove is out.
  void Throw(bool left, Transform* target, float curvature = 0.f) {
    // These assertions leave this helper alone, not the test that called it. After a failed launch
    // the test body carries on, so its later failures may just be consequences of this one.
    ASSERT_TRUE(left ? player.Gloves->ShootLeftGlove(target, curvature)
                     : player.Gloves->ShootRightGlove(target, curvature));
    ASSERT_TRUE(FramesUntil([&] { return Glove(left).IsMoving(); }, 0.5f));
  }
  GloveLauncherBehaviour& Glove(bool left) { return left ? player.Left() : player.Right(); }
  // Read from the ragdoll's upper arm at the time of the call, so the answer moves with the body.
  // Tests that need the launch position have to store it before the body moves.
  glm::vec3 Shoulder(bool left) const {
    return (left ? player.Ragdoll->LeftUpperArm : player.Ragdoll->RightUpperArm)->Position();
  }
  float GloveDistanceFromShoulder(bool left) {
    return glm::distance(Glove(left).GetTransform().Position(), Shoulder(left));
  }
  // Seconds of game time until the glove is back (at most `maxSeconds`).
  float SecondsUntilHome(bool left, float maxSeconds = 3.f) {
    // A glove that never comes back makes this return roughly maxSeconds instead of failing. A
    // caller therefore has to compare the result with a smaller bound, as in 1.5 against the
    // default 3, or it will not notice a stuck glove.
    const double start = scene.GetTime().Now();
    FramesUntil([&] { return !Glove(left).IsMoving(); }, maxSeconds);
    return static_cast<float>(scene.GetTime().Now() - start);
  }
  // The enemy stands on the +Z axis, turned by 180 degrees so that it faces the player at the
  // origin side of the arena.
  GloveBoxer MakeEnemy(float distance) {
    return MakeBoxer({.Feet = {0.f, 0.f, distance}, .YawDegrees = 180.f, .Player = false});
  }
  // Creates the controller on the first call and hands out the same one afterwards. A test that
  // never calls it gets none from this fixture, while a test that loops can flip a setting between
  // rounds on the one instance.
  LevelController& Settings() {
    if (!settings)
      settings = &scene.CreateObject("Level Controller").AddComponent<LevelController>();
    return *settings;
  }
  // The box is 0.3 deep, so the face the glove meets lies 0.15 in front of the given centre: a
  // wall at z = 3 is struck at about 2.85. The layer decides how the glove answers, which is why
  // callers pass it in.
  SceneObject& MakeWall(const glm::vec3& center, const char* layer) {
    SceneObject& wall = scene.CreateObject("Wall");
    wall.SetLayer(Layer(layer));
    wall.GetTransform().SetPosition(center);
    wall.AddComponent<BoxCollider>().SetSize({4.f, 4.f, 0.3f});
    return wall;
  }

  GloveBoxer player;
  // Null until Settings() is first called. The scene holds the component; this is just a shortcut
  // to it.
  LevelController* settings = nullptr;
};

// --- The path ----------------------------------------------------------------------------------

struct PathCase {
  float distance;
  float curvature;
  bool biggerCurves;
  float sideways;  // of the middle point, along the throw's right
};

class GlovePathTest : public GloveFlightTest, public ::testing::WithParamInterface<PathCase> {};

// Calls Shoot directly and reads the spline points straight afterwards, without running a frame,
// so the whole path has to be laid out inside Shoot itself.
TEST_P(GlovePathTest, MiddlePointBendsWithCurvatureAndLength) {
  const PathCase c = GetParam();
  // The controller is created for the bigger-curves case alone. The other cases run without one
  // from this fixture and so also cover the launcher's default curve.
  if (c.biggerCurves) Settings().UseBiggerCurves = true;
  GloveLauncherBehaviour& glove = player.Left();
  player.Gloves->TakeOffLeftGlove();
  const glm::vec3 s = Shoulder(true);
  const glm::vec3 e = s + glm::vec3(0.f, 0.f, c.distance);  // straight ahead: right is +X
  glove.Shoot(e, c.curvature);

  const glm::vec3 middle = glove.SplineMiddle->GetTransform().Position();
  // For a length of 6.5 the ratio is 0.5, w is 0.55 and curvature 1 moves the middle by 0.77. At
  // 26 the ratio is clamped to 1, so curvature 0.5 gives 0.7. At length 0 the weight would still
  // be 0.1, but without a direction there is no right side to bend to, and the middle stays on the
  // shoulder.
  const glm::vec3 expected = (s + e) * 0.5f + glm::vec3(c.sideways, 0.f, 0.f);
  EXPECT_NEAR(middle.x, expected.x, 1e-4f);
  EXPECT_NEAR(middle.y, expected.y, 1e-4f);
  EXPECT_NEAR(middle.z, expected.z, 1e-4f);
  EXPECT_EQ(glove.SplineStart->GetTransform().Position(), s);
  EXPECT_EQ(glove.SplineEnd->GetTransform().Position(), e);
}

// w = lerp(0.1, 1, clamp01(length / 13)); the middle moves 1.4 x curvature x w to the right.
INSTANTIATE_TEST_SUITE_P(
    GloveCurvatures, GlovePathTest,
    ::testing::Values(PathCase{6.5f, -1.f, false, -1.4f * 0.55f},  // a left hook bends left
                      PathCase{6.5f, 1.f, false, 1.4f * 0.55f}, PathCase{6.5f, 0.f, false, 0.f},
                      PathCase{13.f, 1.f, false, 1.4f},
                      PathCase{26.f, 0.5f, false, 0.7f},  // no more bend past 13 units
                      PathCase{1.3f, 1.f, false, 1.4f * 0.19f},
                      PathCase{0.f, 1.f, false, 0.f},                     // no length, no direction
                      PathCase{6.5f, -1.f, true, -2.f * 1.4f * 0.55f}));  // bigger curves

TEST_F(GloveFlightTest, PathStartFollowsTheShoulderWhileTheEndStaysAtTheLaunchTarget) {
  Transform& mark = MakeMark({0.f, 1.5f, 20.f});
  Throw(true, &mark);
  // Stored after the launch and compared with exact equality later: the end is a position taken
  // once, not a link to the target's transform. Moving the mark by 5 units must not shift it at
  // all.
  const glm::vec3 end = player.Left().SplineEnd->GetTransform().Position();
  mark.SetPosition({5.f, 1.5f, 20.f});
  // Moves the body under the flying glove. The start point has to catch up within the following
  // frames, or the path home would lead to where the shoulder used to be.
  player.Root->GetTransform().Find("Boxer/Body")->Translate({1.f, 0.f, 0.f});
  Frames(3);
  EXPECT_EQ(player.Left().SplineEnd->GetTransform().Position(), end);
  EXPECT_NEAR(glm::distance(player.Left().SplineStart->GetTransform().Position(), Shoulder(true)),
              0.f, 1e-4f);
}

// --- Flight and return -------------------------------------------------------------------------

TEST_F(GloveFlightTest, CollidersAreOnOnlyWhileTheGloveFliesOutward) {
  Transform& mark = MakeMark({0.f, 1.5f, 30.f});
  Collider* collider = player.Left().Object().GetComponentInChildren<Collider>(true);
  Throw(true, &mark);
  bool sawOutward = false, sawHoming = false;
  while (player.Left().IsMoving()) {
    // The sign carries the direction: above zero the glove flies outward, at zero or below it is
    // being pulled home. The collider has to agree with it in every frame of the flight, including
    // the frame where the sign changes.
    const float velocity =
        player.Left().GetComponent<SplineForceMovementBehaviour>()->GetVelocity();
    EXPECT_EQ(collider->Object().ActiveSelf(), velocity > 0.f) << "velocity " << velocity;
    (velocity > 0.f ? sawOutward : sawHoming) = true;
    Frame();
    // Stops the loop if the glove never arrives. It is absolute scene time, so everything run
    // earlier in the test counts towards the 10 seconds as well.
    ASSERT_LT(scene.GetTime().Now(), 10.0);
  }
  EXPECT_TRUE(sawOutward);
  EXPECT_TRUE(sawHoming);

  Throw(true, &mark);
  EXPECT_TRUE(collider->Object().ActiveSelf()) << "every launch switches them on again";
}

TEST_F(GloveFlightTest, MissedThrowComesHomeByItselfStillCarryingItsDamage) {
  GloveEvents events(player.Left());
  player.Left().GetGlovePropertiesBehaviour()->SetBaseDamage(20.f);
  Transform& mark = MakeMark({0.f, 1.5f, 30.f});  // far beyond reach, nothing in the way
  Throw(true, &mark);
  // Read after the launch because the damage is rolled when the shot event is raised. With a base
  // of 20 the lower bound of 16 is four fifths of it.
  const float carried = player.Left().GetGlovePropertiesBehaviour()->Damage();
  EXPECT_GE(carried, 16.f);

  float farthest = 0.f;
  ASSERT_TRUE(FramesUntil(
      [&] {
        // Sampled before the check for arrival, so the outermost point is recorded whichever frame
        // it falls on.
        farthest = std::max(farthest, GloveDistanceFromShoulder(true));
        return !player.Left().IsMoving();
      },
      1.f))
      << "a full throw is home within a second";
  EXPECT_GT(farthest, 8.5f) << "the reach covers an enemy 8 units away";
  EXPECT_EQ(player.LeftHandSlot->CurrentProp(), player.Left().Prop.Get());
  EXPECT_FLOAT_EQ(player.Left().GetGlovePropertiesBehaviour()->Damage(), carried) << "a miss";
  // Damage() just reads what the glove carries, while GetDamage() is the handover. On a worn glove
  // the handover yields 0 and must not use up the carried value, which the next check confirms.
  EXPECT_FLOAT_EQ(player.Left().GetGlovePropertiesBehaviour()->GetDamage(100.f), 0.f)
      << "a worn glove hands out nothing, whatever it still carries";
  EXPECT_FLOAT_EQ(player.Left().GetGlovePropertiesBehaviour()->Damage(), carried);

  // Runs on well after the arrival, so that a second turn or a second arrival raised late would
  // still be counted.
  Frames(30);
  EXPECT_EQ(events.shot, 1);
  EXPECT_EQ(events.startReturning, 1) << "turned back once: by its own speed";
  EXPECT_EQ(events.returned, 1) << "one arrival per throw";
}

TEST_F(GloveFlightTest, HomingGloveFliesAllTheWayToTheShoulder) {
  // Covers both ways of turning back: the walls at 3 and 6 are struck, while the one at 30 is out
  // of reach and the glove turns by its own speed.
  for (float distance : {3.f, 6.f, 30.f}) {
    SCOPED_TRACE(distance);
    SceneObject& wall = MakeWall({0.f, 1.5f, distance}, "Floor");
    Frames(2);
    Transform& mark = MakeMark({0.f, 1.5f, 40.f});
    Throw(true, &mark);
    ASSERT_TRUE(FramesUntil([&] { return player.Left().IsReturning(); }, 1.f));
    SplineForceMovementBehaviour& mover =
        *player.Left().GetComponent<SplineForceMovementBehaviour>();
    // Distance and speed are both taken before the frame is run. When the loop ends they still
    // describe the last frame in flight, which shows whether the glove really flew up to the
    // shoulder or was snapped into the hand from farther away.
    float lastDistance = GloveDistanceFromShoulder(true), lastSpeed = 0.f;
    while (player.Left().IsMoving()) {
      lastDistance = GloveDistanceFromShoulder(true);
      lastSpeed = std::abs(mover.GetVelocity());
      Frame();
      ASSERT_LT(scene.GetTime().Now(), 10.0);
    }
    // The last frame before the hand takes it back, the glove was one step's flight out at most.
    EXPECT_LT(lastDistance, lastSpeed * kStep + 0.5f);
    // The wall has to go before the next round, since a nearer wall left standing would stop the
    // glove short of the next one.
    scene.Destroy(wall);
    Frame();
  }
}

TEST_F(GloveFlightTest, ReturnGloveTwiceInOneThrowActsOnce) {
  GloveEvents events(player.Left());
  Transform& mark = MakeMark({0.f, 1.5f, 30.f});
  Throw(true, &mark);
  // The first call turns the glove. The second one, and the delayed one made while the glove is
  // already returning, must not raise the start of the return again.
  player.Left().ReturnGlove();
  player.Left().ReturnGlove();
  player.Left().ReturnGloveDelayed(0.05f);
  EXPECT_TRUE(player.Left().IsReturning());
  EXPECT_LT(SecondsUntilHome(true), 1.f);
  EXPECT_EQ(events.startReturning, 1);
}

struct StuckCase {
  // Becomes the suffix of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* name;
  glm::vec3 offset;  // of the target from the shoulder
  float curvature;
};

class GloveNeverStuckTest : public GloveFlightTest,
                            public ::testing::WithParamInterface<StuckCase> {};

TEST_P(GloveNeverStuckTest, EveryThrowComesHome) {
  const StuckCase c = GetParam();
  MakeWall({0.f, 1.5f, -3.f}, "Environment");  // behind the boxer
  GloveEvents events(player.Right());
  // The target is placed relative to the right shoulder, so an offset of zero gives a path with no
  // length at all. That glove must still finish its throw and arrive like the others.
  Transform& mark = MakeMark(Shoulder(false) + c.offset);
  Throw(false, &mark, c.curvature);
  // The helper gives up at 3 seconds, so a stuck glove returns about 3 and fails this bound.
  EXPECT_LT(SecondsUntilHome(false), 1.5f);
  EXPECT_FALSE(player.Right().IsMoving());
  EXPECT_EQ(player.RightHandSlot->CurrentProp(), player.Right().Prop.Get());
  Frames(10);
  EXPECT_EQ(events.returned, 1);
}

INSTANTIATE_TEST_SUITE_P(GloveTargets, GloveNeverStuckTest,
                         ::testing::Values(StuckCase{"AtTheShoulder", {0.f, 0.f, 0.f}, 0.f},
                                           StuckCase{"HalfAUnitAhead", {0.f, 0.f, 0.5f}, 1.f},
                                           StuckCase{"FarAhead", {0.f, 0.f, 60.f}, -1.f},
                                           StuckCase{"IntoTheWallBehind", {0.f, 0.f, -6.f}, 0.f},
                                           StuckCase{"IntoTheFloor", {0.f, -3.f, 2.f}, 1.f},
                                           StuckCase{"StraightUp", {0.f, 20.f, 0.f}, 0.f},
                                           StuckCase{"SidewaysHook", {8.f, 0.f, 1.f}, -1.f}),
                         [](const ::testing::TestParamInfo<StuckCase>& info) {
                           return info.param.name;
                         });

// --- Striking ----------------------------------------------------------------------------------

TEST_F(GloveFlightTest, BlowHandsItsDamageOverOnceAndTurnsTheGloveBack) {
  // All three distances lie within the 8.5 units that a missed throw is shown to exceed, so a blow
  // is due in each round.
  for (float distance : {4.f, 6.f, 8.f}) {
    SCOPED_TRACE(distance);
    GloveBoxer enemy = MakeEnemy(distance);
    Frame();
    GlovePropertiesBehaviour& properties = *player.Left().GetGlovePropertiesBehaviour();
    properties.SetBaseDamage(25.f);
    const float before = enemy.Health->CurrentHealth();
    Throw(true, &enemy.Chest->GetTransform());
    // Has to be read between launch and contact: before the launch the roll has not been made, and
    // after the blow the value is 0.
    const float carried = properties.Damage();
    ASSERT_GT(carried, 0.f);

    ASSERT_TRUE(FramesUntil([&] { return player.Left().IsReturning(); }, 1.f));
    EXPECT_FLOAT_EQ(enemy.Health->CurrentHealth(), before - carried);
    EXPECT_FLOAT_EQ(properties.Damage(), 0.f);
    EXPECT_FLOAT_EQ(properties.GetDamage(enemy.Health->MaxHealth()), 0.f)
        << "a second contact in the same throw hands out nothing";
    EXPECT_LT(SecondsUntilHome(true), 1.f);
    EXPECT_FLOAT_EQ(enemy.Health->CurrentHealth(), before - carried) << "once per throw";
    // Clears the way for the next enemy, which stands farther out on the same line and would
    // otherwise be shielded by this one.
    enemy.Boxer->DestroyBoxer();
    Frame();
  }
}

TEST_F(GloveFlightTest, DamageIsAWholeShareOfTheBaseDamage) {
  GlovePropertiesBehaviour& properties = *player.Left().GetGlovePropertiesBehaviour();
  // The bounds fit a factor between 0.8 and 1.2 with the fraction cut off: 16 x 0.8 = 12.8 becomes
  // 12, and 16 x 1.2 = 19.2 becomes 19.
  properties.SetBaseDamage(16.f);
  std::set<float> seen;
  for (int i = 0; i < 300; ++i) {
    // Raising the event by hand makes the roll without any flight, so 300 samples cost no frames.
    // The range 12 to 19 holds 8 whole values, and at least 5 of them have to turn up.
    player.Left().OnGloveShot.Raise();  // the roll of one throw
    const float damage = properties.Damage();
    EXPECT_EQ(damage, std::trunc(damage));
    EXPECT_GE(damage, 12.f);
    EXPECT_LE(damage, 19.f);
    seen.insert(damage);
  }
  EXPECT_GE(seen.size(), 5u) << "the roll varies";
}

TEST_F(GloveFlightTest, StillScenerySendsTheGloveBackAMomentLaterExceptInCrowdLevels) {
  for (bool crowd : {false, true}) {
    SCOPED_TRACE(crowd ? "crowd level" : "regular level");
    Settings().UseCrowdLevels = crowd;
    SceneObject& wall = MakeWall({0.f, 1.5f, 3.f}, "Environment");
    Frames(2);
    Transform& mark = MakeMark({0.f, 1.5f, 30.f});
    Throw(true, &mark);
    // 2.5 units is a little short of the wall, so the time noted next stands for the contact. From
    // there a regular level must turn the glove between 0.06 and 0.15 seconds later, and a crowd
    // level must not turn it in that window.
    ASSERT_TRUE(FramesUntil([&] { return GloveDistanceFromShoulder(true) > 2.5f; }, 0.5f));
    const double contact = scene.GetTime().Now();
    const bool returned = FramesUntil([&] { return player.Left().IsReturning(); }, 0.15f);
    if (crowd) {
      EXPECT_FALSE(returned);
    } else {
      ASSERT_TRUE(returned);
      EXPECT_GE(scene.GetTime().Now() - contact, 0.06) << "not at once";
    }
    EXPECT_LT(SecondsUntilHome(true), 1.5f);
    scene.Destroy(wall);
    Frame();
  }
}

struct CrowdCase {
  // The reports are taken off an allowance of 3 per throw. {1, 1} leaves 1 and the glove flies on;
  // {1, 1, 1}, {1, 2} and {3} all bring it to 0 and turn it back.
  std::vector<int> reports;  // what each figure on the way reports
  bool turnsBack;
};

class GloveCrowdTest : public GloveFlightTest, public ::testing::WithParamInterface<CrowdCase> {};

TEST_P(GloveCrowdTest, ThirdCrowdEnemyOfAThrowTurnsTheGloveBack) {
  const CrowdCase c = GetParam();
  std::vector<StubCrowdEnemy*> figures;
  for (std::size_t i = 0; i < c.reports.size(); ++i) {
    SceneObject& figure = scene.CreateObject("Crowd Enemy");
    figure.SetLayer(Layer("SimpleEnemy"));
    // The figures stand in a row at 2, 3, 4 units from the shoulder, so they are met in the order
    // of the reports.
    figure.GetTransform().SetPosition(Shoulder(true) + glm::vec3(0.f, 0.f, 2.f + i));
    auto& sphere = figure.AddComponent<SphereCollider>();
    sphere.SetRadius(0.4f);
    // A trigger lets the glove pass through. A solid collider would be a strike and could turn the
    // glove back by itself, hiding the effect of the count.
    sphere.SetTrigger(true);
    auto& stub = figure.AddComponent<StubCrowdEnemy>();
    stub.Reports = c.reports[i];
    figures.push_back(&stub);
  }
  Frame();
  Transform& mark = MakeMark(Shoulder(true) + glm::vec3(0.f, 0.f, 30.f));
  Throw(true, &mark);
  // Waits for the last figure and then checks without another frame: the decision has to be made
  // within the report itself.
  ASSERT_TRUE(FramesUntil([&] { return figures.back()->KnockedOver; }, 0.5f));
  EXPECT_EQ(player.Left().IsReturning(), c.turnsBack);
  EXPECT_LT(SecondsUntilHome(true), 1.5f);
}

INSTANTIATE_TEST_SUITE_P(GloveFigures, GloveCrowdTest,
                         ::testing::Values(CrowdCase{{1, 1}, false}, CrowdCase{{1, 1, 1}, true},
                                           CrowdCase{{1, 2}, true}, CrowdCase{{3}, true}));

TEST_F(GloveFlightTest, EveryThrowMayKnockOverItsOwnCrowd) {
  Transform& mark = MakeMark({0.f, 1.5f, 30.f});
  Throw(true, &mark);
  // Takes 2 of the 3 in one call without any figure in the scene. The 1 left over must not carry
  // into the next throw, which starts from 3 again.
  player.Left().TryToReturnAfterHittingSimpleEnemies(2);
  EXPECT_EQ(player.Left().SimpleEnemiesLeftToHit(), 1);
  SecondsUntilHome(true);
  Throw(true, &mark);
  EXPECT_EQ(player.Left().SimpleEnemiesLeftToHit(), 3);
}

TEST_F(GloveFlightTest, PerfectThrowPloughsThroughBoxersAndComesBackByItsSpeed) {
  GloveBoxer enemy = MakeEnemy(4.f);
  Frame();
  player.Left().GetGlovePropertiesBehaviour()->SetBaseDamage(25.f);
  const float before = enemy.Health->CurrentHealth();
  // Has to be called before the throw, as it marks the next shot. Both the launcher's flag and the
  // one in the properties are expected to be cleared once that glove is home.
  player.Left().MakePerfectShot();
  EXPECT_TRUE(player.Left().GetGlovePropertiesBehaviour()->NextShotIsPerfect);
  Throw(true, &enemy.Chest->GetTransform());
  SplineForceMovementBehaviour& mover = *player.Left().GetComponent<SplineForceMovementBehaviour>();
  ASSERT_TRUE(FramesUntil([&] { return player.Left().IsReturning(); }, 1.f));
  EXPECT_LE(mover.GetVelocity(), 0.f) << "turned back by its own speed, not by the blow";
  EXPECT_LT(enemy.Health->CurrentHealth(), before) << "the blow still counts";
  SecondsUntilHome(true);
  EXPECT_FALSE(player.Left().IsPerfectShot());
  EXPECT_FALSE(player.Left().GetGlovePropertiesBehaviour()->NextShotIsPerfect);
}

TEST_F(GloveFlightTest, BoxersDeathForcesTheGloveHomeEmptyHanded) {
  GloveEvents events(player.Left());
  Transform& mark = MakeMark({0.f, 1.5f, 30.f});
  Throw(true, &mark);
  Frames(5);
  Collider* collider = player.Left().Object().GetComponentInChildren<Collider>(true);
  // UpdateHealth takes a change, not a new value, so the negated current health brings it to
  // exactly zero. The checks that follow run without a frame in between: the forced return happens
  // inside this call.
  player.Health->UpdateHealth(-player.Health->CurrentHealth());
  EXPECT_FALSE(player.Left().IsMoving());
  EXPECT_EQ(events.returned, 1);
  // Unlike a miss, which keeps its damage, a throw cut off by death loses it.
  EXPECT_FLOAT_EQ(player.Left().GetGlovePropertiesBehaviour()->Damage(), 0.f);
  EXPECT_TRUE(collider->Object().ActiveSelf());
  EXPECT_FALSE(player.LeftHandSlot->HasProp()) << "a dead boxer cannot take it on";
  Frames(20);
  EXPECT_EQ(events.returned, 1);
}

// --- Effects -----------------------------------------------------------------------------------

TEST_F(GloveFlightTest, BlowFreezesTimeForFiveFramesWhenTheKindHasHitSparks) {
  // Declared outside the loop because the glove kind keeps a pointer to it, so it must outlive the
  // throws that use it.
  const ObjectTemplate sparks{"Sparks", [](SceneObject& root) {
                                auto& system = root.AddComponent<ParticleSystem>();
                                system.Looping = false;
                                system.PlayOnAwake = false;
                                system.Duration = 0.2f;
                              }};
  for (bool withSparks : {true, false}) {
    SCOPED_TRACE(withSparks ? "with hit sparks" : "without hit sparks");
    Settings().UseCameraFreeze = true;
    // A copy of the arena's glove kind, so that setting the particles here does not change the
    // kind the other gloves may share.
    auto kind = std::make_shared<GloveProperties>(*gloves);
    kind->HitParticles = withSparks ? &sparks : nullptr;
    player.Left().GetGlovePropertiesBehaviour()->GloveProperties = kind;
    SceneObject& wall = MakeWall({0.f, 1.5f, 3.f}, "Floor");
    Frames(2);
    Transform& mark = MakeMark({0.f, 1.5f, 30.f});
    Throw(true, &mark);
    ASSERT_TRUE(FramesUntil([&] { return player.Left().IsReturning(); }, 0.5f));
    // From the frame of the blow on.
    std::vector<float> scales = {scene.GetTime().TimeScale()};
    for (int i = 0; i < 6; ++i) {
      Frame();
      scales.push_back(scene.GetTime().TimeScale());
    }
    const std::vector<float> frozen = {0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 1.f, 1.f};
    if (withSparks) {
      EXPECT_EQ(scales, frozen);
      std::vector<SceneObject*> made;
      for (ParticleSystem* system : scene.FindComponents<ParticleSystem>())
        made.push_back(&system->Object());
      ASSERT_EQ(made.size(), 1u);
      EXPECT_EQ(made[0]->GetTransform().LocalScale(), glm::vec3(0.2f));
      EXPECT_NEAR(made[0]->GetTransform().Position().z, 3.f - 0.15f, 0.2f) << "at the contact";
    } else {
      // Camera freeze is switched on in this round too, so the normal speed throughout shows that
      // the setting alone does not freeze time.
      EXPECT_EQ(scales, std::vector<float>(7, 1.f));
    }
    SecondsUntilHome(true);
    scene.Destroy(wall);
    Frame();
  }
}

TEST_F(GloveFlightTest, FirstArmShowsOnlyDuringAThrowUnlessThePolishSwitchIsOn) {
  Transform& mark = MakeMark({0.f, 1.5f, 30.f});
  GloveLauncherBehaviour& glove = player.Left();
  SceneObject& first = glove.armGenerator->Object();
  SceneObject& second = glove.armGeneratorNew->Object();
  EXPECT_FALSE(first.GetTransform().IsChildOf(glove.GetTransform()))
      << "the first arm leaves the glove on its first frame";
  EXPECT_FALSE(glove.Spline->GetTransform().IsChildOf(glove.GetTransform()));

  Throw(true, &mark);
  EXPECT_TRUE(first.ActiveSelf());
  EXPECT_FALSE(second.ActiveSelf());
  SecondsUntilHome(true);
  EXPECT_FALSE(first.ActiveSelf());

  // Takes effect without a frame. The second arm appears while the glove is still at rest, whereas
  // the first arm is hidden between throws.
  PolishABTest::SetEnabled(scene, true);
  EXPECT_TRUE(second.ActiveSelf());
  Throw(true, &mark);
  EXPECT_FALSE(first.ActiveSelf());
  EXPECT_TRUE(glove.armGeneratorNew->IsMoving);
  SecondsUntilHome(true);
  EXPECT_FALSE(glove.armGeneratorNew->IsMoving);

  PolishABTest::SetEnabled(scene, false);
  EXPECT_FALSE(second.ActiveSelf());
}

// The switch flips in the middle of throws: the launcher puts the arm it was driving away at
// once (hidden, out of the throw) and drives the other one from then on.
TEST_F(GloveFlightTest, FlippingThePolishSwitchMidThrowSwapsTheArmTheLauncherDrives) {
  Transform& mark = MakeMark({0.f, 1.5f, 30.f});
  GloveLauncherBehaviour& glove = player.Left();
  GloveArmSplineBehaviour& first = *glove.armGenerator;
  GloveArmSplineBehaviourNew& second = *glove.armGeneratorNew;
  // Generic because the two arms are of different classes that both have a SplineEnd.
  const auto tip = [](const auto& arm) { return arm.SplineEnd->GetTransform().Position(); };
  const auto followsGlove = [&](const auto& arm) {
    return glm::distance(tip(arm), glove.GetTransform().Position()) < 1e-3f;
  };
  EXPECT_EQ(glove.Arm(), &first);

  Throw(true, &mark);
  Frames(3);
  ASSERT_TRUE(glove.IsMoving());
  EXPECT_TRUE(first.Object().ActiveSelf());
  EXPECT_TRUE(followsGlove(first));

  PolishABTest::SetEnabled(scene, true);
  EXPECT_EQ(glove.Arm(), &second);
  EXPECT_FALSE(first.Object().ActiveSelf());
  EXPECT_TRUE(second.Object().ActiveSelf());
  EXPECT_FALSE(second.IsMoving) << "the chosen arm joins the next throw";
  // The tip is stored and must be exactly the same three frames later. The glove has to be still
  // in flight at that point, or a motionless tip would prove nothing.
  const glm::vec3 dropped = tip(first);
  Frames(3);
  ASSERT_TRUE(glove.IsMoving());
  EXPECT_EQ(tip(first), dropped) << "the first arm is no longer driven";
  SecondsUntilHome(true);

  Throw(true, &mark);
  Frames(5);
  ASSERT_TRUE(glove.IsMoving());
  EXPECT_TRUE(second.IsMoving);
  EXPECT_FALSE(first.Object().ActiveSelf());
  EXPECT_GT(second.Transition(), 0.f) << "its ManualUpdate runs every frame";

  // The way back is not symmetrical: the first arm is driven again at once, so its tip follows the
  // glove, but it stays hidden until the next launch shows it.
  PolishABTest::SetEnabled(scene, false);
  EXPECT_EQ(glove.Arm(), &first);
  EXPECT_FALSE(second.Object().ActiveSelf());
  EXPECT_FALSE(second.IsMoving);
  const float transition = second.Transition();
  Frames(3);
  ASSERT_TRUE(glove.IsMoving());
  EXPECT_EQ(second.Transition(), transition) << "the arm put away gets no more updates";
  EXPECT_TRUE(followsGlove(first)) << "driven again, though shown only from the next throw";
  EXPECT_FALSE(first.Object().ActiveSelf());
  SecondsUntilHome(true);
  Throw(true, &mark);
  EXPECT_TRUE(first.Object().ActiveSelf());
}

TEST_F(GloveFlightTest, AGloveTurnedOffCatchesUpWithTheSwitchWhenTurnedOn) {
  GloveLauncherBehaviour& glove = player.Left();
  // Turned off before the switch changes, so the glove misses the change and keeps its old arm. It
  // has to look the switch up again when it is turned on.
  player.Gloves->TurnOnGloves(false);
  PolishABTest::SetEnabled(scene, true);
  EXPECT_EQ(glove.Arm(), glove.armGenerator.Get()) << "off, it does not hear the switch";
  player.Gloves->TurnOnGloves(true);
  EXPECT_EQ(glove.Arm(), glove.armGeneratorNew.Get());
  EXPECT_TRUE(glove.armGeneratorNew->Object().ActiveSelf());
}

// Does not use the fixture, whose constructor has already built a boxer. Here the switch has to be
// on before the boxer exists, to cover the choice made at creation rather than the reaction to a
// change.
TEST(GloveArmChoiceTest, AGloveMadeWithTheSwitchOnDrivesTheSecondArm) {
  GloveArena arena;
  PolishABTest::SetEnabled(arena.scene, true);
  GloveBoxer boxer = arena.MakeBoxer();
  arena.Frame();
  GloveLauncherBehaviour& glove = boxer.Left();
  EXPECT_EQ(glove.Arm(), glove.armGeneratorNew.Get());
  EXPECT_TRUE(glove.armGeneratorNew->Object().ActiveSelf());
  EXPECT_FALSE(glove.armGenerator->Object().ActiveSelf());
  ASSERT_TRUE(boxer.Gloves->ShootLeftGlove(&arena.MakeMark({0.f, 1.5f, 30.f}), 0.f));
  ASSERT_TRUE(arena.FramesUntil([&] { return glove.IsMoving(); }, 0.5f));
  EXPECT_TRUE(glove.armGeneratorNew->IsMoving);
  EXPECT_FALSE(glove.armGenerator->Object().ActiveSelf());
}

TEST(ArmTrackerTest, GloveHandsItsArmTrackerToTheSecondArm) {
  GloveArena arena;
  GloveBoxer boxer = arena.MakeBoxer();
  // Both sides are checked, so left and right trackers swapped by mistake would show up.
  EXPECT_EQ(boxer.Left().armGeneratorNew->ArmTracker.Get(), boxer.LeftArm);
  EXPECT_EQ(boxer.Right().armGeneratorNew->ArmTracker.Get(), boxer.RightArm);
  EXPECT_EQ(boxer.LeftArm->UpperArm, boxer.Ragdoll->LeftUpperArm);
}

struct VibrationCase {
  bool newHaptic;
  // Selection is a lower bound because the old haptics tick for as long as the flight lasts; the
  // other two counts are exact.
  std::size_t success, selectionAtLeast, heavy;
};

class GloveVibrationTest : public GloveFlightTest,
                           public ::testing::WithParamInterface<VibrationCase> {};

TEST_P(GloveVibrationTest, PlayersGloveTapsAtLaunchAndOnAStrike) {
  const VibrationCase c = GetParam();
  Settings().UseNewHaptic = c.newHaptic;
  auto& haptics = scene.AddModule<HapticsModule>(scene, std::make_unique<HapticsDevice>());
  // With no minimum gap the manager does not drop taps that follow closely on one another, so the
  // counts reflect what the glove asked for.
  scene.CreateObject("Haptic Manager").AddComponent<HapticManager>().minTimeBetweenHaptic = 0.f;
  player.Left().Object().AddComponent<GloveVibrationBehaviour>();
  // Gives the throw something to strike, which accounts for the single heavy tap expected in both
  // cases.
  MakeWall({0.f, 1.5f, 4.f}, "Floor");
  Frames(2);
  Transform& mark = MakeMark({0.f, 1.5f, 30.f});
  Throw(true, &mark);
  SecondsUntilHome(true);
  Frames(10);
  const HapticsDevice& device = haptics.Device();
  EXPECT_EQ(device.CountOf(HapticKind::Success), c.success);
  EXPECT_GE(device.CountOf(HapticKind::Selection), c.selectionAtLeast);
  EXPECT_EQ(device.CountOf(HapticKind::HeavyImpact), c.heavy);
}

// Old haptics: success at launch and return, a selection tick every 0.1 s of flight. New
// haptics: one selection at launch. Both: a heavy tap on the strike.
INSTANTIATE_TEST_SUITE_P(GloveHaptics, GloveVibrationTest,
                         ::testing::Values(VibrationCase{false, 2, 2, 1},
                                           VibrationCase{true, 0, 1, 1}));

TEST_F(GloveFlightTest, NewHapticSelectionIsTheOnlyTapOfAMiss) {
  Settings().UseNewHaptic = true;
  auto& haptics = scene.AddModule<HapticsModule>(scene, std::make_unique<HapticsDevice>());
  scene.CreateObject("Haptic Manager").AddComponent<HapticManager>();
  player.Left().Object().AddComponent<GloveVibrationBehaviour>();
  Frame();
  Transform& mark = MakeMark({0.f, 1.5f, 30.f});
  Throw(true, &mark);
  SecondsUntilHome(true);
  // Counts every Play call whatever its kind. Together with the next check it shows that the one
  // tap is the selection, with nothing added at the turn or on arrival.
  EXPECT_EQ(haptics.Device().CountOf(HapticCall::Play), 1u);
  EXPECT_EQ(haptics.Device().CountOf(HapticKind::Selection), 1u);
}

}  // namespace
}  // namespace sj
