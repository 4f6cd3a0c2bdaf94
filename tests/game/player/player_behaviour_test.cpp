// The player controller driven by touches on a real joystick: the swing value and the punch it
// picks, the 0.4 s gesture window, backflips and the dead band of release directions, walking
// relative to the follow camera, the target refresh after punches, hits and misses, upgrades,
// death and revive, and touches only while the arena part runs.
#include "game/player/player_behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/boxers/boxer_scaler_behaviour.h"
#include "game/camera/third_person_camera_behaviour.h"
#include "game/levels/level_controller.h"
#include "game/core/level_manager.h"
#include "game/core/score_manager.h"
#include "game/core/target_list_part.h"
#include "game/economy/incremental_manager.h"
#include "game/screens/tutorial_panel.h"
#include "game/boxers/gloves/gloves_test_support.h"
#include "platform/input/input.h"
#include "platform/ui/joystick.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace sj {
namespace {

using testing_support::GloveArena;
using testing_support::GloveBoxer;
using testing_support::GloveBoxerOptions;

constexpr float kFrame = 1.f / 60.f;
// The finger goes down here, inside the joystick's area (the lower half of a 1080 x 1920 screen,
// where a canvas unit is one pixel). The floating joystick's background (radius 150) jumps here.
constexpr glm::vec2 kStart{500.f, 300.f};
constexpr float kRadius = 150.f;

// The level's joystick, with a way to pin the direction it reports at release.
class TestJoystick : public Joystick {
 public:
  void PinInput(glm::vec2 value) { input = value; }
};

// Whether a line ends in exactly "Swing Value: <value>".
bool LoggedSwing(const LogCapture& capture, const std::string& value) {
  const std::string wanted = "Swing Value: " + value;
  for (const std::string& line : capture.Lines())
    if (line.size() >= wanted.size() &&
        line.compare(line.size() - wanted.size(), wanted.size(), wanted) == 0)
      return true;
  return false;
}

enum class Glove { None, Left, Right };

const char* GloveName(Glove glove) {
  switch (glove) {
    case Glove::None: return "none";
    case Glove::Left: return "left";
    case Glove::Right: return "right";
  }
  return "?";
}

// A player boxer with real gloves, a camera rig turned 90 degrees to the right, in a running arena
// part with one aim point 5 m ahead, a level manager in Playing and a floating joystick.
class PlayerWorld : public GloveArena {
 public:
  explicit PlayerWorld(bool startPart = true, ScreenInfo screen = {1080, 1920, 160.f})
      : capture(scene.GetLog()) {
    Screen(scene) = screen;
    UiSystem::Ensure(scene);
    canvas = &scene.CreateObject("Canvas").AddComponent<UiCanvas>();
    joystick = &CreateJoystick<TestJoystick>(scene, canvas->GetTransform());
    joystick->SetMode(JoystickMode::Floating);
    levels = &scene.CreateObject("Level Manager").AddComponent<LevelManager>();
    economy = &scene.CreateObject("Incremental Manager").AddComponent<IncrementalManager>();
    controller = &scene.CreateObject("Level Controller").AddComponent<LevelController>();

    boxer = MakeBoxer({.PrepareGloves = false});
    SceneObject& pivot = scene.CreateObject("Camera Pivot", &boxer.Root->GetTransform());
    rig = &pivot.AddComponent<ThirdPersonCameraBehaviour>();
    SceneObject& follow = scene.CreateObject("Follow Camera", &pivot.GetTransform());
    follow.GetTransform().SetLocalRotation(EulerDegrees({0.f, 90.f, 0.f}));
    rig->FollowCamera = &follow;

    part = &scene.CreateObject("Arena Part").AddComponent<TargetListPart>();
    player = &boxer.Boxer->Object().AddComponent<PlayerBehaviour>();
    part->Player = player;
    enemyHead = &MakeMark({0.f, 1.5f, 5.f});
    part->AddTarget(*enemyHead);
    player->Initialize(part);
    Step();  // the level manager's first frame: NotPlaying
    levels->StartLevel();
    if (startPart) part->OnPartStart.Raise();
    Step();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.RunFrame(kFrame);
  }
  void Send(PointerPhase phase, glm::vec2 at) {
    Input(scene).Inject({0, at, phase});
    Step();
  }

