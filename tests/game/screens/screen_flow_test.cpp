// The four screens of a level and the tutorial, on a small headless scene with the level and
// score managers: what opens at launch, on a touch, on a win or a loss, what continue and revive
// do, and the tutorial's steps, gates and hold of the enemies on level 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/level_manager.h"
#include "game/core/score_manager.h"
#include "game/coins/coins_award_panel.h"
#include "game/screens/incremental_panel.h"
#include "game/screens/lose_panel.h"
#include "game/screens/playing_panel.h"
#include "game/screens/start_panel.h"
#include "game/screens/tutorial_panel.h"
#include "game/screens/win_panel.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/devices/publisher_sdk.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace sj {
namespace {

constexpr float kFrame = 1.f / 60.f;

// The coin award as the win screen finds it by type, counting its openings.
class CountedAward : public CoinsAwardPanel {
 public:
  // Has to point at a counter before the panel first opens, because OnOpen writes through it
  // without a check. BuildScreens sets it right after creating the panel, before any frame runs.
  int* Opened = nullptr;

 protected:
  // Tallies the opening and then lets the base open as usual, so the award still behaves like a
  // real one.
  void OnOpen() override {
    ++*Opened;
    CoinsAwardPanel::OnOpen();
  }
};

class ScreenFlowTest : public ::testing::Test {
 protected:
  // The canvas has to exist before the joystick, which is parented to it, and before any panel,
  // since Make hangs everything under the canvas.
  ScreenFlowTest() : capture(scene.GetLog()) {
    scene.GetLog().SetStderr(false);
    UiSystem::Ensure(scene);
    SceneObject& managers = scene.CreateObject("Managers");
    levels = &managers.AddComponent<LevelManager>();
    score = &managers.AddComponent<ScoreManager>();
    canvas = &scene.CreateObject("Canvas").AddComponent<UiCanvas>();
    joystick = &CreateJoystick<Joystick>(scene, canvas->GetTransform());
  }

  // Creates a child of the canvas that fills it and returns the new component. The rect is ensured
  // first, so T is added to an object that already has its layout.
  template <class T>
  T& Make(const char* name) {
    SceneObject& object = scene.CreateObject(name, &canvas->GetTransform());
    EnsureUiRect(object).Stretch();
    return object.AddComponent<T>();
  }
  UiText& Text(const char* name) { return Make<UiRect>(name).Object().AddComponent<UiText>(); }

  // The screens as the game lays them out: the start screen opens at launch and closes the
  // results, which close the playing screen. Instant animations keep the steps readable.
  void BuildScreens() {
    playing = &Make<PlayingPanel>("PlayingPanel");
    playing->LevelText = &Text("Level");
    tutorial = &Make<TutorialPanel>("TutorialPanel");
    for (Ref<PanelBase>* hint : {&tutorial->RightPunchTutorial, &tutorial->LeftPunchTutorial,
                                 &tutorial->StraightPunchTutorial, &tutorial->BackflipTutorial,
                                 &tutorial->LastPunchTutorial})
      hints.push_back(*hint = MakeHint());
    tutorial->StopPlayer = [this] { ++stops; };
    win = &Make<WinPanel>("WinPanel");
    win->Settings.CloseOnOpen<PlayingPanel>();
    win->Settings.CloseOnOpen<TutorialPanel>();
    win->LevelText = &Text("Win Level");
    win->ScoreText = &Text("Win Score");
    win->BestScoreText = &Text("Win Best");
    CountedAward& counted = Make<CountedAward>("Coins Award");
    counted.Opened = &awards;
    award = &counted;
    win->CoinsAward = award;
    upgrades = &Make<IncrementalPanel>("Upgrades");
    lose = &Make<LosePanel>("LosePanel");
    lose->Settings.CloseOnOpen<PlayingPanel>();
    lose->Settings.CloseOnOpen<TutorialPanel>();
    lose->LevelText = &Text("Lose Level");
    lose->ScoreText = &Text("Lose Score");
    lose->BestScoreText = &Text("Lose Best");
    lose->ReviveFill = &Make<UiImage>("Revive Fill");
    lose->ReviveButton = &Make<UiRect>("Revive Button").Object();
    lose->RevivePlayer = [this] { ++revives; };
    start = &Make<StartPanel>("StartPanel");
    start->Joystick = joystick;
    start->Settings.OpenOnStart = true;
    start->Settings.CloseOnOpen<WinPanel>();
    start->Settings.CloseOnOpen<LosePanel>();
    start->Settings.CloseOnOpen<CountedAward>();  // the game's names CoinsAwardPanel
    for (PanelBase* panel : std::vector<PanelBase*>{playing, tutorial, win, lose, start, award, upgrades})
      Instant(*panel);
    Frames(2);
  }

