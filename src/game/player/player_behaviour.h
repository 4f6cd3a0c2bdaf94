// PlayerBehaviour: turns the player's finger on the level's joystick into the boxer's actions:
// walking relative to the follow camera while the finger is down, and on a short flick a
// backflip (down) or a left hook, right hook or straight punch (up, chosen by the finger's
// sideways sway). It also keeps the player's target, applies the economy's upgrades, counts hits
// and misses (and hands its blows and misses to the score), loses the level when the player dies
// and revives the player. It sits on the player's boxer beside its BoxerBehaviour; the arena part
// initialises it, and the perfect punch, crowd enemies, traps and the accuracy screen read it.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/layers.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace sj {

class BoxerBehaviour;
class BoxerHealthBehaviour;
class GloveLauncherBehaviour;
class GlovesController;
class Joystick;
class LevelPart;
class MovementBehaviour;
class ParticleSystem;
class ThirdPersonCameraBehaviour;
class TutorialPanel;

// Rules of a touch:
// - Touches arrive only between the arena part's start and its completion.
// - Touch-down records the time and pointer position, resumes a paused level and starts walking
//   (when the tutorial lets the boxer move). While the finger is down the smallest and largest
//   pointer x are tracked.
// - Touch-up stops walking. A touch of GESTURE_SECONDS or longer was only walking. Otherwise the
//   joystick direction at release decides: y below -0.5 backflips, y above 0.01 punches, anything
//   between does nothing.
// - A punch's swing value is the larger sway (left of the start, or right of it; a tie goes
//   right) over FULL_SWING_SHARE of the screen's shorter side, clamped to -1..1, and logged as
//   "Swing Value: <v>". |v| < HOOK_SWING is a straight punch, otherwise a hook on the sway's side;
//   the glove of that side goes first, the other one if it is busy. Every gate of the tutorial is
//   asked first and told after.
// - Sways are measured in shares of the screen's shorter side, never in pixels, so a flick reads
//   as the same punch on a small phone and on a large tablet. On the default 540 x 960 window a
//   full curve is 400 px and a hook starts at 80 px (HOOK_SWAY_SHARE, 0.148 of the width).
// - TimeBetweenTargetUpdate after the last punch the target is chosen again, once.
class PlayerBehaviour : public Component {
 public:
  static constexpr int playerLayer = 10;  // the player's ragdoll
  static constexpr const char* EnemyGloves = "Enemy Gloves";
  static constexpr const char* PlayerGloves = "Gloves";

  static constexpr float GESTURE_SECONDS = 0.4f;      // touches this long or longer only walk
  static constexpr double CLOCK_TOLERANCE = 1e-5;     // seconds; far below one frame
  static constexpr float BACKFLIP_DIRECTION = -0.5f;  // release y below it backflips
  static constexpr float PUNCH_DIRECTION = 0.01f;     // release y above it punches
  // Sway that gives the full curve, as a share of the screen's shorter side (400 px of 540).
  static constexpr double FULL_SWING_SHARE = 400.0 / 540.0;
  static constexpr float HOOK_SWING = 0.2f;  // |swing| from here on is a hook
  // The sway where a hook begins, as a share of the shorter side (80 px of 540).
  static constexpr double HOOK_SWAY_SHARE = HOOK_SWING * FULL_SWING_SHARE;
  static constexpr float CAMERA_TARGET_DELAY = 0.2f;  // seconds before the camera turns
  static constexpr float STAND_UP_SECONDS = 1.3f;     // after a revive
  static constexpr float CHECKPOINTS_SPEED = 4.f;
  static constexpr float DASHING_SPEED = 5.f;
  static constexpr float GIANT_SCALE = 1.8f;  // enemies this big tilt the camera up
  static constexpr float GIANT_TILT_DEGREES = -10.f;
  static constexpr float ONE_PUNCH_HEALTH = 10.f;

  // Set on the template; taken from this object when left empty.
  Ref<::sj::BoxerBehaviour> BoxerBehaviour;
  // Played when an upgrade is bought; may be empty.
  Ref<ParticleSystem> LevelUpParticles;
  // Written by the perfect punch; walking stops while it runs.
  bool IsPerformingPerfect = false;
  // What punches fly at and the camera looks at; empty when the part has nothing to aim at.
  Ref<SceneObject> TargetToHit;
  // Gloves that came back after delivering their damage / with it still undelivered.
  std::int32_t NumberOfShotsMade = 0;
  std::int32_t NumberOfMissesMade = 0;

