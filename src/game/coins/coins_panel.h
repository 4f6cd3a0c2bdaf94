// CoinsPanel: the coin counter at the top of the screen. While open it listens to the balance
// and rolls its number toward every new value; the coin award's icons fly into its coin. The
// screen flow and the feature switches open it; it stays open only when ShowCoins is set.
#pragma once

#include "platform/animation/tween.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/panels.h"

namespace sj {

class UiText;

// Rules:
// - On open it listens to IncrementalManager's OnCoinsChange and rolls to the balance; then,
//   without ShowCoins, it closes again (still listening until that close runs).
// - One rolling tween serves the panel's whole life: each change re-targets it from the number
//   shown now to the new balance over tweenDuration seconds.
// - Writing Coins rewrites CoinsText with the number in decimal.
class CoinsPanel : public PanelBase {
 public:
  // Set on the component.
  bool ShowCoins = false;
  Ref<UiText> CoinsText;
  float tweenDuration = 1.5f;

  int Coins() const { return coins; }
  void SetCoins(int value);
  // Rolls the shown number to the stored balance.
  void UpdateLayout();
  bool IsListening() const { return static_cast<bool>(coinsChange); }

 protected:
  void OnOpen() override;
  void OnClose() override;

 private:
  int coins = 0;
  Tween tweener;
  Subscription coinsChange;
};

}  // namespace sj