  Ref<PanelBase> MakeHint() {
    // One type per hint would be the game's; the gates only need them to open and close.
    SceneObject& object = scene.CreateObject("Hint", &canvas->GetTransform());
    EnsureUiRect(object).Stretch();
    auto& hint = object.AddComponent<PanelBase>();
    Instant(hint);
    return &hint;
  }
  static void Instant(PanelBase& panel) {
    panel.Settings.OpenAnimation.Duration = 0.f;
    panel.Settings.CloseAnimation.Duration = 0.f;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame(kFrame);
  }
  // Adding 0.5 before the cast rounds to the nearest frame. Without it a quotient such as 287.9999
  // for 4.8 s would be cut to 287 instead of 288.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
  // Raises the joystick's event directly, without running a frame. Whatever listens has reacted by
  // the time this returns, which is why tests check the level state straight after it.
  void Touch() { joystick->OnInputStart.Raise(glm::vec2(300.f, 200.f)); }
  // Reads the button's own active flag, so the answer does not depend on whether the lose screen
  // around it is open.
  bool ReviveOffered() const { return lose->ReviveButton->ActiveSelf(); }

  Scene scene;
  // Declared after scene because it is constructed from the scene's log; members are initialised
  // in order of declaration and destroyed in reverse.
  LogCapture capture;
  LevelManager* levels = nullptr;
  ScoreManager* score = nullptr;
  UiCanvas* canvas = nullptr;
  Joystick* joystick = nullptr;
  PlayingPanel* playing = nullptr;
  TutorialPanel* tutorial = nullptr;
  WinPanel* win = nullptr;
  LosePanel* lose = nullptr;
  StartPanel* start = nullptr;
  std::vector<Ref<PanelBase>> hints;
  int stops = 0;
  CoinsAwardPanel* award = nullptr;
  IncrementalPanel* upgrades = nullptr;
  int awards = 0;
  int revives = 0;
};

TEST_F(ScreenFlowTest, LaunchShowsTheStartScreenOverThePlayingScreenAndATouchStartsTheLevel) {
  // The level is chosen before the screens exist, so the playing screen's text has to pick up 4
  // when it opens and not a later change.
  levels->GoToLevelImmediate(4);
  BuildScreens();
  EXPECT_TRUE(start->IsOpen());
  EXPECT_TRUE(playing->IsOpen());
  EXPECT_EQ(playing->LevelText->Text(), "Level 4");
  EXPECT_TRUE(PublisherSdk::IsCrossPromotionShown(scene));
  EXPECT_EQ(levels->LevelState(), LevelStateType::NotPlaying);

  Touch();
  EXPECT_FALSE(start->IsOpen());
  EXPECT_FALSE(PublisherSdk::IsCrossPromotionShown(scene));
  EXPECT_EQ(levels->LevelState(), LevelStateType::Playing);
  EXPECT_FALSE(tutorial->IsOpen()) << "the tutorial belongs to level 1";

  // Once closed the screen no longer hears the joystick: a later touch is the player's alone.
  levels->PauseLevel();
  Touch();
  EXPECT_EQ(levels->LevelState(), LevelStateType::Paused);
}

TEST_F(ScreenFlowTest, AWinGoesOnToTheNextLevelAndALossToTheSameOne) {
  levels->GoToLevelImmediate(3);
  BuildScreens();
  Touch();
  levels->WinLevel();
  EXPECT_TRUE(win->IsOpen());
  EXPECT_FALSE(playing->IsOpen());
  // Continue does three things within this one call, with no frame in between: it moves from level
  // 3 to 4, opens the start screen and, through that opening, closes the win screen.
  win->OnCloseClick();
  EXPECT_EQ(levels->Level(), 4);
  EXPECT_TRUE(start->IsOpen());
  EXPECT_FALSE(win->IsOpen()) << "the start screen's opening closes the win screen";
  EXPECT_EQ(playing->LevelText->Text(), "Level 4");

  // The second round starts on level 4 and loses it. Both the level number and the playing
  // screen's text must then still say 4.
  Touch();
  levels->LoseLevel();
  EXPECT_TRUE(lose->IsOpen());
  lose->OnCloseClick();
  EXPECT_EQ(levels->Level(), 4);
  EXPECT_TRUE(start->IsOpen());
  EXPECT_FALSE(lose->IsOpen());
  EXPECT_EQ(playing->LevelText->Text(), "Level 4");
}

TEST_F(ScreenFlowTest, ResultScreensShowTheLevelScoreAndBestScore) {
  levels->GoToLevelImmediate(7);
  BuildScreens();
  score->SetBestScore(300);
  score->SetScore(35);
  Touch();
  levels->WinLevel();
  // The win's bonus is in the score the screen shows (no throw, no accuracy bonus).
  const std::string won = std::to_string(35 + ScoreManager::WIN_BONUS);
  EXPECT_EQ(win->LevelText->Text(), " 7") << "a blank and the number while no language is loaded";
  EXPECT_EQ(win->ScoreText->Text(), won);
  EXPECT_EQ(win->BestScoreText->Text(), "300");
  lose->Open();
  EXPECT_EQ(lose->ScoreText->Text(), won);
  EXPECT_EQ(lose->BestScoreText->Text(), "Best: 300");
  start->BestScoreText = &Text("Start Best");
  start->UpdateLayout();
  EXPECT_EQ(start->BestScoreText->Text(), "Best: 300");
}

TEST_F(ScreenFlowTest, AnAwardOnceOpensTheCoinAwardOnOneWinScreenOnly) {
  BuildScreens();
  win->ShouldGiveAwardOnce = true;
  // Two wins with the one-time flag set. The first win screen opens the award and clears the flag,
  // so the second adds nothing and the count stays at 1.
  for (int round = 0; round < 2; ++round) {
    Touch();
    levels->WinLevel();
    win->OnCloseClick();
  }
  EXPECT_EQ(awards, 1);
  EXPECT_FALSE(win->ShouldGiveAwardOnce);
  // The lasting flag is not used up: two more wins add two openings, taking the count from 1 to 3.
  win->ShouldGiveAward = true;
  for (int round = 0; round < 2; ++round) {
    Touch();
    levels->WinLevel();
    win->OnCloseClick();
  }
  EXPECT_EQ(awards, 3);
  EXPECT_FALSE(award->IsOpen()) << "the start screen's opening closes the award";
}

TEST_F(ScreenFlowTest, WithIncrementalTheStartScreenOpensTheUpgradeScreenFromLevelTwoOn) {
  levels->GoToLevelImmediate(2);
  BuildScreens();
  EXPECT_FALSE(upgrades->IsOpen()) << "only the validated switch opens it";
  Touch();
  levels->WinLevel();
  // Switched on only after the launch opening, which proves that reaching level 2 is not enough by
  // itself. Continue then moves to level 3, and this second opening of the start screen brings the
  // upgrades with it.
  start->HasIncremental = true;
  win->OnCloseClick();
  EXPECT_TRUE(start->IsOpen());
  EXPECT_TRUE(upgrades->IsOpen());
}

TEST_F(ScreenFlowTest, ResetLevelsStartsLevelOneAtOnce) {
  levels->GoToLevelImmediate(9);
  BuildScreens();
  Touch();
  // Called in the middle of level 9. Level 1 is running on return, without the start screen or
  // another touch in between.
  playing->ResetLevels();
  EXPECT_EQ(levels->Level(), 1);
  EXPECT_EQ(levels->LevelState(), LevelStateType::Playing);
  EXPECT_FALSE(start->IsOpen());
}

// --- Revive ----------------------------------------------------------------------------------------

TEST_F(ScreenFlowTest, TheReviveOfferLastsFiveSecondsAndNeverShowsWithoutAVideo) {
  levels->GoToLevelImmediate(2);
  BuildScreens();
  Touch();
  levels->LoseLevel();
  Frames(1);
  EXPECT_TRUE(ReviveOffered());
  // With the frame above this makes 289 frames, about 4.82 s after the loss. The next wait adds 18
  // frames and ends at about 5.12 s, so the two checks enclose the five second limit.
  Seconds(4.8f);
  EXPECT_TRUE(ReviveOffered());
  Seconds(0.3f);
  EXPECT_FALSE(ReviveOffered());
  Seconds(2.f);
  EXPECT_FALSE(ReviveOffered()) << "gone for good";

  lose->OnCloseClick();
  // Changed before the next loss, since the following check runs no frame: the offer has to be
  // hidden by the time LoseLevel returns.
  PublisherSdk::Settings(scene).AdvertsReady = false;
  Touch();
  levels->LoseLevel();
  EXPECT_FALSE(ReviveOffered()) << "hidden from the first frame";
  // Calls the handler although the button is hidden, to show that the handler itself grants
  // nothing while no advert is ready.
  lose->OnReviveClick();
  EXPECT_EQ(revives, 0);
}

TEST_F(ScreenFlowTest, AWatchedVideoRevivesInTheSameLevelAndTheButtonTakesOnePress) {
  levels->GoToLevelImmediate(2);
  BuildScreens();
  Touch();
  levels->LoseLevel();
  Frames(1);
  lose->OnReviveClick();
  lose->OnReviveClick();  // a second press before the button has gone
  Frames(1);
  EXPECT_FALSE(ReviveOffered());
  ASSERT_NE(PublisherSdk::Showing(scene), nullptr);
  // The extra 0.1 s is six frames of margin beyond the advert's length, so its end and the
  // resulting revival both fall within the wait.
  Seconds(PublisherSdk::Settings(scene).RewardedSeconds + 0.1f);  // headless: watched to the end
  EXPECT_EQ(revives, 1);
  EXPECT_TRUE(playing->IsOpen());
  EXPECT_FALSE(lose->IsOpen());
  EXPECT_EQ(levels->Level(), 2);
  EXPECT_FALSE(start->IsOpen()) << "no new level";
  int shown = 0;
  // Each matching log line adds one, as the comparison yields 0 or 1. Counting adverts matters
  // because a single revival alone would not reveal a second video started by the second press.
  for (const std::string& line : capture.Lines()) shown += line.find("rewarded video shown") != std::string::npos;
  EXPECT_EQ(shown, 1);
}

TEST_F(ScreenFlowTest, ASkippedVideoLeavesTheLoseScreenWithItsContinueButton) {
  BuildScreens();
  // In a headless scene the advert finishes by itself as watched. Turning that off keeps it on
  // display until CloseAdvert, which is how a skip is produced.
  scene.SetHeadless(false);  // a person closes the advert
  Touch();
  levels->LoseLevel();
  Frames(1);
  lose->OnReviveClick();
  Seconds(1.f);
  PublisherSdk::CloseAdvert(scene);
  Frames(1);
  EXPECT_EQ(revives, 0);
  EXPECT_TRUE(lose->IsOpen());
  // The offer is used up by the press and not by the reward, so it stays away although nobody was
  // revived.
  EXPECT_FALSE(ReviveOffered());
}

// --- Tutorial --------------------------------------------------------------------------------------

class TutorialFlowTest : public ScreenFlowTest {
 protected:
  // Leaves the first level running with one frame already spent, which counts towards the wait
  // before the first step.
  void StartLevelOne() {
    levels->GoToLevelImmediate(1);
    BuildScreens();
    Touch();
    Frames(1);
  }
  // Demands that the hint at index is open and that the others are closed. An index beyond the
  // list, such as 99, matches no hint, so the call then means that all of them are closed.
  bool OnlyHintOpen(std::size_t index) const {
    for (std::size_t i = 0; i < hints.size(); ++i)
      if (hints[i]->IsOpen() != (i == index)) return false;
    return true;
  }
};

TEST_F(TutorialFlowTest, LevelOneDemandsEachGestureInTurnWithItsHint) {
  StartLevelOne();
  ASSERT_TRUE(tutorial->IsOpen());
  EXPECT_TRUE(tutorial->CanMove());
  EXPECT_FALSE(tutorial->CanRightPunch()) << "no punches before the first step";
  // These 126 frames take the tutorial past its opening pause of about two seconds and into the
  // first step.
  Seconds(2.1f);
  EXPECT_EQ(tutorial->State, TutorialState::WaitingForRightPunch);
  EXPECT_TRUE(OnlyHintOpen(0));
  EXPECT_FALSE(tutorial->CanMove());
  EXPECT_TRUE(tutorial->CanRightPunch());
  EXPECT_FALSE(tutorial->CanLeftPunch());
  tutorial->OnLeftPunch();  // the wrong punch changes nothing
  EXPECT_EQ(tutorial->State, TutorialState::WaitingForRightPunch);

  // Pairs a gesture with the state that must follow once the pause after it is over. Lambdas
  // without captures convert to the plain function pointer.
  struct Step {
    void (*Report)(TutorialPanel&);
    TutorialState Next;
  };
  const Step steps[] = {
      {[](TutorialPanel& t) { t.OnRightPunch(); }, TutorialState::WaitingForLeftPunch},
      {[](TutorialPanel& t) { t.OnLeftPunch(); }, TutorialState::WaitingForStraightPunch},
      {[](TutorialPanel& t) { t.OnStraightPunch(); }, TutorialState::WaitingForBackflip},
      {[](TutorialPanel& t) { t.OnBackflip(); }, TutorialState::WaitingForAnyPunch}};
  // Performing gesture i closes hint i, and after the pause hint i + 1 opens. With four entries
  // the last round reaches index 4, the hint for the final punch.
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    steps[i].Report(*tutorial);
    Frames(2);
    EXPECT_EQ(tutorial->State, TutorialState::ActionPerformed);
    EXPECT_TRUE(tutorial->CanMove()) << "walking between steps";
    EXPECT_FALSE(tutorial->CanStraightPunch()) << "but no punch";
    EXPECT_TRUE(OnlyHintOpen(99));
    // Together with the two frames above this is 95 frames, about 1.58 s after the gesture, by
    // which time the next step has begun.
    Seconds(1.55f);
    EXPECT_EQ(tutorial->State, steps[i].Next);
    EXPECT_TRUE(OnlyHintOpen(i + 1));
  }
  // The last step accepts more than one gesture. The right punch below is just one of those it
  // lets through.
  EXPECT_TRUE(tutorial->CanLeftPunch() && tutorial->CanRightPunch() && tutorial->CanBackflip());
  EXPECT_FALSE(tutorial->CanMove());
  tutorial->OnRightPunch();
  Frames(2);
  EXPECT_EQ(tutorial->State, TutorialState::Complete);
  EXPECT_FALSE(tutorial->IsOpen());
  EXPECT_TRUE(OnlyHintOpen(99));
  // One stop for each of the five waiting states: right, left, straight, backflip and any punch.
  EXPECT_EQ(stops, 5) << "the player is stopped at every step";
}

