// SimpleEnemyBehaviour: one figure of a crowd. It walks straight at the player, shoves the player
// back when it gets there, goes down from a single glove and knocks its neighbours over in a
// chain. The arena part switches it on and off and counts it toward the win; the crowd spawner
// makes it; the player aims at its HitTarget.
#pragma once

#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace sj {

class Animator;
class Camera;
class CrowdFallBehaviour;
class GloveLauncherBehaviour;
class LevelManager;
class LevelPart;
class Material;
class MovementController;

// Rules:
// - A figure is off until its part enables it, then chases, then is dead for good: later pushes
//   and blows change nothing.
// - Every frame, off screen or outside play it stands still. Otherwise it turns to face the
//   player's body, starts walking within CHASE_DISTANCE (at WALK_INPUT, HURRY_INPUT once the
//   part's enemy boxers are down and the player is within HURRY_DISTANCE), and within
//   SHOVE_DISTANCE it stops, throws a right hook and shoves the player back along its facing.
// - Below FALL_DEATH_HEIGHT, or when its controller reports a fall, it dies.
// - A glove's blow (a thrown glove; one worn in the guard is none) knocks it along the glove's
//   travel and starts its chain once; scenery moving faster than ENVIRONMENT_SPEED knocks it
//   along the scenery's ground velocity.
// - The chain (after one CHAIN_INTERVAL): every standing figure of the part within CHAIN_RADIUS
//   of a fallen one (the struck one first) is knocked away from it, last in the part's list
//   first, CHAIN_INTERVAL apart, and knocks its own neighbours in turn. A figure goes down once,
//   so the chain ends. The glove then hears how many figures it took down, the struck one too.
// - Dying: a medium haptic, the hit material on every renderer, the "Dead" layer, the "Fall"
//   trigger, the controller stopped, the figure off the part's list, and the fall (if any) begun.
class SimpleEnemyBehaviour : public Component {
 public:
  static constexpr float CHASE_DISTANCE = 12.f;
  static constexpr float HURRY_DISTANCE = 5.f;
  static constexpr float SHOVE_DISTANCE = 1.f;
  static constexpr float WALK_INPUT = 0.3f;
  static constexpr float HURRY_INPUT = 0.4f;
  static constexpr float FALL_DEATH_HEIGHT = -1.f;
  static constexpr float SHOVE_TIME = 0.5f;
  static constexpr float SHOVE_HEALTH_POWER = 0.2f;
  static constexpr float SHOVE_MOVEMENT_POWER = 0.8f;
  static constexpr float GLOVE_PUSH_TIME = 2.5f;
  static constexpr float GLOVE_PUSH_POWER = 5.f;
  static constexpr float CHAIN_TIME = 0.5f;
  static constexpr float CHAIN_POWER = 0.5f;
  static constexpr float CHAIN_RADIUS = 0.8f;
  static constexpr float CHAIN_INTERVAL = 0.04f;  // game seconds between two knocks
  static constexpr float ENVIRONMENT_SPEED = 3.f;
  static constexpr float ENVIRONMENT_PUSH_TIME = 1.f;
  static constexpr float ENVIRONMENT_PUSH_POWER = 5.f;

  // Set on the template.
  Ref<sj::MovementController> MovementController;
  Ref<SceneObject> HitTarget;  // the point the player punches at
  std::shared_ptr<Material> HitMaterial;  // worn once dead
  Ref<Animator> BodyAnimator;  // knows "RightHook" and "Fall"; may be empty
  Ref<CrowdFallBehaviour> Fall;  // the tumble when it goes down; may be empty
  // What it walks at: the player's body, taken when the part enables it.
  Ref<SceneObject> MoveTarget;

  // Raised once, when the figure goes down; the text says what knocked it ("glove", "chain").
  Event<std::string_view> OnKnocked;

  // The part switches its crowd on (the figure takes the player as its target) and off.
  void Initialize(bool enable);
  // Knocks the figure over along `direction` (nothing when it is dead already).
  void Push(const glm::vec3& direction, float time, float power);
  bool IsDead() const { return isDead; }
  bool IsInitialized() const { return isInitialized; }
  // Whether its chain has started (it runs once, from the first glove).
  bool HasChainStarted() const { return chainStarted; }
  // Where the figure stands: its controller's position, or its own without one.
  glm::vec3 Position() const;
  Transform* HitTargetTransform() const;
  // Strictly inside the camera's viewport and in front of it; true without a camera (a bare
  // test scene).
  static bool InView(const Camera* camera, const glm::vec3& position);

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnContact(const ContactEvent& contact) override;
  void OnDestroyed() override;

 private:
  // Knocks it over; false when it was down already.
  bool KnockOver(const glm::vec3& direction, float time, float power, std::string_view cause);
  void Die(std::string_view cause);
  bool IsPlaying() const;
  void Chase();
  void Shove(const glm::vec3& toPlayer);
  void HitByGlove(const ContactEvent& contact);
  void HitByScenery(const ContactEvent& contact);
  ::sj::LevelPart* Part() const;
  Routine ChainPush(Ref<GloveLauncherBehaviour> glove, float time, float power);

  bool isInitialized = false;
  bool isDead = false;
  bool chainStarted = false;
  Transform* thisTransform = nullptr;
  Ref<Camera> mainCamera;
  Ref<LevelManager> levelManager;
  Ref<::sj::LevelPart> part;
  RoutineHandle pushRoutine;
  Subscription fallSubscription;
  int glovesLayer = -1;
  int environmentLayer = -1;
  int deadLayer = -1;
};

}  // namespace sj
