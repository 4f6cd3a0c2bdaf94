#include "game/coins/coins_panel.h"

#include <string>

#include "game/economy/incremental_manager.h"
#include "platform/animation/tween_factory.h"
#include "platform/ui/ui_graphics.h"

namespace sj {

void CoinsPanel::SetCoins(int value) {
  coins = value;
  if (UiText* text = CoinsText.Get()) text->SetText(std::to_string(coins));
}

void CoinsPanel::OnOpen() {
  if (IncrementalManager* economy = IncrementalManager::Instance(GetScene()))
    coinsChange = economy->OnCoinsChange.SubscribeScoped([this] { UpdateLayout(); });
  UpdateLayout();
  if (!ShowCoins) Close();
}

void CoinsPanel::OnClose() { coinsChange.Reset(); }

void CoinsPanel::UpdateLayout() {
  const IncrementalManager* economy = IncrementalManager::Instance(GetScene());
  if (!economy) return;
  const int balance = economy->Coins();
  if (!tweener.IsActive()) {
    tweener = TweenInt(*this, [this] { return coins; }, [this](int value) { SetCoins(value); },
                       balance, tweenDuration)
                  .SetAutoKill(false)
                  .SetRealTime();
    return;
  }
  tweener.ChangeValues(static_cast<float>(coins), static_cast<float>(balance), tweenDuration)
      .Restart();
}

}  // namespace sj