// The enemies are held from each hint's opening until its gesture, let go between the steps and
// when the tutorial closes mid-step (here by a loss): one hold, one release, every time.
TEST_F(TutorialFlowTest, EnemiesAreHeldExactlyWhileAHintWaits) {
  levels->GoToLevelImmediate(1);
  BuildScreens();
  std::vector<bool> calls;
  int shown = 0;
  tutorial->HoldEnemies = [&calls](bool hold) { calls.push_back(hold); };
  tutorial->ShowPlayerHealth = [&shown] { ++shown; };
  Touch();
  Frames(1);
  EXPECT_EQ(shown, 1) << "the player's health shows as the tutorial begins";
  Seconds(1.f);
  EXPECT_TRUE(calls.empty()) << "nothing waits before the first step";
  Seconds(1.1f);
  EXPECT_EQ(calls, std::vector<bool>({true}));
  EXPECT_TRUE(tutorial->AreEnemiesHeld());
  tutorial->OnLeftPunch();  // not this step's gesture: still held
  EXPECT_TRUE(tutorial->AreEnemiesHeld());
  tutorial->OnRightPunch();
  Frames(2);
  EXPECT_EQ(calls, std::vector<bool>({true, false}));
  Seconds(1.55f);
  EXPECT_EQ(calls, std::vector<bool>({true, false, true})) << "the next hint holds them again";
  levels->LoseLevel();  // the lose screen closes the tutorial mid-step
  Frames(2);
  EXPECT_EQ(calls, std::vector<bool>({true, false, true, false}));
  EXPECT_FALSE(tutorial->AreEnemiesHeld());
  EXPECT_EQ(shown, 1);
}

