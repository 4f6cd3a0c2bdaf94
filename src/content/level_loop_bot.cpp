#include "content/level_loop_bot.h"

#include <cstdio>

#include "game/core/level_manager.h"
#include "platform/core/scene.h"

namespace sj {

void LevelLoopBot::OnEnabled() {
  levels = LevelManager::Instance(GetScene());
  if (!levels) {
    GetLog().Warning("LevelLoopBot: no level manager in the scene; the bot stays idle");
    return;
  }
  // Each prepared level is played in its own routine; the first one is prepared on the
  // manager's first frame.
  initSubscription = levels->OnLevelInit.SubscribeScoped([this] { StartRoutine(PlayLevel()); });
}

void LevelLoopBot::OnDisabled() { initSubscription.Reset(); }

Routine LevelLoopBot::PlayLevel() {
  co_await WaitSeconds{SecondsBeforeStart};
  if (!levels || levels->LevelState() != LevelStateType::NotPlaying) co_return;
  levels->StartLevel();
  co_await WaitSeconds{SecondsOfPlay};
  if (!levels || levels->LevelState() != LevelStateType::Playing) co_return;
  levels->WinLevel();
  ++levelsWon;
  co_await WaitRealSeconds{SecondsOnWinScreen};
  // Completing prepares the next level, whose OnLevelInit starts the next routine.
  if (levels) levels->CompleteLevel();
}

void LevelLoopBot::OnQuit() {
  // The stored level is read back from the store, so a run whose saving failed says what the
  // next run will really find.
  const int stored = levels ? levels->StoredLevel() : 0;
  const bool saved = !levels || levels->IsLevelSaved();
  std::printf("summary: autoplay won %d level%s, stored level %d%s\n", levelsWon,
              levelsWon == 1 ? "" : "s", stored,
              saved ? "" : " (saving failed: later levels were not stored, see the log)");
  std::fflush(stdout);
}

}  // namespace sj
