// BridgeBehaviour: a bridge that rises once the enemies guarding it are dead. Until then it
// waits 10 m below its place with its walkable deck hidden; every half second of game clock it
// looks at its guards, and when none is left standing the deck shows and rises into place.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class EnemyBehaviour;

// Rules:
// - When created it drops by SINK_DEPTH in local y and hides Bridge.
// - While closed, a check runs when more than CHECK_INTERVAL s of clock passed since the last
//   one. A guard counts as down when its health is exactly 0 or its boxer has died (a death
//   leaves health below 1, not always at 0), or when the guard is gone altogether; with every
//   guard down (none given: at the first check) the bridge opens for good: Bridge shows and it
//   rises by SINK_DEPTH over RISE_TIME s.
class BridgeBehaviour : public Component {
 public:
  static constexpr float SINK_DEPTH = 10.f;
  static constexpr float CHECK_INTERVAL = 0.5f;
  static constexpr float RISE_TIME = 1.f;

  // Set on the component.
  std::vector<Ref<EnemyBehaviour>> EnemiesToKill;
  Ref<SceneObject> Bridge;  // the walkable deck

  void OnCreated() override;
  void OnFrame() override;

  // The arena part swapped `old` for `fresh` (a roster's replacement): the bridge waits for the
  // newcomer instead. Nothing when `old` guards nothing here.
  void ReplaceGuard(const EnemyBehaviour& old, EnemyBehaviour& fresh);

  bool IsOpen() const { return isOpen; }
  // Whether every guard is down.
  bool AreGuardsDown() const;

 private:
  void Open();

  float previousCheckTime = 0.f;
  bool isOpen = false;
};

}  // namespace sj
