// The small screens over the play: the accuracy count-up and its targets, the bonus banner
// closing itself, the score counter restarting from the number shown, and the two progress
// sliders with the development-only level skipping.
#include <gtest/gtest.h>

#include "game/core/level_settings.h"
#include "game/core/level_manager.h"
#include "game/core/score_manager.h"
#include "game/screens/accuracy_panel.h"
#include "game/screens/bonus_level_panel.h"
#include "game/screens/level_progress_panel.h"
#include "game/screens/progress_slider.h"
#include "game/screens/score_panel.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widgets.h"

namespace sj {
namespace {

// A stand-in for the level controller: carries the settings.
struct SettingsCarrier : Component {
  LevelSettings Settings;
  // Registers its own member by reference at creation, so a case can change a setting later
  // through the fixture's pointer and the screens see it.
  void OnCreated() override { RegisterLevelSettings(*this, Settings); }
};

// A scene with a canvas, both managers and the level settings, but no screens: each case adds the
// one it needs. The pointers refer to objects owned by the scene and are valid as long as those
// objects live.
class HudTest : public testing::Test {
 protected:
  HudTest() {
    scene.GetLog().SetStderr(false);
    ::sj::Screen(scene) = ScreenInfo{1080, 1920, 160.f};
    UiSystem::Ensure(scene);
    canvas = &scene.CreateObject("Canvas").AddComponent<UiCanvas>();
    levels = &scene.CreateObject("Level Manager").AddComponent<LevelManager>();
    scores = &scene.CreateObject("Score Manager").AddComponent<ScoreManager>();
    settings = &scene.CreateObject("Level Controller").AddComponent<SettingsCarrier>().Settings;
    // Gives the managers their first frame before a case adds a screen that depends on them.
    scene.RunFrame(1.f / 60);
  }
  // Returns the screen with its references still empty. The cases fill them in before running the
  // next frame.
  template <class T>
  T& MakeScreen(const char* name) {
    return scene.CreateObject(name, &canvas->GetTransform()).AddComponent<T>();
  }
  // These texts hang outside the canvas, which is enough because the cases read only their
  // strings.
  UiText& Text(const char* name) { return scene.CreateObject(name).AddComponent<UiText>(); }
  // Rounds to whole frames: 0.15 s is 9 frames, and 1/60 s is exactly one.
  void Seconds(float seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) scene.RunFrame(1.f / 60);
  }

  Scene scene;
  UiCanvas* canvas = nullptr;
  LevelManager* levels = nullptr;
  ScoreManager* scores = nullptr;
  LevelSettings* settings = nullptr;
};

TEST(AccuracyTargetTest, ShowyNumbersForFewThrowsAndTheRateWithNoiseOtherwise) {
  // The fixed seed makes the 200 rounds draw the same numbers on every run.
  Random random(7);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(AccuracyPanel::TargetScore(1, 0, random), 600);
    const int two = AccuracyPanel::TargetScore(2, 0, random);
    EXPECT_GE(two, 400);
    EXPECT_LE(two, 599);
    // 7 against 3 is a rate of 7 / (7 + 3) = 70 percent, and the bounds are 70 - 25 and 70 + 24.
    const int seventy = AccuracyPanel::TargetScore(7, 3, random);
    EXPECT_GE(seventy, 45);
    EXPECT_LE(seventy, 94);
    // With no throws there is no rate to divide out, and noise around 0 could go below it.
    EXPECT_GE(AccuracyPanel::TargetScore(0, 0, random), 0);  // never a negative percentage
  }
}

TEST_F(HudTest, AccuracyCountsUpOnlyWithTheFeatureOn) {
  auto& accuracy = MakeScreen<AccuracyPanel>("Accuracy");
  accuracy.AccuracyText = &Text("Accuracy Text");
  // One throw without a miss has the fixed target 600, so the noise cannot disturb the checks
  // below.
  accuracy.ShotsAndMisses = [] { return std::pair{1, 0}; };
  Seconds(0.1f);
  accuracy.Open();
  Seconds(0.5f);
  EXPECT_FALSE(accuracy.IsOpen());  // the feature is off
  settings->UseAccuracy = true;
  accuracy.Open();
  // The two waits bracket the count-up: still running after 1 s, finished by 2.2 s.
  Seconds(1.f);
  EXPECT_GT(accuracy.Score(), 0);
  EXPECT_LT(accuracy.Score(), 600);
  Seconds(1.2f);
  EXPECT_EQ(accuracy.Score(), 600);
  EXPECT_EQ(accuracy.AccuracyText->Text(), "600%");
  accuracy.Close();
  Seconds(0.5f);
  accuracy.Open();  // the kept count-up runs again from 0
  // A count-up that had kept its end value would still read 600 here.
  Seconds(0.3f);
  EXPECT_LT(accuracy.Score(), 600);
}

