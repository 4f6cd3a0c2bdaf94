#include "content/scenes/coin_screens_demo.h"

#include "content/scenes/game_scene.h"
#include "game/coins/coins_award_panel.h"
#include "game/coins/coins_panel.h"
#include "game/economy/incremental_manager.h"
#include "game/screens/incremental_panel.h"
#include "platform/core/component.h"
#include "platform/core/prefs.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/ui/panels.h"

namespace sj {
namespace {

// Opens the coin screens on the timeline above, on the real clock.
class CoinScreensTimeline : public Component {
 public:
  void OnFirstFrame() override { StartRoutine(Play()); }

 private:
  Routine Play() {
    PanelRegistry& panels = PanelRegistry::Of(GetScene());
    panels.Open<CoinsPanel>();
    panels.Open<IncrementalPanel>();
    co_await WaitRealSeconds{DEMO_AWARD_AT};
    panels.Close<IncrementalPanel>();
    // The award screen shows what a win paid; the demo pays as a win would, and keeps it.
    if (IncrementalManager* economy = IncrementalManager::Instance(GetScene())) {
      economy->PayLevelAward();
      GetScene().Prefs().Flush();
    }
    panels.Open<CoinsAwardPanel>();
    co_await WaitRealSeconds{DEMO_AWARD_CLOSE_AT - DEMO_AWARD_AT};
    panels.Close<CoinsAwardPanel>();
    panels.Open<IncrementalPanel>();
  }
};

}  // namespace

void BuildCoinScreensDemo(Scene& scene, std::optional<int> level) {
  BuildGameScene(scene, {.StartLevel = level});  // the coin screens are the game's own
  scene.CreateObject("Coin Screens Timeline").AddComponent<CoinScreensTimeline>();
}

}  // namespace sj