TEST_F(TutorialFlowTest, ReplayingLevelOneClosesTheTutorialAtOnce) {
  StartLevelOne();
  // Waits until the first step is reached, so the loss interrupts a sequence under way with its
  // hint open, not one that has yet to begin.
  Seconds(2.1f);
  levels->LoseLevel();
  EXPECT_FALSE(tutorial->IsOpen()) << "the lose screen closes it";
  lose->OnCloseClick();
  Touch();
  Frames(1);
  EXPECT_FALSE(tutorial->IsOpen());
  EXPECT_EQ(tutorial->State, TutorialState::Complete);
  EXPECT_TRUE(OnlyHintOpen(99));
  // Longer than both the opening pause and the pause between steps, so a leftover of the
  // interrupted sequence would have had time to change the state or open a hint.
  Seconds(5.f);
  EXPECT_EQ(tutorial->State, TutorialState::Complete) << "the old sequence does not come back";
}

TEST_F(TutorialFlowTest, AboveLevelOneTheTutorialNeverOpensAndEveryGateIsOpen) {
  levels->GoToLevelImmediate(2);
  BuildScreens();
  Touch();
  Seconds(3.f);
  EXPECT_FALSE(tutorial->IsOpen());
  // The state is the one before opening, not Complete, so the gates have to let gestures through
  // here too. The three seconds exceed the wait after which level 1 shows its first step.
  EXPECT_EQ(tutorial->State, TutorialState::WaitingToOpen);
  EXPECT_TRUE(tutorial->CanMove() && tutorial->CanLeftPunch() && tutorial->CanRightPunch() &&
              tutorial->CanStraightPunch() && tutorial->CanBackflip());
}

}  // namespace
}  // namespace sj