  // Touch-down at `start`, one frame at each sway x (at the start height), a frame at the
  // release point, then touch-up there: 3 + sway frames, well inside the gesture window.
  void Flick(const std::vector<float>& swayX, glm::vec2 release, glm::vec2 start = kStart) {
    Send(PointerPhase::Down, start);
    for (float x : swayX) Send(PointerPhase::Move, {x, start.y});
    Send(PointerPhase::Move, release);
    Send(PointerPhase::Up, release);
  }
  void FlickUp(const std::vector<float>& swayX, float startX = kStart.x) {
    const glm::vec2 start{startX, kStart.y};
    Flick(swayX, start + glm::vec2(0.f, 120.f), start);
  }

  // Runs until a glove flies (the punch clip's impact frame), at most half a second.
  Glove LaunchedGlove() {
    for (int i = 0; i < 30; ++i) {
      if (boxer.Left().IsMoving()) return Glove::Left;
      if (boxer.Right().IsMoving()) return Glove::Right;
      Step();
    }
    return Glove::None;
  }

  TutorialPanel& MakeTutorial(TutorialState state) {
    SceneObject& object = scene.CreateObject("Tutorial", &canvas->GetTransform());
    EnsureUiRect(object).Stretch();
    auto& tutorial = object.AddComponent<TutorialPanel>();
    tutorial.State = state;
    return tutorial;
  }

