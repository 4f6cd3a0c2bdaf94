// One finished game gives one result: the player's fall after a win changes nothing, a revived
// player who falls again before standing up stays in the game already lost (reported once, the
// lose screen back, the level never resumed with a dead player), and a fall once the revived
// level waits for its touch is the revived game's own loss.
#include <gtest/gtest.h>

#include <string>

#include "game/levels/level_test_support.h"
#include "game/screens/lose_panel.h"
#include "game/screens/playing_panel.h"
#include "platform/core/log.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_rect.h"

namespace sj {
namespace {

using testing_levels::LevelWorld;

struct ResultCase {
  const char* name;
  bool winFirst;                // the level is won before the player falls
  bool revive;                  // the first fall loses it; a revive, then the second fall
  float secondsBeforeFall;      // after the win or the revive
  LevelStateType state;         // after the last fall, and still two seconds later
  int wins;                     // "game finished: completed=true" lines
  int losses;                   // "game finished: completed=false" lines, one per OnLevelLose
  bool loseScreenOpen;          // after the last fall
  friend void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }
};

class LevelResultTest : public LevelWorld, public testing::WithParamInterface<ResultCase> {
 protected:
  // The HUD opens the lose screen at a loss, as in the game.
  LevelResultTest() : capture(scene.GetLog()) {
    UiCanvas& canvas = MakeCanvas();
    MakePanel<PlayingPanel>(canvas, "PlayingPanel");
    lose = &MakePanel<LosePanel>(canvas, "LosePanel");
    levels->OnLevelLose.Subscribe([this] { ++levelLosses; });
    levels->OnLevelResume.Subscribe([this] { ++resumes; });
  }

  template <class T>
  T& MakePanel(UiCanvas& canvas, const char* name) {
    SceneObject& object = scene.CreateObject(name, &canvas.GetTransform());
    EnsureUiRect(object).Stretch();
    T& panel = object.AddComponent<T>();
    panel.Settings.OpenAnimation.Duration = 0.f;
    panel.Settings.CloseAnimation.Duration = 0.f;
    return panel;
  }

  // The player's body drops out of the world: its health sees it below the fall height.
  void Fall() {
    PlayerBehaviour& player = *CurrentPart().Player.Get();
    BoxerHealthBehaviour& health = *player.BoxerBehaviour->BoxerHealthBehaviour.Get();
    player.BoxerBehaviour->RagdollBehaviour->PelvisRigidbody->SetPosition({0.f, -10.f, 3.f});
    for (int i = 0; i < 10 && !health.HasDied(); ++i) Step();
    ASSERT_TRUE(health.HasDied()) << "the fall killed the player";
  }
  int Lines(const std::string& what) const {
    int count = 0;
    for (const std::string& line : capture.Lines()) count += line.find(what) != std::string::npos;
    return count;
  }

  LogCapture capture;
  LosePanel* lose = nullptr;
  int levelLosses = 0;
  int resumes = 0;
};

TEST_P(LevelResultTest, OneResultPerFinishedGame) {
  const ResultCase& c = GetParam();
  Prepare();
  levels->StartLevel();
  Step();
  if (c.winFirst) {
    WinCurrentLevel();
    ASSERT_EQ(levels->LevelState(), LevelStateType::Won);
  }
  if (c.revive) {
    Fall();
    ASSERT_EQ(levels->LevelState(), LevelStateType::Lost);
    ASSERT_TRUE(lose->IsOpen());
    lose->Close();  // as a watched video closes it
    CurrentPart().Player->Revive();
  }
  const int resumesBefore = resumes;
  Step(static_cast<int>(c.secondsBeforeFall / kFrame));
  Fall();
  EXPECT_EQ(levels->LevelState(), c.state);
  EXPECT_EQ(lose->IsOpen(), c.loseScreenOpen);
  Step(static_cast<int>(2.f / kFrame));
  EXPECT_EQ(levels->LevelState(), c.state) << "and it stays so";
  if (c.state == LevelStateType::Lost && c.losses == 1) {
    EXPECT_EQ(resumes, resumesBefore) << "the level never resumed with a dead player";
  }
  EXPECT_EQ(Lines("game finished: completed=true"), c.wins);
  EXPECT_EQ(Lines("game finished: completed=false"), c.losses);
  EXPECT_EQ(levelLosses, c.losses);
}

using S = LevelStateType;
const ResultCase kResultCases[] = {
    {"AFallAfterTheWinIsNoLoss", true, false, 0.44f, S::Won, 1, 0, false},
    {"ARevivedPlayerFallingBeforeStandingUpStaysInTheLostGame", false, true, 0.5f, S::Lost, 0, 1,
     true},
    {"AFallWhileTheRevivedLevelWaitsForItsTouchIsANewLoss", false, true, 1.5f, S::Lost, 0, 2,
     true},
};
INSTANTIATE_TEST_SUITE_P(Cases, LevelResultTest, testing::ValuesIn(kResultCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sj
