// The player's perfect punch: throws charge the meter only with the feature on, a full meter
// turns the screen's bar into its button, and the button's cinematic slows time, shows the
// close-up, swells the right glove four times and puts everything back, also when the player is
// taken away in the middle of it. And the perfect screen's bar and button.
#include "game/player/player_perfect_behaviour.h"

#include <gtest/gtest.h>

#include "game/boxers/gloves/gloves_test_support.h"
#include "game/boxers/perfect_behaviour.h"
#include "game/camera/third_person_camera_behaviour.h"
#include "game/core/level_manager.h"
#include "game/core/target_list_part.h"
#include "game/core/time_scale_manager.h"
#include "game/player/player_behaviour.h"
#include "game/screens/perfect_panel.h"
#include "platform/core/screen.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_system.h"

namespace sj {
namespace {

using testing_support::GloveArena;
using testing_support::GloveBoxer;

constexpr float kFrame = 1.f / 60.f;

class PerfectWorld : public GloveArena {
 public:
  PerfectWorld() {
    Screen(scene) = ScreenInfo{1080, 1920, 160.f};
    UiSystem::Ensure(scene);
    canvas = &scene.CreateObject("Canvas").AddComponent<UiCanvas>();
    levels = &scene.CreateObject("Level Manager").AddComponent<LevelManager>();
    time = &scene.CreateObject("Time Scale Manager").AddComponent<TimeScaleManager>();

    SceneObject& screenObject = scene.CreateObject("Perfect Screen", &canvas->GetTransform());
    screen = &screenObject.AddComponent<PerfectPanel>();
    slider = &scene.CreateObject("Slider", &screenObject.GetTransform());
    fill = &slider->AddComponent<UiImage>();
    fill->Type = UiImageType::Filled;
    fill->SetFillAmount(0.f);
    button = &scene.CreateObject("Perfect Button", &screenObject.GetTransform());
    screen->Slider = slider;
    screen->PerfectButton = button;
    screen->PerfectFill = fill;
    screen->IsPerfectEnabled = true;

    boxer = MakeBoxer({.PrepareGloves = false});
    meter = &boxer.Boxer->Object().AddComponent<PerfectBehaviour>();
    boxer.Boxer->PerfectBehaviour = meter;
    boxer.Gloves->PrepareGloves();

    part = &scene.CreateObject("Arena Part").AddComponent<TargetListPart>();
    player = &boxer.Boxer->Object().AddComponent<PlayerBehaviour>();
    part->Player = player;
    SceneObject& head = scene.CreateObject("Enemy Head");
    head.GetTransform().SetPosition({0.f, 1.5f, 5.f});
    part->AddTarget(head.GetTransform());
    player->Initialize(part);

    closeup = &scene.CreateObject("Close-up").AddComponent<ThirdPersonCameraBehaviour>();
    closeup->Object().SetActive(false);
    scene.BeginCreation();
    perfect = &boxer.Boxer->Object().AddComponent<PlayerPerfectBehaviour>();
    perfect->PlayerBehaviour = player;
    perfect->PerfectCloseupCamera = closeup;
    scene.EndCreation();
    Step();
    levels->StartLevel();
    Step();
    // The glove worn now gets a mesh to swell (the game's glove template brings its own).
    SceneObject& mesh = scene.CreateObject("Glove Mesh", &boxer.Right().GetTransform());
    boxer.Right().GloveMesh = &mesh.AddComponent<MeshRenderer>();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.RunFrame(kFrame);
  }
  void Launch(int times) {
    for (int i = 0; i < times; ++i) boxer.Gloves->OnGloveLaunched.Raise(glm::vec3(0.f));
  }
  float GloveScale() const { return boxer.Right().GloveMesh->GetTransform().LocalScale().x; }