  LogCapture capture;
  UiCanvas* canvas = nullptr;
  TestJoystick* joystick = nullptr;
  LevelManager* levels = nullptr;
  IncrementalManager* economy = nullptr;
  LevelController* controller = nullptr;
  GloveBoxer boxer;
  ThirdPersonCameraBehaviour* rig = nullptr;
  TargetListPart* part = nullptr;
  PlayerBehaviour* player = nullptr;
  Transform* enemyHead = nullptr;
};

// --- Punches -------------------------------------------------------------------------------------

enum class Kind { LeftHook, RightHook, Straight };

TutorialState WaitingFor(Kind kind) {
  switch (kind) {
    case Kind::LeftHook: return TutorialState::WaitingForLeftPunch;
    case Kind::RightHook: return TutorialState::WaitingForRightPunch;
    case Kind::Straight: return TutorialState::WaitingForStraightPunch;
  }
  return TutorialState::Complete;
}

// Sways on the world's 1080 x 1920 screen, where the full curve is 800 px and a hook starts at
// 160 px (400 and 80 px of the default 540-pixel-wide window).
struct SwingCase {
  const char* name;
  std::vector<float> swayX;  // pointer x while the finger is down
  float swing;
  std::string logged;
  Glove first;
  Kind kind;
  float startX = kStart.x;  // where the finger lands
};

const std::vector<SwingCase>& SwingCases() {
  static const std::vector<SwingCase> cases = {
      {"sway 400 left and back: left hook",
       {100.f, 300.f, 500.f},
       -0.5f,
       "-0.5",
       Glove::Left,
       Kind::LeftHook},
      {"sway 120 right: straight, right glove first",
       {620.f},
       0.15f,
       "0.15",
       Glove::Right,
       Kind::Straight},
      {"no sway: the tie goes right, straight", {}, 0.f, "0", Glove::Right, Kind::Straight},
      {"sway exactly 160 right: a hook", {660.f}, 0.2f, "0.2", Glove::Right, Kind::RightHook},
      {"sway exactly 160 left: a hook", {340.f}, -0.2f, "-0.2", Glove::Left, Kind::LeftHook},
      {"sway 120 left: straight, left glove first",
       {380.f},
       -0.15f,
       "-0.15",
       Glove::Left,
       Kind::Straight},
      {"far left is clamped", {20.f}, -1.f, "-1", Glove::Left, Kind::LeftHook, 900.f},
      {"far right is clamped", {1000.f}, 1.f, "1", Glove::Right, Kind::RightHook, 100.f},
      {"both ways: the larger sway wins",
       {300.f, 800.f},
       0.375f,
       "0.375",
       Glove::Right,
       Kind::RightHook},
  };
  return cases;
}

TEST(PlayerPunchTest, SwaySetsTheSwingValueAndTheGloveThatGoesFirst) {
  for (const SwingCase& c : SwingCases()) {
    SCOPED_TRACE(c.name);
    PlayerWorld world;
    world.FlickUp(c.swayX, c.startX);
    EXPECT_TRUE(LoggedSwing(world.capture, c.logged));
    EXPECT_EQ(GloveName(world.LaunchedGlove()), std::string(GloveName(c.first)));
    EXPECT_FLOAT_EQ(world.boxer.Gloves->Offset(), c.swing);
  }
}

// On level 1 the tutorial lets exactly one kind of punch through: the one its step waits for.
TEST(PlayerPunchTest, EachSwingIsTheKindOfPunchTheTutorialGatesAskAbout) {
  const Kind kinds[] = {Kind::LeftHook, Kind::RightHook, Kind::Straight};
  for (const SwingCase& c : SwingCases()) {
    for (Kind waiting : kinds) {
      SCOPED_TRACE(std::string(c.name) + ", tutorial waits for kind " +
                   std::to_string(static_cast<int>(waiting)));
      PlayerWorld world;
      ASSERT_EQ(world.levels->Level(), 1);
      TutorialPanel& tutorial = world.MakeTutorial(WaitingFor(waiting));
      world.FlickUp(c.swayX, c.startX);
      const bool allowed = waiting == c.kind;
      EXPECT_EQ(GloveName(world.LaunchedGlove()),
                std::string(GloveName(allowed ? c.first : Glove::None)));
      EXPECT_EQ(tutorial.State, allowed ? TutorialState::ActionPerformed : WaitingFor(waiting));
    }
  }
}

// A right-side straight punch tells the tutorial of a right punch and of a straight punch.
TEST(PlayerPunchTest, RightSideStraightPunchReportsBothRightAndStraight) {
  for (TutorialState waiting :
       {TutorialState::WaitingForRightPunch, TutorialState::WaitingForStraightPunch}) {
    PlayerWorld world;
    world.levels->GoToLevelImmediate(2);  // every action allowed, the steps still listen
    TutorialPanel& tutorial = world.MakeTutorial(waiting);
    world.FlickUp({});
    EXPECT_EQ(world.LaunchedGlove(), Glove::Right);
    EXPECT_EQ(tutorial.State, TutorialState::ActionPerformed);
  }
}

TEST(PlayerPunchTest, BusyGloveHandsThePunchToTheOtherOne) {
  PlayerWorld world;
  world.FlickUp({100.f, 500.f});
  ASSERT_EQ(world.LaunchedGlove(), Glove::Left);
  world.FlickUp({100.f, 500.f});
  EXPECT_TRUE(world.FramesUntil([&] { return world.boxer.Right().IsMoving(); }, 0.3f));
  EXPECT_TRUE(world.boxer.Left().IsMoving());  // still out
  EXPECT_FLOAT_EQ(world.boxer.Gloves->Offset(), -0.5f);
}

// --- Screens of every size -----------------------------------------------------------------------

// A sway of one share of the screen's shorter side is one punch on a small phone, the default
// window, a large phone and a tablet.
struct ScreenSwayCase {
  ScreenInfo screen;
  float share;  // sideways sway over the shorter side; negative: to the left
  Kind kind;
};

std::vector<ScreenSwayCase> ScreenSwayCases() {
  const ScreenInfo screens[] = {{320, 568, 160.f}, {540, 960, 160.f}, {720, 1280, 320.f},
                                {1080, 1920, 480.f}, {1536, 2048, 264.f}};
  // Just short of a hook and just past it (HOOK_SWAY_SHARE: 80 px of 540), and well inside.
  const float hook = static_cast<float>(PlayerBehaviour::HOOK_SWAY_SHARE);
  const std::pair<float, Kind> sways[] = {
      {0.f, Kind::Straight},           {0.1f, Kind::Straight},
      {-(hook - 0.01f), Kind::Straight}, {hook + 0.01f, Kind::RightHook},
      {-(hook + 0.01f), Kind::LeftHook}, {-0.45f, Kind::LeftHook},
      {0.4f, Kind::RightHook}};
  std::vector<ScreenSwayCase> cases;
  for (const ScreenInfo& screen : screens)
    for (const auto& [share, kind] : sways) cases.push_back({screen, share, kind});
  return cases;
}

class PlayerSwayOnScreens : public testing::TestWithParam<ScreenSwayCase> {};

TEST_P(PlayerSwayOnScreens, ASwayOfTheSameShareIsTheSamePunch) {
  const ScreenSwayCase& c = GetParam();
  PlayerWorld world(true, c.screen);
  TutorialPanel& tutorial = world.MakeTutorial(WaitingFor(c.kind));
  const float shortSide = static_cast<float>(std::min(c.screen.Width, c.screen.Height));
  const glm::vec2 start{0.5f * c.screen.Width, 0.3f * c.screen.Height};
  world.Flick({start.x + c.share * 0.5f * shortSide, start.x + c.share * shortSide},
              start + glm::vec2(0.f, 0.1f * shortSide), start);
  EXPECT_NE(world.LaunchedGlove(), Glove::None) << "the tutorial let the punch through";
  EXPECT_EQ(tutorial.State, TutorialState::ActionPerformed);
  const float swing = std::clamp(c.share / float(PlayerBehaviour::FULL_SWING_SHARE), -1.f, 1.f);
  EXPECT_NEAR(world.boxer.Gloves->Offset(), swing, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlayerSwayOnScreens, testing::ValuesIn(ScreenSwayCases()),
                         [](const testing::TestParamInfo<ScreenSwayCase>& info) {
                           const ScreenSwayCase& c = info.param;
                           return std::to_string(c.screen.Width) + "x" +
                                  std::to_string(c.screen.Height) + "_sway" +
                                  (c.share < 0.f ? "Left" : "Right") +
                                  std::to_string(int(std::abs(c.share) * 100.f + 0.5f));
                         });

// --- The gesture window and release directions ---------------------------------------------------

TEST(PlayerGestureTest, OnlyTouchesShorterThanFourTenthsOfASecondAreGestures) {
  struct Case {
    int heldFrames;  // frames between touch-down and touch-up at 60 fps
    bool gesture;
  };
  for (const Case& c : {Case{23, true}, Case{24, false}, Case{40, false}}) {
    SCOPED_TRACE(c.heldFrames);
    PlayerWorld world;
    world.Send(PointerPhase::Down, kStart);
    EXPECT_TRUE(world.player->HasInputStarted());
    EXPECT_TRUE(world.boxer.Controller->IsMoving());
    world.Send(PointerPhase::Move, kStart + glm::vec2(0.f, 120.f));
    world.Step(c.heldFrames - 2);
    world.Send(PointerPhase::Up, kStart + glm::vec2(0.f, 120.f));
    EXPECT_FALSE(world.player->HasInputStarted());
    EXPECT_FALSE(world.boxer.Controller->IsMoving());
    EXPECT_EQ(world.capture.Contains("Swing Value: "), c.gesture);
    EXPECT_EQ(world.LaunchedGlove() != Glove::None, c.gesture);
  }
}

TEST(PlayerGestureTest, ReleaseDirectionChoosesBackflipPunchOrNothing) {
  struct Case {
    glm::vec2 direction;  // what the joystick reports at release
    bool backflip;
    bool punch;
  };
  const Case cases[] = {
      {{-0.7f, -0.6f}, true, false},                                 // down and left: only y counts
      {{0.f, -0.5001f}, true, false}, {{0.f, -0.5f}, false, false},  // the dead band is closed at
                                                                     // both ends
      {{0.9f, 0.f}, false, false},    {{0.f, 0.01f}, false, false}, {{0.f, 0.0101f}, false, true},
      {{-0.8f, 0.6f}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction.x << ", " << c.direction.y);
    PlayerWorld world;
    int backflips = 0;
    world.boxer.Controller->OnBackflip.Subscribe([&] { ++backflips; });
    world.Send(PointerPhase::Down, kStart);
    world.Send(PointerPhase::Move, kStart + c.direction * kRadius);
    world.joystick->PinInput(c.direction);
    ASSERT_EQ(world.joystick->Direction(), c.direction);
    world.Send(PointerPhase::Up, kStart + c.direction * kRadius);
    EXPECT_EQ(backflips, c.backflip ? 1 : 0);
    EXPECT_EQ(world.capture.Contains("Swing Value: "), c.punch);
    EXPECT_EQ(world.LaunchedGlove() != Glove::None, c.punch);
  }
}

TEST(PlayerGestureTest, TutorialGateHoldsBackTheBackflipAndHearsIt) {
  for (TutorialState state :
       {TutorialState::WaitingForLeftPunch, TutorialState::WaitingForBackflip}) {
    PlayerWorld world;
    TutorialPanel& tutorial = world.MakeTutorial(state);
    int backflips = 0;
    world.boxer.Controller->OnBackflip.Subscribe([&] { ++backflips; });
    world.Flick({}, kStart + glm::vec2(0.f, -120.f));
    const bool allowed = state == TutorialState::WaitingForBackflip;
    EXPECT_EQ(backflips, allowed ? 1 : 0);
    EXPECT_EQ(tutorial.State, allowed ? TutorialState::ActionPerformed : state);
  }
}

// --- Walking -------------------------------------------------------------------------------------

TEST(PlayerWalkingTest, JoystickWalksRelativeToTheFollowCamera) {
  PlayerWorld world;
  world.Send(PointerPhase::Down, kStart);
  world.Send(PointerPhase::Move, kStart + glm::vec2(0.f, kRadius));  // straight up the screen
  // The camera looks along +X; the boxer faces +Z, so "up" walks to its right.
  const glm::vec2 walking = world.boxer.Controller->GetMovementDirection();
  EXPECT_NEAR(walking.x, 1.f, 1e-4f);
  EXPECT_NEAR(walking.y, 0.f, 1e-4f);

  world.player->IsPerformingPerfect = true;
  world.Step();
  EXPECT_EQ(world.boxer.Controller->GetMovementDirection(), glm::vec2(0.f));
  world.player->IsPerformingPerfect = false;

  world.levels->PauseLevel();
  world.Step();
  EXPECT_EQ(world.boxer.Controller->GetMovementDirection(), glm::vec2(0.f));
  world.levels->ResumeLevel();

  TutorialPanel& tutorial = world.MakeTutorial(TutorialState::WaitingForLeftPunch);
  world.Step();
  EXPECT_EQ(world.boxer.Controller->GetMovementDirection(), glm::vec2(0.f));
  tutorial.State = TutorialState::Complete;
  world.Step();
  // The boxer has begun turning toward its target meanwhile.
  EXPECT_NEAR(world.boxer.Controller->GetMovementDirection().x, 1.f, 1e-2f);
}

TEST(PlayerWalkingTest, TouchResumesAPausedLevel) {
  PlayerWorld world;
  world.levels->PauseLevel();
  world.Send(PointerPhase::Down, kStart);
  EXPECT_EQ(world.levels->LevelState(), LevelStateType::Playing);
}

// --- Targets -------------------------------------------------------------------------------------

TEST(PlayerTargetTest, InitializeAimsTheBoxerAndTheCameraAtTheClosestTarget) {
  PlayerWorld world;
  EXPECT_EQ(world.player->TargetToHitTransform(), world.enemyHead);
  EXPECT_EQ(world.boxer.Movement->TargetTransform(), world.enemyHead);
  EXPECT_EQ(world.rig->TargetTransform(), world.enemyHead);
}

TEST(PlayerTargetTest, TargetIsChosenAgainOnceOneSecondAfterTheLastPunch) {
  PlayerWorld world;
  world.FlickUp({});  // 4 frames
  world.Step(26);     // 0.5 s after the first punch
  world.FlickUp({});  // the second punch lands on the release frame
  const double secondPunch = world.scene.GetTime().Now() - kFrame;
  Transform& closer = world.MakeMark({0.f, 1.5f, 2.f});
  world.part->AddTarget(closer);

  // Nothing before one second after the second punch.
  while (world.scene.GetTime().Now() - secondPunch < 1.f - 1e-4) {
    ASSERT_EQ(world.player->TargetToHitTransform(), world.enemyHead);
    world.Step();
  }
  world.Step(2);
  EXPECT_EQ(world.player->TargetToHitTransform(), &closer);
  EXPECT_EQ(world.boxer.Movement->TargetTransform(), &closer);
  EXPECT_FALSE(world.player->ShouldUpdateTarget());
  // The camera follows 0.2 s later.
  EXPECT_EQ(world.rig->TargetTransform(), world.enemyHead);
  world.Step(13);
  EXPECT_EQ(world.rig->TargetTransform(), &closer);

  // Once: a still closer aim point waits for the next punch.
  Transform& closest = world.MakeMark({0.f, 1.5f, 1.f});
  world.part->AddTarget(closest);
  world.Step(90);
  EXPECT_EQ(world.player->TargetToHitTransform(), &closer);
}

TEST(PlayerTargetTest, NoTargetLeavesTheMovementTargetAndStillPunches) {
  PlayerWorld world;
  world.part->RemoveTarget(*world.enemyHead);
  world.player->SetupTarget();
  EXPECT_EQ(world.player->TargetToHitTransform(), nullptr);
  EXPECT_EQ(world.boxer.Movement->TargetTransform(), world.enemyHead);
  world.FlickUp({});
  EXPECT_TRUE(LoggedSwing(world.capture, "0"));
  EXPECT_EQ(world.LaunchedGlove(), Glove::None);  // the clip plays, no glove flies
  EXPECT_TRUE(world.player->ShouldUpdateTarget());
}

TEST(PlayerTargetTest, GiantTargetTiltsTheCameraUpOnceAndOthersTiltItBack) {
  PlayerWorld world(false);
  Transform& follow = *world.rig->FollowCameraTransform();
  const glm::quat placed = follow.LocalRotation();
  GloveBoxer giant =
      world.MakeBoxer({.Feet = {0.f, 0.f, 3.f}, .Player = false, .PrepareGloves = false});
  auto& scaler = giant.Boxer->Object().AddComponent<BoxerScalerBehaviour>();
  scaler.BoxerBehaviour = giant.Boxer;
  scaler.Scale = 1.8f;
  giant.Boxer->BoxerScalerBehaviour = &scaler;
  giant.Boxer->Initialize(world.part);
  world.part->AddTarget(*giant.Ragdoll->Head);

  const glm::quat tilted = placed * glm::angleAxis(glm::radians(-10.f), glm::vec3(1.f, 0.f, 0.f));
  for (int call = 0; call < 3; ++call) {
    world.player->SetupTarget();
    ASSERT_EQ(world.player->TargetToHitTransform(), giant.Ragdoll->Head);
    EXPECT_NEAR(glm::dot(follow.LocalRotation(), tilted), 1.f, 1e-5f) << "call " << call;
  }
  scaler.Scale = 1.f;
  world.player->SetupTarget();
  EXPECT_NEAR(std::abs(glm::dot(follow.LocalRotation(), placed)), 1.f, 1e-5f);
}

// --- Hits, misses, upgrades ----------------------------------------------------------------------

TEST(PlayerGloveTest, ReturningGlovesCountAsHitsOrMisses) {
  PlayerWorld world;
  // The left glove flies at a bare mark and comes back with its damage: a miss.
  world.FlickUp({300.f, 500.f});
  ASSERT_EQ(world.LaunchedGlove(), Glove::Left);
  ASSERT_TRUE(world.FramesUntil([&] { return !world.boxer.Left().IsMoving(); }));
  EXPECT_EQ(world.player->NumberOfMissesMade, 1);
  EXPECT_EQ(world.player->NumberOfShotsMade, 0);

  // The right glove hands its damage over on the way (as a strike does): a hit.
  world.FlickUp({700.f, 500.f});
  ASSERT_EQ(world.LaunchedGlove(), Glove::Right);
  EXPECT_GT(world.boxer.Right().GetGlovePropertiesBehaviour()->GetDamage(100.f), 0.f);
  ASSERT_TRUE(world.FramesUntil([&] { return !world.boxer.Right().IsMoving(); }));
  EXPECT_EQ(world.player->NumberOfShotsMade, 1);
  EXPECT_EQ(world.player->NumberOfMissesMade, 1);
}

// What a glove hands over is the score's: its damage in points and a landed throw; a glove that
// comes back with its damage is a miss of the level.
TEST(PlayerGloveTest, BlowsScoreTheirDamageAndMissesCountForTheLevel) {
  PlayerWorld world;
  ScoreManager& score = world.scene.CreateObject("Score Manager").AddComponent<ScoreManager>();
  world.FlickUp({300.f, 500.f});
  ASSERT_EQ(world.LaunchedGlove(), Glove::Left);
  ASSERT_TRUE(world.FramesUntil([&] { return !world.boxer.Left().IsMoving(); }));
  EXPECT_EQ(score.CurrentLevelScore().Misses, 1);
  EXPECT_EQ(score.Score(), 0);

  world.FlickUp({700.f, 500.f});
  ASSERT_EQ(world.LaunchedGlove(), Glove::Right);
  const float damage = world.boxer.Right().GetGlovePropertiesBehaviour()->GetDamage(100.f);
  ASSERT_GT(damage, 0.f);
  EXPECT_EQ(score.Score(), static_cast<int>(damage));
  EXPECT_EQ(score.CurrentLevelScore().Damage, static_cast<int>(damage));
  EXPECT_EQ(score.CurrentLevelScore().Hits, 1);
  ASSERT_TRUE(world.FramesUntil([&] { return !world.boxer.Right().IsMoving(); }));
  EXPECT_EQ(score.CurrentLevelScore().Misses, 1) << "a glove that struck is no miss";
}

TEST(PlayerGloveTest, PartStartAppliesUpgradedHealthAndDamage) {
  for (bool onePunchToDie : {false, true}) {
    SCOPED_TRACE(onePunchToDie ? "one punch to die" : "upgraded health");
    PlayerWorld world(false);
    world.economy->SetHealthLevel(3);
    world.economy->SetStrengthLevel(4);
    world.controller->OnePunchToDie = onePunchToDie;
    world.part->OnPartStart.Raise();
    const float health =
        onePunchToDie ? 10.f : static_cast<float>(world.economy->GetPlayerHealth());
    EXPECT_FLOAT_EQ(world.boxer.Health->MaxHealth(), health);
    EXPECT_FLOAT_EQ(world.boxer.Health->CurrentHealth(), health);
    const float damage = static_cast<float>(world.economy->GetPlayerDamage());
    EXPECT_FLOAT_EQ(world.boxer.Left().GetGlovePropertiesBehaviour()->BaseDamage(), damage);
    EXPECT_FLOAT_EQ(world.boxer.Right().GetGlovePropertiesBehaviour()->BaseDamage(), damage);

    // A bought upgrade applies at once.
    world.economy->SetStrengthLevel(6);
    world.economy->OnUpgradeStats.Raise();
    EXPECT_FLOAT_EQ(world.boxer.Left().GetGlovePropertiesBehaviour()->BaseDamage(),
                    static_cast<float>(world.economy->GetPlayerDamage()));
  }
}

TEST(PlayerGloveTest, CreationSetsUpThePlayersLayersAndHidesTheHealthBarFromEnemyGloves) {
  PlayerWorld world;
  EXPECT_EQ(world.boxer.Health->DamageLayerMask, world.Mask({"Enemy Gloves"}));
  EXPECT_EQ(world.boxer.Left().Object().Layer(), world.Layer("Gloves"));
  EXPECT_EQ(world.boxer.Right().Object().Layer(), world.Layer("Gloves"));
}

// --- Death, revive, the part's lifetime ----------------------------------------------------------

TEST(PlayerLifeTest, DeathLosesTheLevelAndReportsTheFinishedGame) {
  PlayerWorld world;
  world.boxer.Health->UpdateHealth(-world.boxer.Health->MaxHealth());
  EXPECT_EQ(world.levels->LevelState(), LevelStateType::Lost);
  EXPECT_TRUE(world.capture.Contains("game finished: completed=false score=0 level=1"));
}

TEST(PlayerLifeTest, ReviveStandsTheBoxerUpAndWaitsPausedForTheNextTouch) {
  PlayerWorld world;
  world.boxer.Health->UpdateHealth(-world.boxer.Health->MaxHealth());
  ASSERT_EQ(world.levels->LevelState(), LevelStateType::Lost);
  world.player->Revive();
  EXPECT_TRUE(world.boxer.Health->IsAlive());
  EXPECT_FALSE(world.boxer.Health->HasDied());
  EXPECT_EQ(world.boxer.LeftHandSlot->CurrentProp(), world.boxer.Left().Prop.Get());
  world.Step(75);  // 1.25 s
  EXPECT_EQ(world.levels->LevelState(), LevelStateType::Lost);
  world.Step(10);
  EXPECT_EQ(world.levels->LevelState(), LevelStateType::Paused);
  world.Send(PointerPhase::Down, kStart);
  EXPECT_EQ(world.levels->LevelState(), LevelStateType::Playing);
}

TEST(PlayerLifeTest, TouchesReachThePlayerOnlyWhileItsPartRuns) {
  PlayerWorld world(false);
  world.FlickUp({});
  EXPECT_FALSE(world.capture.Contains("Swing Value: "));

  world.part->OnPartStart.Raise();
  world.FlickUp({});
  EXPECT_TRUE(world.capture.Contains("Swing Value: "));

  world.part->OnPartComplete.Raise();
  LogCapture after(world.scene.GetLog());
  world.FlickUp({});
  EXPECT_FALSE(after.Contains("Swing Value: "));
  EXPECT_FALSE(world.player->HasInputStarted());
}

}  // namespace
}  // namespace sj