  // Binds to the part, initialises the boxer (its gloves are made), chooses the first target and
  // follows the part's start and completion and both gloves' returns.
  void Initialize(::sj::LevelPart* levelPart);
  // Chooses the target: the part's closest aim point, or a nearer checkpoint not reached yet;
  // turns the camera rig and the boxer to it and lets the enemy aimed at hit back.
  void SetupTarget();
  // Maximum health and glove base damage from the economy (10 health with one-punch deaths).
  void ApplyUpgrades();
  // Revives the boxer with its gloves on; 1.3 s later the level is paused until the next touch.
  // A death before then brings the lose screen back instead.
  void Revive();
  void StopMoving();
  // Throw with the named glove first, the other if it is busy.
  void MakeLeftPunch(float offset);
  void MakeRightPunch(float offset);
  // The joystick's touch events; the position argument is not used (the pointer is read from
  // the input module).
  void OnInputStart(glm::vec2 position);
  void OnInputEnd(glm::vec2 position);

  Transform* TargetToHitTransform() const;
  ::sj::LevelPart* LevelPart() const;
  // Where the player's body really is (its ragdoll's pelvis, which walks and falls), the point
  // targets are measured from; the component's own transform stays where the boxer was placed.
  glm::vec3 BodyPosition() const;
  // The joystick the player listens to: the level controller's, else the scene's first active
  // one, found when created or at the part's start. A scene may name another one.
  Joystick* GetJoystick() const;
  void SetJoystick(Joystick* joystick);
  bool HasInputStarted() const { return hasInputStarted; }
  glm::vec2 InputStartPosition() const { return inputStartPosition; }
  // x: the smallest, y: the largest pointer x since touch-down.
  glm::vec2 SwingMagnitude() const { return swingMagnitude; }
  // The swing value of a sideways sway of `pixels` (negative: left) on a screen whose shorter
  // side is `shortSide` pixels, clamped to -1..1.
  static float SwingValue(float pixels, int shortSide);
  bool ShouldUpdateTarget() const { return shouldUpdateTarget; }
  float TimeBetweenTargetUpdate() const { return timeBetweenTargetUpdate; }
  void SetTimeBetweenTargetUpdate(float seconds) { timeBetweenTargetUpdate = seconds; }

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  void HandlePartStart();
  void HandlePartEnd();
  void HandleUpgradeStats();
  void HandleGloveReturned(bool left);
  void HandleDied();
  void UpdateWalking();
  void TrackSwing();
  void UpdateTarget();
  void Punch(float swing, bool leftSide);
  void AimCamera(Transform& target);
  void TiltCameraFor(const ::sj::BoxerBehaviour& enemy);
  Joystick* FindJoystick() const;
  glm::vec3 MovementPosition() const;
  void AddGloveFeedback();
  void SubscribeJoystick();
  void UnsubscribeJoystick();
  void UnsubscribeFromPart();
  void UnsubscribeFromGloves();
  void SubscribeToBlows();
  bool PointerPosition(glm::vec2& position) const;
  bool IsPlaying() const;
  TutorialPanel* Tutorial() const;
  GloveLauncherBehaviour* Launcher(bool left) const;
  BoxerHealthBehaviour* Health() const;
  Routine SetCameraTargetDelayed(Ref<SceneObject> target);
  Routine StandUp();

  Ref<MovementBehaviour> movementBehaviour;
  Ref<GlovesController> glovesController;
  Ref<Joystick> joystick;
  Ref<::sj::LevelPart> levelPartBehaviour;
  Ref<ThirdPersonCameraBehaviour> thirdPersonCameraBehaviour;
  double inputStartTime = 0.0;
  bool hasInputStarted = false;
  glm::vec2 inputStartPosition{0.f};
  glm::vec2 swingMagnitude{0.f};
  double previousTargetUpdateTime = 0.0;
  float timeBetweenTargetUpdate = 1.f;
  bool shouldUpdateTarget = false;
  RoutineHandle cameraTargetRoutine;
  RoutineHandle standUpRoutine;  // a revived player's 1.3 s before the level resumes
  // The follow camera's own placement, so the giants' tilt is laid over it rather than added up.
  glm::quat followCameraRotation{1.f, 0.f, 0.f, 0.f};
  bool gloveFeedbackAdded = false;
  bool firstFrameDone = false;

  Subscription inputStartSubscription;  // tests true while the joystick is listened to
  Subscription inputEndSubscription;
  Subscription partStartSubscription;
  Subscription partCompleteSubscription;
  Subscription leftReturnSubscription;
  Subscription rightReturnSubscription;
  Subscription leftBlowSubscription;
  Subscription rightBlowSubscription;
  Subscription diedSubscription;
  Subscription upgradeSubscription;
};

}  // namespace sj
