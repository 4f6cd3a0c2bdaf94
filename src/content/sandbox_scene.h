// The sandbox: a raised arena with drop-offs, the player's boxer followed by its camera, two enemy
// boxers and a big one standing still to take blows, and a punching trap whose pressure button
// stands at the left edge. The mouse is the finger on the on-screen joystick over the lower half
// of the screen: drag to walk, flick up to punch (sway left or right on the way for a hook),
// flick down to backflip. Every blow that lands prints one line. `springjab --scene sandbox`
// runs it; `--input FILE` plays scripted touches into it.
#pragma once

#include <iosfwd>
#include <vector>

#include "content/boxer_templates.h"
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

// Keeps the sandbox's enemies standing as targets: they face the player, a fallen one leaves the
// part's aim points and is stood up again after a pause, and every blow of the player's gloves or
// of the trap prints one line ("hit: left hook on Enemy 1 damage=16 health=84"). A player who
// falls off the arena is stood up again after the same pause, so the sandbox never ends.
class SandboxReferee : public Component {
 public:
  static constexpr float REVIVE_DELAY = 2.5f;

  Ref<PlayerBehaviour> Player;
  Ref<TargetListPart> Part;
  std::vector<BoxerParts> Enemies;
  Ref<PunchSouce> TrapBlock;

  int HitsLanded() const { return hitsLanded; }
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
  };
  void WatchGloves();
  void ReportHits();
  void ReviveFallen();
  void FaceThePlayer();
  void RevivePlayer();
  const char* DeliveredBy(float& damage);
  std::ostream& Out() const;

  std::vector<WatchedGlove> gloves;
  std::vector<WatchedEnemy> enemies;
  float trapCarried = 0.f;
  int hitsLanded = 0;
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
  std::vector<BoxerParts> Enemies;  // the two standing enemies, then the big one
};

SandboxScene BuildSandboxScene(Scene& scene);

}  // namespace sj