  UiCanvas* canvas = nullptr;
  LevelManager* levels = nullptr;
  TimeScaleManager* time = nullptr;
  PerfectPanel* screen = nullptr;
  SceneObject* slider = nullptr;
  UiImage* fill = nullptr;
  SceneObject* button = nullptr;
  GloveBoxer boxer;
  PerfectBehaviour* meter = nullptr;
  TargetListPart* part = nullptr;
  PlayerBehaviour* player = nullptr;
  ThirdPersonCameraBehaviour* closeup = nullptr;
  PlayerPerfectBehaviour* perfect = nullptr;
};

TEST(PlayerPerfectTest, ThrowsChargeOnlyWithTheFeatureOn) {
  PerfectWorld world;
  world.screen->IsPerfectEnabled = false;
  world.Launch(4);
  EXPECT_FLOAT_EQ(world.meter->GetCurrentPerfectValue(), 0.f);
  world.screen->IsPerfectEnabled = true;
  world.Launch(3);
  EXPECT_FALSE(world.screen->IsPerfectAvailable());
  world.Launch(1);  // the fourth throw fills it
  EXPECT_TRUE(world.screen->IsPerfectAvailable());
  EXPECT_TRUE(world.button->ActiveSelf());
  EXPECT_FALSE(world.slider->ActiveSelf());
}

TEST(PlayerPerfectTest, TheCinematicSlowsTimeSwellsTheGloveAndPutsEverythingBack) {
  PerfectWorld world;
  world.Launch(4);
  world.screen->OnPerfectClick();
  EXPECT_FALSE(world.screen->IsPerfectAvailable());
  EXPECT_TRUE(world.player->IsPerformingPerfect);
  world.Step(2);
  EXPECT_FLOAT_EQ(world.time->TargetTimeScale, PlayerPerfectBehaviour::SLOW_TIME_SCALE);
  EXPECT_TRUE(world.closeup->Object().ActiveSelf());
  world.Step(66);  // 0.1 s + the 1 s swell, in real time
  EXPECT_NEAR(world.GloveScale(), PlayerPerfectBehaviour::GLOVE_GROWTH, 0.1f);
  world.Step(6);
  EXPECT_FLOAT_EQ(world.time->TargetTimeScale, 1.f);
  EXPECT_FALSE(world.closeup->Object().ActiveSelf());
  world.Step(80);  // the second after, then the 0.2 s shrink
  EXPECT_NEAR(world.GloveScale(), 1.f, 1e-3f);
  EXPECT_FALSE(world.player->IsPerformingPerfect);
  EXPECT_FALSE(world.perfect->IsCinematicRunning());
}

// Throws go on during the slow motion (the perfect throw itself is one), so a meter can fill and
// be spent again before a cinematic ends: the glove must still come back to its own size.
TEST(PlayerPerfectTest, ASecondPerfectBeforeTheFirstEndsLeavesTheGloveItsOwnSize) {
  PerfectWorld world;
  world.Launch(4);
  world.screen->OnPerfectClick();
  world.Step(40);  // the glove is swelling
  world.Launch(4);
  world.screen->OnPerfectClick();
  for (int frame = 0; frame < 60 * 8; ++frame) {  // the glove comes home, then the cinematic
    // This arena has nothing for a perfect throw to strike: it is called back by hand.
    if (world.boxer.Right().IsMoving() && !world.boxer.Right().IsReturning())
      world.boxer.Right().ReturnGlove();
    world.Step();
  }
  EXPECT_NEAR(world.GloveScale(), 1.f, 1e-3f);
  EXPECT_FLOAT_EQ(world.time->TargetTimeScale, 1.f);
  EXPECT_FALSE(world.perfect->IsCinematicRunning());
}

TEST(PlayerPerfectTest, APlayerTakenAwayMidCinematicLeavesTimeAndCameraNormal) {
  PerfectWorld world;
  world.Launch(4);
  world.screen->OnPerfectClick();
  world.Step(40);
  ASSERT_GT(world.GloveScale(), 1.5f);
  world.scene.Destroy(world.perfect->Object().GetComponent<PlayerPerfectBehaviour>()->Object());
  world.Step();
  EXPECT_FLOAT_EQ(world.time->TargetTimeScale, 1.f);
  EXPECT_FALSE(world.closeup->Object().ActiveSelf());
}

TEST(PlayerPerfectTest, ANewPlayerStartsFullWhenTheScreenStillShowsTheButton) {
  PerfectWorld world;
  world.screen->OnPerfectAvailable();
  world.scene.BeginCreation();
  world.boxer.Boxer->Object().AddComponent<PlayerPerfectBehaviour>().PlayerBehaviour = world.player;
  world.scene.EndCreation();
  EXPECT_TRUE(world.meter->IsPerfectAvailable());
}

TEST(PerfectPanelTest, TheBarEasesInAndTheButtonStartsALevelFromTheStartScreen) {
  PerfectWorld world;
  world.screen->Open();
  world.Step(30);
  world.screen->UpdatePerfect(1.f);
  // Once per frame the fill closes a tenth of the gap: past half on the 7th frame.
  world.scene.Destroy(world.perfect->Object());  // nobody feeds the screen from the meter now
  world.Step();
  world.screen->UpdatePerfect(1.f);
  world.fill->SetFillAmount(0.f);
  world.slider->SetActive(false);
  int frame = 0;
  while (world.fill->FillAmount() <= 0.5f && frame < 20) {
    world.Step();
    ++frame;
  }
  EXPECT_EQ(frame, 7);
  EXPECT_TRUE(world.slider->ActiveSelf());

  int pressed = 0;
  int closed = 0;
  world.screen->OnPerfectPressed.Subscribe([&] { ++pressed; });
  world.screen->CloseStartScreen = [&] { ++closed; };
  world.screen->OnPerfectClick();  // during play: only fires
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(closed, 0);
  world.levels->WinLevel();
  world.levels->CompleteLevel();
  ASSERT_EQ(world.levels->LevelState(), LevelStateType::NotPlaying);
  world.screen->OnPerfectClick();  // on the start screen: starts the level, then fires
  EXPECT_EQ(world.levels->LevelState(), LevelStateType::Playing);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(pressed, 2);
}

}  // namespace
}  // namespace sj
