// CoinBehaviour: one coin lying in an arena. The player collects it by walking near it or into
// it, or by punching a glove through it; it is counted once, bursts into sparkles and flies into
// the player before it goes. CoinsSpawner (economy/) lays them out; the piñata spills them.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

struct ObjectTemplate;

enum class CoinPickUp { Walked, Touched, Punched };

// How a pick-up reads in the log: "walked by", "touched", "punched".
const char* CoinPickUpName(CoinPickUp how);

// Rules:
// - A coin counts once however many ways reach it in a frame: the first PickUp adds one coin to
//   IncrementalManager's balance (which stores it), later ones do nothing.
// - Triggers pick it up when a collider on PLAYER_LAYER (touched) or GLOVES_LAYER (punched)
//   enters; every frame it is picked up when the current part's player is nearer than
//   PICK_UP_DISTANCE (walked by).
// - After the pick-up it flies to FLY_HEIGHT above the player's origin in FLY_SECONDS (game time)
//   and is destroyed; without a player it shrinks away in the same time.
class CoinBehaviour : public Component {
 public:
  static constexpr const char* PLAYER_LAYER = "Player";
  static constexpr const char* GLOVES_LAYER = "Gloves";
  static constexpr float PICK_UP_DISTANCE = 1.5f;
  static constexpr float FLY_HEIGHT = 0.5f;
  static constexpr float FLY_SECONDS = 0.3f;
  static constexpr const char* PICK_UP_SOUND = "coin_pickup";
  static constexpr float SPIN_PHASE_PER_METRE = 1.2f;  // radians

  // Set on the component: the burst played on pick-up, and the part that spins (the face).
  const ObjectTemplate* PickupParticles = nullptr;
  Ref<SceneObject> Spinner;
  float SpinDegreesPerSecond = 180.f;

  void OnFrame() override;
  void OnTriggerContact(const TriggerEvent& trigger) override;

  void PickUp(CoinPickUp how);
  bool IsPickedUp() const { return pickedUp; }

 private:
  void Spin();
  void FlyAway();

  bool pickedUp = false;
  bool spinStarted = false;
};

}  // namespace sj
