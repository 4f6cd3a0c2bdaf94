// The sandbox: a raised arena with drop-offs, the player's boxer followed by its camera, two enemy
// boxers and a big one that close in, punch, dodge, backflip and rest, and a punching trap whose pressure button
// stands at the left edge. The mouse is the finger on the on-screen joystick over the lower half
// of the screen: drag to walk, flick up to punch (sway left or right on the way for a hook),
// flick down to backflip. Every blow that lands and every enemy action prints one line. `springjab --scene sandbox`
// runs it; `--input FILE` plays scripted touches into it.
#pragma once

#include <iosfwd>
#include <vector>

#include "content/prefabs/boxer_templates.h"
#include "content/prefabs/enemy_brain.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class Camera;
class GloveLauncherBehaviour;
class GloveTrapController;
class Joystick;
class TargetListPart;
class PlayerBehaviour;
class PunchButtonTrigger;
class PunchSouce;
class Scene;

// Keeps the sandbox going: after a warm-up of FIGHT_DELAY seconds it switches the enemies' brains
// on ("sandbox: the enemies fight"); a fallen enemy leaves the part's aim points and is stood up again after
// a pause, and every blow of the player's gloves or of the trap prints one line ("hit: left hook
// on Enemy 1 damage=16 health=84"), as does every enemy action as it starts ("enemy: Enemy 1
// hit") and every enemy blow on the player ("hit: Enemy 1 on the player damage=8 health=92"). A
// player who falls or is knocked out is stood up again after the same pause, so it never ends.
class SandboxReferee : public Component {
 public:
  static constexpr float REVIVE_DELAY = 2.5f;
  // The enemies stand as targets for the first seconds, for a warm-up; then their brains start.
  static constexpr float FIGHT_DELAY = 10.f;

  Ref<PlayerBehaviour> Player;
  Ref<TargetListPart> Part;
  std::vector<BoxerParts> Enemies;
  std::vector<EnemyBrain> Brains;  // beside Enemies, one each
  Ref<PunchSouce> TrapBlock;

  int HitsLanded() const { return hitsLanded; }
  int HitsTaken() const { return hitsTaken; }
  // Where the hit lines go; stdout unless a test hands in its own stream (which must outlive this).
  void SetOutput(std::ostream& stream) { output = &stream; }

  void OnFirstFrame() override;
  void OnFrame() override;
  // One summary line: the hits landed and the player's shots and misses.
  void OnQuit() override;
  void OnDestroyed() override;

 private:
  struct WatchedGlove {
    Ref<GloveLauncherBehaviour> Launcher;
    float Carried = 0.f;  // the damage it carried last frame
    float Swing = 0.f;    // the curvature it was thrown with
    Subscription Shot;
  };
  struct WatchedEnemy {
    float Health = 0.f;
    double DeathTime = -1.0;  // negative while alive
    WatchedGlove Gloves[2];   // its left and right glove, for its blows on the player
    Subscription ActionStarted;
  };
  void WatchGloves();
  void WatchEnemies();
  void ReportHits();
  void ReportHitsOnPlayer();
  void StartFighting();
  void ReviveFallen();
  void FaceThePlayer();
  void RevivePlayer();
  const char* DeliveredBy(float& damage);
  std::ostream& Out() const;

  std::vector<WatchedGlove> gloves;
  std::vector<WatchedEnemy> enemies;
  float trapCarried = 0.f;
  int hitsLanded = 0;
  int hitsTaken = 0;
  float playerHealth = 0.f;
  bool fighting = false;
  double playerDeathTime = -1.0;  // negative while the player lives
  std::ostream* output = nullptr;
};

struct SandboxScene {
  Ref<Camera> MainCamera;
  Ref<TargetListPart> Part;
  Ref<PlayerBehaviour> PlayerController;
  Ref<::sj::Joystick> Joystick;
  Ref<SandboxReferee> Referee;
  Ref<GloveTrapController> Trap;
  Ref<PunchButtonTrigger> TrapButton;
  BoxerParts Player;
  std::vector<BoxerParts> Enemies;  // the two enemies, then the big one
  std::vector<EnemyBrain> Brains;   // their brains, in the same order
};

SandboxScene BuildSandboxScene(Scene& scene);

}  // namespace sj