TEST_F(HudTest, TheBonusBannerClosesItselfAfterItsOpening) {
  auto& bonus = MakeScreen<BonusLevelPanel>("Bonus");
  Seconds(0.1f);
  bonus.Open();
  // Brackets the closing time: still open at 1.65 s, closed by 1.85 s.
  Seconds(0.25f + 1.4f);
  EXPECT_TRUE(bonus.IsOpen());
  Seconds(0.2f);
  EXPECT_FALSE(bonus.IsOpen());
}

TEST_F(HudTest, TheScoreCountsUpAndAChangeMidCountCarriesOnFromTheNumberShown) {
  auto& panel = MakeScreen<ScorePanel>("Score");
  panel.ScoreText = &Text("Score Text");
  panel.BestScoreText = &Text("Best Text");
  Seconds(0.1f);
  scores->SetScore(10);
  Seconds(0.5f);
  EXPECT_EQ(panel.Score(), 10);
  EXPECT_EQ(panel.BestScoreText->Text(), "Best: 10");
  scores->SetScore(40);
  // Nine frames land inside the count from 10 to 40, so the next change interrupts it.
  Seconds(0.15f);
  const int midway = panel.Score();
  EXPECT_GT(midway, 10);
  EXPECT_LT(midway, 40);
  scores->SetScore(100);
  Seconds(1.f / 60);
  // Equality is allowed because a single frame may not move the whole number shown.
  EXPECT_GE(panel.Score(), midway);  // from where it was, not from 10 or 40
  EXPECT_LT(panel.Score(), 100);
  Seconds(0.4f);
  EXPECT_EQ(panel.ScoreText->Text(), "100");
  panel.TweenScore = false;
  // No frame runs before the check, so without the tween the panel must take the score during the
  // call, here even downwards from 100.
  scores->SetScore(7);
  EXPECT_EQ(panel.Score(), 7);
}

TEST_F(HudTest, SlidersClampTheirFillAndLightMarkers) {
  auto& fill = scene.CreateObject("Fill").AddComponent<FillProgressSlider>();
  int filled = 0;
  fill.onFilled.Subscribe([&] { ++filled; });
  // 1.2 is clamped to 1 and raises the event. Setting 1 again raises it a second time, so
  // listeners must bear repeats while the slider is full.
  fill.SetFill(1.2f);
  fill.SetFill(1.f);
  EXPECT_FLOAT_EQ(fill.Fill(), 1.f);
  EXPECT_EQ(filled, 2);

  auto& stage = scene.CreateObject("Stage").AddComponent<StageProgressSlider>();
  for (int i = 0; i < 10; ++i)
    stage.indicators.emplace_back(&scene.CreateObject("Marker").AddComponent<UiImage>());
  // Ten markers at 0.75 make 7.5, and the half marker stays dark. The 0.6 threshold separates lit
  // markers from unlit ones, whose alpha is 128 / 255, about 0.5.
  stage.SetFill(0.75f);
  int lit = 0;
  for (const auto& marker : stage.indicators) lit += marker->Color.a > 0.6f;
  EXPECT_EQ(lit, 7);
  // 0.2999 x 10 is 2.999, which plain truncation would turn into 2. Together with 7.5 giving 7,
  // this pins down a small tolerance and not rounding to the nearest.
  stage.SetFill(0.2999f);  // just under a boundary lights that marker
  lit = 0;
  for (const auto& marker : stage.indicators) lit += marker->Color.a > 0.6f;
  EXPECT_EQ(lit, 3);
  EXPECT_NEAR(stage.indicators[9]->Color.a, 128.f / 255.f, 1e-4f);
}

TEST_F(HudTest, TheProgressScreenFollowsTheLevelAndSkipsOnlyInDevelopmentBuilds) {
  // The panel's sliders are assigned before creation ends. The stage slider is then already hidden
  // right after EndCreation, with no frame run.
  scene.BeginCreation();
  auto& panel = MakeScreen<LevelProgressPanel>("Progress");
  auto& slider = scene.CreateObject("Fill").AddComponent<FillProgressSlider>();
  auto& stage = scene.CreateObject("Stage").AddComponent<StageProgressSlider>();
  panel.progressSliderType = ProgressSliderType::Fill;
  panel.fillProgressSlider = &slider;
  panel.stageProgressSlider = &stage;
  scene.EndCreation();
  EXPECT_FALSE(stage.Object().ActiveSelf());
  // The fill is read without a frame in between, so the progress has to reach the panel within
  // this call.
  levels->SetProgress(0.4f);
  EXPECT_FLOAT_EQ(panel.Fill(), 0.4f);
  const int level = levels->Level();
  panel.OnNextLevelClick();
  EXPECT_EQ(levels->Level(), level);  // not a development build
  scene.SetDevelopmentBuild(true);
  // The same handler as above, so the build flag alone makes the difference.
  panel.OnNextLevelClick();
  EXPECT_EQ(levels->Level(), level + 1);
  panel.OnPreviousLevelClick();
  EXPECT_EQ(levels->Level(), level);
}

}  // namespace
}  // namespace sj
